#pragma once

#include <QQmlAbstractUrlInterceptor>
#include <QStringList>

// Keeps panels to QML and JavaScript: a qmldir file that names a native
// plugin library is refused unless it lies in Qt's own QML folder, so a
// library dropped beside a panel never runs. The import then fails and the
// panel shows its usual error. qmldir files without a plugin, QML, JavaScript,
// images and fonts pass unchanged.
class NativePluginGuard : public QQmlAbstractUrlInterceptor {
public:
    QUrl intercept(const QUrl &url, DataType type) override;

    // Whether the qmldir at url may be read as it is.
    static bool allowed(const QUrl &url);

    // The qmldir files refused since the last clear, as local paths.
    const QStringList &refused() const { return refused_; }
    void clear() { refused_.clear(); }

private:
    QStringList refused_;
};
