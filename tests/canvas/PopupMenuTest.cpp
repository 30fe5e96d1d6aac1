// The popup menus of the canvas and of the blocks.
#include <gtest/gtest.h>

#include <set>

#include "CanvasFixture.h"
#include "shell/CommandTable.h"
#include "shell/PopupMenu.h"

namespace velix::model::test {
namespace {

using shell::BuildPopupMenu;
using shell::TPopupItem;
using shell::TPopupTarget;

// Menu hands BuildPopupMenu a lookup that reports a command enabled only when its name is in
// enabledItems, so each test picks which commands count as available.
class PopupMenu : public CanvasFixture, public ::testing::Test {
 protected:
  std::vector<TPopupItem> Menu(TPopupTarget t, const TBlock* b = nullptr) {
    return BuildPopupMenu(form, t, b, [this](const std::string& c) { return enabledItems.count(c) > 0; });
  }
  static const TPopupItem* Find(const std::vector<TPopupItem>& items, const std::string& caption) {
    for (const TPopupItem& i : items)
      if (i.Caption == caption) return &i;
    return nullptr;
  }
  std::set<std::string> enabledItems;
};

TEST_F(PopupMenu, CanvasMenusDependOnSelectionAndRun) {
  TBlock* a = Block(100, 100);
  form.Running = true;
  enabledItems = {shell::kCmdStop};
  auto items = Menu(TPopupTarget::Canvas);
  // With only kCmdStop reported enabled during a run, item 0 comes out disabled and item 1, tag
  // 113, enabled.
  ASSERT_EQ(items.size(), 17u);
  EXPECT_EQ(items[0].Caption, "Simulation starten");
  EXPECT_FALSE(items[0].Enabled);
  EXPECT_EQ(items[1].Tag, 113);
  EXPECT_TRUE(items[1].Enabled);
  a->Selected = true;
  // A selected block during a run empties the canvas menu.
  EXPECT_TRUE(Menu(TPopupTarget::Canvas).empty());
  form.Running = false;
  form.ReadOnly = true;
  items = Menu(TPopupTarget::Canvas);
  // Stopped and read-only, the menu has 14 items starting at tag 9, and item 1 is greyed.
  ASSERT_EQ(items.size(), 14u);
  EXPECT_EQ(items[0].Tag, 9);
  EXPECT_FALSE(items[1].Enabled);  // read-only
  EXPECT_TRUE(Menu(TPopupTarget::Other).empty());
}

TEST_F(PopupMenu, BlockMenuWithSubmenusOfTheWiredPins) {
  TBlock* src = Block(0, 0, 314, 1, 2);
  TBlock* b = Block(200, 0, 314, 4, 1);
  Wire(src, b, 1, 1);
  Wire(src, b, 2, 3);
  auto items = Menu(TPopupTarget::Block, b);
  // b's wires arrive at inputs 1 and 3; its submenus list inputs 1 to 3 with the unwired input 2
  // greyed, then a separator and Alle.
  ASSERT_EQ(items.size(), 20u);
  const TPopupItem* del = Find(items, "Eingangsverbindung(en) löschen");
  ASSERT_NE(del, nullptr);
  // An item that opens a submenu carries tag 0; its entries carry 600 plus the pin for deleting
  // and 699 for all, while the auto item's Alle is 1299.
  EXPECT_EQ(del->Tag, 0);
  ASSERT_EQ(del->Submenu.size(), 5u);  // "1", "2", "3", "-", "Alle"; input 4 is not listed
  EXPECT_EQ(del->Submenu[0].Caption, "1");
  EXPECT_EQ(del->Submenu[0].Tag, 601);
  EXPECT_TRUE(del->Submenu[0].Enabled);
  EXPECT_FALSE(del->Submenu[1].Enabled);
  EXPECT_TRUE(del->Submenu[2].Enabled);
  EXPECT_EQ(del->Submenu[3].Caption, "-");
  EXPECT_EQ(del->Submenu[4].Caption, "Alle");
  EXPECT_EQ(del->Submenu[4].Tag, 699);
  EXPECT_EQ(Find(items, "Eingangsverbindung(en) auto")->Submenu[4].Tag, 1299);
  // One wired output: the plain tag, no submenu.
  const TPopupItem* out = Find(items, "Farbe Ausgangsverbindung(en)...");
  EXPECT_FALSE(out->Enabled);  // b feeds nothing
  EXPECT_EQ(out->Tag, 0);
  auto srcItems = Menu(TPopupTarget::Block, src);
  // src has no wired input, so its delete item is greyed with tag 0; its two wired outputs give a
  // four-entry submenu of two pins, a separator and Alle.
  EXPECT_EQ(Find(srcItems, "Eingangsverbindung(en) löschen")->Tag, 0);
  EXPECT_FALSE(Find(srcItems, "Eingangsverbindung(en) löschen")->Enabled);
  EXPECT_EQ(Find(srcItems, "Ausgangsverbindung(en) manuell")->Submenu.size(), 4u);
  Block(400, 0, 314, 1, 1);
  TBlock* single = form.BlockList.Get(2);
  Wire(b, single);
  // The third block has a single wired input, so the item takes the plain tag 6.
  EXPECT_EQ(Find(Menu(TPopupTarget::Block, single), "Eingangsverbindung(en) löschen")->Tag, 6);
}

TEST_F(PopupMenu, PinMenusAndReadOnlyAndAnnotations) {
  TBlock* src = Block(0, 0);
  TBlock* b = Block(200, 0);
  Wire(src, b);
  form.PopupInputPin = 1;
  form.PopupOutputPin = 1;  // the input wins
  auto items = Menu(TPopupTarget::Block, b);
  // A pin under the popup narrows the menu to four items for that pin, here running from tag 601
  // to 1201 for input 1.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].Tag, 601);
  EXPECT_EQ(items[3].Tag, 1201);
  form.PopupInputPin = 0;
  items = Menu(TPopupTarget::Block, src);
  // On an output pin, item 1 carries 901 for output 1.
  EXPECT_EQ(items[1].Tag, 901);
  form.PopupOutputPin = 0;
  form.ReadOnly = true;
  items = Menu(TPopupTarget::Block, b);
  for (const TPopupItem& i : items)
    if (i.Caption != "-") {
      // Read-only leaves only Info... enabled; separators are skipped because their state is not
      // checked.
      EXPECT_EQ(i.Enabled, i.Caption == "Info...") << i.Caption;
    }
  form.ReadOnly = false;
  TBlock* text = Block(0, 300, 0);
  items = Menu(TPopupTarget::Block, text);
  // For a block of type 0, item 3 is the only one of the first five that is enabled.
  EXPECT_FALSE(items[0].Enabled || items[1].Enabled || items[2].Enabled || items[4].Enabled);
  EXPECT_TRUE(items[3].Enabled);
  form.Running = true;
  // During a run the block menu is empty.
  EXPECT_TRUE(Menu(TPopupTarget::Block, b).empty());
}

}  // namespace
}  // namespace velix::model::test
