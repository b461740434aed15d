// The colour and the colour dialog as the model knows them: the settings object keeps colours,
// and the application installs the dialog in the model's services.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

class wxWindow;

// A colour as 0x00BBGGRR; a high byte of 2 marks a palette-relative colour.
using Colour = uint32_t;

// The colour dialog as System needs it (installed by the application, faked by tests):
// initial colour and the sixteen custom colours in; true with chosen set on OK.
using ColourChooser =
    std::function<bool(wxWindow* owner, Colour initial, std::array<Colour, 16>& custom, Colour& chosen)>;
