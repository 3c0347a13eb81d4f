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
    // No ligatures where a script does without them: "ff" stays two letters, so a caption
    // copied or searched in a PDF or SVG is the caption typed, and every surface measures the
    // same glyphs. Scripts that need shaping keep it.
    font.setStyleHint(QFont::SansSerif, QFont::PreferNoShaping);
    return font;
}

TextExtent mapTextExtent(const QFontMetrics& metrics, const std::string& utf8)
{
    return {metrics.horizontalAdvance(QString::fromStdString(utf8)), metrics.height()};
}

} // namespace vantrel
