#pragma once
// Syntax colouring of the instruction-list edit control through the editor's own scanner.
#include <Qsci/qscilexercustom.h>

namespace velix::plc::editor {

class AwlLexer : public QsciLexerCustom {
  Q_OBJECT
 public:
  explicit AwlLexer(QObject* parent = nullptr);
  const char* language() const override { return "AWL"; }
  QString description(int style) const override;
  QColor defaultColor(int style) const override;
  QFont defaultFont(int style) const override;
  void styleText(int start, int end) override;
};

}  // namespace velix::plc::editor
