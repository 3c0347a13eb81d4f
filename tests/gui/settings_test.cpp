// SPDX-License-Identifier: GPL-3.0-or-later
// The map settings dialog on its own, and run from the main window's settings command.
#include "editsession.h"
#include "guitest.h"
#include "mapcommands.h"
#include "pages/pathways/graphicsframe.h"
#include "pages/pathways/mappicture.h"
#include "pages/pathways/pathwayspage.h"
#include "pages/pathways/settingsform.h"
#include "project/project.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Holds the object names of the ten spin boxes that have a reset button. For each reset row, its
// name plus "SpinEdit" is one of these; for example, "fontSize" gives "fontSizeSpinEdit".
const char* const spinNames[] = {"leftMarginSpinEdit",       "rightMarginSpinEdit",
                                 "topMarginSpinEdit",        "bottomMarginSpinEdit",
                                 "titlesWidthSpinEdit",      "fontSizeSpinEdit",
                                 "drawingAreaWidthSpinEdit", "drawingAreaHeightSpinEdit",
                                 "overshootSpinEdit",        "yOffsetSpinEdit"};

// findChild searches all descendants by object name and returns nullptr when there is no match.
// Callers dereference the result straight away.
QSpinBox* spin(QWidget* form, const QString& name)
{
    return form->findChild<QSpinBox*>(name);
}

// Fires the window's settingsAction. In the window tests, the settings dialog it opens is handled
// by whatever answer was queued on FakeDialogs beforehand.
void triggerSettings(MainWindow& window)
{
    window.findChild<QAction*>(QStringLiteral("settingsAction"))->trigger();
}

} // namespace

// Tests the map settings form on its own, and through the main window, where its result becomes
// undo steps and project state. Each window test queues a dialog answer first, triggers the
// settings action, and then checks the undo stack and the saved project bytes.
class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    // initTestCase runs once before every test function.
    void initTestCase() { pinEnvironment(); }

    // Each row pairs a field's name prefix with the value its reset button is expected to restore.
    // Every one of these values differs from 7, the value resetButton puts in all the spin boxes.
    void resetButton_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("resetValue");
        QTest::newRow("Left Margin") << "leftMargin" << 10;
        QTest::newRow("Right Margin") << "rightMargin" << 50;
        QTest::newRow("Top Margin") << "topMargin" << 10;
        QTest::newRow("Bottom Margin") << "bottomMargin" << 10;
        QTest::newRow("Titles Width") << "titlesWidth" << 200;
        QTest::newRow("Font Size") << "fontSize" << 12;
        QTest::newRow("Graph Width") << "drawingAreaWidth" << 1000;
        QTest::newRow("Graph Height") << "drawingAreaHeight" << 600;
        QTest::newRow("Overshoot") << "overshoot" << 10;
        QTest::newRow("Path Spacing") << "yOffset" << 5;
    }
    // All ten spin boxes are set to 7, and then only the row's reset button is clicked. Only the
    // spin box that matches that button may change. For the "Font Size" row, fontSizeResetButton
    // must bring fontSizeSpinEdit to 12 and leave the other nine at 7.
    void resetButton()
    {
        QFETCH(QString, name);
        QFETCH(int, resetValue);
        FakeDialogs dialogs;
        SettingsForm form(dialogs);
        for (const char* spinName : spinNames)
            spin(&form, QString::fromLatin1(spinName))->setValue(7);
        QTest::mouseClick(form.findChild<QPushButton*>(name + QStringLiteral("ResetButton")),
                          Qt::LeftButton);
        for (const char* spinName : spinNames) {
            const QString other = QString::fromLatin1(spinName);
            QCOMPARE(spin(&form, other)->value(),
                     other == name + QStringLiteral("SpinEdit") ? resetValue : 7);
        }
    }

    // Starting from setShowXAxis(false), the caption and ticks editors must be disabled. One click
    // 6 px in from the check box's left edge, at half its height, must turn the axis on and enable
    // both editors.
    void axisCheckBoxEnablesCaptionAndTicks()
    {
        FakeDialogs dialogs;
        SettingsForm form(dialogs);
        form.show();
        auto* axis = form.findChild<QCheckBox*>(QStringLiteral("showXAxisCheckBox"));
        auto* caption = form.findChild<QLineEdit*>(QStringLiteral("xAxisCaptionEdit"));
        auto* ticks = form.findChild<QSpinBox*>(QStringLiteral("ticksSpinEdit"));
        form.setShowXAxis(false);
        QVERIFY(!caption->isEnabled() && !ticks->isEnabled());
        QTest::mouseClick(axis, Qt::LeftButton, {}, QPoint(6, axis->height() / 2));
        QVERIFY(form.showXAxis());
        QVERIFY(caption->isEnabled() && ticks->isEnabled());
    }

    // In the expected column, -1 is what xAxisDecimalPlaces reports for automatic decimals. The
    // "fixed 0" row keeps zero places apart from that -1.
    void decimals_data()
    {
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<int>("places");
        QTest::addColumn<int>("expected");
        QTest::newRow("Auto") << false << 2 << -1;
        QTest::newRow("fixed 2") << true << 2 << 2;
        QTest::newRow("fixed 0") << true << 0 << 0;
    }
    // The form starts in the opposite state, so the radio click is a real change. Fixed rows start
    // from -1 (automatic), and the automatic row starts from 3 fixed places. The decimals spin box
    // must be enabled exactly when fixed decimals are chosen.
    void decimals()
    {
        QFETCH(bool, fixed);
        QFETCH(int, places);
        QFETCH(int, expected);
        FakeDialogs dialogs;
        SettingsForm form(dialogs);
        form.show();
        form.setXAxisDecimalPlaces(fixed ? -1 : 3);
        auto* radio = form.findChild<QRadioButton*>(fixed ? QStringLiteral("fixedDecimalsRadio")
                                                          : QStringLiteral("autoDecimalsRadio"));
        radio->click();
        auto* decimals = spin(&form, QStringLiteral("decimalsSpinEdit"));
        QCOMPARE(decimals->isEnabled(), fixed);
        if (fixed)
            decimals->setValue(places);
        QCOMPARE(form.xAxisDecimalPlaces(), expected);
    }

    // Values that the editors cannot show exactly are pushed first as one settings command.
    // Examples are 1/3 with its many decimals, and ticks and a font size beyond the editors'
    // ranges. The dialog then changes only the caption and is confirmed with Return. That must add
    // exactly one undo step, and the project bytes must equal the earlier ones except for the
    // x-axis title.
    void enterKeepsEveryValueTheUserDidNotEdit()
    {
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        QVERIFY(
            startWindow(window, {}, QStringLiteral("Start with empty Pathway (Condition based)")));
        // Values the editors cannot show as they are: many decimals, beyond their ranges.
        MapSettings odd = window.project()->graphics().mapSettings();
        odd.minTippingPointValue = 0.125;
        odd.maxTippingPointValue = 1.0 / 3;
        odd.ticksXAxis = 50;
        odd.fontSize = 30;
        EditSession& session = *window.session();
        session.push(SetMapSettingsCommand::create(session, odd));
        // The snapshot is taken after the odd settings were pushed. Only the title edit is
        // compared against it.
        const std::string before = window.project()->toFileBytes();
        dialogs.answerDialog(QStringLiteral("settingsForm"), [](QDialog& dialog) {
            auto* caption = dialog.findChild<QLineEdit*>(QStringLiteral("xAxisCaptionEdit"));
            caption->selectAll();
            QTest::keyClicks(caption, QStringLiteral("Sea level"));
            // Return is pressed with the caption editor as its target, so the dialog is confirmed
            // from the keyboard rather than by a button click.
            pressReturn(dialog, caption);
        });
        triggerSettings(window);
        QVERIFY(dialogs.allAnswered());
        QCOMPARE(session.undoStack().count(), 2);
        std::string expected = before;
        // The expected bytes swap the title element in the snapshot. If the old title tag were not
        // present, find would return npos and std::string::replace would throw out_of_range.
        const std::string oldTitle = "<xaxistitle>[no caption]</xaxistitle>";
        expected.replace(expected.find(oldTitle), oldTitle.size(),
                         "<xaxistitle>Sea level</xaxistitle>");
        QCOMPARE(window.project()->toFileBytes(), expected);
    }

    // A minimum of 0.125 must be shown with all three of its decimals, so the bound shows its own
    // precision rather than a fixed count of places.
    void boundsShowTheirOwnPrecision()
    {
        FakeDialogs dialogs;
        SettingsForm form(dialogs);
        MapSettings settings;
        settings.minTippingPointValue = 0.125;
        form.setSettings(settings);
        QCOMPARE(form.findChild<QDoubleSpinBox*>(QStringLiteral("minValueEdit"))->text(),
                 QStringLiteral("0.125"));
    }

    // Refusing a maximum of 0 and then accepting 5 means the default minimum is at least 0 and
    // below 5. The refusal raises exactly one message. The later accept must take the new maximum
    // into settings().
    void maximumAtOrBelowMinimumIsRefused()
    {
        FakeDialogs dialogs;
        SettingsForm form(dialogs);
        form.setSettings(MapSettings{});
        form.setMaxTippingPoint(0);
        // accept() is called directly rather than through a button, so the check on the bounds
        // runs in accept() itself.
        form.accept();
        QCOMPARE(dialogs.messages(),
                 QStringList{QStringLiteral("The maximum must be greater than the minimum.")});
        QCOMPARE(form.result(), int(QDialog::Rejected));
        form.setMaxTippingPoint(5);
        form.accept();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.settings().maxTippingPointValue, 5.0);
    }

    // Every setter gets a value different from the empty time-based project's own, and then OK is
    // clicked. This must give one undo step for all of them together. Each value must come back
    // from the project's graphics, and the graphics settings must be marked dirty.
    void confirmTakesEveryValue()
    {
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        QVERIFY(startWindow(window, {}, QStringLiteral("Start with empty Pathway (Time based)")));
        dialogs.answerDialog(QStringLiteral("settingsForm"), [](QDialog& dialog) {
            auto* form = static_cast<SettingsForm*>(&dialog);
            form->setLeftMargin(11);
            form->setRightMargin(51);
            form->setTopMargin(12);
            form->setBottomMargin(13);
            form->setTitlesAreaWidth(201);
            form->setFontSize(9);
            form->setDrawingAreaWidth(1200);
            form->setDrawingAreaHeight(700);
            form->setOvershoot(14);
            form->setYOffset(6);
            form->setMinTippingPoint(-5.5);
            form->setMaxTippingPoint(120.25);
            form->setXAxisCaption(QStringLiteral("Years"));
            form->setTicksXAxis(5);
            form->setShowXAxis(false);
            form->setXAxisDecimalPlaces(1);
            findButton(form, QStringLiteral("OK"))->click();
        });
        triggerSettings(window);
        QVERIFY(dialogs.allAnswered());
        QCOMPARE(window.session()->undoStack().count(), 1);
        const PathwayGraphics& g = window.project()->graphics();
        QCOMPARE(g.leftMargin(), 11);
        QCOMPARE(g.rightMargin(), 51);
        QCOMPARE(g.topMargin(), 12);
        QCOMPARE(g.bottomMargin(), 13);
        QCOMPARE(g.titlesAreaWidth(), 201);
        QCOMPARE(g.fontSize(), 9);
        QCOMPARE(g.drawingAreaWidth(), 1200);
        QCOMPARE(g.drawingAreaHeight(), 700);
        QCOMPARE(g.overshoot(), 14);
        QCOMPARE(g.yOffset(), 6);
        QCOMPARE(g.minTippingPointValue(), -5.5);
        QCOMPARE(g.maxTippingPointValue(), 120.25);
        QCOMPARE(g.xAxisTitle(), std::string("Years"));
        QCOMPARE(g.ticksXAxis(), 5);
        QCOMPARE(g.showXAxis(), false);
        QCOMPARE(g.xAxisDecimalPlaces(), 1);
        // The picture widget must take the new drawing area size of 1200×700, not just the stored
        // settings.
        QCOMPARE(window.pathwaysPage()->graphicsFrame()->picture()->size(), QSize(1200, 700));
        QVERIFY(window.project()->graphicsSettingIsDirty());
    }

    // Confirming with OK and no change must leave everything untouched: no undo step, no modified
    // session, no dirty graphics flag and identical file bytes.
    void confirmWithoutChangeIsNoStep()
    {
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        QVERIFY(
            startWindow(window, {}, QStringLiteral("Start with empty Pathway (Condition based)")));
        const std::string before = window.project()->toFileBytes();
        dialogs.answerDialog(QStringLiteral("settingsForm"), QStringLiteral("OK"));
        triggerSettings(window);
        QVERIFY(dialogs.allAnswered());
        QVERIFY(!window.project()->graphicsSettingIsDirty());
        QVERIFY(!window.session()->isModified());
        QCOMPARE(window.session()->undoStack().count(), 0);
        QCOMPARE(window.project()->toFileBytes(), before);
    }

    // The left margin is changed to 99 inside the dialog before Cancel is clicked. So this checks
    // that an edited but cancelled dialog leaves the project unchanged, not just an untouched one.
    void cancelChangesNothing()
    {
        FakeDialogs dialogs;
        MainWindow window(&dialogs);
        QVERIFY(
            startWindow(window, {}, QStringLiteral("Start with empty Pathway (Condition based)")));
        const std::string before = window.project()->toFileBytes();
        dialogs.answerDialog(QStringLiteral("settingsForm"), [](QDialog& dialog) {
            spin(&dialog, QStringLiteral("leftMarginSpinEdit"))->setValue(99);
            findButton(&dialog, QStringLiteral("Cancel"))->click();
        });
        triggerSettings(window);
        QVERIFY(dialogs.allAnswered());
        QVERIFY(!window.session()->isModified());
        QCOMPARE(window.session()->undoStack().count(), 0);
        QCOMPARE(window.project()->toFileBytes(), before);
    }
};

VANTREL_GUI_TEST_MAIN(SettingsTest)
#include "settings_test.moc"
