#include "app/history/review_request.h"

#include "content/game_importer.h"
#include "content/import_servers.h"

namespace tolvera {

ReviewRequest ReviewRequest::make(Game game, PlayerSummary white, PlayerSummary black, PieceColor userColor,
                                  Origin origin, std::optional<QString> caption)
{
    return {QUuid::createUuid(), std::move(game), std::move(white), std::move(black), userColor, origin,
            std::move(caption)};
}

ReviewRequest ReviewRequest::fromImported(const ImportedGame& imported, const ImportServers& servers)
{
    QString caption = imported.source.label(servers);
    if (imported.date)
        caption += QStringLiteral(" · ") + *imported.date;
    return make(imported.game, PlayerSummary(imported.white.name, imported.white.rating.value_or(0)),
                PlayerSummary(imported.black.name, imported.black.rating.value_or(0)), PieceColor::white,
                Origin::imported, caption);
}

Game replayedGame(const Game& game, int ply)
{
    Game copy(game.startingPosition());
    const auto& moves = game.moves();
    const std::size_t count = ply < 0 ? 0 : std::min(moves.size(), std::size_t(ply) + 1);
    for (std::size_t i = 0; i < count; ++i) {
        // Replaying, not playing: a record may go on past a draw the players did not claim, and
        // stopping there would put later plies on the wrong position.
        try {
            copy.replay(moves[i]);
        } catch (const GameError&) {
        }
    }
    copy.setOutcome(copy.ruleOutcome());
    return copy;
}

} // namespace tolvera
