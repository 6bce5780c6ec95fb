// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window's additions stand, in the layout's pixels, clear of
// every control of the layout and of the note at the bottom: the chart's
// place, the advance-recession diagram below it on its columns and the
// evaluation panel right of the output boxes. An exported picture puts the
// same pieces at the same places, so the window and the batch driver hand
// these to the export. The window's own size is the layout's: every place
// here, and every control's, is a place of the layout, shown at the
// window's scale (view/core/window_scale.hpp).
#pragma once

#include <QRect>
#include <QSize>

#include "export/lesson_picture.hpp"

namespace tarvinel::window_places {

inline constexpr QSize kLayout{1234, 786};
// What the window manager adds around the window, allowed for when the
// window's opening size is chosen before it is framed: a title bar and
// borders, more than most window managers take.
inline constexpr QSize kFrameAllowance{16, 48};

inline constexpr QRect kChart{207, 145, 951, 390};
inline constexpr QRect kDiagram{207, 545, 951, 170};
inline constexpr QRect kPanel{600, 5, 630, 135};
inline constexpr PicturePlaces kPicture{kChart, kDiagram, kPanel};

}  // namespace tarvinel::window_places
