// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_options.hpp"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "tarvinel_version.hpp"

namespace tarvinel {

namespace {

constexpr int kSuccess = 0;
constexpr int kBadCommandLine = 2;

const QCommandLineOption& helpOption()
{
    static const QCommandLineOption option({QStringLiteral("h"), QStringLiteral("help")},
                                           QStringLiteral("Print this help and exit."));
    return option;
}

const QCommandLineOption& versionOption()
{
    static const QCommandLineOption option({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Print the version and exit."));
    return option;
}

void describe(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Tarvinel: the phases of a furrow or border irrigation, simulated in a window.\n"
                       "The boxes read numbers with the decimal mark of LC_ALL, LC_NUMERIC or LANG;\n"
                       "the default texts are written with that mark.\n"
                       "Ctrl+O opens a lesson, Ctrl+S saves it, Ctrl+E saves the picture;\n"
                       "F1 shows the version and the licence, Ctrl+Q quits; Ctrl++ and Ctrl+- scale\n"
                       "the window, Ctrl+0 gives it its own size."));
    // "-platform" is one option, as Qt reads it, not the letters -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(helpOption());
    parser.addOption(versionOption());
    parser.addPositionalArgument(QStringLiteral("LESSON"), QStringLiteral("a lesson file (.tarvinel) to open"),
                                 QStringLiteral("[LESSON]"));
}

void print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

}  // namespace

std::optional<int> answerInformationOptions(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    describe(parser);
    // Errors wait for refuseUnknownArguments, which knows what Qt took.
    (void)parser.parse(arguments);
    if (parser.isSet(helpOption())) {
        // The help text names the program from the application's arguments.
        int count = argc;
        const QCoreApplication core(count, argv);
        print(stdout, parser.helpText());
        return kSuccess;
    }
    if (parser.isSet(versionOption())) {
        print(stdout, QStringLiteral("tarvinel %1\n").arg(QLatin1String(kVersion)));
        return kSuccess;
    }
    return std::nullopt;
}

std::optional<int> refuseUnknownArguments(const QStringList& arguments, QString* lessonFile)
{
    QCommandLineParser parser;
    describe(parser);
    QString problem;
    if (!parser.parse(arguments)) {
        problem = parser.errorText();
    } else if (parser.positionalArguments().size() > 1) {
        problem = QStringLiteral("Unexpected argument '%1': one lesson file at most.")
                      .arg(parser.positionalArguments().at(1));
    } else if (parser.positionalArguments().size() == 1) {
        if (lessonFile == nullptr) {
            problem = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst());
        } else {
            *lessonFile = parser.positionalArguments().constFirst();
        }
    }
    if (problem.isEmpty()) return std::nullopt;
    print(stderr, QStringLiteral("tarvinel: %1\nTry 'tarvinel --help' for more information.\n").arg(problem));
    return kBadCommandLine;
}

}  // namespace tarvinel
