// SPDX-License-Identifier: GPL-3.0-or-later
// The layout's own controls of the main window, each at its place in the
// layout's pixels: the three buttons, the two mode buttons, the twelve
// boxes with the labels beside them and the note at the bottom, and the
// chart, with the layout's tab order among them. The additions beside them
// stand at the places of export/window_places.hpp.
#pragma once

#include <array>

#include "model/parameters/form_port.hpp"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace tarvinel {

class Chart;
class ChartWidget;

struct FormControls {
    std::array<QLineEdit*, kEditBoxCount> edits{};  // by EditBox
    QPushButton* button1 = nullptr;                 // INICIAR
    QPushButton* button2 = nullptr;                 // PARAR
    QPushButton* button3 = nullptr;                 // NOVA SIMULAÇÃO
    QRadioButton* radioButton1 = nullptr;           // Sulco
    QRadioButton* radioButton2 = nullptr;           // Faixa
    ChartWidget* chart1 = nullptr;                  // drawing `chart`
    QWidget* lastTabStop = nullptr;                 // the additions' tab stops come after it
};

// Makes the controls as children of `window`, the boxes holding their
// default texts, with their names, tooltips and tab order.
[[nodiscard]] FormControls buildFormControls(QWidget& window, Chart& chart);

// The output boxes show the clock and the phase times; their tooltips add
// the whole value, which a 57-pixel box cuts off.
[[nodiscard]] constexpr bool isOutputBox(EditBox box) noexcept { return box >= EditBox::Edit9; }

}  // namespace tarvinel
