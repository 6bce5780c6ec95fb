// SPDX-License-Identifier: GPL-3.0-or-later
// The help window that F1 opens: the user's guide in Portuguese
// (docs/guia-do-usuario.md) with its pictures, compiled into the program as
// Qt resources under :/help/, shown as Markdown. Its top line gives the
// version and the licence, and its button "Sobre" opens the About box.
#pragma once

class QWidget;

namespace tarvinel {

// The resource that holds the guide, and the folder of its pictures.
inline constexpr const char* kHelpGuide = ":/help/guia-do-usuario.md";
inline constexpr const char* kHelpFolder = ":/help";

// Shows the help window of `parent`, a window of its own beside it: made
// the first time (object name "HelpWindow", its text browser "HelpText"),
// raised and activated after that. Not modal: the run goes on behind it.
// Returns the window.
QWidget* showHelpWindow(QWidget* parent);

}  // namespace tarvinel
