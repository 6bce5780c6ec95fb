// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/qt/error_box.hpp"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QString>
#include <QWidget>

#include "view/core/error_report.hpp"

namespace tarvinel {

QString boxTitle()
{
    return QString::fromStdString(applicationTitle(QCoreApplication::applicationFilePath().toStdString()));
}

void showErrorBox(QWidget* owner, const QString& title, const QString& message, const QString& hint)
{
    QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok,
                    owner != nullptr ? owner : QApplication::activeWindow());
    // The message quotes what the user typed; it must never be read as markup.
    box.setTextFormat(Qt::PlainText);
    if (!hint.isEmpty()) {
        box.setInformativeText(hint);
        // Plain text as well, whatever Qt would guess from its characters.
        if (auto* below = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            below->setTextFormat(Qt::PlainText);
    }
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void reportError(const std::exception& error) { reportErrorWithHint(error, {}); }

void reportErrorWithHint(const std::exception& error, const std::string& hint)
{
    // A drag in progress would otherwise keep the mouse from reaching the box.
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    showErrorBox(nullptr, boxTitle(), QString::fromStdString(reportMessage(error)), QString::fromStdString(hint));
}

}  // namespace tarvinel
