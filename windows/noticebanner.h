#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QTimer;
class QWidget;

// A short message over a widget for a few seconds, such as a confirmation.
class NoticeBanner : public QObject {
public:
    explicit NoticeBanner(QWidget *over);

    // Shows text near the bottom of the widget, read out by screen readers; it
    // hides itself after three seconds.
    void show(const QString &text);
    // The message shown, for tests; null before the first, hidden when gone.
    QLabel *label() const { return label_; }

private:
    QWidget *over_;
    QLabel *label_ = nullptr;
    QTimer *timer_ = nullptr;
};
