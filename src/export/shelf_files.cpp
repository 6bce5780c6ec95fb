// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/shelf_files.hpp"

#include <QSaveFile>
#include <QString>

#include "model/judging/kept_shelf_csv.hpp"

namespace tarvinel {

void writeShelfCsv(std::span<const ShelvedRun> runs, const std::string& path, const NumberFormat& format)
{
    QSaveFile file(QString::fromStdString(path));
    const auto fail = [&file, &path](const QString& reason) {
        file.cancelWriting();
        throw ExportError(path, reason.isEmpty() ? std::string("unknown error") : reason.toStdString());
    };
    if (!file.open(QIODevice::WriteOnly)) fail(file.errorString());
    const std::string text = shelfCsv(runs, format);
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
        fail(file.errorString());
    // A write that failed on the way (a full disk) shows here at the latest.
    if (file.error() != QFileDevice::NoError) fail(file.errorString());
    if (!file.commit()) throw ExportError(path, file.errorString().toStdString());
}

}  // namespace tarvinel
