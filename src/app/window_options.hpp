// SPDX-License-Identifier: GPL-3.0-or-later
// The window's command line: --help and --version, the options every Qt
// program takes, and one lesson file to open (tarvinel LESSON.tarvinel).
#pragma once

#include <QStringList>
#include <optional>

namespace tarvinel {

// Answers --help or --version, before any display is needed: prints the
// text on standard output and gives the exit status. Otherwise nothing.
// Qt's own options (-platform, -style, ...) are not known yet at this point
// and pass through.
[[nodiscard]] std::optional<int> answerInformationOptions(int argc, char** argv);

// Checks the arguments that the QApplication left (it takes its own out):
// an unknown option, or an argument beyond the one lesson file, is reported
// on standard error with the exit status 2. Otherwise nothing, and the
// lesson file named, if any, is put into `lessonFile` (without it, any
// argument is refused).
[[nodiscard]] std::optional<int> refuseUnknownArguments(const QStringList& arguments, QString* lessonFile = nullptr);

}  // namespace tarvinel
