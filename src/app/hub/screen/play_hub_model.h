#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

class BoardModel;
class CoachPanelController;
class FriendPanelController;
class OnlineClient;
class OnlinePanelController;
class PlayHubController;

// The play hub's C++ side for QML: the hub's route over the app's online client, a fresh panel
// controller each time a panel's route is entered, the preview board, and the starts turned into
// the shell's game maps.
class PlayHubModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The shell's play route ("" for the menu) and its pending search {minutes, increment}.
    Q_PROPERTY(QString initialRoute READ initialRoute WRITE setInitialRoute NOTIFY initialRouteChanged)
    Q_PROPERTY(QVariant pendingSearch READ pendingSearch WRITE setPendingSearch NOTIFY pendingSearchChanged)
    Q_PROPERTY(QObject* hub READ hubObject CONSTANT)
    // The hub's route and sign-in need, changed only once the route's panel is in place.
    Q_PROPERTY(QString route READ route NOTIFY routeChanged)
    Q_PROPERTY(bool needsSignIn READ needsSignIn NOTIFY routeChanged)
    Q_PROPERTY(QObject* onlinePanel READ onlinePanel NOTIFY panelsChanged)
    Q_PROPERTY(QObject* friendPanel READ friendPanel NOTIFY panelsChanged)
    Q_PROPERTY(QObject* coachPanel READ coachPanel NOTIFY panelsChanged)
    Q_PROPERTY(tolvera::BoardModel* previewBoard READ previewBoard CONSTANT)
    // {name, tint, initials} of the user for the preview's lower row.
    Q_PROPERTY(QVariantMap userPlayer READ userPlayer NOTIFY userPlayerChanged)
    // The ratings card's tiles for the signed-in account: {name, value, noAccount, category}.
    Q_PROPERTY(QVariantList ratings READ ratings NOTIFY userPlayerChanged)

public:
    explicit PlayHubModel(QObject* parent = nullptr);
    // Over a given client, for tests.
    PlayHubModel(OnlineClient& client, QString server, QString name, QObject* parent = nullptr);
    ~PlayHubModel() override;

    [[nodiscard]] const QString& initialRoute() const { return m_initialRoute; }
    void setInitialRoute(const QString& route);
    [[nodiscard]] const QVariant& pendingSearch() const { return m_pendingSearch; }
    void setPendingSearch(const QVariant& time);
    [[nodiscard]] PlayHubController* hub() const { return m_hub; }
    [[nodiscard]] QObject* hubObject() const;
    [[nodiscard]] const QString& route() const { return m_route; }
    [[nodiscard]] bool needsSignIn() const;
    [[nodiscard]] QObject* onlinePanel() const;
    [[nodiscard]] QObject* friendPanel() const;
    [[nodiscard]] QObject* coachPanel() const;
    [[nodiscard]] BoardModel* previewBoard() const { return m_preview; }
    [[nodiscard]] QVariantMap userPlayer() const;
    [[nodiscard]] QVariantList ratings() const;

signals:
    void initialRouteChanged();
    void pendingSearchChanged();
    void panelsChanged();
    void routeChanged();
    void userPlayerChanged();
    // A local game for the shell: {id, mode, coach, color} (a coach game has no clock).
    void startGameRequested(const QVariantMap& setup);
    void localGameRequested(int minutes, int increment);
    // The online panel took the pending search over; the shell forgets it.
    void pendingSearchConsumed();

private:
    void routeEntered();

    OnlineClient& m_client;
    QString m_server;
    QString m_name;
    PlayHubController* m_hub;
    BoardModel* m_preview;
    QString m_initialRoute;
    QVariant m_pendingSearch;
    QString m_route = QStringLiteral("menu");
    QPointer<OnlinePanelController> m_online;
    QPointer<FriendPanelController> m_friend;
    QPointer<CoachPanelController> m_coach;
};

} // namespace tolvera
