// What a person sees of classes on the slate: three classes with their members shown and the
// phase pictures on, next to the hint of a new diagram, all of whose lines are drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>

#include "AppHarness.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/slate/TSlate.h"
#include "model/seams/ModelServices.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/elements/TextBase.h"
#include "model/elements/TextLayout.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramRef.h"
#include "model/project/ProjectClassModelContext.h"

namespace {

// The project's context with the phase pictures switched on.
class PhaseIconsOn : public ProjectClassModelContext {
public:
  // Switched on here so that every class drawn under this context paints its phase picture, which
  // the first test looks for by colour.
  bool GetShowPhaseIcons() override { return true; }
};

// Pairs a capture of the whole display with the slate, so that areas given in slate units can be
// looked up as pixels of the capture.
struct Shot {
  wxImage image;
  TSlate* slate;
  // Whether any pixel of the slate-unit area (inset by one pixel) satisfies the test.
  bool Any(const Rect& area, const std::function<bool(int, int, int)>& test) const {
    // Corners go from slate units to client pixels and then to screen pixels. The capture was
    // blitted from the display's origin, so screen pixels index the image directly.
    Point a = slate->ToDevice(Point{area.left, area.top});
    Point b = slate->ToDevice(Point{area.right, area.bottom});
    wxPoint p = slate->ClientToScreen(wxPoint(a.x, a.y));
    wxPoint q = slate->ClientToScreen(wxPoint(b.x, b.y));
    // The one-pixel inset on every side keeps edge pixels out of the test. Pixels that fall
    // outside the captured image are skipped, not treated as failures.
    for (int y = p.y + 1; y < q.y - 1; ++y)
      for (int x = p.x + 1; x < q.x - 1; ++x)
        if (x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight() &&
            test(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)))
          return true;
    return false;
  }
  bool Colour(const Rect& area, int r, int g, int b) const {
    return Any(area, [=](int R, int G, int B) {
      // Each channel may differ by at most 11. For example, 0x51 (81) matches any value from 70 to
      // 92, which absorbs antialiasing.
      return std::abs(R - r) < 12 && std::abs(G - g) < 12 && std::abs(B - b) < 12;
    });
  }
  bool Dark(const Rect& area) const {
    // Ink is any pixel with all three channels below 90, such as black text.
    return Any(area, [](int r, int g, int b) { return r < 90 && g < 90 && b < 90; });
  }
};

// Gives the class one data member and one method. RecalcLayout then grows the 10-by-10 rect to the
// content size the tests expect.
CClass* MakeClass(const char* name, int32_t x, int32_t y, uint16_t phase) {
  auto* cls = new CClass(nullptr, name, Rect{x, y, x + 10, y + 10});
  cls->AddDataMember(new Data(cls, "int", "count", "", false, false, kAccessPrivate, "0"));
  cls->AddMethod(
      new Function(cls, "void", "run", "", "", 0, false, false, false, true, false, false, kAccessPublic, ""));
  cls->SetPhase(phase);
  cls->RecalcLayout();
  return cls;
}

}  // namespace

TEST(ClassSlateTest, ClassesMembersPhasePicturesAndTheNewDiagramsHintAreDrawn) {
  std::string dir = MakeTestDirectory("classes");
  std::string png = dir + "/classes.png";
  ScenarioResult r = RunAppScenario({}, dir, [&png](ToodApp& app, Failures& f) {
    ToodFrame* frame = app.GetFrame();
    TSlate* slate = frame->GetSlate();
    frame->SetSize(0, 0, 1000, 760);
    PhaseIconsOn context;
    // The stack context stays installed only until Restore near the end of the lambda, which runs
    // while the context still exists.
    ScopedModelServices seams;
    seams->classModel = &context;

    ClassDiagramRef ref(nullptr, "classes.tod");
    auto* diagram = static_cast<ClassDiagram*>(ref.CreateNewDiagram());
    // Phases 0, 2 and 4 go in the same order as the rows of phaseColours below: red, yellow and
    // green.
    CClass* classes[3] = {MakeClass("Account", 30, 400, 0), MakeClass("Customer", 700, 400, 2),
                          MakeClass("Ledger", 1400, 400, 4)};
    for (CClass* cls : classes) diagram->AddIcon(cls);
    slate->SetDiagram(diagram);
    frame->Raise();
    slate->Refresh();
    // Lets the slate paint before the display is read. If the capture ran earlier, it could miss
    // the drawing.
    PumpEvents(800);

    wxScreenDC screen;
    wxSize size = wxGetDisplaySize();
    wxBitmap bitmap(size.x, size.y);
    {
      // The memory DC is scoped so that the bitmap is released from it before ConvertToImage.
      wxMemoryDC memory(bitmap);
      memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    Shot shot{bitmap.ConvertToImage(), slate};
    // Without the image handlers, SaveFile has no PNG writer.
    wxInitAllImageHandlers();
    shot.image.SaveFile(png, wxBITMAP_TYPE_PNG);

    const int phaseColours[3][3] = {{0xC8, 0x32, 0x32}, {0xE6, 0xC8, 0x1E}, {0x32, 0xA0, 0x32}};
    for (int i = 0; i < 3; ++i) {
      const Rect c = classes[i]->RectValue();
      // 220 units tall: a 100-unit name section plus one 60-unit row for each of the two members.
      SCENARIO_CHECK(f, c.Height() == 100 + 2 * 60);
      // The launch strip, the name section and the white name text in it.
      SCENARIO_CHECK(f, shot.Colour(Rect{c.left, c.top, c.right, c.top + 20}, 0x51, 0x51, 0xA4));
      // Starts at left+60, past the phase picture that covers left+10 to left+60.
      SCENARIO_CHECK(f, shot.Colour(Rect{c.left + 60, c.top + 20, c.right, c.top + 100}, 0xAB, 0xAB, 0xD6));
      SCENARIO_CHECK(f, shot.Colour(Rect{c.left + 60, c.top + 30, c.right, c.top + 100}, 0xFF, 0xFF, 0xFF));
      // The phase picture of the class's phase.
      SCENARIO_CHECK(f, shot.Colour(Rect{c.left + 10, c.top + 30, c.left + 60, c.top + 80}, phaseColours[i][0],
                                    phaseColours[i][1], phaseColours[i][2]));
      // Both member rows carry text; the outline frames the box.
      SCENARIO_CHECK(f, shot.Dark(Rect{c.left + 10, c.top + 100, c.right, c.top + 160}));
      SCENARIO_CHECK(f, shot.Dark(Rect{c.left + 10, c.top + 160, c.right, c.top + 220}));
      SCENARIO_CHECK(f, shot.Colour(Rect{c.left + 5, c.top + 105, c.right - 5, c.top + 215}, 0xFF, 0xFF, 0xFF));
    }

    // The hint of the new diagram: every line it was measured with shows ink in its band.
    auto* note = dynamic_cast<Annotation*>(diagram->GetIcons()->At(0));
    SCENARIO_CHECK(f, note != nullptr);
    if (note) {
      TextLayoutResult layout = note->Layout(GetTextMeasurer());
      SCENARIO_CHECK(f, layout.lines.size() >= 2);
      SCENARIO_CHECK(f, layout.needed.bottom <= note->RectValue().bottom);
      for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const int32_t top = layout.lines[i].y;
        // Each band runs from its line's y to the next line's y, and the last band ends at
        // needed.bottom. For example, lines at y 10 and 30 with needed.bottom 50 give the bands
        // 10–30 and 30–50.
        const int32_t bottom = i + 1 < layout.lines.size() ? layout.lines[i + 1].y : layout.needed.bottom;
        SCENARIO_CHECK(f, shot.Dark(Rect{note->RectValue().left, top, note->RectValue().right, bottom}));
      }
    }
    slate->DetachDiagram();
    seams.Restore();
  });
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  // The picture is copied out before the test directory is removed, so it survives the run.
  std::filesystem::copy_file(png, std::filesystem::temp_directory_path() / "tessary_classes.png",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove_all(dir);
}

TEST(ClassSlateTest, ResizingClassIconsGivesEveryClassItsContentSizeAndFitsTheView) {
  std::string dir = MakeTestDirectory("resize");
  ScenarioResult r = RunAppScenario({}, dir, [](ToodApp& app, Failures& f) {
    ToodFrame* frame = app.GetFrame();
    TSlate* slate = frame->GetSlate();
    frame->SetSize(0, 0, 900, 700);
    ClassDiagramRef ref(nullptr, "resize.tod");
    auto* diagram = static_cast<ClassDiagram*>(ref.CreateNewDiagram());
    CClass* a = MakeClass("Account", 30, 400, 0);
    CClass* b = MakeClass("B", 3000, 3000, 0);
    // The rects set here undo the layout: a becomes 2000 units square and b 10 units square.
    // ResizeClassIcons must bring both back to their content size.
    a->SetRect(Rect{30, 400, 2030, 2400});
    b->SetRect(Rect{3000, 3000, 3010, 3010});
    diagram->AddIcon(a);
    diagram->AddIcon(b);
    slate->SetDiagram(diagram);
    PumpEvents(200);
    slate->ResizeClassIcons();
    PumpEvents(200);
    for (CClass* cls : {a, b}) {
      const Rect c = cls->RectValue();
      // Both classes hold one data member and one method, so each height works out to 100 + 2 *
      // 60.
      SCENARIO_CHECK(f, c.Height() == 220);
      SCENARIO_CHECK(f, c.Width() >= 160 && c.Width() < 1000);
    }
    // Fitted: the whole diagram is in view.
    const Rect visible = slate->GetVisibleLogicalRect();
    const Rect extent = slate->GetDiagramExtent(false);
    // Fitting means the visible area contains the extent on all four sides, including b placed out
    // at 3000.
    SCENARIO_CHECK(f, visible.left <= extent.left && visible.top <= extent.top);
    SCENARIO_CHECK(f, visible.right >= extent.right && visible.bottom >= extent.bottom);
    slate->DetachDiagram();
  });
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  std::filesystem::remove_all(dir);
}
