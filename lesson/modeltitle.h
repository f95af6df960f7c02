#pragma once

#include "scenario.h"

#include <QString>

// "Sélection naturelle" or "Dérive génétique": a window's name as its title,
// its exports and the lesson's messages give it.
QString modelTitle(RunModel model);
