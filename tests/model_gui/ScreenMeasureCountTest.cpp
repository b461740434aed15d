// What the screen measurer asks of the screen: a line once per font slot, however often it is
// measured, alone or among others, and again once the font table has been cleared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/elements/TextLayout.h"
#include "model/util/DiagramFonts.h"

namespace {

TEST(ScreenMeasure, ALineIsMeasuredOnTheScreenOncePerFontUntilTheFontsAreCleared) {
  TextMeasurer& screen = GetScreenTextMeasurer();
  ASSERT_NE(GetDiagramFont(0), nullptr);
  ASSERT_NE(GetDiagramFont(5), nullptr);
  // Lines no other test measures, so that none is kept from before.
  const std::string line = "countedLine: Map<String, Integer>";
  const std::string other = "countedOther(int limit): void";
  struct Step {
    const char* what;
    std::vector<std::string> lines;  // one line: Extent; more: WidestOf
    int slot;
    unsigned long measured;  // lines measured on the screen by the step
  };
  const Step steps[] = {
      {"first time", {line}, 0, 1},
      {"again", {line}, 0, 0},
      {"again, among a new line", {line, other, line}, 0, 1},
      {"both again, many times", {other, line, other, line, other}, 0, 0},
      {"in another font slot", {line}, 5, 1},
      {"a new line twice in one call", {other, other}, 5, 1},
  };
  auto run = [&screen](const Step& step) {
    const unsigned long before = ScreenTextMeasurements();
    if (step.lines.size() == 1)
      screen.Extent(step.lines[0], step.slot);
    else
      screen.WidestOf(step.lines, step.slot);
    return ScreenTextMeasurements() - before;
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_EQ(run(step), step.measured);
  }
  // Cleared fonts may measure otherwise once made again: nothing kept holds.
  ClearDiagramFonts();
  ASSERT_NE(GetDiagramFont(0), nullptr);
  EXPECT_EQ(run({"after the fonts were cleared", {line}, 0, 1}), 1u);
  EXPECT_EQ(run({"and then again", {line}, 0, 0}), 0u);
}

}  // namespace
