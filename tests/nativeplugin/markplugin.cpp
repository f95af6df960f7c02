// A QML plugin library that leaves a mark the moment it is loaded: the file
// named by BRALUNE_PLUGIN_MARK is created by a static constructor, before
// any of its code is called through Qt.
#include <QQmlEngineExtensionPlugin>

#include <cstdio>
#include <cstdlib>

namespace {

struct Mark {
    Mark()
    {
        if (const char *path = std::getenv("BRALUNE_PLUGIN_MARK"))
            if (FILE *file = std::fopen(path, "w"))
                std::fclose(file);
    }
} mark;

} // namespace

class MarkPlugin : public QQmlEngineExtensionPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlEngineExtensionInterface_iid)
};

#include "markplugin.moc"
