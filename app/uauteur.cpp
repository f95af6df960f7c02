/*
 * Shows a fixed-size modal dialog holding one text browser, filled from an HTML page in the data
 * folder. ShowModal ties the dialog to the window it opens over, centres it, shows it, loads the
 * page through FormActivate, then blocks in exec until it is closed. When the page cannot be
 * opened, the same browser shows the path tried as plain text.
 */
#include "uauteur.h"

#include "datafolder.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

TFormAuteur::TFormAuteur(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormAuteur"));
    setWindowTitle(QStringLiteral("Informations concernant l'auteur"));
    setFixedSize(492, 414);
    setModal(true);
    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setOpenExternalLinks(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowser1);
}

void TFormAuteur::ShowModal(QWidget *over)
{
    // Kept above the simulation window whatever the window manager.
    winId();
    // windowHandle() is null until a native window exists, hence the winId() call before and the
    // test on over.
    if (over && over->windowHandle())
        windowHandle()->setTransientParent(over->windowHandle());
    // Centred on the screen of the window it opens over, wherever that screen lies.
    if (QScreen *screen = over ? over->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Half the size taken from the centre gives the top left corner: on a 1920 by 1080 screen
        // at (0, 0) the centre is (959, 539), and taking off (246, 207) puts the dialog at (713,
        // 332).
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    FormActivate();
    exec();
}

void TFormAuteur::FormActivate()
{
    const QString path = dataFolder() + QStringLiteral("/anims/auteurkv.htm");
    QFile page(path);
    if (!page.open(QIODevice::ReadOnly)) {
        WebBrowser1->setPlainText(QStringLiteral("La page de présentation est introuvable :\n%1\n\n"
                                                 "Bralune cherche le dossier « anims » dans le dossier "
                                                 "depuis lequel il a été lancé, puis dans son dossier "
                                                 "d'installation :\n%2")
                                      .arg(QDir::toNativeSeparators(path),
                                           QDir::toNativeSeparators(installedDataFolder(
                                               QCoreApplication::applicationDirPath()))));
        return;
    }
    // Read the file each time, so that an edited page shows at the next opening.
    WebBrowser1->document()->setBaseUrl(QUrl::fromLocalFile(path));
    // The bytes are decoded as UTF-8 whatever charset the page declares.
    WebBrowser1->setHtml(QString::fromUtf8(page.readAll()));
}
