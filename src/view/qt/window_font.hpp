// SPDX-License-Identifier: GPL-3.0-or-later
// The window's font: Tahoma, 11 pixels high. The window draws every text in
// it, and so does every picture exported of the window, with or without a
// display.
#pragma once

#include <QFont>

namespace tarvinel {

// Tahoma, 11 pixels high, where the system has it: installed as a font, or
// as the copy Debian's fonts-wine keeps outside the font path (added to the
// application's fonts on the first call). A close sans-serif font elsewhere.
// Needs a QGuiApplication.
[[nodiscard]] QFont windowFont();

}  // namespace tarvinel
