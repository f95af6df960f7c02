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

} // namespace

void BoxDialogs::warning(QWidget *parent, const QString &text)
{
    QMessageBox::warning(parent, QStringLiteral("Attention"), forDisplay(text));
}

void BoxDialogs::error(QWidget *parent, const QString &text)
{
    QMessageBox::critical(parent, QStringLiteral("Erreur"), forDisplay(text));
}

bool BoxDialogs::choosePrinter(QWidget *parent, QPrinter &printer)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimer le graphique"));
    return dialog.exec() == QDialog::Accepted;
}
