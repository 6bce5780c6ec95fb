// SPDX-License-Identifier: GPL-3.0-or-later
// The modal box that reports an error escaped from a handler.
//
// The guard around the event handlers calls reportError(); the box runs its
// own event loop, so repaints and timer ticks go on while it is open.
#pragma once

#include <exception>
#include <string>

#include <QString>

class QWidget;

namespace tarvinel {

// The title of the program's boxes, derived from the executable's file name
// ("Tarvinel").
[[nodiscard]] QString boxTitle();

// Shows `message` as plain text in an application-modal box captioned
// `title`, with the critical icon and one OK button, and returns when the
// user closes it; `hint`, when not empty, stands below the message as plain
// text. The box belongs to `owner`, or to the active window when `owner` is
// null.
void showErrorBox(QWidget* owner, const QString& title, const QString& message, const QString& hint = {});

// Reports an error: releases a mouse grab in force, then shows the error's
// report message (view/error_report.hpp) in the box, captioned with the
// title derived from the executable's file name.
void reportError(const std::exception& error);
// The same, with `hint` (UTF-8) below the message: in Portuguese, the input
// that likely caused the error and what to do about it.
void reportErrorWithHint(const std::exception& error, const std::string& hint);

}  // namespace tarvinel
