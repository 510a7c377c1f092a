#pragma once

#include "content/progress_store.h"

#include <QObject>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

namespace tolvera {

class Settings;

// The long-lived objects of the process, created once and handed to QML as singletons whose
// create() returns them. The saved games (GameHistory over its default file), the engine service
// (idle) and the online client join the learning progress here when their libraries land; each
// gets a member, a create() below and its line in install().
class AppServices {
public:
    // Builds the objects over the application's settings; once per process.
    static void install();
    // Builds them over given settings, for tests; replaces what was installed.
    static void install(std::unique_ptr<Settings> settings);
    [[nodiscard]] static bool installed();

    [[nodiscard]] static ProgressStore& progress();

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

} // namespace tolvera
