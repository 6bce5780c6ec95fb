// SPDX-License-Identifier: GPL-3.0-or-later
// The window of the runs kept side by side: where its button stands, the
// table as runs are kept, renamed and removed through its buttons, the
// fifth run refused, the CSV written whole or not at all, and the chart
// drawing the runs.
#include "app/kept_runs_view.hpp"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "app/main_window.hpp"
#include "core/evaluation_text.hpp"
#include "support/window_test.hpp"
#include "view/qt/chart_widget.hpp"

namespace tarvinel {
namespace {

class KeptRunsViewTest : public test_support::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        window.timer().stop();
    }
    KeptRunsView& view() { return window.keptRunsView(); }
    QTableWidget& table() { return view().table(); }
    void click(const char* name)
    {
        QTest::mouseClick(&test_support::namedChild<QPushButton>(view().dialog(), name), Qt::LeftButton);
    }
    // A run of the typed advance to its end.
    void runToEnd(const char* p)
    {
        window.setText(kBoxP, p);
        QTest::mouseClick(&find<QPushButton>("Button3"), Qt::LeftButton);
        QTest::mouseClick(&find<QPushButton>("Button1"), Qt::LeftButton);
        ticks(100000);
    }
    QStringList headers()
    {
        QStringList names;
        for (int c = 0; c < table().columnCount(); ++c) names << table().horizontalHeaderItem(c)->text();
        return names;
    }
    int rowOf(const QString& label)
    {
        for (int r = 0; r < table().rowCount(); ++r)
            if (table().verticalHeaderItem(r)->text() == label) return r;
        return -1;
    }
};

TEST_F(KeptRunsViewTest, TheButtonStandsBelowTheFieldButtonAndFollowsTheLastTabStop)
{
    QPushButton& button = find<QPushButton>("KeptRunsButton");
    EXPECT_EQ(button.geometry(), QRect(8, 646, 193, 25));
    EXPECT_EQ(button.text(), QString::fromUtf8("EXECUÇÕES GUARDADAS…"));
    for (const QObject* child : window.children()) {
        const auto* control = qobject_cast<const QWidget*>(child);
        if (control == nullptr || control == &button || !control->isVisibleTo(&window)) continue;
        EXPECT_FALSE(control->geometry().intersects(button.geometry())) << control->objectName().toStdString();
    }
    QWidget* next = find<QWidget>("LessonMenuButton").nextInFocusChain();
    while ((next->focusPolicy() & Qt::TabFocus) == 0) next = next->nextInFocusChain();
    EXPECT_EQ(next->objectName().toStdString(), "KeptRunsButton");
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(view().dialog().isVisible());
    EXPECT_EQ(view().dialog().windowTitle(), QString::fromUtf8("Execuções guardadas"));
}

TEST_F(KeptRunsViewTest, KeepsRenamesAndRemovesThroughItsButtons)
{
    view().open();
    EXPECT_NE(view().keepCurrent("cedo").indexOf(QString::fromUtf8("Não há execução para guardar")), -1);
    EXPECT_EQ(table().columnCount(), 0);

    runToEnd("29");
    QString offered;
    view().askName = [&offered](const QString&, const QString& text) -> std::optional<QString> {
        offered = text;
        return QStringLiteral("p 29");
    };
    click("KeptAddButton");
    // The default name from the boxes as typed, with the decimal comma.
    EXPECT_EQ(offered, QStringLiteral("p 29, r 0,87, IRN 25"));
    runToEnd("35");
    EXPECT_EQ(view().keepCurrent(""), QString());
    EXPECT_EQ(headers(), (QStringList{"p 29", "p 35, r 0,87, IRN 25"}));
    // The run's figures as the panel showed them when it was kept.
    const int mean = rowOf(QString::fromUtf8(figureLabel(Figure::MeanDepth).data()));
    ASSERT_GE(mean, 0);
    EXPECT_EQ(table().item(mean, 1)->text().toStdString(),
              formatFigure(core.evaluation.figures().meanDepth, FigureUnit::Millimetres, numberFormat()));
    EXPECT_NE(table().item(mean, 0)->text(), table().item(mean, 1)->text());
    const int kind = rowOf(QString::fromUtf8("cálculo do avanço"));
    ASSERT_GE(kind, 0);
    EXPECT_EQ(table().item(kind, 0)->text(), QString::fromUtf8("Avanço digitado (p, r)"));

    table().setCurrentCell(0, 1);
    view().askName = [](const QString&, const QString&) -> std::optional<QString> { return QStringLiteral("p 35"); };
    click("KeptRenameButton");
    EXPECT_EQ(headers(), (QStringList{"p 29", "p 35"}));
    table().setCurrentCell(0, 0);
    click("KeptRemoveButton");
    EXPECT_EQ(headers(), (QStringList{"p 35"}));
    EXPECT_EQ(core.shelf.runs().size(), 1U);
    EXPECT_EQ(core.shelf.runs()[0].name, "p 35");
    // A rename to a name in use changes nothing.
    EXPECT_EQ(view().keepCurrent("b"), QString());
    EXPECT_NE(view().renameRun(1, "p 35").indexOf(QString::fromUtf8("Já há")), -1);
    EXPECT_EQ(headers(), (QStringList{"p 35", "b"}));
}

TEST_F(KeptRunsViewTest, RefusesTheFifthRun)
{
    runToEnd("29");
    for (const char* name : {"a", "b", "c", "d"}) EXPECT_EQ(view().keepCurrent(name), QString()) << name;
    const QString problem = view().keepCurrent("e");
    EXPECT_NE(problem.indexOf(QString::fromUtf8("Já há 4 execuções guardadas")), -1) << problem.toStdString();
    EXPECT_EQ(headers(), (QStringList{"a", "b", "c", "d"}));
}

TEST_F(KeptRunsViewTest, WritesTheCsvWholeOrNotAtAll)
{
    runToEnd("29");
    ASSERT_EQ(view().keepCurrent(QString::fromUtf8("primeira; \"a\"")), QString());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("execucoes.csv");
    EXPECT_EQ(view().exportCsv(path), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8("\uFEFFname;kind;mode;meanDepth;")));
    // The name quoted, its quotes doubled; the separator ";" under a comma.
    EXPECT_TRUE(lines[1].startsWith(QString::fromUtf8("\"primeira; \"\"a\"\"\";typed;Sulco;")))
        << lines[1].toStdString();

    // A folder that is not there: the reason, and no file.
    const QString missing = folder.filePath("nao/existe.csv");
    EXPECT_NE(view().exportCsv(missing).indexOf(QString::fromUtf8("não foi gravado")), -1);
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"execucoes.csv"});
}

TEST_F(KeptRunsViewTest, TheChartDrawsAKeptRunInItsLook)
{
    runToEnd("29");
    ASSERT_EQ(view().keepCurrent("p 29"), QString());
    runToEnd("45");
    auto& chart = find<ChartWidget>("Chart1");
    QImage image(chart.size(), QImage::Format_RGB32);
    chart.render(&image);
    // The legend's first entry: a stretch of the run's line in its colour.
    ASSERT_EQ(chart.shelf(), &core.shelf);
    const ShelfLegend& legend = chart.painter().shelfOverlay().legend;
    ASSERT_EQ(legend.entries.size(), 1U);
    const PixelRect symbol = legend.entries[0].symbol;
    const Rgb colour = shelfLook(0).colour;
    // The columns of the symbol with a pixel of the run's colour.
    int inColour = 0;
    for (int x = symbol.left; x < symbol.right(); ++x) {
        bool found = false;
        for (int y = symbol.top; y < symbol.bottom(); ++y)
            found = found || image.pixelColor(x, y) == QColor(colour.r, colour.g, colour.b);
        if (found) ++inColour;
    }
    // Dashed: some of the stretch in the run's colour, not all of it.
    EXPECT_GT(inColour, 0);
    EXPECT_LT(inColour, symbol.width);
}

}  // namespace
}  // namespace tarvinel
