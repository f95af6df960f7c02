// Where the panels and the About page are looked for: the current directory
// first, then the data installed beside the program.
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
    // A teacher's folder of panels, an empty folder, a folder holding a file
    // named anims, an installation under a prefix and a bare program folder.
    const QDir dir(root_.path());
    for (const char *folder : {"teacher/anims", "empty", "prefix/bin", "prefix/share/bralune/anims", "bare/bin"})
        QVERIFY(dir.mkpath(QLatin1String(folder)));
    QFile notFolder(root_.filePath(QStringLiteral("file/anims")));
    QVERIFY(dir.mkpath(QStringLiteral("file")));
    QVERIFY(notFolder.open(QIODevice::WriteOnly));
}

void DataFolderTest::chosenFolder_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("expected");

    QTest::newRow("the current directory's panels come first") << "teacher" << "prefix/bin" << "teacher";
    QTest::newRow("installed data from any other folder") << "empty" << "prefix/bin" << "prefix/share/bralune";
    QTest::newRow("a file named anims is no panel folder") << "file" << "prefix/bin" << "prefix/share/bralune";
    QTest::newRow("nothing installed: the current directory") << "empty" << "bare/bin" << "empty";
    QTest::newRow("program folder unknown: the current directory") << "empty" << "" << "empty";
}

void DataFolderTest::chosenFolder()
{
    QFETCH(QString, current);
    QFETCH(QString, program);
    QFETCH(QString, expected);
    // The installed folder is given cleaned, with no "bin/.." in the paths the messages show.
    QCOMPARE(dataFolderFor(at(current), at(program)), at(expected));
}

QTEST_GUILESS_MAIN(DataFolderTest)
#include "tst_datafolder.moc"
