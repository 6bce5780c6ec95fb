// SPDX-License-Identifier: GPL-3.0-or-later
// Program start: the command line, the application and its identity, Qt's
// own texts in Portuguese, the number format from the user's regional
// settings, the window with its creation handler, the event loop.
#include <QApplication>
#include <QScreen>

#include "app/app_identity.hpp"
#include "app/lesson_view.hpp"
#include "app/main_window.hpp"
#include "model/lesson/session.hpp"
#include "view/qt/error_box.hpp"
#include "view/qt/system_locale.hpp"
#include "view/qt/window_font.hpp"
#include "export/window_places.hpp"
#include "app/window_options.hpp"
#include "view/core/window_scale.hpp"

int main(int argc, char** argv)
{
    // --help and --version answer without a display.
    if (const auto status = tarvinel::answerInformationOptions(argc, argv)) return *status;

    // The layout is in pixels at 96 dpi; on a screen of higher density Qt
    // scales it as a whole by the desktop's factor (Xft.dpi, QT_SCALE_FACTOR,
    // QT_SCREEN_SCALE_FACTORS), and the painters draw sharp at that scale.
    QApplication app(argc, argv);
    QString lessonFile;
    if (const auto status = tarvinel::refuseUnknownArguments(QCoreApplication::arguments(), &lessonFile))
        return *status;
    tarvinel::setApplicationIdentity();
    tarvinel::installQtTranslations();
    QApplication::setFont(tarvinel::windowFont());

    tarvinel::loadSystemNumberFormat();
    tarvinel::NumberFormatRefresher refresher;
    QCoreApplication::instance()->installEventFilter(&refresher);

    // The one simulation state and chart of the program's run.
    tarvinel::SimulationCore core;
    tarvinel::MainWindow window(core, tarvinel::MainWindow::HintedReporter(&tarvinel::reportErrorWithHint));
    window.create();  // an error is reported before the window opens

    // The largest step of the window's scale that the screen takes, its
    // panels and the window's frame allowed for: 100 % or more unless the
    // screen is smaller than that.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        namespace places = tarvinel::window_places;
        const QRect available = screen->availableGeometry();
        window.setScaleStep(tarvinel::openingStep({available.width(), available.height()},
                                                  {places::kLayout.width(), places::kLayout.height()},
                                                  {places::kFrameAllowance.width(), places::kFrameAllowance.height()}));
        QRect frame = window.frameGeometry();
        frame.moveCenter(available.center());
        window.move(frame.topLeft());
    }
    window.show();
    // A lesson named on the command line opens as Abrir would open it.
    if (!lessonFile.isEmpty()) window.lessonView().openFile(lessonFile);
    return QApplication::exec();
}
