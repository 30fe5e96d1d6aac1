#pragma once
// Whether a dialog shows the titles of its pages whole: a page control that needs scroll buttons,
// shortens a title or reaches past the dialog's edge cuts them.
#include <QRect>
#include <QString>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>
#include <string>
#include <vector>

namespace velix::test {

// The page titles of `dialog` (shown) that are not seen whole, each with what cuts it.
inline std::vector<std::string> PageTitlesCut(const QWidget& dialog) {
  std::vector<std::string> cut;
  for (const QTabWidget* pages : dialog.findChildren<QTabWidget*>()) {
    if (!pages->isVisible()) continue;
    const QTabBar* bar = pages->tabBar();
    for (const QToolButton* scroll : bar->findChildren<QToolButton*>())
      if (scroll->isVisible()) cut.push_back("scroll buttons beside " + bar->tabText(0).toStdString());
    for (int i = 0; i < bar->count(); ++i) {
      const QRect tab = bar->tabRect(i);
      const QString title = QString(bar->tabText(i)).remove(QLatin1Char('&'));
      const QRect shown(bar->mapTo(&dialog, tab.topLeft()), tab.size());
      if (tab.width() <= bar->fontMetrics().horizontalAdvance(title))
        cut.push_back(title.toStdString() + ": shortened");
      else if (!QRect(QPoint(0, 0), bar->size()).contains(tab) || !dialog.rect().contains(shown))
        cut.push_back(title.toStdString() + ": past the edge");
    }
  }
  return cut;
}

}  // namespace velix::test
