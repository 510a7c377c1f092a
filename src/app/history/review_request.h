#pragma once

#include "app/history/player_summary.h"
#include "core/game.h"

#include <QMetaType>
#include <QString>
#include <QUuid>

#include <optional>

namespace tolvera {

struct ImportedGame;
struct ImportServers;

// What a screen hands over when the user asks for the engine review of a game. Every request has a
// new id, so every request opens a review with fresh state, also for the same game.
struct ReviewRequest {
    // played: the practice takes only the user's moves; imported: the moves of both sides.
    enum class Origin { played, imported };

    QUuid id;
    Game game;
    PlayerSummary white;
    PlayerSummary black;
    PieceColor userColor = PieceColor::white;
    Origin origin = Origin::played;
    std::optional<QString> caption;

    [[nodiscard]] static ReviewRequest make(Game game, PlayerSummary white, PlayerSummary black, PieceColor userColor,
                                            Origin origin, std::optional<QString> caption = std::nullopt);
    // Names as imported, ratings 0 when missing, White's view; caption "Lichess · 2024.01.31".
    [[nodiscard]] static ReviewRequest fromImported(const ImportedGame& imported, const ImportServers& servers);

    bool operator==(const ReviewRequest&) const = default;
};

// A copy of the game from its starting position through move index ply (-1: no move; at or past
// the last index: every move). Unplayable moves are skipped. The copy's outcome is only what the
// rules say about its last position: a resignation or a server's result is not carried over.
[[nodiscard]] Game replayedGame(const Game& game, int ply);

} // namespace tolvera

Q_DECLARE_METATYPE(tolvera::ReviewRequest)
