#include "dialogs.h"

#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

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

} // namespace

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
    return dialog.exec() == QDialog::Accepted;
}
