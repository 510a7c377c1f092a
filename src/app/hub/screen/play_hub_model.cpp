/*
 * Keeps the panel controllers in step with the hub's route. The hub changes its route first, its
 * signal runs routeEntered(), and that builds the panel before the model announces the new panel
 * and route to QML. A pending search travels from the shell through the hub into the online panel,
 * and the panel's consumed signal travels back the same way. A panel whose route is left stays
 * alive until its next visit replaces it.
 */
#include "play_hub_model.h"

#include "app/hub/coach_panel_controller.h"
#include "app/hub/friend_panel_controller.h"
#include "app/hub/online_panel_controller.h"
#include "app/hub/play_hub_controller.h"
#include "app/rules/online_rules.h"
#include "app/rules/rating_tiles.h"
#include "board/board_model.h"
#include "board/board_sounds.h"
#include "hub_services.h"
#include "online/online_client.h"

#include <QUuid>

namespace tolvera {

PlayHubModel::PlayHubModel(QObject* parent) : PlayHubModel(hubOnlineClient(), hubServerAddress(), hubPlayerName(), parent)
{
}

PlayHubModel::PlayHubModel(OnlineClient& client, QString server, QString name, QObject* parent)
    : QObject(parent),
      m_client(client),
      m_server(std::move(server)),
      m_name(std::move(name)),
      m_hub(new PlayHubController(client, this)),
      m_preview(new BoardModel(Game(), true, false, this))
{
    // Moves on the preview board sound like moves in a game.
    m_preview->setFeedback(BoardFeedbackHub::shared());
    // The hub also emits this when the account changes. The route is then unchanged, so an
    // existing panel is normally kept and only the sign-in need is announced again.
    connect(m_hub, &PlayHubController::routeChanged, this, &PlayHubModel::routeEntered);
    connect(&client, &OnlineClient::accountChanged, this, &PlayHubModel::userPlayerChanged);
}

// The views reading the hub, its panels and the preview board go in the same turn of the event
// loop; these go after them.
PlayHubModel::~PlayHubModel()
{
    for (QObject* object : QList<QObject*>{m_hub, m_preview, m_online, m_friend, m_coach}) {
        // Panels whose route was never entered are null.
        if (!object)
            continue;
        object->disconnect(this);
        // Without a parent the object escapes the immediate deletion of children in the QObject
        // destructor; deleteLater() then frees it from the event loop.
        object->setParent(nullptr);
        object->deleteLater();
    }
}

void PlayHubModel::setInitialRoute(const QString& route)
{
    if (m_initialRoute == route)
        return;
    m_initialRoute = route;
    // The hub turns an unknown route into "menu" while m_initialRoute keeps the given text, so the
    // two can differ.
    m_hub->go(route.isEmpty() ? QStringLiteral("menu") : route);
    emit initialRouteChanged();
}

void PlayHubModel::setPendingSearch(const QVariant& time)
{
    // The shell empties its copy once the panel took it; that must not empty the hub's.
    if (!time.isValid() || time.isNull())
        return;
    const QVariantMap map = time.toMap();
    m_pendingSearch = time;
    // A missing or non-numeric map entry becomes 0 through toInt().
    m_hub->searchOnline(TimeControl{map.value(QStringLiteral("minutes")).toInt(),
                                    map.value(QStringLiteral("increment")).toInt()});
    emit pendingSearchChanged();
    // If the hub is already on "online", searchOnline() causes no route change, so this direct
    // call is what hands the new search to a panel.
    routeEntered();
}

QObject* PlayHubModel::hubObject() const
{
    return m_hub;
}

bool PlayHubModel::needsSignIn() const
{
    return m_hub->needsSignIn();
}

QObject* PlayHubModel::onlinePanel() const
{
    return m_online.data();
}

QObject* PlayHubModel::friendPanel() const
{
    return m_friend.data();
}

QObject* PlayHubModel::coachPanel() const
{
    return m_coach.data();
}

QVariantMap PlayHubModel::userPlayer() const
{
    const PlayerSummary user = localPlayerSummary(m_client);
    return {{QStringLiteral("name"), user.name},
            {QStringLiteral("tint"), user.tint.fixed.value_or(PlayerSummary::tintFor(user.name))},
            {QStringLiteral("initials"), user.initials()}};
}

QVariantList PlayHubModel::ratings() const
{
    QVariantList tiles;
    for (const RatingTile& tile : ratingTiles(m_client.account()))
        tiles.append(QVariantMap{{QStringLiteral("name"), tile.name},
                                 {QStringLiteral("value"), tile.value},
                                 {QStringLiteral("noAccount"), tile.noAccount},
                                 {QStringLiteral("category"),
                                  QString::fromUtf8(wireNames(tile.category)[std::size_t(tile.category)])}});
    return tiles;
}

// Each visit of a panel's route starts from the panel's initial values.
void PlayHubModel::routeEntered()
{
    const QString route = m_hub->route();
    // Compared before m_route is overwritten. Going from "menu" to "coach" counts as entering and
    // builds a panel; an account change while on "coach" does not, and the player's choices there
    // survive.
    const bool entered = route != m_route;
    m_route = route;
    // The old panels go after the views have moved to the new ones.
    QList<QObject*> old;
    // A waiting search forces a fresh panel even without a route change. Once it is consumed the
    // hub's slot is empty and the panel is kept again.
    if (route == u"online" && (entered || !m_online || m_hub->hasPendingSearch())) {
        old << m_online;
        m_online = new OnlinePanelController(m_client, this);
        m_online->setServer(m_server);
        m_online->setName(m_name);
        m_online->setPendingSearch(m_hub->pendingSearch());
        connect(m_online, &OnlinePanelController::pendingSearchConsumed, this, [this] {
            // The hub's slot is emptied before the shell hears of it, so a route pass triggered by
            // the shell's reaction does not rebuild the panel for the same search.
            m_hub->consumePendingSearch();
            emit pendingSearchConsumed();
        });
        connect(m_online, &OnlinePanelController::back, this, [this] { m_hub->go(QStringLiteral("menu")); });
    }
    if (route == u"friend" && (entered || !m_friend)) {
        old << m_friend;
        m_friend = new FriendPanelController(m_client, this);
        m_friend->setServer(m_server);
        m_friend->setName(m_name);
        connect(m_friend, &FriendPanelController::back, this, [this] { m_hub->go(QStringLiteral("menu")); });
        connect(m_friend, &FriendPanelController::localGameRequested, this, &PlayHubModel::localGameRequested);
    }
    if (route == u"coach" && (entered || !m_coach)) {
        old << m_coach;
        m_coach = new CoachPanelController(this);
        connect(m_coach, &CoachPanelController::startRequested, this,
                [this](const CoachProfile& coach, PieceColor color) {
                    // Every start gets a new id, so two games with the same coach and color remain
                    // distinct. Black is sent as 1 and any other color as 0.
                    emit startGameRequested({{QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                             {QStringLiteral("mode"), QStringLiteral("coach")},
                                             {QStringLiteral("coach"), coach.id},
                                             {QStringLiteral("color"), color == PieceColor::black ? 1 : 0}});
                });
    }
    // On a first visit the list holds one null entry. It still counts as non-empty, so
    // panelsChanged also goes out for a panel that replaces nothing.
    if (!old.isEmpty())
        emit panelsChanged();
    emit routeChanged();
    for (QObject* panel : old)
        if (panel) {
            // Cut off at once, because until the event loop deletes it an old panel could still
            // send the hub back to the menu or start a game.
            panel->disconnect(this);
            panel->deleteLater();
        }
}

} // namespace tolvera

#include "moc_play_hub_model.cpp"
