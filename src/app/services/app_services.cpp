#include "app/services/app_services.h"

#include "common/clock.h"

#include <QJSEngine>

namespace tolvera {

namespace {

std::optional<AppServices::Parts>& current()
{
    static std::optional<AppServices::Parts> parts;
    return parts;
}

// Whoever asks first, a screen or a QML singleton, gets the application's own set.
const AppServices::Parts& made()
{
    AppServices::install();
    return *current();
}

template <typename T>
T* forQml(T& object)
{
    QJSEngine::setObjectOwnership(&object, QJSEngine::CppOwnership);
    return &object;
}

} // namespace

void AppServices::adopt(std::optional<Parts> parts)
{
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
