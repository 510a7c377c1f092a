/*
 * Follows the desktop's dark and reduced-motion preferences over D-Bus. The constructor subscribes
 * to changes and then sends three asynchronous reads; replies and change signals both end in
 * apply, which decodes the value, stores it and emits a signal only if the result differs. Reduced
 * motion comes from an override, the appearance key or the animations switch, in that order, and a
 * count of pending reads helps tell when it is settled. Answers arrive through the event loop, so
 * none is in right after construction.
 */
#include "common/desktop_portal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace tolvera {

namespace {
const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString interfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString colorSchemeKey = QStringLiteral("color-scheme");
const QString reducedMotionKey = QStringLiteral("reduced-motion");
const QString animationsKey = QStringLiteral("enable-animations");

// The portal wraps the value in one or two variant layers depending on the call.
QVariant unwrapped(const QVariant& value)
{
    QVariant inner = value;
    while (inner.userType() == qMetaTypeId<QDBusVariant>())
        inner = inner.value<QDBusVariant>().variant();
    return inner;
}

// An empty result means the value could not be read as a number; the callers' comparisons with 0u,
// 1u or 2u are then false, so they return nothing as well.
std::optional<uint> unsignedValue(const QVariant& value)
{
    const QVariant inner = unwrapped(value);
    bool ok = false;
    const uint number = inner.toUInt(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}
} // namespace

std::optional<bool> prefersDarkFromPortal(const QVariant& value)
{
    const std::optional<uint> scheme = unsignedValue(value);
    if (scheme == 1u)
        return true;
    if (scheme == 2u)
        return false;
    return std::nullopt;
}

std::optional<bool> reducedMotionFromPortal(const QVariant& value)
{
    const std::optional<uint> motion = unsignedValue(value);
    if (motion == 1u)
        return true;
    if (motion == 0u)
        return false;
    return std::nullopt;
}

std::optional<bool> animationsOffFromPortal(const QVariant& value)
{
    const QVariant inner = unwrapped(value);
    // The type is checked first because toBool on an invalid variant gives false, which would come
    // out as animations being off.
    if (inner.userType() != QMetaType::Bool)
        return std::nullopt;
    return !inner.toBool();
}

DesktopPortal::DesktopPortal(QObject* parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The slot takes the whole message: a slot of the signal's own argument types is refused by
    // QtDBus, which left the watcher deaf to every change.
    bus.connect(service, path, interface, QStringLiteral("SettingChanged"), this, SLOT(settingChanged(QDBusMessage)));
    read(appearanceGroup, colorSchemeKey);
    // Counts the two reads that follow. Each reply, error included, takes one off in read, so a
    // portal lacking both keys still brings it to zero.
    m_motionReadsPending = 2;
    read(appearanceGroup, reducedMotionKey);
    read(interfaceGroup, animationsKey);
}

DesktopPortal& DesktopPortal::shared()
{
    // Never deleted, so no destructor runs during static teardown, when the application object may
    // already be gone.
    static auto* portal = new DesktopPortal();
    return *portal;
}

bool DesktopPortal::reducedMotion() const
{
    if (m_reducedMotionOverride)
        return *m_reducedMotionOverride;
    // An answered appearance key wins even when it says no: false there with animations off gives
    // false. The switch counts only while the key has no value, and with neither the result is
    // false.
    return m_reducedMotion.value_or(m_animationsOff.value_or(false));
}

bool DesktopPortal::reducedMotionKnown() const
{
    // The appearance key wins over the animations switch: its answer alone settles it.
    return m_reducedMotionOverride || m_reducedMotion || m_motionReadsPending == 0;
}

void DesktopPortal::overrideReducedMotion(std::optional<bool> reduced)
{
    // Both results are taken before the change, so an override equal to the current value emits no
    // reducedMotionChanged, while clearing one with reads still pending can turn known back to
    // false.
    const bool before = reducedMotion();
    const bool wasKnown = reducedMotionKnown();
    m_reducedMotionOverride = reduced;
    if (reducedMotion() != before)
        emit reducedMotionChanged();
    if (reducedMotionKnown() != wasKnown)
        emit reducedMotionKnownChanged();
}

void DesktopPortal::read(const QString& group, const QString& key)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Read"));
    message << group << key;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, group, key](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<QVariant> reply = *call;
        // Taken before the count drops, as either the count or apply can settle the answer. The
        // known signal goes out after apply, so its listeners find the new value in place.
        const bool wasKnown = reducedMotionKnown();
        if (key == reducedMotionKey || key == animationsKey)
            --m_motionReadsPending;
        // An unknown key is an error: that setting stays unknown.
        if (!reply.isError())
            apply(group, key, reply.value());
        if (reducedMotionKnown() != wasKnown)
            emit reducedMotionKnownChanged();
        // A read that timed out had no reply: the portal is stuck, or still starting.
        if (key == colorSchemeKey && reply.error().type() != QDBusError::NoReply
            && reply.error().type() != QDBusError::Timeout) {
            m_replied = true;
            emit repliedChanged();
        }
        call->deleteLater();
    });
}

void DesktopPortal::settingChanged(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() != 3)
        return;
    apply(arguments.at(0).toString(), arguments.at(1).toString(), arguments.at(2));
}

void DesktopPortal::apply(const QString& group, const QString& key, const QVariant& value)
{
    if (group == appearanceGroup && key == colorSchemeKey) {
        const std::optional<bool> dark = prefersDarkFromPortal(value);
        if (dark == m_prefersDark)
            return;
        m_prefersDark = dark;
        emit prefersDarkChanged();
        return;
    }
    // The combined result is compared, not the single key: a change of the animations switch emits
    // nothing while the appearance key has a value or an override is set.
    const bool before = reducedMotion();
    if (group == appearanceGroup && key == reducedMotionKey)
        m_reducedMotion = reducedMotionFromPortal(value);
    else if (group == interfaceGroup && key == animationsKey)
        m_animationsOff = animationsOffFromPortal(value);
    else
        return;
    if (reducedMotion() != before)
        emit reducedMotionChanged();
}

} // namespace tolvera

#include "moc_desktop_portal.cpp"
