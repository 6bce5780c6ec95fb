// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/lesson_files.hpp"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include "core/number_format.hpp"
#include "model/run/profile_table.hpp"

namespace tarvinel {

namespace {

[[noreturn]] void fail(QSaveFile& file, const std::string& path, const QString& reason)
{
    file.cancelWriting();
    throw ExportError(path, reason.isEmpty() ? std::string("unknown error") : reason.toStdString());
}

}  // namespace

void LessonFiles::write(const LessonSource& source, const std::string& path, ExportFormat format)
{
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) fail(file, path, file.errorString());

    switch (format) {
    case ExportFormat::Png:
        if (!picture_.image(source, font_).save(&file, "PNG")) fail(file, path, file.errorString());
        break;
    case ExportFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(picture_.size());
        svg.setViewBox(QRect(QPoint(0, 0), picture_.size()));
        svg.setTitle(QStringLiteral("Tarvinel"));
        svg.setDescription(QStringLiteral("Simulação das fases da irrigação"));
        QPainter painter(&svg);
        picture_.paint(painter, source, font_);
        painter.end();
        break;
    }
    case ExportFormat::Pdf: {
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(300);
        pdf.setTitle(QStringLiteral("Tarvinel \u2014 relatório da simulação"));
        pdf.setCreator(QStringLiteral("Tarvinel"));
        report_.paint(pdf, source, font_, reportDate());
        break;
    }
    case ExportFormat::Csv: {
        const std::string text = profileCsv(source.state, profileOf(source.chart), numberFormat());
        if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
            fail(file, path, file.errorString());
        break;
    }
    }
    // A write that failed on the way (a full disk) shows here at the latest.
    if (file.error() != QFileDevice::NoError) fail(file, path, file.errorString());
    if (!file.commit()) throw ExportError(path, file.errorString().toStdString());
}

}  // namespace tarvinel
