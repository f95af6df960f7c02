#include "consigneview.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

ConsigneView::ConsigneView(QWidget *quadrant) : QFrame(quadrant)
{
    setObjectName(QStringLiteral("consigne"));
    setAccessibleName(QStringLiteral("Consigne"));
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xff, 0xfb, 0xe6));
    colours.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
    colours.setColor(QPalette::Base, QColor(0xff, 0xfb, 0xe6));
    colours.setColor(QPalette::Text, QColor(0x20, 0x20, 0x20));
    setPalette(colours);

    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("consigneTitre"));
    title_->setTextFormat(Qt::PlainText);
    title_->setWordWrap(true);
    QFont bold = title_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    title_->setFont(bold);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("consigneTexte"));
    text_->setReadOnly(true);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    QFont larger = text_->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.15);
    text_->setFont(larger);

    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("consigneNote"));
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    QFont italic = note_->font();
    italic.setItalic(true);
    note_->setFont(italic);

    hide_ = new QPushButton(QStringLiteral("Masquer la consigne"), this);
    hide_->setObjectName(QStringLiteral("masquerConsigne"));
    connect(hide_, &QPushButton::clicked, this, &QWidget::hide);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(title_);
    layout->addWidget(text_, 1);
    layout->addWidget(note_);
    // Takes the room of a text left empty, so that the note stays under the title.
    layout->addStretch(0);
    layout->addWidget(hide_, 0, Qt::AlignRight);

    quadrant->installEventFilter(this);
    setGeometry(quadrant->rect());
    hide();
}

void ConsigneView::showConsigne(const QString &titre, const QString &consigne, const QString &note)
{
    title_->setText(titre);
    title_->setVisible(!titre.isEmpty());
    text_->setPlainText(consigne);
    text_->setAccessibleName(QStringLiteral("Consigne : ") + titre);
    text_->setVisible(!consigne.trimmed().isEmpty());
    note_->setText(note);
    note_->setVisible(!note.isEmpty());
    if (consigne.trimmed().isEmpty() && note.isEmpty()) {
        hide();
        return;
    }
    setGeometry(parentWidget()->rect());
    show();
    raise();
}

QString ConsigneView::titre() const
{
    return title_->text();
}

QString ConsigneView::consigne() const
{
    return text_->toPlainText();
}

QString ConsigneView::note() const
{
    return note_->text();
}

bool ConsigneView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QFrame::eventFilter(watched, event);
}
