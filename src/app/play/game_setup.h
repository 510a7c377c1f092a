#pragma once

#include "app/engineservice/bot_level.h"
#include "app/rules/coach_profile.h"
#include "app/history/player_summary.h"
#include "app/rules/time_control.h"
#include "core/piece.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

namespace tolvera {

// The engine side of a bot or coach game, with the texts the screen shows for it.
struct EngineOpponent {
    QString name;
    int elo = 0;
    BotStrength strength;
    PieceColor userColor = PieceColor::white;
    std::optional<CoachProfile> coach;
    QString title;
    QString subtitle;

    friend bool operator==(const EngineOpponent&, const EngineOpponent&) = default;
};

// What a local game is: an identity, an optional clock and whom the user plays.
struct GameSetup {
    struct Local {
        friend bool operator==(const Local&, const Local&) = default;
    };
    struct Bot {
        BotLevel level;
        PieceColor userColor = PieceColor::white;
        friend bool operator==(const Bot&, const Bot&) = default;
    };
    struct Coach {
        CoachProfile profile;
        PieceColor userColor = PieceColor::white;
        friend bool operator==(const Coach&, const Coach&) = default;
    };
    using Mode = std::variant<Local, Bot, Coach>;

    // A fresh id every time, also for a rematch.
    explicit GameSetup(std::optional<TimeControl> timeControl = std::nullopt, Mode mode = Local{});

    [[nodiscard]] const QUuid& id() const { return m_id; }
    std::optional<TimeControl> timeControl;
    Mode mode;

    // The same time control and mode under a new id.
    [[nodiscard]] GameSetup rematch() const { return GameSetup(timeControl, mode); }

    // Nothing for two players on one board.
    [[nodiscard]] std::optional<EngineOpponent> opponent() const;
    // Untranslated: the stored game's kind and its PGN Event tag.
    [[nodiscard]] QString eventName() const;
    // The spoken title of the game screen, translated.
    [[nodiscard]] QString modeTitle() const;
    [[nodiscard]] std::optional<RatingCategory> ratingCategory() const;
    // How a side is shown; `user` is the app user's own summary for this game's rating category.
    [[nodiscard]] PlayerSummary playerSummary(PieceColor color, const PlayerSummary& user) const;
    // The colour the user plays; nothing on one board.
    [[nodiscard]] std::optional<PieceColor> userColor() const;

    friend bool operator==(const GameSetup&, const GameSetup&) = default;

private:
    QUuid m_id;
};

// The tabs of the game screen's side panel.
enum class PanelTab { moves, info };
[[nodiscard]] QString panelTabTitle(PanelTab tab);

} // namespace tolvera
