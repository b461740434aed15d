// The font slots the text elements use, and selecting a slot's font into a context.
#pragma once

class wxDC;
class wxFont;

constexpr int kRoleTextFontSlot = 1;
constexpr int kAnnotationFontSlot = 2;

// Selects the slot's font (model/util/DiagramFonts.h) into the context and answers the previous
// one; answers an invalid font and selects nothing when the slot is empty.
wxFont SelectDiagramFont(wxDC& dc, int slot);
