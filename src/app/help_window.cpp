// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/help_window.hpp"

#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "app/app_identity.hpp"
#include "app/secondary_window.hpp"
#include "tarvinel_version.hpp"

namespace tarvinel {
namespace {

const QString kWindowName = QStringLiteral("HelpWindow");
// The pictures are screenshots of the whole window, wider than the text:
// they are drawn at most this wide, keeping their proportions.
constexpr double kPictureWidth = 820.0;

QString guideText()
{
    QFile file(QString::fromLatin1(kHelpGuide));
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("# Ajuda\n\nO guia do usuário não foi encontrado.");
    return QString::fromUtf8(file.readAll());
}

// Every picture of the guide drawn no wider than kPictureWidth.
void fitPictures(QTextBrowser& browser)
{
    QTextDocument& document = *browser.document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isImageFormat()) continue;
            QTextImageFormat picture = fragment.charFormat().toImageFormat();
            // The browser hands a file's picture over as its bytes.
            const QVariant loaded = browser.loadResource(QTextDocument::ImageResource, QUrl(picture.name()));
            const QImage image =
                loaded.canConvert<QImage>() ? loaded.value<QImage>() : QImage::fromData(loaded.toByteArray());
            if (image.isNull() || image.width() <= kPictureWidth) continue;
            picture.setWidth(kPictureWidth);
            picture.setHeight(kPictureWidth * image.height() / image.width());
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(picture);
        }
    }
}

QWidget* makeHelpWindow(QWidget* parent)
{
    auto* window = new QWidget(parent, parent != nullptr ? Qt::Dialog : Qt::Window);
    window->setObjectName(kWindowName);
    window->setWindowTitle(QStringLiteral("Ajuda do Tarvinel"));

    auto* identity = new QLabel(
        QStringLiteral("Tarvinel %1 — software livre, GPL-3.0-or-later").arg(QLatin1String(kVersion)), window);
    identity->setObjectName(QStringLiteral("HelpIdentity"));
    auto* about = new QPushButton(QStringLiteral("Sobre"), window);
    about->setObjectName(QStringLiteral("HelpAboutButton"));
    QObject::connect(about, &QPushButton::clicked, window, [window] { showAboutBox(window); });
    auto* top = new QHBoxLayout;
    top->addWidget(identity, 1);
    top->addWidget(about);

    auto* browser = new QTextBrowser(window);
    browser->setObjectName(QStringLiteral("HelpText"));
    browser->setSearchPaths({QString::fromLatin1(kHelpFolder)});
    // The guide's links within itself scroll to their place; a web address
    // opens in the browser; the other documents are not compiled in.
    browser->setOpenLinks(false);
    QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [browser](const QUrl& url) {
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
            QDesktopServices::openUrl(url);
        } else if (url.path().isEmpty() && url.hasFragment()) {
            browser->scrollToAnchor(url.fragment());
        }
    });
    browser->setMarkdown(guideText());
    fitPictures(*browser);

    auto* layout = new QVBoxLayout(window);
    layout->addLayout(top);
    layout->addWidget(browser, 1);
    // 900 x 700 at 100 %, at the program's scale.
    window->resize(QSize(900, 700) * programScale());
    return window;
}

}  // namespace

QWidget* showHelpWindow(QWidget* parent)
{
    QWidget* window = parent ? parent->findChild<QWidget*>(kWindowName, Qt::FindDirectChildrenOnly) : nullptr;
    if (!window) window = makeHelpWindow(parent);
    if (parent != nullptr) {
        showBeside(*window, *parent);
    } else {
        window->show();
        window->raise();
        window->activateWindow();
    }
    return window;
}

}  // namespace tarvinel
