// SPDX-License-Identifier: GPL-3.0-or-later
// vantrel: the desktop program for adaptation-pathway planning.
#include "app/mainwindow.h"

#include <QApplication>
#include <QByteArray>
#include <QList>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr const char* Usage =
    "Usage: vantrel [FILE]\n\n"
    "Opens the Vantrel window; with FILE, starts on that project (.pathway file).\n\n"
    "  -h, --help     Shows this text.\n"
    "  --version      Shows the version.\n"
    "  --autosave-interval SECONDS\n"
    "                 Time between a change and the autosave that keeps it for\n"
    "                 recovery after a crash (1 to 86400; 120 unless given).\n"
    "  --             Ends the options: a FILE after it may start with \"-\".\n\n"
    "Qt's own options (-platform, -style and such) are accepted too.\n"
    "For work without a window, see vantrel-cli --help.\n";

/// Seconds between a change and its autosave: a whole number from 1 to a day.
std::optional<int> autosaveSeconds(const QByteArray& text)
{
    bool ok = false;
    const int seconds = text.toInt(&ok);
    if (!ok || seconds < 1 || seconds > 86400)
        return std::nullopt;
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    // Answered before the application object exists, so they work without a display too.
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("vantrel %s\n", VANTREL_VERSION);
            return 0;
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication::setApplicationVersion(QStringLiteral(VANTREL_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("vantrel"));

    // Qt has taken its own options out of argv; what is left is at most one file. Its name is
    // kept as the bytes given: on Linux a file name need not be valid UTF-8. An unknown option
    // is reported rather than offered to the start dialog as a file name.
    QList<QByteArray> files;
    std::optional<int> autosaveInterval;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded &&
                   (a == "--autosave-interval" || a.startsWith("--autosave-interval="))) {
            const QByteArray value = a.contains('=') ? a.mid(a.indexOf('=') + 1)
                                     : i + 1 < argc  ? QByteArray(argv[++i])
                                                     : QByteArray();
            autosaveInterval = autosaveSeconds(value);
            if (!autosaveInterval) {
                std::fprintf(stderr,
                             "--autosave-interval takes a whole number of seconds from 1 to "
                             "86400, not \"%s\".\n\n%s",
                             value.constData(), Usage);
                return 2;
            }
        } else if (!optionsEnded && a.startsWith('-') && a.size() > 1) {
            std::fprintf(stderr, "Unknown option %s.\n\n%s", a.constData(), Usage);
            return 2;
        } else {
            files.append(a);
        }
    }
    if (files.size() > 1) {
        std::fprintf(stderr, "Vantrel opens one file at a time.\n\n%s", Usage);
        return 2;
    }

    vantrel::MainWindow window;
    if (autosaveInterval)
        window.setAutosaveInterval(std::chrono::seconds(*autosaveInterval));
    if (!window.startUp(files.isEmpty() ? QByteArray() : files.first()))
        return 0;
    window.showWithSavedGeometry();
    return QApplication::exec();
}
