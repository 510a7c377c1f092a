#include "app/shell/renderer_choice.h"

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

bool chooseRenderer()
{
    const RendererFacts facts = rendererFacts();
    if (prefersSoftwareRenderer(facts)) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return true;
    }
    return facts.quickBackend == u"software";
}

} // namespace tolvera
