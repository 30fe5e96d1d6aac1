// The example of operator elements: a slider and a push button drive a PT1 into the analog
// meter, the status lamp and the time plot. Built here block by block, it must equal the file
// in examples/ byte for byte (VELIX_WRITE_EXAMPLES=1 rewrites it); the file opens and runs.
#include <cstdlib>
#include <filesystem>

#include "blocks/display/Meters.h"
#include "blocks/display/OperatorElements.h"
#include "blocks/display/TimePlot.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/Lag.h"
#include "tests/display/DisplayFixture.h"

namespace velix::display::test {
namespace {

const std::string kExample = std::string(VELIX_SOURCE_DIR) + "/examples/BEDIENEN.BSY";

template <class T>
T* Place(TMainForm& form, T* block, const char* name, int x, int y) {
  block->BlockName = name;
  block->xPos = x, block->yPos = y;
  return Add(form, block);
}

// Stored shown at (left, top), side by side: one opens the example to watch these windows.
void Shown(TOutputBlock* block, int left, int top) {
  block->Window.Minimized = false;
  block->WindowMinimized = 0;
  block->Window.Left = left;
  block->Window.Top = top;
}

void BuildExample(TMainForm& form) {
  auto* source = Place(form, new blocks::TConst(&form, 0, 0, false, -1), "Sollwert", 50, 100);
  auto* slider = Place(form, new TSlider(&form), "Stellgrad", 150, 100);
  slider->Position = 0.5L;
  auto* button = Place(form, new TVeButton(&form), "Freigabe", 250, 100);
  button->SwitchedOn = true;
  auto* pt1 = Place(form, new blocks::TPT1(&form), "Strecke", 350, 100);
  auto* meter = Place(form, new TAnalogDisplay(&form), "Anzeige", 450, 50);
  meter->YMin = 0, meter->YMax = 1, meter->UnitText = "bar";
  meter->RedRange = true, meter->RedMin = 0.8L, meter->RedMax = 1;
  auto* lamp = Place(form, new TStatusDisplay(&form), "Grenzwert", 450, 150);
  lamp->Threshold = 0.4L;
  auto* plot = Place(form, new TZeitverlauf(&form), "Verlauf", 450, 250);
  Shown(slider, 40, 60);
  Shown(button, 40, 160);
  Shown(meter, 220, 60);
  Shown(lamp, 460, 60);
  Shown(plot, 40, 260);
  plot->Window.Width = 560, plot->Window.Height = 380;
  Wire(form, source, 1, slider, 1);
  Wire(form, slider, 1, button, 1);
  Wire(form, button, 1, pt1, 1);
  Wire(form, pt1, 1, meter, 1);
  Wire(form, pt1, 1, lamp, 1);
  Wire(form, pt1, 1, plot, 1);
  blocks::test::SetRun(form, 0.05L, 200, 0);
  // Opened without the date check on any day, like the other examples.
  form.CurrentDayNumber = [] { return 46000; };
  form.FileAccessMode = 100;
}

TEST(OperatorExample, BuiltDiagramEqualsTheExampleFileWhichOpensAndRuns) {
  TDisplayForm f;
  BuildExample(f.Form);
  f.Form.SystemFileName = f.File("BEDIENEN.BSY");
  ASSERT_TRUE(f.Form.SaveSystemFile());
  const std::string built = ReadBytes(f.File("BEDIENEN.BSY"));
  if (std::getenv("VELIX_WRITE_EXAMPLES") != nullptr)
    std::filesystem::copy_file(f.File("BEDIENEN.BSY"), kExample, std::filesystem::copy_options::overwrite_existing);
  ASSERT_TRUE(std::filesystem::exists(kExample)) << "write " << f.File("BEDIENEN.BSY");
  EXPECT_EQ(built, ReadBytes(kExample));
  TDisplayForm g;
  ASSERT_TRUE(g.Form.OpenSystemFile(kExample, false, true));
  ASSERT_EQ(g.Form.BlockList.Count(), 7);
  ASSERT_TRUE(RunSystem(g.Form));
  auto* lamp = dynamic_cast<TStatusDisplay*>(g.Form.BlockList.Get(5));
  ASSERT_NE(lamp, nullptr);
  EXPECT_TRUE(lamp->IsOn(lamp->CurrentValue));  // the PT1 settles at 0.5, above 0.4
}

}  // namespace
}  // namespace velix::display::test
