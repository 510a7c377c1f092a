// The yardstick for the start-up figures: one Qt Quick window with a text, built in the same tree
// with the same flags, marking its first frame the way the app does.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nimport QtQuick.Controls\n"
                    "ApplicationWindow { visible: true; width: 1440; height: 900; Text { text: \"Tolvera\" } }\n");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [window] {
        std::fputs(window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software
                       ? "first-frame software\n"
                       : "first-frame opengl\n",
                   stdout);
        std::fflush(stdout);
    }, Qt::SingleShotConnection);
    return QGuiApplication::exec();
}
