// Where the inbuilt editor opens: the stored rectangle when it shows on a monitor, else the
// top-left corner of the desktop. Free of widgets so that it runs without a display.
#pragma once

#include <vector>

#include "model/util/Geometry.h"

// The rectangle an editor opens with when the stored one lies on no monitor.
inline constexpr Rect kEditorFallbackRect{0, 0, 640, 460};

// stored and monitors as left, top, right, bottom; a stored rectangle without area lies on no
// monitor.
Rect PlaceEditorWindow(const Rect& stored, const std::vector<Rect>& monitors);
