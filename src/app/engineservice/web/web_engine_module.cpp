// The web engine module: the only code that links Qt WebEngine, loaded by WebModuleRoute on demand.
#include "app/engineservice/web/web_engine_backend.h"
#include "app/engineservice/web/web_engine_host.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

namespace tolvera {

class WebEngineModulePlugin : public QObject, public WebEngineModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TOLVERA_WEB_ENGINE_MODULE_IID)
    Q_INTERFACES(tolvera::WebEngineModule)
public:
    WebEngineBackend& host(const QString& engineDirectory, Clock& clock) override
    {
        // The page and its profile must go while the application object still exists.
        if (!m_host)
            m_host = new WebEngineHost(engineDirectory, clock, QCoreApplication::instance());
        return *m_host;
    }

private:
    QPointer<WebEngineHost> m_host;
};

} // namespace tolvera

#include "web_engine_module.moc"
