// How the shell builds the long-lived objects: it alone knows the account, notification and engine
// routes that wire them together.
#include "app/services/app_services.h"

#include "app/account/account_data_sync.h"
#include "app/account/connection_wakeups.h"
#include "app/account/live_notifications.h"
#include "app/account/views/account_views.h"
#include "app/account/online_account_client.h"
#include "app/engineservice/review_cache.h"

#include "app/engineservice/engine_service.h"
#include "app/engineservice/online_analysis_source.h"
#include "app/engineservice/web/web_module_route.h"
#include "app/history/game_history.h"
#include "app/rules/online_rules.h"
#include "board/board_sounds.h"
#include "common/clock.h"
#include "common/settings.h"
#include "online/credential_store.h"
#include "online/online_client.h"

#include <QDate>
#include <QGuiApplication>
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
    std::unique_ptr<CredentialStoring> credentials;
    std::unique_ptr<OnlineClient> online;
    std::unique_ptr<OnlineAccountClient> accountClient;
    std::unique_ptr<AccountDataSync> accountSync;
    std::unique_ptr<OnlineAnalysisSource> serverAnalysis;
    std::unique_ptr<WebModuleRoute> webRoute;
    std::unique_ptr<EngineService> engine;
};

std::unique_ptr<Objects>& objects()
{
    // Made first, so it is gone last: the objects' account sync lets go of it when they go.
    [[maybe_unused]] static ReviewCache& reviews = ReviewCache::shared();
    static std::unique_ptr<Objects> instance;
    return instance;
}

// Builds the objects in the order they need each other and hands them to AppServices.
class ShellServicesBuilder final : public AppServices::Builder {
public:
    void install(std::unique_ptr<Settings> settings, std::optional<QString> historyFile,
                 std::unique_ptr<CredentialStoring> credentials) override;
    void launch() override;
};

void ShellServicesBuilder::install(std::unique_ptr<Settings> settings, std::optional<QString> historyFile,
                                   std::unique_ptr<CredentialStoring> credentials)
{
    // A review finished just before quitting still reaches the disk: quitting waits for its write.
    static const bool writesFinishAtQuit = [] {
        if (auto* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { ReviewCache::shared().waitForWrites(); });
        return true;
    }();
    (void)writesFinishAtQuit;
    auto made = std::make_unique<Objects>();
    made->settings = std::move(settings);
    made->progress = std::make_unique<ProgressStore>(*made->settings, [] { return QDate::currentDate(); });
    made->history = std::make_unique<GameHistory>(std::move(historyFile));
    made->credentials = credentials ? std::move(credentials) : std::make_unique<KeychainCredentialStore>();
    // The stored name, or the localised default one, from the first connection on.
    made->online = std::make_unique<OnlineClient>(AppServices::serverUrl(),
                                                  onlinePlayerName(made->settings->text(QStringLiteral("online.name"), {})),
                                                  OnlineClient::defaultConnectTimeout, *made->credentials,
                                                  Clock::system());
    made->accountClient = std::make_unique<OnlineAccountClient>(*made->online);
    if (auto* keychain = dynamic_cast<KeychainCredentialStore*>(made->credentials.get()))
        made->accountClient->watchKeychain(*keychain);
    // The old set's sync lets go of the shared review cache before the new one takes it.
    if (objects())
        objects()->accountSync.reset();
    made->accountSync = std::make_unique<AccountDataSync>(*made->online, *made->progress, *made->history,
                                                          ReviewCache::shared(), Clock::system());
    made->webRoute = std::make_unique<WebModuleRoute>();
    made->engine = std::make_unique<EngineService>();
    made->engine->setWebRoute(made->webRoute.get());
    made->serverAnalysis = std::make_unique<OnlineAnalysisSource>(*made->online);
    made->engine->setServerEngineClient(made->serverAnalysis.get());
    // The old set goes first: two sets must never write the same files at once.
    AppServices::adopt(std::nullopt);
    objects().reset();
    objects() = std::move(made);
    AppServices::adopt(AppServices::Parts{objects()->settings.get(), objects()->progress.get(),
                                          objects()->history.get(), objects()->engine.get(),
                                          objects()->online.get(), objects()->accountClient.get()});
}

void ShellServicesBuilder::launch()
{
    Objects& o = *objects();
    // The first move's sound plays without a loading pause.
    BoardFeedbackHub::sounds()->preload();
    QPointer<OnlineClient> client(o.online.get());
    // Both live as long as the client they watch.
    new ConnectionWakeups(*client, client);
    new LiveNotifications(*client, *AccountViews::instance().push(),
                          [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, client);
    auto* keychain = dynamic_cast<KeychainCredentialStore*>(o.credentials.get());
    if (!keychain) {
        if (client->hasSavedSignIn() && !client->account())
            client->ensureConnected();
        return;
    }
    QCoro::connect(keychain->load(), o.online.get(), [client] {
        if (client && client->hasSavedSignIn() && !client->account())
            client->ensureConnected();
    });
}

// Given before main() runs, so whatever asks for the services first, a test or a QML singleton,
// finds it; the shell's CMakeLists links this file into every program that links the app module.
[[maybe_unused]] const bool builderGiven = [] {
    static ShellServicesBuilder builder;
    AppServices::setBuilder(&builder);
    return true;
}();

} // namespace

} // namespace tolvera
