// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/inflow_view.hpp"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWidget>

#include "app/management_view.hpp"
#include "app/refused_text.hpp"
#include "app/secondary_window.hpp"
#include "core/conversions.hpp"
#include "core/evaluation_text.hpp"
#include "view/core/balance_text.hpp"
#include "view/qt/balance_bar.hpp"
#include "view/qt/qt_convert.hpp"

namespace tarvinel {

namespace {

const char* const kOpenCaption = "VAZÃO E BALANÇO…";
const char* const kOpenHint =
    "Abre a janela da vazão: Q₀, espaçamento, declividade, rugosidade e forma do sulco, o balanço hídrico da "
    "irrigação (para onde foi a água) e o avanço previsto pelo balanço de volume.";
const char* const kApplyCaption = "ESCREVER p E r NAS CAIXAS";
const char* const kFollowCaption = "acompanhar a vazão (reescrever p e r a cada mudança)";
const char* const kTitle = "Vazão e balanço hídrico";

QString objectNameOf(ParameterId id) { return QStringLiteral("Inflow_") + toQString(parameter(id).key); }

}  // namespace

InflowView::InflowView(Session& session, QWidget& window, QWidget* lastTabStop) : QObject(&window), session_(session)
{
    openButton_ = new QPushButton(QString::fromUtf8(kOpenCaption), &window);
    openButton_->setObjectName("InflowButton");
    openButton_->setGeometry(kButtonPlace);
    openButton_->setToolTip(QString::fromUtf8(kOpenHint));
    if (lastTabStop != nullptr) QWidget::setTabOrder(lastTabStop, openButton_);

    summary_ = new QLabel(&window);
    summary_->setObjectName("BalanceSummary");
    summary_->setGeometry(kSummaryPlace);
    summary_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    summary_->setToolTip(QStringLiteral(
        "Eficiência de aplicação: a parte da água aplicada que ficou na zona das raízes. Escoamento superficial: a "
        "parte que saiu pelo pé do sulco ou da faixa. Detalhes em VAZÃO E BALANÇO…"));
    summary_->hide();

    buildWindow();
    connect(openButton_, &QPushButton::clicked, this,
            [this] { showBeside(*window_, *qobject_cast<QWidget*>(parent())); });
    show();
    parametersChanged();
}

void InflowView::buildWindow()
{
    auto* main = qobject_cast<QWidget*>(parent());
    window_ = new QWidget(main, Qt::Dialog);
    window_->setObjectName("InflowWindow");
    window_->setWindowTitle(QString::fromUtf8(kTitle));
    // Two columns: the inflow and its balance, and the way the advance is
    // computed with the computed event.
    auto* columns = new QHBoxLayout(window_);
    auto* layout = new QVBoxLayout;
    columns->addLayout(layout);

    // The inputs, two columns of three.
    auto* inputsBox = new QGroupBox(QStringLiteral("Vazão e campo (opcionais)"), window_);
    auto* inputsGrid = new QGridLayout(inputsBox);
    for (std::size_t i = 0; i < kInflowParameters.size(); ++i) {
        const ParameterSpec& spec = kInflowParameters[i];
        auto* label = new QLabel(toQString(spec.label), inputsBox);
        auto* edit = new QLineEdit(inputsBox);
        edit->setObjectName(objectNameOf(spec.id));
        edit->setToolTip(toQString(spec.meaning));
        edit->setAccessibleName(toQString(spec.label));
        edit->setAccessibleDescription(toQString(spec.meaning));
        label->setBuddy(edit);
        inputs_[i] = edit;
        palettes_[i] = edit->palette();
        const int row = static_cast<int>(i % 3);
        const int column = static_cast<int>(i / 3) * 2;
        inputsGrid->addWidget(label, row, column);
        inputsGrid->addWidget(edit, row, column + 1);
        const ParameterId id = spec.id;
        connect(edit, &QLineEdit::textChanged, this, [this, id] { inputEdited(id); });
    }
    auto* note = new QLabel(QStringLiteral("Com Q₀ e w dados aparecem o balanço hídrico e a eficiência de aplicação; "
                                           "S₀, n, b e z servem à previsão do avanço."),
                            inputsBox);
    note->setWordWrap(true);
    inputsGrid->addWidget(note, 3, 0, 1, 4);
    layout->addWidget(inputsBox);

    // The balance: a row a volume or ratio, the current and the kept run.
    auto* balanceBox = new QGroupBox(QStringLiteral("Balanço hídrico da irrigação"), window_);
    auto* balanceGrid = new QGridLayout(balanceBox);
    status_ = new QLabel(balanceBox);
    status_->setObjectName("BalanceStatus");
    balanceGrid->addWidget(status_, 0, 0);
    auto* currentHeader = new QLabel(QStringLiteral("atual"), balanceBox);
    auto* keptHeader = new QLabel(QStringLiteral("fixada"), balanceBox);
    currentHeader->setAlignment(Qt::AlignRight);
    keptHeader->setAlignment(Qt::AlignRight);
    balanceGrid->addWidget(currentHeader, 0, 1);
    balanceGrid->addWidget(keptHeader, 0, 2);
    const auto rows = balanceRows({}, std::nullopt, numberFormat());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::array<QLabel*, 3> row{new QLabel(balanceBox), new QLabel(balanceBox), new QLabel(balanceBox)};
        const auto n = QString::number(i);
        row[0]->setObjectName("BalanceLabel_" + n);
        row[1]->setObjectName("BalanceCurrent_" + n);
        row[2]->setObjectName("BalanceKept_" + n);
        row[1]->setAlignment(Qt::AlignRight);
        row[2]->setAlignment(Qt::AlignRight);
        row[2]->setStyleSheet(QStringLiteral("color: rgb(90, 90, 90)"));
        for (int c = 0; c < 3; ++c)
            balanceGrid->addWidget(row[static_cast<std::size_t>(c)], static_cast<int>(i) + 1, c);
        rows_.push_back(row);
    }
    balanceGrid->setColumnStretch(0, 1);
    balanceGrid->setColumnMinimumWidth(1, 120);
    balanceGrid->setColumnMinimumWidth(2, 120);
    bar_ = new BalanceBarWidget(balanceBox);
    bar_->setObjectName("BalanceBar");
    balanceGrid->addWidget(bar_, static_cast<int>(rows.size()) + 1, 0, 1, 3);
    reason_ = new QLabel(balanceBox);
    reason_->setObjectName("BalanceReason");
    reason_->setWordWrap(true);
    reason_->setStyleSheet(QStringLiteral("color: rgb(170, 60, 0)"));
    balanceGrid->addWidget(reason_, static_cast<int>(rows.size()) + 2, 0, 1, 3);
    layout->addWidget(balanceBox);

    // The prediction.
    auto* predictionBox =
        new QGroupBox(QStringLiteral("Avanço previsto pelo balanço de volume (FAO 45, cap. 5)"), window_);
    auto* predictionLayout = new QVBoxLayout(predictionBox);
    prediction_ = new QLabel(predictionBox);
    prediction_->setObjectName("PredictionText");
    prediction_->setWordWrap(true);
    prediction_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    predictionLayout->addWidget(prediction_);
    applyButton_ = new QPushButton(QString::fromUtf8(kApplyCaption), predictionBox);
    applyButton_->setObjectName("ApplyPrediction");
    applyButton_->setToolTip(
        QStringLiteral("Escreve o p e o r previstos nas caixas da janela principal, como se "
                       "fossem digitados; o próximo passo da simulação os lê."));
    connect(applyButton_, &QPushButton::clicked, this, &InflowView::applyPrediction);
    follow_ = new QCheckBox(QString::fromUtf8(kFollowCaption), predictionBox);
    follow_->setObjectName("FollowInflow");
    connect(follow_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) applyPrediction();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(applyButton_);
    buttons->addWidget(follow_);
    buttons->addStretch();
    predictionLayout->addLayout(buttons);
    needed_ = new QLabel(predictionBox);
    needed_->setObjectName("InflowNeeded");
    needed_->setWordWrap(true);
    predictionLayout->addWidget(needed_);
    layout->addWidget(predictionBox);
    layout->addStretch();

    eventColumn_ = new QWidget(window_);
    eventColumn_->setObjectName("EventColumn");
    auto* eventLayout = new QVBoxLayout(eventColumn_);
    eventLayout->setContentsMargins(0, 0, 0, 0);
    management_ = new ManagementView(session_, *eventColumn_);
    eventLayout->addWidget(&management_->box());
    columns->addWidget(eventColumn_);
    window_->resize(960, 640);
}

void InflowView::lessonOpened()
{
    // Filled as the lesson typed them: nothing of it is an edit to follow.
    {
        const QSignalBlocker quiet(follow_);
        follow_->setChecked(false);
    }
    for (const ParameterSpec& spec : kInflowParameters) {
        QLineEdit& edit = input(spec.id);
        const QSignalBlocker quiet(&edit);
        edit.setText(toQString(session_.inflow().text(spec.id)));
    }
    markRefusals();
    management_->lessonOpened();
    show();
    parametersChanged();
}

void InflowView::inputEdited(ParameterId id)
{
    session_.setInflowText(id, input(id).text().toStdString());
    markRefusals();
    show();
    parametersChanged();
    if (follow_->isChecked()) applyPrediction();
}

// A text that cannot be used is tinted, its reason in the tooltip, as the
// parameter boxes do.
void InflowView::markRefusals()
{
    const InflowInputs inputs = readInflow(session_.inflow(), numberFormat());
    for (std::size_t i = 0; i < kInflowParameters.size(); ++i) {
        const ParameterSpec& spec = kInflowParameters[i];
        QLineEdit* edit = inputs_[i];
        const std::string& problem = inputs.readings[i].problem;
        if (problem.empty()) {
            edit->setPalette(palettes_[i]);
            edit->setToolTip(toQString(spec.meaning));
        } else {
            QPalette tinted = palettes_[i];
            tinted.setColor(QPalette::Base, RefusedBoxMarks::kTint);
            edit->setPalette(tinted);
            edit->setToolTip(toQString(problem));
        }
    }
}

void InflowView::show()
{
    const EvaluationTracker& tracker = session_.evaluation();
    const std::optional<WaterBalance>& balance = tracker.balance();
    const NumberFormat& format = numberFormat();

    // A balance formed for another inflow or advance than the inputs show
    // says so, in both windows alike, and is greyed until the run starts
    // again.
    const std::optional<std::string> stale = session_.balanceStale();
    if (stale.has_value() != greyed_) {
        greyed_ = stale.has_value();
        const QString grey = greyed_ ? QStringLiteral("color: rgb(120, 120, 120)") : QString();
        summary_->setStyleSheet(grey);
        for (const auto& row : rows_) row[1]->setStyleSheet(grey);
    }

    // The main window's two lines.
    if (balance) {
        auto lines = balanceSummary(*balance, format);
        if (stale) lines[1] = *stale;
        summary_->setText(toQString(lines[0]) + QLatin1Char('\n') + toQString(lines[1]));
        summary_->show();
    } else {
        summary_->hide();
    }

    // The furrow's shape serves the furrow only.
    const bool furrow = session_.core().state.IrrigationMode == Irrigation::Furrow;
    input(ParameterId::bottomWidth).setEnabled(furrow);
    input(ParameterId::sideSlope).setEnabled(furrow);

    const KeptRun* kept = tracker.kept();
    std::optional<BalanceColumn> keptColumn;
    if (kept != nullptr) keptColumn = BalanceColumn{kept->balance, kept->figures};
    const auto rows = balanceRows(BalanceColumn{balance, tracker.figures()}, keptColumn, format);
    for (std::size_t i = 0; i < rows.size() && i < rows_.size(); ++i) {
        rows_[i][0]->setText(toQString(rows[i].label));
        rows_[i][1]->setText(toQString(rows[i].current));
        rows_[i][2]->setText(toQString(rows[i].kept));
    }
    if (!balance) {
        status_->setText(QStringLiteral("informe Q₀ e w"));
    } else if (!tracker.canKeep()) {
        status_->setText(QStringLiteral("à espera do primeiro passo"));
    } else if (stale) {
        status_->setText(toQString(evaluationStatus(balance->final)) + QStringLiteral(" (desatualizado)"));
    } else {
        status_->setText(toQString(evaluationStatus(balance->final)));
    }
    QString reason = balance ? toQString(balance->reason) : QString();
    if (stale) reason = toQString(*stale) + (reason.isEmpty() ? QString() : QLatin1Char('\n') + reason);
    reason_->setText(reason);
    bar_->setBalances(balance, kept != nullptr ? kept->balance : std::nullopt);
}

void InflowView::parametersChanged()
{
    show();
    showPrediction();
}

void InflowView::showPrediction()
{
    const NumberFormat& format = numberFormat();
    const std::optional<AdvancePrediction> prediction = session_.predictedAdvance();
    if (!prediction) {
        prediction_->setText(QStringLiteral("Informe Q₀ e w (e S₀, n, b e z) para prever o avanço."));
        applyButton_->setEnabled(false);
    } else if (!prediction->valid) {
        prediction_->setText(toQString(prediction->reason));
        applyButton_->setEnabled(false);
    } else {
        prediction_->setText(
            QStringLiteral("p = %1 m/min^r    r = %2    tempo de avanço até L: %3 min (até L/2: %4 min)\n"
                           "na cabeceira: lâmina normal y₀ = %5 cm, área A₀ = %6 cm²")
                .arg(toQString(typedText(prediction->p, kPredictionDigits, format)),
                     toQString(typedText(prediction->r, kPredictionDigits, format)),
                     toQString(decimalText(prediction->advanceTime, 1, format)),
                     toQString(decimalText(prediction->halfAdvanceTime, 1, format)),
                     toQString(decimalText(prediction->headDepth * 100, 2, format)),
                     toQString(decimalText(prediction->headArea * 1e4, 1, format))));
        applyButton_->setEnabled(true);
    }
    const std::optional<InflowEstimate> needed = session_.inflowNeeded();
    if (!needed) {
        needed_->clear();
    } else if (needed->Q0) {
        needed_->setText(QStringLiteral("Vazão que o p e o r digitados pedem: %1 L/s")
                             .arg(toQString(decimalText(*needed->Q0, 2, format))));
    } else {
        needed_->setText(QStringLiteral("Vazão que o p e o r digitados pedem: ") + toQString(needed->reason));
    }
}

void InflowView::applyPrediction()
{
    (void)session_.applyPredictedAdvance();
    showPrediction();
}

}  // namespace tarvinel
