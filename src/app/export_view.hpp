// SPDX-License-Identifier: GPL-3.0-or-later
// Export for lessons from the window: three buttons below the parameter
// boxes and the same three commands on the chart's context menu (a right
// click that does not drag), Ctrl+E for the picture.
//
//   SALVAR IMAGEM...   the chart with the diagram and the evaluation panel,
//                      as PNG or SVG by the extension of the name chosen
//   EXPORTAR DADOS...  the current depth profile as CSV
//   RELATÓRIO PDF...   the one-page report
//
// What is written is what the window shows at that moment, drawn by the
// window's painters; nothing of the simulation changes. A file is written
// whole or not at all; a failure is reported in a box that names the file
// and the reason.
#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <functional>
#include <string>
#include <utility>

#include "core/export_format.hpp"
#include "export/lesson_files.hpp"
#include "model/lesson/lesson_source.hpp"
#include "model/lesson/session.hpp"
#include "export/window_places.hpp"

class QMenu;
class QWidget;

namespace tarvinel {

class ChartWidget;
class EventAnimation;

class ExportView final : public QObject {
    Q_OBJECT

public:
    // Where the buttons stand: below the button that keeps a run.
    static constexpr QRect kImageButtonPlace = window_places::columnButton(window_places::ColumnButton::SaveImage);
    static constexpr QRect kDataButtonPlace = window_places::columnButton(window_places::ColumnButton::ExportData);
    static constexpr QRect kReportButtonPlace = window_places::columnButton(window_places::ColumnButton::Report);

    // What a command writes.
    enum class Kind { Image, Data, Report };
    // Asks where to write; an empty name cancels. The window asks with a
    // file dialog; tests answer at once.
    using FileChooser = std::function<QString(Kind kind, const QString& suggestion)>;
    // Shows a failure to write; the window shows a modal box.
    using FailureReporter = std::function<void(const QString& message)>;
    // The title and the note of the lesson the window holds, for the report.
    using LessonWords = std::function<std::pair<std::string, std::string>()>;

    // Builds the buttons as children of `window`, their tab stops after
    // `lastTabStop`, and the chart's context menu. `session` must outlive
    // it.
    ExportView(const Session& session, ChartWidget& chart, QWidget& window, QWidget* lastTabStop);

    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
    void setFailureReporter(FailureReporter reporter) { reporter_ = std::move(reporter); }
    void setLessonWords(LessonWords words) { words_ = std::move(words); }
    // The computed event animated now, if any: an export shows it.
    using ShownEvent = std::function<const EventAnimation*()>;
    void setShownEvent(ShownEvent event) { event_ = std::move(event); }

    // The three commands: ask for a file, then write it.
    void saveImage() { run(Kind::Image); }
    void exportData() { run(Kind::Data); }
    void saveReport() { run(Kind::Report); }

    // Writes the window as it stands into `path` in `format`; false, with
    // the failure reported, when the file could not be written.
    bool writeTo(const QString& path, ExportFormat format);

    [[nodiscard]] QMenu& chartMenu() const noexcept { return *menu_; }

private:
    void run(Kind kind);

    const Session& session_;
    QWidget& window_;
    LessonFiles files_;
    FileChooser chooser_;
    FailureReporter reporter_;
    LessonWords words_;
    ShownEvent event_;
    QString lastFolder_;  // where the last file was written, for the next dialog
    QMenu* menu_ = nullptr;
};

}  // namespace tarvinel
