// The coupling dialogs offscreen: the ALASKA dialog's enabling and file checks, the TCP pin
// checks, the DDE number format and link button, and the TCP status windows after a run
// (pictures saved under the build folder for the eye).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QGroupBox>
#include <QMimeData>
#include <QTimer>

#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>

#include "blocks/coupling/CouplingState.h"
#include "blocks/display/SinkEnvironment.h"
#include "blocks/coupling/ui/DDEDialogs.h"
#include "blocks/coupling/ui/HWBlockDialog.h"
#include "blocks/coupling/ui/ModelLibDialogs.h"
#include "blocks/coupling/ui/TCPDialogs.h"
#include "blocks/coupling/ui/SocketEventPump.h"
#include "blocks/coupling/ui/TCPStatusWindow.h"
#include "blocks/coupling/tcp/TCPBlocks.h"
#include "platform/Dde.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/TextCase.h"
#include "tests/coupling/Peer.h"
#include "tests/platform/ui/QtTestApp.h"
#include "tests/sources_dynamic/RunFixture.h"
#include "tests/sources_dynamic/ui/Screenshot.h"
#include "tests/support/ui/OpenDialogSeen.h"

namespace velix::coupling::test {
namespace {

namespace fs = std::filesystem;
using blocks::test::Add;
using blocks::test::ReadRecord;
using blocks::test::RecordOf;
using blocks::test::SetRun;
using blocks::test::TSignal;
using blocks::test::Wire;
using velix::ui::test::Shot;

class CouplingDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    velix::test::TestApp();
    if (LoadResString(1105).empty()) LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt");
    form.Ui = &ui;
    form.FileVersion = 300;
    dir = fs::temp_directory_path() / ("velix_coupling_ui_" + std::to_string(getpid()));
    fs::create_directories(dir);
    form.ProgramDir = VELIX_HW_PROGRAM_DIR;
    form.SearchPaths = {dir.string()};
    std::ofstream(dir / "tank.mdl") << "inputs 2\noutputs 1\ngain 3\n";
  }
  void TearDown() override {
    form.ClearModel();
    fs::remove_all(dir);
  }
  TMainForm form;
  TScriptedUiServices ui;
  fs::path dir;
};

// The three integration fields take 0 below their minimum of 1e-20 as typed, as "zero allowed"
// gives them; a value between 0 and the minimum stays refused.
TEST_F(CouplingDialogs, AlaskaIntegrationFieldsTakeZero) {
  auto* a = Add(form, new TAlaska(&form));
  std::strcpy(a->Params.ParameterFile, "tank.mdl");
  a->PlaceOnDiagram(false);
  for (const int field : {0, 1, 2}) {
    SCOPED_TRACE(field);
    a->Params.FloatValue[0] = 0.001, a->Params.FloatValue[1] = 1e-5, a->Params.FloatValue[2] = 1e-4;
    ui::TAlaskaDialog d(nullptr, *a);
    d.IntegratorCtrlCB->setChecked(true);
    d.IntegratorTypeCB->setCurrentIndex(field == 0 ? 3 : 0);  // a fixed step, or an adaptive method
    velix::ui::TRealEdit* edit = field == 0 ? d.StepSizeEdit : field == 1 ? d.RelPrecEdit : d.AbsPrecEdit;
    ASSERT_TRUE(edit->isEnabled());
    edit->setText("1e-21");
    EXPECT_NE(edit->CheckValueText(), 0) << "between 0 and the minimum";
    edit->setText("0");
    EXPECT_EQ(edit->CheckValueText(), 0);
    EXPECT_TRUE(d.OKBtnClickChecked());
    EXPECT_EQ(a->Params.FloatValue[field], 0.0);
  }
}

TEST_F(CouplingDialogs, AlaskaEnablingFollowsTheMethod) {
  auto* a = Add(form, new TAlaska(&form));
  std::strcpy(a->Params.ParameterFile, "tank.mdl");
  a->PlaceOnDiagram(false);
  ui::TAlaskaDialog d(nullptr, *a);
  struct Case {
    bool own;
    int method;
    bool type, step, precisions;
  } cases[] = {{false, 0, false, false, false}, {false, 3, false, false, false}, {true, 3, true, true, false},
               {true, 4, true, true, false},    {true, 5, true, true, false},    {true, 2, true, false, true},
               {true, 0, true, false, true},    {true, 1, true, false, true}};
  for (const Case& c : cases) {
    d.IntegratorCtrlCB->setChecked(c.own);
    d.IntegratorTypeCB->setCurrentIndex(c.method);
    EXPECT_EQ(d.IntegratorTypeCB->isEnabled(), c.type) << c.own << c.method;
    EXPECT_EQ(d.StepSizeEdit->isEnabled(), c.step) << c.own << c.method;
    EXPECT_EQ(d.RelPrecEdit->isEnabled(), c.precisions) << c.own << c.method;
    EXPECT_EQ(d.AbsPrecEdit->isEnabled(), c.precisions) << c.own << c.method;
  }
  EXPECT_EQ(d.Inputs->count(), 2);
  EXPECT_EQ(d.Inputs->item(0)->text(), " 1: u1");
  // A new block's values: Shampine, 0.001, 1e-5, 1e-4; an untouched field gives the stored double whole.
  EXPECT_EQ(d.StepSizeEdit->Value(), static_cast<long double>(0.001));

  // OK with a file that cannot be found: 1241, the dialog stays open; Cancel restores it.
  d.FilenameEdit->setText("missing.mdl");
  EXPECT_FALSE(d.OKBtnClickChecked());
  EXPECT_EQ(ui.Boxes().back().Text, LoadResString(1241));
  d.CancelBtnClick();
  EXPECT_EQ(d.FilenameEdit->text().toStdString(), (dir / "tank.mdl").string());

  // A file chosen in the search dialog: lower case, loaded, the block name from the file.
  std::ofstream(dir / "Pump.mdl") << "inputs 1\noutputs 1\n";
  d.FileChosen((dir / "Pump.mdl").string());
  EXPECT_EQ(d.BlocknameEdit->text(), "Pump");
  Shot(d, "alaska_dialog");
}

TEST_F(CouplingDialogs, TcpPinChecksKeepTheDialogOpenWithNothingTaken) {
  struct Case {
    int32_t typeId;
    int wired;     // the highest wired pin
    int newCount;  // asked for in the dialog
    int message;   // 0: accepted
  } cases[] = {{TTCPOutServer::kTypeId, 3, 2, 1105}, {TTCPOutClient::kTypeId, 2, 2, 0},
               {TTCPInClient::kTypeId, 2, 1, 1420},  {TTCPInServer::kTypeId, 1, 4, 0}};
  for (const Case& c : cases) {
    form.ClearModel();
    auto* b = static_cast<TTCPBlock*>(form.CreateBlock(c.typeId, false, true, false, -1, false));
    ASSERT_NE(b, nullptr);
    auto* other = Add(form, new TSignal(&form, [](long double) { return 0; }));
    const bool outputBlock = c.typeId == TTCPOutServer::kTypeId || c.typeId == TTCPOutClient::kTypeId;
    if (outputBlock) {
      b->NumInputs = 3;
      Wire(form, other, 1, b, c.wired);
    } else {
      b->NumOutputs = 3;
      auto* probe = Add(form, new blocks::test::TProbe(&form, 1));
      Wire(form, b, c.wired, probe, 1);
    }
    const int before = b->ValuePins();
    const std::string name = b->BlockName;
    auto d = ui::MakeTCPDialog(nullptr, *b);
    d->BlocknameEdit->setText("Umbenannt");
    d->UpDown1->setValue(4711);
    d->UpDown3->setValue(c.newCount);
    const size_t boxes = ui.Boxes().size();
    EXPECT_EQ(d->OKBtnClickChecked(), c.message == 0) << c.typeId;
    if (c.message != 0) {
      ASSERT_EQ(ui.Boxes().size(), boxes + 1);
      EXPECT_EQ(ui.Boxes().back().Text, LoadResString(c.message));
      EXPECT_EQ(b->ValuePins(), before);
      EXPECT_EQ(b->Port, 1024);
      EXPECT_EQ(b->BlockName, name);  // not even the name is taken
    } else {
      EXPECT_EQ(b->ValuePins(), c.newCount);
      EXPECT_EQ(b->Port, 4711);
      EXPECT_EQ(b->BlockName, "Umbenannt");
    }
  }
}

TEST_F(CouplingDialogs, DdeNumberFormatAndTheLinkButton) {
  TDDEOut out(&form);
  out.AutoFormat = 1;
  ui::TDDEOutDialog d(nullptr, out);
  EXPECT_FALSE(d.UpDown1->isEnabled());
  d.RadioButton2->setChecked(true);
  EXPECT_TRUE(d.UpDown1->isEnabled());
  EXPECT_TRUE(d.UpDown2->isEnabled());
  d.UpDown1->setValue(9);
  d.UpDown2->setValue(3);
  d.B2->setChecked(true);
  d.B4->setChecked(true);

  QApplication::clipboard()->clear();
  d.Timer1Timer();
  EXPECT_FALSE(d.Button1->isEnabled());
  auto* data = new QMimeData;
  const std::string link = dde::EncodeLink("Tabelle", "Blatt1", "Z1S1");
  data->setData(dde::kLinkMimeType, QByteArray(link.data(), static_cast<int>(link.size())));
  QApplication::clipboard()->setMimeData(data);
  d.Timer1Timer();  // one tick of the timer
  ASSERT_TRUE(d.Button1->isEnabled());
  d.Button1Click();
  d.OKBtnClick();
  EXPECT_EQ(out.Service, "Tabelle");
  EXPECT_EQ(out.Topic, "Blatt1");
  EXPECT_EQ(out.Item, "Z1S1");
  EXPECT_EQ(out.AutoFormat, 0);
  EXPECT_EQ(out.TotalDigits, 9);
  EXPECT_EQ(out.Decimals, 3);
  EXPECT_EQ(out.DecimalPoint, 0);
  EXPECT_EQ(out.StaticTrigger, 0);
  Shot(d, "dde_output_dialog");
}

// A client waiting inside its step for a peer that does not answer handles window events in the
// meantime: a stop given through the user interface during the wait ends its data wait.
TEST_F(CouplingDialogs, AWaitingClientHandlesWindowEventsAndTheStop) {
  ui::TSocketEventPump pump(form, nullptr);
  // A listener that takes the connection and never answers.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  socklen_t len = sizeof a;
  getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
  auto* client = Add(form, new TTCPInClient(&form));
  client->BlockName = "In";
  client->ServerName = "127.0.0.1";
  client->Port = ntohs(a.sin_port);
  client->RequestCommand = "Gib";
  form.StepSize = 1;
  form.StopRequested = false;
  bool handled = false;
  QTimer::singleShot(0, [&] {
    handled = true;
    form.StopRequested = true;  // what the stop command does
  });
  client->InitSimulation();  // connects and asks for data, at time 0
  EXPECT_TRUE(handled) << "no window event was handled during the wait";
  EXPECT_EQ(client->Connected, 1);
  EXPECT_NE(client->StatusText, "Time Out");
  client->AfterSimulation();
  close(listener);
  form.StopRequested = false;
}

TEST_F(CouplingDialogs, StatusWindowsAfterARun) {
  display::TSinkEnvironment env;
  env.CreateView = [](display::TOutputBlock& block) {
    if (auto* tcp = dynamic_cast<TTCPBlock*>(&block)) block.SetView(std::make_unique<ui::TTCPStatusWindow>(*tcp));
  };
  display::SetSinkEnvironment(&form, &env);
  const int port = FreePort();
  auto* server = Add(form, new TTCPOutServer(&form));
  server->BlockName = "Server";
  server->Port = port;
  Wire(form, Add(form, new TSignal(&form, [](long double t) { return t; })), 1, server, 1);
  auto* client = Add(form, new TTCPInClient(&form));
  client->BlockName = "Client";
  client->Port = port;
  auto* outClient = Add(form, new TTCPOutClient(&form));
  outClient->BlockName = "Ohne Server";
  outClient->Port = FreePort();
  outClient->TimeOut = 50;
  auto* inServer = Add(form, new TTCPInServer(&form));
  inServer->BlockName = "Eingang";
  inServer->Port = FreePort();
  SetRun(form, 1, 2, 0);
  TFakeClock clock;
  shell::TRunEnvironment runEnv;
  shell::TSimulationRun run(form, ui, clock, runEnv);
  ASSERT_TRUE(run.RunToEnd());
  // Statuses of the run's end; the client that never reached its server shows its end too.
  struct Shown {
    TTCPBlock* block;
    const char* text;
    TColor colour;
  } shown[] = {{server, "Inaktiv", kStatusBlack},
               {client, "Verbindung beendet", kStatusBlack},
               {outClient, "Verbindung beendet", kStatusBlack},
               {inServer, "Inaktiv", kStatusBlack}};
  const char* names[] = {"tcp_status_out_server", "tcp_status_in_client", "tcp_status_out_client",
                         "tcp_status_in_server"};
  for (size_t i = 0; i < std::size(shown); ++i) {
    auto* w = dynamic_cast<ui::TTCPStatusWindow*>(shown[i].block->View());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Panel1->text().toStdString(), shown[i].text);
    w->showNormal();
    Shot(*w, names[i]);
  }
  // During a run the peers show in the tip.
  server->SetTCPStatus("Verbindung aufgebaut (1)", kStatusGreen);
  auto* w = dynamic_cast<ui::TTCPStatusWindow*>(server->View());
  EXPECT_EQ(w->Panel1->styleSheet(), "color: #008000;");
  display::SetSinkEnvironment(&form, nullptr);
}

}  // namespace
}  // namespace velix::coupling::test

namespace velix::coupling::test {
namespace {

TEST_F(CouplingDialogs, HardwareDialogListsTheDriversAndChecksThePins) {
  form.BindHardwareLoader();
  ASSERT_TRUE(form.HWLoaderLib.Loaded());
  auto* hw = Add(form, new THWBlock(&form));  // bound to the first driver, the recorder
  ui::THWBlockDialog d(nullptr, *hw);
  ASSERT_EQ(d.ComboBox1->count(), 3);
  EXPECT_EQ(d.ComboBox1->itemText(0), "Aufzeichnender Treiber");
  EXPECT_EQ(d.ComboBox1->itemText(1), QString::fromUtf8("Simulierte E/A-Karte"));
  // The recorder offers its three dialogs, the card none.
  EXPECT_TRUE(d.Button1->isEnabled() && d.Button2->isEnabled() && d.Button3->isEnabled());
  d.ComboBox1->setCurrentIndex(1);
  d.ComboBox1Change();
  EXPECT_FALSE(d.Button1->isEnabled() || d.Button2->isEnabled() || d.Button3->isEnabled());
  // The card has one input: with input 2 wired, OK shows the message and still closes; the
  // block holds the card with its old two inputs.
  hw->NumInputs = 2;
  auto* src = Add(form, new TSignal(&form, [](long double) { return 0; }));
  Wire(form, src, 1, hw, 2);
  EXPECT_TRUE(d.OKBtnClickChecked());
  EXPECT_EQ(ui.Boxes().back().Text, LoadResString(1105));
  EXPECT_EQ(hw->DriverFileName, "SIMIO.so");
  EXPECT_EQ(hw->NumInputs, 2);
  form.ConnList.Clear();
  hw->Inputs[2] = {};
  EXPECT_TRUE(d.OKBtnClickChecked());
  EXPECT_EQ(hw->DriverFileName, "SIMIO.so");
  EXPECT_EQ(hw->NumInputs, 1);
  // An incomplete driver is refused before anything is taken, the block name included.
  const std::string name = hw->BlockName;
  d.BlocknameEdit->setText("Umbenannt");
  d.ComboBox1->setCurrentIndex(2);
  d.ComboBox1Change();
  EXPECT_FALSE(d.OKBtnClickChecked());
  EXPECT_EQ(hw->BlockName, name);
  EXPECT_EQ(hw->DriverFileName, "SIMIO.so");
}

// The driver dialog's OK takes a driver and its pins only where the user changed something.
// A record whose pin line differs from the pins its driver's lines name (four and four beside a
// card of seven inputs: a hand-made record, or one whose lines were edited) comes back byte for
// byte through an untouched OK, and keeps its pins and lines through an OK that only renames the
// block. The block's own driver picked again in the list (the list reports that pick too), also
// after another one, is the same driver with the settings it holds: OK changes nothing. Another
// driver chosen in the list and a driver whose own block I/O dialog changed its pins give the
// block the driver's pins.
TEST_F(CouplingDialogs, HardwareDialogTakesTheDriverAndItsPinsOnlyWhenTheUserChangedThem) {
  form.BindHardwareLoader();
  ASSERT_TRUE(form.HWLoaderLib.Loaded());
  constexpr int kRecorder = 0, kCard = 1;  // the loader's list: HWREC.so, SIMIO.so, XNO18.so
  const std::string cardLines = "INPUTS 7\r\nOUTPUTS 3\r\nGAIN 0.5\r\nEND_OF_HARDWARE_PARAMS\r\n";
  const std::string recorderLines = "PINS 1 2\r\nEND_OF_HARDWARE_PARAMS\r\n";
  // The record of a block on `driver` with four inputs and four outputs and these driver lines.
  auto stored = [&](int driver, const std::string& lines) {
    auto* proto = Add(form, new THWBlock(&form));
    void* instance = nullptr;
    THWDriverTable table{};
    form.HWLoaderFunctions.LD_GetHWPtr(driver, &instance);
    form.HWLoaderFunctions.LD_GetDRFunctions(driver, &table);
    EXPECT_TRUE(proto->ApplyDriverSelection(driver, instance, table));
    proto->NumInputs = proto->NumOutputs = 4;
    const std::string record = RecordOf(*proto);
    const std::string file = proto->DriverFileName + "\r\n";
    return record.substr(0, record.find(file) + file.size()) + lines;
  };
  // A record without its "[Block #n]" line (n is the block's place in its list).
  auto body = [](const std::string& record) { return record.substr(record.find("\r\n") + 2); };
  auto choose = [](ui::THWBlockDialog& d, int index) {
    d.ComboBox1->setCurrentIndex(index);
    emit d.ComboBox1->activated(index);
  };
  struct Case {
    const char* What;
    int Driver;
    std::function<void(ui::THWBlockDialog&)> Act;
    int Inputs, Outputs;
    const char* File;
  };
  const Case cases[] = {
      {"untouched", kCard, nullptr, 4, 4, "SIMIO.so"},
      {"untouched on the recorder", kRecorder, nullptr, 4, 4, "HWREC.so"},
      {"renamed only", kCard, [](ui::THWBlockDialog& d) { d.BlocknameEdit->setText("Karte 2"); }, 4, 4, "SIMIO.so"},
      {"the recorder chosen", kCard, [&](ui::THWBlockDialog& d) { choose(d, kRecorder); }, 1, 2, "HWREC.so"},
      {"the card picked again", kCard, [&](ui::THWBlockDialog& d) { choose(d, kCard); }, 4, 4, "SIMIO.so"},
      {"the recorder picked again", kRecorder, [&](ui::THWBlockDialog& d) { choose(d, kRecorder); }, 4, 4,
       "HWREC.so"},
      {"the recorder chosen and the stored card again", kCard,
       [&](ui::THWBlockDialog& d) {
         choose(d, kRecorder);
         choose(d, kCard);
       },
       4, 4, "SIMIO.so"},
      {"the card picked twice", kCard,
       [&](ui::THWBlockDialog& d) {
         choose(d, kCard);
         choose(d, kCard);
       },
       4, 4, "SIMIO.so"},
      {"an input added in the recorder's block I/O dialog", kRecorder,
       [](ui::THWBlockDialog& d) { d.Button2->click(); }, 2, 2, "HWREC.so"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string record = stored(c.Driver, c.Driver == kCard ? cardLines : recorderLines);
    auto* hw = Add(form, new THWBlock(&form));
    ReadRecord(*hw, record);
    ASSERT_EQ(hw->NumInputs, 4);
    const size_t boxes = ui.Boxes().size();
    {
      ui::THWBlockDialog d(nullptr, *hw);
      if (c.Act) c.Act(d);
      d.OKBtn->click();
      EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_EQ(ui.Boxes().size(), boxes);
    EXPECT_EQ(hw->NumInputs, c.Inputs);
    EXPECT_EQ(hw->NumOutputs, c.Outputs);
    EXPECT_EQ(hw->DriverFileName, c.File);
    const std::string written = body(RecordOf(*hw));
    if (c.Inputs == 4) {
      EXPECT_NE(written.find(c.Driver == kCard ? cardLines : recorderLines), std::string::npos);
      if (hw->BlockName != "Karte 2") {
        EXPECT_EQ(written, body(record));
      }
    }
    form.ClearModel();
  }
  // A new block has no pins until a driver gives them: its first OK, untouched, asks the driver it
  // is bound to (the recorder: one input, two outputs); the next untouched OK keeps the record.
  auto* fresh = Add(form, new THWBlock(&form));
  EXPECT_EQ(fresh->NumInputs, 0);
  EXPECT_EQ(fresh->NumOutputs, 0);
  {
    ui::THWBlockDialog d(nullptr, *fresh);
    d.OKBtn->click();
  }
  EXPECT_EQ(fresh->NumInputs, 1);
  EXPECT_EQ(fresh->NumOutputs, 2);
  const std::string taken = RecordOf(*fresh);
  {
    ui::THWBlockDialog d(nullptr, *fresh);
    d.OKBtn->click();
  }
  EXPECT_EQ(RecordOf(*fresh), taken);
}

TEST_F(CouplingDialogs, NeuralAndFuzzyDialogsRestoreOnCancelAndNameTheBlock) {
  std::ofstream(dir / "first.net") << "inputs 1\noutputs 1\n";
  std::ofstream(dir / "second.net") << "inputs 2\noutputs 1\n";
  auto* n = Add(form, new TNeuroModel(&form));
  std::strcpy(n->Params.ParameterFile, "first.net");
  n->PlaceOnDiagram(false);
  {
    ui::TNeuroModelDialog d(nullptr, *n);
    EXPECT_FALSE(d.CB1->isChecked());
    // The switch sits in the net-file group, with the file name and the search button.
    QGroupBox* fileGroup = nullptr;
    for (QGroupBox* g : d.findChildren<QGroupBox*>())
      if (g->title() == "NeuroModel-Net-File") fileGroup = g;
    ASSERT_NE(fileGroup, nullptr);
    for (QWidget* w : std::initializer_list<QWidget*>{d.FilenameEdit, d.Button1, d.CB1})
      EXPECT_EQ(w->parentWidget(), fileGroup) << w->metaObject()->className();
    Shot(d, "neuromodel_dialog");
    d.FileChosen((dir / "second.net").string());
    EXPECT_EQ(n->NumInputs, 2);
    d.CancelBtnClick();
    EXPECT_EQ(n->ModelFile(), (dir / "first.net").string());
    EXPECT_EQ(n->NumInputs, 1);
  }
  std::ofstream(dir / "regler.v2.ftl") << "inputs 1\noutputs 1\n";
  auto* f = Add(form, new TFuzzyTECH(&form));
  f->PlaceOnDiagram(false);
  ui::TFuzzyTECHDialog d(nullptr, *f);
  d.FileChosen((dir / "regler.v2.ftl").string());
  EXPECT_EQ(d.BlocknameEdit->text(), "regler");  // cut before the first dot
  EXPECT_EQ(CouplingState(&form).LastFuzzyFileKind, 1);
}


// A model file whose name holds an umlaut is shown as the user wrote it, taken back by Cancel
// and put in lower case letter by letter when it is chosen.
TEST_F(CouplingDialogs, AlaskaDialogShowsAndRestoresModelFilesNamedWithUmlauts) {
  const fs::path first = dir / "öfen.mdl", second = dir / "übergang.mdl";
  std::ofstream(first) << "inputs 1\noutputs 1\n";
  std::ofstream(second) << "inputs 1\noutputs 1\n";
  auto* a = Add(form, new TAlaska(&form));
  const std::string stored = first.string();
  std::strcpy(a->Params.ParameterFile, stored.c_str());
  a->PlaceOnDiagram(false);
  ui::TAlaskaDialog d(nullptr, *a);
  EXPECT_EQ(d.FilenameEdit->text().toStdString(), first.string());
  // Shown in lower case, folder and all; the block names the file found on the disk.
  d.FileChosen((dir / "Übergang.MDL").string());
  EXPECT_EQ(d.FilenameEdit->text().toStdString(), rtl::AnsiLowerCase(second.string()));
  EXPECT_EQ(a->ModelFile(), second.string());
  d.CancelBtnClick();
  EXPECT_EQ(a->ModelFile(), stored);
  EXPECT_TRUE(ui.Boxes().empty());
}


// "&Suchen..." of the model-library dialogs opens the program's open dialog with the block's
// file pattern and filter (the fuzzy run-time block offers the kind last loaded first).
TEST_F(CouplingDialogs, ModelFileSearchUsesTheProgramsOpenDialog) {
  auto* a = Add(form, new TAlaska(&form));
  auto* n = Add(form, new TNeuroModel(&form));
  auto* f = Add(form, new TFuzzyTECH(&form));
  const std::string ftr = LoadResString(1544) + " (*.ftr)|*.FTR", ftl = LoadResString(1545) + " (*.ftl)|*.FTL";
  struct Case {
    TModelLibraryBlock* Block;
    uint8_t FuzzyKind;
    std::string Name, Filter;
  } cases[] = {{a, 0, "*.MDL", LoadResString(1593) + " (*.mdl)|*.MDL|"},
               {n, 0, "*.NET", LoadResString(1543) + " (*.net)|*.NET"},
               {f, 0, "*.FTR", ftr + "|" + ftl},
               {f, 1, "*.FTL", ftl + "|" + ftr}};
  for (const Case& c : cases) {
    CouplingState(&form).LastFuzzyFileKind = c.FuzzyKind;
    std::unique_ptr<ui::TModelLibDialog> d;
    if (auto* alaska = dynamic_cast<TAlaska*>(c.Block)) d = std::make_unique<ui::TAlaskaDialog>(nullptr, *alaska);
    if (auto* neuro = dynamic_cast<TNeuroModel*>(c.Block)) d = std::make_unique<ui::TNeuroModelDialog>(nullptr, *neuro);
    if (auto* fuzzy = dynamic_cast<TFuzzyTECH*>(c.Block)) d = std::make_unique<ui::TFuzzyTECHDialog>(nullptr, *fuzzy);
    const velix::test::TOpenDialogSeen seen = velix::test::SeeOpenDialog([&] { d->Button1->click(); });
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(seen.Shown);
    EXPECT_TRUE(seen.Own);
    EXPECT_EQ(seen.FileName, c.Name);
    EXPECT_EQ(seen.Filter, c.Filter);
  }
}

// Esc and the close box cancel as the Cancel button does: the model file of the opening comes
// back, with its pins.
TEST_F(CouplingDialogs, EscAndTheCloseBoxRestoreTheModelFile) {
  std::ofstream(dir / "first.net") << "inputs 1\noutputs 1\n";
  std::ofstream(dir / "second.net") << "inputs 2\noutputs 1\n";
  std::ofstream(dir / "first.ftr") << "inputs 1\noutputs 1\n";
  std::ofstream(dir / "second.ftl") << "inputs 3\noutputs 1\n";
  struct Case {
    bool Fuzzy, Esc;
  } cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Fuzzy ? "fuzzy" : "neural") + (c.Esc ? " Esc" : " close box"));
    TModelLibraryBlock* b = c.Fuzzy ? static_cast<TModelLibraryBlock*>(Add(form, new TFuzzyTECH(&form)))
                                    : Add(form, new TNeuroModel(&form));
    std::strcpy(b->Params.ParameterFile, c.Fuzzy ? "first.ftr" : "first.net");
    b->PlaceOnDiagram(false);
    std::unique_ptr<ui::TModelLibDialog> d;
    if (c.Fuzzy)
      d = std::make_unique<ui::TFuzzyTECHDialog>(nullptr, static_cast<TFuzzyTECH&>(*b));
    else
      d = std::make_unique<ui::TNeuroModelDialog>(nullptr, static_cast<TNeuroModel&>(*b));
    d->show();
    d->FileChosen((dir / (c.Fuzzy ? "second.ftl" : "second.net")).string());
    ASSERT_EQ(b->NumInputs, c.Fuzzy ? 3 : 2);
    if (c.Esc) {
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(d.get(), &esc);
    } else {
      d->close();
    }
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(b->ModelFile(), (dir / (c.Fuzzy ? "first.ftr" : "first.net")).string());
    EXPECT_EQ(b->NumInputs, 1);
  }
}

// The file kind follows the name as chosen (lower case), not the case the file has on disk; a
// dialog without its library leaves the chosen name in the edit.
TEST_F(CouplingDialogs, FuzzyKindFromTheChosenNameAndNoLibraryKeepsTheEdit) {
  std::ofstream(dir / "UPPER.FTL") << "inputs 1\noutputs 1\n";
  auto* f = Add(form, new TFuzzyTECH(&form));
  f->PlaceOnDiagram(false);
  ASSERT_TRUE(f->Bound());
  ui::TFuzzyTECHDialog d(nullptr, *f);
  CouplingState(&form).LastFuzzyFileKind = 0;
  d.FileChosen((dir / "UPPER.FTL").string());
  EXPECT_EQ(f->NumInputs, 1);
  EXPECT_EQ(CouplingState(&form).LastFuzzyFileKind, 1);

  form.ProgramDir = dir.string() + "/";  // no libraries there
  auto* a = Add(form, new TAlaska(&form));
  a->PlaceOnDiagram(false);
  ASSERT_FALSE(a->Bound());
  ui::TAlaskaDialog ad(nullptr, *a);
  ad.FileChosen((dir / "tank.mdl").string());
  EXPECT_EQ(ad.FilenameEdit->text().toStdString(), rtl::AnsiLowerCase((dir / "tank.mdl").string()));
}

}  // namespace
}  // namespace velix::coupling::test
