// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app_identity.hpp"

#include <QApplication>
#include <QGridLayout>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QString>
#include <QTranslator>

#include "tarvinel_version.hpp"

namespace tarvinel {

QIcon applicationIcon()
{
    // The compiled-in copy holds the same PNG sizes as the installed theme.
    // PNGs rather than the SVG, so that the icon never depends on Qt's SVG
    // plugin being installed.
    QIcon compiledIn;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        compiledIn.addFile(QStringLiteral(":/icons/%1x%1/apps/%2.png").arg(size).arg(QLatin1String(kApplicationId)));
    }
    return QIcon::fromTheme(QLatin1String(kApplicationId), compiledIn);
}

void setApplicationIdentity()
{
    QCoreApplication::setApplicationVersion(QLatin1String(kVersion));
    QGuiApplication::setDesktopFileName(QLatin1String(kApplicationId));
    QApplication::setWindowIcon(applicationIcon());
}

bool installQtTranslations()
{
    // The window is in Portuguese only, so Qt's texts are too, under any
    // regional settings. The translator lives as long as the application.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void showAboutBox(QWidget* parent)
{
    QMessageBox box(parent);
    box.setWindowTitle(QStringLiteral("Sobre o Tarvinel"));
    box.setIconPixmap(applicationIcon().pixmap(64, 64));
    box.setTextFormat(Qt::PlainText);
    box.setText(QStringLiteral("Tarvinel %1").arg(QLatin1String(kVersion)));
    box.setInformativeText(QString::fromUtf8(
        "Simula as fases de uma irrigação por sulco ou por faixa: avanço, corte, depleção e recessão.\n"
        "É um recurso de ensino: não dimensiona, mostra como solo, declive e lâmina moldam as fases.\n"
        "\n"
        "Licença: GNU GPL, versão 3 ou posterior (GPL-3.0-or-later).\n"
        "É software livre e vem sem nenhuma garantia."));
    box.setStandardButtons(QMessageBox::Ok);
    // Wide enough for each line of the description to stay one line.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(600, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    box.exec();
}

}  // namespace tarvinel
