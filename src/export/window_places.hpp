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

// The column of buttons below the parameter boxes, left of the chart: the
// button that keeps a run, then, after a gap, one button every 31 pixels.
// Room is left for three more above the note at the bottom (kNote).
inline constexpr QRect kKeepButton{8, 455, 193, 25};
enum class ColumnButton { SaveImage, ExportData, Report, Inflow, FieldData };
[[nodiscard]] constexpr QRect columnButton(ColumnButton button) noexcept
{
    return {kKeepButton.left(), 491 + 31 * static_cast<int>(button), kKeepButton.width(), kKeepButton.height()};
}

// The lesson's menu button and its title beside it, above the buttons of
// the layout; the lesson's note for the students across the bottom.
inline constexpr QRect kLessonMenuButton{8, 20, 98, 25};
inline constexpr QRect kLessonTitle{112, 20, 228, 25};
inline constexpr QRect kNote{8, 740, 1222, 42};
// What the inflow gives, below the output boxes, above the chart.
inline constexpr QRect kInflowSummary{345, 101, 250, 38};

}  // namespace tarvinel::window_places
