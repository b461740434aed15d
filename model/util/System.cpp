// System: program-wide settings and shared drawing resources.
#include "model/util/System.h"

#include <cstdio>
#include <limits>
#include <memory>

#include "model/seams/ModelServices.h"
#include "model/util/DiagramFonts.h"
#include "platform/Profile.h"

namespace {

// Every key this file reads or writes lives in this section of the settings file.
constexpr const char* kSection = "System";

// Program-wide state of System: one place, reset by System::ResetState.
struct SystemState {
  std::string userName;
  std::string companyName;
  int printPageNumber = 0;
  // Starts from the built-in defaults until LoadColours reads "sc".
  std::array<Colour, 4> colours = {System::kDefaultColours[0], System::kDefaultColours[1], System::kDefaultColours[2],
                                   System::kDefaultColours[3]};
  // These match the "ibdim" default text "10 10 620 400" that LoadResources uses.
  int editorLeft = 10, editorTop = 10, editorWidth = 620, editorHeight = 400;
  std::array<Colour, 16> customColours = {};
  bool newProjectFlag = false;
};

// A function-local static is built on the first call, so System's static methods work even before
// any System object exists.
SystemState& State() {
  static SystemState state;
  return state;
}

// Rounds c to a multiple of 10, and a remainder of exactly 5 goes down. For example, 17 (r=7)
// becomes 20 and 15 (r=5) becomes 10. A negative c has r <= 0, so it always moves towards zero:
// -17 (r=-7) becomes -10.
bool SnapCoordinate(int32_t& c) {
  int32_t r = c % 10;  // truncating: the remainder takes the sign of c
  int32_t before = c;
  // At the top of the range the next multiple of 10 cannot be held: such a value goes down.
  if (r > 5 && c <= std::numeric_limits<int32_t>::max() - (10 - r))
    c += 10 - r;
  else
    c -= r;
  // True only when the value moved.
  return c != before;
}

}  // namespace

bool GetNewProjectFlag() { return State().newProjectFlag; }
void SetNewProjectFlag(bool on) { State().newProjectFlag = on; }

// The value of "licensee" is stored as the company name. Both reads are limited to 81 characters.
System::System() {
  SystemState& s = State();
  s.companyName = GetPrivateProfileString(kSection, "licensee", "", 81, kSettingsFile);
  s.userName = GetPrivateProfileString(kSection, "username", "", 81, kSettingsFile);
  s.printPageNumber = 0;
  s.newProjectFlag = true;
}

// Frees the fonts first, then replaces the whole state with defaults; this also clears the
// new-project flag.
void System::ResetState() {
  FreeResources();
  State() = SystemState();
}

const std::string& System::GetUserName() { return State().userName; }
const std::string& System::GetCompanyName() { return State().companyName; }

// An index outside 0..3 returns 0 rather than reading past the array.
Colour System::GetColour(int index) {
  if (index < 0 || index > 3) return 0;
  return State().colours[static_cast<std::size_t>(index)];
}

void System::LoadColours() {
  std::string sc = GetPrivateProfileString(kSection, "sc", "", 99, kSettingsFile);
  unsigned long v[4] = {0, 0, 0, 0};
  // %lx also accepts the "0x" prefix that SaveColours writes, so a saved line reads back.
  int n = std::sscanf(sc.c_str(), "%lx %lx %lx %lx", &v[0], &v[1], &v[2], &v[3]);
  auto& colours = State().colours;
  // All four values are needed. A line such as "0xA45151 0xFFFFFF" gives n=2, and all four colours
  // go back to the defaults.
  if (n == 4) {
    for (std::size_t i = 0; i < 4; ++i) colours[i] = static_cast<Colour>(v[i]);
    // Forces the top byte of colour 2 to 0x02; for example, 0xC0C0C0 is stored as 0x02C0C0C0. The
    // defaults in the other branch are not changed this way.
    colours[2] = (colours[2] & 0x00FFFFFFu) | 0x02000000u;  // palette-relative
  } else {
    for (std::size_t i = 0; i < 4; ++i) colours[i] = kDefaultColours[i];
  }
}

void System::SaveColours() {
  const auto& c = State().colours;
  char text[100];
  std::snprintf(text, sizeof text, "0x%lX 0x%lX 0x%lX 0x%lX", static_cast<unsigned long>(c[0]),
                static_cast<unsigned long>(c[1]), static_cast<unsigned long>(c[2]), static_cast<unsigned long>(c[3]));
  WritePrivateProfileString(kSection, "sc", text, kSettingsFile);
}

int System::ChooseColour(wxWindow* owner, int index) {
  SystemState& s = State();
  const ColourChooser& chooser = GetModelServices().colourChooser;
  // Without a chooser, or for a bad index, nothing is stored or saved.
  if (index < 0 || index > 3 || !chooser) return 0;
  Colour initial = s.colours[static_cast<std::size_t>(index)];
  // Colour 2 goes to the chooser with the same 0x02 top byte that LoadColours gives it.
  if (index == 2) initial = (initial & 0x00FFFFFFu) | 0x02000000u;
  Colour chosen = initial;
  // customColours is passed by reference, so the chooser can update the shared custom colours even
  // when the user cancels.
  if (!chooser(owner, initial, s.customColours, chosen)) return 0;
  s.colours[static_cast<std::size_t>(index)] = chosen;
  SaveColours();
  return -1;
}

// Returns a reference into the shared state; changes made through it last until ResetState.
std::array<Colour, 16>& System::GetCustomColours() { return State().customColours; }

void System::LoadResources() {
  SystemState& s = State();
  ClearDiagramFonts();
  // The length limit is 39. sscanf leaves a field unchanged when it cannot parse its number, so a
  // short or broken value keeps the earlier placement.
  std::string dim = GetPrivateProfileString(kSection, "ibdim", "10 10 620 400", 39, kSettingsFile);
  std::sscanf(dim.c_str(), "%d %d %d %d", &s.editorLeft, &s.editorTop, &s.editorWidth, &s.editorHeight);
}

void System::FreeResources() { ClearDiagramFonts(); }

void System::GetEditorWindowRect(Rect& r) {
  const SystemState& s = State();
  // Converts width and height into right and bottom: "10 10 620 400" gives {10, 10, 630, 410}.
  r = {s.editorLeft, s.editorTop, s.editorLeft + s.editorWidth, s.editorTop + s.editorHeight};
}

void System::SaveEditorWindowRect(int left, int top, int width, int height) {
  SystemState& s = State();
  // An unchanged placement causes no write to the settings file.
  if (left == s.editorLeft && top == s.editorTop && width == s.editorWidth && height == s.editorHeight) {
    return;
  }
  s.editorLeft = left;
  s.editorTop = top;
  s.editorWidth = width;
  s.editorHeight = height;
  char text[64];
  std::snprintf(text, sizeof text, "%d %d %d %d", left, top, width, height);
  WritePrivateProfileString(kSection, "ibdim", text, kSettingsFile);
}

int System::GetPrintPageNumber() { return State().printPageNumber; }
void System::SetPrintPageNumber(int page) { State().printPageNumber = page; }

bool System::SnapToGrid(Point& p) {
  // Both coordinates are snapped before the results are combined, so the || below cannot skip the
  // y snap.
  bool movedX = SnapCoordinate(p.x);
  bool movedY = SnapCoordinate(p.y);
  return movedX || movedY;
}

bool System::SnapRectToGrid(Rect& r) {
  Rect before = r;
  Point topLeft{r.left, r.top};
  Point bottomRight{r.right, r.bottom};
  SnapToGrid(topLeft);
  SnapToGrid(bottomRight);
  r = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  // Snapping can shrink the rectangle. {4,0,15,10} snaps to {0,0,10,10}; its width of 10 is less
  // than 11, so the right edge moves to 20. Then {0,0,28,10} snaps to a width of 30, which is 3
  // steps (odd), so the right edge becomes 40.
  if (r.Width() < before.Width()) r.right += 10;
  if ((r.Width() / 10) % 2 != 0) r.right += 10;  // an even number of grid steps
  // The bottom is raised only when it lies above the top, so a height of 0 is kept.
  if (r.bottom < r.top) r.bottom += 10;
  // True when any edge differs from the input.
  return !(r == before);
}
