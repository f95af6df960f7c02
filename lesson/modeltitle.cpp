#include "modeltitle.h"

QString modelTitle(RunModel model)
{
    return model == RunModel::Selection ? QStringLiteral("Sélection naturelle") : QStringLiteral("Dérive génétique");
}
