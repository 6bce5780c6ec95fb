// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/form_layout.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <algorithm>
#include <optional>
#include <string_view>

#include "export/window_places.hpp"
#include "model/parameters/parameter_table.hpp"
#include "view/qt/chart_widget.hpp"

namespace tarvinel {

namespace {

QString utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

struct Place {
    int left, top, width, height;
};

struct EditSpec {
    EditBox box;
    const char* name;
    Place place;
};

// The boxes in the order of their names, so that a box's entry is found by
// its number.
constexpr std::array<EditSpec, kEditBoxCount> kEdits{{
    {EditBox::Edit1, "Edit1", {72, 336, 113, 21}},
    {EditBox::Edit2, "Edit2", {72, 368, 113, 21}},
    {EditBox::Edit3, "Edit3", {72, 392, 113, 21}},
    {EditBox::Edit4, "Edit4", {65, 237, 121, 21}},
    {EditBox::Edit5, "Edit5", {64, 264, 121, 21}},
    {EditBox::Edit6, "Edit6", {64, 287, 121, 21}},
    {EditBox::Edit7, "Edit7", {64, 309, 121, 21}},
    {EditBox::Edit8, "Edit8", {72, 419, 113, 21}},
    {EditBox::Edit9, "Edit9", {408, 47, 57, 21}},
    {EditBox::Edit10, "Edit10", {408, 74, 57, 21}},
    {EditBox::Edit11, "Edit11", {520, 74, 57, 21}},
    {EditBox::Edit12, "Edit12", {520, 47, 57, 21}},
}};

static_assert(
    [] {
        for (std::size_t i = 0; i < kEdits.size(); ++i)
            if (kEdits[i].box != static_cast<EditBox>(i)) return false;
        return true;
    }(),
    "kEdits is indexed by the box");

// The labels beside the boxes take their captions from the boxes' table;
// the note at the bottom has its own.
struct LabelSpec {
    const char* name;
    int left, top;
    std::optional<EditBox> buddy;   // the box the label names, for screen readers
    const char* caption = nullptr;  // when it names no box
};

constexpr std::array<LabelSpec, 13> kLabels{{
    {"Label7", 33, 238, EditBox::Edit4},
    {"Label3", 31, 268, EditBox::Edit5},
    {"Label4", 33, 289, EditBox::Edit6},
    {"Label5", 31, 308, EditBox::Edit7},
    {"Label1", 33, 339, EditBox::Edit1},
    {"Label2", 31, 371, EditBox::Edit2},
    {"Label6", 21, 395, EditBox::Edit3},
    {"Label8", 21, 422, EditBox::Edit8},
    {"Label9", 345, 50, EditBox::Edit9},
    {"Label10", 345, 82, EditBox::Edit10},
    {"Label12", 489, 50, EditBox::Edit12},
    {"Label11", 489, 82, EditBox::Edit11},
    {"Label13", 45, 723, std::nullopt,
     "OBS: ESTE PROGRAMA NÃO TEM A FUNÇÃO DE DIMENSIONAMENTO, SOMENTE SIMULAÇÃO DAS FASES DA IRRIGAÇÃO  "},
}};

constexpr int kTextHeight = 13;

void place(QWidget* widget, const Place& p) { widget->setGeometry(p.left, p.top, p.width, p.height); }

}  // namespace

FormControls buildFormControls(QWidget& window, Chart& chart)
{
    FormControls c;
    const auto makeButton = [&window](const char* name, const char* caption, Place p) {
        auto* button = new QPushButton(QString::fromUtf8(caption), &window);
        button->setObjectName(name);
        place(button, p);
        return button;
    };
    c.button1 = makeButton("Button1", "INICIAR", {8, 65, 98, 25});
    c.button2 = makeButton("Button2", "PARAR", {117, 65, 84, 25});
    c.button3 = makeButton("Button3", "NOVA SIMULAÇÃO", {208, 64, 113, 25});
    c.button1->setDefault(true);

    c.radioButton2 = new QRadioButton(utf8(modeCaption(Irrigation::Border)), &window);
    c.radioButton2->setObjectName("RadioButton2");
    place(c.radioButton2, {65, 108, 136, 25});
    c.radioButton1 = new QRadioButton(utf8(modeCaption(Irrigation::Furrow)), &window);
    c.radioButton1->setObjectName("RadioButton1");
    place(c.radioButton1, {63, 139, 138, 25});

    for (const auto& spec : kEdits) {
        auto* edit = new QLineEdit(utf8(defaultText(spec.box)), &window);
        edit->setObjectName(spec.name);
        place(edit, spec.place);
        edit->setToolTip(utf8(boxMeaning(spec.box)));
        edit->setAccessibleDescription(utf8(boxMeaning(spec.box)));
        c.edits[static_cast<std::size_t>(spec.box)] = edit;
    }

    for (const auto& spec : kLabels) {
        auto* label = new QLabel(spec.buddy ? utf8(boxLabel(*spec.buddy)) : QString::fromUtf8(spec.caption), &window);
        label->setObjectName(spec.name);
        // A label takes the size of its caption, and at least the 13-pixel
        // height of a line of text, so that accents above capitals show.
        label->move(spec.left, spec.top);
        label->adjustSize();
        label->resize(label->width(), std::max(label->height(), kTextHeight));
        if (spec.buddy) label->setBuddy(c.edits[static_cast<std::size_t>(*spec.buddy)]);
    }

    c.chart1 = new ChartWidget(chart, &window);
    c.chart1->setObjectName("Chart1");
    c.chart1->setFocusPolicy(Qt::StrongFocus);
    c.chart1->setGeometry(window_places::kChart);  // (207, 145), 951 x 390, where an exported picture puts it

    const auto edit = [&c](EditBox box) -> QWidget* { return c.edits[static_cast<std::size_t>(box)]; };
    const std::array<QWidget*, 18> tabOrder{
        c.button1,
        edit(EditBox::Edit4),
        edit(EditBox::Edit5),
        edit(EditBox::Edit6),
        c.radioButton1,
        c.radioButton2,
        edit(EditBox::Edit7),
        c.chart1,
        c.button2,
        edit(EditBox::Edit1),
        edit(EditBox::Edit2),
        edit(EditBox::Edit3),
        edit(EditBox::Edit8),
        edit(EditBox::Edit9),
        edit(EditBox::Edit10),
        c.button3,
        edit(EditBox::Edit11),
        edit(EditBox::Edit12),
    };
    for (std::size_t i = 1; i < tabOrder.size(); ++i) QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    c.lastTabStop = tabOrder.back();
    return c;
}

}  // namespace tarvinel
