// SPDX-License-Identifier: GPL-3.0-or-later
// The program as the desktop sees it: the application id that names its
// desktop entry, the icon of its window, the help window with the user's
// guide and the About box on F1, Ctrl+Q, Qt's own dialogs in Portuguese.
#include "app/app_identity.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>
#include <string>
#include <utility>

#include "model/run/chart.hpp"
#include "app/main_window.hpp"
#include "core/number_format.hpp"
#include "model/lesson/session.hpp"
#include "tarvinel_version.hpp"

namespace tarvinel {
namespace {

class AppIdentity : public ::testing::Test {
protected:
    void SetUp() override
    {
        numberFormat().DecimalSeparator = U',';
        setApplicationIdentity();
    }
    void TearDown() override { numberFormat() = NumberFormat{}; }

    void showActive()
    {
        window.create();
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The comma is chosen before the window is built, so that its boxes get
    // their default texts with a comma.
    struct CommaFormat {
        CommaFormat() { numberFormat().DecimalSeparator = U','; }
    } commaFormat;
    SimulationCore core;
    std::vector<std::string> reports;
    MainWindow window{core, [this](const std::exception& e) { reports.emplace_back(e.what()); }};
};

TEST_F(AppIdentity, TheDesktopFileNameIsTheApplicationId)
{
    EXPECT_EQ(QGuiApplication::desktopFileName(), QLatin1String(kApplicationId));
    EXPECT_EQ(QCoreApplication::applicationVersion(), QLatin1String(kVersion));
}

TEST_F(AppIdentity, TheWindowShowsTheFurrowIcon)
{
    const QIcon icon = window.windowIcon();
    ASSERT_FALSE(icon.isNull());
    // At every size a task bar asks for, the picture is the furrow: sky at
    // the top, the water in the middle of the furrow near the bottom.
    for (const int size : {16, 32, 48, 256}) {
        const QImage image = icon.pixmap(size, size).toImage();
        ASSERT_EQ(image.size(), QSize(size, size)) << size;
        const QColor sky = image.pixelColor(size / 2, size / 8);
        const QColor water = image.pixelColor(size / 2, size * 5 / 8);
        EXPECT_GT(sky.lightness(), 180) << size;
        EXPECT_GT(water.blue(), water.red() + 100) << size;
        EXPECT_GT(water.blue(), water.green() + 50) << size;
    }
}

TEST_F(AppIdentity, F1ShowsTheVersionAndTheLicence)
{
    showActive();
    // From inside a parameter box, where the user's focus usually is.
    auto* box = window.findChild<QLineEdit*>("Edit4");
    ASSERT_NE(box, nullptr);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F1);
    auto* help = window.findChild<QWidget*>("HelpWindow");
    ASSERT_NE(help, nullptr);
    // The help window's top line, and its button "Sobre" with the About box.
    auto* identity = help->findChild<QLabel*>("HelpIdentity");
    ASSERT_NE(identity, nullptr);
    EXPECT_TRUE(identity->text().contains(QStringLiteral("Tarvinel %1").arg(QLatin1String(kVersion))))
        << identity->text().toStdString();
    EXPECT_TRUE(identity->text().contains(QStringLiteral("GPL-3.0-or-later"))) << identity->text().toStdString();
    auto* about = help->findChild<QPushButton*>("HelpAboutButton");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), QStringLiteral("Sobre"));
    QString title;
    QString text;
    QTimer::singleShot(0, [&] {
        auto* aboutBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(aboutBox, nullptr);
        title = aboutBox->windowTitle();
        text = aboutBox->text() + '\n' + aboutBox->informativeText();
        aboutBox->accept();
    });
    about->click();
    EXPECT_EQ(title, QStringLiteral("Sobre o Tarvinel"));
    EXPECT_TRUE(text.contains(QStringLiteral("Tarvinel %1").arg(QLatin1String(kVersion)))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("GPL-3.0-or-later"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("irrigação por sulco ou por faixa"))) << text.toStdString();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.timerEnabled());
    EXPECT_TRUE(reports.empty());
}

TEST_F(AppIdentity, F1OpensTheUsersGuide)
{
    showActive();
    auto* box = window.findChild<QLineEdit*>("Edit2");
    ASSERT_NE(box, nullptr);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F1);
    auto* help = window.findChild<QWidget*>("HelpWindow");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    auto* browser = help->findChild<QTextBrowser*>("HelpText");
    ASSERT_NE(browser, nullptr);
    // Headings of docs/guia-do-usuario.md, as the guide's Markdown has them.
    const QString shown = browser->toPlainText();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("Guia do usuário do Tarvinel"))) << shown.left(200).toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("Julgando a irrigação: o diagrama e os números")));
    EXPECT_TRUE(shown.contains(QString::fromUtf8("Vazão e balanço hídrico")));
    // The first picture the guide shows is compiled in beside it: the
    // screenshot of the whole window, 1234 × 786.
    const QVariant loaded =
        browser->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("window-inflow.png")));
    const QImage picture = QImage::fromData(loaded.toByteArray());
    EXPECT_EQ(picture.size(), QSize(1234, 786));
    // A second F1 brings the same window back rather than a second one.
    help->close();
    QTest::keyClick(box, Qt::Key_F1);
    EXPECT_EQ(window.findChildren<QWidget*>("HelpWindow").size(), 1);
    EXPECT_TRUE(help->isVisible());
    // The run is not touched.
    EXPECT_FALSE(window.timerEnabled());
    EXPECT_TRUE(reports.empty());
}

TEST_F(AppIdentity, CtrlQClosesTheWindow)
{
    showActive();
    auto* box = window.findChild<QLineEdit*>("Edit2");
    ASSERT_NE(box, nullptr);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(AppIdentity, QtsOwnDialogsSpeakPortuguese)
{
    // install-deps.sh installs qt6-translations-l10n and the package depends
    // on it: the translations must be there.
    ASSERT_TRUE(installQtTranslations());

    // The buttons a message box of the window can show, as a Brazilian
    // reader expects them.
    const std::pair<QMessageBox::StandardButton, const char*> buttons[] = {
        {QMessageBox::Save, "Salvar"},       {QMessageBox::Cancel, "Cancelar"},
        {QMessageBox::Yes, "Sim"},           {QMessageBox::No, "Não"},
        {QMessageBox::Close, "Fechar"},      {QMessageBox::Open, "Abrir"},
        {QMessageBox::Discard, "Descartar"},
    };
    QMessageBox box;
    for (const auto& [button, caption] : buttons) box.addButton(button);
    for (const auto& [button, caption] : buttons) {
        const QAbstractButton* shown = box.button(button);
        ASSERT_NE(shown, nullptr) << caption;
        EXPECT_EQ(shown->text().remove(QLatin1Char('&')), QString::fromUtf8(caption));
    }

    // Qt's own file dialog, as the export opens it where the desktop has none.
    QFileDialog dialog(nullptr, QStringLiteral("Salvar imagem"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.labelText(QFileDialog::Reject).remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
    EXPECT_EQ(dialog.labelText(QFileDialog::Accept).remove(QLatin1Char('&')), QStringLiteral("Salvar"));
    EXPECT_EQ(dialog.labelText(QFileDialog::FileType), QStringLiteral("Arquivos do tipo:"));
}

}  // namespace
}  // namespace tarvinel
