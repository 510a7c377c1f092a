/*
 * Keeps one set of pointers to the process-wide services and gives out references to them. Whoever
 * asks for a service first triggers the build: made() calls install(), which goes to the shell's
 * builder, and the builder fills the set through adopt(). setBuilder() therefore has to come
 * before the first request. The QML create() functions use the same getters, so C++ and QML share
 * the same objects.
 */
#include "app/services/app_services.h"

#include "common/clock.h"
#include "common/settings.h"
#include "online/credential_store.h"

#include <QJSEngine>

namespace tolvera {

namespace {

std::optional<AppServices::Parts>& current()
{
    static std::optional<AppServices::Parts> parts;
    return parts;
}

// The shell gives it before main() runs: a constant-initialised pointer is there before any
// dynamic initialiser.
constinit AppServices::Builder* shellBuilder = nullptr;

AppServices::Builder& builder()
{
    if (!shellBuilder)
        qFatal("No builder for the app's services: the shell's setup is not linked in");
    return *shellBuilder;
}

// Whoever asks first, a screen or a QML singleton, gets the application's own set.
const AppServices::Parts& made()
{
    // The dereference below relies on the builder having called adopt() before its install()
    // returns.
    AppServices::install();
    return *current();
}

template <typename T>
T* forQml(T& object)
{
    // A QML engine takes ownership of what a singleton's create() returns and would delete it on
    // shutdown, while C++ code still holds references to it.
    QJSEngine::setObjectOwnership(&object, QJSEngine::CppOwnership);
    return &object;
}

} // namespace

void AppServices::setBuilder(Builder* given)
{
    shellBuilder = given;
}

void AppServices::install()
{
    // A set that is already there stays, including one built over given settings; the other
    // overload has no such check and builds on each call.
    if (!installed())
        install(std::make_unique<Settings>(), GameHistory::defaultFilePath());
}

void AppServices::install(std::unique_ptr<Settings> settings, std::optional<QString> historyFile,
                          std::unique_ptr<CredentialStoring> credentials)
{
    builder().install(std::move(settings), std::move(historyFile), std::move(credentials));
}

void AppServices::launch()
{
    install();
    builder().launch();
}

QUrl AppServices::serverUrl()
{
    return OnlineClient::serverUrlFromEnvironment(QUrl(QStringLiteral(TOLVERA_DEFAULT_SERVER_URL)));
}

void AppServices::adopt(std::optional<Parts> parts)
{
    // With none given the set is empty again, and the next getter builds a new one.
    current() = parts;
}

bool AppServices::installed()
{
    return current().has_value();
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

AccountClient& AppServices::accountClient()
{
    return *made().accountClient;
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

#include "moc_app_services.cpp"
