#pragma once

#include <QString>

#include <functional>

class Dialogs;
class QByteArray;
class QImage;
class QWidget;

// What a browser page offers in place of the desktop's files and clipboard.
// The page has a file system of its own, in memory, where the program reads
// lessons and panels as on the desktop; files a pupil saves leave it as
// downloads. Only the browser build calls these.

// Puts bytes the page received (the browser's file picker, a file dropped on
// the page) in its memory under their file name; returns the path, empty
// when it cannot be written.
QString keepInPage(const QString &name, const QByteArray &bytes);
// Asks for a file with the browser's own picker, offering `filter`
// ("Scénarios Bralune (*.bralune)"); once chosen, keeps it in the page and
// calls chosen with its path. Nothing when the pupil cancels.
void pickFileInPage(const QString &filter, std::function<void(const QString &path)> chosen);
// Hands bytes to the browser as a download named `name`, which the browser
// saves where its settings say, or asks.
void offerDownload(const QByteArray &bytes, const QString &name);
// Puts the image on the clipboard; in a browser that does not let the page
// do so (only a page served over https, or from this computer, may), says
// so over parent instead.
void copyImage(const QImage &image, Dialogs *dialogs, QWidget *parent);
