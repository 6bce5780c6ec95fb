// SPDX-License-Identifier: GPL-3.0-or-later
// The smaller windows of the main window (the inflow window, the field
// window, the help): where they open, and that they stay above the main
// window while open: each is made with the main window as its parent and
// the window type of a dialog (Qt::Dialog), since on X11 only such windows
// are transient for their parent, which the window manager keeps them
// above; a plain window (Qt::Window) drops behind the main window as soon
// as the main window is clicked.
#pragma once

#include <QtGlobal>

class QWidget;

namespace tarvinel {

// Shows `window`, raised and active. The first time, and whenever it would
// cover the main window's controls (left of or above its chart), it opens
// beside the main window where the screen has room, else over the main
// window's chart, at its top-left corner.
void showBeside(QWidget& window, const QWidget& main);

// The step of the program's scale, as a factor (1 at 100 %): the size a
// smaller window made now takes is its size at 100 % times this.
[[nodiscard]] double programScale() noexcept;
void setProgramScale(double scale) noexcept;

}  // namespace tarvinel
