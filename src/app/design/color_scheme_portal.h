#pragma once

#include <QObject>
#include <QDBusVariant>
#include <QVariant>

#include <optional>

namespace tolvera {

// Follows the desktop's colour scheme through the freedesktop settings portal
// (org.freedesktop.appearance color-scheme). Without a session bus or a portal it knows nothing,
// which the appearance reads as light.
class ColorSchemePortal : public QObject {
    Q_OBJECT

public:
    explicit ColorSchemePortal(QObject* parent = nullptr);

    // Nothing until the portal has answered, or when it has no preference.
    [[nodiscard]] std::optional<bool> prefersDark() const { return m_prefersDark; }

    // The one watcher of the process.
    static ColorSchemePortal& shared();

signals:
    void prefersDarkChanged();

private slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void apply(const QVariant& value);

    std::optional<bool> m_prefersDark;
};

} // namespace tolvera
