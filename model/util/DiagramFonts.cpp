// The diagram font table, filled on first use.
#include "model/util/DiagramFonts.h"

#include <wx/font.h>
#include <array>
#include <memory>

#include "model/util/ReportMessage.h"

namespace {

struct FontSpec {
  const char* face;
  int height;
  bool italic;
  bool underlined;
};

// Slots 0 to 6: the standard diagram fonts (normal weight).
constexpr FontSpec kStandardFonts[7] = {
    {"Arial", 60, false, false},       {"Arial", 60, false, false}, {"Arial", 32, false, false},
    {"Courier New", 12, false, false}, {"Arial", 40, false, false}, {"Arial", 60, true, false},
    {"Arial", 60, false, true},
};

// Program-wide: the table and which standard slots were already tried.
struct FontTable {
  // Only this file touches the table, and only slots 0 to 6 are ever filled here, so slots 7 to 9
  // stay null.
  std::array<std::unique_ptr<wxFont>, kDiagramFontSlots> fonts;
  // Set on the first attempt whether or not it succeeds, so a font that cannot be made is reported
  // once and its slot answers null until ClearDiagramFonts.
  std::array<bool, kDiagramFontSlots> tried = {};
  unsigned generation = 0;
};

FontTable& Table() {
  static FontTable table;
  return table;
}

}  // namespace

wxFont* GetDiagramFont(int slot) {
  if (slot < 0 || slot >= kDiagramFontSlots) return nullptr;
  FontTable& t = Table();
  auto i = static_cast<std::size_t>(slot);
  // A slot that already holds a font, or has already failed, skips the build and only answers what
  // the table holds.
  if (!t.fonts[i] && slot < 7 && !t.tried[i]) {
    t.tried[i] = true;
    const FontSpec& spec = kStandardFonts[i];
    // The size is given as a pixel height with width 0, which leaves the width to the font.
    wxFontInfo info(wxSize(0, spec.height));
    info.FaceName(spec.face).Italic(spec.italic).Underlined(spec.underlined);
    // Only Courier New starts with 'C' in the table, so the fixed-pitch family goes to it and the
    // sans-serif family to the Arial slots.
    info.Family(spec.face[0] == 'C' ? wxFONTFAMILY_MODERN : wxFONTFAMILY_SWISS);
    auto font = std::make_unique<wxFont>(info);
    if (font->IsOk())
      t.fonts[i] = std::move(font);
    else
      ReportResourceMessage(kLevelError, 20);
  }
  return t.fonts[i].get();
}

void ClearDiagramFonts() {
  FontTable& t = Table();
  for (auto& f : t.fonts) f.reset();
  t.tried.fill(false);
  // Clearing resets the tried flags too, so slots 0 to 6 are built again and may be reported
  // again.
  ++t.generation;
}

unsigned DiagramFontsGeneration() { return Table().generation; }
