// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the screenshot of the documentation: the main window on a project, with one element
// selected by a click on its line, so the handles, the highlight, the candidates under the
// click and the properties show.
//
//   vantrel_screenshot PROJECT OUT.png [ELEMENT-CAPTION]
#include "editsession.h"
#include "elementcommands.h"
#include "guitest.h"
#include "model/elementslist.h"
#include "pages/pathways/graphicsframe.h"
#include "pages/pathways/mappicture.h"
#include "pages/pathways/pathwayspage.h"
#include "project/project.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <QTextStream>

// Reads PROJECT and OUT.png as required arguments, then an optional element caption and an
// optional screen word. It exits with 2 when the required arguments are missing, with 1 when the
// project cannot be opened, the window is not exposed or the image cannot be written, and with 0
// otherwise. Both helper calls come before QApplication is constructed; pinEnvironment comes only
// after the argument check.
int main(int argc, char** argv)
{
    vantrel::test::useOffscreenWithoutDisplay();
    vantrel::test::isolateUserFolders();
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    // Two arguments are needed after the program name. The caption and the screen word are
    // optional, so three arguments in all is the shortest valid call.
    if (args.size() < 3) {
        QTextStream(stderr) << "Usage: vantrel_screenshot PROJECT OUT.png [ELEMENT-CAPTION "
                               "[map|table|split|scenarios|scorecard|costs|cbdetail|benefits|"
                               "monitoring|decisions]]\n";
        return 2;
    }
    vantrel::test::pinEnvironment();
    vantrel::test::FakeDialogs dialogs;
    vantrel::MainWindow window(&dialogs);
    // startWindow opens args.at(1) in the window; a false result ends the run before any window is
    // shown.
    if (!vantrel::test::startWindow(window, args.at(1))) {
        QTextStream(stderr) << "Could not open " << args.at(1) << "\n";
        return 1;
    }
    // The window is given a fixed 1440×860 size before show(), so the graph and every coordinate
    // below are laid out at that size.
    window.resize(1440, 860);
    window.show();
    // If the window is not exposed within QTest's default wait, there is nothing to grab, so the
    // run ends with 1.
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    // The layout is computed with the same series the graphics frame has selected, so its x range
    // for each element matches what is drawn. Each element whose caption equals the argument gets
    // one left click in list order. The click falls at the middle of its line and at its own y.
    // For example, a start of 100 and an end of 300 give x = 200. When no caption matches, nothing
    // is clicked and nothing is selected.
    if (args.size() > 3) {
        const vantrel::Project& project = *window.project();
        const vantrel::ElementsList& list = project.elements();
        const vantrel::MapLayout layout = project.graphics().layoutMap(
            list, project.scenarios(), window.pathwaysPage()->graphicsFrame()->seriesSelected());
        for (int i = 0; i < list.count(); ++i) {
            const vantrel::Element& e = list.elements(i);
            // The caption is a std::string, and fromStdString reads it as UTF-8 before the
            // comparison with the argument.
            if (QString::fromStdString(e.caption()) == args.at(3))
                QTest::mouseClick(
                    window.pathwaysPage()->graphicsFrame()->picture(), Qt::LeftButton, {},
                    QPoint((layout.xCoordStart(i) + layout.xCoordEnd(i)) / 2, e.yCoord()));
        }
    }
    // "map" and any unknown word keep FullScreenGraph. "split", "split-decisions" and "decisions"
    // all give SplitScreen. "decisions" differs from "split" only by the lead times it types
    // below.
    if (args.size() > 4) {
        const QString screen = args.at(4);
        vantrel::ScreenMode mode = vantrel::ScreenMode::FullScreenGraph;
        if (screen == QStringLiteral("table"))
            mode = vantrel::ScreenMode::FullScreenGrid;
        else if (screen == QStringLiteral("split"))
            mode = vantrel::ScreenMode::SplitScreen;
        else if (screen == QStringLiteral("scenarios"))
            mode = vantrel::ScreenMode::ScenarioScreen;
        else if (screen == QStringLiteral("scorecard"))
            mode = vantrel::ScreenMode::ScoreScreen;
        else if (screen == QStringLiteral("costs"))
            mode = vantrel::ScreenMode::CostsScreen;
        else if (screen == QStringLiteral("cbdetail"))
            mode = vantrel::ScreenMode::CBDetailScreen;
        else if (screen == QStringLiteral("benefits"))
            mode = vantrel::ScreenMode::BenefitsScreen;
        else if (screen == QStringLiteral("monitoring"))
            mode = vantrel::ScreenMode::MonitoringScreen;
        else if (screen == QStringLiteral("split-decisions") ||
                 screen == QStringLiteral("decisions"))
            mode = vantrel::ScreenMode::SplitScreen;
        // The guide's lead times, typed as its monitoring section says.
        if (screen == QStringLiteral("monitoring") || screen == QStringLiteral("decisions")) {
            // Each lead time goes through the edit session as a SetElementFieldsCommand, so it is
            // applied and recorded like a user edit. Every element with a matching caption gets
            // the value. A caption that is absent from the project changes nothing.
            vantrel::EditSession& session = *window.session();
            const vantrel::ElementsList& list = window.project()->elements();
            for (const auto& [caption, years] :
                 {std::pair{"Raise dikes 0.5 m", 10}, std::pair{"Floating homes", 5},
                  std::pair{"Storm surge barrier", 20}, std::pair{"Dikes with floating homes", 8},
                  std::pair{"Dikes and floating homes, then retreat", 5}})
                for (int i = 0; i < list.count(); ++i)
                    if (list.elements(i).caption() == caption)
                        session.push(vantrel::SetElementFieldsCommand::create(
                            session, vantrel::idOf(list.elements(i)),
                            {vantrel::FieldEdit{{vantrel::ElementField::LeadTime, -1},
                                                std::int32_t{years}}},
                            QStringLiteral("lead time")));
            // Monitoring is made visible after the lead times have been pushed, and before the
            // screen mode is set at the end.
            window.setMonitoringVisible(true);
        }
        // The cost screens are offered once the cost-benefit analysis is switched on.
        if (mode == vantrel::ScreenMode::CostsScreen ||
            mode == vantrel::ScreenMode::CBDetailScreen ||
            mode == vantrel::ScreenMode::BenefitsScreen)
            window.setCostsAnalysisVisible(true);
        // The mode is set last, after the monitoring and cost switches, because the cost screens
        // are only offered once their switch is on.
        window.setScreenMode(mode);
    }
    // Queued events run once before the grab, so that work posted by the click, the edits or the
    // mode change is done first.
    QApplication::processEvents();
    // grab() renders the window into a QPixmap. save() picks the image format from the file
    // suffix, and a false result means the file was not written.
    if (!window.grab().save(args.at(2))) {
        QTextStream(stderr) << "Could not write " << args.at(2) << "\n";
        return 1;
    }
    return 0;
}
