#pragma once

#include "protocol/wire_fields.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>
#include <string_view>
#include <tuple>

namespace tolvera {

// The league ladder, lowest first; the built-in comparisons follow the ladder.
enum class LeagueTier { pawn, knight, bishop, rook, queen, king };

constexpr std::array<std::string_view, 6> wireNames(LeagueTier)
{
    return {"pawn", "knight", "bishop", "rook", "queen", "king"};
}

inline constexpr std::array<LeagueTier, 6> orderedLeagueTiers = allCases<LeagueTier>();

[[nodiscard]] constexpr int tierIndex(LeagueTier tier)
{
    return static_cast<int>(tier);
}

[[nodiscard]] constexpr std::optional<LeagueTier> nextTier(LeagueTier tier)
{
    const auto i = std::size_t(tierIndex(tier)) + 1;
    if (i >= orderedLeagueTiers.size())
        return std::nullopt;
    return orderedLeagueTiers[i];
}

// Why a finished game did not count for the league.
enum class LeagueSkip { notRegistered, opponentNotRegistered, alreadyBeaten, tooShort, opponentTooLow, notAWin };

constexpr std::array<std::string_view, 6> wireNames(LeagueSkip)
{
    return {"notRegistered", "opponentNotRegistered", "alreadyBeaten", "tooShort", "opponentTooLow", "notAWin"};
}

struct LeagueOpponent
{
    QString userID;
    QString displayName;
    std::optional<QString> country;
    std::optional<QString> avatar;
    QString gameID;
    double at = 0; // seconds since 1970

    static constexpr auto wireFields()
    {
        return std::tuple{wireField("userID", &LeagueOpponent::userID),
                          wireField("displayName", &LeagueOpponent::displayName),
                          wireField("country", &LeagueOpponent::country),
                          wireField("avatar", &LeagueOpponent::avatar),
                          wireField("gameID", &LeagueOpponent::gameID),
                          wireField("at", &LeagueOpponent::at)};
    }
};

struct LeagueInfo
{
    LeagueTier tier = LeagueTier::pawn;
    QList<LeagueOpponent> beaten;
    qint64 crowns = 0;
    QMap<QString, double> reachedAt; // keyed by tier raw text

    // Entries, not distinct users.
    [[nodiscard]] qint64 progress() const { return beaten.size(); }
    [[nodiscard]] bool hasBeaten(const QString& userID) const;

    static constexpr auto wireFields()
    {
        return std::tuple{wireField("tier", &LeagueInfo::tier), wireField("beaten", &LeagueInfo::beaten),
                          wireField("crowns", &LeagueInfo::crowns),
                          wireField("reachedAt", &LeagueInfo::reachedAt)};
    }
};

struct LeagueKing
{
    QString userID;
    QString displayName;
    std::optional<QString> country;
    std::optional<QString> avatar;
    qint64 crowns = 0;
    double reachedAt = 0;

    static constexpr auto wireFields()
    {
        return std::tuple{wireField("userID", &LeagueKing::userID),
                          wireField("displayName", &LeagueKing::displayName),
                          wireField("country", &LeagueKing::country), wireField("avatar", &LeagueKing::avatar),
                          wireField("crowns", &LeagueKing::crowns),
                          wireField("reachedAt", &LeagueKing::reachedAt)};
    }
};

struct LeagueEntry
{
    qint64 rank = 0;
    QString userID;
    QString displayName;
    std::optional<QString> country;
    std::optional<QString> avatar;
    LeagueTier tier = LeagueTier::pawn;
    qint64 progress = 0;
    qint64 crowns = 0;

    static constexpr auto wireFields()
    {
        return std::tuple{wireField("rank", &LeagueEntry::rank),
                          wireField("userID", &LeagueEntry::userID),
                          wireField("displayName", &LeagueEntry::displayName),
                          wireField("country", &LeagueEntry::country),
                          wireField("avatar", &LeagueEntry::avatar),
                          wireField("tier", &LeagueEntry::tier),
                          wireField("progress", &LeagueEntry::progress),
                          wireField("crowns", &LeagueEntry::crowns)};
    }
};

struct LeagueRules
{
    qint64 winsPerTier = 0;
    qint64 minPlies = 0;
    qint64 maxTierGap = 0;

    // A higher opponent always counts; a lower one within maxTierGap tiers.
    [[nodiscard]] bool allowsOpponent(LeagueTier opponent, LeagueTier player) const
    {
        // Clamped so that no gap, however absurd, overflows; six tiers need no more.
        const qint64 gap = maxTierGap < -8 ? -8 : (maxTierGap > 8 ? 8 : maxTierGap);
        return tierIndex(opponent) >= tierIndex(player) - gap;
    }

    static constexpr auto wireFields()
    {
        return std::tuple{wireField("winsPerTier", &LeagueRules::winsPerTier),
                          wireField("minPlies", &LeagueRules::minPlies),
                          wireField("maxTierGap", &LeagueRules::maxTierGap)};
    }
};

} // namespace tolvera
