// SPDX-License-Identifier: GPL-3.0-or-later
// The field window's APLICAR and DESFAZER: the fitted values written into
// the parameter boxes as text, and the texts the last APLICAR replaced put
// back in one click, from whichever page. Every page's DESFAZER is alike.
#pragma once

#include <QObject>
#include <functional>
#include <vector>

#include "model/field/fit_boxes.hpp"
#include "model/parameters/form_port.hpp"

class QPushButton;
class QWidget;

namespace tarvinel {

class FieldBoxWriter final : public QObject {
    Q_OBJECT

public:
    // The boxes are written through `form`, which must outlive the writer.
    FieldBoxWriter(FormPort& form, QObject* parent) : QObject(parent), form_(form) {}

    [[nodiscard]] FormPort& form() noexcept { return form_; }
    // Writes the texts and keeps what they replaced; nothing when empty.
    void apply(const std::vector<BoxText>& texts);
    // The same, with what else the APLICAR wrote outside the boxes (the
    // inflow's n) and how DESFAZER puts it back.
    void apply(const std::vector<BoxText>& texts, std::function<void()> undoMore);
    // Puts back what the last APLICAR replaced.
    void undo();
    // A page's DESFAZER, enabled while there is something to undo.
    QPushButton* undoButton(const char* objectName, QWidget* parent);

signals:
    // Texts were written: the two-point page reads L again.
    void applied();
    void undoAvailable(bool available);
    // An APLICAR or a DESFAZER wrote the boxes: the lesson changed.
    void boxesWritten();

private:
    FormPort& form_;
    std::vector<BoxText> undo_;  // the texts the last APLICAR replaced
    std::function<void()> undoMore_;
};

}  // namespace tarvinel
