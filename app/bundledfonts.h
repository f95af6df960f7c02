#pragma once

#include <QString>

// Makes the fonts of `folder` (*.ttf, *.otf) available to the program alone;
// returns how many were added. The Windows folder carries DejaVu Sans, the
// font the graph's labels are laid out in; elsewhere the folder is absent.
int addBundledFonts(const QString &folder);
