#pragma once

#include "dialogs.h"
#include "randomsource.h"

#include <memory>

class TFormAuteur;
class TFormDerive;
class TFormLanceur;
class TFormPrincipale;
class ScenarioSession;

// The program's four windows, created in the order the launcher needs them.
struct Program {
    // Creates the launcher, then the two simulation windows, then the About window.
    Program(Dialogs &dialogs, RandomSource &random);
    ~Program();

    std::unique_ptr<TFormLanceur> FormLanceur;
    // The dialogs given to the windows: `dialogs` until the program is told to quit.
    std::unique_ptr<Dialogs> windowDialogs;
    std::unique_ptr<TFormPrincipale> FormPrincipale;
    std::unique_ptr<TFormDerive> FormDerive;
    std::unique_ptr<TFormAuteur> FormAuteur;
    // Scenario files in both simulation windows.
    std::unique_ptr<ScenarioSession> scenarios;
};
