// The drawing surface's steps on a shown diagram, without a window (see FuzzSlate.h).
#include "fuzz/FuzzSlate.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "codegen/java/ClassPE.h"
#include "codegen/persist/PackageMetaData.h"
#include "codegen/seams/CodegenServices.h"
#include "model/classmodel/CClass.h"
#include "model/classmodel/CardinalityAnchor.h"
#include "model/classmodel/ClassModelHooks.h"
#include "model/classmodel/Relationship.h"
#include "model/elements/DragState.h"
#include "model/elements/FontSelect.h"
#include "model/elements/IconManager.h"
#include "model/elements/RectOps.h"
#include "model/elements/SlateWindow.h"
#include "model/elements/TextBase.h"
#include "model/elements/TextLayout.h"
#include "model/project/Diagram.h"
#include "model/project/DiagramRef.h"
#include "model/projectseams/ProjectState.h"
#include "model/seams/ModelServices.h"
#include "platform/MessageBox.h"

namespace {

constexpr int32_t kExtentMargin = 30;  // the surface's margin around a diagram
constexpr int kImageSide = 256;

std::vector<Icon*> Icons(ClassDiagram& diagram) {
  IconArray* icons = diagram.GetIcons();
  return icons == nullptr ? std::vector<Icon*>() : std::vector<Icon*>(icons->begin(), icons->end());
}

Rect Extent(const std::vector<Icon*>& icons) {
  Rect e{0, 0, 0, 0};
  for (Icon* icon : icons) {
    Rect b;
    icon->GetBoundingRect(b);
    if (IsRectEmpty(b)) continue;
    if (IsRectEmpty(e)) {
      e = b;
    } else {
      e.left = std::min(e.left, b.left);
      e.top = std::min(e.top, b.top);
      e.right = std::max(e.right, b.right);
      e.bottom = std::max(e.bottom, b.bottom);
    }
  }
  return e;
}

// Every link shown (the switches' defaults), as the surface sets them when a diagram arrives.
void ShowLinks(const std::vector<Icon*>& icons) {
  for (Icon* icon : icons)
    if (dynamic_cast<BaseClassRef*>(icon) != nullptr || dynamic_cast<AssociationChain*>(icon) != nullptr)
      icon->SetVisible(1);
}

// The move of everything that brings the diagram to the top left corner: classes as a drag of the
// whole selection moves them (their links follow), the rest moved by the same distance.
void Normalise(const std::vector<Icon*>& icons) {
  if (icons.empty()) return;
  const Rect e = Extent(icons);
  if (e.left <= kExtentMargin && e.top <= kExtentMargin) return;
  // A diagram far out (at the edge of the int range) moves as far as a move can take it.
  auto held = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  MoveAllAsOneDrag(icons, held(int64_t{kExtentMargin} - e.left), held(int64_t{kExtentMargin} - e.top));
}

// Every class laid out again and every link re-routed, as after a change of the class font.
void RelayoutAndReroute(const std::vector<Icon*>& icons) {
  for (Icon* icon : icons)
    if (auto* cls = dynamic_cast<CClass*>(icon)) cls->RecalcLayout();
  ClassModelUi& ui = GetClassModelUi();
  for (Icon* icon : icons)
    if (icon->GetTypeCode() == kIconTypeLink) ui.RerouteLink(*icon, ui.IsAssociation(*icon));
}

// Every character one cell wide: the measure of a program that cannot make the diagram fonts.
class CellMeasurer : public TextMeasurer {
public:
  Point Extent(const std::string& line, int) override {
    int32_t characters = 0;
    for (unsigned char c : line)
      if ((c & 0xC0) != 0x80) ++characters;
    return Point{characters * 8, 16};
  }
};

// The toolkit as the program starts it, when there is a display to start it on; otherwise the
// texts are measured by cells and nothing is painted (the diagram fonts need the display).
bool CanPaint() {
  static const bool gui = [] {
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && *display != 0) {
      static int argc = 1;
      static char name[] = "fuzz";
      static char* argv[] = {name, nullptr};
      wxApp::SetInstance(new wxApp);
      if (wxEntryStart(argc, argv)) {
        // The library's own checks show message boxes in the program; here they would stop the
        // run. What a wrong call draws is not a memory fault.
        wxSetAssertHandler(nullptr);
        return true;
      }
    }
    static CellMeasurer cells;
    GetModelServices().textMeasurer = &cells;
    std::fprintf(stderr, "fuzz: no display, so diagrams are laid out by cells and not painted\n");
    return false;
  }();
  return gui;
}

std::size_t Paint(const std::vector<Icon*>& icons) {
  if (!CanPaint() || icons.empty()) return 0;
  Rect e = Extent(icons);
  e = InflateRect(e, kExtentMargin);
  std::size_t sum = 0;
  static wxBitmap bitmap(kImageSide, kImageSide, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // As the surface paints: the window's black pen, no brush, the view's scale and origin.
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxNullBrush);
    const double width = std::max<double>(1.0, static_cast<double>(e.right) - e.left);
    const double height = std::max<double>(1.0, static_cast<double>(e.bottom) - e.top);
    const double scale = std::clamp(kImageSide / std::max(width, height), 1e-4, 4.0);
    dc.SetUserScale(scale, scale);
    dc.SetLogicalOrigin(e.left, e.top);
    wxFont old = SelectDiagramFont(dc, 0);
    for (int pass = 0; pass < 2; ++pass) {
      for (Icon* icon : icons) {
        const bool isClass = icon->GetTypeCode() == kIconTypeClass;
        if (isClass != (pass == 0)) continue;
        Rect b;
        icon->GetBoundingRect(b);
        if (!RectsIntersect(b, e)) continue;
        icon->Paint(dc, e);
        ++sum;
      }
    }
    if (old.IsOk()) dc.SetFont(old);
    dc.SelectObject(wxNullBitmap);
  }
  return sum;
}

}  // namespace

std::size_t ShowDiagramAsTheSlateDoes(ClassDiagram& diagram) {
  CanPaint();  // before the first layout: it picks the measure
  SetCurrentClassDiagram(&diagram);
  const std::vector<Icon*> icons = Icons(diagram);
  ShowLinks(icons);
  Normalise(icons);
  RelayoutAndReroute(Icons(diagram));
  return Paint(Icons(diagram));
}

void RerouteAsTheSlateDoes(ClassDiagram& diagram) { RelayoutAndReroute(Icons(diagram)); }

void FuzzSlate::SetDiagram(ClassDiagram* diagram) {
  shown_ = diagram;
  SetCurrentClassDiagram(diagram);
  if (diagram != nullptr) ShowDiagramAsTheSlateDoes(*diagram);
}

void FuzzSlate::OpenDiagramRef(DiagramRef* ref) {
  if (ref == nullptr) {
    SetDiagram(nullptr);
    return;
  }
  // As the surface: a file that is there but cannot be read stays as it is; a missing one gets
  // a new diagram; the placeholder's reference holds its blank diagram without a file.
  Diagram* d = ref->Load();
  auto* classRef = dynamic_cast<ClassDiagramRef*>(ref);
  if (d == nullptr && !(classRef != nullptr && classRef->GetLoadStatus() == DiagramLoadStatus::Unreadable))
    d = ref->CreateNewDiagram();
  if (d == nullptr && classRef == nullptr) d = ref->GetDiagram();
  SetDiagram(dynamic_cast<ClassDiagram*>(d));
}

namespace {

// What the delete commands need of the slate: taking an icon off the diagram and freeing it. Like
// the slate it outlives the icons that name it as their window (one for the whole run).
class DeletingSurface : public SlateWindow {
public:
  static DeletingSurface& Get() {
    static DeletingSurface* surface = new DeletingSurface;
    return *surface;
  }
  void Show(ClassDiagram* diagram) { diagram_ = diagram; }
  Point ToDevice(Point p) const override { return p; }
  void InvalidateDeviceRect(const Rect&, bool) override {}
  bool RemoveIcon(Icon* icon) override {
    IconArray* icons = diagram_ != nullptr ? diagram_->GetIcons() : nullptr;
    if (icon == nullptr || icon->IsSelected() || icons == nullptr || !icons->Detach(icon)) return false;
    delete icon;
    return true;
  }

private:
  ClassDiagram* diagram_ = nullptr;
};

bool Deletable(Icon* icon) {
  return dynamic_cast<CClass*>(icon) != nullptr || dynamic_cast<LinkChain*>(icon) != nullptr ||
         dynamic_cast<Annotation*>(icon) != nullptr;
}

// Every path the writers name, kept inside the folder: one that leads out (a chosen folder of a
// package, ".." in a name, a link on the way) goes to the same path below folder/outside.
class Confinement {
public:
  explicit Confinement(const std::string& folder) : root_(std::filesystem::weakly_canonical(folder)) {}
  std::string Inside(const std::string& path) const {
    if (path.empty()) return path;
    std::error_code failed;
    const std::filesystem::path full = std::filesystem::absolute(path, failed);
    if (failed) return (root_ / "outside" / path).lexically_normal().string();
    // Where the file really lies, links followed as far as the path exists.
    const std::filesystem::path real = std::filesystem::weakly_canonical(full, failed);
    if (!failed && std::mismatch(root_.begin(), root_.end(), real.begin(), real.end()).first == root_.end())
      return path;
    return (root_ / "outside" / full.lexically_normal().relative_path()).string();
  }

private:
  std::filesystem::path root_;
};

class ConfinedJavaContext : public ProjectJavaContext {
public:
  explicit ConfinedJavaContext(const std::string& folder) : folder_(folder) {}
  std::string MakeFilePath(const std::string& packagePath, const std::string& name,
                           const std::string& extension) override {
    return folder_.Inside(ProjectJavaContext::MakeFilePath(packagePath, name, extension));
  }

private:
  Confinement folder_;
};

// The mapping files of the persistence generators.
class ConfinedClassModelContext : public ClassModelContext {
public:
  explicit ConfinedClassModelContext(const std::string& folder) : folder_(folder) {}
  std::string MakeClassFilePath(const std::string& package, const std::string& name,
                                const std::string& extension) override {
    return folder_.Inside(ClassModelContext::MakeClassFilePath(package, name, extension));
  }

private:
  Confinement folder_;
};

// What a project of the program holds before anything is deleted: each managed class's file.
void WriteMissingFiles(ClassDiagram& diagram) {
  for (Icon* icon : Icons(diagram)) {
    auto* cls = dynamic_cast<CClass*>(icon);
    if (cls == nullptr || !cls->IsCodeManaged()) continue;
    std::unique_ptr<ClassPE> writer(ClassPE::Create(cls));
    if (!std::filesystem::exists(writer->GetFilePath())) writer->CreateFile();
  }
}

}  // namespace

std::size_t DeleteIconsAsTheSlateDoes(ClassDiagram& diagram, unsigned plan, MessageBoxRecorder& boxes,
                                      const std::function<void()>& after) {
  DeletingSurface& surface = DeletingSurface::Get();
  surface.Show(&diagram);
  for (Icon* icon : Icons(diagram)) icon->SetWindow(&surface);
  WriteMissingFiles(diagram);
  const bool backwards = (plan & 1) != 0;
  std::size_t deleted = 0;
  for (std::size_t round = 0;; ++round) {
    std::vector<Icon*> icons = Icons(diagram);
    std::erase_if(icons, [](Icon* icon) { return !Deletable(icon); });
    if (icons.empty()) break;
    if (backwards) std::reverse(icons.begin(), icons.end());
    // The first pick as the plan says, then each in turn.
    Icon* icon = icons[round == 0 ? (plan >> 1) % icons.size() : 0];
    IconManager& selection = GetSelection();
    selection.ClearSelection();
    if (auto* cls = dynamic_cast<CClass*>(icon)) {
      if (cls->GetAttachedCount() > 0) boxes.Script(MbAnswer::Yes);
      cls->RemoveRelationships();
      // A class whose links would not go stays, as on the slate.
      if (cls->GetAttachedCount() > 0) break;
      std::unique_ptr<ClassPE> writer(ClassPE::Create(cls));
      if (writer != nullptr && !writer->IsFileWrittenByAnotherClass(&diagram)) writer->RemoveFile();
      writer.reset();
      if (!surface.RemoveIcon(cls)) break;
    } else if (dynamic_cast<LinkChain*>(icon) != nullptr) {
      selection.SetSelected(icon, true);
      const std::size_t before = Icons(diagram).size();
      icon->HandleCommand(&surface, kCmLinkDelete);
      if (Icons(diagram).size() == before) break;
    } else if (!surface.RemoveIcon(icon)) {
      break;
    }
    ++deleted;
    if (after) after();
  }
  GetSelection().ClearSelection();
  surface.Show(nullptr);
  return deleted;
}

std::string FuzzScratchFolder(const char* name) {
  std::string shm = std::string("/dev/shm/tessary-") + name + "-XXXXXX";
  std::string tmp = std::string("/tmp/tessary-") + name + "-XXXXXX";
  const char* dir = ::mkdtemp(shm.data());
  if (dir == nullptr) dir = ::mkdtemp(tmp.data());
  if (dir == nullptr) {
    std::perror("fuzz: no folder of its own");
    std::abort();
  }
  static std::vector<std::string> removeAtExit;
  if (removeAtExit.empty()) {
    std::atexit([] {
      for (const std::string& folder : removeAtExit) {
        const std::string command = "rm -rf '" + folder + "'";
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "fuzz: %s left\n", folder.c_str());
      }
    });
  }
  removeAtExit.push_back(dir);
  return dir;
}

void WriteJavaOnlyInto(const std::string& folder) {
  static PersistenceCodeServices code;
  static ConfinedJavaContext* javaContext = nullptr;
  static ConfinedClassModelContext* classModel = nullptr;
  delete javaContext;
  delete classModel;
  javaContext = new ConfinedJavaContext(folder);
  classModel = new ConfinedClassModelContext(folder);
  GetModelServices().code = &code;
  GetModelServices().classModel = classModel;
  GetCodegenServices().javaProject = javaContext;
}

void EmptyFolder(const std::string& folder) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
    std::filesystem::remove_all(entry.path(), ignored);
}

InFolder::InFolder(const std::string& folder) {
  if (::getcwd(previous_, sizeof previous_) == nullptr || ::chdir(folder.c_str()) != 0) {
    std::perror("fuzz: cannot enter the folder");
    std::abort();
  }
}

InFolder::~InFolder() {
  if (::chdir(previous_) != 0) std::abort();
}
