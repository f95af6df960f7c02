#include "program.h"

#include "uauteur.h"
#include "uderive.h"
#include "ulanceur.h"
#include "uprincipale.h"

Program::Program(Dialogs &dialogs, RandomSource &random)
{
    FormLanceur = std::make_unique<TFormLanceur>();
    WindowContext context;
    context.launcherTag = &FormLanceur->Tag;
    context.dialogs = &dialogs;
    context.lastSaveFolder = std::make_shared<QString>();
    context.showAbout = [this](QWidget *over) { FormAuteur->ShowModal(over); };
    FormPrincipale = std::make_unique<TFormPrincipale>(context);
    FormDerive = std::make_unique<TFormDerive>(context, random);
    FormAuteur = std::make_unique<TFormAuteur>();
    FormLanceur->setWindows(FormPrincipale.get(), FormDerive.get(), FormAuteur.get());
}

Program::~Program() = default;
