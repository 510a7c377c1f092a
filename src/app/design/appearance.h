#pragma once

#include "app/design/appearance_mode.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

namespace tolvera {

class DesktopPortal;

// The stored appearance mode for QML and whether the window draws dark now. Every instance
// follows the one stored key, so a change made anywhere shows everywhere at once.
class Appearance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    Q_PROPERTY(QStringList modes READ modes CONSTANT)

public:
    Appearance(std::unique_ptr<Settings> settings, DesktopPortal* portal, QObject* parent = nullptr);
    ~Appearance() override;

    static Appearance* create(QQmlEngine* engine, QJSEngine* scriptEngine);
    // Tells every instance to read the stored mode again (after a write that did not go through one).
    static void reloadStored();

    [[nodiscard]] QString mode() const;
    // Stores a raw text; anything but "system", "light" and "dark" is ignored.
    void setMode(const QString& raw);
    [[nodiscard]] bool dark() const { return m_dark; }
    [[nodiscard]] QStringList modes() const;

    Q_INVOKABLE QString title(const QString& raw) const;
    // The Uzbek source of the title, for Lang.translate in a view.
    Q_INVOKABLE QString titleSource(const QString& raw) const;
    Q_INVOKABLE QString systemImage(const QString& raw) const;

signals:
    void modeChanged();
    void darkChanged();

private:
    void refresh();

    std::unique_ptr<Settings> m_settings;
    QPointer<DesktopPortal> m_portal;
    AppearanceMode m_mode = AppearanceMode::system;
    bool m_dark = false;
};

} // namespace tolvera
