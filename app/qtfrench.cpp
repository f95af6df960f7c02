#include "qtfrench.h"

#include <QCoreApplication>
#include <QTranslator>

bool installQtFrench(QCoreApplication &application, const QString &folder)
{
    auto *translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_fr"), folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
