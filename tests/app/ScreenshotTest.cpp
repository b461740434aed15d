// What a person sees after start-up: the frame with its menu bar and status bar, and the
// slate painting its background and an icon where the mapping puts it.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include "AppHarness.h"
#include "app/TSplash.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/slate/TSlate.h"

namespace {

// An icon that fills its rectangle with one colour.
class BoxIcon : public Icon {
public:
  explicit BoxIcon(const Rect& r) : Icon(nullptr, nullptr) { rect_ = r; }
  int16_t GetTypeCode() const override { return kIconTypeClass; }
  void Paint(wxDC& dc, const Rect&) override {
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(wxColour(200, 30, 30)));
    dc.DrawRectangle(rect_.left, rect_.top, rect_.Width(), rect_.Height());
  }
};

bool Near(const wxColour& a, int r, int g, int b) {
  return std::abs(a.Red() - r) < 8 && std::abs(a.Green() - g) < 8 && std::abs(a.Blue() - b) < 8;
}

}  // namespace

TEST(ScreenshotTest, FrameMenuStatusBarAndAPaintedIconAreOnScreen) {
  std::string dir = MakeTestDirectory("shot");
  std::string png = dir + "/screen.png";
  ScenarioResult r = RunAppScenario({}, dir, [&png](ToodApp& app, Failures& f) {
    ToodFrame* frame = app.GetFrame();
    TSlate* slate = frame->GetSlate();
    // The start-up splash would lie over the frame.
    if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
    frame->SetSize(0, 0, 900, 700);
    IconList icons(true);
    icons.Add(new BoxIcon(Rect{100, 100, 400, 200}));
    slate->ShowIcons(&icons);
    slate->FitAll();
    frame->SetStatusText("ready");
    frame->Raise();
    slate->Refresh();
    PumpEvents(800);

    wxScreenDC screen;
    wxSize size = wxGetDisplaySize();
    wxBitmap bitmap(size.x, size.y);
    {
      wxMemoryDC memory(bitmap);
      memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    wxImage image = bitmap.ConvertToImage();
    wxInitAllImageHandlers();
    image.SaveFile(png, wxBITMAP_TYPE_PNG);

    auto pixel = [&image](wxPoint p) {
      return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y));
    };
    SCENARIO_CHECK(f, frame->IsShownOnScreen());
    SCENARIO_CHECK(f, frame->GetMenuBar()->IsShownOnScreen());
    SCENARIO_CHECK(f, frame->GetStatusBar()->IsShownOnScreen());
    // The menu bar lies above the slate and the status bar below it.
    wxRect slateRect = slate->GetScreenRect();
    wxRect statusRect = frame->GetStatusBar()->GetScreenRect();
    SCENARIO_CHECK(f, statusRect.GetTop() >= slateRect.GetBottom());
    SCENARIO_CHECK(f, slateRect.GetTop() > frame->GetScreenRect().GetTop() + 10);

    // The icon's centre in slate units, mapped to the screen, shows the icon's colour; a
    // point of the surface outside it shows the slate background (grey by default).
    Point centre = slate->ToDevice(Point{250, 150});
    wxPoint onScreen = slate->ClientToScreen(wxPoint(centre.x, centre.y));
    SCENARIO_CHECK(f, Near(pixel(onScreen), 200, 30, 30));
    Point outside = slate->ToDevice(Point{255, 255});
    wxPoint bg = slate->ClientToScreen(wxPoint(outside.x + 1, outside.y + 1));
    SCENARIO_CHECK(f, Near(pixel(bg), 0xC0, 0xC0, 0xC0));
    slate->ShowIcons(nullptr);
  });
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_TRUE(std::filesystem::exists(png));
  std::filesystem::copy_file(png, std::filesystem::temp_directory_path() / "tessary_screenshot.png",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove_all(dir);
}
