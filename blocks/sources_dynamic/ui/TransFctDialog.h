#pragma once
// The dialog of the transfer function: numerator and denominator degree and coefficients and
// the initial states on pages of five rows, exchange with *.UFK files and the clipboard, and the
// project information of such files. It works on its own record; the block takes it only when
// OK passes the degree check, which runs again after trailing zero coefficients have lowered
// the degrees.
#include <array>
#include <string>

#include "blocks/sources_dynamic/ui/ParamDialog.h"
#include "foundation/ProjectInfo.h"
#include "foundation/TransferFunctionData.h"

class QPushButton;
class QTabWidget;

namespace velix {
class TDataFileDialogs;
}

namespace velix::blocks {
class TTransFct;
}

namespace velix::ui {

class TRowPage;
class TUpDown;

class TTransFctDialog : public TParamDialog {
 public:
  TTransFctDialog(QWidget* owner, blocks::TTransFct& block, const QString& caption = QString::fromUtf8("s-Übertragungsfunktion"));
  ~TTransFctDialog() override;

  // The file dialogs of the open and save buttons; the Qt ones unless a test sets others.
  static TDataFileDialogs* FileDialogs;
  // Puts the copied text on the clipboard, false when the clipboard does not take it; the
  // system clipboard unless a test sets another.
  static bool (*PutClipboard)(const QString&);

  TIntegerEdit *mEdit, *nEdit;
  TUpDown *UpDown1, *UpDown2;
  TRowPage *NumPage, *DenomPage, *x0Page;
  QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6;
  QTabWidget* PageControl;
  QWidget* ParameterPage;

  void OKBtnClick() override;
  void ChangeOrder1();
  void ChangeOrder2();
  void Scroll();
  virtual void StoreVisibleValues();
  // A degree below 0 that is not the block's own: the degree field's "too small" message; n < m:
  // message 1102; a degree above 8: message 1103; true when none holds.
  bool DegreeCheck();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Button6Click();

  const TTransFctData& Data() const { return data_; }
  const TProjectInfo& ProjectInfo() const { return info_; }

 protected:
  void Apply() override;
  // Whether the degrees or a coefficient differ from the block's (typed, loaded, pasted).
  bool FunctionChanged() const;
  void ShowPages();
  void ShowAll();

  blocks::TTransFct& tf_;
  TTransFctData data_;
  std::array<long double, 9> x0_{};  // x0_[j] = x_j(t=0), j = 1 .. 8
  TProjectInfo info_;
  std::string fileName_ = "*.UFK";
  int lastM_ = 0, lastN_ = 0;
};

}  // namespace velix::ui
