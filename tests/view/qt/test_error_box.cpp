// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/qt/error_box.hpp"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <stdexcept>

#include "numeric/errors.hpp"

namespace tarvinel {
namespace {

// What the closer saw of the modal box before it pressed OK.
struct SeenBox {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons standardButtons;
    qsizetype buttonCount = 0;
    Qt::TextFormat textFormat = Qt::AutoText;
    Qt::WindowModality modality = Qt::NonModal;
    QWidget* owner = nullptr;
    QWidget* mouseGrabber = nullptr;
    QString informativeText;
    Qt::TextFormat informativeFormat = Qt::AutoText;
};

// Arms a closer just before the action that opens the box: it runs inside
// the box's own event loop, records the box and clicks its OK button.
std::optional<SeenBox> closeNextBox(const std::function<void()>& action)
{
    std::optional<SeenBox> seen;
    std::function<void()> closer = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            QTimer::singleShot(0, closer);  // not shown yet: look again
            return;
        }
        seen = SeenBox{box->text(),
                       box->windowTitle(),
                       box->icon(),
                       box->standardButtons(),
                       box->buttons().size(),
                       box->textFormat(),
                       box->windowModality(),
                       box->parentWidget(),
                       QWidget::mouseGrabber(),
                       box->informativeText(),
                       Qt::AutoText};
        if (const auto* below = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            seen->informativeFormat = below->textFormat();
        box->button(QMessageBox::Ok)->click();
    };
    QTimer::singleShot(0, closer);
    action();
    return seen;
}

TEST(ErrorBox, ShowsTheMessageAsPlainTextWithOneOkButton)
{
    QWidget owner;
    const auto seen =
        closeNextBox([&] { showErrorBox(&owner, QStringLiteral("Tarvinel"), QStringLiteral("<b>5,5</b> & more.")); });
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->text, QStringLiteral("<b>5,5</b> & more."));
    EXPECT_EQ(seen->textFormat, Qt::PlainText);
    EXPECT_EQ(seen->title, QStringLiteral("Tarvinel"));
    EXPECT_EQ(seen->icon, QMessageBox::Critical);
    EXPECT_EQ(seen->standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(seen->buttonCount, 1);
    EXPECT_EQ(seen->modality, Qt::ApplicationModal);
    EXPECT_EQ(seen->owner, &owner);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // closed and gone
}

TEST(ErrorBox, WithoutAnOwnerBelongsToTheActiveWindow)
{
    QWidget window;
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &window);
    const auto seen = closeNextBox([] { showErrorBox(nullptr, QString(), QStringLiteral("x")); });
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->owner, &window);
}

TEST(ReportError, ReleasesTheMouseAndShowsTheReportText)
{
    QWidget window;
    window.show();
    window.grabMouse();
    ASSERT_EQ(QWidget::mouseGrabber(), &window);
    const auto seen = closeNextBox([] {
        try {
            try {
                throw Error(ErrorKind::EConvertError, "'abc' is not a valid floating point value");
            } catch (...) {
                std::throw_with_nested(std::runtime_error("Timer1Timer"));
            }
        } catch (const std::exception& e) {
            reportError(e);
        }
    });
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->mouseGrabber, nullptr);
    EXPECT_EQ(seen->text, QStringLiteral("'abc' is not a valid floating point value."));
    // The caption is this executable's name, up to any dot.
    EXPECT_EQ(seen->title, QStringLiteral("Test_error_box"));
    EXPECT_EQ(seen->icon, QMessageBox::Critical);
}

// The Portuguese hint stands below the message, which stays as it is; a
// report without a hint has no text below.
TEST(ReportError, ShowsTheHintBelowTheMessage)
{
    const Error error(ErrorKind::AxisException, "Axis Maximum Value must be >= Minimum");
    const std::string hint = "L = -5: o comprimento precisa ser maior que zero <b>";
    const auto seen = closeNextBox([&] { reportErrorWithHint(error, hint); });
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->text, QStringLiteral("Axis Maximum Value must be >= Minimum."));
    EXPECT_EQ(seen->informativeText, QString::fromStdString(hint));
    EXPECT_EQ(seen->informativeFormat, Qt::PlainText);
    const auto plain = closeNextBox([&] { reportError(error); });
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->text, QStringLiteral("Axis Maximum Value must be >= Minimum."));
    EXPECT_TRUE(plain->informativeText.isEmpty());
}

}  // namespace
}  // namespace tarvinel
