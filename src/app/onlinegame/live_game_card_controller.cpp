/*
 * Feeds the card for a game that is running on another device. The client's snapshot is the one
 * source: visibility and texts read it on each call, while the board is rebuilt from its moves
 * when the client reports a change. The rebuild comes before snapshotChanged, so listeners find
 * the board and the texts in step.
 */
#include "app/onlinegame/live_game_card_controller.h"

#include "common/language.h"
#include "core/errors.h"
#include "online/online_client.h"

namespace tolvera {

LiveGameCardController::LiveGameCardController(OnlineClient& client, QObject* parent)
    : QObject(parent), m_client(client), m_board(new BoardModel(Game(), false, false, this))
{
    m_board->setInteractiveSides({});
    connect(&client, &OnlineClient::liveGameElsewhereChanged, this, [this] {
        rebuildBoard();
        emit snapshotChanged();
    });
    // The client may already hold a snapshot, for which no signal would come.
    rebuildBoard();
}

// Replaying stops at the first move that cannot be read, is not legal or comes after the game's
// end, so the result is the position up to that point.
Game LiveGameCardController::replayed(const GameSnapshot& snapshot)
{
    Game game;
    for (const QString& uci : snapshot.moves) {
        const auto move = Move::fromUci(uci.toStdString());
        if (!move || game.isOver() || !game.position().isLegal(*move))
            break;
        game.play(*move);
    }
    return game;
}

void LiveGameCardController::rebuildBoard()
{
    const auto& snapshot = m_client.liveGameElsewhere();
    // The board keeps its last game when the snapshot goes; isVisible is false by then.
    if (!snapshot)
        return;
    m_board->setInteractiveSides({});
    m_board->setGame(replayed(*snapshot));
    m_board->setOrientation(snapshot->yourSide == Side::white ? PieceColor::white : PieceColor::black);
}

bool LiveGameCardController::isVisible() const
{
    return m_client.liveGameElsewhere().has_value();
}

QString LiveGameCardController::liveLine() const
{
    return qtr("BOSHQA QURILMADA O'YIN BORMOQDA");
}

QString LiveGameCardController::title() const
{
    const auto& s = m_client.liveGameElsewhere();
    if (!s)
        return {};
    const QString& opponent = s->yourSide == Side::white ? s->blackName : s->whiteName;
    // Whole minutes and seconds, remainders dropped: 600000 ms and 5000 ms read "10+5".
    const QString time = QString::number(s->time.baseMs / 60'000) + u'+' + QString::number(s->time.incrementMs / 1'000);
    return qtr("{0} bilan · {1}", opponent, time);
}

QString LiveGameCardController::subtitle() const
{
    const auto& s = m_client.liveGameElsewhere();
    if (!s)
        return {};
    // The list holds single moves of either side, so pairs are counted and an unfinished one
    // rounds up: 7 entries give 4.
    return qtr("{0} yurish o'ynaldi. Shu qurilmada davom ettirishingiz mumkin.",
               QString::number((s->moves.size() + 1) / 2));
}

QString LiveGameCardController::continueTitle() const
{
    return qtr("Shu yerda davom ettirish");
}

void LiveGameCardController::continueHere()
{
    m_client.followLiveGame();
}

} // namespace tolvera

#include "moc_live_game_card_controller.cpp"
