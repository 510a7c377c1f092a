/*
 * Swaps the controller of a local game when the setup map changes and relays its signals outwards.
 * Setting the map builds a board and a controller on adapters owned by this model, wires the
 * signals, announces the change and only then retires the old controller. The controller works
 * through plain pointers to those adapters.
 */
#include "game_screen_model.h"

#include "app/history/review_request.h"
#include "app/engineservice/engine_service.h"
#include "app/play/local_game_controller.h"
#include "local_play_adapters.h"

#include "board/board_sounds.h"
#include "board/theme_settings.h"
#include "common/settings.h"
#include "game_setup_map.h"
#include "local_play_services.h"
#include "online/online_client.h"

namespace tolvera {

GameScreenModel::GameScreenModel(QObject* parent)
    : QObject(parent),
      m_engine(std::make_unique<EngineServiceGameSource>(localPlayEngine())),
      m_recorder(std::make_unique<HistoryGameRecorder>(localPlayHistory()))
{
    connect(&localPlayEngine(), &EngineService::reviewProgressChanged, this, &GameScreenModel::reviewProgressChanged);
}

double GameScreenModel::reviewProgress() const
{
    // An idle service has no progress value; -1 keeps that apart from a review at 0.
    return localPlayEngine().reviewProgress().value_or(-1.0);
}

// The controller goes before the adapters it points to.
GameScreenModel::~GameScreenModel()
{
    // Left to QObject's child cleanup, the controller would be deleted in the base destructor,
    // after the adapter members are gone.
    dropController();
}

LocalGameController* GameScreenModel::controller() const
{
    return qobject_cast<LocalGameController*>(m_controller.data());
}

QObject* GameScreenModel::controllerObject() const
{
    return m_controller;
}

void GameScreenModel::dropController()
{
    if (LocalGameController* current = controller()) {
        current->tearDown();
        delete current;
    }
}

void GameScreenModel::setSetup(const QVariantMap& setup)
{
    // The shell empties its game before the screen goes: keep what is shown until then.
    if (setup == m_setup || (setup.isEmpty() && m_controller))
        return;
    m_setup = setup;
    // The new game is in place before the old one goes, so the views never see none between.
    QPointer<LocalGameController> previous = controller();
    // Cleared first, so a map that yields no setup leaves no controller; the old one is still
    // retired below.
    m_controller = nullptr;
    if (const std::optional<GameSetup> game = gameSetupFromMap(setup)) {
        const ThemeSettings themes(localPlaySettings());
        auto* board = new BoardModel(Game(), themes.showsLegalMoves(), themes.premoveEnabled());
        // The one engine adapter is passed three times because it serves bot moves, evaluations
        // and reviews alike.
        LocalGameServices services{m_engine.get(), m_engine.get(), m_engine.get(), m_recorder.get(),
                                   &localPlayClock(), BoardFeedbackHub::shared()};
        auto* created = new LocalGameController(*game, board, services, nullptr, this);
        m_controller = created;
        connect(created, &LocalGameController::exitRequested, this, &GameScreenModel::exitRequested);
        connect(created, &LocalGameController::rematchRequested, this,
                [this](const GameSetup& next) { emit rematchRequested(gameSetupToMap(next)); });
        connect(created, &LocalGameController::reviewRequested, this, [this](const PlayedGameReview& played) {
            emit reviewRequested(QVariant::fromValue(ReviewRequest::make(
                played.game, played.white, played.black, played.userColor, ReviewRequest::Origin::played)));
        });
        const std::optional<RatingCategory> category = game->ratingCategory();
        // Runs once now and again on account changes. With the controller as context, the
        // connection ends when it is destroyed, so the captured pointer is not used after that.
        const auto showUser = [created, category] { created->setUserSummary(localPlayUser(category)); };
        showUser();
        connect(&localPlayAccountSource(), &OnlineClient::accountChanged, created, showUser);
    }
    emit controllerChanged();
    if (previous) {
        previous->tearDown();
        previous->disconnect(this);
        previous->setParent(nullptr);
        // Deletion waits for the event loop, since this setter may be running inside one of the
        // old controller's own signals, such as a rematch.
        previous->deleteLater();
    }
}

} // namespace tolvera

#include "moc_game_screen_model.cpp"
