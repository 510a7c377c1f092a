/*
 * Represents a chess game as the server reports it: players, time control, moves, clocks and open
 * offers. GameSnapshot nests TimeSetting for the agreed control and ClockState for the time left,
 * so the two must not be confused. The enums map to wire texts through wireNames() overloads, the
 * structs through wireFields(). Side ties it together, as it picks a clock, the player's colour
 * and the author of an offer.
 */
#pragma once

#include "protocol/league_info.h"
#include "protocol/rating_info.h"
#include "protocol/wire_fields.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>
#include <string_view>
#include <tuple>

namespace tolvera {

// Side has no random value; that choice exists only in ColorPreference, before a game has settled
// its colours.
enum class Side { white, black };

constexpr std::array<std::string_view, 2> wireNames(Side)
{
    return {"white", "black"};
}

// The colour the creator of an invitation asks for.
enum class ColorPreference { white, black, random };

constexpr std::array<std::string_view, 3> wireNames(ColorPreference)
{
    return {"white", "black", "random"};
}

enum class EndReason {
    checkmate,
    stalemate,
    insufficientMaterial,
    threefoldRepetition,
    fiftyMoveRule,
    resignation,
    timeout,
    agreement,
    abandonment,
    aborted,
};

// Ten enumerators and ten texts in the same order. Change both lists and the size together.
constexpr std::array<std::string_view, 10> wireNames(EndReason)
{
    return {"checkmate", "stalemate", "insufficientMaterial", "threefoldRepetition", "fiftyMoveRule",
            "resignation", "timeout", "agreement", "abandonment", "aborted"};
}

struct TimeSetting
{
    // fromMinutes() fills the struct by position, so this member must stay ahead of incrementMs;
    // for 3+2 it holds 180000.
    qint64 baseMs = 0;
    // label() divides by 1000 and drops the remainder: 1500 is shown as 1.
    qint64 incrementMs = 0;

    // minutes x 60000 and seconds x 1000 (saturating instead of overflowing).
    [[nodiscard]] static TimeSetting fromMinutes(qint64 minutes, qint64 incrementSeconds);
    // "3+2", "0.5+0": minutes (one decimal when fractional, always a '.'), then whole increment seconds.
    [[nodiscard]] QString label() const;

    static constexpr auto wireFields()
    {
        return std::tuple{wireField("baseMs", &TimeSetting::baseMs),
                          wireField("incrementMs", &TimeSetting::incrementMs)};
    }
};

struct ClockState
{
    qint64 whiteMs = 0;
    qint64 blackMs = 0;
    std::optional<Side> running; // absent when neither clock runs

    // Returns the stored value and subtracts nothing for time elapsed since then, even when that
    // side's clock is running.
    [[nodiscard]] qint64 milliseconds(Side side) const { return side == Side::white ? whiteMs : blackMs; }

    static constexpr auto wireFields()
    {
        return std::tuple{wireField("whiteMs", &ClockState::whiteMs), wireField("blackMs", &ClockState::blackMs),
                          wireField("running", &ClockState::running)};
    }
};

// The whole state of one game as the server sends it.
struct GameSnapshot
{
    QString gameID;
    QString whiteName;
    QString blackName;
    // White by default, so it means nothing until the snapshot has been filled.
    Side yourSide = Side::white;
    TimeSetting time;
    // From the standard start White moves first, so an even count means White is to move: after
    // "e2e4" and "e7e5" it is White's turn again.
    QList<QString> moves; // UCI move texts from the standard start
    ClockState clocks;
    // Names the side that made the offer; compare it with yourSide to tell an own offer from one
    // awaiting an answer.
    std::optional<Side> drawOfferedBy;
    std::optional<QString> whiteCountry;
    std::optional<QString> blackCountry;
    std::optional<QString> whiteAvatar;
    std::optional<QString> blackAvatar;
    std::optional<RatingInfo> whiteRating;
    std::optional<RatingInfo> blackRating;
    // Three states: rated, unrated, or not stated. Test for presence before reading the value.
    std::optional<bool> rated;
    std::optional<Side> takebackOfferedBy;
    std::optional<LeagueTier> whiteTier;
    std::optional<LeagueTier> blackTier;
    std::optional<QString> whiteUsername;
    std::optional<QString> blackUsername;

    static constexpr auto wireFields()
    {
        using S = GameSnapshot;
        // White and black details are separate keys, so a new per-player field needs two members
        // and two entries here.
        return std::tuple{wireField("gameID", &S::gameID),
                          wireField("whiteName", &S::whiteName),
                          wireField("blackName", &S::blackName),
                          wireField("yourSide", &S::yourSide),
                          wireField("time", &S::time),
                          wireField("moves", &S::moves),
                          wireField("clocks", &S::clocks),
                          wireField("drawOfferedBy", &S::drawOfferedBy),
                          wireField("whiteCountry", &S::whiteCountry),
                          wireField("blackCountry", &S::blackCountry),
                          wireField("whiteAvatar", &S::whiteAvatar),
                          wireField("blackAvatar", &S::blackAvatar),
                          wireField("whiteRating", &S::whiteRating),
                          wireField("blackRating", &S::blackRating),
                          wireField("rated", &S::rated),
                          wireField("takebackOfferedBy", &S::takebackOfferedBy),
                          wireField("whiteTier", &S::whiteTier),
                          wireField("blackTier", &S::blackTier),
                          wireField("whiteUsername", &S::whiteUsername),
                          wireField("blackUsername", &S::blackUsername)};
    }
};

} // namespace tolvera
