/*
 * Tracks the desktop's dark or light preference over the session bus. The constructor subscribes
 * to changes and then asks for the current value without blocking; both answers end in apply(),
 * which stores the value and signals a real change. Until then the preference is empty, so users
 * must listen for the signal as well as read the value.
 */
#include "app/design/color_scheme_portal.h"

#include "app/design/appearance_mode.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace tolvera {

namespace {
const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interface = QStringLiteral("org.freedesktop.portal.Settings");
const QString group = QStringLiteral("org.freedesktop.appearance");
const QString key = QStringLiteral("color-scheme");
} // namespace

ColorSchemePortal::ColorSchemePortal(QObject* parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribed before the read is sent, so a change made in between is not missed.
    bus.connect(service, path, interface, QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Read"));
    read << group << key;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<QVariant> reply = *call;
        if (!reply.isError())
            apply(reply.value());
        // Deleted later because the watcher is still emitting this signal.
        call->deleteLater();
    });
}

ColorSchemePortal& ColorSchemePortal::shared()
{
    // Never deleted, so no destructor runs during static teardown.
    static auto* portal = new ColorSchemePortal();
    return *portal;
}

void ColorSchemePortal::settingChanged(const QString& changedGroup, const QString& changedKey, const QDBusVariant& value)
{
    // The signal reports other settings too.
    if (changedGroup == group && changedKey == key)
        apply(value.variant());
}

void ColorSchemePortal::apply(const QVariant& value)
{
    const std::optional<bool> dark = prefersDarkFromPortal(value);
    if (dark == m_prefersDark)
        return;
    m_prefersDark = dark;
    emit prefersDarkChanged();
}

} // namespace tolvera

#include "moc_color_scheme_portal.cpp"
