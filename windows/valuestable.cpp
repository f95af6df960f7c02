#include "valuestable.h"

#include "decimaltext.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kGeneration = QStringLiteral("génération");

// A frequency as the table shows it: four decimals at most, a decimal comma,
// rounded as every number the program shows.
QString shown(double value)
{
    return QString::fromStdString(shortDecimalText(value, 4));
}

// A long heading on lines of about `width` characters, broken at blanks.
QString wrapped(const QString &text, int width = 28)
{
    QStringList lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void CurveTableModel::setCurves(const CurveStore &store, const RunLog &runs, const std::vector<TableColumn> &extra)
{
    beginResetModel();
    // Copied: the table outlives the next run, which rewrites the store.
    const CurveColumns table = curveColumns(store, runs, nullptr, extra);
    lastGeneration_ = table.lastGeneration;
    headings_.clear();
    values_.clear();
    for (const CurveColumn &column : table.columns) {
        headings_.push_back(column.heading);
        values_.emplace_back(column.values, column.values + column.last + 1);
    }
    endResetModel();
}

int CurveTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : lastGeneration_ + 1;
}

int CurveTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(values_.size()) + 1;
}

bool CurveTableModel::value(const QModelIndex &index, double &result) const
{
    if (index.column() < 1 || index.column() > int(values_.size()))
        return false;
    const std::vector<double> &curve = values_[size_t(index.column() - 1)];
    if (index.row() < 0 || index.row() >= int(curve.size()))
        return false;
    result = curve[size_t(index.row())];
    return true;
}

QVariant CurveTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return QVariant();
    if (index.column() == 0)
        return QString::number(index.row());
    double v = 0;
    if (value(index, v))
        return shown(v);
    return role == Qt::AccessibleTextRole ? QStringLiteral("non calculée") : QString();
}

QString CurveTableModel::heading(int column) const
{
    return column == 0 ? kGeneration : QString::fromStdString(headings_[size_t(column - 1)]);
}

QVariant CurveTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return QString::number(section);
        return QVariant();
    }
    if (section < 0 || section >= columnCount())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: return wrapped(heading(section));
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole: return heading(section);
    default: return QVariant();
    }
}

QString CurveTableModel::tabSeparated(const QModelIndexList &cells) const
{
    if (cells.isEmpty())
        return QString();
    int top = rowCount(), bottom = -1, left = columnCount(), right = -1;
    for (const QModelIndex &cell : cells) {
        top = std::min(top, cell.row());
        bottom = std::max(bottom, cell.row());
        left = std::min(left, cell.column());
        right = std::max(right, cell.column());
    }
    const int width = right - left + 1;
    QList<QStringList> grid(bottom - top + 1, QStringList(width, QString()));
    for (const QModelIndex &cell : cells) {
        double v = 0;
        grid[cell.row() - top][cell.column() - left] = cell.column() == 0 ? QString::number(cell.row())
                                                       : value(cell, v) ? QString::fromStdString(shortestDecimal(v, ','))
                                                                        : QString();
    }
    QStringList lines;
    // Whole columns: every row of the rectangle chosen, from the first generation to the last.
    if (top == 0 && bottom == rowCount() - 1 && cells.size() == qsizetype(grid.size()) * width) {
        QStringList headings;
        for (int column = left; column <= right; ++column)
            headings << heading(column);
        lines << headings.join(QLatin1Char('\t'));
    }
    for (const QStringList &row : grid)
        lines << row.join(QLatin1Char('\t'));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

ValuesTableDialog::ValuesTableDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tableaudesvaleurs"));
    setWindowTitle(QStringLiteral("Tableau des valeurs"));
    model_ = new CurveTableModel(this);
    intro_ = new QLabel(this);
    intro_->setWordWrap(true);
    intro_->setTextFormat(Qt::PlainText);
    table_ = new QTableView(this);
    table_->setModel(model_);
    table_->setAccessibleName(QStringLiteral("Tableau des valeurs"));
    // Tab leaves the table for the button; the arrows move from cell to cell.
    table_->setTabKeyNavigation(false);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    table_->installEventFilter(this);
    intro_->setBuddy(table_);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Fermer"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro_);
    layout->addWidget(table_, 1);
    layout->addWidget(buttons);
    resize(820, 560);
}

void ValuesTableDialog::showCurves(const CurveStore &store, const RunLog &runs, const QString &allele1,
                                   const std::vector<TableColumn> &extra)
{
    model_->setCurves(store, runs, extra);
    const QString intro = model_->columnCount() > 1
        ? QStringLiteral("Fréquence de l'allèle %1 (de 0 à 1) à chaque génération, une colonne par courbe en "
                         "mémoire, de la plus ancienne à la plus récente (la dernière colonne). Flèches : se "
                         "déplacer ; Maj+flèches ou Ctrl+A : choisir des cases ; Ctrl+C : les copier pour un "
                         "tableur ; Échap : fermer.").arg(allele1)
        : QStringLiteral("Aucune courbe en mémoire : lancez d'abord une simulation. Échap : fermer.");
    intro_->setText(intro);
    table_->setAccessibleDescription(intro);
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
    if (model_->rowCount() > 0)
        table_->setCurrentIndex(model_->index(0, model_->columnCount() > 1 ? 1 : 0));
    table_->setFocus();
}

void ValuesTableDialog::copySelection()
{
    QApplication::clipboard()->setText(model_->tabSeparated(table_->selectionModel()->selectedIndexes()));
}

void ValuesTableDialog::done(int result)
{
    QDialog::done(result);
    if (QWidget *window = parentWidget() ? parentWidget()->window() : nullptr)
        window->activateWindow();
}

bool ValuesTableDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == table_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        copySelection();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
