#pragma once

#include "scenario.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// A scenario file (".bralune"): a lesson's starting point that a teacher
// hands out. UTF-8 JSON, described in docs/scenario.md.
struct ScenarioFile {
    QString titre;     // shown in the "Exemples" menu and above the consigne
    QString consigne;  // what the pupil is asked to observe (plain text)
    RunModel fenetre = RunModel::Drift;
    // Panel variables as a pupil would type them, sorted by name.
    QList<QPair<QString, QString>> valeurs;
    // Display options the file sets; those it leaves out keep their tick.
    std::optional<bool> fondBlanc, traitEpais, plusieursCourbes, courbeTheorique;
    std::optional<bool> genotypes;  // "Génotypes"
    bool lancer = false;  // launch once the panel is filled

    // The text a variable has in the file, or nothing when it leaves it out.
    std::optional<QString> value(const QString &name) const;
};

// What reading a scenario file gives: the scenario, or why it was refused.
struct ScenarioFileRead {
    std::optional<ScenarioFile> file;
    QString problem;  // French, starting in lower case: "le fichier dépasse 1 Mo"
};

// The largest file read, and the deepest nesting of objects and arrays.
constexpr qint64 kScenarioFileMaxBytes = 1024 * 1024;
constexpr int kScenarioFileMaxDepth = 16;

// Reads the bytes of a scenario file. Everything is checked: size, text,
// UTF-8, nesting, JSON, keys given twice in one object, "format", "version",
// "fenetre", the type of every known key and the names in "valeurs" (each a
// variable of the window). Unknown keys elsewhere are ignored, so that a
// newer program may add some. Values come out as a pupil types them: a
// number without quotes as its digits, a decimal comma as a point. Their
// meaning is not checked here (see scenarioFromPanel).
ScenarioFileRead parseScenarioFile(const QByteArray &bytes);
// Reads the file at path (parseScenarioFile), refusing a missing,
// unreadable, oversized or not regular file (a pipe, a device) before
// reading it, so that opening never waits.
ScenarioFileRead readScenarioFile(const QString &path);

// The file's text: UTF-8 JSON with the keys in the documented order, two
// spaces of indent, a final newline.
QByteArray scenarioFileText(const ScenarioFile &file);

// "Le scénario « path » n'a pas pu être ouvert : " followed by the problem;
// a path too long for a box is shortened in its middle.
QString scenarioRefusedMessage(const QString &path, const QString &problem);

// A name or text from a file as a message quotes it: its first 40
// characters at most (see elidedText).
QString elidedForMessage(const QString &text);

// The text a variable of the window takes when a lesson leaves it out: the
// shipped panel's first text ("50" for effectif, blank for graine), so that
// a lesson never inherits what an earlier one or a pupil left in the panel.
QString lessonDefault(RunModel model, const QString &name);

// The keyword of a window in a file: "derive" or "selection".
QString windowKeyword(RunModel model);
