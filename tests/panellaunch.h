#pragma once

// A simulation window playing real control panels, launched from them as a
// pupil does, for the checks a panel makes before a launch.
#include "conversions.h"
#include "qmlpanelhost.h"
#include "recordingdialogs.h"
#include "simulationwindow.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace panellaunch {

// Texts a pupil or a paste may leave in a number field, at the edges of what
// the program reads as a number.
inline QStringList edgeTexts()
{
    QStringList texts = {"0.5", " 0.5 ", "\t0.5\t", "1e-3", "1E+3", "5.", ".5", ".", "+.5e-2", "-0", "0,5",
                         "1 000", "1e", "e5", "1e+", "0x10", "inf", "-INF", "nan", "Infinity", "", " ", "\t",
                         "0.5\n", "12abc", "--1", "+-1", "1.5.2", "1_000", "1e400", "-1e400", "1e-400",
                         "1.7976931348623157e308", "1.7976931348623159e308", "2147483647", "2147483648",
                         "-2147483648", "-2147483649", "+12", "0000000000000000000012", "99999999999999999999"};
    // Blanks and digits of other scripts, which the program does not take as ASCII.
    for (const char16_t c : {u'\u00a0', u'\u2009', u'\u3000', u'\ufeff', u'\u0661', u'\uff11', u'\u2212', u'\u00bd'}) {
        texts << QString(QChar(c)) << QString(QChar(c)) + QStringLiteral("1");
    }
    return texts;
}

// Shows and activates `window` as the launcher would, with its panels from
// `folder`, and lets its first reset pass.
inline void activate(SimulationWindow &window, const QString &folder)
{
    window.repertoire = folder;
    window.show();
    window.activateWindow();
    window.FormActivate();
    QTRY_VERIFY_WITH_TIMEOUT(!window.store.raz, 2000);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// Presses Return in the control panel's focused field; true when the panel
// sent "lancer".
inline bool pressReturn(SimulationWindow &window)
{
    QSignalSpy sent(window.FlashBut, &Panel::fsCommand);
    QTest::keyClick(window.FlashBut->quickWidget(), Qt::Key_Return);
    return sent.contains(QList<QVariant>{QStringLiteral("lancer"), QString()});
}

// For each edge text in the field of `name`: the panel launches exactly when
// the program reads the text, so a launch never meets a conversion error and
// a text held back is one the run itself refuses.
inline void panelLaunchesWhatTheProgramReads(SimulationWindow &window, RecordingDialogs &dialogs, const QString &name)
{
    for (const QString &text : edgeTexts()) {
        window.FlashBut->SetVariable(name, text);
        dialogs.errors.clear();
        const bool launched = pressReturn(window);
        bool read = true;
        try {
            window.Construirelacourbe1Click();  // the menu's run checks nothing beforehand
        } catch (const EConvertError &) {
            read = false;
        }
        QVERIFY2(launched == read, qPrintable(QStringLiteral("%1 = \"%2\": %3 by the panel, %4 by the program")
                                                  .arg(name, text, launched ? "launched" : "held back",
                                                       read ? "read" : "refused")));
        QVERIFY2(dialogs.errors.isEmpty(), qPrintable(name + " = \"" + text + "\": " + dialogs.errors.join('|')));
    }
}

// A folder holding the shipped panels, with `document` replaced by a
// teacher's older control panel.
inline QString folderWithOlderPanel(const QTemporaryDir &folder, const QString &document)
{
    const QDir shipped(QStringLiteral(BRALUNE_SOURCE_DIR "/anims"));
    QDir().mkpath(folder.filePath(QStringLiteral("anims")));
    for (const QString &file : shipped.entryList(QDir::Files))
        QFile::copy(shipped.filePath(file), folder.filePath(QStringLiteral("anims/") + file));
    QFile::remove(folder.filePath(QStringLiteral("anims/") + document));
    QFile::copy(QStringLiteral(BRALUNE_TEST_DIR "/fixtures/older/controles.qml"),
                folder.filePath(QStringLiteral("anims/") + document));
    return folder.path();
}

// In a teacher's older panel a comma typed stays a comma, the launch goes
// ahead, and the program gives its own message, word for word.
inline void olderPanelKeepsTheProgramsMessage(SimulationWindow &window, RecordingDialogs &dialogs)
{
    QQuickItem *focused = window.FlashBut->quickWidget()->quickWindow()->activeFocusItem();
    QVERIFY(focused && focused->property("text").toString() == QStringLiteral("0.5"));  // f0, first
    QQuickWidget *view = window.FlashBut->quickWidget();
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(view, "0,5");
    QCOMPARE(window.FlashBut->GetVariable(QStringLiteral("f0")), QStringLiteral("0,5"));
    QVERIFY(pressReturn(window));
    QCOMPARE(dialogs.errors, QStringList{QStringLiteral("'0,5' is not a valid floating point value")});
}

} // namespace panellaunch
