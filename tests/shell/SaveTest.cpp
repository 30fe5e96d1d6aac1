// Saving: superblock files with their interface, refusals, backups, failed writes, "&Neu" and
// the rebuild of the optimisation and batch rows.
#include <functional>

#include "model/Connection.h"
#include "model/PaintWindow.h"
#include "shell/SuperblockGroup.h"
#include "shell/SystemFile.h"
#include "shell/SystemMerge.h"
#include "tests/shell/ShellFixture.h"

namespace velix::shell::test {
namespace {

class SaveTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    UseTestGainBlock();
  }
  TTestGainBlock* Gain(const char* name, long double k) {
    auto* b = static_cast<TTestGainBlock*>(form.CreateBlock(313, false, false, false, -1, false));
    b->BlockName = name;
    b->K = k;
    return b;
  }
  void Wire(model::TBlock* src, model::TBlock* dst) {
    auto* c = new model::TConnection(&form, src, 1, 0);
    c->DestBlock = dst;
    c->DestInput = 1;
    dst->Inputs[1] = {src, 1};
    form.ConnList.Add(c);
  }
};

TEST_F(SaveTest, SuperblockFileCarriesItsInterfaceAndReopens) {
  TTestGainBlock* a = Gain("Eingang", 2);
  TTestGainBlock* b = Gain("Ausgang", 0);
  Wire(a, b);
  ASSERT_TRUE(form.SaveAs(Path("teil.sbl")));
  const std::string bytes = ReadBytes(Path("teil.sbl"));
  const size_t body = bytes.find("[Block Count]");
  ASSERT_NE(body, std::string::npos);
  const std::string interface = bytes.substr(bytes.rfind("!", body), body - bytes.rfind("!", body));
  EXPECT_NE(interface.find("\r\n1   1\r\nEingang\r\n0   1\r\nAusgang\r\n1   1\r\n"
                           "[Export Parameter Count]\r\n4\r\n[Export Parameter]\r\nEingang\r\n"),
            std::string::npos)
      << interface;

  TMainForm other;
  other.Ui = &ui;
  ASSERT_TRUE(other.OpenSystemFile(Path("teil.sbl"), false, true));
  EXPECT_EQ(other.BlockList.Count(), 2);
  EXPECT_EQ(other.ConnList.Count(), 1);
  EXPECT_TRUE(ui.Boxes().empty());
}

// Both writers of a superblock file's interface count only the descriptors they write, so the
// file reads back.
TEST_F(SaveTest, SuperblockFilesCountOnlyTheDescriptorsThatExist) {
  SetBlockCreator(313, &TUndescribedGainBlock::Create);
  struct Case {
    const char* Name;
    std::function<bool(const std::string&)> Write;
  };
  const Case cases[] = {
      {"saved as a superblock file", [this](const std::string& file) { return form.SaveAs(file); }},
      {"grouped into a superblock", [this](const std::string& file) { return GroupToSuperblock(form, file); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    form.ClearModel();
    Gain("Eingang", 2)->Selected = true;
    Gain("Ausgang", 3)->Selected = true;
    const std::string file = Path(std::string(c.Name).substr(0, 5) + ".sbl");
    ASSERT_TRUE(c.Write(file));
    const std::string bytes = ReadBytes(file);
    // Two blocks with one described parameter each ("N"); "K" has no descriptor.
    EXPECT_NE(bytes.find("[Export Parameter Count]\r\n2\r\n[Export Parameter]\r\nEingang\r\n"), std::string::npos)
        << bytes;
    EXPECT_EQ(bytes.find("\r\nK\r\n"), std::string::npos);
    TMainForm other;
    other.Ui = &ui;
    ASSERT_TRUE(other.OpenSystemFile(file, false, true));
    EXPECT_EQ(other.BlockList.Count(), 2);
  }
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(SaveTest, RefusedSaves) {
  for (int i = 0; i < 51; ++i) Gain("G", 1);  // 51 open inputs
  form.SystemFileName = Path("zuviel.sbl");
  EXPECT_FALSE(form.Save());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"M1422"});
  EXPECT_FALSE(std::filesystem::exists(Path("zuviel.sbl")));

  form.PluginDataSkipped = true;
  form.SystemFileName = Path("teil.bsy");
  EXPECT_FALSE(form.Save());
  EXPECT_EQ(ui.Boxes().back().Text, "M1547");
  EXPECT_EQ(ui.Boxes().back().Caption, "M1002");
  EXPECT_FALSE(std::filesystem::exists(Path("teil.bsy")));
  form.PluginDataSkipped = false;

  form.Running = true;
  EXPECT_FALSE(form.Save());
  EXPECT_EQ(ui.Boxes().back().Text, "M1125");
  form.Running = false;

  // No name yet and no save dialog: nothing happens.
  form.SystemFileName = "*.BSY";
  EXPECT_FALSE(form.Save());
  form.AskSaveFileName = [this](std::string& name, const std::string& filters, uint8_t& filter) {
    EXPECT_EQ(name, "*.BSY");
    EXPECT_EQ(filters, "M1490 (*.bsy)|*.bsy|M1491 (*.sbl)|*.sbl");
    EXPECT_EQ(filter, 1);
    name = Path("gewaehlt.bsy");
    return true;
  };
  EXPECT_TRUE(form.Save());
  EXPECT_TRUE(std::filesystem::exists(Path("gewaehlt.bsy")));
  EXPECT_EQ(form.HistoryList[0], Path("gewaehlt.bsy"));

  // The open dialog: the chosen filter is kept; a cancelled dialog changes nothing.
  form.AskOpenFileName = [](std::string& name, const std::string& filters, uint8_t& filter) {
    EXPECT_EQ(name, "*.BSY");
    EXPECT_EQ(filters, "M1490 (*.bsy)|*.BSY|M1491 (*.sbl)|*.SBL");
    name = GoldenPath();
    filter = 2;
    return true;
  };
  EXPECT_TRUE(form.Dateiffnen1Click());
  EXPECT_EQ(form.OpenFilterIndex, 2);
  EXPECT_EQ(form.SystemFileName, GoldenPath());
  form.AskOpenFileName = [](std::string& name, const std::string&, uint8_t&) { return name == "*.SBL" && false; };
  EXPECT_FALSE(form.Dateiffnen1Click());
  EXPECT_EQ(form.SystemFileName, GoldenPath());
}

TEST_F(SaveTest, SaveUnderShowsTheProjectInformationWhenAutoInfoSaveIsOn) {
  Gain("Eingang", 2);
  for (const bool autoInfoSave : {true, false}) {
    SCOPED_TRACE(autoInfoSave ? "on" : "off");
    form.General.AutoInfoSave = autoInfoSave;
    form.ProjectInfo.SetLine(1, "Alt");
    int shown = 0;
    form.EditProjectInfo = [&](TProjectInfo& info) {
      ++shown;
      EXPECT_EQ(info.Line(1), "Alt");  // the system's own information
      info.SetLine(1, "Neu");
      return true;
    };
    const std::string name = Path(autoInfoSave ? "mit.bsy" : "ohne.bsy");
    form.AskSaveFileName = [&](std::string& chosen, const std::string&, uint8_t&) {
      chosen = name;
      return true;
    };
    ASSERT_TRUE(form.Dateispeichernunter1Click());
    EXPECT_EQ(shown, autoInfoSave ? 1 : 0);
    const auto head = ReadProjectInfoPreview(name);
    ASSERT_TRUE(head.has_value());
    EXPECT_EQ(head->Info.Line(1), autoInfoSave ? "Neu" : "Alt");
  }
}

TEST_F(SaveTest, FailedWriteKeepsTheOldFileAndTheModifiedFlag) {
  Gain("G", 1);
  // A folder stands where the file should go: the finished temporary file cannot replace it.
  std::filesystem::create_directories(dir / "alt.bsy");
  WriteBytes(Path("alt.bsy/inhalt"), "bisher");
  form.SystemFileName = Path("alt.bsy");
  EXPECT_FALSE(form.Save());
  EXPECT_TRUE(form.Modified);
  EXPECT_EQ(ReadBytes(Path("alt.bsy/inhalt")), "bisher");
  EXPECT_EQ(ui.Boxes().back().Caption, "M1002");
  EXPECT_EQ(form.HistoryList[0], "");
  std::vector<std::filesystem::path> left;
  for (const auto& e : std::filesystem::directory_iterator(dir)) left.push_back(e.path());
  EXPECT_EQ(left.size(), 1u);  // no temporary file stays behind
}

TEST_F(SaveTest, BackupAndRenameOnly) {
  form.General.CreateBakFiles = true;
  WriteBytes(Path("anlage.bsy"), "vorher");
  WriteBytes(Path("anlage.~.bsy"), "ganz alt");
  form.SystemFileName = Path("anlage.bsy");
  ASSERT_TRUE(form.Save());
  EXPECT_EQ(ReadBytes(Path("anlage.~.bsy")), "vorher");
  EXPECT_FALSE(form.Modified);

  EXPECT_FALSE(form.SaveAs(Path("anlage.txt")));  // neither extension: only renamed
  EXPECT_EQ(form.SystemFileName, Path("anlage.txt"));
  EXPECT_FALSE(std::filesystem::exists(Path("anlage.txt")));
  EXPECT_TRUE(form.Save());  // now written under that name
  EXPECT_TRUE(std::filesystem::exists(Path("anlage.txt")));
}

// "Datei speichern unter...": the dialog starts on the current name (a trailing "*" removed) and
// the filter of its kind; the project information is shown after the choice when the settings
// ask for it; a superblock file replaces its old copy without a backup, a system file keeps one.
TEST_F(SaveTest, SaveAsShowsTheProjectInformationAndBacksUpSystemFilesOnly) {
  Gain("G", 1);
  form.General.CreateBakFiles = true;
  struct Case {
    const char* Current;
    const char* Chosen;
    bool AutoInfoSave;
    uint8_t Filter;
    bool Backup;
  } cases[] = {
      {"anlage.bsy*", "anlage.bsy", true, 1, true},
      {"TEIL.SBL", "TEIL.SBL", true, 2, false},
      // The filter follows ".SBL" as the name holds it; the kind of file saved ignores case.
      {"teil.sbl", "teil.sbl", false, 1, false},
      {"anlage.bsy", "anlage.bsy", false, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Chosen);
    WriteBytes(Path(c.Chosen), "vorher");
    std::filesystem::path backup = Path(c.Chosen);
    backup.replace_extension(".~" + backup.extension().string());
    std::filesystem::remove(backup);
    form.General.AutoInfoSave = c.AutoInfoSave;
    form.SystemFileName = Path(c.Current);
    std::vector<std::string> shown;
    form.AskSaveFileName = [&](std::string& name, const std::string&, uint8_t& filter) {
      shown.push_back("save " + name + " " + std::to_string(filter));
      name = Path(c.Chosen);
      return true;
    };
    form.EditProjectInfo = [&](TProjectInfo& info) {
      shown.push_back("info " + form.SystemFileName);
      info.SetLine(1, "Titel");
      return true;
    };
    ASSERT_TRUE(form.Dateispeichernunter1Click());
    std::vector<std::string> expected{"save " + Path(c.Chosen) + " " + std::to_string(c.Filter)};
    if (c.AutoInfoSave) expected.push_back("info " + Path(c.Chosen));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(std::filesystem::exists(backup), c.Backup);
    EXPECT_NE(ReadBytes(Path(c.Chosen)), "vorher");
  }
  EXPECT_NE(ReadBytes(Path("teil.sbl")).find("! Titel\r\n"), std::string::npos);
}

// The form works with the general settings it was given, not with the program's instance.
TEST(FormGeneralSettings, NewProjectInformationTakesTheFormsDefaults) {
  TKXOptions general;
  general.DefaultUser = "Ute";
  general.DefaultDepartment = "Labor";
  TMainForm form(general);
  EXPECT_EQ(form.ProjectInfo.Line(7), "Ute");
  form.ProjectInfo.SetLine(7, "Andere");
  form.ProjectInfo.SetLine(1, "Kommentar");
  form.Neu1Click();
  EXPECT_EQ(form.ProjectInfo.Line(1), "");
  EXPECT_EQ(form.ProjectInfo.Line(7), "Ute");
  EXPECT_EQ(form.ProjectInfo.Line(8), "Labor");
}

TEST_F(SaveTest, NewAsksForUnsavedChanges) {
  ASSERT_TRUE(form.OpenSystemFile(GoldenPath(), false, true));
  form.Modified = true;
  form.EndTime = 99;
  ui.QueueAnswer(IDCANCEL);
  form.Neu1Click();
  EXPECT_EQ(form.BlockList.Count(), 15);
  ui.QueueAnswer(IDNO);
  form.Neu1Click();
  EXPECT_EQ(form.BlockList.Count(), 0);
  EXPECT_EQ(form.OptParList.Count(), 0);
  EXPECT_EQ(form.EndTime, 10.0L);
  EXPECT_EQ(form.SystemFileName, "*.BSY");
  EXPECT_EQ(form.ProjectInfo.Line(1), "");
  EXPECT_FALSE(form.Modified);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"M1126", "M1126"}));
  form.Neu1Click();  // unmodified: no question
  EXPECT_EQ(ui.Boxes().size(), 2u);
}

// A file whose plug-in data was passed over cannot be saved; "&Neu" leaves nothing of that file,
// so the new system saves.
TEST_F(SaveTest, NewSystemAfterAFileWithSkippedPluginDataSaves) {
  ASSERT_TRUE(form.OpenSystemFile(GoldenPath(), false, true));
  form.PluginDataSkipped = true;  // as the read of a block whose plug-in is missing leaves it
  form.Neu1Click();
  Gain("Neu", 1);
  form.SystemFileName = Path("neu1.bsy");
  EXPECT_TRUE(form.Save());
  EXPECT_TRUE(std::filesystem::exists(Path("neu1.bsy")));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// Yes to "save changes?" and then no save (the name dialog cancelled, the write failed, the
// save refused): "&Neu" and a history entry end there and keep the system.
TEST_F(SaveTest, NewAndHistoryKeepTheSystemWhenTheChosenSaveDoesNotHappen) {
  struct Case {
    const char* Name;
    std::function<void()> Arrange;
  };
  const Case cases[] = {
      {"name dialog cancelled",
       [this] {
         form.SystemFileName = "*.BSY";
         form.AskSaveFileName = [](std::string&, const std::string&, uint8_t&) { return false; };
       }},
      {"write fails",
       [this] {
         std::filesystem::create_directories(dir / "ordner.bsy");
         form.SystemFileName = Path("ordner.bsy");
       }},
      {"save refused", [this] {
         form.SystemFileName = Path("ziel.bsy");
         form.PluginDataSkipped = true;
       }},
  };
  const std::vector<std::function<bool()>> commands = {
      [this] {
        form.Neu1Click();
        return true;
      },
      [this] { return !form.OpenHistoryEntry(1); },
  };
  for (const Case& c : cases) {
    for (size_t k = 0; k < commands.size(); ++k) {
      SCOPED_TRACE(std::string(c.Name) + (k == 0 ? ", &Neu" : ", history entry"));
      form.ClearModel();
      form.PluginDataSkipped = false;
      form.HistoryList = {GoldenPath(), "", "", "", ""};
      Gain("Bleibt", 2);
      form.EndTime = 42;
      form.Modified = true;
      c.Arrange();
      const std::string name = form.SystemFileName;
      ui.QueueAnswer(IDYES);
      EXPECT_TRUE(commands[k]());
      EXPECT_EQ(form.BlockList.Count(), 1);
      EXPECT_EQ(form.BlockList.Get(0)->BlockName, "Bleibt");
      EXPECT_EQ(form.EndTime, 42.0L);
      EXPECT_EQ(form.SystemFileName, name);
      EXPECT_TRUE(form.Modified);
    }
  }
}

// A read-only system (its file opened without the password, or a protected file merged into
// it) is never written back, but its changes are asked about as any others: "&Neu" and a history
// entry ask 1126; Cancel keeps the system, No goes on without a save, Yes is told that the save is
// refused and keeps the system. Save itself refuses with the same word. The file stays as it was.
TEST_F(SaveTest, NewAndHistoryAskAboutAReadOnlySystemAndNeverWriteItsFile) {
  const std::string golden = ReadBytes(GoldenPath());
  const std::string header = "[File Access]\r\n100   \r\n36686\r\n";
  ASSERT_NE(golden.find(header), std::string::npos);
  std::string readOnly = golden;
  readOnly.replace(readOnly.find(header), header.size(),
                   "[File Access]\r\n1   " + InvertPassword("Pß1") + "\r\n36686\r\n");
  form.AskFilePassword = [](const std::string&, int32_t, const std::string&, std::string&) { return false; };
  struct Case {
    const char* Name;
    std::function<std::string()> Open;  // the file the system now stands for
  };
  const Case cases[] = {
      {"opened without the password",
       [&] {
         WriteBytes(Path("schutz.bsy"), readOnly);
         EXPECT_TRUE(form.OpenSystemFile(Path("schutz.bsy"), false, true));
         return Path("schutz.bsy");
       }},
      {"protected file merged",
       [&] {
         WriteBytes(Path("eigen.bsy"), golden);
         WriteBytes(Path("schutz.bsy"), readOnly);
         EXPECT_TRUE(form.OpenSystemFile(Path("eigen.bsy"), false, true));
         EXPECT_TRUE(MergeSystemFile(form, Path("schutz.bsy")).Merged);
         return Path("eigen.bsy");
       }},
  };
  const std::vector<std::pair<const char*, std::function<void()>>> commands = {
      {"&Neu", [this] { form.Neu1Click(); }},
      {"history entry", [this] { form.OpenHistoryEntry(1); }},
  };
  const std::string refusal = "Das System ist schreibgeschützt und wird nicht gespeichert:\n";
  for (const Case& c : cases) {
    for (const auto& [command, run] : commands) {
      for (const int answer : {IDCANCEL, IDNO, IDYES}) {
        SCOPED_TRACE(std::string(c.Name) + ", " + command + ", answer " + std::to_string(answer));
        form.ClearModel();
        form.ReadOnly = false;
        const std::string file = c.Open();
        ASSERT_TRUE(form.ReadOnly);
        const std::string before = ReadBytes(file);
        form.EndTime = 4242;
        form.Modified = true;
        form.HistoryList = {GoldenPath(), "", "", "", ""};
        size_t boxes = ui.Boxes().size();
        EXPECT_FALSE(form.Save());
        ASSERT_EQ(ui.Boxes().size(), boxes + 1) << "the refused save says so";
        EXPECT_EQ(ui.Boxes().back().Text, refusal + file);
        boxes = ui.Boxes().size();
        ui.QueueAnswer(answer);
        run();
        EXPECT_TRUE(ReadBytes(file) == before) << "the protected file was written";
        ASSERT_GE(ui.Boxes().size(), boxes + 1) << "no question";
        EXPECT_EQ(ui.Boxes()[boxes].Text, "M1126");  // the save question, as the fixture's texts name it
        EXPECT_EQ(ui.Boxes().size(), boxes + (answer == IDYES ? 2u : 1u));
        if (answer == IDYES) {
          EXPECT_EQ(ui.Boxes().back().Text, refusal + file);
        }
        if (answer == IDNO) {
          EXPECT_FALSE(form.EndTime == 4242.0L) << "the command went on";
          EXPECT_FALSE(form.Modified);
        } else {
          EXPECT_EQ(form.EndTime, 4242.0L) << "the system was kept";
          EXPECT_EQ(form.SystemFileName, file);
          EXPECT_TRUE(form.Modified);
          EXPECT_TRUE(form.ReadOnly);
        }
      }
    }
  }
}

// Opening a system and "&Neu" show the diagram from its origin.
TEST_F(SaveTest, OpenAndNewScrollTheCanvasToItsOrigin) {
  model::TPaintWindow canvas(form);
  form.PaintWindow = &canvas;
  canvas.ScrollX = 400, canvas.ScrollY = 250;
  ASSERT_TRUE(form.OpenSystemFile(GoldenPath(), false, true));
  EXPECT_EQ(canvas.ScrollX, 0);
  EXPECT_EQ(canvas.ScrollY, 0);
  canvas.ScrollX = 120, canvas.ScrollY = 30;
  form.Neu1Click();
  EXPECT_EQ(canvas.ScrollX, 0);
  EXPECT_EQ(canvas.ScrollY, 0);
  form.PaintWindow = nullptr;
}

TEST_F(SaveTest, RebuiltRowsKeepTheUsersValues) {
  Gain("Null", 0);
  TTestGainBlock* neg = Gain("Negativ", -20);
  form.RebuildOptParList();
  form.RebuildBatchParList();
  ASSERT_EQ(form.OptParList.Count(), 2);  // the integer parameter gets no row
  EXPECT_EQ(form.OptParList.Get(0)->StartStep, 0.1L);
  EXPECT_EQ(form.OptParList.Get(1)->StartStep, 2.0L);
  EXPECT_EQ(form.OptParList.Get(1)->Active, 1);
  EXPECT_EQ(form.OptParList.Get(1)->LowerBound, -1e6L);
  ASSERT_EQ(form.BatchParList.Count(), 2);
  EXPECT_EQ(form.BatchParList.Get(0)->Step, 0.1L);
  EXPECT_EQ(form.BatchParList.Get(0)->Active, 0);

  form.OptParList.Get(1)->Active = 0;
  form.OptParList.Get(1)->UpperBound = 5;
  form.BatchParList.Get(1)->Step = 0.5L;
  neg->K = -30;  // the value changed, the row is the user's
  form.BlockList.Get(0)->BlockName = "Umbenannt";
  form.RebuildOptParList();
  form.RebuildBatchParList();
  EXPECT_EQ(form.OptParList.Get(0)->BlockName, "Umbenannt");
  EXPECT_EQ(form.OptParList.Get(1)->Active, 0);
  EXPECT_EQ(form.OptParList.Get(1)->UpperBound, 5.0L);
  EXPECT_EQ(form.OptParList.Get(1)->StartValue, -20.0L);
  EXPECT_EQ(form.BatchParList.Get(1)->Step, 0.5L);
}

// Two blocks of one name each keep the values the user gave their rows, however often the
// rows are rebuilt (as every save does).
TEST_F(SaveTest, RebuiltRowsOfBlocksWithOneNameStayApart) {
  Gain("Modell", 1);
  Gain("Modell", 2);
  form.RebuildOptParList();
  form.RebuildBatchParList();
  ASSERT_EQ(form.OptParList.Count(), 2);
  ASSERT_EQ(form.BatchParList.Count(), 2);
  form.OptParList.Get(0)->StartStep = 0.25L;
  form.OptParList.Get(1)->StartStep = 0.75L;
  form.BatchParList.Get(0)->Step = 3;
  form.BatchParList.Get(1)->Step = 4;
  for (int round = 0; round < 2; ++round) {
    form.RebuildOptParList();
    form.RebuildBatchParList();
    EXPECT_EQ(form.OptParList.Get(0)->StartStep, 0.25L);
    EXPECT_EQ(form.OptParList.Get(1)->StartStep, 0.75L);
    EXPECT_EQ(form.BatchParList.Get(0)->Step, 3.0L);
    EXPECT_EQ(form.BatchParList.Get(1)->Step, 4.0L);
  }
}

}  // namespace
}  // namespace velix::shell::test
