// SPDX-License-Identifier: GPL-3.0-or-later
// Who the program is to the desktop: its version, the name of its desktop
// entry, its icon, and the About box that says what it is for.
#pragma once

class QIcon;
class QWidget;

namespace tarvinel {

// Sets the application's version, its desktop file name (the application
// id, by which a Wayland compositor or a task bar finds the menu entry and
// the icon) and the icon every window of the program shows. Call it once,
// after the QApplication is created and before the window is.
void setApplicationIdentity();

// Loads Qt's own texts in Brazilian Portuguese (Debian's
// qt6-translations-l10n), so that the buttons and labels Qt writes itself --
// the file dialogs', the message boxes' ("Salvar", "Cancelar") -- speak the
// window's language whatever the desktop's. Call it once, after the
// QApplication is created and before any dialog opens. False when the
// translations are not installed; Qt's English texts stay then.
bool installQtTranslations();

// The icon: the installed one from the icon theme (hicolor), or else the
// copy compiled into the program, so a build run from its folder has it too.
[[nodiscard]] QIcon applicationIcon();

// The About box, modal over `parent`: the version, what the program is for
// and its licence, in Portuguese like the window.
void showAboutBox(QWidget* parent);

}  // namespace tarvinel
