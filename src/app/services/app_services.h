#pragma once

#include "app/engineservice/engine_service.h"
#include "app/history/game_history.h"
#include "content/progress_store.h"
#include "online/online_client.h"

#include <QObject>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

namespace tolvera {

class AccountClient;
class Clock;
class CredentialStoring;
class Settings;

// The long-lived objects of the process, created once and handed to QML as singletons whose
// create() returns them: the learning progress, the saved games (GameHistory over its default
// file), the engine service (idle until first asked) and the online client. Features reach them
// here; the shell, which knows how to wire every one of them, builds them through its Builder.
class AppServices {
public:
    // What the shell built, as the features see it.
    struct Parts {
        Settings* settings = nullptr;
        ProgressStore* progress = nullptr;
        GameHistory* history = nullptr;
        EngineService* engine = nullptr;
        OnlineClient* online = nullptr;
        AccountClient* accountClient = nullptr;
    };

    // How the objects are built and started. The shell, which alone knows the account,
    // notification and engine routes that wire them, gives one as the program starts.
    class Builder {
    public:
        virtual ~Builder() = default;
        // Builds a new set and hands it over with adopt().
        virtual void install(std::unique_ptr<Settings> settings, std::optional<QString> historyFile,
                             std::unique_ptr<CredentialStoring> credentials) = 0;
        // Starts what waits for the window: the wake-ups, the notifications, a stored sign-in.
        virtual void launch() = 0;
    };
    static void setBuilder(Builder* builder);

    // Builds the objects over the application's settings; once per process.
    static void install();
    // Builds them over given settings, for tests; replaces what was installed. A test passes its
    // own history file (none keeps the games in memory only) and may pass a credential store (none:
    // the system keychain).
    static void install(std::unique_ptr<Settings> settings, std::optional<QString> historyFile = std::nullopt,
                        std::unique_ptr<CredentialStoring> credentials = nullptr);
    [[nodiscard]] static bool installed();
    // Reads the keychain, then connects when a sign-in is stored; returns at once.
    static void launch();

    [[nodiscard]] static Settings& settings();
    [[nodiscard]] static Clock& clock();
    [[nodiscard]] static ProgressStore& progress();
    [[nodiscard]] static GameHistory& history();
    [[nodiscard]] static EngineService& engine();
    [[nodiscard]] static OnlineClient& online();
    // The online client as the account screens see it.
    [[nodiscard]] static AccountClient& accountClient();

    // The game server's address: TOLVERA_SERVER_URL in the environment when it is wss:// or loopback
    // ws:// (scripts/run --local-server), else the address built in; empty when none is configured.
    [[nodiscard]] static QUrl serverUrl();

    // Hands over the objects the shell built, or none when it lets them go.
    static void adopt(std::optional<Parts> parts);

private:
    AppServices() = default;
};

// ProgressStore for QML: `ProgressStore.puzzleRatingText`.
struct ProgressStoreForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::ProgressStore)
    QML_NAMED_ELEMENT(ProgressStore)
    QML_SINGLETON

public:
    static ProgressStore* create(QQmlEngine* engine, QJSEngine* scriptEngine);
};

struct GameHistoryForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::GameHistory)
    QML_NAMED_ELEMENT(GameHistory)
    QML_SINGLETON

public:
    static GameHistory* create(QQmlEngine* engine, QJSEngine* scriptEngine);
};

struct EngineServiceForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::EngineService)
    QML_NAMED_ELEMENT(EngineService)
    QML_SINGLETON

public:
    static EngineService* create(QQmlEngine* engine, QJSEngine* scriptEngine);
};

struct OnlineClientForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::OnlineClient)
    QML_NAMED_ELEMENT(OnlineClient)
    QML_SINGLETON

public:
    static OnlineClient* create(QQmlEngine* engine, QJSEngine* scriptEngine);
};

} // namespace tolvera
