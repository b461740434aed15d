// Selecting a diagram font into a device context.
#include "model/elements/FontSelect.h"

#include <wx/dc.h>
#include <wx/font.h>

#include "model/util/DiagramFonts.h"

wxFont SelectDiagramFont(wxDC& dc, int slot) {
  const wxFont* font = GetDiagramFont(slot);
  if (font == nullptr) return wxNullFont;
  wxFont previous = dc.GetFont();
  dc.SetFont(*font);
  return previous;
}
