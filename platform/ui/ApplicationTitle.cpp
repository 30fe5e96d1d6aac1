/*
 * Holds the title in one function-local static, made on first use, that both functions share.
 */
#include "platform/ui/ApplicationTitle.h"

#include <QString>

namespace velix::ui {

namespace {
QString& Title() {
  static QString title;
  return title;
}
}  // namespace

void SetApplicationTitle(const QString& title) { Title() = title; }

QString ApplicationTitle() { return Title(); }

}  // namespace velix::ui
