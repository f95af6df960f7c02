#pragma once

#include "genealogy.h"
#include "individualsample.h"
#include "individualsview.h"
#include "launchhistory.h"

#include <QDialog>

#include <memory>
#include <optional>

class Dialogs;
class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;

// "Individus": who leaves descendants in one population of the last launch,
// generation after generation. The genealogy is recomputed from the launch's
// readings when a population is shown (on a worker when it is large); a
// slider, step buttons and "Lecture" choose the generation; "Remonter les
// lignées" follows the genes back to generation 0. Saved and copied as shown;
// a screen reader hears the figures from the view's description.
class IndividualsWindow : public QDialog {
    Q_OBJECT
public:
    // `launch` keeps its readings; its plan must pass genealogyCheck.
    IndividualsWindow(std::shared_ptr<const LaunchHistory> launch, Dialogs *dialogs, QWidget *parent = nullptr);
    ~IndividualsWindow() override;

    // The population shown (0-based); recomputes its genealogy.
    void setPopulation(int population);
    int population() const { return population_; }
    // The parents' generation shown, 0..generations - 1.
    void setGeneration(int generation);
    int generation() const { return generation_; }
    void setLineages(bool shown);
    // Plays the generations one after the other, or stops.
    void setPlaying(bool playing);
    bool playing() const;
    // The genealogy shown, once computed; null meanwhile.
    const Genealogy *genealogy() const { return drawn_ ? &drawn_->genealogy : nullptr; }
    // The individuals the view draws of each generation, once computed; null meanwhile.
    const IndividualSample *sample() const { return drawn_ ? &drawn_->sample : nullptr; }
    // What a screen reader hears of the view now.
    QString description() const;
    // The view as drawn now, as an image (2x); null before the genealogy is there.
    QImage image() const;
    // Writes the view to fileName in the format its extension names (PNG
    // without one of ours); false, with a French message, when it cannot.
    bool saveAs(const QString &fileName);
    // Saves go to, and are proposed in, the folder the session saved to last.
    void shareSaveFolder(std::shared_ptr<QString> folder) { saveFolder_ = std::move(folder); }

signals:
    // The genealogy of the population asked for is there (or could not be made).
    void genealogyReady();

private:
    class View;
    struct Mailbox;
    // A population's genealogy, the individuals drawn of it, and, when asked
    // for, the genes of generation 0 expected to have descendants at each
    // generation shown (empty when unknown): the same for every population of
    // the launch, so computed once.
    struct Drawn {
        Genealogy genealogy;
        IndividualSample sample;
        std::optional<std::vector<double>> ancestralExpected;
    };
    static std::optional<Drawn> drawnPopulation(const DriftPlan &plan, const LaunchHistory &launch, int population,
                                                bool withAncestralExpected);
    void computed(int population, std::optional<Drawn> drawn);
    void refresh();
    void save();
    void copy();
    std::optional<IndividualsInput> input() const;

    std::shared_ptr<const LaunchHistory> launch_;
    DriftPlan plan_;  // what the launch computed
    Dialogs *dialogs_;
    std::shared_ptr<QString> saveFolder_ = std::make_shared<QString>();
    std::shared_ptr<Mailbox> mailbox_;
    int population_ = -1;
    int generation_ = 0;
    bool lineages_ = false;
    std::optional<Drawn> drawn_;
    std::optional<std::vector<double>> ancestralExpected_;  // once a Drawn brought it
    bool failed_ = false;
    View *view_ = nullptr;
    QSpinBox *populationBox_ = nullptr;
    QSlider *slider_ = nullptr;
    QLabel *generationLabel_ = nullptr;
    QPushButton *previous_ = nullptr, *next_ = nullptr, *play_ = nullptr;
    QCheckBox *lineagesBox_ = nullptr;
    QTimer *player_ = nullptr;
};

// Why the last launch's individuals cannot be shown, in French; empty when
// they can.
QString individualsRefusal(const LaunchHistory *launch);
