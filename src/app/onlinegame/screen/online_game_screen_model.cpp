/*
 * Serves QML the online game screen's values, read afresh from the client's current match or from
 * the controller that the constructor wires to the app's services. The controller's match and
 * review signals are both forwarded as one changed signal, which makes the bindings call the
 * getters again. Match getters check for a match first and fall back to an empty value, or to a
 * neutral headline for the outcome. Board and review getters go through the controller, so they
 * need it alive.
 */
#include "online_game_screen_model.h"

#include "app/onlinegame/online_game_controller.h"
#include "app/rules/online_rules.h"
#include "app/rules/captured_pieces.h"
#include "app/rules/game_over_summary.h"
#include "board/board_sounds.h"
#include "board/theme_settings.h"
#include "common/language.h"
#include "common/text.h"
#include "engine/review_summary.h"
#include "online/online_client.h"
#include "online_game_services.h"
#include "online_player_rows.h"

namespace tolvera {

namespace {
// Black is exactly 1; 0 and an unexpected value such as 2 both give white.
Side sideOf(int color)
{
    return color == 1 ? Side::black : Side::white;
}
} // namespace

OnlineGameScreenModel::OnlineGameScreenModel(QObject* parent)
    : QObject(parent), m_client(onlineGameClient())
{
    // Shared rather than unique so that a lambda below can hold a reference; the services struct
    // gets just a raw pointer.
    std::shared_ptr<GameReviewSource> reviews = onlineGameReviews();
    OnlineGameServices services;
    services.client = &m_client;
    services.history = &onlineGameHistory();
    services.reviews = reviews.get();
    services.clock = &onlineGameClock();
    services.feedback = BoardFeedbackHub::shared();
    // The setting is read on each call, not captured once, so a change made during a game shows at
    // the next query.
    services.premoveEnabled = [] { return ThemeSettings(onlineGameSettings()).premoveEnabled(); };
    // Created without a parent, so destroying this model does not delete it at once; the
    // destructor schedules that itself.
    auto* c = new OnlineGameController(std::move(services));
    m_controller = c;
    // This slot does nothing when run; its capture is the point. The connection keeps the review
    // source alive until the controller's QObject part is torn down, after the controller's own
    // destructor, so the raw pointer in the services never dangles.
    connect(c, &QObject::destroyed, c, [reviews] {});
    connect(c, &OnlineGameController::matchStateChanged, this, &OnlineGameScreenModel::changed);
    connect(c, &OnlineGameController::reviewChanged, this, &OnlineGameScreenModel::changed);
    connect(c, &OnlineGameController::exitRequested, this, &OnlineGameScreenModel::exitRequested);
    // The signal to QML carries a QVariant, so the typed request has to be wrapped here.
    connect(c, &OnlineGameController::reviewRequested, this,
            [this](const ReviewRequest& request) { emit reviewRequested(QVariant::fromValue(request)); });
}

// The views holding the controller go in the same turn of the event loop; it goes after them.
OnlineGameScreenModel::~OnlineGameScreenModel()
{
    // The QPointer is null if the controller has already been deleted elsewhere. Otherwise it is
    // detached first and cut off from this object, so that no signal reaches a model that is being
    // destroyed.
    if (m_controller) {
        controller()->detach();
        m_controller->disconnect(this);
        m_controller->deleteLater();
    }
}

// The member is typed as QObject, but the constructor stores nothing else in it, which is what
// makes the static cast valid.
OnlineGameController* OnlineGameScreenModel::controller() const
{
    return static_cast<OnlineGameController*>(m_controller.data());
}

QObject* OnlineGameScreenModel::controllerObject() const
{
    return m_controller;
}

QString OnlineGameScreenModel::title() const
{
    const auto& m = m_client.match();
    return m ? qtr("Onlayn · {0}", m->time.label()) : QString();
}

QString OnlineGameScreenModel::namesLine() const
{
    const auto& m = m_client.match();
    return m ? m->myName() + QStringLiteral(" \u2013 ") + m->opponentName() : QString();
}

QString OnlineGameScreenModel::matchID() const
{
    const auto& m = m_client.match();
    return m ? m->id : QString();
}

QString OnlineGameScreenModel::opponentUsername() const
{
    const auto& m = m_client.match();
    return m ? m->opponentUsername().value_or(QString()) : QString();
}

int OnlineGameScreenModel::moveCount() const
{
    return int(controller()->model()->game().moves().size());
}

QString OnlineGameScreenModel::outcomeTitle() const
{
    const auto& m = m_client.match();
    // Having no match is treated as an unknown outcome, so both cases leave the switch and share
    // the neutral headline.
    switch (m ? outcomeForUser(*m) : SavedGame::Outcome::unknown) {
    case SavedGame::Outcome::win: return qtr("Siz yutdingiz!");
    case SavedGame::Outcome::loss: return qtr("Siz yutqazdingiz");
    case SavedGame::Outcome::draw: return qtr("Durang");
    case SavedGame::Outcome::unknown: break;
    }
    return qtr("O'yin tugadi");
}

QVariantMap OnlineGameScreenModel::versusMe() const
{
    const auto& m = m_client.match();
    return m ? onlineVersusPlayer(*m, m->side) : QVariantMap();
}

QVariantMap OnlineGameScreenModel::versusOpponent() const
{
    const auto& m = m_client.match();
    return m ? onlineVersusPlayer(*m, m->opponentSide()) : QVariantMap();
}

QVariantList OnlineGameScreenModel::statItems() const
{
    // The result card's tiles, chosen as for a local game.
    ClassificationCounts counts;
    // Kept in a local so that begin and end come from the same map. Keys that name no
    // classification are skipped.
    const QVariantMap named = controller()->reviewCounts();
    for (auto it = named.begin(); it != named.end(); ++it)
        if (const auto classification = moveClassificationFromString(stdstr(it.key())))
            counts[*classification] = it.value().toInt();
    return GameOverSummary::statItemList(counts);
}

QVariantMap OnlineGameScreenModel::player(int color) const
{
    const auto& m = m_client.match();
    return m ? onlinePlayerRow(*m, sideOf(color)) : QVariantMap();
}

QVariantList OnlineGameScreenModel::capturedPieces(int color) const
{
    return onlineCapturedPieces(controller()->model()->position(), sideOf(color));
}

int OnlineGameScreenModel::materialAdvantage(int color) const
{
    // The namespace is spelled out to reach the free function; the bare name would find this
    // member instead.
    return tolvera::materialAdvantage(controller()->model()->position(), pieceColor(sideOf(color)));
}

} // namespace tolvera

#include "moc_online_game_screen_model.cpp"
