#pragma once

#include <QFrame>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The consigne of the scenario in use, over the text quadrant: its title and
// its text, plain (never read as markup), readable and read by screen
// readers. "Masquer la consigne" uncovers the explanation below it.
class ConsigneView : public QFrame {
    Q_OBJECT
public:
    // Covers `quadrant` and follows its size; hidden until show(titre, consigne).
    explicit ConsigneView(QWidget *quadrant);

    // Shows the title and text over the quadrant (hides for an empty text).
    void showConsigne(const QString &titre, const QString &consigne);
    QString titre() const;
    QString consigne() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *title_;
    QPlainTextEdit *text_;
    QPushButton *hide_;
};
