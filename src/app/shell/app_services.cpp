/*
 * Builds one set of long-lived objects and lends them out by reference, to C++ through the
 * accessors and to QML through the create() functions. The set sits in a static behind objects();
 * an accessor that needs it goes through made(), which builds the default set on first use.
 * install() with settings replaces the whole set, so references and pointers taken earlier die
 * with the old one. launch() comes on top of that and may bring the client online once the
 * credentials have loaded.
 */
#include "app/shell/app_services.h"

#include "app/engineservice/engine_service.h"
#include "app/engineservice/online_analysis_source.h"
#include "app/engineservice/web/web_module_route.h"
#include "app/history/game_history.h"
#include "common/clock.h"
#include "common/settings.h"
#include "online/credential_store.h"
#include "online/online_client.h"

#include <QDate>
#include <QJSEngine>
#include <QPointer>

#include <QCoro/QCoroTask>

namespace tolvera {

namespace {

// Members are destroyed in reverse order: the engine service before the server analysis and the
// client it reads from.
struct Objects {
    std::unique_ptr<Settings> settings;
    std::unique_ptr<ProgressStore> progress;
    std::unique_ptr<GameHistory> history;
    std::unique_ptr<KeychainCredentialStore> credentials;
    std::unique_ptr<OnlineClient> online;
    std::unique_ptr<OnlineAnalysisSource> serverAnalysis;
    std::unique_ptr<WebModuleRoute> webRoute;
    std::unique_ptr<EngineService> engine;
};

std::unique_ptr<Objects>& objects()
{
    static std::unique_ptr<Objects> instance;
    return instance;
}

Objects& made()
{
    // Does nothing when a set exists, so an accessor may be the first call of the process and the
    // pointer below is never null.
    AppServices::install();
    return *objects();
}

template <typename T>
T* forQml(T& object)
{
    // Without this the QML engine would take the object returned by create() as its own and delete
    // it, and the set would later delete it again.
    QJSEngine::setObjectOwnership(&object, QJSEngine::CppOwnership);
    return &object;
}

} // namespace

void AppServices::install()
{
    if (!installed())
        install(std::make_unique<Settings>(), GameHistory::defaultFilePath());
}

void AppServices::install(std::unique_ptr<Settings> settings, std::optional<QString> historyFile)
{
    auto made = std::make_unique<Objects>();
    made->settings = std::move(settings);
    // The day is passed as a function, so the store can ask again after midnight.
    made->progress = std::make_unique<ProgressStore>(*made->settings, [] { return QDate::currentDate(); });
    made->history = std::make_unique<GameHistory>(std::move(historyFile));
    made->credentials = std::make_unique<KeychainCredentialStore>();
    // The client keeps working after the move into objects(): that moves only the pointer to the
    // set, not the credentials on the heap.
    made->online = std::make_unique<OnlineClient>(serverUrl(), made->settings->text(QStringLiteral("online.name"), {}),
                                                  OnlineClient::defaultConnectTimeout, *made->credentials,
                                                  Clock::system());
    made->webRoute = std::make_unique<WebModuleRoute>();
    made->engine = std::make_unique<EngineService>();
    // The engine gets bare pointers here and below; the set owns both targets.
    made->engine->setWebRoute(made->webRoute.get());
    made->serverAnalysis = std::make_unique<OnlineAnalysisSource>(*made->online);
    made->engine->setServerEngineClient(made->serverAnalysis.get());
    // The old set goes first: two sets must never write the same files at once.
    objects().reset();
    objects() = std::move(made);
}

void AppServices::launch()
{
    Objects& o = made();
    // Loading ends later, and the set may have been replaced by then; the pointer is null in that
    // case and nothing connects.
    QPointer<OnlineClient> client(o.online.get());
    QCoro::connect(o.credentials->load(), o.online.get(), [client] {
        if (client && client->hasSavedSignIn() && !client->account())
            client->ensureConnected();
    });
}

bool AppServices::installed()
{
    return objects() != nullptr;
}

Settings& AppServices::settings()
{
    return *made().settings;
}

Clock& AppServices::clock()
{
    return Clock::system();
}

ProgressStore& AppServices::progress()
{
    return *made().progress;
}

GameHistory& AppServices::history()
{
    return *made().history;
}

EngineService& AppServices::engine()
{
    return *made().engine;
}

OnlineClient& AppServices::online()
{
    return *made().online;
}

QUrl AppServices::serverUrl()
{
    // install() calls this while the set is still being built, so it must not use an accessor that
    // goes through made(): that would start install() again without end.
    return OnlineClient::serverUrlFromEnvironment(QUrl(QStringLiteral(TOLVERA_DEFAULT_SERVER_URL)));
}

ProgressStore* ProgressStoreForeign::create(QQmlEngine*, QJSEngine*)
{
    return forQml(AppServices::progress());
}

GameHistory* GameHistoryForeign::create(QQmlEngine*, QJSEngine*)
{
    return forQml(AppServices::history());
}

EngineService* EngineServiceForeign::create(QQmlEngine*, QJSEngine*)
{
    return forQml(AppServices::engine());
}

OnlineClient* OnlineClientForeign::create(QQmlEngine*, QJSEngine*)
{
    return forQml(AppServices::online());
}

} // namespace tolvera
