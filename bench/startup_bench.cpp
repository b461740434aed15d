// Start-up with a project of 1,000 classes named on the command line, until the slate's first
// paint is done; needs a display (run it under xvfb-run). The project is built through the model
// API first. Prints the time to the shown frame, to the end of the first paint, and of one full
// repaint of the fitted view.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/slate/TSlate.h"
#include "tests/support/ProjectFixture.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClasses = 1000;

// The project of kClasses classes, shown last; built through the same fixture as the
// application tests, before the toolkit starts.
std::string BuildProject(const std::filesystem::path& dir) {
  return BuildFixtureProject(dir.string(), dir.string(), {{"classes.qdm", "Classes", kClasses}}, "classes.qdm");
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int, char** argv0) {
  auto dir = std::filesystem::temp_directory_path() / ("tessary_startup_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  ::setenv("TESSARY_CONFIG_DIR", dir.c_str(), 1);
  std::string project = BuildProject(dir);

  std::string program = argv0[0];
  char* argv[] = {program.data(), project.data(), nullptr};
  int argc = 2;

  Clock::time_point start = Clock::now();
  auto* app = new ToodApp;
  wxApp::SetInstance(app);
  auto fail = [&dir](const char* why) {
    // No figure for a start-up that did not happen; nothing left behind.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::fprintf(stderr, "startup_bench: %s\n", why);
    return 1;
  };
  if (!wxEntryStart(argc, argv)) return fail("no display: run under xvfb-run");
  double initMs = -1, firstPaintMs = -1, repaintMs = -1;
  std::size_t shown = 0;
  {
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    TSlate* slate = nullptr;
    bool painted = false;
    // The frame (and the project) are made inside start-up; the paint handler is bound as soon
    // as the slate exists, before the first paint can happen.
    if (!app->CallOnInit()) return fail("the program did not start");
    initMs = Ms(Clock::now() - start);
    slate = app->GetFrame()->GetSlate();
    shown = slate->GetIcons() ? slate->GetIcons()->size() : 0;
    slate->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
      e.Skip();
      painted = true;
    });
    Clock::time_point limit = Clock::now() + std::chrono::seconds(30);
    while (!painted && Clock::now() < limit) {
      while (loop.Pending()) loop.Dispatch();
      app->ProcessIdle();
    }
    // The handler above runs before the slate's own paint handler: the paint is done once
    // the events it was part of are dispatched.
    firstPaintMs = painted ? Ms(Clock::now() - start) : -1;
    // One full repaint of the fitted view into memory.
    wxBitmap bitmap(slate->GetClientSize());
    wxMemoryDC dc(bitmap);
    Clock::time_point t = Clock::now();
    slate->PaintSlate(dc, Rect{0, 0, bitmap.GetWidth(), bitmap.GetHeight()});
    repaintMs = Ms(Clock::now() - t);
    dc.SelectObject(wxNullBitmap);
    app->GetFrame()->Close(true);
    for (int i = 0; i < 20; ++i) {
      while (loop.Pending()) loop.Dispatch();
      app->ProcessIdle();
    }
    app->OnExit();
  }
  wxEntryCleanup();
  if (firstPaintMs < 0) return fail("the slate was not painted within 30 s");
  if (shown == 0) return fail("the project's diagram shows no icons");
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::printf("icons on show (classes and title note): %zu\n", shown);
  std::printf("start-up until the frame is shown:     %.1f ms\n", initMs);
  std::printf("start-up to end of the first paint:    %.1f ms\n", firstPaintMs);
  std::printf("full repaint of the fitted view:       %.1f ms\n", repaintMs);
  return 0;
}
