// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgetsupport.h"

namespace vantrel {

QIcon bundledIcon(const QString& name)
{
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(name));
}

// Prefers the desktop theme's icon and falls back to the bundled SVG when the theme lacks it.
QIcon themeIcon(const QString& themeName, const QString& bundledName)
{
    return QIcon::fromTheme(themeName, bundledIcon(bundledName));
}

// Refuses characters that XML 1.0 cannot hold: controls below 0x20 except tab, newline and
// carriage return, plus U+FFFE and U+FFFF. One such character makes the whole input Invalid, never
// Intermediate.
QValidator::State XmlTextValidator::validate(QString& input, int&) const
{
    for (const QChar c : input) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF)
            return Invalid;
    }
    return Acceptable;
}

} // namespace vantrel
