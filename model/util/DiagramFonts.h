// The diagram font table: ten slots of fonts shared by every drawing; slots 0 to 6 hold the
// standard diagram fonts, made on first use so that nothing needs a display before drawing.
#pragma once

#include <memory>

class wxFont;

inline constexpr int kDiagramFontSlots = 10;

// The font of the slot (made on first use for slots 0 to 6), or null for an empty slot or one
// whose font could not be made (reported once with string 20).
wxFont* GetDiagramFont(int slot);
// Deletes every font; slots 0 to 6 are made again on next use.
void ClearDiagramFonts();
// Counts the clearings: what was measured with the fonts holds while it is unchanged.
unsigned DiagramFontsGeneration();
