// The dialogs of the named links list the other sources and drains and take a partner's name.
#include <QListWidget>
#include <QPushButton>

#include "blocks/sources_dynamic/NamedLinks.h"
#include "blocks/sources_dynamic/ui/NamedLinkDialog.h"
#include "tests/sources_dynamic/ui/DialogFixture.h"

namespace velix::ui::test {
namespace {

// Collects the texts of the list's rows in row order; an empty list gives an empty vector.
std::vector<std::string> Items(const QListWidget& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.count(); ++i) out.push_back(list.item(i)->text().toStdString());
  return out;
}

TEST_F(DialogTest, NamedLinkDialogsListThePartnersAndTakeANameByDoubleClick) {
  // Sets the name before adding, so list indexes follow the order of calls: sources at 0 to 2,
  // drains at 3 and 4, the edited source at 5.
  auto add = [this](model::TBlock* b, const char* name) {
    b->BlockName = name;
    form_.BlockList.Add(b);
    return b;
  };
  add(new blocks::TQuelle(&form_, 0, 0, false, -1), "Speed");
  add(new blocks::TQuelle(&form_, 0, 0, false, -1), "Speed");
  add(new blocks::TQuelle(&form_, 0, 0, false, -1), "speed");
  add(new blocks::TSenke(&form_, 0, 0, false, -1), "Druck");
  add(new blocks::TSenke(&form_, 0, 0, false, -1), "Druck");
  auto* edited = static_cast<blocks::TQuelle*>(add(new blocks::TQuelle(&form_, 0, 0, false, -1), "Neu"));

  TSourceDialog d(nullptr, *edited);
  // The two sources named Speed show once, the case-different speed stays, and the edited source
  // is left out.
  EXPECT_EQ(Items(*d.SourceListbox), (std::vector<std::string>{"Speed", "speed"}));
  EXPECT_EQ(Items(*d.DrainListbox), (std::vector<std::string>{"Druck", "Druck"}));
  // Row 1 selects the second Druck entry, whose name the double click copies into the edit.
  d.DrainListbox->setCurrentRow(1);
  d.PartnerDblClick();
  EXPECT_EQ(d.BlocknameEdit->text().toStdString(), "Druck");
  d.OKBtn->click();
  EXPECT_EQ(edited->BlockName, "Druck");

  // Index 3 is the first drain added.
  auto* drain = static_cast<blocks::TSenke*>(form_.BlockList.Get(3));
  TDrainDialog dd(nullptr, *drain);
  EXPECT_EQ(Items(*dd.DrainListbox), (std::vector<std::string>{"Druck"}));  // not itself
  // The third entry is the edited source, renamed to Druck by the OK above.
  EXPECT_EQ(Items(*dd.SourceListbox), (std::vector<std::string>{"Speed", "speed", "Druck"}));
}

}  // namespace
}  // namespace velix::ui::test
