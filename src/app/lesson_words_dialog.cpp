// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lesson_words_dialog.hpp"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvinel {

LessonWordsDialog::LessonWordsDialog(QWidget* parent, const QString& title, const QString& note) : QDialog(parent)
{
    setObjectName("LessonWordsDialog");
    setWindowTitle(QStringLiteral("Título e nota da aula"));

    title_ = new QLineEdit(title, this);
    title_->setObjectName("LessonTitleEdit");
    title_->setPlaceholderText(QStringLiteral("Solo arenoso"));
    title_->setToolTip(
        QStringLiteral("O título da aula: na barra de título da janela, ao lado de AULA e no relatório."));
    note_ = new QPlainTextEdit(note, this);
    note_->setObjectName("LessonNoteEdit");
    note_->setTabChangesFocus(true);
    note_->setPlaceholderText(QStringLiteral("Duas linhas para os alunos: o que a aula mostra e o que observar."));
    note_->setToolTip(QStringLiteral("A nota para os alunos: na janela, abaixo do diagrama, e no relatório."));
    note_->setMinimumSize(440, 110);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Título:"), title_);
    form->addRow(QStringLiteral("&Nota:"), note_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("LessonWordsButtons");
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString LessonWordsDialog::title() const { return title_->text().trimmed(); }

QString LessonWordsDialog::note() const { return note_->toPlainText().trimmed(); }

}  // namespace tarvinel
