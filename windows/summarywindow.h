#pragma once

#include "launchhistory.h"
#include "summaryview.h"

#include <QDialog>

#include <memory>

class Dialogs;
class QLabel;
class QPushButton;
class QSlider;

// "Bilan des populations": the last launch's histories, their distribution
// at a generation chosen with a slider beside the exact chain, the shares
// over the generations and the table of measures beside the theory at that
// generation, its expert lines behind "Détails". Drawn by the graph code;
// saved and copied as shown; Échap closes it. A screen reader reads the
// table from the view's accessible description.
class SummaryWindow : public QDialog {
    Q_OBJECT
public:
    // `launch` carries its theory (launchTheory), whose summary the window
    // only draws, up to the last generation the drift window displayed.
    SummaryWindow(std::shared_ptr<const LaunchHistory> launch, Dialogs *dialogs, QWidget *parent = nullptr);

    // The generation of the histogram.
    void setGeneration(int generation);
    int generation() const { return generation_; }
    // Shows or hides the table's expert lines and their explanations.
    void setDetails(bool shown);
    bool details() const { return details_; }
    // The view as drawn now, as an image (2x), for copying and tests.
    QImage image() const;
    // Writes the view to fileName in the format its extension names (PNG
    // without one of ours); false, with a French message, when it cannot.
    bool saveAs(const QString &fileName);
    // Saves go to, and are proposed in, the folder the session saved to last.
    void shareSaveFolder(std::shared_ptr<QString> folder) { saveFolder_ = std::move(folder); }

private:
    class View;
    SummaryInput input() const;
    void save();
    void copy();
    // Names and describes the view for a screen reader from the table shown.
    void describe();

    std::shared_ptr<const LaunchHistory> launch_;
    int lastShown_;
    Dialogs *dialogs_;
    std::shared_ptr<QString> saveFolder_ = std::make_shared<QString>();
    int generation_ = 0;
    bool details_ = false;
    View *view_ = nullptr;
    QSlider *slider_ = nullptr;
    QLabel *label_ = nullptr;
    QPushButton *detailsButton_ = nullptr;
};
