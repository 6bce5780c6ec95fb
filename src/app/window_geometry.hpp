// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window's additions stand, in the window's pixels, clear of
// every control of the layout and of the note at the bottom: the chart's
// place, the advance-recession diagram below it on its columns and the
// evaluation panel right of the output boxes. An exported picture puts the
// same pieces at the same places, so the window and the batch driver hand
// these to the export.
#pragma once

#include <QRect>

#include "export/lesson_picture.hpp"

namespace tarvinel::window_places {

inline constexpr QRect kChart{207, 145, 951, 390};
inline constexpr QRect kDiagram{207, 545, 951, 170};
inline constexpr QRect kPanel{600, 5, 630, 135};
inline constexpr PicturePlaces kPicture{kChart, kDiagram, kPanel};

}  // namespace tarvinel::window_places
