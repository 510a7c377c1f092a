#include "app/engineservice/web/web_engine_host.h"
#include "common/language.h"
#include "common/settings.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Tolvera_CommonPlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_BoardPlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_AppPlugin)

int main(int argc, char* argv[])
{
    // The engine page's scheme must be known before the application object exists.
    tolvera::WebEngineHost::prepareProcess();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tolvera"));
    QGuiApplication::setOrganizationName(QStringLiteral("Tolvera"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    tolvera::Settings settings;
    tolvera::loadAppLanguage(settings);

    QQmlApplicationEngine engine;
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Tolvera/App/Main.qml")));
    return QGuiApplication::exec();
}
