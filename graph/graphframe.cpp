/*
 * Draws the graph's background, grid, ticks and captions, taking positions from GraphLayout and
 * graphmapping so that curves mapped the same way fall on the grid. The background comes first
 * because its fill would cover the rest.
 */
#include "graphframe.h"

#include "canvas.h"
#include "graphmapping.h"
#include "namedcolors.h"

QString frequencyCaption(const QString &nomall1, bool genotypes)
{
    return QStringLiteral("fréquence de l'allèle ") + nomall1 + (genotypes ? QStringLiteral(" et des génotypes") : QString());
}

void drawGraphFrame(Canvas &canvas, const GraphLayout &layout, int nbgen, const QString &nomall1, bool genotypes)
{
    canvas.Pen.Style = psSolid;
    if (layout.background) {
        canvas.Brush.Color = *layout.background;
        canvas.Brush.Style = bsSolid;
        const QRect &r = layout.backgroundRect;
        // The edges come from width and height because QRect::right() and bottom() lie one pixel
        // short of them.
        canvas.FillRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    } else {
        canvas.Brush.Style = bsClear;
    }

    canvas.Pen.Color = clGreen;
    canvas.Pen.Width = 1;
    canvas.Font.Color = clGreen;
    for (int i = 0; i <= 10; ++i) {
        const int y = gridLineY(layout, i);
        canvas.MoveTo(layout.left - 10, y);
        canvas.LineTo(layout.left + layout.width + 10, y);
        if (i < 10)
            canvas.TextOut(layout.percentLabelX, y + layout.percentLabelDy, QString::number(10 * i));
        else
            canvas.TextOut(layout.hundredLabelX, y + layout.percentLabelDy, QStringLiteral("100 %"));
    }

    canvas.Font.Color = clGreen;
    if (plotsGenerations(nbgen)) {
        const int step = tickStep(nbgen);
        // The last tick can fall short of nbgen: 23 generations have a step of 5 and end at 20.
        for (int g = 0; g <= nbgen; g += step) {
            const int x = generationX(layout, g, nbgen);
            canvas.MoveTo(x, layout.top - 10);
            canvas.LineTo(x, layout.top + layout.height + 10);
            canvas.TextOut(x + layout.tickNumberDx, layout.tickNumberY, QString::number(g));
        }
    }

    canvas.Font.Color = clOlive;
    canvas.TextOut(layout.generationsCaption.x(), layout.generationsCaption.y(),
                   QStringLiteral("générations"));
    canvas.TextOut(layout.alleleCaption.x(), layout.alleleCaption.y(), frequencyCaption(nomall1, genotypes));
}
