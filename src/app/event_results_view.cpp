// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/event_results_view.hpp"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/field_box_writer.hpp"
#include "core/conversions.hpp"
#include "core/evaluation_text.hpp"
#include "core/number_format.hpp"
#include "model/lesson/session.hpp"
#include "view/core/balance_text.hpp"
#include "view/qt/qt_convert.hpp"

namespace tarvinel {

namespace {

constexpr int kFitDigits = kPredictionDigits;  // as the predicted p and r

QString minutes(const std::optional<double>& value, const NumberFormat& format)
{
    return value ? toQString(decimalText(*value, 1, format)) + QStringLiteral(" min") : QStringLiteral("—");
}

}  // namespace

EventResultsView::EventResultsView(FormPort& form, QWidget& parent) : QObject(&parent)
{
    box_ = new QGroupBox(QStringLiteral("Irrigação calculada pela vazão"), &parent);
    box_->setObjectName("EventResults");
    auto* layout = new QVBoxLayout(box_);
    times_ = new QLabel(box_);
    times_->setObjectName("EventTimes");
    times_->setWordWrap(true);
    layout->addWidget(times_);
    judging_ = new QLabel(box_);
    judging_->setObjectName("EventJudging");
    judging_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(judging_);

    fit_ = new QLabel(box_);
    fit_->setObjectName("EventFit");
    fit_->setWordWrap(true);
    layout->addWidget(fit_);
    writer_ = new FieldBoxWriter(form, this);
    apply_ = new QPushButton(QStringLiteral("ESCREVER p E r NAS CAIXAS"), box_);
    apply_->setObjectName("EventApplyFit");
    apply_->setToolTip(
        QStringLiteral("Escreve nas caixas p e r da curva de avanço ajustada ao avanço calculado, "
                       "como se fossem digitados. DESFAZER devolve o que havia nelas."));
    connect(apply_, &QPushButton::clicked, this, &EventResultsView::applyFit);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(apply_);
    buttons->addWidget(writer_->undoButton("EventUndoFit", box_));
    buttons->addStretch();
    layout->addLayout(buttons);

    auto* outflowLabel = new QLabel(QStringLiteral("Vazão que sai pelo pé (hidrograma de escoamento):"), box_);
    layout->addWidget(outflowLabel);
    outflow_ = new QTableWidget(0, 2, box_);
    outflow_->setObjectName("EventOutflow");
    outflow_->setHorizontalHeaderLabels({QStringLiteral("tempo (min)"), QStringLiteral("vazão (L/s)")});
    outflow_->verticalHeader()->hide();
    outflow_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    outflow_->horizontalHeader()->setStretchLastSection(true);
    outflow_->setMinimumHeight(120);
    outflowLabel->setBuddy(outflow_);
    layout->addWidget(outflow_);
    show(nullptr);
}

void EventResultsView::show(const EventRun* run)
{
    const NumberFormat& format = numberFormat();
    fitted_.reset();
    outflow_->setRowCount(0);
    if (run == nullptr || !run->ok) {
        times_->setText(run == nullptr ? QStringLiteral("Escolha \"Avanço pela vazão\" e clique INICIAR.")
                                       : toQString(run->reason));
        judging_->clear();
        fit_->clear();
        apply_->setEnabled(false);
        return;
    }
    const hydraulics::EventResult& r = run->result;
    times_->setText(QStringLiteral("Ti = %1    Td = %2    Tr = %3\nchegada ao pé: %4")
                        .arg(minutes(run->Ti, format), minutes(run->Td, format), minutes(run->Tr, format),
                             minutes(r.tailArrival, format)));

    // The evaluation's figures and the balance's rows, one a line.
    QStringList lines;
    std::array<std::string, kFigureCount> figures;
    formatFigures(run->evaluation.values(), format, figures);
    for (std::size_t i = 0; i < kFigures.size(); ++i)
        lines << toQString(figureLabel(kFigures[i])) + QStringLiteral(": ") + toQString(figures[i]);
    for (const BalanceRow& row : balanceRows(BalanceColumn{run->waterBalance, run->evaluation}, std::nullopt, format))
        lines << toQString(row.label) + QStringLiteral(": ") + toQString(row.current);
    judging_->setText(lines.join(QLatin1Char('\n')));

    if (run->fittedAdvance.valid) {
        fitted_ = run->fittedAdvance;
        fit_->setText(QStringLiteral("Avanço calculado ajustado a x = p t^r:  p = %1 m/min^r    r = %2")
                          .arg(toQString(typedText(fitted_->p, kFitDigits, format)),
                               toQString(typedText(fitted_->r, kFitDigits, format))));
    } else {
        fit_->setText(QStringLiteral("O avanço calculado tem pontos de menos para ajustar p e r."));
    }
    apply_->setEnabled(fitted_.has_value());

    outflow_->setRowCount(static_cast<int>(r.outflow.size()));
    for (std::size_t i = 0; i < r.outflow.size(); ++i) {
        const int row = static_cast<int>(i);
        outflow_->setItem(row, 0, new QTableWidgetItem(toQString(decimalText(r.outflow[i].time, 0, format))));
        outflow_->setItem(row, 1, new QTableWidgetItem(toQString(decimalText(r.outflow[i].flow, 3, format))));
    }
}

void EventResultsView::applyFit()
{
    if (!fitted_) return;
    const NumberFormat& format = numberFormat();
    writer_->apply(
        {{kBoxP, typedText(fitted_->p, kFitDigits, format)}, {kBoxR, typedText(fitted_->r, kFitDigits, format)}});
}

}  // namespace tarvinel
