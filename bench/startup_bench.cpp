// links: tessary_app
// Start-up until the slate's first paint, with 1,000 class-sized icons on show; needs a display
// (run it under xvfb-run). Prints the time to the frame's first paint and of one full repaint.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/slate/TSlate.h"

namespace {

using Clock = std::chrono::steady_clock;

// A class-sized box with a name bar, as much drawing as a plain class icon does.
class BenchIcon : public Icon {
public:
  explicit BenchIcon(const Rect& r) : Icon(nullptr, nullptr) { rect = r; }
  int16_t GetTypeCode() const override { return kIconTypeClass; }
  void Paint(wxDC& dc, const Rect&) override {
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(rect.left, rect.top, rect.Width(), rect.Height());
    dc.SetBrush(TSlate::GetNameSectionBrush());
    dc.DrawRectangle(rect.left, rect.top, rect.Width(), 30);
    dc.DrawText("ClassName", rect.left + 5, rect.top + 5);
  }
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

} // namespace

int main(int argc, char** argv) {
  auto dir = std::filesystem::temp_directory_path() / ("tessary_startup_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  ::setenv("TESSARY_CONFIG_DIR", dir.c_str(), 1);

  IconList icons(true);
  for (int i = 0; i < 1000; ++i) {
    int32_t x = (i % 40) * 400;
    int32_t y = (i / 40) * 200;
    icons.Add(new BenchIcon(Rect{x, y, x + 300, y + 100}));
  }

  Clock::time_point start = Clock::now();
  auto* app = new ToodApp;
  wxApp::SetInstance(app);
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "no display: run under xvfb-run\n");
    return 1;
  }
  double initMs = -1, firstPaintMs = -1, repaintMs = -1;
  {
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    if (!app->CallOnInit())
      return 1;
    initMs = Ms(Clock::now() - start);
    TSlate* slate = app->GetFrame()->GetSlate();
    slate->ShowIcons(&icons);
    bool painted = false;
    slate->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
      if (!painted) {
        painted = true;
        firstPaintMs = Ms(Clock::now() - start);
      }
      e.Skip();
    });
    Clock::time_point limit = Clock::now() + std::chrono::seconds(20);
    while (!painted && Clock::now() < limit) {
      while (loop.Pending())
        loop.Dispatch();
      app->ProcessIdle();
    }
    // One full repaint of the fitted view into memory.
    wxBitmap bitmap(slate->GetClientSize());
    wxMemoryDC dc(bitmap);
    Clock::time_point t = Clock::now();
    slate->PaintSlate(dc, Rect{0, 0, bitmap.GetWidth(), bitmap.GetHeight()});
    repaintMs = Ms(Clock::now() - t);
    dc.SelectObject(wxNullBitmap);
    slate->ShowIcons(nullptr);
    app->GetFrame()->Destroy();
    app->ProcessIdle();
    app->OnExit();
  }
  wxEntryCleanup();
  std::filesystem::remove_all(dir);
  std::printf("start-up until the frame is shown:   %.1f ms\n", initMs);
  std::printf("start-up to first paint, 1000 icons: %.1f ms\n", firstPaintMs);
  std::printf("full repaint of the fitted view:     %.1f ms\n", repaintMs);
  return firstPaintMs < 0 ? 1 : 0;
}
