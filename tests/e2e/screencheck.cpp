// Grabs the X screen until it shows what the end-to-end test expects, and saves it.
//   screencheck selection OUT.png : the graph quadrant shows its green grid and a red curve
//   screencheck drift OUT.png     : the drift window's text panel fills the top-left quadrant
//                                   and its graph shows a red curve
//   screencheck grab OUT.png      : whatever the screen shows now
//   screencheck same REF.png OUT.png : the screen shows what REF.png shows (a
//                                   blinking text cursor apart)
//   screencheck differs REF.png OUT.png : the screen no longer shows REF.png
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
    if (argc != 3 && argc != 4)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[argc - 1]);
    QImage reference;
    if (argc == 4)
        reference = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
    // Pixels that differ from the reference; the whole screen when the sizes differ.
    const auto differing = [&reference](const QImage &image) {
        const QImage shot = image.convertToFormat(QImage::Format_RGB32);
        if (shot.size() != reference.size())
            return qint64(shot.width()) * shot.height();
        qint64 count = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                count += shot.pixel(x, y) != reference.pixel(x, y);
        return count;
    };
    QImage shot;
    for (int attempt = 0; attempt < 60; ++attempt) {
        shot = application.primaryScreen()->grabWindow(0).toImage();
        const int w = shot.width(), h = shot.height();
        const QRect graph(w / 2, 20, w / 2 - 1, h / 2 - 40);
        const QRect text(10, 40, w / 2 - 20, h / 2 - 80);
        bool ok = mode == QLatin1String("grab");
        // A text cursor is a few hundred pixels at most.
        const qint64 tolerance = qint64(w) * h / 1000;
        if (mode == QLatin1String("same"))
            ok = differing(shot) <= tolerance;
        else if (mode == QLatin1String("differs"))
            ok = differing(shot) > qint64(w) * h / 10;
        if (mode == QLatin1String("selection"))
            ok = countColour(shot, graph, qRgb(0, 128, 0)) > 500 && countColour(shot, graph, qRgb(255, 0, 0)) > 200;
        else if (mode == QLatin1String("drift"))
            ok = countColour(shot, text, qRgb(255, 0, 255)) > text.width() * text.height() / 2
                 && countColour(shot, graph, qRgb(0, 128, 0)) > 500 && countColour(shot, graph, qRgb(255, 0, 0)) > 200;
        if (ok) {
            shot.save(out);
            return 0;
        }
        QThread::msleep(250);
    }
    shot.save(out);
    std::fprintf(stderr, "screencheck: the screen never showed the %s window as expected\n", argv[1]);
    return 1;
}
