#include "hardyweinbergwindow.h"

#include "decimaltext.h"
#include "genotypeseries.h"
#include "scenario.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString fr(const std::string &text)
{
    return QString::fromStdString(text);
}

// Observed and expected counts side by side for each genotype.
class CountsChart : public QWidget {
public:
    CountsChart(const std::array<QString, 3> &names, QWidget *parent) : QWidget(parent), names_(names)
    {
        setMinimumSize(360, 220);
        setAccessibleName(QStringLiteral("Diagramme des effectifs observés et attendus"));
    }

    void show(const std::array<long long, 3> &observed, const std::optional<HardyWeinbergResult> &result)
    {
        observed_ = observed;
        result_ = result;
        QString description;
        if (result_)
            for (size_t i = 0; i < 3; ++i)
                description += QStringLiteral("%1 : observé %2, attendu %3. ")
                                   .arg(names_[i])
                                   .arg(observed_[i])
                                   .arg(fr(decimalText(result_->expected[i], 2)));
        setAccessibleDescription(description);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (!result_)
            return;
        const QColor observedColor(0, 90, 180), expectedColor(200, 200, 200);
        const int legend = 2 * fontMetrics().height(), labels = fontMetrics().height() + 6;
        const QRect plot = rect().adjusted(10, legend, -10, -labels);
        double top = 1;
        for (size_t i = 0; i < 3; ++i)
            top = std::max({top, double(observed_[i]), result_->expected[i]});
        const int group = plot.width() / 3, bar = group / 3;
        painter.setPen(Qt::black);
        for (size_t i = 0; i < 3; ++i) {
            const int x = plot.left() + int(i) * group + group / 6;
            const auto column = [&](int left, double value, const QColor &colour, Qt::BrushStyle style) {
                const int h = int(std::lround(plot.height() * value / top));
                painter.setBrush(QBrush(colour, style));
                painter.drawRect(left, plot.bottom() - h, bar, h);
            };
            column(x, double(observed_[i]), observedColor, Qt::SolidPattern);
            column(x + bar, result_->expected[i], expectedColor, Qt::BDiagPattern);
            painter.drawText(QRect(x, plot.bottom() + 3, 2 * bar, labels), Qt::AlignHCenter | Qt::AlignTop, names_[i]);
        }
        painter.drawLine(plot.left(), plot.bottom(), plot.right(), plot.bottom());
        // Legend: solid for observed, hatched for expected, so that it reads in black and white.
        const int box = fontMetrics().height() - 2;
        painter.setBrush(QBrush(observedColor, Qt::SolidPattern));
        painter.drawRect(10, 6, box, box);
        painter.drawText(14 + box, 6 + box, QStringLiteral("observé"));
        const int next = 24 + box + fontMetrics().horizontalAdvance(QStringLiteral("observé"));
        painter.setBrush(QBrush(expectedColor, Qt::BDiagPattern));
        painter.drawRect(next, 6, box, box);
        painter.drawText(next + box + 4, 6 + box, QStringLiteral("attendu (Hardy–Weinberg)"));
    }

private:
    std::array<QString, 3> names_;
    std::array<long long, 3> observed_{};
    std::optional<HardyWeinbergResult> result_;
};

} // namespace

CountReading readGenotypeCount(const QString &text, const QString &genotype)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {std::nullopt, QStringLiteral("Indiquez l'effectif observé de %1 (0 s'il n'y en a aucun).").arg(genotype)};
    bool ok = false;
    QString plain = trimmed;
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    const double value = QLocale::c().toDouble(plain, &ok);
    if (!ok || !std::isfinite(value))
        return {std::nullopt, QStringLiteral("L'effectif de %1 doit être un nombre entier (par exemple 30).").arg(genotype)};
    if (value < 0)
        return {std::nullopt, QStringLiteral("L'effectif de %1 ne peut pas être négatif.").arg(genotype)};
    if (value != std::floor(value))
        return {std::nullopt, QStringLiteral("L'effectif de %1 doit être un nombre entier : on compte des individus.")
                                  .arg(genotype)};
    if (value > double(kMaxGenotypeCount))
        return {std::nullopt, QStringLiteral("L'effectif de %1 ne peut pas dépasser %2.")
                                  .arg(genotype, fr(frenchWholeNumber(kMaxGenotypeCount)))};
    return {static_cast<long long>(value), {}};
}

HardyWeinbergWindow::HardyWeinbergWindow(const QString &nomall1, const QString &nomall2, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("HardyWeinbergWindow"));
    setWindowTitle(QStringLiteral("Tester Hardy–Weinberg"));
    const std::array<std::string, 3> names = genotypeNames(nomall1.toStdString(), nomall2.toStdString());
    for (size_t i = 0; i < 3; ++i)
        names_[i] = fr(names[i]);

    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("Effectifs observés des trois génotypes (par exemple les groupes "
                                            "sanguins MN d'une classe) :"),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto *form = new QFormLayout;
    for (size_t i = 0; i < 3; ++i) {
        fields_[i] = new QLineEdit(this);
        fields_[i]->setObjectName(QStringLiteral("effectif%1").arg(i + 1));
        fields_[i]->setAccessibleName(QStringLiteral("Effectif observé de %1").arg(names_[i]));
        auto *label = new QLabel(QStringLiteral("%1 :").arg(names_[i]), this);
        label->setBuddy(fields_[i]);
        form->addRow(label, fields_[i]);
    }
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *run = buttons->addButton(QStringLiteral("&Tester"), QDialogButtonBox::AcceptRole);
    run->setDefault(true);
    buttons->addButton(QStringLiteral("Fermer"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &HardyWeinbergWindow::test);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    result_label_ = new QLabel(this);
    result_label_->setObjectName(QStringLiteral("resultat"));
    result_label_->setWordWrap(true);
    result_label_->setTextFormat(Qt::PlainText);
    result_label_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    result_label_->setFocusPolicy(Qt::StrongFocus);
    result_label_->setAccessibleName(QStringLiteral("Résultat du test"));
    layout->addWidget(result_label_);
    chart_ = new CountsChart(names_, this);
    layout->addWidget(chart_, 1);
    setMinimumWidth(420);
    // Room for the chart under three lines of result, within a 1024 x 768 screen.
    resize(500, 640);
}

void HardyWeinbergWindow::test()
{
    result_.reset();
    std::array<long long, 3> counts{};
    QString problem;
    for (size_t i = 0; i < 3 && problem.isEmpty(); ++i) {
        const CountReading reading = readGenotypeCount(fields_[i]->text(), names_[i]);
        problem = reading.problem;
        counts[i] = reading.count.value_or(0);
        if (!problem.isEmpty())
            fields_[i]->setFocus();
    }
    if (problem.isEmpty() && counts[0] + counts[1] + counts[2] == 0)
        problem = QStringLiteral("Les trois effectifs sont nuls : il faut au moins un individu pour faire le test.");
    if (!problem.isEmpty()) {
        result_label_->setText(problem);
        result_label_->setAccessibleDescription(problem);
        static_cast<CountsChart *>(chart_)->show({}, std::nullopt);
        return;
    }
    observed_ = counts;
    const HardyWeinbergResult r = testHardyWeinberg({counts[0], counts[1], counts[2]});
    result_ = r;
    QString text = QStringLiteral("Fréquence de l'allèle : p = %1 ; q = 1 − p = %2.\n")
                       .arg(fr(decimalText(r.p, 3)), fr(decimalText(1 - r.p, 3)));
    text += QStringLiteral("Effectifs attendus (N p², 2N pq, N q²) : %1 %2 ; %3 %4 ; %5 %6.\n")
                .arg(names_[0], fr(decimalText(r.expected[0], 2)), names_[1], fr(decimalText(r.expected[1], 2)),
                     names_[2], fr(decimalText(r.expected[2], 2)));
    if (!r.applies)
        text += fr(kSingleAlleleSentence);
    else if (r.method == HardyWeinbergMethod::ChiSquare)
        text += QStringLiteral("χ² = %1 (1 degré de liberté ; seuil 3,84 au risque de 5 %) ; %2.\n")
                    .arg(fr(decimalText(r.chiSquare, 2)), fr(pValueText(r.pValue)));
    else
        text += QStringLiteral("Un effectif attendu est inférieur à 5 : le χ² n'est pas fiable, "
                               "test exact à la place ; %1.\n")
                    .arg(fr(pValueText(r.pValue)));
    if (r.applies)
        text += r.rejected ? QStringLiteral("Conclusion : au risque de 5 %, la population s'écarte "
                                            "significativement de l'équilibre de Hardy–Weinberg.")
                           : QStringLiteral("Conclusion : au risque de 5 %, l'écart à l'équilibre de "
                                            "Hardy–Weinberg n'est pas significatif.");
    result_label_->setText(text);
    result_label_->setAccessibleDescription(text);
    static_cast<CountsChart *>(chart_)->show(observed_, result_);
}

QString HardyWeinbergWindow::resultText() const
{
    return result_label_->text();
}
