// Where the panels and the About page are looked for: the folder given by
// --panels, the current directory when it holds our panels, then the data
// installed beside the program.
#include "datafolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class DataFolderTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void chosenFolder_data();
    void chosenFolder();

private:
    QTemporaryDir root_;
    QString at(const QString &relative) const { return relative.isEmpty() ? QString() : root_.filePath(relative); }
};

void DataFolderTest::initTestCase()
{
    QVERIFY(root_.isValid());
    // A teacher's folder of panels, a pupil's home whose anims/ holds
    // animations, an empty folder, a folder holding a file named anims, an
    // installation under a prefix and a bare program folder.
    const QDir dir(root_.path());
    for (const char *folder : {"teacher/anims", "home/anims/vacances", "empty", "prefix/bin",
                               "prefix/share/bralune/anims", "bare/bin", "file"})
        QVERIFY(dir.mkpath(QLatin1String(folder)));
    for (const char *file : {"teacher/anims/texte_derive.qml", "prefix/share/bralune/anims/controles.qml",
                             "home/anims/chat.gif", "home/anims/controles.swf", "file/anims"}) {
        QFile touched(root_.filePath(QLatin1String(file)));
        QVERIFY(touched.open(QIODevice::WriteOnly));
    }
}

void DataFolderTest::chosenFolder_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("expected");

    QTest::newRow("the current directory's panels come first") << "" << "teacher" << "prefix/bin" << "teacher";
    QTest::newRow("an unrelated anims folder is passed over") << "" << "home" << "prefix/bin" << "prefix/share/bralune";
    QTest::newRow("installed data from any other folder") << "" << "empty" << "prefix/bin" << "prefix/share/bralune";
    QTest::newRow("a file named anims is no panel folder") << "" << "file" << "prefix/bin" << "prefix/share/bralune";
    QTest::newRow("nothing installed: the current directory") << "" << "empty" << "bare/bin" << "empty";
    QTest::newRow("program folder unknown: the current directory") << "" << "empty" << "" << "empty";
    QTest::newRow("option: the folder holding anims") << "teacher" << "home" << "prefix/bin" << "teacher";
    QTest::newRow("option: the anims folder itself") << "teacher/anims" << "empty" << "prefix/bin" << "teacher";
    QTest::newRow("option: relative to the current directory") << "../teacher" << "empty" << "prefix/bin" << "teacher";
    QTest::newRow("option wins over the current directory's panels") << "prefix/share/bralune" << "teacher" << "bare/bin"
                                                                     << "prefix/share/bralune";
    QTest::newRow("option without panels: kept, for the messages") << "empty" << "teacher" << "prefix/bin" << "empty";
}

void DataFolderTest::chosenFolder()
{
    QFETCH(QString, option);
    QFETCH(QString, current);
    QFETCH(QString, program);
    QFETCH(QString, expected);
    // The installed folder is given cleaned, with no "bin/.." in the paths the messages show.
    // An option is given as typed: absolute, or relative to the current directory.
    const QString given = option.startsWith(QLatin1String("..")) ? option : at(option);
    QCOMPARE(dataFolderFor(given, at(current), at(program)), at(expected));
}

QTEST_GUILESS_MAIN(DataFolderTest)
#include "tst_datafolder.moc"
