// SPDX-License-Identifier: GPL-3.0-or-later
// tarvinel-batch: runs a lesson script through the window's handlers without
// a display and prints what the window would show as JSON lines.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <QFont>
#include <QGuiApplication>
#include <memory>
#include <optional>
#include <variant>

#include "batch/command_line.hpp"
#include "export/lesson_files.hpp"
#include "batch/runner.hpp"
#include "batch/script.hpp"
#include "core/number_format.hpp"
#include "model/lesson/lesson_file.hpp"
#include "view/qt/system_locale.hpp"
#include "tarvinel_version.hpp"
#include "view/qt/window_font.hpp"
#include "export/window_places.hpp"

namespace {

constexpr int kScriptRan = 0;
constexpr int kOutputFailed = 1;
constexpr int kNothingRun = 2;

bool readAll(std::istream& in, std::string& text)
{
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Reads the whole file; 0, or the errno of the step that failed, so that the
// user learns why ("No such file or directory", "Is a directory", ...).
int readFile(const std::string& path, std::string& text)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return errno;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    const int error = std::ferror(file) == 0 ? 0 : errno != 0 ? errno : EIO;
    std::fclose(file);
    return error;
}

bool writesFiles(const tarvinel::Script& script)
{
    for (const tarvinel::ScriptCommand& command : script.commands) {
        if (std::holds_alternative<tarvinel::SaveCommand>(command) ||
            std::holds_alternative<tarvinel::RecordCommand>(command))
            return true;
    }
    return false;
}

// Qt's own notes (a runtime folder not set, a font not found) are no
// business of a script's reader: the driver's standard error carries its
// own messages. Qt's critical and fatal messages still come through.
void quietQtNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << qPrintable(qFormatLogMessage(type, context, message)) << '\n';
}

// Pictures are drawn by Qt GUI on its offscreen platform, which needs no
// display whatever the environment names. Only a script that writes files
// pays for starting it.
struct Drawing {
    Drawing()
    {
        qInstallMessageHandler(quietQtNotes);
        static char name[] = "tarvinel-batch";
        static char platformOption[] = "-platform";
        static char platform[] = "offscreen";
        static char* argv[] = {name, platformOption, platform, nullptr};
        static int argc = 3;
        application = std::make_unique<QGuiApplication>(argc, argv);
        files = std::make_unique<tarvinel::LessonFiles>(tarvinel::windowFont(), tarvinel::window_places::kPicture);
    }
    std::unique_ptr<QGuiApplication> application;
    std::unique_ptr<tarvinel::LessonFiles> files;
};

}  // namespace

int main(int argc, char** argv)
{
    using namespace tarvinel;
    std::ios::sync_with_stdio(false);

    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    CommandLine commandLine;
    try {
        commandLine = parseCommandLine(args);
    } catch (const UsageError& e) {
        std::cerr << "tarvinel-batch: " << e.what() << "\nTry 'tarvinel-batch --help' for more information.\n";
        return kNothingRun;
    }
    if (commandLine.help || commandLine.version) {
        if (commandLine.help) {
            std::cout << usageText();
        } else {
            std::cout << "tarvinel-batch " << kVersion << '\n';
        }
        std::cout.flush();
        return std::cout ? kScriptRan : kOutputFailed;
    }

    // The separators are the window's: the regional settings, unless the
    // command line names others.
    loadSystemNumberFormat();
    if (commandLine.decimalSeparator) numberFormat().DecimalSeparator = *commandLine.decimalSeparator;
    if (commandLine.thousandSeparator) numberFormat().ThousandSeparator = *commandLine.thousandSeparator;

    std::string text;
    std::string source = "standard input";
    if (commandLine.scriptPath) {
        source = *commandLine.scriptPath;
        if (const int error = readFile(source, text); error != 0) {
            std::cerr << "tarvinel-batch: cannot read the script '" << source << "': " << std::strerror(error) << '\n';
            return kNothingRun;
        }
    } else if (!readAll(std::cin, text)) {
        std::cerr << "tarvinel-batch: cannot read the script from standard input\n";
        return kNothingRun;
    }

    const Script script = parseScript(text);
    if (!script.problems.empty()) {
        // Every bad line at once, so that one round of corrections is enough;
        // a file that is no script at all is cut short.
        constexpr std::size_t kShown = 20;
        for (std::size_t i = 0; i < script.problems.size() && i < kShown; ++i) {
            std::cerr << "tarvinel-batch: " << source << ", line " << script.problems[i].line << ": "
                      << script.problems[i].message << '\n';
        }
        if (script.problems.size() > kShown) {
            std::cerr << "tarvinel-batch: " << source << ": " << script.problems.size() - kShown << " more bad lines\n";
        }
        std::cerr << "tarvinel-batch: nothing was run\n";
        return kNothingRun;
    }

    // The lesson of --lesson is read whole before anything runs.
    std::optional<LessonDocument> lesson;
    if (commandLine.lessonPath) {
        try {
            lesson = readLessonFile(*commandLine.lessonPath);
        } catch (const LessonFileError& e) {
            std::cerr << "tarvinel-batch: " << e.what() << "\ntarvinel-batch: nothing was run\n";
            return kNothingRun;
        }
    }

    std::optional<Drawing> drawing;
    if (writesFiles(script)) drawing.emplace();
    BatchRunner runner(std::cout, drawing ? drawing->files.get() : nullptr);
    runner.start();
    if (lesson) runner.openLesson(*lesson);
    runner.run(script.commands);
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "tarvinel-batch: the output could not be written\n";
        return kOutputFailed;
    }
    return kScriptRan;
}
