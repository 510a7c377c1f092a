#pragma once

#include "app/design/appearance.h"
#include "app/design/appearance_mode.h"
#include "app/shell/app_shell.h"
#include "common/language.h"
#include "common/settings.h"
#include "core/localizer.h"
// Renders QML components to PNG files and collects every warning Qt or QML prints meanwhile.
#include <QDir>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace snapshots {

// What every screen's snapshot loads: the app's modules, and the whole shell with its AppShell.
inline const QByteArray appImports = "import QtQuick\nimport Tolvera.App\nimport Tolvera.Design\n";
inline const QByteArray shellQml = "ShellView { shell: AppShell { id: shell } property alias appShell: shell }\n";

inline tolvera::AppShell* shellOf(QQuickItem& view)
{
    return view.property("appShell").value<tolvera::AppShell*>();
}

// Every variant a screen is looked at in: Uzbek, Russian and English, light and dark, wide and
// compact; TOLVERA_SNAPSHOT_LANGUAGES (say "en" or "uz,ru") keeps only those languages. draw gets
// the window size and the pictures' prefix "<screen>-<language>-<appearance>-<wide|compact>-".
inline void forEachVariant(tolvera::Settings& settings, const char* screen,
                           const std::function<void(const QString& prefix, QSize size)>& draw)
{
    using namespace tolvera;
    const QStringList only = qEnvironmentVariable("TOLVERA_SNAPSHOT_LANGUAGES").split(u',', Qt::SkipEmptyParts);
    for (const AppLanguage language : {AppLanguage::uz, AppLanguage::ru, AppLanguage::en}) {
        if (!only.isEmpty() && !only.contains(qstr(rawValue(language))))
            continue;
        setCurrentAppLanguage(settings, language);
        for (const AppearanceMode mode : {AppearanceMode::light, AppearanceMode::dark}) {
            storeAppearance(settings, mode);
            Appearance::reloadStored();
            for (const QSize size : {QSize(1440, 900), QSize(700, 900)})
                draw(QStringLiteral("%1-%2-%3-%4-").arg(QLatin1String(screen), qstr(rawValue(language)), rawValue(mode),
                                                        size.width() < 720 ? "compact" : "wide"),
                     size);
        }
    }
}

// The item of that object name at or below root, or null.
inline QQuickItem* named(QQuickItem& root, const QString& name)
{
    if (root.objectName() == name)
        return &root;
    for (QQuickItem* child : root.childItems())
        if (QQuickItem* found = named(*child, name))
            return found;
    return nullptr;
}

inline QStringList warnings;

inline void collect(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // What a headless machine lacks (a sound card, a secret service) is no fault of a screen.
    const bool machine = message.contains(QLatin1String("No audio device")) || message.contains(QLatin1String("PulseAudio"))
        || message.contains(QLatin1String("keychain failed"));
    if (type != QtDebugMsg && type != QtInfoMsg && !machine)
        warnings.push_back(message);
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Puts the language and appearance back as a first start has them, and says how the mode went:
// 0, or 1 after counting the warnings.
inline int finish(tolvera::Settings& settings)
{
    using namespace tolvera;
    setCurrentAppLanguage(settings, AppLanguage::uz);
    settings.remove(appearanceStorageKey);
    if (warnings.isEmpty())
        return 0;
    std::fprintf(stderr, "%lld warning(s) while rendering\n", qlonglong(warnings.size()));
    return 1;
}

class Renderer {
public:
    explicit Renderer(QString folder) : m_folder(std::move(folder))
    {
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        m_engine.addImportPath(QStringLiteral(TOLVERA_BINARY_DIR "/qml"));
        QObject::connect(&m_engine, &QQmlEngine::warnings, [](const QList<QQmlError>& errors) {
            for (const QQmlError& error : errors)
                collect(QtWarningMsg, {}, error.toString());
        });
        m_engine.setOutputWarningsToStandardError(false);
    }

    // Loads a component of the board module, lets it settle, runs `act` on it and saves the window.
    // `imports` precede the component text; the board module's by default.
    void render(const QString& name, const QByteArray& qml, const QVariantMap& properties, QSize size,
                const std::function<void(QQuickWindow&, QQuickItem&)>& act = {},
                const QByteArray& imports = "import QtQuick\nimport Tolvera.Board\n")
    {
        QQuickWindow window;
        window.resize(size);
        window.setColor(QColor(0xF4, 0xF5, 0xF7));
        QQmlComponent component(&m_engine);
        component.setData(imports + qml, QUrl(QStringLiteral("qrc:/snapshots/") + name + ".qml"));
        std::unique_ptr<QObject> object(component.createWithInitialProperties(properties, m_engine.rootContext()));
        auto* item = qobject_cast<QQuickItem*>(object.get());
        if (!item) {
            warnings.push_back(name + QStringLiteral(": ") + component.errorString());
            return;
        }
        item->setParentItem(window.contentItem());
        item->setSize(size);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            warnings.push_back(name + QStringLiteral(": window not exposed"));
        settle(*item);
        if (act) {
            act(window, *item);
            settle(*item);
        }
        const QImage image = window.grabWindow();
        const QString path = QDir(m_folder).filePath(name + QStringLiteral(".png"));
        if (image.isNull() || !image.save(path))
            warnings.push_back(QStringLiteral("could not write ") + path);
        else
            std::printf("%s\n", qPrintable(path));
    }

private:
    static void collectItems(QQuickItem* item, QList<QQuickItem*>& out)
    {
        out.push_back(item);
        for (QQuickItem* child : item->childItems())
            collectItems(child, out);
    }
    // Waits for animations to end and every image, every piece included, to load.
public:
    static void settle(QQuickItem& root)
    {
        QTest::qWait(400);
        for (int i = 0; i < 300; ++i) {
            QList<QQuickItem*> items;
            collectItems(&root, items);
            // A board is never taken without its pieces: a piece whose picture is still asked for
            // (or not yet asked for, at its first size) counts as loading too.
            const bool loading = std::any_of(items.begin(), items.end(), [](QQuickItem* item) {
                return (item->inherits("QQuickImageBase") && item->property("status").toInt() == 2)
                    || (item->objectName() == QLatin1String("pieceArt") && item->isVisible() && item->width() > 0
                        && !item->property("ready").toBool());
            });
            if (!loading)
                break;
            QTest::qWait(10);
        }
        QTest::qWait(20);
    }

    QString m_folder;
    QQmlEngine m_engine;

public:
    QQmlEngine& engine() { return m_engine; }
};


} // namespace snapshots
