#pragma once
// The table of dialog cases: how to make a block, open its dialog, edit it, what OK must leave in
// the block, and a refused edit with the text of the box it shows. The tests that run every case
// are in DialogTableTest.cpp; each table instantiates them.
#include <functional>
#include <string>

#include "tests/sources_dynamic/ui/DialogFixture.h"

namespace velix::ui::test {

struct DialogCase {
  const char* Name;
  std::function<model::TBlock*(TMainForm*)> Make;
  std::function<TParamDialog*(model::TBlock&)> Open;
  std::function<void(TParamDialog&)> Edit;
  std::function<void(model::TBlock&)> Expect;
  std::function<void(TParamDialog&)> Refuse;
  // The text of the box the refusal shows; no refusal function when the dialog has no check.
  std::function<std::string(model::TBlock&)> RefusalText;
  // For the dialogs that take the typed values before their checks: what the refused OK has
  // left in the block, also after the Cancel that follows. Unset: the block stays as it was.
  std::function<void(model::TBlock&)> TakenBeforeRefusal = nullptr;
};

template <class D>
D& As(TParamDialog& d) {
  return dynamic_cast<D&>(d);
}
template <class B>
B& As(model::TBlock& b) {
  return dynamic_cast<B&>(b);
}
template <class D, class B>
std::function<TParamDialog*(model::TBlock&)> Opener() {
  return [](model::TBlock& b) -> TParamDialog* { return new D(nullptr, As<B>(b)); };
}
inline std::function<std::string(model::TBlock&)> Text(int id) {
  return [id](model::TBlock&) { return LoadResString(id); };
}
inline std::function<std::string(model::TBlock&)> FieldText(int code,
                                                            TNumberField field = TNumberField::RealEdit) {
  return [code, field](model::TBlock&) {
    TNumberEditBox box;
    NumberEditErrorBox(field, code, box);
    return box.Text;
  };
}
inline void Put(QLineEdit* field, const char* text) { field->setText(QString::fromLatin1(text)); }

// For TakenBeforeRefusal: a refused OK that has taken only the changed block name ("Renamed");
// `kept` checks that the values stayed.
inline std::function<void(model::TBlock&)> NameOnly(std::function<void(model::TBlock&)> kept) {
  return [kept](model::TBlock& b) {
    EXPECT_EQ(b.BlockName, "Renamed");
    kept(b);
  };
}

inline void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.Name; }

class DialogTable : public DialogTest, public ::testing::WithParamInterface<DialogCase> {};

inline std::string CaseName(const ::testing::TestParamInfo<DialogCase>& info) {
  std::string name = info.param.Name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

}  // namespace velix::ui::test
