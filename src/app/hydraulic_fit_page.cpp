// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/hydraulic_fit_page.hpp"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

#include "app/field_box_writer.hpp"
#include "app/field_page_text.hpp"
#include "app/fit_plot.hpp"
#include "app/reading_sheet.hpp"
#include "core/conversions.hpp"
#include "core/number_format.hpp"
#include "core/reading_table.hpp"
#include "model/lesson/event_run.hpp"
#include "model/lesson/session.hpp"

namespace tarvinel {

using field_page::refusal;
using field_page::shown;
using field_page::utf8;
using field_page::wrappedTip;

namespace {

// Three significant digits: a root mean square of stopwatch readings.
QString brief(double value) { return utf8(significantText(value, 3, numberFormat())); }
QString percent(double share) { return brief(100 * share) + " %"; }

QString welcome()
{
    return QStringLiteral(
        "Digite, cole ou abra o avanço observado: distância (m) e tempo (min). O campo e a vazão são os da janela "
        "<i>Vazão e balanço hídrico</i>; clique em AJUSTAR.");
}

}  // namespace

HydraulicFitPage::HydraulicFitPage(const Session& session, FieldBoxWriter& writer)
    : FieldSheetPage({"HydraulicAdvanceTable", "OpenHydraulicAdvanceButton", "HydraulicFitPlot", "HydraulicFitResult",
                      "UndoHydraulicFitButton"},
                     {QStringLiteral("distância (m)"), QStringLiteral("tempo (min)")}, writer),
      session_(session)
{
    // The advance is one of four sheets on this page: it says its name.
    sheet().setName(QStringLiteral("Avanço"));
    plot().setReadingsName(QStringLiteral("avanço observado"));
    auto* heading = new QLabel(QStringLiteral("Avanço observado"), this);
    heading->setToolTip(wrappedTip(QStringLiteral(
        "O avanço observado: a distância de cada estaca desde a cabeceira (m) e o tempo em que a água chegou a ela "
        "(min), contado do início da irrigação.")));
    addAboveSheet(heading);

    sheets_ = new QTabWidget(this);
    sheets_->setObjectName("HydraulicReadingTabs");
    sheets_->setDocumentMode(true);
    // Every tab's name in full: the column widens to hold them.
    sheets_->setUsesScrollButtons(false);
    inflow_ = addSheet("HydraulicInflowTable", "OpenHydraulicInflowButton", QStringLiteral("Vazão de entrada"),
                       {QStringLiteral("tempo (min)"), QStringLiteral("vazão (L/s)")},
                       QStringLiteral("A vazão medida na cabeceira durante o evento: tempo (min) e vazão (L/s), em "
                                      "linha reta entre duas leituras. Se for dada, substitui Q₀, a redução e os "
                                      "pulsos da janela Vazão e balanço hídrico; vazia, o ajuste usa Q₀."));
    outflow_ = addSheet("HydraulicOutflowTable", "OpenHydraulicOutflowButton", QStringLiteral("Vazão no pé"),
                        {QStringLiteral("tempo (min)"), QStringLiteral("vazão (L/s)")},
                        QStringLiteral("A vazão que saiu pelo pé do sulco ou da faixa: tempo (min) e vazão (L/s). O "
                                       "ajuste a compara com a simulada. Pede o tempo de corte na janela Vazão e "
                                       "balanço hídrico; é uma alternativa ao volume escoado: dê um ou outro, não os "
                                       "dois."));
    recession_ = addSheet("HydraulicRecessionTable", "OpenHydraulicRecessionButton", QStringLiteral("Recessão"),
                          {QStringLiteral("distância (m)"), QStringLiteral("tempo (min)")},
                          QStringLiteral("Quando a água deixou cada estaca: distância (m) e tempo (min), contado do "
                                         "início da irrigação. O ajuste acompanha a recessão como o avanço. Pede o "
                                         "tempo de corte na janela Vazão e balanço hídrico."));
    addBelowSheet(sheets_);

    auto* settings = new QWidget(this);
    auto* form = new QFormLayout(settings);
    form->setContentsMargins(0, 0, 0, 0);
    runoff_ = new QLineEdit(settings);
    runoff_->setObjectName("HydraulicRunoffVolume");
    runoff_->setToolTip(wrappedTip(QStringLiteral(
        "O volume que saiu pelo pé do sulco ou da faixa no evento inteiro (m³), se foi medido. Pede o tempo de corte "
        "na janela Vazão e balanço hídrico; é uma alternativa à tabela Vazão no pé: dê um ou outro, não os dois.")));
    connect(runoff_, &QLineEdit::textEdited, this, [this] {
        refit();
        emit settingsChanged();
    });
    form->addRow(QStringLiteral("volume escoado (m³)"), runoff_);
    parameters_ = new QComboBox(settings);
    parameters_->setObjectName("HydraulicFitParameters");
    parameters_->addItem(QStringLiteral("k e a"));
    parameters_->addItem(QStringLiteral("k, a e TIE"));
    parameters_->addItem(QStringLiteral("k, a e n de Manning"));
    parameters_->setToolTip(
        QStringLiteral("Os parâmetros que o ajuste procura; os outros ficam como estão digitados."));
    connect(parameters_, &QComboBox::activated, this, [this] {
        refit();
        emit settingsChanged();
    });
    form->addRow(QStringLiteral("ajustar"), parameters_);
    fit_ = new QPushButton(QStringLiteral("AJUSTAR"), settings);
    fit_->setObjectName("HydraulicFitButton");
    fit_->setToolTip(QStringLiteral(
        "Procura os valores com que a simulação de inércia nula avança como o observado (mínimos quadrados)."));
    connect(fit_, &QPushButton::clicked, this, &HydraulicFitPage::startFit);
    cancel_ = new QPushButton(QStringLiteral("CANCELAR"), settings);
    cancel_->setObjectName("CancelHydraulicFitButton");
    cancel_->setEnabled(false);
    connect(cancel_, &QPushButton::clicked, this, &HydraulicFitPage::cancelFit);
    progress_ = new QProgressBar(settings);
    progress_->setObjectName("HydraulicFitProgress");
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(fit_);
    buttons->addWidget(cancel_);
    form->addRow(buttons);
    form->addRow(progress_);
    addBelowSheet(settings);

    // The outflow, observed and simulated, under the advance's plot when
    // there is an outflow sheet.
    outflowPlot_ = new FitPlot(this);
    outflowPlot_->setObjectName("HydraulicOutflowPlot");
    outflowPlot_->setShowsResiduals(false);
    outflowPlot_->setReadingsName(QStringLiteral("vazão no pé observada"));
    outflowPlot_->setMinimumSize(360, 170);
    outflowPlot_->hide();
    addBelowPlot(outflowPlot_);

    apply_ = addApplyButton("ApplyHydraulicFitButton", QStringLiteral("APLICAR k, a E TIE"));
    connect(apply_, &QPushButton::clicked, this, &HydraulicFitPage::applyFit);

    watcher_ = new QFutureWatcher<HydraulicFitResult>(this);
    connect(watcher_, &QFutureWatcher<HydraulicFitResult>::finished, this, &HydraulicFitPage::finished);
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(100);
    connect(progressTimer_, &QTimer::timeout, this, [this] {
        if (simulations_) showResult(QStringLiteral("Ajustando… %1 simulações").arg(simulations_->load()));
    });
}

HydraulicFitPage::~HydraulicFitPage()
{
    // The fit reads nothing of the window; it is told to stop and waited for.
    if (cancelled_) cancelled_->store(true);
    watcher_->disconnect(this);
    watcher_->waitForFinished();
}

ReadingSheet* HydraulicFitPage::addSheet(const char* tableName, const char* openButtonName, const QString& name,
                                         const QStringList& columns, const QString& tip)
{
    auto* sheet = new ReadingSheet(tableName, openButtonName, columns, sheets_);
    sheet->setName(name);
    connect(sheet, &ReadingSheet::changed, this, [this] {
        refit();
        emit readingsChanged();
    });
    connect(sheet, &ReadingSheet::refused, this, [this](const QString& reason) { showResult(refusal(reason)); });
    sheets_->setTabToolTip(sheets_->addTab(sheet, name), wrappedTip(tip));
    return sheet;
}

bool HydraulicFitPage::gather(HydraulicFitReadings& given, QString& problem) const
{
    given = {};
    given.fitted = parameters();
    auto advance = readings(problem);
    if (!advance) return false;
    given.advance = std::move(*advance);
    for (const auto& [sheet, into] : {std::pair{inflow_, &given.inflow}, std::pair{outflow_, &given.outflow},
                                      std::pair{recession_, &given.recession}}) {
        auto read = sheet->readings(problem);
        if (!read) return false;
        *into = std::move(*read);
    }
    if (!runoff_->text().trimmed().isEmpty()) {
        given.runoffVolume = runoffVolume();
        if (!given.runoffVolume) {
            problem = QStringLiteral("O volume escoado \"%1\" não é um número").arg(runoff_->text());
            return false;
        }
    }
    // Two measures of the same water, which could disagree: the fit would
    // weigh the runoff twice.
    if (given.runoffVolume && !given.outflow.empty()) {
        problem = QStringLiteral(
            "O ajuste toma o volume escoado ou a tabela \"Vazão no pé\", não os dois: apague o volume ou esvazie a "
            "tabela");
        return false;
    }
    return true;
}

std::optional<double> HydraulicFitPage::runoffVolume() const
{
    const std::string text = runoff_->text().trimmed().toStdString();
    if (text.empty()) return std::nullopt;
    return readTableNumber(text, true);
}

HydraulicFitParameters HydraulicFitPage::parameters() const
{
    switch (parameters_->currentIndex()) {
    case 1: return HydraulicFitParameters::KATie;
    case 2: return HydraulicFitParameters::KAManning;
    default: return HydraulicFitParameters::KA;
    }
}

void HydraulicFitPage::setRunoffVolume(std::optional<double> volume)
{
    runoff_->setText(volume ? shown(*volume) : QString());
    refit();
}

void HydraulicFitPage::setParameters(HydraulicFitParameters which)
{
    parameters_->setCurrentIndex(which == HydraulicFitParameters::KATie       ? 1
                                 : which == HydraulicFitParameters::KAManning ? 2
                                                                              : 0);
    refit();
}

void HydraulicFitPage::showPlot(const HydraulicFitReadings& given)
{
    const auto dots = [](const std::vector<FieldReading>& readings) {
        std::vector<QPointF> points;
        for (const FieldReading& r : readings) points.emplace_back(r.first, r.second);
        return points;
    };
    // Reading less simulation, as the plot draws residuals.
    const auto bars = [](const std::vector<FieldReading>& residuals) {
        std::vector<QPointF> points;
        for (const FieldReading& r : residuals) points.emplace_back(r.first, -r.second);
        return points;
    };
    std::vector<FitPlot::Curve> curves;
    std::vector<QPointF> residuals;
    FitPlot::Dots recession{dots(given.recession), kRecessionReadingColor, QStringLiteral("recessão observada"), {}};
    std::vector<FitPlot::Curve> outflowCurves;
    if (result_ && result_->ok) {
        // The simulated advance and recession of the fitted values, time up
        // and distance across as on the page Avanço and in the main window's
        // advance-recession diagram.
        const hydraulics::EventResult& e = result_->event;
        std::vector<QPointF> front;
        std::vector<QPointF> tail;
        for (std::size_t i = 0; i < e.stations.size(); ++i) {
            if (i < e.advance.size() && e.advance[i]) front.emplace_back(e.stations[i], *e.advance[i]);
            if (i < e.recession.size() && e.recession[i]) tail.emplace_back(e.stations[i], *e.recession[i]);
        }
        curves.push_back({std::move(front), QColor(20, 90, 200), false, QStringLiteral("avanço simulado")});
        residuals = bars(result_->residuals);
        if (!given.recession.empty()) {
            curves.push_back({std::move(tail), kRecessionCurveColor, false, QStringLiteral("recessão simulada")});
            recession.residuals = bars(result_->recessionResiduals);
        }
        std::vector<QPointF> hydrograph;
        for (const hydraulics::HydrographPoint& q : e.outflow) hydrograph.emplace_back(q.time, q.flow);
        outflowCurves.push_back(
            {std::move(hydrograph), QColor(20, 90, 200), false, QStringLiteral("vazão no pé simulada")});
    }
    std::vector<FitPlot::Dots> more;
    if (!recession.points.empty()) more.push_back(std::move(recession));
    plot().setData(QStringLiteral("distância (m)"), QStringLiteral("tempo (min)"), dots(given.advance),
                   std::move(curves), std::move(residuals), std::move(more));
    outflowPlot_->setVisible(!given.outflow.empty());
    if (given.outflow.empty()) outflowCurves.clear();
    outflowPlot_->setData(QStringLiteral("tempo (min)"), QStringLiteral("vazão no pé (L/s)"), dots(given.outflow),
                          std::move(outflowCurves), {});
}

void HydraulicFitPage::refit()
{
    if (running_) cancelFit();
    result_.reset();
    apply_->setEnabled(false);
    resultLabel()->setToolTip(QString());
    QString problem;
    HydraulicFitReadings given;
    const bool taken = gather(given, problem);
    showPlot(given);  // what could be read
    if (!taken) {
        showResult(refusal(problem + "."));
        return;
    }
    showResult(given.advance.empty() ? welcome()
                                     : QStringLiteral("Clique em AJUSTAR para ajustar a simulação ao avanço."));
}

void HydraulicFitPage::setRunning(bool running)
{
    running_ = running;
    fit_->setEnabled(!running);
    cancel_->setEnabled(running);
    progress_->setRange(0, running ? 0 : 1);  // busy while it runs
    progress_->setEnabled(running);
    if (running) {
        progressTimer_->start();
    } else {
        progressTimer_->stop();
        progress_->setValue(0);
    }
}

void HydraulicFitPage::startFit()
{
    if (running_) return;
    refit();
    QString problem;
    HydraulicFitReadings given;
    if (!gather(given, problem)) return;  // said by refit
    const EventLesson lesson =
        eventLessonOf(writer().form(), session_.core().state.IrrigationMode, session_.inflow(), session_.management());
    const HydraulicFitSetup setup = hydraulicFitSetup(lesson, numberFormat(), given);
    if (!setup.inputs) {
        showResult(refusal(QStringLiteral("Não é possível ajustar: ") + utf8(setup.reason)));
        return;
    }
    cancelled_ = std::make_shared<std::atomic<bool>>(false);
    simulations_ = std::make_shared<std::atomic<int>>(0);
    runningWhich_ = given.fitted;
    setRunning(true);
    showResult(QStringLiteral("Ajustando…"));
    const HydraulicFitInputs inputs = *setup.inputs;
    watcher_->setFuture(
        QtConcurrent::run([inputs, resolution = resolution_, cancelled = cancelled_, simulations = simulations_] {
            HydraulicFitOptions options;
            options.resolution = resolution;
            options.progress = [cancelled, simulations](int count) {
                simulations->store(count);
                return !cancelled->load();
            };
            return fitHydraulic(inputs, options);
        }));
}

void HydraulicFitPage::cancelFit()
{
    if (!running_) return;
    cancelled_->store(true);
    waitForFit();
}

void HydraulicFitPage::waitForFit()
{
    if (!running_) return;
    watcher_->waitForFinished();
    finished();
}

void HydraulicFitPage::finished()
{
    if (!running_) return;
    setRunning(false);
    HydraulicFitResult fit = watcher_->result();
    QString problem;
    HydraulicFitReadings given;
    gather(given, problem);  // as refit read them: an edit would have cancelled the fit
    resultLabel()->setToolTip(QString());
    if (!fit.ok) {
        result_.reset();
        showResult(refusal(utf8(fit.reason)));
        showPlot(given);
        return;
    }
    result_ = std::move(fit);
    resultWhich_ = runningWhich_;
    const HydraulicFitResult& f = *result_;
    QString text = QStringLiteral(
                       "<b>Ajuste pela simulação</b> (inércia nula): k = %1 mm/min<sup>a</sup>, a = %2, "
                       "TIE = %3 mm/min, n = %4")
                       .arg(shown(f.k), shown(f.a), shown(f.TIE), shown(f.manning));
    text += QStringLiteral(
                "<br>RMSE do avanço: %1 min (%2 do tempo de chegada ao fim); %3 simulações, %4 "
                "iterações; os resíduos estação por estação estão no gráfico e na dica deste texto")
                .arg(brief(f.rmse), percent(f.relativeRmse))
                .arg(f.simulations)
                .arg(f.iterations);
    if (f.recessionRmse) text += QStringLiteral("<br>RMSE da recessão: %1 min").arg(brief(*f.recessionRmse));
    if (f.simulatedRunoff) {
        text += QStringLiteral("<br>Volume escoado simulado: %1 m³").arg(brief(*f.simulatedRunoff));
        if (const auto observed = runoffVolume()) text += QStringLiteral(" (observado %1 m³)").arg(shown(*observed));
    }
    text += field_page::notes(f.warnings);
    showResult(text);
    // Each station's residual, as the plot draws it, in numbers on hover.
    const auto listed = [](QString title, const std::vector<FieldReading>& residuals) {
        for (const FieldReading& r : residuals) title += "\n" + shown(r.first) + " m: " + shown(r.second);
        return title;
    };
    QString stations = listed(f.recessionResiduals.empty() ? QStringLiteral("Simulado − observado (min):")
                                                           : QStringLiteral("Avanço, simulado − observado (min):"),
                              f.residuals);
    if (!f.recessionResiduals.empty())
        stations += "\n\n" + listed(QStringLiteral("Recessão, simulado − observado (min):"), f.recessionResiduals);
    resultLabel()->setToolTip(stations);
    showPlot(given);
    apply_->setEnabled(true);
    apply_->setText(resultWhich_ == HydraulicFitParameters::KAManning ? QStringLiteral("APLICAR k, a, TIE E n")
                                                                      : QStringLiteral("APLICAR k, a E TIE"));
}

void HydraulicFitPage::applyFit()
{
    if (!result_ || !result_->ok) return;
    const std::optional<std::string> n = manningText(*result_, resultWhich_, numberFormat());
    QLineEdit* manning = (n && inflowInput_) ? inflowInput_(ParameterId::manning) : nullptr;
    std::function<void()> undoManning;
    if (manning != nullptr) {
        const QString before = manning->text();
        manning->setText(utf8(*n));  // as typed: the inflow window passes it on
        undoManning = [manning, before] { manning->setText(before); };
    }
    writer().apply(boxTexts(*result_, numberFormat()), std::move(undoManning));
}

}  // namespace tarvinel
