// SPDX-License-Identifier: GPL-3.0-or-later
// web_map_screenshot PAGE.html OUT.png [ELEMENT]: opens a web map written by vantrel-cli in
// headless Chromium, clicks the element at list position ELEMENT (highlighting its pathway) and
// leaves the pointer on it so that its tooltip shows, and writes the window as a PNG.
#include "headlesschromium.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: web_map_screenshot PAGE.html OUT.png [ELEMENT]\n");
        return 2;
    }
    const std::string chromium = vantrel::browser::chromiumExecutable();
    if (chromium.empty()) {
        std::fprintf(stderr, "Chromium is not installed (the setup script installs it).\n");
        return 1;
    }
    try {
        vantrel::browser::HeadlessChromium browser(chromium, 1100, 760);
        const QString page = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
        browser.open(QUrl::fromLocalFile(page).toString(),
                     QStringLiteral("document.documentElement.dataset.ready === '1'"));
        if (argc == 4) {
            const QString element = QString::fromLocal8Bit(argv[3]);
            const auto [x, y] =
                browser.centreOf(QStringLiteral("g.u[data-e=\"%1\"] line").arg(element));
            browser.click(x, y);
            browser.movePointer(x + 1, y);
        }
        const QByteArray png = browser.screenshot();
        QFile out(QString::fromLocal8Bit(argv[2]));
        if (png.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(png) != png.size() ||
            !out.flush()) {
            std::fprintf(stderr, "Cannot write %s\n", argv[2]);
            return 1;
        }
        for (const QString& line : browser.consoleMessages())
            std::fprintf(stderr, "console: %s\n", qPrintable(line));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
