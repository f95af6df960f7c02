#pragma once

#include "dialogs.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// The first step of "Enregistrer le scénario…": the lesson's title, its
// consigne (several lines, plain text) and whether it launches on opening.
class LessonDialog : public QDialog {
    Q_OBJECT
public:
    // Prefilled with `lesson` (empty fields for a new one).
    explicit LessonDialog(const LessonDescription &lesson, QWidget *parent = nullptr);

    // What the fields hold now.
    LessonDescription lesson() const;

private:
    QLineEdit *titre_;
    QPlainTextEdit *consigne_;
    QCheckBox *lancer_;
};
