// SPDX-License-Identifier: GPL-3.0-or-later
// "Título e nota…": the small dialog in which a teacher writes the lesson's
// own words, a title of one line and a note for the students of a few
// lines. OK takes them, Cancelar leaves the lesson as it was.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace tarvinel {

class LessonWordsDialog final : public QDialog {
    Q_OBJECT

public:
    LessonWordsDialog(QWidget* parent, const QString& title, const QString& note);

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString note() const;

    [[nodiscard]] QLineEdit& titleEdit() const noexcept { return *title_; }
    [[nodiscard]] QPlainTextEdit& noteEdit() const noexcept { return *note_; }

private:
    QLineEdit* title_ = nullptr;
    QPlainTextEdit* note_ = nullptr;
};

}  // namespace tarvinel
