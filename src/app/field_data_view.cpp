// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/field_data_view.hpp"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

#include "app/fit_plot.hpp"
#include "core/conversions.hpp"
#include "core/number_format.hpp"
#include "core/reading_table.hpp"
#include "model/parameters/parameter_table.hpp"
#include "numeric/real.hpp"

namespace tarvinel {

namespace {

QString utf8(const std::string& text) { return QString::fromStdString(text); }

// A value as the results show it: as it would go into a box.
QString shown(double value) { return utf8(fittedText(value, numberFormat())); }

QString notes(const std::vector<std::string>& lines)
{
    QString out;
    for (const std::string& line : lines) out += QStringLiteral("<br><i>") + utf8(line).toHtmlEscaped() + "</i>";
    return out;
}

QString refusal(const QString& reason)
{
    return QStringLiteral("<span style='color:#b00000'>") + reason.toHtmlEscaped() + "</span>";
}

// The curve y = f(x) from 0 to xMax in 120 steps.
template <class F>
std::vector<QPointF> sampled(double xMax, F f)
{
    std::vector<QPointF> points;
    for (int i = 0; i <= 120; ++i) {
        const double x = xMax * i / 120;
        points.emplace_back(x, f(x));
    }
    return points;
}

constexpr const char* kTwoPointNames[] = {"TwoPointTHalf", "TwoPointTEnd", "TwoPointQ0",  "TwoPointW",
                                          "TwoPointA0",    "TwoPointTIE",  "TwoPointQout"};
constexpr const char* kTwoPointLabels[] = {"tempo de avanço até L/2 (min)",
                                           "tempo de avanço até L (min)",
                                           "Q0, vazão na cabeceira (L/s)",
                                           "w, espaçamento ou largura (m)",
                                           "A0, seção do escoamento na cabeceira (m²)",
                                           "TIE, infiltração básica (mm/min)",
                                           "ou a vazão de saída em regime (L/s), que dá a TIE"};
// The inputs that must hold a number: all but the outflow.
constexpr std::size_t kTwoPointRequired = 6;

}  // namespace

FieldDataView::FieldDataView(FormPort& form, QWidget& window, QWidget* lastTabStop)
    : QObject(&window), form_(form), window_(window)
{
    button_ = new QPushButton(QStringLiteral("DADOS DE CAMPO…"), &window);
    button_->setObjectName("FieldDataButton");
    button_->setGeometry(kButtonPlace);
    button_->setToolTip(QStringLiteral(
        "Ajusta k, a, TIE, p e r às leituras de campo (infiltrômetro, avanço, método dos dois pontos) e os escreve "
        "nas caixas."));
    if (lastTabStop != nullptr) QWidget::setTabOrder(lastTabStop, button_);
    connect(button_, &QPushButton::clicked, this, &FieldDataView::open);
    chooser_ = [this](Sheet sheet) {
        return QFileDialog::getOpenFileName(dialog_,
                                            sheet == Sheet::Infiltration ? QStringLiteral("Leituras de infiltração")
                                                                         : QStringLiteral("Leituras de avanço"),
                                            QString(), QStringLiteral("Planilhas CSV (*.csv *.txt);;Todos (*)"));
    };
}

void FieldDataView::open()
{
    dialog().show();
    if (inflowSource_) {
        const InflowTexts inflow = inflowSource_();
        const auto fillEmpty = [](QLineEdit* box, const std::string& text) {
            if (box->text().trimmed().isEmpty() && !text.empty()) box->setText(QString::fromStdString(text));
        };
        fillEmpty(twoPointInputs_[2], inflow.Q0);
        fillEmpty(twoPointInputs_[3], inflow.w);
        fillEmpty(twoPointInputs_[4], inflow.A0);
    }
    refitTwoPoint();  // L may have been typed since
    dialog_->raise();
    dialog_->activateWindow();
}

QDialog& FieldDataView::dialog()
{
    if (dialog_ == nullptr) build();
    return *dialog_;
}

void FieldDataView::build()
{
    dialog_ = new QDialog(&window_);
    dialog_->setObjectName("FieldDataWindow");
    dialog_->setWindowTitle(QStringLiteral("Dados de campo"));
    dialog_->setModal(false);
    dialog_->installEventFilter(this);
    auto* tabs = new QTabWidget(dialog_);
    tabs->setObjectName("FieldDataTabs");
    tabs->addTab(buildSheetPage(Sheet::Infiltration), QStringLiteral("Infiltração"));
    tabs->addTab(buildSheetPage(Sheet::Advance), QStringLiteral("Avanço"));
    tabs->addTab(buildTwoPointPage(), QStringLiteral("Dois pontos"));
    auto* layout = new QVBoxLayout(dialog_);
    layout->addWidget(tabs);
    dialog_->resize(900, 560);
    refit(Sheet::Infiltration);
    refit(Sheet::Advance);
    refitTwoPoint();
}

QWidget* FieldDataView::buildSheetPage(Sheet sheet)
{
    const bool infiltration = sheet == Sheet::Infiltration;
    auto* pageWidget = new QWidget;
    Page& p = page(sheet);

    p.table = new QTableWidget(kBlankRows, 2, pageWidget);
    p.table->setObjectName(infiltration ? "InfiltrationTable" : "AdvanceTable");
    p.table->setHorizontalHeaderLabels(
        infiltration ? QStringList{QStringLiteral("tempo (min)"), QStringLiteral("lâmina")}
                     : QStringList{QStringLiteral("distância (m)"), QStringLiteral("tempo (min)")});
    p.table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    p.table->setMinimumWidth(230);
    connect(p.table, &QTableWidget::cellChanged, this, [this, sheet] {
        if (filling_) return;
        refit(sheet);
        if (changed_) changed_();
    });
    // Ctrl+V pastes the clipboard over the whole table, as COLAR does.
    p.table->installEventFilter(this);

    auto* openButton = new QPushButton(QStringLiteral("ABRIR CSV…"), pageWidget);
    openButton->setObjectName(infiltration ? "OpenInfiltrationButton" : "OpenAdvanceButton");
    connect(openButton, &QPushButton::clicked, this, [this, sheet] { openFile(sheet); });
    auto* pasteButton = new QPushButton(QStringLiteral("COLAR"), pageWidget);
    pasteButton->setToolTip(QStringLiteral("Substitui a tabela pelas linhas copiadas de uma planilha."));
    connect(pasteButton, &QPushButton::clicked, this,
            [this, sheet] { paste(sheet, QApplication::clipboard()->text()); });
    auto* clearButton = new QPushButton(QStringLiteral("LIMPAR"), pageWidget);
    connect(clearButton, &QPushButton::clicked, this, [this, sheet] { fill(sheet, {}); });

    auto* left = new QVBoxLayout;
    left->addWidget(p.table);
    if (infiltration) {
        depthUnit_ = new QComboBox(pageWidget);
        depthUnit_->setObjectName("DepthUnit");
        depthUnit_->addItems({QStringLiteral("lâmina em mm"), QStringLiteral("lâmina em cm")});
        connect(depthUnit_, &QComboBox::currentIndexChanged, this, [this] {
            refit(Sheet::Infiltration);
            if (changed_) changed_();
        });
        left->addWidget(depthUnit_);
    }
    auto* fileButtons = new QHBoxLayout;
    fileButtons->addWidget(openButton);
    fileButtons->addWidget(pasteButton);
    fileButtons->addWidget(clearButton);
    left->addLayout(fileButtons);

    p.plot = new FitPlot(pageWidget);
    p.plot->setObjectName(infiltration ? "InfiltrationPlot" : "AdvancePlot");
    p.result = new QLabel(pageWidget);
    p.result->setObjectName(infiltration ? "InfiltrationResult" : "AdvanceResult");
    p.result->setWordWrap(true);
    p.result->setTextFormat(Qt::RichText);
    p.result->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* applyButtons = new QHBoxLayout;
    const auto addApply = [&](const char* name, const QString& caption, void (FieldDataView::*command)()) {
        auto* b = new QPushButton(caption, pageWidget);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, command);
        applyButtons->addWidget(b);
        return b;
    };
    if (infiltration) {
        applyKostiakov_ =
            addApply("ApplyKostiakovButton", QStringLiteral("APLICAR KOSTIAKOV"), &FieldDataView::applyKostiakov);
        applyKostiakov_->setToolTip(QStringLiteral("Escreve k e a de Kostiakov nas caixas, e TIE = 0."));
        applyKostiakovLewis_ = addApply("ApplyKostiakovLewisButton", QStringLiteral("APLICAR KOSTIAKOV-LEWIS"),
                                        &FieldDataView::applyKostiakovLewis);
        applyKostiakovLewis_->setToolTip(QStringLiteral("Escreve k, a e TIE de Kostiakov-Lewis nas caixas."));
    } else {
        applyAdvance_ = addApply("ApplyAdvanceButton", QStringLiteral("APLICAR p E r"), &FieldDataView::applyAdvance);
    }
    undoButtons_.push_back(addApply(infiltration ? "UndoInfiltrationButton" : "UndoAdvanceButton",
                                    QStringLiteral("DESFAZER"), &FieldDataView::undo));
    undoButtons_.back()->setEnabled(!undo_.empty());

    auto* right = new QVBoxLayout;
    right->addWidget(p.plot, 1);
    right->addWidget(p.result);
    right->addLayout(applyButtons);
    auto* row = new QHBoxLayout(pageWidget);
    row->addLayout(left);
    row->addLayout(right, 1);
    return pageWidget;
}

QWidget* FieldDataView::buildTwoPointPage()
{
    auto* pageWidget = new QWidget;
    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < std::size(kTwoPointNames); ++i) {
        auto* edit = new QLineEdit(pageWidget);
        edit->setObjectName(kTwoPointNames[i]);
        connect(edit, &QLineEdit::textChanged, this, &FieldDataView::refitTwoPoint);
        form->addRow(QString::fromUtf8(kTwoPointLabels[i]), edit);
        twoPointInputs_.push_back(edit);
    }
    twoPointInputs_[5]->setText(QStringLiteral("0"));
    twoPointInputs_[6]->setToolTip(QStringLiteral(
        "Medida na saída do sulco em regime: TIE = (Q0 − Qsaída)·60 / (w·L) mm/min (FAO 45). Deixe vazia para usar a "
        "TIE digitada acima."));
    twoPointInputs_[4]->setToolTip(QStringLiteral(
        "A área molhada da seção na cabeceira, pela equação de Manning com Q0, a declividade, a rugosidade e a forma "
        "do sulco."));
    twoPointResult_ = new QLabel(pageWidget);
    twoPointResult_->setObjectName("TwoPointResult");
    twoPointResult_->setWordWrap(true);
    twoPointResult_->setTextFormat(Qt::RichText);
    applyTwoPoint_ = new QPushButton(QStringLiteral("APLICAR p, r, k, a E TIE"), pageWidget);
    applyTwoPoint_->setObjectName("ApplyTwoPointButton");
    connect(applyTwoPoint_, &QPushButton::clicked, this, &FieldDataView::applyTwoPoint);
    auto* undoButton = new QPushButton(QStringLiteral("DESFAZER"), pageWidget);
    undoButton->setObjectName("UndoTwoPointButton");
    connect(undoButton, &QPushButton::clicked, this, &FieldDataView::undo);
    undoButtons_.push_back(undoButton);
    undoButton->setEnabled(!undo_.empty());

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(applyTwoPoint_);
    buttons->addWidget(undoButton);
    buttons->addStretch();
    auto* column = new QVBoxLayout(pageWidget);
    column->addWidget(new QLabel(
        QStringLiteral(
            "Método dos dois pontos (Elliott e Walker, 1982; FAO 45): L é o da caixa L; as estações são L/2 e L."),
        pageWidget));
    column->addLayout(form);
    column->addWidget(twoPointResult_);
    column->addLayout(buttons);
    column->addStretch();
    return pageWidget;
}

bool FieldDataView::eventFilter(QObject* watched, QEvent* event)
{
    // Back in the field window after typing L in the main one: the two-point
    // page reads the box again.
    if (watched == dialog_ && event->type() == QEvent::WindowActivate) refitTwoPoint();
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        for (const Sheet sheet : {Sheet::Infiltration, Sheet::Advance}) {
            if (watched == page(sheet).table) {
                paste(sheet, QApplication::clipboard()->text());
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void FieldDataView::fill(Sheet sheet, const std::vector<FieldReading>& readings)
{
    QTableWidget* table = page(sheet).table;
    filling_ = true;
    table->clearContents();
    table->setRowCount(std::max(kBlankRows, static_cast<int>(readings.size()) + 5));
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const int row = static_cast<int>(i);
        table->setItem(row, 0, new QTableWidgetItem(utf8(FloatToStr(readings[i].first))));
        table->setItem(row, 1, new QTableWidgetItem(utf8(FloatToStr(readings[i].second))));
    }
    filling_ = false;
    refit(sheet);
    if (changed_) changed_();
}

FieldSheets FieldDataView::sheets()
{
    FieldSheets sheets;
    if (dialog_ == nullptr) return sheets;
    QString problem;
    if (auto read = readings(Sheet::Infiltration, problem)) sheets.infiltration = std::move(*read);
    if (auto read = readings(Sheet::Advance, problem)) sheets.advance = std::move(*read);
    return sheets;
}

void FieldDataView::setSheets(const FieldSheets& sheets)
{
    if (dialog_ == nullptr && sheets.infiltration.empty() && sheets.advance.empty()) return;
    if (dialog_ == nullptr) build();
    depthUnit_->setCurrentIndex(0);  // the file's depths are in mm
    fill(Sheet::Infiltration, sheets.infiltration);
    fill(Sheet::Advance, sheets.advance);
}

bool FieldDataView::paste(Sheet sheet, const QString& text)
{
    if (dialog_ == nullptr) build();
    const TableRead read = readReadingTable(text.toStdString());
    if (!read.table) {
        page(sheet).result->setText(refusal(QStringLiteral("Nada foi colado: ") + utf8(read.problem->message) + "."));
        return false;
    }
    std::vector<FieldReading> readings;
    for (const auto& row : read.table->rows) readings.push_back({row[0], row[1]});
    fill(sheet, readings);
    return true;
}

bool FieldDataView::load(Sheet sheet, const QString& path)
{
    if (dialog_ == nullptr) build();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        page(sheet).result->setText(
            refusal(QStringLiteral("Não foi possível ler \"%1\": %2.").arg(path, file.errorString())));
        return false;
    }
    const QByteArray bytes = file.readAll();
    const TableRead read =
        readReadingTable(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!read.table) {
        page(sheet).result->setText(
            refusal(QStringLiteral("\"%1\" não foi lido: %2.").arg(path, utf8(read.problem->message))));
        return false;
    }
    std::vector<FieldReading> readings;
    for (const auto& row : read.table->rows) readings.push_back({row[0], row[1]});
    fill(sheet, readings);
    return true;
}

void FieldDataView::openFile(Sheet sheet)
{
    const QString path = chooser_ ? chooser_(sheet) : QString();
    if (!path.isEmpty()) load(sheet, path);
}

std::optional<std::vector<FieldReading>> FieldDataView::readings(Sheet sheet, QString& problem)
{
    QTableWidget* table = page(sheet).table;
    std::vector<FieldReading> out;
    for (int row = 0; row < table->rowCount(); ++row) {
        std::array<QString, 2> cells;
        for (int column = 0; column < 2; ++column) {
            const QTableWidgetItem* item = table->item(row, column);
            cells[static_cast<std::size_t>(column)] = item != nullptr ? item->text().trimmed() : QString();
        }
        if (cells[0].isEmpty() && cells[1].isEmpty()) continue;
        std::array<double, 2> values{};
        for (std::size_t column = 0; column < 2; ++column) {
            const QString where = QStringLiteral("linha %1, coluna %2: ").arg(row + 1).arg(column + 1);
            if (cells[column].isEmpty()) {
                problem = where + QStringLiteral("célula vazia");
                return std::nullopt;
            }
            const auto value = readTableNumber(cells[column].toStdString(), true);
            if (!value) {
                problem = where + QStringLiteral("'%1' não é um número").arg(cells[column]);
                return std::nullopt;
            }
            values[column] = *value;
        }
        out.push_back({values[0], values[1]});
    }
    if (sheet == Sheet::Infiltration && depthUnit_->currentIndex() == 1) {
        for (FieldReading& r : out) r.second *= 10;  // cm to mm
    }
    return out;
}

void FieldDataView::refit(Sheet sheet)
{
    if (sheet == Sheet::Infiltration) {
        refitInfiltration();
    } else {
        refitAdvance();
    }
}

void FieldDataView::refitInfiltration()
{
    kostiakov_.reset();
    kostiakovLewis_.reset();
    Page& p = infiltration_;
    QString problem;
    auto read = readings(Sheet::Infiltration, problem);
    std::vector<QPointF> dots;
    std::vector<FitPlot::Curve> curves;
    std::vector<QPointF> residuals;
    QString text;
    if (!read) {
        text = refusal(problem + ".");
    } else if (read->empty()) {
        text = QStringLiteral("Digite, cole ou abra as leituras do infiltrômetro: tempo (min) e lâmina infiltrada.");
    } else {
        double tMax = 0;
        for (const FieldReading& r : *read) {
            dots.emplace_back(r.first, r.second);
            tMax = std::max(tMax, r.first);
        }
        const auto k = fitKostiakov(*read);
        const auto kl = fitKostiakovLewis(*read);
        if (!k.ok()) {
            text = refusal(utf8(k.reason));
        } else {
            kostiakov_ = *k.value;
            const KostiakovFit& f = *kostiakov_;
            text = QStringLiteral(
                       "<b>Kostiakov</b>, Z = k·t<sup>a</sup> (mínimos quadrados nos logaritmos): k = %1 "
                       "mm/min<sup>a</sup>, a = %2, R² (log) = %3, %4 leituras")
                       .arg(shown(f.k), shown(f.a), shown(f.r2))
                       .arg(f.points) +
                   notes(f.notes);
            const auto vib = basicRate(f, tMax);
            text += vib.ok() ? QStringLiteral("<br>VIB = %1 mm/h (em t = %2 min)")
                                   .arg(shown(vib.value->mmPerHour), shown(vib.value->time))
                             : QStringLiteral("<br>VIB: ") + utf8(vib.reason).toHtmlEscaped();
            curves.push_back({sampled(tMax, [&](double t) { return f.k * std::pow(t, f.a); }), QColor(120, 120, 120),
                              true, QStringLiteral("Kostiakov")});
        }
        if (kl.ok()) {
            kostiakovLewis_ = *kl.value;
            const KostiakovLewisFit& f = *kostiakovLewis_;
            text += QStringLiteral(
                        "<br><b>Kostiakov-Lewis</b>, Z = k·t<sup>a</sup> + TIE·t (mínimos quadrados nas "
                        "lâminas): k = %1, a = %2, TIE = %3 mm/min, R² = %4, resíduo RMS = %5 mm")
                        .arg(shown(f.k), shown(f.a), shown(f.TIE), shown(f.r2), shown(f.rmse)) +
                    notes(f.notes);
            const auto curve = [&f](double t) { return f.k * std::pow(t, f.a) + f.TIE * t; };
            curves.push_back({sampled(tMax, curve), QColor(20, 90, 200), false, QStringLiteral("Kostiakov-Lewis")});
            for (const FieldReading& r : *read) {
                if (r.first > 0) residuals.emplace_back(r.first, r.second - curve(r.first));
            }
        } else if (k.ok()) {
            text += QStringLiteral("<br>Kostiakov-Lewis: ") + utf8(kl.reason).toHtmlEscaped();
        }
    }
    p.result->setText(text);
    p.plot->setData(QStringLiteral("tempo (min)"), QStringLiteral("lâmina infiltrada (mm)"), std::move(dots),
                    std::move(curves), std::move(residuals));
    applyKostiakov_->setEnabled(kostiakov_.has_value());
    applyKostiakovLewis_->setEnabled(kostiakovLewis_.has_value());
}

void FieldDataView::refitAdvance()
{
    advanceFit_.reset();
    Page& p = advance_;
    QString problem;
    const auto read = readings(Sheet::Advance, problem);
    std::vector<QPointF> dots;
    std::vector<FitPlot::Curve> curves;
    std::vector<QPointF> residuals;
    QString text;
    if (!read) {
        text = refusal(problem + ".");
    } else if (read->empty()) {
        text = QStringLiteral("Digite, cole ou abra as leituras do avanço: distância (m) e tempo (min).");
    } else {
        double tMax = 0;
        for (const FieldReading& r : *read) {
            dots.emplace_back(r.second, r.first);  // time across, distance up
            tMax = std::max(tMax, r.second);
        }
        const auto fit = fitAdvance(*read);
        if (!fit.ok()) {
            text = refusal(utf8(fit.reason));
        } else {
            advanceFit_ = *fit.value;
            const AdvanceFit& f = *advanceFit_;
            text = QStringLiteral(
                       "<b>Avanço</b>, x = p·t<sup>r</sup> (mínimos quadrados nos logaritmos): p = %1 "
                       "m/min<sup>r</sup>, r = %2, R² (log) = %3, %4 leituras")
                       .arg(shown(f.p), shown(f.r), shown(f.r2))
                       .arg(f.points) +
                   notes(f.notes);
            const auto curve = [&f](double t) { return f.p * std::pow(t, f.r); };
            curves.push_back({sampled(tMax, curve), QColor(20, 90, 200), false, QStringLiteral("x = p·t^r")});
            for (const FieldReading& r : *read) {
                if (r.first > 0) residuals.emplace_back(r.second, r.first - curve(r.second));
            }
        }
    }
    p.result->setText(text);
    p.plot->setData(QStringLiteral("tempo (min)"), QStringLiteral("distância (m)"), std::move(dots), std::move(curves),
                    std::move(residuals));
    applyAdvance_->setEnabled(advanceFit_.has_value());
}

void FieldDataView::refitTwoPoint()
{
    twoPoint_.reset();
    if (twoPointResult_ == nullptr || applyTwoPoint_ == nullptr) return;  // still being built
    std::array<double, std::size(kTwoPointNames)> values{};
    QString text;
    // An outflow typed gives TIE, which then need not be typed.
    const bool fromOutflow = !twoPointInputs_[6]->text().trimmed().isEmpty();
    twoPointInputs_[5]->setEnabled(!fromOutflow);
    for (std::size_t i = 0; i < values.size() && text.isEmpty(); ++i) {
        const QString typed = twoPointInputs_[i]->text().trimmed();
        if (typed.isEmpty() && (i >= kTwoPointRequired || (i == 5 && fromOutflow))) continue;
        const auto value = readTableNumber(typed.toStdString(), true);
        if (!value) {
            text = refusal((typed.isEmpty() ? QStringLiteral("Falta: ") : QStringLiteral("Não é um número: ")) +
                           QString::fromUtf8(kTwoPointLabels[i]) + ".");
        }
        values[i] = value.value_or(0);
    }
    double length = 0;
    if (text.isEmpty()) {
        try {
            length = store(StrToFloat(form_.text(*parameter(ParameterId::L).box)));
        } catch (const std::exception& error) {
            text = refusal(QStringLiteral("A caixa L não pode ser lida: ") + QString::fromUtf8(error.what()));
        }
    }
    if (text.isEmpty() && fromOutflow) {
        const auto steady = steadyRateFromInflowOutflow(values[2], values[6], values[3], length);
        if (steady.ok()) {
            values[5] = *steady.value;
        } else {
            text = refusal(utf8(steady.reason));
        }
    }
    if (text.isEmpty()) {
        const auto fit =
            fitTwoPoint({length / 2, values[0], length, values[1], values[2], values[3], values[4], values[5]});
        if (!fit.ok()) {
            text = refusal(utf8(fit.reason));
        } else {
            twoPoint_ = *fit.value;
            const TwoPointFit& f = *twoPoint_;
            text =
                QStringLiteral(
                    "L = %1 m: p = %2, r = %3, a = %4, k = %5 mm/min<sup>a</sup>, TIE = %6 mm/min "
                    "(σz = %7)")
                    .arg(shown(length), shown(f.p), shown(f.r), shown(f.a), shown(f.k), shown(f.TIE), shown(f.sigmaZ));
            for (const std::string& w : f.warnings) {
                text +=
                    QStringLiteral("<br><span style='color:#a05000'>Atenção: ") + utf8(w).toHtmlEscaped() + "</span>";
            }
        }
    }
    twoPointResult_->setText(text);
    applyTwoPoint_->setEnabled(twoPoint_.has_value());
}

void FieldDataView::apply(const std::vector<BoxText>& texts)
{
    if (texts.empty()) return;
    undo_ = writeBoxTexts(form_, texts);
    if (changed_) changed_();
    for (QPushButton* b : undoButtons_) b->setEnabled(true);
    refitTwoPoint();  // L may have been written
}

void FieldDataView::applyKostiakov()
{
    if (kostiakov_) apply(boxTexts(*kostiakov_, numberFormat()));
}

void FieldDataView::applyKostiakovLewis()
{
    if (kostiakovLewis_) apply(boxTexts(*kostiakovLewis_, numberFormat()));
}

void FieldDataView::applyAdvance()
{
    if (advanceFit_) apply(boxTexts(*advanceFit_, numberFormat()));
}

void FieldDataView::applyTwoPoint()
{
    if (twoPoint_) apply(boxTexts(*twoPoint_, numberFormat()));
}

void FieldDataView::undo()
{
    if (undo_.empty()) return;
    writeBoxTexts(form_, undo_);
    if (changed_) changed_();
    undo_.clear();
    for (QPushButton* b : undoButtons_) b->setEnabled(false);
}

}  // namespace tarvinel
