/*
 * Asks for a lesson's title, its instructions and whether it launches on opening. The constructor
 * fills the fields from the lesson it is given, and lesson() reads them back; nothing is written
 * to the caller's lesson, so the caller checks that the dialog was accepted before using the
 * result.
 */
#include "lessondialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

LessonDialog::LessonDialog(const LessonDescription &lesson, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("lessonDialog"));
    setWindowTitle(QStringLiteral("Enregistrer le scénario"));

    auto *titleLabel = new QLabel(QStringLiteral("&Titre du scénario :"), this);
    titre_ = new QLineEdit(lesson.titre, this);
    titre_->setObjectName(QStringLiteral("lessonTitre"));
    titre_->setPlaceholderText(QStringLiteral("sans titre : le nom du fichier"));
    titleLabel->setBuddy(titre_);

    auto *consigneLabel = new QLabel(QStringLiteral("&Consigne (ce que l'élève doit observer) :"), this);
    consigne_ = new QPlainTextEdit(lesson.consigne, this);
    consigne_->setObjectName(QStringLiteral("lessonConsigne"));
    // Tab moves on to the next field; a new line is Return.
    consigne_->setTabChangesFocus(true);
    // Six lines of the field's own font, so the height follows the user's text size.
    consigne_->setMinimumHeight(consigne_->fontMetrics().lineSpacing() * 6);
    consigneLabel->setBuddy(consigne_);

    lancer_ = new QCheckBox(QStringLiteral("&Lancer la simulation dès l'ouverture du scénario"), this);
    lancer_->setObjectName(QStringLiteral("lessonLancer"));
    lancer_->setChecked(lesson.lancer);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Only the text changes: the button keeps its accepting role.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Continuer…"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel);
    layout->addWidget(titre_);
    layout->addWidget(consigneLabel);
    layout->addWidget(consigne_, 1);
    layout->addWidget(lancer_);
    layout->addWidget(buttons);
    // The height is asked for once the layout is filled, since it depends on the widgets.
    resize(560, sizeHint().height());
}

LessonDescription LessonDialog::lesson() const
{
    // Spaces around the title are removed, so a blank title comes back empty; the instructions are
    // returned as typed.
    return {titre_->text().trimmed(), consigne_->toPlainText(), lancer_->isChecked()};
}
