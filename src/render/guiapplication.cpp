// SPDX-License-Identifier: GPL-3.0-or-later
#include "guiapplication.h"

#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace vantrel {

void ensureGuiApplication()
{
    // Scripts may draw from several threads at once; one of them makes the application.
    static std::mutex making;
    const std::lock_guard lock(making);
    if (QGuiApplication::instance())
        return;
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "vantrel-cli";
    static char* argv[] = {name, nullptr};
    // Start-up notes about the environment of a headless run (no runtime folder and such) are
    // no business of the user's; later warnings still show.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                std::fprintf(stderr, "%s\n", qPrintable(msg));
        });
    // Lives until the process ends; tearing it down among static destructors is not safe.
    static QGuiApplication* const app = new QGuiApplication(argc, argv);
    (void)app;
    qInstallMessageHandler(previous);
}

} // namespace vantrel
