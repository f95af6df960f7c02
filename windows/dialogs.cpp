#include "dialogs.h"

#include "lessondialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QTreeView>

namespace {

// Our texts break lines with a lone CR, which a label would not show as a break.
QString forDisplay(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// A box with an OK button, waiting until it is closed. Its text is shown as
// plain text: what a pupil typed is never read as markup.
void showBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, forDisplay(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Qt's own file dialog (where the desktop lends none): four fifths of the
// screen's width, the names taking what the other columns leave, so that a
// long name is not cut in its middle while the dates have room to spare. Set
// once the dialog is shown, as it lays its columns out on showing. The
// desktop's dialog is its own.
void namesTakeTheWidth(QFileDialog &dialog, QWidget *parent)
{
    if (const QScreen *screen = parent ? parent->screen() : dialog.screen()) {
        const int wide = int(screen->availableGeometry().width() * 0.8);
        if (dialog.width() < wide)
            dialog.resize(wide, dialog.height());
    }
    QTimer::singleShot(0, &dialog, [&dialog] {
        for (QTreeView *view : dialog.findChildren<QTreeView *>()) {
            QHeaderView *header = view->header();
            header->setStretchLastSection(false);
            header->setSectionResizeMode(QHeaderView::ResizeToContents);
            header->setSectionResizeMode(0, QHeaderView::Stretch);
        }
    });
}

} // namespace

void fitOnScreen(QDialog &dialog, QWidget *parent)
{
    QScreen *screen = parent ? parent->screen() : dialog.screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    dialog.ensurePolished();
    const QSize wanted = dialog.sizeHint().expandedTo(dialog.size());
    if (wanted.width() <= available.width() && wanted.height() <= available.height())
        return;
    dialog.setMinimumSize(dialog.minimumSize().boundedTo(available.size()));
    dialog.resize(wanted.boundedTo(available.size() * 0.95));
    QRect frame(QPoint(), dialog.size());
    frame.moveCenter(available.center());
    dialog.move(frame.topLeft());
}

bool narrowScreen(const QWidget &window, QWidget *parent)
{
    const QScreen *shown = parent ? parent->screen() : window.screen();
    return shown && shown->availableGeometry().width() < 980;
}

QScrollArea *scrollingView(QWidget *view, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setWidget(view);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

void BoxDialogs::warning(QWidget *parent, const QString &text)
{
    showBox(parent, QMessageBox::Warning, QStringLiteral("Attention"), text);
}

void BoxDialogs::error(QWidget *parent, const QString &text)
{
    showBox(parent, QMessageBox::Critical, QStringLiteral("Erreur"), text);
}

bool BoxDialogs::choosePrinter(QWidget *parent, QPrinter &printer)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimer le graphique"));
    fitOnScreen(dialog, parent);
    return dialog.exec() == QDialog::Accepted;
}

QString BoxDialogs::chooseSaveFile(QWidget *parent, const QString &title, const QString &proposed,
                                   const QStringList &filters, QString &filter)
{
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Neither Qt's dialog nor the desktop's may ask about the name as typed:
    // the name actually written is settled afterwards and asked about once.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(filters);
    if (!filter.isEmpty())
        dialog.selectNameFilter(filter);
    const QFileInfo file(proposed);
    dialog.setDirectory(file.absolutePath());
    dialog.selectFile(file.fileName());
    namesTakeTheWidth(dialog, parent);
    fitOnScreen(dialog, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    filter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

QString Dialogs::chooseOpenFile(QWidget *, const QString &, const QString &, const QStringList &)
{
    return QString();
}

QString BoxDialogs::chooseOpenFile(QWidget *parent, const QString &title, const QString &folder,
                                   const QStringList &filters)
{
    QFileDialog dialog(parent, title, folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    namesTakeTheWidth(dialog, parent);
    fitOnScreen(dialog, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

bool Dialogs::describeLesson(QWidget *, LessonDescription &)
{
    return true;
}

bool BoxDialogs::describeLesson(QWidget *parent, LessonDescription &lesson)
{
    LessonDialog dialog(lesson, parent);
    fitOnScreen(dialog, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    lesson = dialog.lesson();
    return true;
}

bool BoxDialogs::confirmReplace(QWidget *parent, const QString &path)
{
    const QFileInfo file(path);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Remplacer le fichier ?"),
                    QStringLiteral("Le fichier « %1 » existe déjà dans le dossier « %2 ».\n\nVoulez-vous le remplacer ?")
                        .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath())),
                    QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton *yes = box.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
    box.setDefaultButton(no);  // Enter keeps the file
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void Dialogs::windowOpening(QDialog &)
{
}
