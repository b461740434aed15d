// The slate worked with the user's own mouse (the display's pointer and button): relationships
// drawn between classes and answered in the real "Type of relationship" dialog with Cancel and
// with OK, their solid lines painted, a link's segment dragged into a bend, a connection given
// up with a double click, and the tool bar's class name following a deleted or renamed class.
// The diagram written on closing holds exactly what was made.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>
#include <typeinfo>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/choicdlg.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AppHarness.h"
#include "app/OODToolBar.h"
#include "app/TSplash.h"
#include "app/ToodApp.h"
#include "app/ToodFrame.h"
#include "app/dialogs/ClassDialogs.h"
#include "app/dialogs/ReferenceDialogs.h"
#include "codegen/java/ClassPE.h"
#include "codegen/persist/CppPersistTargets.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/project/Diagram.h"
#include "model/projectseams/ProjectState.h"
#include "model/util/Geometry.h"
#include "app/menu/CommandIds.h"
#include "app/slate/TSlate.h"
#include "model/classmodel/CClass.h"
#include "model/controller/ControllerApplication.h"
#include "model/controller/ProjectOptions.h"
#include "model/controller/ProjectUiController.h"
#include "model/elements/DragState.h"
#include "model/elements/IconManager.h"
#include "model/classmodel/Relationship.h"
#include "model/elements/TextBase.h"
#include "model/util/System.h"
#include "platform/MessageBox.h"
#include "support/ProjectFixture.h"
#include "support/RealPointer.h"
#include "support/TestTime.h"

// Last: its macros (None, Status) would rename names above.
#include <X11/Xlib.h>
#include <X11/Xatom.h>

namespace {

MessageBoxRecorder* g_boxes = nullptr;
void InstallRecorder() { g_boxes = new MessageBoxRecorder; }

wxSingleChoiceDialog* ShownChoice() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* d = dynamic_cast<wxSingleChoiceDialog*>(w); d != nullptr && d->IsShown() && d->IsModal()) return d;
  return nullptr;
}

template <class T>
T* FindChild(wxWindow* parent) {
  for (wxWindow* child : parent->GetChildren()) {
    if (auto* found = dynamic_cast<T*>(child)) return found;
    if (T* deeper = FindChild<T>(child)) return deeper;
  }
  return nullptr;
}

wxPoint Centre(wxWindow* w) { return wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y / 2); }

// Answers the relationship dialog with the user's mouse: the entry (none: the preselected one),
// then the button.
bool AnswerChoice(RealPointer& mouse, const std::string& entry, int button, std::vector<std::string>* seen = nullptr) {
  wxSingleChoiceDialog* dialog = ShownChoice();
  if (dialog == nullptr) return false;
  PumpPointerEvents(150);
  auto* list = FindChild<wxListBox>(dialog);
  if (seen != nullptr && list != nullptr)
    for (unsigned i = 0; i < list->GetCount(); ++i) seen->push_back(list->GetString(i).utf8_string());
  if (!entry.empty() && list != nullptr) {
    const int row = list->FindString(wxString::FromUTF8(entry), true);
    list->EnsureVisible(row);
    PumpPointerEvents(100);
    const wxSize size = list->GetClientSize();
    for (int y = 0; y < size.y; ++y) {
      if (list->HitTest(wxPoint(size.x / 2, y)) != row) continue;
      mouse.MoveTo(list, wxPoint(size.x / 2, y + 4));
      mouse.Click();
      break;
    }
  }
  if (wxWindow* b = dialog->FindWindow(button)) {
    mouse.MoveTo(b, Centre(b));
    mouse.Click();
  }
  return true;
}

wxPoint Device(TSlate& slate, Point logical) {
  const Point d = slate.ToDevice(logical);
  return wxPoint(d.x, d.y);
}

// Presses at from and releases at to (slate units), moving in steps between.
void DragOnSlate(RealPointer& mouse, TSlate& slate, Point from, Point to) {
  mouse.Drag(&slate, Device(slate, from), Device(slate, to));
}

// Drawn chains (not yet relationships), inheritance links and associations on the slate.
struct LinkCount {
  int chains = 0, inherits = 0, associations = 0;
};
LinkCount CountLinks(TSlate& slate) {
  LinkCount n;
  for (Icon* icon : *slate.GetIcons()) {
    if (typeid(*icon) == typeid(LinkChain)) ++n.chains;
    if (dynamic_cast<BaseClassRef*>(icon)) ++n.inherits;
    if (dynamic_cast<AssociationChain*>(icon)) ++n.associations;
  }
  return n;
}

template <class T>
T* FirstOf(TSlate& slate) {
  for (Icon* icon : *slate.GetIcons())
    if (auto* found = dynamic_cast<T*>(icon)) return found;
  return nullptr;
}

bool Dark(const wxImage& image, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px < 0 || py < 0 || px >= image.GetWidth() || py >= image.GetHeight()) continue;
      // A thin line is smoothed into greys; the background, grid and border are lighter.
      if (image.GetRed(px, py) < 150 && image.GetGreen(px, py) < 150 && image.GetBlue(px, py) < 150) return true;
    }
  return false;
}

// How many of the samples along the link's longest segment are drawn dark.
int DarkSamplesAlong(TSlate& slate, const wxImage& image, const LinkChain& link, int samples) {
  int longest = 0;
  auto length = [&](int i) {
    const Point p = link.GetPoint(i), q = link.GetPoint(i + 1);
    return std::abs(q.x - p.x) + std::abs(q.y - p.y);
  };
  for (int i = 1; i + 1 < link.GetPointCount(); ++i)
    if (length(i) > length(longest)) longest = i;
  const Point a = link.GetPoint(longest), b = link.GetPoint(longest + 1);
  int dark = 0;
  for (int i = 0; i < samples; ++i) {
    // 15% to 45% of the way from its start: clear of the end symbols and the arrowhead.
    const double t = 0.15 + 0.3 * i / (samples - 1);
    const Point p{static_cast<int32_t>(a.x + (b.x - a.x) * t), static_cast<int32_t>(a.y + (b.y - a.y) * t)};
    const wxPoint d = Device(slate, p);
    dark += Dark(image, d.x, d.y);
  }
  return dark;
}

Point Snapped(Point p) {
  System::SnapToGrid(p);
  return p;
}

}  // namespace

TEST(SlateGestureTest, RelationshipsAreDrawnCancelledBentAndGivenUpWithTheMouse) {
  std::string dir = MakeTestDirectory("slategesture");
  std::string config = dir + "/config";
  std::string folder = dir + "/work";
  // Class0 .. Class5 of 200 by 80 units, 300 apart, from (30, 30).
  std::string project = BuildFixtureProject(folder, config, {{"gesture.qdm", "Gesture", 6, 30, 30}}, "gesture.qdm");

  ScenarioResult r = RunAppScenario(
      {project}, config,
      [](ToodApp& app, Failures& f) {
        ToodFrame* frame = &RaisedFrame(app);
        TSlate* slate = frame->GetSlate();
        CClass* c[6] = {};
        for (int i = 0; i < 6; ++i) c[i] = slate->FindClassIcon("Class" + std::to_string(i));
        SCENARIO_CHECK(f, std::all_of(std::begin(c), std::end(c), [](CClass* k) { return k != nullptr; }));
        if (!std::all_of(std::begin(c), std::end(c), [](CClass* k) { return k != nullptr; })) return;
        // No source files to keep: the classes are library classes. The new diagram's hint
        // goes, so that every launch strip is free.
        for (CClass* k : c) k->SetLibraryClass(true);
        if (auto* note = FirstOf<Annotation>(*slate)) {
          GetSelection().ClearSelection();
          GetSelection().SetSelected(note, true);
          slate->DeleteSelection();
        }
        GetSelection().ClearSelection();
        PumpPointerEvents(200);
        RealPointer mouse;
        const int attached2 = c[2]->GetAttachedCount(), attached3 = c[3]->GetAttachedCount();
        auto strip = [&](int i) { return Point{c[i]->RectValue().left + 100, c[i]->RectValue().top + 8}; };
        auto body = [&](int i) { return Point{c[i]->RectValue().left + 100, c[i]->RectValue().top + 60}; };

        // Cancel: nothing of the drawn link stays.
        std::vector<std::string> offered;
        {
          WhenShown answer([&] { return AnswerChoice(mouse, "", wxID_CANCEL, &offered); });
          DragOnSlate(mouse, *slate, strip(2), body(3));
          SCENARIO_CHECK(f, answer.Done());
        }
        SCENARIO_CHECK(f, offered.size() == 14 && offered[0] == "Extends");
        LinkCount n = CountLinks(*slate);
        SCENARIO_CHECK(f, n.chains == 0 && n.inherits == 0 && n.associations == 0);
        SCENARIO_CHECK(f, c[2]->GetAttachedCount() == attached2 && c[3]->GetAttachedCount() == attached3);
        SCENARIO_CHECK(f, GetDragState().buttonState == 0 && !slate->HasCapture());

        // OK on the preselected "Extends": Class2 inherits from Class3.
        {
          WhenShown answer([&] { return AnswerChoice(mouse, "", wxID_OK); });
          DragOnSlate(mouse, *slate, strip(2), body(3));
          SCENARIO_CHECK(f, answer.Done());
        }
        n = CountLinks(*slate);
        SCENARIO_CHECK(f, n.chains == 0 && n.inherits == 1 && n.associations == 0);
        SCENARIO_CHECK(f, GetDragState().buttonState == 0 && !slate->HasCapture());

        // OK on "1 to m": an association from Class4 to Class5.
        {
          WhenShown answer([&] { return AnswerChoice(mouse, "1 to m", wxID_OK); });
          DragOnSlate(mouse, *slate, strip(4), body(5));
          SCENARIO_CHECK(f, answer.Done());
        }
        n = CountLinks(*slate);
        SCENARIO_CHECK(f, n.chains == 0 && n.inherits == 1 && n.associations == 1);
        auto* inherit = FirstOf<BaseClassRef>(*slate);
        auto* uses = FirstOf<AssociationChain>(*slate);
        if (!inherit || !uses) return;

        // Both solid lines are painted along their length, not only their ends.
        {
          const wxSize size = slate->GetClientSize();
          wxBitmap bitmap(size.x, size.y, 24);
          {
            wxMemoryDC dc(bitmap);
            slate->PaintSlate(dc, Rect{0, 0, size.x, size.y});
          }
          const wxImage image = bitmap.ConvertToImage();
          SCENARIO_CHECK(f, DarkSamplesAlong(*slate, image, *inherit, 8) == 8);
          SCENARIO_CHECK(f, DarkSamplesAlong(*slate, image, *uses, 8) == 8);
        }

        // A segment dragged becomes a bend where the button went down, carried by the drag.
        {
          SCENARIO_CHECK(f, inherit->GetPointCount() == 2);
          const Point a = inherit->GetPoint(0), b = inherit->GetPoint(1);
          const Point press{a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3};
          const wxPoint from = Device(*slate, press);
          const wxPoint to(from.x, from.y + 120);
          mouse.Drag(slate, from, to);
          const Point up = slate->View().ToLogical(Point{to.x, to.y});
          const Point down = slate->View().ToLogical(Point{from.x, from.y});
          const Point pressSnapped = Snapped(down), releaseSnapped = Snapped(up);
          const Point expected{pressSnapped.x + (releaseSnapped.x - pressSnapped.x),
                               pressSnapped.y + (releaseSnapped.y - pressSnapped.y)};
          SCENARIO_CHECK(f, inherit->GetPointCount() == 3);
          SCENARIO_CHECK(f, inherit->GetPoint(1) == expected);
          SCENARIO_CHECK(f, GetDragState().buttonState == 0 && !slate->HasCapture());
        }

        // A double click while connecting gives the connection up: no chain stays.
        const int attached4 = c[4]->GetAttachedCount();
        {
          const Point empty{body(4).x, body(4).y + 300};
          DragOnSlate(mouse, *slate, strip(4), empty);
          SCENARIO_CHECK(f, GetDragState().buttonState == 2 && CountLinks(*slate).chains == 1);
          mouse.MoveTo(slate, Device(*slate, Point{empty.x, empty.y + 100}));
          mouse.DoubleClick();
          PumpPointerEvents(200);
        }
        n = CountLinks(*slate);
        SCENARIO_CHECK(f, n.chains == 0 && n.inherits == 1 && n.associations == 1);
        SCENARIO_CHECK(f, c[4]->GetAttachedCount() == attached4);
        SCENARIO_CHECK(f, GetDragState().buttonState == 0 && !slate->HasCapture());

        // The tool bar names the class under the pointer, and stops naming it once it is gone.
        OODToolBar* bar = frame->GetOODToolBar();
        mouse.MoveTo(slate, Device(*slate, body(1)));
        SCENARIO_CHECK(f, bar->GetClassNameText() == "Class Name: Class1");
        mouse.Click();
        GetSelection().ClearSelection();
        GetSelection().SetSelected(c[1], true);
        wxCommandEvent del(wxEVT_MENU, cmd::Delete);
        frame->GetEventHandler()->ProcessEvent(del);
        PumpPointerEvents(100);
        SCENARIO_CHECK(f, slate->FindClassIcon("Class1") == nullptr);
        SCENARIO_CHECK(f, bar->GetClassNameText() == "Class Name: none");
      },
      InstallRecorder, 90);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
  DiagramSummary after = ReadDiagramSummary(folder + "/gesture.qdm");
  ASSERT_TRUE(after.loaded);
  EXPECT_EQ(after.classNames.size(), 5u);
  ASSERT_EQ(after.associations.size(), 1u);
  EXPECT_EQ(after.associations[0], (std::pair<std::string, std::string>{"Class4", "Class5"}));
  std::filesystem::remove_all(dir);
}

namespace {

// A window manager on the test display for the length of a test, as on a desktop: it places,
// sizes and maximises the main window after the program has shown it. When the display has a
// manager already, the one started here gives way at once and that one serves.
class WindowManager {
public:
  WindowManager() {
    char name[] = "openbox";
    char* argv[] = {name, nullptr};
    if (::posix_spawnp(&pid_, "openbox", nullptr, nullptr, argv, environ) != 0) {
      pid_ = 0;
      return;
    }
    // Ready once it manages the display's windows, or once it gave way to a manager already there.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    available_ = test_time::WaitUntil(
        [&] {
          if (::waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = 0;
          return pid_ == 0 || Managed(display);
        },
        std::chrono::seconds(10), [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    XSetErrorHandler(previous);
    XCloseDisplay(display);
  }
  ~WindowManager() {
    if (pid_ == 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  bool Available() const { return available_; }

private:
  // A manager names itself on the root window, as every window manager does: the root's
  // _NET_SUPPORTING_WM_CHECK names a window of the manager's whose own property names itself (a
  // manager that has gone leaves the root's property naming a window that no longer exists).
  static bool Managed(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    auto named = [&](Window window) -> Window {
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      Window found = 0;
      if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                             &data) == Success &&
          data != nullptr && count == 1)
        found = *reinterpret_cast<Window*>(data);
      if (data != nullptr) XFree(data);
      return found;
    };
    const Window manager = named(DefaultRootWindow(display));
    const bool managed = manager != 0 && named(manager) == manager;
    XSync(display, False);
    return managed;
  }

  pid_t pid_ = 0;
  bool available_ = false;
};

}  // namespace

TEST(SlateGestureTest, AProjectOnTheCommandLineIsFittedToTheWindowItGets) {
  WindowManager manager;
  if (!manager.Available()) GTEST_SKIP() << "no window manager (openbox) to size the main window";
  std::string dir = MakeTestDirectory("startfit");
  std::string config = dir + "/config";
  std::string folder = dir + "/work";
  // Two rows of ten classes: 2900 by 230 units.
  std::string project = BuildFixtureProject(folder, config, {{"wide.qdm", "Wide", 20, 30, 30}}, "wide.qdm");
  ScenarioResult r = RunAppScenario({project}, config, [](ToodApp& app, Failures& f) {
    TSlate* slate = app.GetFrame()->GetSlate();
    PumpEvents(300);
    const wxSize client = slate->GetClientSize();
    SCENARIO_CHECK(f, client.x > 200 && client.y > 200);
    int shown = 0, classes = 0;
    for (Icon* icon : *slate->GetIcons()) {
      if (!dynamic_cast<CClass*>(icon)) continue;
      ++classes;
      const Rect box = icon->RectValue();
      const Point tl = slate->ToDevice(Point{box.left, box.top}), br = slate->ToDevice(Point{box.right, box.bottom});
      shown += tl.x >= 0 && tl.y >= 0 && br.x <= client.x && br.y <= client.y;
    }
    SCENARIO_CHECK(f, classes == 20);
    SCENARIO_CHECK(f, shown == classes);
  });
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
  std::filesystem::remove_all(dir);
}

TEST(SlateGestureTest, ClassDetailsFromTheMenuFollowTheClassesNewSizeAndName) {
  std::string dir = MakeTestDirectory("detailsrange");
  std::string config = dir + "/config";
  std::string folder = dir + "/work";
  std::string project = BuildFixtureProject(folder, config, {{"details.qdm", "Details", 2, 30, 30}}, "details.qdm");
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        TSlate* slate = frame->GetSlate();
        if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
        CClass* right = slate->FindClassIcon("Class1");
        SCENARIO_CHECK(f, right != nullptr);
        if (!right) return;
        right->SetLibraryClass(true);
        const int rangeBefore = slate->View().RangeX();
        const int32_t widthBefore = right->RectValue().Width();
        GetSelection().ClearSelection();
        GetSelection().SetSelected(right, true);
        RealPointer mouse;
        // The real class dialog: a much longer name, then OK with the mouse.
        WhenShown answer([&] {
          ClassDialog* dialog = ShownDialog<ClassDialog>();
          if (dialog == nullptr) return false;
          PumpPointerEvents(150);
          if (auto* name = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ClassDialog::kIdName)))
            name->SetValue("AClassWhoseNameIsMuchLongerThanTheIconItStartedWithWasWide");
          if (wxWindow* ok = dialog->FindWindow(kIdOk)) {
            mouse.MoveTo(ok, Centre(ok));
            mouse.Click();
          }
          return true;
        });
        wxCommandEvent details(wxEVT_MENU, cmd::ClassDetails);
        frame->GetEventHandler()->ProcessEvent(details);
        PumpPointerEvents(200);
        SCENARIO_CHECK(f, answer.Done());
        SCENARIO_CHECK(f, right->GetNameText() == "AClassWhoseNameIsMuchLongerThanTheIconItStartedWithWasWide");
        SCENARIO_CHECK(f, right->RectValue().Width() > widthBefore);
        // The scroll range follows the wider diagram at once.
        SCENARIO_CHECK(f, slate->View().RangeX() > rangeBefore);

        // The class is known by its new name: a new class may not take it, and the import
        // finds the class instead of making a second one.
        const std::string renamed = right->GetNameText();
        SCENARIO_CHECK(f, slate->FindClassIcon(renamed) == right);
        std::size_t boxesBefore = g_boxes->Count();
        bool refused = false;
        WhenShown second([&] {
          ClassDialog* dialog = ShownDialog<ClassDialog>();
          if (dialog == nullptr) return false;
          PumpPointerEvents(150);
          if (auto* name = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ClassDialog::kIdName)))
            name->SetValue(wxString::FromUTF8(renamed));
          if (wxWindow* ok = dialog->FindWindow(kIdOk)) {
            mouse.MoveTo(ok, Centre(ok));
            mouse.Click();
          }
          refused = dialog->IsShown() && g_boxes->Count() > boxesBefore &&
                    g_boxes->Last().text == "A class of that name already exists";
          if (wxWindow* cancel = dialog->FindWindow(kIdCancel)) {
            mouse.MoveTo(cancel, Centre(cancel));
            mouse.Click();
          }
          return true;
        });
        wxCommandEvent newClass(wxEVT_MENU, cmd::NewClass);
        frame->GetEventHandler()->ProcessEvent(newClass);
        PumpPointerEvents(200);
        SCENARIO_CHECK(f, second.Done() && refused);
        int named = 0;
        for (Icon* icon : *slate->GetIcons())
          if (auto* k = dynamic_cast<CClass*>(icon)) named += k->GetNameText() == renamed;
        SCENARIO_CHECK(f, named == 1);
        ImportedClassAttributes imported;
        imported.name = renamed;
        imported.package = right->GetPackage();
        SCENARIO_CHECK(f, slate->FindOrCreateClassIcon(imported) == right);
      },
      InstallRecorder, 60);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
  std::filesystem::remove_all(dir);
}

// The tool bar names the class under the pointer by its new name as soon as the user renamed it
// in the class dialog from the class's own menu, and while the pointer moves on within it.
TEST(SlateGestureTest, TheToolBarNamesARenamedClassByItsNewName) {
  std::string dir = MakeTestDirectory("renamehover");
  std::string config = dir + "/config";
  std::string folder = dir + "/work";
  std::string project = BuildFixtureProject(folder, config, {{"rename.qdm", "Rename", 2, 30, 30}}, "rename.qdm");
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        TSlate* slate = frame->GetSlate();
        if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
        frame->Raise();
        PumpPointerEvents(200);
        CClass* cls = slate->FindClassIcon("Class1");
        SCENARIO_CHECK(f, cls != nullptr);
        if (!cls) return;
        OODToolBar* bar = frame->GetOODToolBar();
        const Rect box = cls->RectValue();
        // Low in the class: the diagram's title note lies over its top.
        const Point body{box.left + 40, box.bottom - 8};
        RealPointer mouse;
        mouse.MoveTo(slate, Device(*slate, body));
        SCENARIO_CHECK(f, bar->GetClassNameText() == "Class Name: Class1");

        // The class's menu by the right button, its first entry ("Properties...") by the keys;
        // in the dialog a new name typed and Enter for OK: the pointer stays where it was.
        bool menuOpened = false;
        auto opened = [&](wxMenuEvent& event) {
          event.Skip();
          menuOpened = true;
        };
        slate->Bind(wxEVT_MENU_OPEN, opened);
        WhenShown choose([&] {
          if (!menuOpened) return false;
          PumpPointerEvents(100);
          wxUIActionSimulator keys;
          keys.Char(WXK_HOME);
          PumpPointerEvents(200);
          keys.Char(WXK_RETURN);
          return true;
        });
        WhenShown rename([&] {
          ClassDialog* dialog = ShownDialog<ClassDialog>();
          if (dialog == nullptr) return false;
          PumpPointerEvents(150);
          if (auto* name = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ClassDialog::kIdName))) {
            name->SetFocus();
            name->SelectAll();
            PumpPointerEvents(50);
          }
          wxUIActionSimulator keys;
          keys.Text("Renamed");
          PumpPointerEvents(100);
          keys.Char(WXK_RETURN);
          return true;
        });
        wxUIActionSimulator button;
        button.MouseClick(wxMOUSE_BTN_RIGHT);
        test_time::WaitUntil([&] { return rename.Done() && cls->GetNameText() == "Renamed"; }, std::chrono::seconds(3),
                             [] { PumpPointerEvents(50); });
        PumpPointerEvents(200);
        slate->Unbind(wxEVT_MENU_OPEN, opened);
        SCENARIO_CHECK(f, choose.Done() && rename.Done());
        SCENARIO_CHECK(f, cls->GetNameText() == "Renamed");
        SCENARIO_CHECK(f, bar->GetClassNameText() == "Class Name: Renamed");
        mouse.MoveTo(slate, Device(*slate, Point{body.x + 10, body.y + 5}));
        SCENARIO_CHECK(f, bar->GetClassNameText() == "Class Name: Renamed");
      },
      InstallRecorder, 60);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
  std::filesystem::remove_all(dir);
}

// Runs body in the program on a fixture diagram of two classes, Class0 and Class1, whose files
// are written first; dir is the test's folder (its classes folder takes javac's output).
void RunOnTwoWrittenClasses(const std::string& name,
                            const std::function<void(ToodFrame&, TSlate&, CClass&, CClass&, Failures&)>& body,
                            std::string& dir) {
  dir = MakeTestDirectory(name);
  const std::string config = dir + "/config";
  const std::string diagram = name + ".qdm";
  const std::string project = BuildFixtureProject(dir + "/work", config, {{diagram, name, 2, 30, 30}}, diagram);
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [&body](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        TSlate* slate = frame->GetSlate();
        if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
        CClass* first = slate->FindClassIcon("Class0");
        CClass* second = slate->FindClassIcon("Class1");
        SCENARIO_CHECK(f, first != nullptr && second != nullptr);
        if (!first || !second) return;
        for (CClass* c : {first, second}) std::unique_ptr<ClassPE>(ClassPE::Create(c))->CreateFile();
        body(*frame, *slate, *first, *second, f);
      },
      InstallRecorder, 90);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
  std::filesystem::remove_all(dir);
}

std::string PathOf(CClass* c) { return std::unique_ptr<ClassPE>(ClassPE::Create(c))->GetFilePath(); }

// A base class renamed in the real class dialog, the user typing the new name and answering Yes to
// updating the other diagrams: the subclass's file extends the base by its new name only, keeps
// it through a forced resynchronization, and both files compile together.
TEST(SlateGestureTest, ABaseRenamedInTheClassDialogIsExtendedByItsNewNameOnly) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  std::string dir;
  RunOnTwoWrittenClasses(
      "renamebase",
      [&dir](ToodFrame& frameRef, TSlate& slateRef, CClass& shapeRef, CClass& circleRef, Failures& f) {
        ToodFrame* frame = &frameRef;
        TSlate* slate = &slateRef;
        CClass* shape = &shapeRef;
        CClass* circle = &circleRef;
        auto path = PathOf;
        BaseClassRef* inherit = circle->AddBaseClass(shape, 1, false).release();
        SCENARIO_CHECK(f, inherit != nullptr);
        if (!inherit) return;
        slate->AddIcon(inherit);
        SCENARIO_CHECK(f, FileBytes(path(circle)).find("class Class1 extends Class0") != std::string::npos);

        GetSelection().ClearSelection();
        GetSelection().SetSelected(shape, true);
        g_boxes->Clear();
        g_boxes->Script(MbAnswer::Yes);  // update the other diagrams
        RealPointer mouse;
        WhenShown rename([&] {
          ClassDialog* dialog = ShownDialog<ClassDialog>();
          if (dialog == nullptr) return false;
          PumpPointerEvents(150);
          if (auto* name = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ClassDialog::kIdName))) {
            name->SetFocus();
            name->SelectAll();
            PumpPointerEvents(50);
          }
          wxUIActionSimulator keys;
          keys.Text("Figure");
          PumpPointerEvents(100);
          if (wxWindow* ok = dialog->FindWindow(kIdOk)) {
            mouse.MoveTo(ok, Centre(ok));
            mouse.Click();
          }
          return true;
        });
        wxCommandEvent details(wxEVT_MENU, cmd::ClassDetails);
        frame->GetEventHandler()->ProcessEvent(details);
        test_time::WaitUntil([&] { return rename.Done() && shape->GetNameText() == "Figure"; },
                             std::chrono::seconds(10), [] { PumpPointerEvents(50); });
        SCENARIO_CHECK(f, rename.Done());
        SCENARIO_CHECK(f, shape->GetNameText() == "Figure");
        bool asked = false;
        for (const MessageBoxRequest& box : g_boxes->Boxes())
          asked |= box.caption == "Class name or package/path changed.";
        SCENARIO_CHECK(f, asked);

        const std::string text = FileBytes(path(circle));
        SCENARIO_CHECK(f, text.find("class Class1 extends Figure\r\n{") != std::string::npos);
        SCENARIO_CHECK(f, text.find("Class0") == std::string::npos);
        std::unique_ptr<ClassPE>(ClassPE::Create(circle))->RegenerateFile();
        SCENARIO_CHECK(f, FileBytes(path(circle)) == text);
        const std::string command = "javac -nowarn -d '" + dir + "/classes' '" + path(shape) + "' '" + path(circle) +
                                    "' > '" + dir + "/javac.log' 2>&1";
        SCENARIO_CHECK(f, std::system(command.c_str()) == 0);
        if (!f.empty()) f.push_back(text + "\n" + FileBytes(dir + "/javac.log"));
      },
      dir);
}

// An association end's code choice made in its real dialogs ("Properties..." of the end, then
// "Code Generation..."): a C++ target's "Sorted Array" and the plain generator's "Vector"
// template each give the Java file a member that compiles, with the import it needs.
TEST(SlateGestureTest, AnEndsCodeChoiceInItsDialogsWritesJavaThatCompiles) {
  if (std::system("javac -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "javac not available";
  std::string dir;
  RunOnTwoWrittenClasses(
      "endcode",
      [&dir](ToodFrame&, TSlate& slateRef, CClass& orderRef, CClass& itemRef, Failures& f) {
        TSlate* slate = &slateRef;
        CClass* order = &orderRef;
        CClass* item = &itemRef;
        ClassDiagram* diagram = GetCurrentClassDiagram();
        SCENARIO_CHECK(f, diagram != nullptr);
        if (!diagram) return;
        diagram->SetGenerator(std::make_unique<OODBGen_Zeps>());
        auto path = PathOf;
        const Point from = GetRectCentre(order->RectValue()), to = GetRectCentre(item->RectValue());
        LinkChain drawn(slate, order, from.x, from.y);
        drawn.SetPoint(1, to);
        AssociationChain* assoc = AssociationChain::Make(slate, drawn, item, 2, false).release();
        SCENARIO_CHECK(f, assoc != nullptr);
        if (!assoc) return;
        slate->AddIcon(assoc);
        CardinalityAnchor* end = assoc->GetAnchor(1);

        struct Case {
          const char* name;
          std::function<void()> generator;
          bool builtIn;
          const char* entry;  // the built-in row's or the custom template's name
          uint16_t option;
          const char* declaration;
          const char* import;
        };
        const Case cases[] = {
            {"object streams", [&] { diagram->SetGenerator(std::make_unique<OODBGen_Zeps>()); }, true,
             "Sorted Array", 0x81, "protected Class1[] class1s;", nullptr},
            {"plain", [&] { diagram->SetGenerator(std::make_unique<OODBGenerator>()); }, false, "Vector", 0x02,
             "protected Vector class1s;", "import java.util.Vector;"},
        };
        RealPointer mouse;
        auto click = [&](wxWindow* w, wxPoint at) {
          mouse.MoveTo(w, at);
          mouse.Click();
        };
        for (const Case& c : cases) {
          const std::size_t failuresBefore = f.size();
          c.generator();
          ReferenceOptionsDlg* shownOptions = nullptr;
          WhenShown details([&] {
            ReferenceDetails* d = ShownDialog<ReferenceDetails>();
            if (d == nullptr) return false;
            PumpPointerEvents(150);
            if (wxWindow* b = d->FindWindow(ReferenceDetails::kIdCodeGeneration)) click(b, Centre(b));
            return true;
          });
          WhenShown options([&] {
            ReferenceOptionsDlg* d = ShownDialog<ReferenceOptionsDlg>();
            if (d == nullptr) return false;
            shownOptions = d;
            PumpPointerEvents(150);
            const int radio = c.builtIn ? ReferenceOptionsDlg::kIdBuiltIn : ReferenceOptionsDlg::kIdCustom;
            const int list = c.builtIn ? ReferenceOptionsDlg::kIdBuiltInList : ReferenceOptionsDlg::kIdCustomList;
            if (wxWindow* b = d->FindWindow(radio)) click(b, wxPoint(8, b->GetClientSize().y / 2));
            if (auto* choice = dynamic_cast<wxChoice*>(d->FindWindow(list)))
              choice->SetStringSelection(wxString::FromUTF8(c.entry));
            if (wxWindow* ok = d->FindWindow(kIdOk)) click(ok, Centre(ok));
            return true;
          });
          WhenShown confirm([&] {
            if (!options.Done()) return false;
            for (wxWindow* w : wxTopLevelWindows)
              if (auto* d = dynamic_cast<ReferenceDetails*>(w); d && d->IsShown() && d->IsModal()) {
                PumpPointerEvents(150);
                if (wxWindow* ok = d->FindWindow(kIdOk)) click(ok, Centre(ok));
                return true;
              }
            return false;
          });
          end->HandleCommand(slate, kCmEndProperties);
          test_time::WaitUntil([&] { return confirm.Done(); }, std::chrono::seconds(5), [] { PumpPointerEvents(50); });
          SCENARIO_CHECK(f, details.Done() && options.Done() && confirm.Done() && shownOptions != nullptr);
          SCENARIO_CHECK(f, (*end->GetReferenceOption() & 0xFF) == c.option);
          const std::string text = FileBytes(path(order));
          SCENARIO_CHECK(f, text.find(std::string("\r\n    ") + c.declaration + "\r\n") != std::string::npos);
          SCENARIO_CHECK(f, c.import == nullptr || text.find(c.import) != std::string::npos);
          const std::string command = "javac -nowarn -d '" + dir + "/classes' '" + path(order) + "' '" + path(item) +
                                      "' > '" + dir + "/javac.log' 2>&1";
          SCENARIO_CHECK(f, std::system(command.c_str()) == 0);
          if (f.size() > failuresBefore)
            f.push_back(std::string(c.name) + ":\n" + text + "\n" + FileBytes(dir + "/javac.log"));
        }
      },
      dir);
}

namespace {

// The project options answered: a new project in projectFile.
class NewProjectDialogs : public ProjectDialogs {
public:
  std::string projectFile;
  DialogResult RunDiagramProperties(wxWindow*, ClassDiagramRef&, bool) override { return DialogResult::Cancel; }
  DialogResult RunProjectOptions(wxWindow*, ProjectOptionsData& data, bool newProject) override {
    if (!newProject) return DialogResult::Cancel;
    data.projectFile = projectFile;
    data.projectName = "Fresh";
    return DialogResult::Ok;
  }
};

struct MenuEntry {
  std::string text;
  bool enabled = false;
};

// Right-clicks the empty slate with the user's mouse and reads the back and forward entries of
// the menu that opens; Escape closes it.
bool ReadHistoryEntries(TSlate& slate, RealPointer& mouse, MenuEntry& back, MenuEntry& forward) {
  bool opened = false;
  auto read = [&](wxMenuEvent& event) {
    event.Skip();
    wxMenu* menu = event.GetMenu();
    if (menu == nullptr || opened) return;
    for (auto [id, entry] : {std::pair<int, MenuEntry*>{kCmHistoryBack, &back}, {kCmHistoryForward, &forward}})
      if (wxMenuItem* item = menu->FindItem(id)) {
        entry->text = item->GetItemLabelText().utf8_string();
        entry->enabled = item->IsEnabled();
      }
    opened = true;
  };
  slate.Bind(wxEVT_MENU_OPEN, read);
  WhenShown close([&] {
    if (!opened) return false;
    wxUIActionSimulator keys;
    keys.Char(WXK_ESCAPE);
    PumpPointerEvents(100);
    return true;
  });
  mouse.MoveTo(&slate, wxPoint(slate.GetClientSize().x - 40, slate.GetClientSize().y - 40));
  wxUIActionSimulator button;
  button.MouseClick(wxMOUSE_BTN_RIGHT);
  PumpPointerEvents(400);
  slate.Unbind(wxEVT_MENU_OPEN, read);
  return opened && close.Done();
}

}  // namespace

TEST(SlateGestureTest, TheSlateMenuOffersOnlyARealWayBack) {
  std::string dir = MakeTestDirectory("wayback");
  std::string config = dir + "/config";
  std::string work = dir + "/work";
  std::filesystem::create_directories(work);
  ScenarioResult r = RunAppScenario(
      {}, config,
      [&](ToodApp& app, Failures& f) {
        ToodFrame* frame = app.GetFrame();
        TSlate* slate = frame->GetSlate();
        if (TSplash* splash = GetCurrentSplash()) splash->CloseSplash();
        frame->Raise();
        PumpPointerEvents(200);
        RealPointer mouse;
        MenuEntry back, forward;
        SCENARIO_CHECK(f, ReadHistoryEntries(*slate, mouse, back, forward));
        SCENARIO_CHECK(f, back.text == "< Back" && !back.enabled && forward.text == "> Forward" && !forward.enabled);

        // A first project: nothing to go back to yet. A second one: back to the first's new
        // diagram, under its name.
        NewProjectDialogs dialogs;
        frame->GetController()->SetDialogs(&dialogs);
        for (const char* name : {"a", "b"}) {
          std::filesystem::create_directories(work + "/" + name);
          dialogs.projectFile = work + "/" + name + "/fresh.qdtprj";
          wxCommandEvent create(wxEVT_MENU, cmd::NewProject);
          frame->GetEventHandler()->ProcessEvent(create);
          PumpPointerEvents(200);
          SCENARIO_CHECK(f, frame->HasProject());
          back = forward = MenuEntry{};
          SCENARIO_CHECK(f, ReadHistoryEntries(*slate, mouse, back, forward));
          if (name[0] == 'a')
            SCENARIO_CHECK(f, back.text == "< Back" && !back.enabled);
          else
            SCENARIO_CHECK(f, back.text == "< Back to: 'Untitled'" && back.enabled);
          SCENARIO_CHECK(f, forward.text == "> Forward" && !forward.enabled);
        }
        frame->GetController()->SetDialogs(nullptr);
      },
      InstallRecorder, 60);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
  std::filesystem::remove_all(dir);
}

// A class that is not selected, dragged by its body while another class is selected, moves on its
// own and leaves nothing on the screen behind it: where it was only the slate and its grid show,
// and the class that was selected no longer shows its corner marks.
TEST(SlateGestureTest, AnUnselectedClassDraggedByItsBodyLeavesNothingBehind) {
  std::string dir = MakeTestDirectory("unselecteddrag");
  std::string config = dir + "/config";
  std::string folder = dir + "/work";
  // Class0 .. Class2 of 200 by 80 units, 300 apart, from (30, 30).
  std::string project = BuildFixtureProject(folder, config, {{"drag.qdm", "Drag", 3, 30, 30}}, "drag.qdm");
  ScenarioResult r = RunAppScenario(
      {project}, config,
      [](ToodApp& app, Failures& f) {
        ToodFrame* frame = &RaisedFrame(app);
        TSlate* slate = frame->GetSlate();
        CClass* c[3] = {};
        for (int i = 0; i < 3; ++i) c[i] = slate->FindClassIcon("Class" + std::to_string(i));
        SCENARIO_CHECK(f, c[0] && c[1] && c[2]);
        if (!c[0] || !c[1] || !c[2]) return;
        for (CClass* k : c) k->SetLibraryClass(true);
        // The new diagram's hint lies over the first class: it goes.
        if (auto* note = FirstOf<Annotation>(*slate)) {
          GetSelection().ClearSelection();
          GetSelection().SetSelected(note, true);
          slate->DeleteSelection();
        }
        GetSelection().ClearSelection();
        slate->Refresh();
        PumpPointerEvents(300);
        RealPointer mouse;
        auto body = [&](int i) { return Point{c[i]->RectValue().left + 100, c[i]->RectValue().top + 60}; };

        // Class0 selected by a click on its body, then (after a double click's time) Class1
        // dragged 200 units down by its body.
        mouse.MoveTo(slate, Device(*slate, body(0)));
        mouse.Click();
        PumpPointerEvents(700);
        SCENARIO_CHECK(f, c[0]->IsSelected());
        const Rect was = c[1]->RectValue(), other = c[0]->RectValue();
        const Point from = body(1), to{from.x, from.y + 200};
        DragOnSlate(mouse, *slate, from, to);
        slate->Update();
        PumpPointerEvents(500);
        const Rect now = c[1]->RectValue();
        const Point d0 = Snapped(slate->View().ToLogical(slate->View().ToDevice(from)));
        const Point d1 = Snapped(slate->View().ToLogical(slate->View().ToDevice(to)));
        SCENARIO_CHECK(f, now.left == was.left && now.top == was.top + (d1.y - d0.y));
        SCENARIO_CHECK(f, c[1]->IsSelected() && !c[0]->IsSelected());
        SCENARIO_CHECK(f, c[0]->RectValue() == other);

        wxScreenDC screen;
        const wxSize size = wxGetDisplaySize();
        wxBitmap bitmap(size.x, size.y);
        {
          wxMemoryDC memory(bitmap);
          memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
        }
        const wxImage image = bitmap.ConvertToImage();
        auto deviceRect = [&](const Rect& u) {
          const wxPoint a = slate->ClientToScreen(Device(*slate, Point{u.left, u.top}));
          const wxPoint b = slate->ClientToScreen(Device(*slate, Point{u.right, u.bottom}));
          return wxRect(a, b);
        };
        // Where Class1 was: the slate's grey or a cyan grid dot, nothing else.
        const wxRect gone = deviceRect(was), there = deviceRect(now).Inflate(3);
        int left = 0;
        for (int y = gone.GetTop() - 2; y <= gone.GetBottom() + 2; ++y)
          for (int x = gone.GetLeft() - 2; x <= gone.GetRight() + 2; ++x) {
            if (there.Contains(x, y) || x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight()) continue;
            const int red = image.GetRed(x, y), green = image.GetGreen(x, y), blue = image.GetBlue(x, y);
            const bool slateGrey = std::abs(red - 0xC0) + std::abs(green - 0xC0) + std::abs(blue - 0xC0) <= 6;
            const bool gridDot = red < 60 && green > 100 && blue > 100;
            left += !slateGrey && !gridDot;
          }
        SCENARIO_CHECK(f, left == 0);
        // Class0's corners show its bar and border again, not the black marks of a selection.
        const wxRect first = deviceRect(other);
        int black = 0;
        for (int y = first.GetTop() + 3; y < first.GetTop() + 10; ++y)
          for (int x = first.GetLeft() + 3; x < first.GetLeft() + 10; ++x)
            black += image.GetRed(x, y) < 40 && image.GetGreen(x, y) < 40 && image.GetBlue(x, y) < 40;
        SCENARIO_CHECK(f, black < 10);
      },
      InstallRecorder, 60);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 0) << r.failures;
  EXPECT_EQ(r.failures, "");
  std::filesystem::remove_all(dir);
}
