#include "app/analysis/analysis_board_controller.h"

#include "app/history/player_summary.h"
#include "common/language.h"

#include <algorithm>

namespace tolvera {

AnalysisBoardController::AnalysisBoardController(QObject* parent)
    : QObject(parent), m_board(new BoardModel(Game(), this))
{
    // Moves played by hand change the board's line, and with it the label and the step limits.
    connect(m_board, &BoardModel::gameChanged, this, &AnalysisBoardController::plyChanged);
}

AnalysisBoardController::~AnalysisBoardController() = default;

QString AnalysisBoardController::whiteName() const
{
    return m_loaded ? m_loaded->white.name : qtr("Oq");
}

QString AnalysisBoardController::blackName() const
{
    return m_loaded ? m_loaded->black.name : qtr("Qora");
}

QVariantMap AnalysisBoardController::whitePlayer() const
{
    return PlayerSummary(whiteName(), hasWhiteRating() ? whiteRating() : 0).toVariantMap();
}

QVariantMap AnalysisBoardController::blackPlayer() const
{
    return PlayerSummary(blackName(), hasBlackRating() ? blackRating() : 0).toVariantMap();
}

QString AnalysisBoardController::resultText() const
{
    if (!m_loaded || !m_loaded->game.outcome())
        return {};
    return qstr(toString(m_loaded->game.outcome()->result));
}

int AnalysisBoardController::lastPly() const
{
    return int(m_loaded ? m_loaded->game.moves().size() : m_board->game().moves().size());
}

QString AnalysisBoardController::plyLabel() const
{
    if (m_loaded && !m_loaded->game.moves().empty()) {
        if (m_currentPly == 0)
            return qtr("Boshlang'ich pozitsiya");
        const int index = m_currentPly - 1;
        return QString::number(index / 2 + 1) + (m_currentPly % 2 == 1 ? QStringLiteral(". ") : QStringLiteral("... "))
            + qstr(m_loaded->game.sanMoves()[std::size_t(index)]) + QStringLiteral("  (")
            + QString::number(m_currentPly) + QStringLiteral(" / ") + QString::number(m_loaded->game.moves().size())
            + u')';
    }
    const std::size_t played = m_board->game().moves().size();
    if (played > 0)
        return qtr("{0} ta yurish qilingan", played);
    return qtr("Boshlang'ich pozitsiya");
}

void AnalysisBoardController::showGame(ImportedGame game)
{
    const int plies = int(game.game.moves().size());
    m_board->setGame(game.game);
    m_loaded = std::move(game);
    emit loadedGameChanged();
    setCurrentPly(plies);
    emit plyChanged();
}

void AnalysisBoardController::resetToStart()
{
    const bool hadGame = m_loaded.has_value();
    m_loaded.reset();
    m_board->setGame(Game());
    if (hadGame)
        emit loadedGameChanged();
    setCurrentPly(0);
    emit plyChanged();
}

void AnalysisBoardController::forgetLoadedGame()
{
    if (!m_loaded)
        return;
    m_loaded.reset();
    emit loadedGameChanged();
    emit plyChanged();
}

void AnalysisBoardController::goToPly(int ply)
{
    // Each step replays from the start of the source; a copy is taken since setGame replaces it.
    const Game source = m_loaded ? m_loaded->game : m_board->game();
    if (!m_loaded && source.moves().empty())
        return;
    const int target = std::clamp(ply, 0, int(source.moves().size()));
    Game game(source.startingPosition());
    for (int i = 0; i < target; ++i) {
        // Only legality counts, as when the record was read: a game that went on past a claimable
        // draw (repetition, fifty moves) must replay in full.
        try {
            game.replay(source.moves()[std::size_t(i)]);
        } catch (const GameError&) {
            // A move the copy refuses is skipped; the replay goes on.
        }
    }
    game.setOutcome(game.ruleOutcome());
    setCurrentPly(target);
    m_board->setGame(std::move(game));
    emit plyChanged();
}

void AnalysisBoardController::flip()
{
    m_board->flip(true);
}

void AnalysisBoardController::setCurrentPly(int ply)
{
    m_currentPly = ply;
}

} // namespace tolvera

#include "moc_analysis_board_controller.cpp"
