#include "qmlpanelhost.h"

#include "decimaltext.h"
#include "fixationprobability.h"
#include "numberformat.h"

#include "accessibletree.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJSEngine>
#include <QPainter>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {
QString fixture(const char *name)
{
    return QStringLiteral(BRALUNE_TEST_DIR "/fixtures/") + QLatin1String(name);
}

QString anim(const QString &name)
{
    return QStringLiteral(BRALUNE_SOURCE_DIR "/anims/") + name;
}

// Every item under `item` (itself included) for which `match` holds.
QList<QQuickItem *> findItems(QQuickItem *item, const std::function<bool(QQuickItem *)> &match)
{
    QList<QQuickItem *> found;
    if (!item)
        return found;
    if (match(item))
        found.append(item);
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        found += findItems(child, match);
    return found;
}

// The visible text items showing exactly `text`.
QList<QQuickItem *> textsShowing(QQuickItem *root, const QString &text)
{
    return findItems(root, [&](QQuickItem *i) {
        return i->inherits("QQuickText") && i->isVisible() && i->property("text").toString() == text;
    });
}

// The text fields holding exactly `text`.
QList<QQuickItem *> fieldsHolding(QQuickItem *root, const QString &text)
{
    return findItems(root, [&](QQuickItem *i) {
        return i->inherits("QQuickTextInput") && i->property("text").toString() == text;
    });
}

// The button labelled `text`.
QQuickItem *button(QQuickItem *root, const QString &text)
{
    const auto found = findItems(root, [&](QQuickItem *i) {
        return i->inherits("QQuickAbstractButton") && i->property("text").toString() == text;
    });
    return found.size() == 1 ? found.first() : nullptr;
}

// The text field bound to the panel variable `name`, found by a text of its own.
QQuickItem *fieldOf(QmlPanelHost &host, const QString &name)
{
    const QString kept = host.GetVariable(name);
    const QString marker = QStringLiteral("@field of ") + name;
    host.SetVariable(name, marker);
    const QList<QQuickItem *> found = fieldsHolding(qobject_cast<QQuickItem *>(host.rootObject()), marker);
    host.SetVariable(name, kept);
    return found.size() == 1 ? found.first() : nullptr;
}

// A host playing `file`, started and focused, in a shown window of the given size.
struct ShownPanel {
    QWidget window;
    QmlPanelHost host{&window};

    ShownPanel(const QString &file, QSize size = QSize(512, 376))
    {
        window.resize(size);
        host.widget()->setGeometry(QRect(QPoint(0, 0), size));
        host.Movie(file);
        host.Play();
        window.show();
        window.activateWindow();
        host.SetFocus();
    }
    QQuickItem *root() const { return qobject_cast<QQuickItem *>(host.rootObject()); }
};

// Relative luminance of an sRGB colour (WCAG 2).
double luminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// `top`, with its alpha, painted over the opaque `bottom`.
QColor over(const QColor &top, const QColor &bottom)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + bottom.redF() * (1 - a)), float(top.greenF() * a + bottom.greenF() * (1 - a)),
                            float(top.blueF() * a + bottom.blueF() * (1 - a)));
}

// The colour behind an item: the rectangles among its ancestors, and the
// backgrounds of the controls and fields among them, painted one over the other.
QColor groundOf(QQuickItem *item)
{
    QList<QQuickItem *> chain;
    for (QQuickItem *p = item; p; p = p->parentItem())
        chain.prepend(p);
    QColor ground(Qt::white);
    for (QQuickItem *p : chain) {
        if (p != item && p->inherits("QQuickRectangle"))
            ground = over(p->property("color").value<QColor>(), ground);
        // Controls and text fields paint their background under their text.
        if (auto *background = p->property("background").value<QQuickItem *>()) {
            if (background->inherits("QQuickRectangle"))
                ground = over(background->property("color").value<QColor>(), ground);
        }
    }
    return ground;
}

// The optional boxes of a control panel after its first (OptionalBox items).
QList<QQuickItem *> moreBoxes(QQuickItem *root)
{
    return findItems(root, [](QQuickItem *i) { return i->property("summary").isValid() && i->property("open").isValid(); });
}

// The title of the optional box a control panel shows in place of its
// columns, "" while it shows the columns; several titles if several are open.
QString shownBox(QQuickItem *root)
{
    QStringList open;
    if (root->property("extraOpen").toBool())
        open << root->property("extraTitle").toString();
    for (QQuickItem *box : moreBoxes(root))
        if (box->property("open").toBool())
            open << box->property("title").toString();
    return open.join(QStringLiteral(" + "));
}

// Opens the optional box holding `field` when it is one after the first.
void openBoxOf(QQuickItem *field)
{
    for (QQuickItem *p = field; p; p = p->parentItem())
        if (p->property("summary").isValid() && p->property("open").isValid())
            p->setProperty("open", true);
}

const QString mutationBox = QString::fromUtf8("Mutation, génotypes initiaux (facultatif)");
const QString selectionBox = QString::fromUtf8("Sélection et mutation (facultatif)");
const QString migrationBox = QString::fromUtf8("Migration et effectifs (facultatif)");
const QString matingBox = QString::fromUtf8("Croisements (facultatif)");

using Values = QList<QPair<QString, QString>>;
} // namespace
Q_DECLARE_METATYPE(Values)

class TestPanelHost : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void variablesReadAndWrite();
    void undeclaredVariable();
    void commandReachesSlot();
    void playCallsDocument();
    void rendersOffscreen();
    void focusGoesToLastPanel();
    void reloadFromOwnCommand();
    void unusableDocument_data();
    void unusableDocument();
    void messageHidesTheQuadrantCaption();
    void reloadResetsValues();
    void reloadReadsEditedDocument();
    void nativePluginsRefused_data();
    void nativePluginsRefused();
    void scriptsImagesAndComponentsFromThePanelFolder();

    // The panel documents shipped in anims/.
    void documentLoadsCleanly_data();
    void documentLoadsCleanly();
    void resultsShownAsPlainText_data();
    void resultsShownAsPlainText();
    void controlFieldsBoundBothWays_data();
    void controlFieldsBoundBothWays();
    void controlCommands_data();
    void controlCommands();
    void controlButtonsFollowPanelSize_data();
    void controlButtonsFollowPanelSize();
    void fitnessLabelsFollowAlleleNames();
    void commaTypedBecomesPoint_data();
    void commaTypedBecomesPoint();
    void refusedNumberBlocksLaunch_data();
    void refusedNumberBlocksLaunch();
    void firstRefusedFieldOpensItsBox_data();
    void firstRefusedFieldOpensItsBox();
    void optionalBoxesOpenOneAtATime_data();
    void optionalBoxesOpenOneAtATime();
    void optionalBoxSummaries_data();
    void optionalBoxSummaries();
    void fieldsHoldTheirLongestValues_data();
    void fieldsHoldTheirLongestValues();
    void boxFieldsApartAt1024x768_data();
    void boxFieldsApartAt1024x768();
    void textContrast_data();
    void textContrast();
    void textScrollsVisiblyAndByKeyboard_data();
    void textScrollsVisiblyAndByKeyboard();
    void resultsScrollWhenTheyDoNotFit_data();
    void resultsScrollWhenTheyDoNotFit();
    void aboutPage();
    void itemsLeadUpToTheView_data();
    void itemsLeadUpToTheView();
    void resultNumbersWithAComma_data();
    void lossAndArrivalSentences_data();
    void lossAndArrivalSentences();
    void resultNumbersWithAComma();
    void panelRoundsAsTheProgram_data();
    void panelRoundsAsTheProgram();
    void hardyWeinbergTableSaysWhatItHolds();
};

namespace {
// Writes text into folder/relative, making the folders it needs.
void writeFile(const QString &folder, const QString &relative, const QByteArray &text)
{
    const QString path = folder + QLatin1Char('/') + relative;
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}
} // namespace

// The panels render as in the program.
void TestPanelHost::initTestCase()
{
    useSoftwarePanelRenderer();
}

void TestPanelHost::variablesReadAndWrite()
{
    QmlPanelHost host;
    host.Movie(fixture("panel_basic.qml"));
    QVERIFY(host.errorText().isEmpty());
    QCOMPARE(host.GetVariable("nomall1"), QString("A"));
    QCOMPARE(host.GetVariable("f0"), QString("0.5"));

    host.SetVariable("nomall1", QString::fromUtf8("Bé<b>"));
    host.SetVariable("f0", QString());
    QCOMPARE(host.GetVariable("nomall1"), QString::fromUtf8("Bé<b>"));
    QCOMPARE(host.GetVariable("f0"), QString());
}

void TestPanelHost::undeclaredVariable()
{
    QmlPanelHost host;
    QCOMPARE(host.GetVariable("nomall1"), QString()); // nothing loaded yet
    host.SetVariable("nomall1", "x");                 // and nothing to write to

    host.Movie(fixture("panel_basic.qml"));
    host.SetVariable("ff11", "0.25");
    QCOMPARE(host.GetVariable("ff11"), QString());
    QVERIFY(host.rootObject()->dynamicPropertyNames().isEmpty());
    QCOMPARE(host.rootObject()->metaObject()->indexOfProperty("ff11"), -1);
}

void TestPanelHost::commandReachesSlot()
{
    QmlPanelHost host;
    host.Movie(fixture("panel_basic.qml"));
    QSignalSpy spy(&host, &Panel::fsCommand);
    QMetaObject::invokeMethod(host.rootObject(), "send",
                              Q_ARG(QVariant, QString("lancer")), Q_ARG(QVariant, QString("arg 1")));
    QCOMPARE(spy.count(), 1); // delivered at once, on this thread
    QCOMPARE(spy.at(0).at(0).toString(), QString("lancer"));
    QCOMPARE(spy.at(0).at(1).toString(), QString("arg 1"));
}

void TestPanelHost::playCallsDocument()
{
    QmlPanelHost host;
    host.Movie(fixture("panel_basic.qml"));
    host.Play();
    host.Play();
    QCOMPARE(host.rootObject()->property("played").toInt(), 2);
}

// The document is drawn in the panel's area and follows its size, also when
// it is loaded into an area already on screen, as a window activation does.
void TestPanelHost::rendersOffscreen()
{
    QWidget window;
    window.resize(400, 300);
    QmlPanelHost host(&window);
    host.widget()->setGeometry(0, 0, 300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    for (int load = 0; load < 2; ++load) {
        host.Movie(fixture("panel_basic.qml"));
        QTRY_COMPARE(host.quickWidget()->rootObject()->size(), QSizeF(300, 200));
        const QImage shot = host.quickWidget()->grabFramebuffer();
        QCOMPARE(shot.size(), QSize(300, 200));
        QCOMPARE(shot.pixelColor(5, 5), QColor(0, 128, 128));
    }
    host.widget()->setGeometry(0, 0, 360, 240);
    QTRY_COMPARE(host.quickWidget()->rootObject()->size(), QSizeF(360, 240));
}

// The keyboard focus ends in the panel focused last.
void TestPanelHost::focusGoesToLastPanel()
{
    QWidget window;
    QmlPanelHost first(&window);
    QmlPanelHost second(&window);
    second.widget()->move(0, 200);
    first.Movie(fixture("panel_basic.qml"));
    second.Movie(fixture("panel_basic.qml"));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    first.SetFocus();
    second.SetFocus();
    QTRY_VERIFY(second.quickWidget()->hasFocus());
    QVERIFY(!first.quickWidget()->hasFocus());
}

// A command handler may reload the very panel that sent the command.
void TestPanelHost::reloadFromOwnCommand()
{
    // What a window switch does from inside a panel's command: the panel is
    // reloaded and the retired views released. The view whose code is
    // running survives until the command has returned, then is freed.
    QmlPanelHost host;
    host.Movie(fixture("panel_basic.qml"));
    host.SetVariable("nomall1", "Z");
    QPointer<QQuickWidget> sender = host.quickWidget();
    bool aliveInHandler = false;
    int runningInHandler = 0;
    connect(&host, &Panel::fsCommand, &host, [&] {
        host.Movie(fixture("panel_basic.qml"));
        host.releaseRetiredViews();
        aliveInHandler = !sender.isNull();
        runningInHandler = QmlPanelHost::commandsRunning();
    });
    QObject *oldRoot = host.rootObject();
    QMetaObject::invokeMethod(oldRoot, "send", Q_ARG(QVariant, QString("bascule")), Q_ARG(QVariant, QString()));
    QVERIFY(aliveInHandler);
    QCOMPARE(runningInHandler, 1);
    QCOMPARE(QmlPanelHost::commandsRunning(), 0);
    QCOMPARE(host.GetVariable("nomall1"), QString("A"));
    QTRY_VERIFY(sender.isNull());  // freed once the command returned, with no call from outside
    QCOMPARE(host.retiredViews(), 0);
    QCOMPARE(host.GetVariable("nomall1"), QString("A"));
}

void TestPanelHost::unusableDocument_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("qtWarns"); // Qt itself reports the fault too
    QTest::newRow("missing") << fixture("absent.qml")
                             << QString("Panneau introuvable : %1").arg(fixture("absent.qml")) << false;
    QTest::newRow("broken") << fixture("panel_broken.qml")
                            << QString("Le panneau %1 contient une erreur : ligne 7 : ").arg(fixture("panel_broken.qml"))
                            << true;
    QTest::newRow("not an item") << fixture("panel_notitem.qml")
                                 << QString("Le panneau %1 contient une erreur : ").arg(fixture("panel_notitem.qml"))
                                 << true;
}

// The area shows a French message naming the file; the host stays usable.
void TestPanelHost::unusableDocument()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    QFETCH(bool, qtWarns);
    if (qtWarns)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("."));
    QWidget window;
    QmlPanelHost host(&window);
    host.Movie(fixture("panel_basic.qml"));
    QVERIFY(host.errorText().isEmpty());

    host.Movie(file);
    QVERIFY2(host.errorText().startsWith(message), qPrintable(host.errorText()));
    QCOMPARE(host.GetVariable("nomall1"), QString());
    host.SetVariable("nomall1", "B");
    host.Play();
    host.SetFocus();
    QCOMPARE(host.rootObject(), nullptr);

    // A good document afterwards replaces the message.
    host.Movie(fixture("panel_basic.qml"));
    QVERIFY(host.errorText().isEmpty());
    QCOMPARE(host.GetVariable("nomall1"), QString("A"));
}

// A quadrant that writes its caption over its whole area, as a stand-in for
// the window's captioned quadrants.
class CaptionedQuadrant : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::red); }
};

// The message of a missing panel is not written over the quadrant's caption:
// the panel's area is filled with the quadrant's colour.
void TestPanelHost::messageHidesTheQuadrantCaption()
{
    CaptionedQuadrant quadrant;
    QPalette teal = quadrant.palette();
    teal.setColor(QPalette::Window, QColor(0, 128, 128));
    quadrant.setPalette(teal);
    quadrant.resize(400, 200);
    QmlPanelHost host(&quadrant);
    host.widget()->setGeometry(0, 0, 400, 200);
    host.Movie(fixture("absent.qml"));
    const QImage shot = quadrant.grab().toImage();
    QCOMPARE(shot.pixelColor(2, 2), QColor(0, 128, 128));
    QCOMPARE(shot.pixelColor(397, 197), QColor(0, 128, 128));
}

void TestPanelHost::reloadResetsValues()
{
    QmlPanelHost host;
    host.Movie(fixture("panel_basic.qml"));
    QPointer<QQuickWidget> first = host.quickWidget();
    host.SetVariable("nomall1", "Z");
    QSignalSpy spy(&host, &Panel::fsCommand);
    QObject *oldRoot = host.rootObject();

    host.Movie(fixture("panel_basic.qml"));
    QCOMPARE(host.GetVariable("nomall1"), QString("A"));
    // The previous document no longer speaks for the panel.
    QMetaObject::invokeMethod(oldRoot, "send",
                              Q_ARG(QVariant, QString("lancer")), Q_ARG(QVariant, QString()));
    QCOMPARE(spy.count(), 0);
    // Kept until released, whatever event loop runs meanwhile.
    QTest::qWait(0);
    QVERIFY(!first.isNull() && first->isHidden());
    host.releaseRetiredViews();
    QVERIFY(first.isNull());
}

// A document edited on disk between two loads is read again, not taken from a cache.
void TestPanelHost::reloadReadsEditedDocument()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("panel.qml");
    QVERIFY(QFile::copy(fixture("panel_basic.qml"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QmlPanelHost host;
    host.Movie(path);
    QCOMPARE(host.GetVariable("nomall1"), QString("A"));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray text = file.readAll().replace(R"(nomall1: "A")", R"(nomall1: "B")");
    file.resize(0);
    file.write(text);
    file.close();
    host.Movie(path);
    QCOMPARE(host.GetVariable("nomall1"), QString("B"));
}

namespace {
const QStringList selectionResults = {"nom11", "nom12", "nom22", "noma1", "noma2", "fi1", "fi2",
                                      "fi11", "fi12", "fi22", "wi", "ff1", "ff2", "ff11", "ff12",
                                      "ff22", "wf"};
const QStringList driftResults = {"nom11", "nom12", "nom22", "dispa", "bilan", "fi11", "fi12", "fi22",
                                  "ff11", "ff12", "ff22", "wf"};

Values emptied(const QStringList &names)
{
    Values values;
    for (const QString &name : names)
        values.append({name, QString()});
    return values;
}
} // namespace

void TestPanelHost::documentLoadsCleanly_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Values>("defaults");
    QTest::newRow("controles") << "controles.qml"
                               << Values{{"nomall1", "A"}, {"nomall2", "a"}, {"nbgen", "100"}, {"f0", "0.5"},
                                         {"w11", "1"}, {"w12", "1"}, {"w22", "0.8"}};
    QTest::newRow("controles_derive") << "controles_derive.qml"
                                      << Values{{"nomall1", "A"}, {"nomall2", "a"}, {"nbgen", "100"},
                                                {"effectif", "50"}, {"f0", "0.5"}, {"nbpop", "1"}};
    QTest::newRow("result") << "result.qml" << emptied(selectionResults);
    QTest::newRow("result_derive") << "result_derive.qml" << emptied(driftResults);
    QTest::newRow("texte") << "texte.qml" << Values{};
    QTest::newRow("texte_derive") << "texte_derive.qml" << Values{};
}

// Each document compiles, runs and renders at both ends of the size range
// without a single QML warning, and declares its variables with their defaults.
void TestPanelHost::documentLoadsCleanly()
{
    QFETCH(QString, file);
    QFETCH(Values, defaults);
    // Any warning but the offscreen platform's own notice fails the test.
    QTest::failOnWarning(QRegularExpression("^(?!This plugin does not support)"));

    for (const QSize size : {QSize(500, 330), QSize(960, 520)}) {
        ShownPanel panel(anim(file), size);
        QVERIFY2(panel.host.errorText().isEmpty(), qPrintable(panel.host.errorText()));
        QVERIFY(QTest::qWaitForWindowExposed(&panel.window));
        QCOMPARE(panel.root()->size(), QSizeF(size));
        for (const auto &[name, value] : defaults) {
            QVERIFY2(panel.root()->metaObject()->indexOfProperty(name.toLatin1()) >= 0, qPrintable(name));
            QCOMPARE(panel.host.GetVariable(name), value);
        }
        QTest::qWait(50);
        QVERIFY(!panel.host.quickWidget()->grabFramebuffer().isNull());
    }
}

void TestPanelHost::resultsShownAsPlainText_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("result") << "result.qml" << selectionResults;
    QStringList drift = driftResults;
    drift.removeAll("wf"); // declared for the reset, not displayed
    QTest::newRow("result_derive") << "result_derive.qml" << drift;
}

// Every result written by the program is on screen, literally, markup included.
void TestPanelHost::resultsShownAsPlainText()
{
    QFETCH(QString, file);
    QFETCH(QStringList, shown);
    ShownPanel panel(anim(file));
    for (const QString &name : shown) {
        const QString value = QStringLiteral("<b>%1</b> &amp;").arg(name);
        panel.host.SetVariable(name, value);
        QCOMPARE(panel.host.GetVariable(name), value);
        const QList<QQuickItem *> texts = textsShowing(panel.root(), value);
        QVERIFY2(!texts.isEmpty(), qPrintable(name + " is not shown"));
        for (QQuickItem *text : texts)
            QCOMPARE(text->property("textFormat").toInt(), 0 /* Text.PlainText */);
        // Emptying it clears what the panel shows.
        panel.host.SetVariable(name, QString());
        QVERIFY(textsShowing(panel.root(), value).isEmpty());
    }
}

void TestPanelHost::controlFieldsBoundBothWays_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("controles") << "controles.qml"
                               << QStringList{"nomall1", "nomall2", "nbgen", "f0", "w11", "w12", "w22"};
    QTest::newRow("controles_derive") << "controles_derive.qml"
                                      << QStringList{"nomall1", "nomall2", "nbgen", "effectif", "f0", "nbpop"};
}

// A value the program writes shows in its field; what the pupil types there
// is what the program reads.
void TestPanelHost::controlFieldsBoundBothWays()
{
    QFETCH(QString, file);
    QFETCH(QStringList, names);
    ShownPanel panel(anim(file));
    QVERIFY(QTest::qWaitForWindowActive(&panel.window));
    QQuickWidget *view = panel.host.quickWidget();
    for (const QString &name : names) {
        const QString written = "<i>" + name;
        panel.host.SetVariable(name, written);
        const QList<QQuickItem *> fields = fieldsHolding(panel.root(), written);
        QCOMPARE(fields.size(), 1);

        fields.first()->forceActiveFocus();
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(view, "0.25");
        QCOMPARE(panel.host.GetVariable(name), QString("0.25"));
        // A later write by the program still reaches the edited field.
        panel.host.SetVariable(name, "7");
        QCOMPARE(fields.first()->property("text").toString(), QString("7"));
    }
}

void TestPanelHost::controlCommands_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("fields");
    QTest::addColumn<QString>("other");
    QTest::newRow("controles") << "controles.qml" << 7 << QString::fromUtf8("Dérive génétique");
    QTest::newRow("controles_derive") << "controles_derive.qml" << 6 << QString::fromUtf8("Sélection naturelle");
}

// The first field has the focus; Tab visits every field, then the buttons;
// Return or Enter in any field sends "lancer"; each button sends its command.
void TestPanelHost::controlCommands()
{
    QFETCH(QString, file);
    QFETCH(int, fields);
    QFETCH(QString, other);
    ShownPanel panel(anim(file));
    QVERIFY(QTest::qWaitForWindowActive(&panel.window));
    QSignalSpy spy(&panel.host, &Panel::fsCommand);
    QQuickWidget *view = panel.host.quickWidget();
    QTRY_VERIFY(view->hasFocus());
    const auto focused = [view] { return view->quickWindow()->activeFocusItem(); };

    QVERIFY(focused() && focused()->inherits("QQuickTextInput"));
    QCOMPARE(focused()->property("text").toString(), QString("A"));
    QSet<QQuickItem *> visited;
    for (int i = 0; i < fields; ++i) {
        QVERIFY2(focused()->inherits("QQuickTextInput"), qPrintable(QString::number(i)));
        visited.insert(focused());
        if (i % 2)
            QTest::keyClick(view, Qt::Key_Enter, Qt::KeypadModifier);
        else
            QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(spy.count(), i + 1);
        QCOMPARE(spy.last(), (QList<QVariant>{"lancer", ""}));
        QTest::keyClick(view, Qt::Key_Tab);
    }
    QCOMPARE(visited.size(), fields);
    QVERIFY(focused()->inherits("QQuickAbstractButton"));
    // The buttons to the optional settings come before "Lancer".
    while (focused()->property("text").toString().startsWith(QChar(0x25B8)))
        QTest::keyClick(view, Qt::Key_Tab);
    QCOMPARE(focused()->property("text").toString(), QString("Lancer"));
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(spy.count(), fields + 1);
    spy.clear();

    QTest::qWait(800); // let the content settle into place before clicking
    for (const QString &label : {QString::fromUtf8("Lancer"), other, QString::fromUtf8("À propos")}) {
        QQuickItem *b = button(panel.root(), label);
        QVERIFY2(b, qPrintable(label));
        const QPoint centre = b->mapToScene(QPointF(b->width() / 2, b->height() / 2)).toPoint();
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, centre);
    }
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(0), (QList<QVariant>{"lancer", ""}));
    QCOMPARE(spy.at(1), (QList<QVariant>{"bascule", ""}));
    QCOMPARE(spy.at(2), (QList<QVariant>{"auteur", ""}));
}

void TestPanelHost::controlButtonsFollowPanelSize_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("buttonCount");
    // Each with the buttons to its optional settings (mutation; selection,
    // migration and sizes, mating).
    QTest::newRow("controles") << "controles.qml" << 4;
    QTest::newRow("controles_derive") << "controles_derive.qml" << 6;
}

// Every button keeps room for its whole caption when the panel is shown
// larger than its natural size, and again after the panel is resized.
void TestPanelHost::controlButtonsFollowPanelSize()
{
    QFETCH(QString, file);
    QFETCH(int, buttonCount);
    ShownPanel panel(anim(file), QSize(960, 540));
    QVERIFY(QTest::qWaitForWindowExposed(&panel.window));
    const QList<QQuickItem *> buttons = findItems(panel.root(), [](QQuickItem *i) {
        return i->inherits("QQuickAbstractButton") && i->isVisible();
    });
    QCOMPARE(buttons.size(), buttonCount);
    // The first button smaller than its content, or "" when they all fit.
    const auto cramped = [&buttons] {
        for (QQuickItem *b : buttons) {
            if (b->width() < b->implicitWidth() - 1 || b->height() < b->implicitHeight() - 1)
                return QString("%1: %2x%3 for %4x%5")
                    .arg(b->property("text").toString())
                    .arg(b->width()).arg(b->height())
                    .arg(b->implicitWidth()).arg(b->implicitHeight());
        }
        return QString();
    };
    QTRY_COMPARE(cramped(), QString());
    for (const QSize size : {QSize(500, 330), QSize(900, 600)}) {
        panel.window.resize(size);
        panel.host.widget()->setGeometry(QRect(QPoint(0, 0), size));
        QTRY_COMPARE(panel.root()->size(), QSizeF(size));
        QTRY_COMPARE(cramped(), QString());
    }
}

// The fitness labels name the genotypes with the allele names of the panel.
void TestPanelHost::fitnessLabelsFollowAlleleNames()
{
    ShownPanel panel(anim("controles.qml"));
    panel.host.SetVariable("nomall1", "B");
    panel.host.SetVariable("nomall2", "b");
    // The genotype names never split across lines.
    for (const char *label : {"Valeur sélective B//\u2060B", "Valeur sélective B//\u2060b", "Valeur sélective b//\u2060b"})
        QCOMPARE(textsShowing(panel.root(), QString::fromUtf8(label)).size(), 1);
}

void TestPanelHost::commaTypedBecomesPoint_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("read");
    QTest::newRow("f0") << "controles.qml" << "f0" << "0,5" << "0.5";
    QTest::newRow("nbgen") << "controles.qml" << "nbgen" << "1,5" << "1.5";
    QTest::newRow("mu12, optional box") << "controles.qml" << "mu12" << "1,5e-3" << "1.5e-3";
    QTest::newRow("drift effectif") << "controles_derive.qml" << "effectif" << "5,0" << "5.0";
    QTest::newRow("drift w11, two commas") << "controles_derive.qml" << "w11" << ",,5" << "..5";
    QTest::newRow("drift croissance, second box") << "controles_derive.qml" << "croissance" << "2,5" << "2.5";
    QTest::newRow("drift consang, third box") << "controles_derive.qml" << "consang" << "0,25" << "0.25";
    // In a list a comma is no decimal point: it stays, for the hint to name the separators.
    QTest::newRow("drift effectifs") << "controles_derive.qml" << "effectifs" << "10,20" << "10,20";
    // Allele names are not numbers: a comma stays a comma.
    QTest::newRow("nomall1") << "controles.qml" << "nomall1" << "A,a" << "A,a";
    QTest::newRow("drift nomall2") << "controles_derive.qml" << "nomall2" << "a,b" << "a,b";
}

// In a number field a comma becomes a point as it is typed, where it is
// typed; the field stays bound to its variable.
void TestPanelHost::commaTypedBecomesPoint()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, read);
    ShownPanel panel(anim(file));
    QVERIFY(QTest::qWaitForWindowActive(&panel.window));
    QQuickWidget *view = panel.host.quickWidget();
    QQuickItem *field = fieldOf(panel.host, name);
    QVERIFY(field);
    panel.root()->setProperty("extraOpen", name.startsWith("mu") || (file.contains("derive") && name.startsWith("w")));
    openBoxOf(field);
    field->forceActiveFocus();
    QVERIFY(field->hasActiveFocus());

    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(view, typed);
    QCOMPARE(field->property("text").toString(), read);
    QCOMPARE(panel.host.GetVariable(name), read);
    QCOMPARE(field->property("cursorPosition").toInt(), read.size());

    // In the middle of the text, the cursor stays after what was typed.
    QTest::keyClick(view, Qt::Key_Home);
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Comma);
    const QString separator = read.contains(',') ? "," : ".";
    QCOMPARE(panel.host.GetVariable(name), read.left(1) + separator + read.mid(1));
    QCOMPARE(field->property("cursorPosition").toInt(), 2);

    panel.host.SetVariable(name, "7");
    QCOMPARE(field->property("text").toString(), QString("7"));
}

void TestPanelHost::refusedNumberBlocksLaunch_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("box");  // the title of the optional box the field is in, "" in the columns
    QTest::addColumn<QString>("hint");
    const auto row = [](const char *tag, const char *file, const char *name, const char *text, bool optionalBox,
                        const char *hint) {
        const QString box = !optionalBox ? QString() : QString(file).contains("derive") ? selectionBox : mutationBox;
        QTest::newRow(tag) << file << name << QString::fromUtf8(text) << box << QString::fromUtf8(hint);
    };
    const auto inBox = [](const char *tag, const QString &box, const char *name, const QString &text,
                          const char *hint) {
        QTest::newRow(tag) << "controles_derive.qml" << name << text << box << QString::fromUtf8(hint);
    };
    row("f0 a word", "controles.qml", "f0", "abc", false,
        "Fréquence initiale\u00a0: écrivez un nombre, par exemple 0.5");
    row("nbgen a decimal", "controles.qml", "nbgen", "0.5", false,
        "Générations affichées\u00a0: écrivez un nombre entier, par exemple 100");
    row("w12 empty", "controles.qml", "w12", "", false,
        "Valeur sélective A//\u2060a\u00a0: écrivez un nombre, par exemple 0.9");
    row("w22 written with a comma", "controles.qml", "w22", "0,8", false,
        "Valeur sélective a//\u2060a\u00a0: écrivez un nombre, par exemple 0.9");
    row("mu21 too large", "controles.qml", "mu21", "1e999", true,
        "Taux de mutation a\u00a0→\u00a0A\u00a0: nombre hors limites, par exemple 0.0001");
    row("drift f0 two points", "controles_derive.qml", "f0", "0.5.", false,
        "Fréquence initiale\u00a0: écrivez un nombre, par exemple 0.5");
    row("drift effectif beyond 32 bits", "controles_derive.qml", "effectif", "3000000000", false,
        "Effectif de la population\u00a0: nombre hors limites, par exemple 50");
    row("drift nbgen empty", "controles_derive.qml", "nbgen", " ", false,
        "Générations affichées\u00a0: écrivez un nombre entier, par exemple 100");
    row("drift nbpop a word", "controles_derive.qml", "nbpop", "dix", false,
        "Nombre de populations\u00a0: écrivez un nombre entier, par exemple 10");
    row("drift graine a decimal", "controles_derive.qml", "graine", "4.5", true,
        "Graine\u00a0: écrivez un nombre entier, par exemple 4821");
    row("drift graine zero", "controles_derive.qml", "graine", "0", true,
        "Graine\u00a0: nombre hors limites, par exemple 4821");
    row("drift graine a sign", "controles_derive.qml", "graine", "+12", true,
        "Graine\u00a0: écrivez un nombre entier, par exemple 4821");
    row("drift w22 a word", "controles_derive.qml", "w22", "un", true,
        "Valeur sélective a//\u2060a\u00a0: écrivez un nombre, par exemple 0.9");
    // Not a blank to the program, so not an empty optional field (fromUtf8 would drop it).
    QTest::newRow("drift mu12 a byte-order mark")
        << "controles_derive.qml" << "mu12" << QString(QChar(0xfeff))
        << selectionBox
        << QString::fromUtf8("Taux de mutation A\u00a0→\u00a0a\u00a0: écrivez un nombre, par exemple 0.0001");
    inBox("drift migration a word", migrationBox, "migration", "un pour cent",
          "Taux de migration\u00a0: écrivez un nombre, par exemple 0.01");
    inBox("drift psource written with a comma", migrationBox, "psource", "0,5",
          "Fréquence de la source\u00a0: écrivez un nombre, par exemple 0.5");
    inBox("drift goulot a decimal", migrationBox, "goulot", "11.5",
          "Effectif du goulot\u00a0: écrivez un nombre entier, par exemple 11");
    inBox("drift debutgoulot beyond 32 bits", migrationBox, "debutgoulot", "99999999999",
          "Début du goulot\u00a0: nombre hors limites, par exemple 5");
    inBox("drift dureegoulot a word", migrationBox, "dureegoulot", "trois",
          "Durée du goulot\u00a0: écrivez un nombre entier, par exemple 3");
    inBox("drift fondateurs a sign alone", migrationBox, "fondateurs", "+",
          "Fondateurs\u00a0: écrivez un nombre entier, par exemple 20");
    inBox("drift croissance with its unit", migrationBox, "croissance", "5 %",
          "Croissance\u00a0: écrivez un nombre, par exemple 5");
    const char *listHint = "Effectifs par génération\u00a0: écrivez des nombres entiers séparés par des espaces ou des "
                           "points-virgules, par exemple 1000 11 11 500";
    inBox("drift effectifs separated by commas", migrationBox, "effectifs", "1000, 11, 500", listHint);
    inBox("drift effectifs a decimal", migrationBox, "effectifs", "1000 11.5", listHint);
    // The program splits a list on ASCII blanks only.
    inBox("drift effectifs a no-break space", migrationBox, "effectifs", QString::fromUtf8("1000\u00a011"), listHint);
    inBox("drift effectifs a no-break space alone", migrationBox, "effectifs", QString(QChar(0xa0)), listHint);
    inBox("drift effectifs beyond 32 bits", migrationBox, "effectifs", "1000 3000000000 11",
          "Effectifs par génération\u00a0: nombre hors limites, par exemple 1000 11 11 500");
    inBox("drift consang a word", matingBox, "consang", "un quart",
          "Consanguinité\u00a0: écrivez un nombre, par exemple 0.25");
    inBox("drift autof too large", matingBox, "autof", "1e999",
          "Taux d'autofécondation\u00a0: nombre hors limites, par exemple 0.5");
}

// A number field whose text the program would refuse stops the launch: it is
// marked, its hint names it, it takes the focus, and the box it is in is the
// one shown. Once it holds a number, the mark and the hint go and it launches.
void TestPanelHost::refusedNumberBlocksLaunch()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, box);
    QFETCH(QString, hint);
    ShownPanel panel(anim(file));
    QVERIFY(QTest::qWaitForWindowActive(&panel.window));
    QQuickWidget *view = panel.host.quickWidget();
    QSignalSpy spy(&panel.host, &Panel::fsCommand);
    QQuickItem *field = fieldOf(panel.host, name);
    QQuickItem *sound = fieldOf(panel.host, "nbgen");
    QVERIFY(field && sound);
    const auto border = [](QQuickItem *f) {
        auto *background = f->property("background").value<QQuickItem *>();
        return background->property("border").value<QObject *>()->property("color").value<QColor>();
    };
    const QColor plain = border(sound);
    // Another box shown, so that the launch has to show the field's.
    const QString extraTitle = panel.root()->property("extraTitle").toString();
    panel.root()->setProperty("extraOpen", box != extraTitle);
    panel.host.SetVariable(name, text);

    QQuickItem *lancer = button(panel.root(), "Lancer");
    QVERIFY(lancer);
    lancer->forceActiveFocus();
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(panel.root()->property("extraOpen").toBool(), box == extraTitle);
    QCOMPARE(shownBox(panel.root()), box);
    QVERIFY(field->isVisible());
    QCOMPARE(view->quickWindow()->activeFocusItem(), field);
    QCOMPARE(field->property("selectedText").toString(), text);
    QCOMPARE(textsShowing(panel.root(), hint).size(), 1);
    const QColor marked = border(field);
    QVERIFY(marked != plain);
    // Return in the field does not launch either.
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(spy.count(), 0);

    QTest::keyClicks(view, "2");
    QVERIFY(textsShowing(panel.root(), hint).isEmpty());
    QVERIFY(border(field) != marked);
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first(), (QList<QVariant>{"lancer", ""}));
}

void TestPanelHost::firstRefusedFieldOpensItsBox_data()
{
    QTest::addColumn<Values>("refused");
    QTest::addColumn<QString>("first");  // the field that takes the focus
    QTest::addColumn<QString>("box");
    QTest::newRow("columns before the boxes") << Values{{"consang", "x"}, {"nbgen", "x"}} << "nbgen" << QString();
    QTest::newRow("first box before the others") << Values{{"autof", "x"}, {"w11", "x"}, {"migration", "x"}}
                                                 << "w11" << selectionBox;
    QTest::newRow("boxes in the order of their buttons") << Values{{"consang", "x"}, {"effectifs", "x"}}
                                                         << "effectifs" << migrationBox;
}

// With mistakes in several boxes, the first box in the order of the panel
// opens, on its field; every field refused is marked.
void TestPanelHost::firstRefusedFieldOpensItsBox()
{
    QFETCH(Values, refused);
    QFETCH(QString, first);
    QFETCH(QString, box);
    ShownPanel panel(anim("controles_derive.qml"));
    QVERIFY(QTest::qWaitForWindowActive(&panel.window));
    QSignalSpy spy(&panel.host, &Panel::fsCommand);
    QList<QQuickItem *> fields;
    for (const auto &[name, text] : refused) {
        fields << fieldOf(panel.host, name);
        QVERIFY(fields.last());
        panel.host.SetVariable(name, text);
    }
    QTest::keyClick(panel.host.quickWidget(), Qt::Key_Return);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(shownBox(panel.root()), box);
    QCOMPARE(panel.host.quickWidget()->quickWindow()->activeFocusItem(), fieldOf(panel.host, first));
    for (QQuickItem *field : fields)
        QVERIFY(!field->property("parent").value<QQuickItem *>()->property("problem").toString().isEmpty());
}

void TestPanelHost::optionalBoxesOpenOneAtATime_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("names");  // its fields, in Tab order
    QTest::newRow("migration and sizes")
        << migrationBox
        << QStringList{"migration", "psource", "fondateurs", "croissance", "goulot", "debutgoulot", "dureegoulot",
                       "effectifs"};
    QTest::newRow("mating") << matingBox << QStringList{"consang", "autof"};
}

// A box's button shows it in place of the columns and closes any other box;
// Tab goes through its fields, Return in any of them launches; the button
// then reads "Retour…" and brings the columns back.
void TestPanelHost::optionalBoxesOpenOneAtATime()
{
    QFETCH(QString, box);
    QFETCH(QStringList, names);
    ShownPanel panel(anim("controles_derive.qml"));
    QVERIFY(QTest::qWaitForWindowActive(&panel.window));
    QQuickWidget *view = panel.host.quickWidget();
    QSignalSpy spy(&panel.host, &Panel::fsCommand);
    QTest::qWait(800);  // let the content settle into place before clicking
    const auto buttonStarting = [&panel](const QString &start) -> QQuickItem * {
        const auto found = findItems(panel.root(), [&](QQuickItem *i) {
            return i->inherits("QQuickAbstractButton") && i->property("text").toString().startsWith(start);
        });
        return found.size() == 1 ? found.first() : nullptr;
    };
    const auto click = [view](QQuickItem *b) {
        QVERIFY(b);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier,
                          b->mapToScene(QPointF(b->width() / 2, b->height() / 2)).toPoint());
    };
    const QString back = QString::fromUtf8("\u25c2 Retour aux autres réglages");
    QQuickItem *columnField = fieldOf(panel.host, "nbgen");

    panel.root()->setProperty("extraOpen", true);
    click(buttonStarting(QStringLiteral("\u25b8 ") + box));
    QCOMPARE(shownBox(panel.root()), box);
    QVERIFY(!panel.root()->property("extraOpen").toBool());
    QVERIFY(!columnField->isVisible());
    QVERIFY(buttonStarting(back));

    QQuickItem *first = fieldOf(panel.host, names.first());
    QVERIFY(first && first->isVisible());
    first->forceActiveFocus();
    for (const QString &name : names) {
        QCOMPARE(view->quickWindow()->activeFocusItem(), fieldOf(panel.host, name));
        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClick(view, Qt::Key_Tab);
    }
    QCOMPARE(spy.count(), names.size());
    QVERIFY(view->quickWindow()->activeFocusItem()->inherits("QQuickAbstractButton"));

    // The first box's button, then back to the columns.
    click(buttonStarting(QStringLiteral("\u25b8 ") + selectionBox));
    QCOMPARE(shownBox(panel.root()), selectionBox);
    click(buttonStarting(back));
    QCOMPARE(shownBox(panel.root()), QString());
    QVERIFY(columnField->isVisible());
    click(buttonStarting(QStringLiteral("\u25b8 ") + box));
    click(buttonStarting(back));
    QCOMPARE(shownBox(panel.root()), QString());
}

void TestPanelHost::optionalBoxSummaries_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("summary");
    const auto row = [](const char *tag, const Values &values, const QString &box, const char *summary,
                        const char *file = "controles_derive.qml") {
        QTest::newRow(tag) << QString::fromLatin1(file) << values << box << QString::fromUtf8(summary);
    };
    // Worded as the graph's caption, numbers with a decimal comma.
    row("nothing given", {}, migrationBox, "sans migration, effectif constant");
    row("blanks", {{"migration", " "}, {"goulot", "\t"}}, migrationBox, "sans migration, effectif constant");
    row("islands", {{"migration", "0.01"}}, migrationBox, "migration 0,01 entre les populations");
    row("mainland", {{"migration", "0.1"}, {"psource", " 0.5 "}}, migrationBox, "migration 0,1 (source 0,5)");
    row("bottleneck from generation 1", {{"goulot", "11"}}, migrationBox, "goulot 11 à la génération 1");
    row("bottleneck of one generation", {{"goulot", "11"}, {"debutgoulot", "5"}, {"dureegoulot", "1"}}, migrationBox,
        "goulot 11 à la génération 5");
    row("bottleneck", {{"goulot", "11"}, {"debutgoulot", "5"}, {"dureegoulot", "3"}}, migrationBox,
        "goulot 11 aux générations 5 à 7");
    row("bottleneck, a duration not yet a number", {{"goulot", "11"}, {"debutgoulot", "5"}, {"dureegoulot", "x"}},
        migrationBox, "goulot 11 à la génération 5");
    row("founders and a list", {{"fondateurs", "20"}, {"croissance", "2.5"}, {"effectifs", "1000 11"}}, migrationBox,
        "fondateurs 20 (+2,5\u00a0% par génération) ; effectifs 1000 11");
    row("random mating", {}, matingBox, "au hasard");
    row("random mating, blanks", {{"consang", ""}, {"autof", " "}}, matingBox, "au hasard");
    row("inbreeding", {{"consang", "0.25"}}, matingBox, "consanguinité 0,25");
    row("both", {{"consang", "0.25"}, {"autof", "0.5"}}, matingBox, "consanguinité 0,25 ; autofécondation 0,5");
    row("a value not yet a number left out", {{"consang", "0.25"}, {"autof", "0.5x"}}, matingBox, "consanguinité 0,25");
    // The first box keeps its own.
    row("first box", {{"consang", "0.25"}, {"graine", "12"}}, selectionBox, "1 ; 1 ; 1 ; mutation 0 ; 0 ; graine 12");
    row("first box, decimals", {{"w22", "0.9"}, {"mu12", "0.0001"}}, selectionBox, "1 ; 1 ; 0,9 ; mutation 0,0001 ; 0");
    row("selection window", {{"mu12", "0.001"}}, mutationBox, "mutation 0,001 ; 0", "controles.qml");
    row("selection window, genotypes", {{"d0", "0.5"}, {"h0", "0.2"}, {"r0", "0.3"}}, mutationBox,
        "mutation 0 ; 0 ; génotypes 0,5 ; 0,2 ; 0,3", "controles.qml");
}

// Closed, each box's button says what its fields hold.
void TestPanelHost::optionalBoxSummaries()
{
    QFETCH(QString, file);
    QFETCH(Values, values);
    QFETCH(QString, box);
    QFETCH(QString, summary);
    ShownPanel panel(anim(file));
    for (const auto &[name, value] : values)
        panel.host.SetVariable(name, value);
    QVERIFY2(button(panel.root(), QChar(0x25b8) + QStringLiteral(" ") + box + QStringLiteral("\u00a0: ") + summary),
             qPrintable(summary));
}

void TestPanelHost::textScrollsVisiblyAndByKeyboard_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("texte") << "texte.qml";
    QTest::newRow("texte_derive") << "texte_derive.qml";
}

// On a 1366 x 768 screen the text does not fit its quadrant: its scroll bar
// is plain to see, and the keyboard scrolls the text once the panel has the focus.
void TestPanelHost::textScrollsVisiblyAndByKeyboard()
{
    QFETCH(QString, file);
    ShownPanel panel(anim(file), QSize(683, 360));
    QVERIFY(QTest::qWaitForWindowExposed(&panel.window));
    auto *bar = panel.root()->findChild<QQuickItem *>(QStringLiteral("textScrollBar"));
    QVERIFY(bar);
    QQuickItem *view = bar->parentItem();
    // What follows needs a text taller than its quadrant, as the shipped texts are.
    QVERIFY2(view->property("contentHeight").toReal() > view->height() + 1,
             "the text fits at this size: test the scrolling at a smaller one");
    auto *handle = panel.root()->findChild<QQuickItem *>(QStringLiteral("textScrollHandle"));
    QVERIFY(handle);
    QTRY_VERIFY(bar->isVisible() && handle->isVisible() && handle->opacity() >= 0.7);
    QVERIFY(handle->width() >= 6);
    QVERIFY(handle->property("color").value<QColor>().lightness() > 150);  // light on black

    // The keyboard lands on the page's title; the keys it leaves scroll the page.
    panel.host.SetFocus();
    QTRY_VERIFY(view->window()->activeFocusItem() && view->isAncestorOf(view->window()->activeFocusItem()));
    QTRY_COMPARE(handle->property("color").value<QColor>(), QColor(QStringLiteral("#f4c542")));
    QCOMPARE(view->property("contentY").toReal(), 0.0);
    QTest::keyClick(panel.host.quickWidget(), Qt::Key_PageDown);
    QTRY_VERIFY(view->property("contentY").toReal() > 0);
    QTest::keyClick(panel.host.quickWidget(), Qt::Key_End);
    QTRY_COMPARE(view->property("contentY").toReal(), view->property("contentHeight").toReal() - view->height());
    QTest::keyClick(panel.host.quickWidget(), Qt::Key_Home);
    QTRY_COMPARE(view->property("contentY").toReal(), 0.0);
}

void TestPanelHost::resultsScrollWhenTheyDoNotFit_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Values>("values");
    QTest::addColumn<bool>("scrolls");
    const Values table = {{"nom11", "A//A :"}, {"nom12", "A//a :"}, {"nom22", "a//a :"}, {"fi11", "0.25"},
                          {"fi12", "0.5"}, {"fi22", "0.25"}, {"ff11", "1"}, {"ff12", "0"}, {"ff22", "0"}};
    Values many = table;
    many += Values{{"genfreq", "100"}, {"freq1", "0.42"}, {"freq2", "0.58"}, {"pfixe", "0.5"}, {"pfixeexact", "1"},
                   {"dispa", QString::fromUtf8("L'allèle 'a' a disparu à la 37ème génération.")},
                   {"bilan", QString::fromUtf8("Sur 20 populations : allèle A fixé dans 3, perdu dans 5, encore "
                                               "présent dans 12.")},
                   {"graine", "4821"}, {"fst", "0.31"}, {"ne", "37.5"}, {"d", "0.3"}, {"h", "0.4"}, {"r", "0.3"},
                   {"hw", QString::fromUtf8("H observé 0.4 hors de l'intervalle de fluctuation à 95 % de 2pq.")}};
    Values selection = table;
    selection += Values{{"noma1", "A :"}, {"noma2", "a :"}, {"fi1", "0.5"}, {"fi2", "0.5"}, {"wi", "0.95"}};
    // A quadrant of a 1024 x 768 screen, and of the same screen at a scale of 2.
    QTest::newRow("drift, a table") << "result_derive.qml" << QSize(512, 376) << table << false;
    QTest::newRow("selection") << "result.qml" << QSize(512, 376) << selection << false;
    // At 1024 x 768 every line shows without scrolling, in a smaller type.
    QTest::newRow("drift, every sentence") << "result_derive.qml" << QSize(512, 376) << many << false;
    QTest::newRow("drift, every sentence, scale 2") << "result_derive.qml" << QSize(256, 188) << many << true;
}

// Lines taller together than the panel shrink, then scroll; they never
// overlap, and come into view as the keyboard reaches them; lines that fit
// show no scroll bar and fill the panel as they always did.
void TestPanelHost::resultsScrollWhenTheyDoNotFit()
{
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QFETCH(Values, values);
    QFETCH(bool, scrolls);
    ShownPanel panel(anim(file), size);
    QVERIFY(QTest::qWaitForWindowActive(&panel.window));
    for (const auto &[name, value] : values)
        panel.host.SetVariable(name, value);
    auto *bar = panel.root()->findChild<QQuickItem *>(QStringLiteral("resultScrollBar"));
    QVERIFY(bar);
    QQuickItem *view = findItems(panel.root(), [](QQuickItem *i) { return i->inherits("QQuickFlickable"); }).value(0);
    QVERIFY(view);
    QQuickItem *column = view->property("contentItem").value<QQuickItem *>()->childItems().value(0);
    QVERIFY(column);
    // The lines laid out, and their type fitted.
    QTest::qWait(300);
    QTRY_COMPARE(column->implicitHeight() > view->height() + 1, scrolls);
    QTRY_COMPARE(bar->isVisible(), scrolls);

    // The lines in the order they are read, none over the next.
    QList<QQuickItem *> lines;
    for (QQuickItem *item : column->childItems())
        if (item->isVisible() && item->height() > 0 && !item->inherits("QQuickRepeater"))
            lines << item;
    for (qsizetype i = 1; i < lines.size(); ++i)
        QVERIFY2(lines[i]->y() >= lines[i - 1]->y() + lines[i - 1]->height() - 0.5,
                 qPrintable(QStringLiteral("line %1 at %2, line %3 ends at %4")
                                .arg(i).arg(lines[i]->y()).arg(i - 1).arg(lines[i - 1]->y() + lines[i - 1]->height())));
    if (!scrolls) {
        QCOMPARE(column->height(), view->height());
        // Readable still: no text under 10 pixels.
        for (QQuickItem *text : findItems(column, [](QQuickItem *i) { return i->inherits("QQuickText") && i->isVisible(); }))
            QVERIFY2(text->property("font").value<QFont>().pixelSize() >= 10, qPrintable(text->property("text").toString()));
        return;
    }
    auto *handle = panel.root()->findChild<QQuickItem *>(QStringLiteral("resultScrollHandle"));
    QVERIFY(handle && handle->isVisible() && handle->width() >= 3);
    // Inside the panel, beside the lines rather than over them.
    QVERIFY(bar->mapToScene(QPointF(bar->width(), 0)).x() <= size.width());
    QVERIFY(bar->mapToScene(QPointF(0, 0)).x() >= view->mapToScene(QPointF(view->width(), 0)).x());

    // Tab goes down the lines; each one reached is in view.
    panel.host.SetFocus();
    QQuickWindow *window = view->window();
    QTRY_VERIFY(window->activeFocusItem());
    QCOMPARE(view->property("contentY").toReal(), 0.0);
    for (int i = 0; i < 20 && view->property("contentY").toReal() == 0.0; ++i) {
        QTest::keyClick(panel.host.quickWidget(), Qt::Key_Tab);
        QQuickItem *focused = window->activeFocusItem();
        const QRectF shown = focused->mapRectToItem(view, QRectF(0, 0, focused->width(), focused->height()));
        QVERIFY2(shown.top() >= -0.5 && shown.bottom() <= view->height() + 0.5,
                 qPrintable(focused->property("spokenText").toString()));
    }
    QVERIFY(view->property("contentY").toReal() > 0);
    QTest::keyClick(panel.host.quickWidget(), Qt::Key_Home);
    QTRY_COMPARE(view->property("contentY").toReal(), 0.0);
    QTest::keyClick(panel.host.quickWidget(), Qt::Key_End);
    QTRY_COMPARE(view->property("contentY").toReal(), view->property("contentHeight").toReal() - view->height());
    QTest::keyClick(panel.host.quickWidget(), Qt::Key_PageUp);
    QTRY_VERIFY(view->property("contentY").toReal() < view->property("contentHeight").toReal() - view->height());
}

void TestPanelHost::fieldsHoldTheirLongestValues_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("box");  // the optional box shown, "" for the columns
    QTest::newRow("controles") << "controles.qml"
                               << Values{{"nbgen", "200"}, {"f0", "0.9995"}, {"w11", "0.9995"},
                                         {"w12", "0.0001"}, {"w22", "0.9995"}} << QString();
    QTest::newRow("controles_derive") << "controles_derive.qml"
                                      << Values{{"effectif", "10000000"}, {"nbgen", "200"}, {"f0", "0.9995"}}
                                      << QString();
    // Values longer than those the fields were sized for.
    QTest::newRow("controles, small frequencies") << "controles.qml"
                                                  << Values{{"nbgen", "200"}, {"f0", "0.00005"}, {"w12", "0.0000125"}}
                                                  << QString();
    QTest::newRow("controles_derive, small frequency") << "controles_derive.qml"
                                                       << Values{{"nbgen", "200"}, {"f0", "0.00005"}} << QString();
    // The box of two columns, at its largest values.
    QTest::newRow("controles_derive, migration and sizes")
        << "controles_derive.qml"
        << Values{{"migration", "0.0001"}, {"psource", "0.9995"}, {"fondateurs", "10000000"},
                  {"croissance", "-12.5"}, {"goulot", "10000000"}, {"debutgoulot", "200"}, {"dureegoulot", "199"}}
        << migrationBox;
    QTest::newRow("controles_derive, mating") << "controles_derive.qml"
                                              << Values{{"consang", "0.9995"}, {"autof", "0.0001"}}
                                              << matingBox;
}

// At the size of a 1024 x 768 screen's quadrant, each number shows whole;
// a name too long for its field shows its start while the field has no focus.
void TestPanelHost::fieldsHoldTheirLongestValues()
{
    QFETCH(QString, file);
    QFETCH(Values, values);
    QFETCH(QString, box);
    ShownPanel panel(anim(file), QSize(512, 373));
    QVERIFY(QTest::qWaitForWindowExposed(&panel.window));
    for (const auto &[name, value] : values)
        panel.host.SetVariable(name, value);
    for (QQuickItem *more : moreBoxes(panel.root()))
        more->setProperty("open", more->property("title").toString() == box);
    const QString longName = QStringLiteral("Allèle-au-nom-bien-trop-long-pour-son-champ");
    panel.host.SetVariable("nomall1", longName);
    QTest::qWait(100);
    for (const auto &[name, value] : values) {
        const QList<QQuickItem *> fields = fieldsHolding(panel.root(), value);
        QVERIFY(!fields.isEmpty());
        for (QQuickItem *field : fields) {
            const qreal room = field->width() - field->property("leftPadding").toReal()
                               - field->property("rightPadding").toReal();
            QVERIFY2(field->property("contentWidth").toReal() <= room,
                     qPrintable(QStringLiteral("%1 = %2: %3 px of text in %4 px")
                                    .arg(name, value).arg(field->property("contentWidth").toReal()).arg(room)));
        }
    }
    // The name's field is in the columns, hidden while a box is shown.
    if (!box.isEmpty())
        return;
    const QList<QQuickItem *> named = fieldsHolding(panel.root(), longName);
    QCOMPARE(named.size(), 1);
    QQuickItem *field = named.first();
    // The first field has the focus; the pupil moves on to the generations.
    QVERIFY(field->hasActiveFocus());
    field->setProperty("cursorPosition", longName.size());
    fieldsHolding(panel.root(), "200").first()->forceActiveFocus();
    QVERIFY(!field->hasActiveFocus());
    QVERIFY(field->property("contentWidth").toReal() > field->width());
    QRectF first;
    QVERIFY(QMetaObject::invokeMethod(field, "positionToRectangle", Q_RETURN_ARG(QRectF, first), Q_ARG(int, 0)));
    QCOMPARE(first.x(), 0.0);  // not scrolled: the first character at the left
}

void TestPanelHost::boxFieldsApartAt1024x768_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("box");  // the optional box shown, "" for the columns
    QTest::addColumn<QSize>("size");
    // A quadrant of a 1024 x 768 screen under its menu bar, and of the same screen at a scale of 2.
    for (const QSize size : {QSize(512, 362), QSize(256, 181)}) {
        const QByteArray scale = size.width() == 512 ? "" : ", scale 2";
        QTest::addRow("controles%s", scale.constData()) << "controles.qml" << QString() << size;
        QTest::addRow("controles, %s%s", "mutation", scale.constData()) << "controles.qml" << mutationBox << size;
        QTest::addRow("controles_derive%s", scale.constData()) << "controles_derive.qml" << QString() << size;
        QTest::addRow("controles_derive, %s%s", "selection", scale.constData())
            << "controles_derive.qml" << selectionBox << size;
        if (scale.isEmpty())
            QTest::addRow("controles_derive, migration") << "controles_derive.qml" << migrationBox << size;
        QTest::addRow("controles_derive, %s%s", "mating", scale.constData()) << "controles_derive.qml" << matingBox << size;
    }
}

// Each field shown, its caption and its box, lies inside the panel, over no
// other field's caption or box.
void TestPanelHost::boxFieldsApartAt1024x768()
{
    QFETCH(QString, file);
    QFETCH(QString, box);
    QFETCH(QSize, size);
    ShownPanel panel(anim(file), size);
    QVERIFY(QTest::qWaitForWindowExposed(&panel.window));
    if (panel.root()->property("extraTitle").toString() == box)
        panel.root()->setProperty("extraOpen", true);
    for (QQuickItem *more : moreBoxes(panel.root()))
        more->setProperty("open", more->property("title").toString() == box);
    QTest::qWait(300);
    QCOMPARE(shownBox(panel.root()), box);
    // Each field's parts: its caption (the lines it shows) and its text box.
    QList<QList<QRectF>> parts;
    for (QQuickItem *row : findItems(panel.root(), [](QQuickItem *i) {
             return i->isVisible() && i->property("longestValue").isValid() && i->property("kind").isValid();
         })) {
        QList<QRectF> own;
        for (QQuickItem *child : row->childItems()) {
            if (!child->isVisible())
                continue;
            const bool caption = child->inherits("QQuickText");
            const qreal height = caption ? child->property("contentHeight").toReal() : child->height();
            const qreal top = caption ? child->height() / 2 - height / 2 : 0;
            if (caption || child->inherits("QQuickTextInput"))
                own << child->mapRectToScene(QRectF(0, top, child->width(), height));
        }
        QCOMPARE(own.size(), 2);
        parts << own;
    }
    QVERIFY(parts.size() >= 2);
    const QRectF panelRect(QPointF(0, 0), QSizeF(size));
    for (qsizetype i = 0; i < parts.size(); ++i)
        for (const QRectF &part : parts[i]) {
            QVERIFY2(panelRect.adjusted(-0.5, -0.5, 0.5, 0.5).contains(part),
                     qPrintable(QStringLiteral("field %1 reaches %2").arg(i).arg(part.bottom())));
            for (qsizetype j = 0; j < i; ++j)
                for (const QRectF &other : parts[j])
                    QVERIFY2(!part.adjusted(0.5, 0.5, -0.5, -0.5).intersects(other),
                             qPrintable(QStringLiteral("field %1 (%2..%3) over field %4 (%5..%6)")
                                            .arg(i).arg(part.top()).arg(part.bottom())
                                            .arg(j).arg(other.top()).arg(other.bottom())));
        }
}

void TestPanelHost::textContrast_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("refused");  // a field left with a word before a launch
    for (const char *file : {"controles.qml", "controles_derive.qml", "texte.qml", "texte_derive.qml", "result.qml",
                             "result_derive.qml"})
        QTest::newRow(file) << QString::fromLatin1(file) << QString();
    QTest::newRow("controles.qml, hint shown") << "controles.qml" << "f0";
    QTest::newRow("controles_derive.qml, hint in the optional box") << "controles_derive.qml" << "w11";
    QTest::newRow("controles_derive.qml, hint in the box of two columns") << "controles_derive.qml" << "effectifs";
}

// Every text of a shipped panel, results written or a hint shown, keeps a
// contrast of at least 4.5:1 with what is behind it.
void TestPanelHost::textContrast()
{
    QFETCH(QString, file);
    QFETCH(QString, refused);
    ShownPanel panel(anim(file));
    if (!refused.isEmpty()) {
        QVERIFY(QTest::qWaitForWindowActive(&panel.window));
        panel.host.SetVariable(refused, QStringLiteral("abc"));
        QTest::keyClick(panel.host.quickWidget(), Qt::Key_Return);
        QVERIFY(panel.root()->property("extraOpen").toBool() == (refused == "w11"));
        if (refused == "effectifs")
            QCOMPARE(shownBox(panel.root()), migrationBox);
    }
    QObject *root = panel.host.rootObject();
    const QMetaObject *meta = root->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.typeId() == QMetaType::QString && property.isWritable() && property.read(root).toString().isEmpty())
            property.write(root, QStringLiteral("A//a : 0.25"));
    }
    int texts = 0;
    const QList<QQuickItem *> items = findItems(panel.root(), [](QQuickItem *i) {
        return (i->inherits("QQuickText") || i->inherits("QQuickTextInput")) && i->isVisible()
               && !i->property("text").toString().isEmpty();
    });
    for (QQuickItem *text : items) {
        const QColor colour = text->property("color").value<QColor>();
        const QColor ground = groundOf(text);
        const double lighter = std::max(luminance(colour), luminance(ground));
        const double darker = std::min(luminance(colour), luminance(ground));
        const double ratio = (lighter + 0.05) / (darker + 0.05);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: « %2 » %3 on %4, %5:1")
                                              .arg(file, text->property("text").toString(), colour.name(), ground.name())
                                              .arg(ratio, 0, 'f', 2)));
        ++texts;
    }
    QVERIFY(texts >= 5);
}

// The About page is self-contained French HTML that QTextBrowser shows as written.
void TestPanelHost::aboutPage()
{
    QFile file(anim("auteurkv.htm"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    QVERIFY(html.contains(R"(charset=utf-8)"));
    QVERIFY(!html.contains("<script", Qt::CaseInsensitive));
    QVERIFY(!html.contains(QRegularExpression(R"((src|href)\s*=)", QRegularExpression::CaseInsensitiveOption)));

    QTextBrowser browser;
    browser.resize(800, 600);
    browser.setSource(QUrl::fromLocalFile(anim("auteurkv.htm")));
    QCOMPARE(browser.documentTitle(), QString::fromUtf8("À propos de Bralune"));
    const QString text = browser.toPlainText();
    for (const char *needed : {"Sélection naturelle", "Dérive génétique", "Affichage", "Fenêtre", "Ctrl+P",
                               "Conçu et développé par l'équipe Bralune",
                               "Logiciel libre distribué sous licence GPL version 3 ou ultérieure."})
        QVERIFY2(text.contains(QString::fromUtf8(needed)), needed);
}

void TestPanelHost::nativePluginsRefused_data()
{
    // Where the qmldir naming the library lies, and how the panel reaches it.
    QTest::addColumn<QString>("qmldir");
    QTest::addColumn<QByteArray>("directives");
    QTest::addColumn<QByteArray>("imports");
    QTest::newRow("folder imported by path") << "lib/qmldir" << QByteArray("optional plugin markplugin\n")
                                             << QByteArray("import \"lib\"\n");
    QTest::newRow("the panel's own folder") << "qmldir" << QByteArray("plugin markplugin\n") << QByteArray();
}

// A library beside a panel, named by a qmldir, is never loaded: the panel
// shows its error, the host goes on.
void TestPanelHost::nativePluginsRefused()
{
    QFETCH(QString, qmldir);
    QFETCH(QByteArray, directives);
    QFETCH(QByteArray, imports);
    QTemporaryDir folder;
    const QString mark = folder.filePath(QStringLiteral("loaded"));
    qputenv("BRALUNE_PLUGIN_MARK", QFile::encodeName(mark));
    writeFile(folder.path(), qmldir, directives);
    const QString libraryFolder = QFileInfo(folder.filePath(qmldir)).absolutePath();
    QVERIFY(QFile::copy(QStringLiteral(BRALUNE_MARK_PLUGIN), libraryFolder + QStringLiteral("/libmarkplugin.so")));
    writeFile(folder.path(), QStringLiteral("panel.qml"),
              "import QtQuick\n" + imports + "Rectangle { property string nomall1: \"A\" }\n");

    QmlPanelHost host;
    host.Movie(folder.filePath(QStringLiteral("panel.qml")));
    QVERIFY(!QFile::exists(mark));
    QVERIFY2(host.errorText().contains(QStringLiteral("bibliothèque native")), qPrintable(host.errorText()));
    QCOMPARE(host.GetVariable(QStringLiteral("nomall1")), QString());

    // The same host loads a sound panel afterwards.
    host.Movie(fixture("panel_basic.qml"));
    QVERIFY(host.errorText().isEmpty());
    qunsetenv("BRALUNE_PLUGIN_MARK");
}

// What a panel may use from its folder keeps working: a script, a component,
// an image and a qmldir without plugin.
void TestPanelHost::scriptsImagesAndComponentsFromThePanelFolder()
{
    QTemporaryDir folder;
    writeFile(folder.path(), QStringLiteral("helper.js"), "function value() { return \"depuis le script\" }\n");
    writeFile(folder.path(), QStringLiteral("Dot.qml"), "import QtQuick\nRectangle { width: 4; height: 4 }\n");
    writeFile(folder.path(), QStringLiteral("parts/qmldir"), "Piece 1.0 Piece.qml\n");
    writeFile(folder.path(), QStringLiteral("parts/Piece.qml"), "import QtQuick\nItem { property string word: \"pièce\" }\n");
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(folder.filePath(QStringLiteral("picture.png"))));
    writeFile(folder.path(), QStringLiteral("panel.qml"),
              "import QtQuick\nimport \"helper.js\" as Helper\nimport \"parts\"\n"
              "Rectangle {\n"
              "  property string script: Helper.value()\n"
              "  property string part: piece.word\n"
              "  property string image: picture.status === Image.Ready ? \"prête\" : \"non\"\n"
              "  Dot {}\n  Piece { id: piece }\n  Image { id: picture; source: \"picture.png\"; asynchronous: false }\n"
              "}\n");
    QmlPanelHost host;
    host.Movie(folder.filePath(QStringLiteral("panel.qml")));
    QVERIFY2(host.errorText().isEmpty(), qPrintable(host.errorText()));
    QCOMPARE(host.GetVariable(QStringLiteral("script")), QStringLiteral("depuis le script"));
    QCOMPARE(host.GetVariable(QStringLiteral("part")), QStringLiteral("pièce"));
    QCOMPARE(host.GetVariable(QStringLiteral("image")), QStringLiteral("prête"));
}

void TestPanelHost::itemsLeadUpToTheView_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QStringList>("topItems");
    // A line a screen reader reads, named by its text.
    const QByteArray line = "Accessible.role: Accessible.StaticText; Accessible.name: text";
    QTest::newRow("items among plain items")
        << "import QtQuick\nItem { Column { Text { text: 'un'; " + line + " }"
               " Item { Text { text: 'deux'; " + line + " } } } }"
        << QStringList({"un", "deux"});
    QTest::newRow("a named root")
        << "import QtQuick\nRectangle { Accessible.role: Accessible.Pane; Accessible.name: 'racine';"
               " Text { text: 'un'; " + line + " } }"
        << QStringList({"racine"});
    // Items made once the document runs, as a Repeater or a script makes them.
    QTest::newRow("items made later")
        << "import QtQuick\nItem { function add() { Qt.createQmlObject(\"import QtQuick; Text { text: 'trois'; "
               + line + " }\", column) }"
               " Column { id: column; Repeater { model: 2; Text { text: 'ligne ' + index; " + line + " } } } }"
        << QStringList({"ligne 0", "ligne 1", "trois"});
}

// Whatever the document, its accessible items sit under the view: each
// names as its parent the object that lists it, up to the view.
void TestPanelHost::itemsLeadUpToTheView()
{
    QFETCH(QByteArray, document);
    QFETCH(QStringList, topItems);
    QTemporaryDir dir;
    writeFile(dir.path(), "panel.qml", document);
    QmlPanelHost host;
    host.Movie(dir.filePath("panel.qml"));
    QVERIFY2(host.errorText().isEmpty(), qPrintable(host.errorText()));
    if (host.rootObject()->metaObject()->indexOfMethod("add()") >= 0)
        QVERIFY(QMetaObject::invokeMethod(host.rootObject(), "add"));

    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(host.quickWidget());
    const QStringList strays = accessibletree::strayObjects(view);
    QVERIFY2(strays.isEmpty(), qPrintable(strays.join(QLatin1Char('\n'))));
    // One unnamed filler between the view and the document's items.
    QCOMPARE(view->childCount(), 1);
    QAccessibleInterface *frame = view->child(0);
    QCOMPARE(frame->role(), QAccessible::Client);
    QCOMPARE(frame->text(QAccessible::Name), QString());
    QStringList names;
    for (int i = 0; i < frame->childCount(); ++i)
        names << frame->child(i)->text(QAccessible::Name);
    QCOMPARE(names, topItems);
}

void TestPanelHost::resultNumbersWithAComma_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Values>("values");
    QTest::addColumn<QStringList>("shown");  // texts some visible line contains
    const Values table = {{"nom11", "A//A :"}, {"nom12", "A//a :"}, {"nom22", "a//a :"}, {"fi11", "0.25"},
                          {"fi12", "0.5"}, {"fi22", "0.25"}, {"ff11", "0.212"}, {"ff12", "0.497"}, {"ff22", "0.291"}};
    Values drift = table;
    drift += Values{{"genfreq", "100"}, {"freq1", "0.46"}, {"freq2", "0.54"}, {"pfixe", "0.457"}, {"pfixeexact", "1"},
                    {"fst", "0.314"}, {"ne", "126.147"}, {"d", "0.3"}, {"h", "0.334"}, {"r", "0.366"},
                    {"bilan", QString::fromUtf8("Sur 20 populations : 11,7 % fixé.")}};
    // Our values to the thousandth, every digit shown, as the summary and the
    // Hardy–Weinberg sentence write theirs.
    QTest::newRow("drift") << "result_derive.qml" << drift
                           << QStringList{"0,212", "0,497", "allèle 1 à 0,460, allèle 2 à 0,540",
                                          ": 45,7 %", ": 0,314", "N_e (moyenne harmonique des effectifs) : 126,1",
                                          "D = 0,300, H = 0,334, R = 0,366"};
    // Written in full by the program, rounded by the panel as at school.
    Values ties = table;
    ties += Values{{"genfreq", "100"}, {"freq1", "0.0625"}, {"freq2", "0.9375"}, {"pfixe", "0.9924"},
                   {"pfixeexact", "1"}, {"fst", "0.0005"}, {"ne", "37.25"}, {"d", "0.0625"}, {"h", "0.875"},
                   {"r", "0.0625"}};
    QTest::newRow("drift, ties") << "result_derive.qml" << ties
                                 << QStringList{"allèle\u00a01 à 0,063, allèle\u00a02 à 0,938", ": 99,24\u00a0%",
                                                ": 0,001", "N_e (moyenne harmonique des effectifs)\u00a0: 37,3",
                                                "D = 0,063, H = 0,875, R = 0,063"};
    Values selection = table;
    selection += Values{{"noma1", "A :"}, {"noma2", "a :"}, {"fi1", "0.5"}, {"fi2", "0.5"}, {"ff1", "0.539"},
                        {"ff2", "0.461"}, {"wi", "0.95"}, {"wf", "1.234"}};
    QTest::newRow("selection") << "result.qml" << selection << QStringList{"0,539", "0,95", "1,234"};
}

// The program writes its numbers with '.'; the shipped results panels show
// every one of them with a decimal comma, as their sentences already write
// theirs, N_e to the tenth and the chance of fixation as a percentage.
void TestPanelHost::resultNumbersWithAComma()
{
    QFETCH(QString, file);
    QFETCH(Values, values);
    QFETCH(QStringList, shown);
    ShownPanel panel(anim(file));
    for (const auto &[name, value] : values)
        panel.host.SetVariable(name, value);
    QStringList texts;
    for (QQuickItem *item : findItems(panel.root(), [](QQuickItem *i) { return i->inherits("QQuickText") && i->isVisible(); }))
        texts << item->property("text").toString();
    for (const QString &text : std::as_const(texts))
        QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("[0-9]\\.[0-9]"))), qPrintable(text));
    for (const QString &part : shown)
        QVERIFY2(std::any_of(texts.begin(), texts.end(), [&](const QString &t) { return t.contains(part); }),
                 qPrintable(part + QStringLiteral(" in ") + texts.join(QStringLiteral(" | "))));
}

void TestPanelHost::lossAndArrivalSentences_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("shown");  // the text of one visible line
    const QString loss = QString::fromUtf8("L'allèle 'A' a disparu à la 1ème génération, puis est revenu.");
    const QString arrival = QString::fromUtf8("Absent au départ, l'allèle 'A' est arrivé par migration à la 2e génération.");
    const QString lead = QString::fromUtf8("Fin de la dernière courbe (génération 50)\u00a0: allèle\u00a01 à 0,300, "
                                           "allèle\u00a02 à 0,700.");
    const Values end = {{"genfreq", "50"}, {"freq1", "0.3"}, {"freq2", "0.7"}};
    QTest::newRow("loss, then arrival") << end + Values{{"dispa", loss}, {"arrivee", arrival}}
                                        << lead + " " + loss + " " + arrival;
    QTest::newRow("arrival alone") << end + Values{{"arrivee", arrival}} << lead + " " + arrival;
    QTest::newRow("loss alone, as always") << end + Values{{"dispa", loss}} << lead + " " + loss;
    QTest::newRow("without the last curve's end") << Values{{"dispa", loss}, {"arrivee", arrival}}
                                                  << loss + " " + arrival;
    QTest::newRow("exact outlook") << Values{{"pfixe", "0.5"}, {"pfixeexact", "1"}}
                                   << QString::fromUtf8("Probabilité de fixation de l'allèle\u00a01 (théorie exacte)\u00a0: 50,0\u00a0%");
    QTest::newRow("Kimura's outlook") << Values{{"pfixe", "0.5"}, {"pfixeexact", "0"}}
                                      << QString::fromUtf8("Probabilité de fixation de l'allèle\u00a01 "
                                                           "(approximation de Kimura)\u00a0: 50,0\u00a0%");
}

// The loss sentence as the run writes it, then what an allele absent at the
// start did; the fixation outlook named exact or Kimura's.
void TestPanelHost::lossAndArrivalSentences()
{
    QFETCH(Values, values);
    QFETCH(QString, shown);
    ShownPanel panel(anim(QStringLiteral("result_derive.qml")));
    for (const auto &[name, value] : values)
        panel.host.SetVariable(name, value);
    QStringList texts;
    for (QQuickItem *item : findItems(panel.root(), [](QQuickItem *i) { return i->inherits("QQuickText") && i->isVisible(); }))
        texts << item->property("text").toString();
    QVERIFY2(texts.contains(shown), qPrintable(shown + QStringLiteral(" in ") + texts.join(QStringLiteral(" | "))));
}

void TestPanelHost::panelRoundsAsTheProgram_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::newRow("1/16") << 1.0 / 16 << 3;
    QTest::newRow("-1/16") << -1.0 / 16 << 3;
    QTest::newRow("1/8") << 0.125 << 2;
    QTest::newRow("half") << 2.5 << 0;
    QTest::newRow("0.15") << 0.15 << 1;
    QTest::newRow("1.005") << 1.005 << 2;
    QTest::newRow("below 1/8") << std::nextafter(0.125, 0.0) << 2;
    QTest::newRow("below a tie") << 0.0624999 << 3;
    QTest::newRow("carry") << 0.9995 << 3;
    QTest::newRow("to zero from below") << -0.0004 << 3;
    QTest::newRow("tiny") << 2.5e-7 << 3;
    QTest::newRow("a third") << 1.0 / 3 << 3;
    QTest::newRow("harmonic mean") << 126.147 << 1;
    QTest::newRow("near certain") << 0.9924 << 3;
    QTest::newRow("rare") << 0.000123 << 3;
    QTest::newRow("all but") << 1 - 1e-9 << 3;
    QTest::newRow("new mutation") << 0.005 << 3;
    QTest::newRow("just below 1 %") << 0.00996 << 4;
    QTest::newRow("even odds") << 0.5 << 1;
    QTest::newRow("certain") << 1.0 << 1;
}

// What the program writes in full, the results panel shows with the digits
// the program's own texts give the same value: at a number of decimals, and
// as a percentage of fixation.
void TestPanelHost::panelRoundsAsTheProgram()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFile file(anim("numbertext.js"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJSEngine engine;
    const QJSValue loaded = engine.evaluate(QString::fromUtf8(file.readAll()).remove(QStringLiteral(".pragma library")));
    QVERIFY2(!loaded.isError(), qPrintable(loaded.toString()));
    const QString written = ShortestPanelNumber(value);
    const QJSValue shown = engine.globalObject().property(QStringLiteral("shown")).call({written, decimals, true});
    QCOMPARE(shown.toString(), QString::fromStdString(decimalText(value, decimals)));
    if (value >= 0 && value <= 1) {
        const QJSValue percent = engine.globalObject().property(QStringLiteral("percentDigits")).call({written});
        QCOMPARE(percent.toString(), QString::fromStdString(percentDigits(value)));
    }
}

// p², 2pq and q² of generation 100's p are no observed genotypes: once the
// panel shows those (the mating system's fields are filled), the table says
// it holds Hardy–Weinberg's proportions; without them it reads as always.
void TestPanelHost::hardyWeinbergTableSaysWhatItHolds()
{
    ShownPanel panel(anim(QStringLiteral("result_derive.qml")));
    const QString always = QStringLiteral("Fréquences des génotypes");
    const QString proportions = QStringLiteral("Proportions de Hardy–Weinberg (p², 2pq, q²)");
    QCOMPARE(textsShowing(panel.root(), always).size(), 1);
    QVERIFY(textsShowing(panel.root(), proportions).isEmpty());
    for (const auto &[name, value] : Values{{"genfreq", "100"}, {"d", "0.333"}, {"h", "0.334"}, {"r", "0.333"}})
        panel.host.SetVariable(name, value);
    QCOMPARE(textsShowing(panel.root(), proportions).size(), 1);
    QVERIFY(textsShowing(panel.root(), always).isEmpty());
}

QTEST_MAIN(TestPanelHost)
#include "tst_panelhost.moc"
