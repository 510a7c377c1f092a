#include "app/engineservice/web/web_module_route.h"

#include "app/engineservice/engine_log.h"
#include "app/engineservice/web/engine_files.h"
#include "app/engineservice/web/web_engine_backend.h"
#include "app/engineservice/web/web_uci_engine.h"
#include "common/clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QPluginLoader>

// Exported by Qt GUI without a public header; Qt WebEngine declares them the same way.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace tolvera {

namespace {

// Stands in for a page that cannot be had: every worker fails, so an engine over it fails to
// start as it would over a page that does not load.
class NoPage final : public EngineWorkerHost {
public:
    QCoro::Task<std::optional<qint64>> createWorker(std::function<void(const QString&)>, std::function<void()>) override
    {
        co_return std::nullopt;
    }
    void send(qint64, const QString&) override {}
    void terminate(qint64) override {}
};

NoPage& noPage()
{
    static NoPage page;
    return page;
}

// The web engine draws through contexts shared with the application's. Under OpenGL the app asked
// for them before its start; under the software renderer the global one is made here, just before
// the web engine loads, so that a start which never needs it loads no OpenGL driver. (The
// attribute itself can no longer be set once the application runs; the web engine only needs the
// global context.)
void shareOpenGLContexts()
{
    if (qt_gl_global_share_context() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (!context->create()) {
        qCWarning(lcEngine) << "Tolvera: no OpenGL context to share with the web engine";
        delete context;
        return;
    }
    qt_gl_set_global_share_context(context);
    QObject::connect(context, &QObject::destroyed, [] { qt_gl_set_global_share_context(nullptr); });
}

} // namespace

WebModuleRoute::WebModuleRoute(QString engineDirectory, QString modulePath, Clock& clock)
    : m_directory(std::move(engineDirectory)), m_modulePath(std::move(modulePath)), m_clock(&clock)
{
}

WebModuleRoute::WebModuleRoute() : WebModuleRoute(EngineFiles::defaultDirectory(), defaultModulePath(), Clock::system())
{
}

WebModuleRoute::~WebModuleRoute() = default;

QString WebModuleRoute::defaultModulePath()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    // An installed app never loads code from a build tree.
    const QString buildTree = QDir::cleanPath(QStringLiteral(TOLVERA_BINARY_DIR));
    if (appDir == buildTree || appDir.startsWith(buildTree + u'/'))
        return QStringLiteral(TOLVERA_BUILD_WEB_MODULE);
    return QDir::cleanPath(QDir(appDir).filePath(QStringLiteral("../lib/tolvera/") + QStringLiteral(TOLVERA_WEB_MODULE_NAME)));
}

bool WebModuleRoute::isInstalled() const
{
    return EngineFiles::isInstalled(m_directory) && QFileInfo(m_modulePath).isFile();
}

WebEngineBackend* WebModuleRoute::backend() const
{
    if (m_tried)
        return m_backend;
    m_tried = true;
    if (!QFileInfo(m_modulePath).isFile()) {
        qCWarning(lcEngine) << "Tolvera: no web engine module at" << m_modulePath;
        return nullptr;
    }
    shareOpenGLContexts();
    // The loader is let go on purpose: the module stays loaded for the life of the process.
    QPluginLoader loader(m_modulePath);
    auto* module = qobject_cast<WebEngineModule*>(loader.instance());
    if (!module) {
        qCWarning(lcEngine) << "Tolvera: the web engine module did not load:" << loader.errorString();
        return nullptr;
    }
    m_backend = &module->host(m_directory, *m_clock);
    return m_backend;
}

bool WebModuleRoute::isAvailable() const
{
    // The files first: without them the module is not worth loading.
    return EngineFiles::isInstalled(m_directory) && backend() && m_backend->isAvailable();
}

std::unique_ptr<WebEngine> WebModuleRoute::createEngine(const QString& name)
{
    WebEngineBackend* host = EngineFiles::isInstalled(m_directory) ? backend() : nullptr;
    if (!host)
        return std::make_unique<WebUCIEngine>(noPage(), name, *m_clock);
    return std::make_unique<WebUCIEngine>(*host, name, *m_clock);
}

QCoro::Task<WebEngineRoute::ReviewOutcome> WebModuleRoute::review(
    QString job, std::function<void(double)> progress, std::shared_ptr<WebReviewCancellation> cancellation)
{
    WebEngineBackend* host = isAvailable() ? m_backend : nullptr;
    if (!host)
        co_return {};
    co_return co_await host->review(std::move(job), std::move(progress), std::move(cancellation));
}

} // namespace tolvera
