#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QPointer>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QWindow;

namespace tolvera {

// Notifications on the desktop: there is no remote push on Linux, so the program shows its own
// through the freedesktop Notifications service and never registers a device token with the game
// server. Opening one publishes its route ("notifications", "feedback", else "home") for the app
// shell, which consumes it.
class PushRegistrar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app shell owns the registrar")
    Q_PROPERTY(QString route READ route NOTIFY routeChanged)
    Q_PROPERTY(bool showingFeedback READ showingFeedback WRITE setShowingFeedback NOTIFY showingFeedbackChanged)
    Q_PROPERTY(Authorization authorization READ authorization NOTIFY authorizationChanged)
public:
    // Desktop notifications need no permission: they are allowed once the desktop's notification
    // service has answered, and stay undetermined while none has.
    enum class Authorization { notDetermined, authorized };
    Q_ENUM(Authorization)

    static constexpr QStringView service = u"org.freedesktop.Notifications";
    static constexpr QStringView path = u"/org/freedesktop/Notifications";
    // The app's desktop id, the name of its .desktop file: the service finds the icon and name there.
    static constexpr QStringView desktopEntry = u"uz.zentavo.tolvera";

    explicit PushRegistrar(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    // The route of the last opened notification not yet consumed; empty when none.
    [[nodiscard]] const QString& route() const { return m_route; }
    // Returns the pending route and clears it.
    Q_INVOKABLE QString consumeRoute();

    [[nodiscard]] bool showingFeedback() const { return m_showingFeedback; }
    void setShowingFeedback(bool showing);

    // Whether a notification with this payload is shown now: not a "feedback" one while the
    // feedback chat is on screen.
    [[nodiscard]] bool shouldPresent(const QVariantMap& payload) const;
    // Shows the notification unless shouldPresent says no; the title and body are plain text (the
    // body is escaped for a service that reads markup in it). False when it was held back or the
    // service is missing.
    bool present(const QString& title, const QString& body, const QVariantMap& payload);

    [[nodiscard]] Authorization authorization() const { return m_authorization; }
    // While undetermined, asks the notification service whether it is there; an error or no
    // answer leaves it undetermined, so the next call asks again. Nothing is registered anywhere.
    Q_INVOKABLE void requestAuthorization();

    // The payload's "route" when it is text, else "home".
    [[nodiscard]] static QString routeOf(const QVariantMap& payload);

    // Brings the window to the front and gives it the keyboard, with the activation token the
    // notification service handed over (empty when it gave none).
    Q_INVOKABLE void activate(QWindow* window, const QString& token) const;

signals:
    void routeChanged();
    // One of our notifications was opened: its window should come to the front.
    void activationRequested(const QString& token);
    void showingFeedbackChanged();
    void authorizationChanged();

private slots:
    // Connected by name: QtDBus delivers bus signals only to slots.
    void actionInvoked(uint id, const QString& action);
    void activationToken(uint id, const QString& token);
    void notificationClosed(uint id, uint reason);

private:
    void setRoute(const QString& route);

    QDBusConnection m_bus;
    QHash<uint, QString> m_routes; // ids the service gave our notifications
    QHash<uint, QString> m_tokens; // activation tokens sent just before a notification's action
    // Until the service says otherwise, it may read markup in the body.
    bool m_bodyMarkup = true;
    QString m_route;
    bool m_showingFeedback = false;
    Authorization m_authorization = Authorization::notDetermined;
    bool m_asking = false;
};

} // namespace tolvera
