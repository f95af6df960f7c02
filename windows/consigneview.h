#pragma once

#include <QFrame>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The consigne of the scenario in use, over the text quadrant: its title and
// its text, plain (never read as markup), readable and read by screen
// readers, and a note of what the program chose for the lesson (values it
// left out) in italics after it, in the same scrolling text so that a small
// quadrant never cuts it. "Masquer la consigne" uncovers the explanation below it.
class ConsigneView : public QFrame {
    Q_OBJECT
public:
    // Covers `quadrant` and follows its size; hidden until show(titre, consigne).
    explicit ConsigneView(QWidget *quadrant);

    // Shows the title, the text and the note over the quadrant (hides when
    // text and note are both empty).
    void showConsigne(const QString &titre, const QString &consigne, const QString &note = QString());
    QString titre() const;
    QString consigne() const;
    QString note() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *title_;
    QPlainTextEdit *text_;
    QPushButton *hide_;
    QString consigne_, note_;
};
