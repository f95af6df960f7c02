#pragma once

#include <QFrame>
#include <QString>

// A coloured quadrant of a simulation window holding one panel, its caption
// painted in its centre behind the panel. The caption is not a child widget,
// so that assistive technologies announce the quadrant by its accessible
// name ("Paramètres"...) and never by the caption.
class QuadrantFrame : public QFrame {
    Q_OBJECT
public:
    QuadrantFrame(QWidget *parent, const QString &caption, const QColor &colour, const QString &accessibleName);

    QString caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString caption_;
};

// Gives the quadrants the role of a group and the graph surface the role of a
// chart for assistive technologies. Call it once before the windows are built.
void installAccessibleRoles();
