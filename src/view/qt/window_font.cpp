// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/qt/window_font.hpp"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace tarvinel {

QFont windowFont()
{
    const QString family = QStringLiteral("Tahoma");
    static const bool loaded = [&family] {
        if (!QFontDatabase::families().contains(family)) {
            for (const char* file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
                QFontDatabase::addApplicationFont(QString::fromUtf8(file));
            }
        }
        return true;
    }();
    (void)loaded;
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

}  // namespace tarvinel
