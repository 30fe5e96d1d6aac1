// The designer's element list operations: palette click and drop, row drag, delete, delete
// all, up and down, move buttons, search, and copy and paste through the clipboard file.
#include "DesignerFixture.h"

#include "animation/PictureText.h"
#include "animation/elements/process/Heating.h"

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace velix::anx::test {
namespace {

namespace fs = std::filesystem;

TEST_F(DesignerFixture, PaletteClickAppendsWithTheCommentCellCurrent) {
  AddProbes(2);
  Core.SelectElementCell(0, 1);
  Core.PaletteClick(kRectTag);
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(Picture.Elements[2]->Keyword, "RECT");
  EXPECT_EQ(View.ElementsTabShown, 1);
  EXPECT_EQ(Core.Elements.Row, 3);
  EXPECT_EQ(Core.Elements.Col, 1);
  EXPECT_TRUE(Core.CommentEditable());
  EXPECT_EQ(SelectedOrder(), "");  // the new element alone (no comment)
  EXPECT_TRUE(Picture.Elements[2]->Selected);
}

TEST_F(DesignerFixture, DropsInsertBeforeTheRowOrAppendOnTheFirstEmptyRow) {
  struct Case {
    int Row;
    int Index;  // where the new element lands (-1: refused)
  };
  for (Case c : {Case{1, 0}, Case{3, 2}, Case{4, 3}, Case{5, -1}, Case{0, -1}}) {
    SCOPED_TRACE(c.Row);
    Picture.Elements.clear();
    Core.CurrentRow = Core.Elements.Row = 1;
    AddProbes(3);
    Core.DropPaletteButton(kSeparatorTag, c.Row);
    if (c.Index < 0) {
      EXPECT_EQ(Count(), 3);
      continue;
    }
    ASSERT_EQ(Count(), 4);
    EXPECT_EQ(Picture.Elements[static_cast<std::size_t>(c.Index)]->Keyword, "SEPARATOR");
    EXPECT_EQ(Core.Elements.Cell(0, c.Index + 1), "SEPARATOR");
  }
}

TEST_F(DesignerFixture, RowDragPutsTheElementInFrontOfTheTargetRow) {
  struct Case {
    int From, To;
    const char* Order;
  };
  const Case cases[] = {
      {2, 5, "p1 p3 p4 p2 p5 p6"},
      {2, 7, "p1 p3 p4 p5 p6 p2"},  // the first empty row: last
      {5, 1, "p5 p1 p2 p3 p4 p6"},
      {3, 3, "p1 p2 p3 p4 p5 p6"},
      {2, 8, "p1 p2 p3 p4 p5 p6"},  // beyond the first empty row: refused
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.From) + "->" + std::to_string(c.To));
    Picture.Elements.clear();
    Core.CurrentRow = Core.Elements.Row = 1;
    AddProbes(6);
    Core.SelectElementCell(0, c.From);
    Core.DragStartRow = c.From;
    Core.DropElementRow(c.To);
    EXPECT_EQ(Order(), c.Order);
    const int row = Core.Elements.Row;
    EXPECT_EQ(Core.Elements.Cell(1, row), "p" + std::to_string(c.From));
  }
}

TEST_F(DesignerFixture, DeleteRemovesTheSelection) {
  AddProbes(5);
  Core.SelectElementCell(0, 2);
  Core.SelectElementCell(0, 4, false, true);
  Core.DeleteSelected();
  EXPECT_EQ(Order(), "p1 p3 p5");
  EXPECT_EQ(Core.Elements.Cell(1, 3), "p5");
  EXPECT_EQ(Core.Elements.Cell(1, 4), "");
}

TEST_F(DesignerFixture, DeleteAllAsksFirst) {
  AddProbes(3);
  Ui.QueueAnswer(IDNO);
  Core.DeleteAll();
  EXPECT_EQ(Count(), 3);
  Ui.QueueAnswer(IDYES);
  Core.DeleteAll();
  EXPECT_EQ(Count(), 0);
  ASSERT_EQ(Ui.Boxes().size(), 2u);
  EXPECT_EQ(Ui.Boxes()[0].Text, "Sind Sie sicher?");
  EXPECT_EQ(Ui.Boxes()[0].Flags & MB_TYPEMASK, MB_YESNO);
  EXPECT_EQ(Core.Elements.Cell(0, 1), "");
}

TEST_F(DesignerFixture, UpAndDownMoveTheSelectionAndKeepIt) {
  AddProbes(5);
  Core.SelectElementCell(0, 2);
  Core.SelectElementCell(0, 3, false, true);
  Core.MoveUp();
  EXPECT_EQ(Order(), "p2 p3 p1 p4 p5");
  EXPECT_EQ(SelectedOrder(), "p2 p3");
  EXPECT_EQ(Core.Elements.Row, 2);
  Core.MoveUp();  // the first selected is first: nothing moves
  EXPECT_EQ(Order(), "p2 p3 p1 p4 p5");
  Core.MoveDown();
  Core.MoveDown();
  EXPECT_EQ(Order(), "p1 p4 p2 p3 p5");
  EXPECT_EQ(SelectedOrder(), "p2 p3");
  EXPECT_EQ(Core.Elements.Row, 4);
  EXPECT_EQ(Core.Elements.Cell(1, 4), "p3");
}

TEST_F(DesignerFixture, MoveButtonsMoveConstantPositionsByOneOrTen) {
  AddProbes(3);
  Core.SelectElementCell(0, 1);
  Core.SelectElementCell(0, 2, false, true);
  Core.SelectElementCell(0, 1, false, true);  // row 1 current, rows 1 and 2 selected
  Probe(1).X = "I1";  // an expression position stays where it is
  struct Case {
    TMoveDirection Direction;
    bool Shift;
    int X, Y;
  };
  // The probes start at their grid defaults (5, 6).
  const Case cases[] = {{TMoveDirection::Right, false, 6, 6}, {TMoveDirection::Down, true, 6, 16},
                        {TMoveDirection::Left, true, -4, 16}, {TMoveDirection::Up, false, -4, 15}};
  for (const Case& c : cases) {
    Core.MoveSelection(c.Direction, c.Shift);
    EXPECT_EQ(Probe(0).X, std::to_string(c.X));
    EXPECT_EQ(Probe(0).Y, std::to_string(c.Y));
    EXPECT_EQ(Core.Properties.Cell(1, 7), std::to_string(c.X));  // the active element's row
  }
  EXPECT_EQ(Probe(1).X, "I1");
  EXPECT_EQ(Probe(2).X, "5");  // not selected

  // A move that would push an edge out of 32 bits leaves the element where it is (the active
  // element's position is taken from the property grid first).
  Core.Properties.SetCell(1, 7, "2147483630");  // its right edge is 2147483640
  Core.MoveSelection(TMoveDirection::Right, true);
  EXPECT_EQ(Probe(0).X, "2147483630");
  Core.MoveSelection(TMoveDirection::Right, false);
  EXPECT_EQ(Probe(0).X, "2147483631");
  Core.Properties.SetCell(1, 8, "-2147483648");
  Core.MoveSelection(TMoveDirection::Up, false);
  EXPECT_EQ(Probe(0).Y, "-2147483648");
}

// A move that would take an edge of an element's bounds beyond 32 bits leaves that element
// where it is; one pixel further in it still moves.
TEST_F(DesignerFixture, MoveButtonsStopWhereAnEdgeWouldLeave32Bits) {
  struct Case {
    const char *X, *Y, *W, *H;
    TMoveDirection Direction;
    bool Shift;
    const char *MovedX, *MovedY;
  };
  const Case cases[] = {
      {"2147483647", "100", "0", "70", TMoveDirection::Right, false, "2147483647", "100"},
      {"2147483646", "100", "0", "70", TMoveDirection::Right, false, "2147483647", "100"},
      {"2147483640", "100", "7", "70", TMoveDirection::Right, false, "2147483640", "100"},  // right edge
      {"2147483630", "100", "7", "70", TMoveDirection::Right, true, "2147483640", "100"},
      {"-2147483648", "100", "30", "70", TMoveDirection::Left, false, "-2147483648", "100"},
      {"100", "2147483647", "30", "0", TMoveDirection::Down, false, "100", "2147483647"},
      {"100", "-2147483640", "30", "8", TMoveDirection::Up, false, "100", "-2147483640"},  // top edge
      {"100", "-2147483630", "30", "8", TMoveDirection::Up, true, "100", "-2147483640"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.X) + " " + c.Y);
    Picture.Elements.clear();
    auto element = CreateElement(Picture, "HEATING");
    ASSERT_NE(element, nullptr);
    Core.InsertElement(std::move(element), 1);
    auto& heating = static_cast<THeatingGraph&>(*Picture.Elements[0]);
    heating.x = c.X;
    heating.y = c.Y;
    heating.w = c.W;
    heating.h = c.H;
    Core.SelectElementCell(0, 1);  // the grid shows the element's new values
    Core.MoveSelection(c.Direction, c.Shift);
    EXPECT_EQ(heating.x, c.MovedX);
    EXPECT_EQ(heating.y, c.MovedY);
  }
}

// A move button stops an element at the edge of the 32-bit range; the others still move.
TEST_F(DesignerFixture, MoveButtonsStopAtTheEdgeOfTheCoordinateRange) {
  AddProbes(2);
  Core.SelectElementCell(0, 1);
  Core.SelectElementCell(0, 2, false, true);
  struct Case {
    const char* X;
    const char* Y;
    TMoveDirection Direction;
    const char* MovedX;
    const char* MovedY;
  };
  const Case cases[] = {
      {"2147483636", "0", TMoveDirection::Right, "2147483637", "0"},  // the right edge reaches the limit
      {"2147483637", "0", TMoveDirection::Right, "2147483637", "0"},  // it would pass it
      {"-2147483648", "0", TMoveDirection::Left, "-2147483648", "0"},
      {"0", "2147483637", TMoveDirection::Down, "0", "2147483637"},
      {"0", "-2147483648", TMoveDirection::Up, "0", "-2147483648"},
  };
  for (const Case& c : cases) {
    Probe(0).X = c.X;
    Probe(0).Y = c.Y;
    Probe(1).X = Probe(1).Y = "50";
    Core.MoveSelection(c.Direction, false);
    EXPECT_EQ(Probe(0).X, c.MovedX) << c.X << " " << c.Y;
    EXPECT_EQ(Probe(0).Y, c.MovedY) << c.X << " " << c.Y;
    EXPECT_NE(Probe(1).X + Probe(1).Y, "5050");  // the other selected element moved
  }
}

TEST_F(DesignerFixture, SearchStartsAtRowOneAndAnEmptyTextFindsNothing) {
  AddProbes(4);
  Picture.Elements[1]->Comment = "Pumpe links";
  Picture.Elements[3]->Comment = "pumpe rechts";
  Core.RefillElementGrid();
  Core.SelectElementCell(0, 4);
  Core.Search("PUMPE");
  EXPECT_EQ(Core.Elements.Row, 2);
  Core.Search("pumpe");
  EXPECT_EQ(Core.Elements.Row, 2);
  Core.Search("rechts");
  EXPECT_EQ(Core.Elements.Row, 4);
  EXPECT_TRUE(Ui.Boxes().empty());
  Core.Search("");
  Core.Search("kessel");
  ASSERT_EQ(Ui.Boxes().size(), 2u);
  EXPECT_EQ(Ui.Boxes()[1].Text, "Zeichenfolge wurde nicht gefunden!");
  EXPECT_EQ(Core.Elements.Row, 4);
}

// The comparison ignores the case of every letter a German comment holds, not only of a-z.
TEST_F(DesignerFixture, SearchIgnoresTheCaseOfUmlautsAndAccents) {
  AddProbes(3);
  Picture.Elements[0]->Comment = "Pumpe";
  Picture.Elements[1]->Comment = "RÜHRER links";
  Picture.Elements[2]->Comment = "Kühler € Élan";
  Core.RefillElementGrid();
  const struct {
    const char* Text;
    int Row;
  } cases[] = {{"rühr", 2}, {"Rührer", 2}, {"KÜHLER €", 3}, {"élan", 3}, {"ühler", 3}};
  for (const auto& c : cases) {
    Core.SelectElementCell(0, 1);
    Core.Search(c.Text);
    EXPECT_EQ(Core.Elements.Row, c.Row) << c.Text;
  }
  EXPECT_TRUE(Ui.Boxes().empty());
  Core.Search("rührwerk");
  ASSERT_EQ(Ui.Boxes().size(), 1u);
  EXPECT_EQ(Ui.Boxes()[0].Text, "Zeichenfolge wurde nicht gefunden!");
}

TEST(DesignerScrollTest, DraggingOverTheEdgesScrollsOneRowPerTick) {
  struct Case {
    int Y, Direction, Top, NewTop;
  };
  const Case cases[] = {{0, 1, 5, 4},   {9, 1, 1, 1},    {10, 0, 5, 5},   {190, 0, 5, 5},
                        {191, -1, 5, 6}, {199, -1, 49, 49}, {199, -1, 48, 49}};
  for (const Case& c : cases) {
    const int direction = ScrollDirectionAt(c.Y, 200);
    EXPECT_EQ(direction, c.Direction) << c.Y;
    EXPECT_EQ(ScrollTopRow(direction, c.Top, 50), c.NewTop) << c.Y;
  }
}

class ClipboardTest : public DesignerFixture {
 protected:
  ClipboardTest() {
    Folder = fs::temp_directory_path() / ("anx-clip-" + std::to_string(::getpid()));
    fs::create_directories(Folder);
    Core.ClipboardFile = (Folder / "ANX.TMP").string();
  }
  ~ClipboardTest() override { fs::remove_all(Folder); }
  std::string FileText() const {
    std::ifstream in(Core.ClipboardFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path Folder;
};

TEST_F(ClipboardTest, CopyInOneDesignerPasteInAnother) {
  AddProbes(3);
  Picture.Elements[0]->Comment = "Kessel ä";
  Core.RefillElementGrid();
  Core.SelectElementCell(0, 1);
  Core.SelectElementCell(0, 3, false, true);
  Core.CopySelection();
  std::string expected;
  AppendLine(expected, std::to_string(PlugInBuildNumber()));
  for (int k : {0, 2}) {
    std::string line;
    Picture.Elements[static_cast<std::size_t>(k)]->WriteLine(line);
    AppendLine(expected, line);
  }
  EXPECT_EQ(FileText(), expected);

  TPicture other;
  TScriptedUiServices ui;
  TRecordingView view;
  TDesignerCore second(other, ui, view);
  second.ClipboardFile = Core.ClipboardFile;
  second.InsertElement(std::make_unique<TProbeGraph>(other, other.Values), 1);
  second.Paste();
  ASSERT_EQ(other.Elements.size(), 3u);
  EXPECT_FALSE(other.Elements[0]->Selected);
  EXPECT_TRUE(other.Elements[1]->Selected && other.Elements[2]->Selected);
  EXPECT_EQ(other.Elements[1]->Comment, "Kessel ä");
  EXPECT_EQ(other.Elements[2]->Comment, "p3");
  EXPECT_EQ(second.Elements.Row, 3);
  EXPECT_EQ(second.Elements.Cell(1, 2), "Kessel ä");
}

// A copy whose write fails part way (here at a file-size limit) leaves the clipboard it found,
// so the next paste does not bring a cut-short selection, and tells the failure.
TEST_F(ClipboardTest, ACopyThatCannotBeWrittenLeavesTheOldClipboardWhole) {
  AddProbes(3);
  Core.SelectElementCell(0, 1);
  Core.CopySelection();
  const std::string before = FileText();
  ASSERT_FALSE(before.empty());
  Picture.Elements[1]->Comment = std::string(200, 'k');
  Core.RefillElementGrid();
  Core.SelectElementCell(0, 2, false, true);
  Core.SelectElementCell(0, 3, false, true);
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = before.size() + 20;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  Core.CopySelection();
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_EQ(FileText(), before);
  ASSERT_EQ(Ui.Boxes().size(), 1u);  // the failed copy is told, naming the file
  EXPECT_NE(Ui.Boxes()[0].Text.find(Core.ClipboardFile), std::string::npos) << Ui.Boxes()[0].Text;
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 1);  // no leftover
}

// The clipboard file holds Windows-1252: a copy whose comments hold letters outside it tells
// them once, naming the file, as the picture file's save does; letters it holds are not told.
TEST_F(ClipboardTest, ACopyTellsTheLettersTheFileCannotHold) {
  struct TCase {
    const char* First;
    const char* Second;
    std::vector<std::string> Told;     // letters the one box names
    std::vector<std::string> NotTold;  // letters it must not name
  };
  const TCase cases[] = {
      {"\u0394T \u03A9 \u00B5", "p", {"\u0394", "\u03A9"}, {"\u00B5"}},
      {"Kessel \u00E4 \u20AC", "\u2264 5", {"\u2264"}, {"\u00E4", "\u20AC"}},
      {"Kessel \u00E4 \u20AC", "plain", {}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.First);
    Picture.Elements.clear();
    const std::size_t before = Ui.Boxes().size();
    AddProbes(2);
    Picture.Elements[0]->Comment = c.First;
    Picture.Elements[1]->Comment = c.Second;
    Core.RefillElementGrid();
    Core.SelectElementCell(0, 1);
    Core.SelectElementCell(0, 2, false, true);
    Core.CopySelection();
    ASSERT_FALSE(FileText().empty());  // the copy happened all the same
    if (c.Told.empty()) {
      EXPECT_EQ(Ui.Boxes().size(), before);
      continue;
    }
    ASSERT_EQ(Ui.Boxes().size(), before + 1);
    const std::string& text = Ui.Boxes().back().Text;
    EXPECT_NE(text.find(Core.ClipboardFile), std::string::npos) << text;
    for (const std::string& letter : c.Told) EXPECT_NE(text.find(letter), std::string::npos) << text;
    const std::string letters = text.substr(text.rfind(':'));
    for (const std::string& letter : c.NotTold) EXPECT_EQ(letters.find(letter), std::string::npos) << text;
  }
}

TEST_F(ClipboardTest, EmptySelectionCopiesOnlyTheFormatLine) {
  AddProbes(2);
  for (auto& e : Picture.Elements) e->Selected = false;
  Core.CopySelection();
  EXPECT_EQ(FileText(), std::to_string(PlugInBuildNumber()) + "\r\n");
  Core.Paste();
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(SelectedOrder(), "");
}

TEST_F(ClipboardTest, PasteWithoutTheFileSaysSo) {
  AddProbes(1);
  Core.Paste();
  ASSERT_EQ(Ui.Boxes().size(), 1u);
  EXPECT_EQ(Ui.Boxes()[0].Text, "Keine Daten zum Einfügen vorhanden!");
  EXPECT_EQ(Ui.Boxes()[0].Flags & MB_ICONMASK, MB_ICONERROR);
  EXPECT_EQ(Count(), 1);
}

// A damaged clipboard file pastes up to its first failure: a first line that is no number pastes
// nothing; an element line that cannot be read leaves that element as far as it was read
// (unselected) and ends the paste. Lines without a keyword or with an unknown one are skipped.
TEST_F(ClipboardTest, DamagedFilePastesUpToItsFirstFailure) {
  const std::string good1 = "SEPARATOR\t255\t16777215\t1\t-1\t0\t0\tgood1\r\n";
  const std::string good2 = "SEPARATOR\t255\t16777215\t1\t-1\t0\t0\tgood2\r\n";
  const std::string broken = "RECT\t0\t16777215\tx\t-1\t0\t0\tbroken\r\n";
  struct TCase {
    std::string Text;
    std::string Keywords;  // of the list after the paste, "+" marking the selected ones
    int Format;
  };
  const TCase cases[] = {
      {"439\r\n" + good1 + broken + good2, "SEPARATOR+ RECT", 439},
      {"438\r\n\r\nNOSUCH\t1\r\nno tab at all\r\n" + good2, "SEPARATOR+", 438},
      {"abc\r\n" + good1, "", 437},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    Picture.Elements.clear();
    Core.RefillElementGrid();
    PictureFormatNumber() = 437;
    std::ofstream(Core.ClipboardFile, std::ios::binary | std::ios::trunc) << c.Text;
    Core.Paste();
    std::string keywords;
    for (const auto& e : Picture.Elements) keywords += (keywords.empty() ? "" : " ") + e->Keyword + (e->Selected ? "+" : "");
    EXPECT_EQ(keywords, c.Keywords);
    EXPECT_EQ(PictureFormatNumber(), c.Format);
    if (Count() > 0) {
      EXPECT_EQ(Core.Elements.Row, Count());  // the grid refilled, its last row current
    }
  }
  EXPECT_TRUE(Ui.Boxes().empty());
}

}  // namespace
}  // namespace velix::anx::test
