/*
 * Lays an opaque panel over a quadrant and fills it with a title, a text and a note. The
 * constructor builds the widgets once and leaves the panel hidden; each showConsigne then replaces
 * the whole content and decides whether the panel appears. An event filter on the quadrant keeps
 * the two the same size, since no layout holds the panel.
 */
#include "consigneview.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

ConsigneView::ConsigneView(QWidget *quadrant) : QFrame(quadrant)
{
    setObjectName(QStringLiteral("consigne"));
    setAccessibleName(QStringLiteral("Consigne"));
    setFrameShape(QFrame::NoFrame);
    // Without a filled background, the quadrant below would show through.
    setAutoFillBackground(true);
    // Text colours are set along with the backgrounds, as a dark desktop theme would otherwise put
    // light text on this pale yellow. Base and Text serve the text area, Window and WindowText the
    // frame and the title.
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
    // Comes after setReadOnly, which sets interaction flags of its own and would undo the keyboard
    // selection.
    text_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    QFont larger = text_->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.15);
    text_->setFont(larger);

    hide_ = new QPushButton(QStringLiteral("Masquer la consigne"), this);
    hide_->setObjectName(QStringLiteral("masquerConsigne"));
    // Only hides: the texts stay, and the getters still return them.
    connect(hide_, &QPushButton::clicked, this, &QWidget::hide);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(title_);
    layout->addWidget(text_, 1);
    layout->addWidget(hide_, 0, Qt::AlignRight);

    quadrant->installEventFilter(this);
    setGeometry(quadrant->rect());
    hide();
}

void ConsigneView::showConsigne(const QString &titre, const QString &consigne, const QString &note)
{
    title_->setText(titre);
    title_->setVisible(!titre.isEmpty());
    consigne_ = consigne;
    note_ = note;
    // A text of blanks alone counts as none, though consigne() still returns it as given.
    const bool withText = !consigne.trimmed().isEmpty();
    text_->setPlainText(withText ? consigne : QString());
    if (!note.isEmpty()) {
        // An emptied document still holds one block: a note on its own goes into that block, and
        // only a note after a text needs a new one.
        QTextCursor end(text_->document());
        end.movePosition(QTextCursor::End);
        if (withText)
            end.insertBlock();
        QTextBlockFormat apart;
        apart.setTopMargin(withText ? text_->fontMetrics().height() * 0.6 : 0);
        end.setBlockFormat(apart);
        QTextCharFormat italic;
        italic.setFontItalic(true);
        end.insertText(note, italic);
    }
    text_->moveCursor(QTextCursor::Start);
    text_->setAccessibleName(QStringLiteral("Consigne : ") + titre);
    // A title alone is not enough to cover the quadrant.
    if (!withText && note.isEmpty()) {
        hide();
        return;
    }
    setGeometry(parentWidget()->rect());
    show();
    // Siblings created after this panel would otherwise be drawn over it.
    raise();
}

QString ConsigneView::titre() const
{
    return title_->text();
}

QString ConsigneView::consigne() const
{
    return consigne_;
}

QString ConsigneView::note() const
{
    return note_;
}

bool ConsigneView::eventFilter(QObject *watched, QEvent *event)
{
    // The quadrant already has its new size when this event arrives; the event then goes on to it
    // as usual.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QFrame::eventFilter(watched, event);
}
