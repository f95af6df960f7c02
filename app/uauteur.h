#pragma once

#include <QDialog>

class QTextBrowser;

// The About window: the local page anims/auteurkv.htm in the data folder
// (the current directory first, see dataFolder()), read afresh at each opening.
class TFormAuteur : public QDialog {
    Q_OBJECT
public:
    explicit TFormAuteur(QWidget *parent = nullptr);

    // Shows the window centred and modal over `over`, and waits until it is closed.
    void ShowModal(QWidget *over = nullptr);
    // Loads the About page into the browser.
    void FormActivate();

    QTextBrowser *WebBrowser1 = nullptr;
};
