#include "startproblem.h"

#include "dialogs.h"

#include <QtGlobal>

bool startBoxCanBeSeen(const QStringList &arguments)
{
    QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    const qsizetype option = arguments.indexOf(QStringLiteral("-platform"));
    if (option >= 0 && option + 1 < arguments.size())
        platform = arguments[option + 1];
    // "offscreen:fontengine=…": the name before its options.
    platform = platform.section(QLatin1Char(':'), 0, 0);
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (platform == QLatin1String("xcb"))
        return x11;
    if (platform.startsWith(QLatin1String("wayland")))
        return wayland;
    // No platform named: Qt tries Wayland, then X11. Another (eglfs, vnc…) has its own screen.
    return platform.isEmpty() ? x11 || wayland : true;
#else
    return true;
#endif
}

void reportStartProblem(Dialogs &dialogs, const QString &problem)
{
    // "--panels" kept whole on its line (word joiners after its hyphens).
    QString text = QStringLiteral("Bralune ne peut pas démarrer\u00a0: %1.").arg(problem);
    text.replace(QStringLiteral("--"), QStringLiteral("-\u2060-\u2060"));
    dialogs.error(nullptr, text);
}
