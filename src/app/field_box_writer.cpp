// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/field_box_writer.hpp"

#include <QPushButton>

namespace tarvinel {

void FieldBoxWriter::apply(const std::vector<BoxText>& texts)
{
    if (texts.empty()) return;
    undo_ = writeBoxTexts(form_, texts);
    emit undoAvailable(true);
    emit applied();
    emit boxesWritten();
}

void FieldBoxWriter::undo()
{
    if (undo_.empty()) return;
    writeBoxTexts(form_, undo_);
    undo_.clear();
    emit undoAvailable(false);
    emit boxesWritten();
}

QPushButton* FieldBoxWriter::undoButton(const char* objectName, QWidget* parent)
{
    auto* button = new QPushButton(QStringLiteral("DESFAZER"), parent);
    button->setObjectName(objectName);
    button->setEnabled(!undo_.empty());
    connect(button, &QPushButton::clicked, this, &FieldBoxWriter::undo);
    connect(this, &FieldBoxWriter::undoAvailable, button, &QPushButton::setEnabled);
    return button;
}

}  // namespace tarvinel
