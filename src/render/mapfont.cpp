// SPDX-License-Identifier: GPL-3.0-or-later
#include "mapfont.h"

#include "model/filetext.h"

#include <QFontDatabase>
#include <algorithm>

namespace vantrel {

QString mapFontFamily()
{
    static const QString family = [] {
        const QString pinned = QStringLiteral("DejaVu Sans");
        if (QFontDatabase::hasFamily(pinned))
            return pinned;
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

int mapFontPixelSize(int points)
{
    return std::max(1, roundHalfEven(points * static_cast<double>(MapDpi) / 72.0));
}

QFont mapFont(int points)
{
    QFont font(mapFontFamily());
    font.setPixelSize(mapFontPixelSize(points));
    font.setKerning(false);
    font.setStyleHint(QFont::SansSerif);
    // Latin text is set without ligatures ("ff" stays two letters), so that a caption copied or
    // searched in a PDF is the caption typed. Qt forms none in a font whose letter spacing is
    // set; 100 % leaves the spacing as it is, and scripts that need shaping (Arabic) keep it.
    font.setLetterSpacing(QFont::PercentageSpacing, 100);
    return font;
}

TextExtent mapTextExtent(const QFontMetrics& metrics, const std::string& utf8)
{
    return {metrics.horizontalAdvance(QString::fromStdString(utf8)), metrics.height()};
}

} // namespace vantrel
