#pragma once

#include <QColor>

// The named colours the graph is drawn with.
inline const QColor clBlack{0, 0, 0};
inline const QColor clWhite{255, 255, 255};
inline const QColor clGreen{0, 128, 0};
inline const QColor clOlive{128, 128, 0};
inline const QColor clTeal{0, 128, 128};
inline const QColor clGray{128, 128, 128};
inline const QColor clRed{255, 0, 0};
