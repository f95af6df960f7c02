#pragma once

#include "figure.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The file formats a figure is saved in.
enum class FigureFormat { Png, Svg, Pdf };

// The format a file name's extension names (any case), if any.
std::optional<FigureFormat> figureFormatOfName(const QString &fileName);
// The extension of a format, without the dot: "png", "svg", "pdf".
QString figureExtension(FigureFormat format);

// The figure as the whole content of a file: PNG of kFigureSize at
// kFigureScale, SVG of kFigureSize, or a PDF of one A4 landscape page the
// figure fills. title names the document in SVG and PDF. Empty when it could
// not be made.
QByteArray encodeFigure(const FigureInput &input, FigureFormat format, const QString &title);
