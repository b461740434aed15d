// The diagram font table.
#include "model/elements/DiagramFonts.h"

#include <wx/dc.h>
#include <wx/font.h>

#include "model/elements/ElementReport.h"

namespace {
wxFont* Slots() {
  static wxFont slots[kDiagramFontSlots];
  return slots;
}

// Heights are logical units: a cell height includes the internal leading (about 13 % of the
// cell for these faces), a character height does not; the font is made by its em height.
wxFont MakeFont(const char* face, int height, bool cellHeight, bool italic, bool underlined) {
  int em = cellHeight ? height * 1000 / 1149 : height;
  wxFontInfo info(wxSize(0, em));
  info.FaceName(face).Weight(400).Italic(italic).Underlined(underlined);
  return wxFont(info);
}
} // namespace

void ClearDiagramFonts() {
  for (int i = 0; i < kDiagramFontSlots; ++i) Slots()[i] = wxNullFont;
}

void SetDiagramFont(int slot, const wxFont& font) {
  if (slot < 0 || slot >= kDiagramFontSlots) return;
  Slots()[slot] = font;
}

const wxFont* GetDiagramFont(int slot) {
  if (slot < 0 || slot >= kDiagramFontSlots || !Slots()[slot].IsOk()) return nullptr;
  return &Slots()[slot];
}

wxFont SelectDiagramFont(wxDC& dc, int slot) {
  const wxFont* font = GetDiagramFont(slot);
  if (font == nullptr) return wxNullFont;
  wxFont previous = dc.GetFont();
  dc.SetFont(*font);
  return previous;
}

void DeleteDiagramFonts() { ClearDiagramFonts(); }

void CreateStandardDiagramFonts() {
  struct Spec {
    const char* face;
    int height;
    bool cell;
    bool italic;
    bool underlined;
  };
  static const Spec specs[7] = {
      {"Arial", 60, true, false, false},      {"Arial", 60, true, false, false},
      {"Arial", 32, false, false, false},     {"Courier New", 12, false, false, false},
      {"Arial", 40, true, false, false},      {"Arial", 60, true, true, false},
      {"Arial", 60, true, false, true},
  };
  for (int slot = 0; slot < 7; ++slot) {
    const Spec& s = specs[slot];
    wxFont font = MakeFont(s.face, s.height, s.cell, s.italic, s.underlined);
    if (!font.IsOk()) {
      ShowResourceMessage(20); // "Font creation failed"
      continue;
    }
    SetDiagramFont(slot, font);
  }
}
