// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/field_box_writer.hpp"

#include <QPushButton>

namespace tarvinel {

// Passes an empty undoMore, so a later undo restores only the boxes.
void FieldBoxWriter::apply(const std::vector<BoxText>& texts) { apply(texts, {}); }

void FieldBoxWriter::apply(const std::vector<BoxText>& texts, std::function<void()> undoMore)
{
    // An empty list returns at once, keeping the previous undo and emitting nothing.
    if (texts.empty()) return;
    // What writeBoxTexts returns is kept as the undo list, and undo writes it back.
    undo_ = writeBoxTexts(form_, texts);
    undoMore_ = std::move(undoMore);
    emit undoAvailable(true);
    emit applied();
    emit boxesWritten();
}

void FieldBoxWriter::undo()
{
    if (undo_.empty()) return;
    writeBoxTexts(form_, undo_);
    undo_.clear();
    if (undoMore_) {
        // undoMore is moved out and cleared before it is called. If it leads to another apply, the
        // new undoMore is not wiped afterwards.
        const std::function<void()> more = std::move(undoMore_);
        undoMore_ = nullptr;
        more();
    }
    emit undoAvailable(false);
    emit boxesWritten();
}

QPushButton* FieldBoxWriter::undoButton(const char* objectName, QWidget* parent)
{
    auto* button = new QPushButton(QStringLiteral("DESFAZER"), parent);
    button->setObjectName(objectName);
    // The button starts in the writer's current state, and undoAvailable keeps it in step after
    // that.
    button->setEnabled(!undo_.empty());
    connect(button, &QPushButton::clicked, this, &FieldBoxWriter::undo);
    connect(this, &FieldBoxWriter::undoAvailable, button, &QPushButton::setEnabled);
    return button;
}

}  // namespace tarvinel
