// The diagram font table: ten slots shared by the class icons, the text elements and the slate.
#pragma once

class wxDC;
class wxFont;

constexpr int kDiagramFontSlots = 10;
constexpr int kRoleTextFontSlot = 1;
constexpr int kAnnotationFontSlot = 2;

// Empties every slot.
void ClearDiagramFonts();
// Replaces the font of a slot below 10; other slots: nothing.
void SetDiagramFont(int slot, const wxFont& font);
// The slot's font, or null when the slot is empty or out of range.
const wxFont* GetDiagramFont(int slot);
// Selects the slot's font into the context and answers the previous one; answers an invalid
// font and selects nothing when the slot is empty.
wxFont SelectDiagramFont(wxDC& dc, int slot);
// Empties every slot (at shutdown).
void DeleteDiagramFonts();
// Fills slots 0 to 6 with the standard faces (Arial, Courier New for slot 3); a font that
// cannot be made is reported ("Font creation failed") and its slot stays empty.
void CreateStandardDiagramFonts();
