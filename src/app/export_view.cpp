// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/export_view.hpp"

#include <tuple>

#include "export/window_places.hpp"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>

#include "view/qt/chart_widget.hpp"
#include "view/qt/error_box.hpp"

namespace tarvinel {

namespace {

// One key sequence serves both the window's QShortcut and the menu item's shortcut, so the key and
// the shortcut text shown in the menu always agree.
const QKeySequence kImageShortcut(Qt::CTRL | Qt::Key_E);

// The words of one export kind. Every button, menu item, dialog and default name reads its text
// from here, so a kind's texts change in one place.
struct KindText {
    const char* caption;  // the button's
    const char* item;     // the context menu's
    const char* hint;
    const char* dialogTitle;
    const char* filter;
    // The default file name. Its suffix is also the extension withExtension adds when a chosen
    // name lacks a fitting one.
    const char* suggestion;
};

// Returns one of three function-local statics, so the reference stays valid for the program's
// whole run. Report breaks out of the switch to the final return, which also catches any value
// outside the enumeration.
const KindText& textOf(ExportView::Kind kind)
{
    static const KindText kImage{
        "SALVAR IMAGEM…",
        "Salvar imagem…",
        "Salva o gráfico com o diagrama de avanço e recessão e a avaliação, como são mostrados, em PNG ou SVG "
        "(Ctrl+E).",
        "Salvar imagem",
        "Imagens (*.png *.svg)",
        "tarvinel.png"};
    static const KindText kData{"EXPORTAR DADOS…",
                                "Exportar dados…",
                                "Exporta o perfil atual em CSV, uma linha por estação: tempos de avanço, recessão e "
                                "oportunidade, lâmina infiltrada e sua diferença para a IRN.",
                                "Exportar dados",
                                "Planilhas CSV (*.csv)",
                                "tarvinel.csv"};
    static const KindText kReport{"RELATÓRIO PDF…",
                                  "Relatório PDF…",
                                  "Gera uma página A4 com os parâmetros, os tempos, o gráfico, o diagrama e a "
                                  "avaliação.",
                                  "Relatório PDF",
                                  "Documentos PDF (*.pdf)",
                                  "tarvinel.pdf"};
    switch (kind) {
    case ExportView::Kind::Image: return kImage;
    case ExportView::Kind::Data: return kData;
    case ExportView::Kind::Report: break;
    }
    return kReport;
}

// Whether a format recognised from the extension belongs to the kind: an image takes PNG or SVG,
// data only CSV, a report only PDF; any other value fits nothing.
bool fits(ExportView::Kind kind, ExportFormat format)
{
    switch (kind) {
    case ExportView::Kind::Image: return format == ExportFormat::Png || format == ExportFormat::Svg;
    case ExportView::Kind::Data: return format == ExportFormat::Csv;
    case ExportView::Kind::Report: return format == ExportFormat::Pdf;
    }
    return false;
}

// The message of a failure, as the box shows it.
QString failureMessage(const ExportError& error)
{
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.")
        .arg(QString::fromStdString(error.file()), QString::fromStdString(error.reason()));
}

// The name as written: `chosen`, with the kind's usual extension added when
// it has none of the kind's own (".png" for a picture).
QString withExtension(const QString& chosen, ExportView::Kind kind)
{
    // A name whose extension is unknown, or fits another kind, keeps it and gets the usual one
    // added: Image with "curva" gives "curva.png", and Data with "perfil.png" gives
    // "perfil.png.csv".
    const auto format = exportFormatOf(chosen.toStdString());
    if (format && fits(kind, *format)) return chosen;
    // The usual extension is the suffix of the kind's suggested name, so "tarvinel.csv" yields
    // "csv".
    const QString usual = QFileInfo(QString::fromUtf8(textOf(kind).suggestion)).suffix();
    return chosen + QLatin1Char('.') + usual;
}

}  // namespace

// Parented to the window, so it is destroyed with it. lastFolder_ starts at the home folder until
// a first write succeeds.
ExportView::ExportView(const Session& session, ChartWidget& chart, QWidget& window, QWidget* lastTabStop)
    : QObject(&window), session_(session), window_(window), files_(QApplication::font(), window_places::kPicture),
      lastFolder_(QDir::homePath())
{
    // lastTabStop is captured by reference, so each button is chained after the one added before
    // it. The tab order follows the call order below: image, data, report.
    const auto addButton = [&](const char* name, Kind kind, const QRect& place, void (ExportView::*command)()) {
        auto* button = new QPushButton(QString::fromUtf8(textOf(kind).caption), &window);
        button->setObjectName(name);
        button->setGeometry(place);
        button->setToolTip(QString::fromUtf8(textOf(kind).hint));
        connect(button, &QPushButton::clicked, this, command);
        // Each tab stop after the one before it.
        if (lastTabStop != nullptr) QWidget::setTabOrder(lastTabStop, button);
        lastTabStop = button;
    };
    addButton("SaveImageButton", Kind::Image, kImageButtonPlace, &ExportView::saveImage);
    addButton("ExportDataButton", Kind::Data, kDataButtonPlace, &ExportView::exportData);
    addButton("ReportButton", Kind::Report, kReportButtonPlace, &ExportView::saveReport);

    // Ctrl+S saves the lesson (lesson_view.hpp); the picture is Ctrl+E.
    auto* shortcut = new QShortcut(kImageShortcut, &window);
    // The shortcut lives on the window, so Ctrl+E works wherever the focus is in it, not only on
    // the chart.
    connect(shortcut, &QShortcut::activated, this, &ExportView::saveImage);

    // The menu is a child of the chart. Its three actions call the same slots as the buttons, so
    // menu and buttons always do the same.
    menu_ = new QMenu(&chart);
    menu_->setObjectName("ChartMenu");
    menu_->addAction(QString::fromUtf8(textOf(Kind::Image).item), kImageShortcut, this, &ExportView::saveImage);
    menu_->addAction(QString::fromUtf8(textOf(Kind::Data).item), this, &ExportView::exportData);
    menu_->addAction(QString::fromUtf8(textOf(Kind::Report).item), this, &ExportView::saveReport);
    // The point the chart reports is passed to popup as it comes.
    connect(&chart, &ChartWidget::contextMenuAsked, menu_, [this](QPoint at) { menu_->popup(at); });

    // The default chooser is a modal save dialog, which returns an empty string on cancel.
    // setFileChooser replaces it, for example in tests.
    chooser_ = [this](Kind kind, const QString& suggestion) {
        return QFileDialog::getSaveFileName(&window_, QString::fromUtf8(textOf(kind).dialogTitle), suggestion,
                                            QString::fromUtf8(textOf(kind).filter));
    };
    // The default reporter shows a modal box over the window. setFailureReporter replaces it.
    reporter_ = [this](const QString& message) {
        const QString title = boxTitle();
        showErrorBox(&window_, title, message);
    };
}

void ExportView::run(Kind kind)
{
    // The dialog opens on the last folder written to, with the kind's default name, for example
    // the home folder joined with "tarvinel.pdf".
    const QString suggestion = QDir(lastFolder_).filePath(QString::fromUtf8(textOf(kind).suggestion));
    // With the chooser set to an empty function nothing is asked, and the command ends as on a
    // cancel.
    const QString chosen = chooser_ ? chooser_(kind, suggestion) : QString();
    if (chosen.isEmpty()) return;
    const QString path = withExtension(chosen, kind);
    // The format is taken again from the completed name. If it still yields none, nothing is
    // written and nothing is reported.
    const auto format = exportFormatOf(path.toStdString());
    // The folder moves only after a successful write, so a cancelled or failed export leaves the
    // next dialog where it was.
    if (format && writeTo(path, *format)) lastFolder_ = QFileInfo(path).absolutePath();
}

// Writes a snapshot of what the window shows. Title, note and animated event come from the
// optional callbacks when they are set; otherwise the session's own values stay.
bool ExportView::writeTo(const QString& path, ExportFormat format)
{
    try {
        // A local LessonSource, so the overrides below never reach the session.
        LessonSource source = session_.source();
        // The pair's first element becomes the title and its second the note.
        if (words_) std::tie(source.title, source.note) = words_();
        if (event_) source.event = event_();
        files_.write(source, path.toStdString(), format);
        return true;
    } catch (const ExportError& error) {
        if (reporter_) reporter_(failureMessage(error));
        return false;
    }
}

}  // namespace tarvinel
