#include "app/shell/app_services.h"

#include "common/settings.h"

#include <QDate>
#include <QJSEngine>

namespace tolvera {

namespace {
struct Objects {
    std::unique_ptr<Settings> settings;
    std::unique_ptr<ProgressStore> progress;
};

std::unique_ptr<Objects>& objects()
{
    static std::unique_ptr<Objects> instance;
    return instance;
}
} // namespace

void AppServices::install()
{
    if (!installed())
        install(std::make_unique<Settings>());
}

void AppServices::install(std::unique_ptr<Settings> settings)
{
    auto made = std::make_unique<Objects>();
    made->settings = std::move(settings);
    made->progress = std::make_unique<ProgressStore>(*made->settings, [] { return QDate::currentDate(); });
    objects() = std::move(made);
}

bool AppServices::installed()
{
    return objects() != nullptr;
}

ProgressStore& AppServices::progress()
{
    install();
    return *objects()->progress;
}

ProgressStore* ProgressStoreForeign::create(QQmlEngine*, QJSEngine*)
{
    ProgressStore* store = &AppServices::progress();
    QJSEngine::setObjectOwnership(store, QJSEngine::CppOwnership);
    return store;
}

} // namespace tolvera
