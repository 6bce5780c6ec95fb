// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/management_view.hpp"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/refused_text.hpp"
#include "core/number_format.hpp"
#include "model/lesson/management.hpp"
#include "view/qt/qt_convert.hpp"

namespace tarvinel {

namespace {

constexpr std::array<ParameterId, 5> kBoxIds{ParameterId::cutoff, ParameterId::cutbackAt, ParameterId::cutbackRatio,
                                             ParameterId::surgeOn, ParameterId::surgeOff};
constexpr std::array<ParameterId, 2> kChoiceIds{ParameterId::tailEnd, ParameterId::intakeWidth};

const char* const kTypedCaption = "Avanço pelos parâmetros p e r";
const char* const kInflowCaption = "Avanço pela vazão";

std::size_t boxIndex(ParameterId id)
{
    for (std::size_t i = 0; i < kBoxIds.size(); ++i)
        if (kBoxIds[i] == id) return i;
    throw std::out_of_range("not a management box");
}

std::size_t choiceIndex(ParameterId id) { return id == ParameterId::tailEnd ? 0 : 1; }

// What the table's tooltip leaves unsaid in the window.
QString tooltipOf(ParameterId id)
{
    QString tip = toQString(parameter(id).meaning);
    if (id == ParameterId::cutoff)
        tip += QStringLiteral(". Vazio: a vazão segue até a lâmina requerida (IRN) chegar ao pé.");
    if (id == ParameterId::surgeOn || id == ParameterId::surgeOff)
        tip += QStringLiteral(
            ". Contado no relógio, desde o início da irrigação: ligado e desligado se alternam "
            "até o corte.");
    return tip;
}

// The words of a choice, as the window shows them and as the table writes them.
struct Word {
    const char* shown;
    const char* word;
};
constexpr std::array<std::array<Word, 2>, 2> kWords{{
    {{{"aberto (a água escoa)", "open"}, {"fechado (a água fica)", "blocked"}}},
    {{{"espaçamento w", "spacing"}, {"perímetro molhado", "perimeter"}}},
}};

}  // namespace

ManagementView::ManagementView(Session& session, QWidget& parent) : QObject(&parent), session_(session)
{
    box_ = new QGroupBox(QStringLiteral("Como calcular o avanço"), &parent);
    box_->setObjectName("ManagementBox");
    auto* layout = new QVBoxLayout(box_);
    typed_ = new QRadioButton(QString::fromUtf8(kTypedCaption), box_);
    typed_->setObjectName("EngineTyped");
    typed_->setToolTip(
        QStringLiteral("A simulação da janela principal: o avanço x = p t^r digitado, com p e r das "
                       "caixas."));
    inflow_ = new QRadioButton(QString::fromUtf8(kInflowCaption), box_);
    inflow_->setObjectName("EngineInflow");
    inflow_->setToolTip(
        QStringLiteral("INICIAR calcula a irrigação pela hidráulica de inércia nula a partir da "
                       "vazão, da declividade, da rugosidade e da forma, e depois a anima."));
    auto* group = new QButtonGroup(box_);
    group->addButton(typed_);
    group->addButton(inflow_);
    layout->addWidget(typed_);
    layout->addWidget(inflow_);

    auto* grid = new QGridLayout;
    for (std::size_t i = 0; i < kBoxIds.size(); ++i) {
        const ParameterSpec& spec = parameter(kBoxIds[i]);
        auto* label = new QLabel(toQString(spec.label), box_);
        auto* edit = new QLineEdit(box_);
        edit->setObjectName(QStringLiteral("Management_") + toQString(spec.key));
        edit->setToolTip(tooltipOf(spec.id));
        edit->setAccessibleName(toQString(spec.label));
        edit->setAccessibleDescription(tooltipOf(spec.id));
        label->setBuddy(edit);
        boxes_[i] = edit;
        palettes_[i] = edit->palette();
        grid->addWidget(label, static_cast<int>(i), 0);
        grid->addWidget(edit, static_cast<int>(i), 1);
        const ParameterId id = spec.id;
        connect(edit, &QLineEdit::textChanged, this, [this, id, edit] {
            session_.setManagementText(id, edit->text().toStdString());
            markRefusals();
        });
        connect(edit, &QLineEdit::textEdited, this, &ManagementView::edited);
    }
    boxes_[boxIndex(ParameterId::cutoff)]->setPlaceholderText(QStringLiteral("até a lâmina requerida no pé"));
    boxes_[boxIndex(ParameterId::cutbackAt)]->setPlaceholderText(QStringLiteral("sem redução (ou tail)"));
    boxes_[boxIndex(ParameterId::cutbackRatio)]->setPlaceholderText(QStringLiteral("0,5"));
    boxes_[boxIndex(ParameterId::surgeOn)]->setPlaceholderText(QStringLiteral("sem pulsos (min no relógio)"));
    boxes_[boxIndex(ParameterId::surgeOff)]->setPlaceholderText(QStringLiteral("sem pulsos (min no relógio)"));
    for (std::size_t i = 0; i < kChoiceIds.size(); ++i) {
        const ParameterSpec& spec = parameter(kChoiceIds[i]);
        auto* label = new QLabel(toQString(spec.label), box_);
        auto* combo = new QComboBox(box_);
        combo->setObjectName(QStringLiteral("Management_") + toQString(spec.key));
        combo->setToolTip(tooltipOf(spec.id));
        combo->setAccessibleName(toQString(spec.label));
        for (const Word& word : kWords[i]) combo->addItem(QString::fromUtf8(word.shown), QString::fromUtf8(word.word));
        label->setBuddy(combo);
        choices_[i] = combo;
        const int row = static_cast<int>(kBoxIds.size() + i);
        grid->addWidget(label, row, 0);
        grid->addWidget(combo, row, 1);
        const ParameterId id = spec.id;
        connect(combo, &QComboBox::currentIndexChanged, this, [this, id, combo] {
            session_.setManagementText(id, combo->currentData().toString().toStdString());
            markRefusals();
        });
        connect(combo, &QComboBox::activated, this, &ManagementView::edited);
    }
    layout->addLayout(grid);
    reason_ = new QLabel(box_);
    reason_->setObjectName("ManagementReason");
    reason_->setWordWrap(true);
    reason_->setStyleSheet(QStringLiteral("color: rgb(170, 60, 0)"));
    layout->addWidget(reason_);

    connect(inflow_, &QRadioButton::toggled, this, [this](bool on) {
        session_.setManagementText(ParameterId::engine, on ? "zero-inertia" : "power-law");
        emit engineChanged();
    });
    connect(typed_, &QRadioButton::clicked, this, &ManagementView::edited);
    connect(inflow_, &QRadioButton::clicked, this, &ManagementView::edited);
    lessonOpened();
}

QLineEdit& ManagementView::input(ParameterId id) const { return *boxes_.at(boxIndex(id)); }

QComboBox& ManagementView::choice(ParameterId id) const { return *choices_.at(choiceIndex(id)); }

bool ManagementView::byInflow() const { return inflow_->isChecked(); }

void ManagementView::lessonOpened()
{
    const ManagementTexts& texts = session_.management();
    // The session's texts shown as they are: nothing here is the user's edit.
    const ManagementTexts kept = texts;
    {
        const bool byFlow = kept.text(ParameterId::engine) == "zero-inertia";
        const QSignalBlocker quietTyped(typed_);
        const QSignalBlocker quietInflow(inflow_);
        (byFlow ? inflow_ : typed_)->setChecked(true);
    }
    for (std::size_t i = 0; i < kBoxIds.size(); ++i) {
        const QSignalBlocker quiet(boxes_[i]);
        boxes_[i]->setText(toQString(kept.text(kBoxIds[i])));
    }
    for (std::size_t i = 0; i < kChoiceIds.size(); ++i) {
        const QSignalBlocker quiet(choices_[i]);
        const int at = choices_[i]->findData(toQString(kept.text(kChoiceIds[i])));
        choices_[i]->setCurrentIndex(at < 0 ? 0 : at);
    }
    markRefusals();
    emit engineChanged();
}

// A text that cannot be used is tinted, its reason in the tooltip; a reason
// that concerns two inputs together (a surge with one time) is written
// below them.
void ManagementView::markRefusals()
{
    const NumberFormat& format = numberFormat();
    const ManagementTexts& texts = session_.management();
    for (std::size_t i = 0; i < kBoxIds.size(); ++i) {
        const std::string problem = managementProblem(kBoxIds[i], texts.text(kBoxIds[i]), format);
        QLineEdit* edit = boxes_[i];
        if (problem.empty()) {
            edit->setPalette(palettes_[i]);
            edit->setToolTip(tooltipOf(kBoxIds[i]));
        } else {
            QPalette tinted = palettes_[i];
            tinted.setColor(QPalette::Base, RefusedBoxMarks::kTint);
            edit->setPalette(tinted);
            edit->setToolTip(toQString(problem));
        }
    }
    const ManagementReading reading = readManagement(texts, format);
    reason_->setText(toQString(reading.reason));
    reason_->setVisible(!reading.reason.empty());
}

}  // namespace tarvinel
