// System: the program-wide settings read from "tessary.ini" ([System] section) and the shared
// drawing resources (colours, editor placement, print page, grid snapping).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/seams/ColourChooser.h"
#include "model/util/Geometry.h"
#include "zeps/Pobject.h"

class wxWindow;

// The settings file, named without a directory (it lives in the settings directory).
inline constexpr const char* kSettingsFile = "tessary.ini";

class System : public Pobject {
public:
  static constexpr int16_t kClassId = 10;
  static constexpr Colour kDefaultColours[4] = {0xA45151, 0xFFFFFF, 0xC0C0C0, 0xD6ABAB};

  // Reads "licensee" and "username" of [System]; printPageNumber 0; sets the new-project flag.
  System();

  int16_t GetClassId() const override { return kClassId; }
  const char* GetClassName() const override { return "System"; }
  virtual const char* GetSectionName() const { return "System"; }
  virtual bool IsModified() const { return false; }

  static const std::string& GetUserName();
  static const std::string& GetCompanyName();

  static Colour GetColour(int index);
  static void LoadColours();
  static void SaveColours();
  // -1 when the user chose a colour (stored and saved), 0 on Cancel or without a chooser.
  static int ChooseColour(wxWindow* owner, int index);
  static std::array<Colour, 16>& GetCustomColours();

  // Forgets the diagram fonts (made again on first use) and reads
  // the editor placement ([System] "ibdim").
  static void LoadResources();
  static void FreeResources();

  static void GetEditorWindowRect(Rect& r);
  static void SaveEditorWindowRect(int left, int top, int width, int height);

  static int GetPrintPageNumber();
  static void SetPrintPageNumber(int page);

  static bool SnapToGrid(Point& p);
  static bool SnapRectToGrid(Rect& r);

  // Tests: back to the state before any System was made.
  static void ResetState();

protected:
  // Stream constructor: reads nothing from the settings file.
  explicit System(ObjInputStream*) {}
};

// The program-wide new-project flag (set by System at start-up, cleared by a confirmed new
// project).
bool GetNewProjectFlag();
void SetNewProjectFlag(bool on);
