// Pictures of the shipped panels and the About page, for a person to look at
// after changing them: every panel at three quadrant sizes, the results
// panels filled with typical values.
//   panelshots FOLDER   (run with QT_QPA_PLATFORM=offscreen; scripts/screenshot panneaux)
#include "qmlpanelhost.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPalette>
#include <QQuickWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

using Values = QList<QPair<QString, QString>>;

QString anim(const QString &name)
{
    return QStringLiteral(BRALUNE_SOURCE_DIR "/anims/") + name;
}

// Lets the event loop run for `ms`, so that a panel is laid out and drawn.
void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Opens the optional box of a control panel titled `title`: the first box
// by its property, the others by their own.
void openBox(QObject *root, const QString &title)
{
    if (root->property("extraTitle").toString() == title) {
        root->setProperty("extraOpen", true);
        return;
    }
    for (QObject *box : root->findChildren<QObject *>())
        if (box->property("summary").isValid() && box->property("title").toString() == title)
            box->setProperty("open", true);
}

// One panel at one size, on the teal of a window's quadrant, saved as PNG;
// `box`, when given, is the title of the optional box shown.
bool shoot(const QString &file, QSize size, const Values &values, const QString &path, const QString &box = {})
{
    QWidget window;
    QPalette teal;
    teal.setColor(QPalette::Window, QColor(0, 128, 128));
    window.setPalette(teal);
    window.setAutoFillBackground(true);
    window.resize(size);
    QmlPanelHost host(&window);
    host.widget()->setGeometry(QRect(QPoint(0, 0), size));
    host.Movie(file);
    host.Play();
    window.show();
    for (const auto &[name, value] : values)
        host.SetVariable(name, value);
    if (!box.isEmpty() && host.rootObject())
        openBox(host.rootObject(), box);
    settle(900);
    const QImage shot = host.quickWidget() ? host.quickWidget()->grabFramebuffer() : window.grab().toImage();
    return shot.save(path);
}

} // namespace

int main(int argc, char *argv[])
{
    useSoftwarePanelRenderer();
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: panelshots FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "panelshots: cannot make %s\n", argv[1]);
        return 1;
    }
    const Values selection = {{"noma1", "A :"}, {"noma2", "a :"}, {"nom11", "A//A :"}, {"nom12", "A//a :"},
                              {"nom22", "a//a :"}, {"fi1", "0.5"}, {"fi2", "0.5"}, {"fi11", "0.25"},
                              {"fi12", "0.5"}, {"fi22", "0.25"}, {"wi", "0.95"}, {"ff1", "0.995"},
                              {"ff2", "0.005"}, {"ff11", "0.99"}, {"ff12", "0.01"}, {"ff22", "0"},
                              {"wf", "1"}};
    const Values drift = {{"nom11", "A//A :"}, {"nom12", "A//a :"}, {"nom22", "a//a :"},
                          {"fi11", "0.25"}, {"fi12", "0.5"}, {"fi22", "0.25"}, {"ff11", "1"},
                          {"ff12", "0"}, {"ff22", "0"},
                          {"dispa", QString::fromUtf8("L'allèle 'a' a disparu à la 37ème génération.")}};
    // A launch of several populations under migration, with every sentence.
    Values manySentences = drift;
    manySentences += Values{{"genfreq", "100"}, {"freq1", "0.42"}, {"freq2", "0.58"}, {"pfixe", "0.5"},
                            {"pfixeexact", "1"},
                            {"bilan", QString::fromUtf8("Sur 20 populations : allèle A fixé dans 3, perdu dans 5, "
                                                        "encore présent dans 12.")},
                            {"graine", "4821"}, {"fst", "0.31"}, {"ne", "37.5"}, {"d", "0.3"}, {"h", "0.4"},
                            {"r", "0.3"},
                            {"hw", QString::fromUtf8("H observé 0.4 hors de l'intervalle de fluctuation à 95 % "
                                                     "de 2pq (0.42 à 0.58) ; χ² = 4.1 : écart significatif au "
                                                     "risque de 5 %.")}};
    struct Shot {
        QString name, file;
        Values values;
        QString box;
    };
    const QList<Shot> shots = {
        {"controles", "controles.qml", {}},
        {"controles_derive", "controles_derive.qml", {}},
        {"controles_mutation", "controles.qml", {}, QString::fromUtf8("Mutation, génotypes initiaux (facultatif)")},
        {"controles_derive_selection", "controles_derive.qml", {},
         QString::fromUtf8("Sélection et mutation (facultatif)")},
        {"controles_derive_migration", "controles_derive.qml",
         {{"migration", "0.01"}, {"effectifs", "1000 11 11 500 1000"}},
         QString::fromUtf8("Migration et effectifs (facultatif)")},
        {"controles_derive_croisements", "controles_derive.qml", {}, QString::fromUtf8("Croisements (facultatif)")},
        // Every box closed, each summary at its longest.
        {"controles_derive_resumes", "controles_derive.qml",
         {{"w22", "0.9"}, {"mu12", "0.0001"}, {"graine", "4821"}, {"migration", "0.1"}, {"psource", "0.5"},
          {"goulot", "11"}, {"debutgoulot", "5"}, {"dureegoulot", "2"}, {"consang", "0.25"}}},
        {"result_derive_many", "result_derive.qml", manySentences},
        {"texte", "texte.qml", {}},
        {"texte_derive", "texte_derive.qml", {}},
        {"result", "result.qml", selection},
        {"result_derive", "result_derive.qml", drift},
        {"result_empty", "result.qml", {}},
        {"missing", "classe/seconde/sciences/panneaux/absent/controles_derive.qml", {}},
    };
    int failures = 0;
    // The last, a quadrant of a 1024 x 768 screen at a scale of 2.
    for (const QSize size : {QSize(512, 376), QSize(960, 540), QSize(500, 330), QSize(256, 181)}) {
        const QString tag = QStringLiteral("_%1x%2").arg(size.width()).arg(size.height());
        for (const Shot &shot : shots)
            if (!shoot(anim(shot.file), size, shot.values, folder + "/" + shot.name + tag + ".png", shot.box))
                ++failures;
    }
    QTextBrowser browser;
    browser.resize(800, 600);
    browser.setSource(QUrl::fromLocalFile(anim("auteurkv.htm")));
    browser.show();
    settle(300);
    if (!browser.grab().save(folder + "/auteurkv.png"))
        ++failures;
    std::printf("panelshots: %s\n", failures ? "some pictures could not be written" : qPrintable(folder));
    return failures ? 1 : 0;
}
