#include "app/shell/renderer_choice.h"

#include <QCoreApplication>
#include <QDir>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace tolvera {

bool prefersSoftwareRenderer(const RendererFacts& facts)
{
    if (!facts.quickBackend.isEmpty())
        return false;
    return facts.forcedSoftwareGL || !facts.hasRenderNode;
}

RendererFacts rendererFacts()
{
    const QStringList nodes = QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System);
    const QString software = qEnvironmentVariable("LIBGL_ALWAYS_SOFTWARE");
    return {qEnvironmentVariable("QT_QUICK_BACKEND"), !software.isEmpty() && software != u"0", !nodes.isEmpty()};
}

namespace {

bool chooseRenderer(const RendererFacts& facts)
{
    if (prefersSoftwareRenderer(facts)) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return true;
    }
    return facts.quickBackend == u"software";
}

} // namespace

bool prepareGraphics(const RendererFacts& facts)
{
    const bool software = chooseRenderer(facts);
    // Shared contexts made now would load the OpenGL driver even where Qt Quick draws in software;
    // there the web route makes them when it first loads the web engine.
    if (!software)
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return software;
}

} // namespace tolvera
