/*
 * Sends notifications over D-Bus and turns a click on one into a route plus a request to raise the
 * window. The id in the service's reply is the key: present() files the route under it,
 * activationToken() adds a token, and actionInvoked() uses both. notificationClosed() then drops
 * what is left for that id. Signals about ids not in m_routes have no effect, so other programs'
 * notifications are ignored. Calls are asynchronous, so their results arrive later through the
 * event loop.
 */
#include "app/account/push_registrar.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusMessage>
#include <QWindow>

namespace tolvera {

namespace {

constexpr auto interfaceName = u"org.freedesktop.Notifications";


} // namespace

PushRegistrar::PushRegistrar(QDBusConnection bus, QObject* parent) : QObject(parent), m_bus(std::move(bus))
{
    // Bound to the service's name, so only its current owner's signals arrive.
    m_bus.connect(service.toString(), path.toString(), QString::fromUtf16(interfaceName), u"ActionInvoked"_qs, this,
                  SLOT(actionInvoked(uint, QString)));
    m_bus.connect(service.toString(), path.toString(), QString::fromUtf16(interfaceName), u"NotificationClosed"_qs,
                  this, SLOT(notificationClosed(uint, uint)));
    m_bus.connect(service.toString(), path.toString(), QString::fromUtf16(interfaceName), u"ActivationToken"_qs,
                  this, SLOT(activationToken(uint, QString)));
}

QString PushRegistrar::consumeRoute()
{
    // Copied first, because setRoute() empties m_route before the return.
    const QString route = m_route;
    setRoute({});
    return route;
}

void PushRegistrar::setShowingFeedback(bool showing)
{
    if (showing == m_showingFeedback)
        return;
    m_showingFeedback = showing;
    emit showingFeedbackChanged();
}

bool PushRegistrar::shouldPresent(const QVariantMap& payload) const
{
    // Only text counts as a route: a payload with the number 5 there is not feedback, is shown,
    // and leads to "home" through routeOf().
    const QVariant route = payload.value(u"route"_qs);
    const bool feedback = route.typeId() == QMetaType::QString && route.toString() == u"feedback";
    return !(feedback && m_showingFeedback);
}

QString PushRegistrar::routeOf(const QVariantMap& payload)
{
    const QVariant route = payload.value(u"route"_qs);
    return route.typeId() == QMetaType::QString ? route.toString() : u"home"_qs;
}

bool PushRegistrar::present(const QString& title, const QString& body, const QVariantMap& payload)
{
    // True below means only that the call was sent. If the service later answers with an error,
    // nothing is filed in m_routes and the caller is not told.
    if (!shouldPresent(payload) || !m_bus.isConnected())
        return false;
    // The arguments go in the order and types of Notify. The 0 replaces no earlier notification,
    // "default" makes a click on the notification itself an action, and -1 leaves the expiry to
    // the service. When markup is assumed, a body "a<b" is sent as "a&lt;b".
    QDBusMessage call = QDBusMessage::createMethodCall(service.toString(), path.toString(),
                                                       QString::fromUtf16(interfaceName), u"Notify"_qs);
    // The notification protocol reads the summary as plain text; a body is markup only for a
    // service that says it reads markup, where outside text (names, messages) must not become markup.
    call << u"Tolvera"_qs << uint(0) << QString() << title << (m_bodyMarkup ? body.toHtmlEscaped() : body)
         << QStringList{u"default"_qs, QString()} << QVariantMap{{u"desktop-entry"_qs, desktopEntry.toString()}}
         << int(-1);
    const QString route = routeOf(payload);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    // The service chooses the id, so the route waits in the lambda until the reply brings it.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, route] {
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isValid())
            m_routes.insert(reply.value(), route);
        watcher->deleteLater();
    });
    return true;
}

void PushRegistrar::requestAuthorization()
{
    // m_asking keeps a second call from going out while one is unanswered.
    if (m_authorization != Authorization::notDetermined || m_asking || !m_bus.isConnected())
        return;
    m_asking = true;
    const QDBusMessage call = QDBusMessage::createMethodCall(service.toString(), path.toString(),
                                                             QString::fromUtf16(interfaceName), u"GetCapabilities"_qs);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        // Cleared before the reply is checked, so an error still lets the next request ask again.
        m_asking = false;
        const QDBusPendingReply<QStringList> reply = *watcher;
        watcher->deleteLater();
        if (!reply.isValid())
            return;
        m_bodyMarkup = reply.value().contains(u"body-markup"_qs);
        m_authorization = Authorization::authorized;
        emit authorizationChanged();
    });
}

void PushRegistrar::actionInvoked(uint id, const QString& action)
{
    Q_UNUSED(action); // which action was chosen does not change where it leads
    // The route stays filed until the notification closes, so a second action on the same one
    // still works; the token is taken out, since it serves one activation.
    const auto it = m_routes.constFind(id);
    const QString token = m_tokens.take(id);
    if (it == m_routes.constEnd())
        return;
    // The route is published before the window is asked forward, so a handler of
    // activationRequested already finds it. Opening the same unconsumed route twice emits
    // routeChanged once but activationRequested both times.
    setRoute(it.value());
    emit activationRequested(token);
}

void PushRegistrar::activationToken(uint id, const QString& token)
{
    // A token for an unknown id would never be used, so it is not kept.
    if (m_routes.contains(id))
        m_tokens.insert(id, token);
}

void PushRegistrar::notificationClosed(uint id, uint reason)
{
    Q_UNUSED(reason);
    m_routes.remove(id);
    m_tokens.remove(id);
}

void PushRegistrar::activate(QWindow* window, const QString& token) const
{
    if (!window)
        return;
    // Wayland's activation reads the token from here; it is spent at once and must not reach the
    // processes we start later.
    const bool hasToken = !token.isEmpty();
    if (hasToken)
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    // Only the minimized bit is removed; a maximized window comes back maximized.
    if (window->windowStates() & Qt::WindowMinimized)
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->requestActivate();
    if (hasToken)
        qunsetenv("XDG_ACTIVATION_TOKEN");
}

void PushRegistrar::setRoute(const QString& route)
{
    if (route == m_route)
        return;
    m_route = route;
    emit routeChanged();
}

} // namespace tolvera

#include "moc_push_registrar.cpp"
