// Grabs the X screen until it shows what the end-to-end test expects, and saves it.
//   screencheck selection OUT.png : the graph quadrant shows its green grid and a red curve
//   screencheck drift OUT.png     : the drift window's text panel fills the top-left quadrant
//                                   and its graph shows a red curve
//   screencheck grab OUT.png      : whatever the screen shows now
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdio>

namespace {

int countColour(const QImage &image, const QRect &area, QRgb colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return count;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 3)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    QImage shot;
    for (int attempt = 0; attempt < 60; ++attempt) {
        shot = application.primaryScreen()->grabWindow(0).toImage();
        const int w = shot.width(), h = shot.height();
        const QRect graph(w / 2, 20, w / 2 - 1, h / 2 - 40);
        const QRect text(10, 40, w / 2 - 20, h / 2 - 80);
        bool ok = mode == QLatin1String("grab");
        if (mode == QLatin1String("selection"))
            ok = countColour(shot, graph, qRgb(0, 128, 0)) > 500 && countColour(shot, graph, qRgb(255, 0, 0)) > 200;
        else if (mode == QLatin1String("drift"))
            ok = countColour(shot, text, qRgb(255, 0, 255)) > text.width() * text.height() / 2
                 && countColour(shot, graph, qRgb(0, 128, 0)) > 500 && countColour(shot, graph, qRgb(255, 0, 0)) > 200;
        if (ok) {
            shot.save(QString::fromLocal8Bit(argv[2]));
            return 0;
        }
        QThread::msleep(250);
    }
    shot.save(QString::fromLocal8Bit(argv[2]));
    std::fprintf(stderr, "screencheck: the screen never showed the %s window as expected\n", argv[1]);
    return 1;
}
