// SPDX-License-Identifier: GPL-3.0-or-later
// vantrel: the desktop program for adaptation-pathway planning.
#include "shell/commandline.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QByteArray>
#include <QList>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// Starts the window program: --help and --version are answered before any Qt object exists,
// QApplication then strips its own options, and the rest goes to parseCommandLine. A parse error
// prints its reason with this usage text and ends with status 2. Otherwise the main window is
// built, the command line's switches and interval are applied before the start dialog runs, and
// the event loop starts only when that dialog ends with a project in place.
constexpr const char* Usage =
    "Usage: vantrel [--cost-analysis] [--monitoring] [--autosave-interval SECONDS] [FILE]\n\n"
    "Opens the Vantrel window; with FILE, starts on that project (.pathway file).\n\n"
    "  --cost-analysis  Offers the cost-benefit analysis from the start: its screens, the\n"
    "                   cost columns and the economic parameters, as the window's\n"
    "                   \"Cost-benefit analysis\" button does.\n"
    "  --monitoring     Shows lead times and decision points from the start: the action\n"
    "                   table's lead time and decide-by columns, the decision points on\n"
    "                   the map and the monitoring plan, as the \"Monitoring\" button does.\n"
    "  --autosave-interval SECONDS\n"
    "                   Time between a change and the autosave that keeps it for\n"
    "                   recovery after a crash (1 to 86400; 120 unless given).\n"
    "  -h, --help       Shows this text.\n"
    "  --version        Shows the version.\n"
    "  --               Ends the options: a FILE after it may start with \"-\".\n\n"
    "Qt's own options (-platform, -style and such) are accepted too.\n"
    "For work without a window, see vantrel-cli --help.\n";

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

    // QApplication takes argc by reference and removes the options it knows from argv, which is
    // why argv is read again below rather than before.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication::setApplicationVersion(QStringLiteral(VANTREL_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("vantrel"));

    // Qt has taken its own options out of argv; what is left is ours.
    QList<QByteArray> arguments;
    // Only arguments after the program's name are passed on, as parseCommandLine expects.
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    const vantrel::CommandLine commandLine = vantrel::parseCommandLine(arguments);
    // Status 2 marks a usage mistake, apart from the 0 of help, version and a quit from the start
    // dialog.
    if (!commandLine.error.empty()) {
        std::fprintf(stderr, "%s\n\n%s", commandLine.error.c_str(), Usage);
        return 2;
    }

    vantrel::MainWindow window;
    // Both switches are set before startUp, so the start dialog and the first screen already see
    // them; without the flag each setter still hides the screens it governs.
    window.setCostsAnalysisVisible(commandLine.costAnalysis);
    window.setMonitoringVisible(commandLine.monitoring);
    // Left unset, the autosave keeps the interval it was built with.
    if (commandLine.autosaveInterval)
        window.setAutosaveInterval(std::chrono::seconds(*commandLine.autosaveInterval));
    // False means the user closed the start dialog without a project; the program ends without
    // showing the window.
    if (!window.startUp(commandLine.file))
        return 0;
    window.showWithSavedGeometry();
    return QApplication::exec();
}
