#pragma once

#include "app/history/player_summary.h"
#include "engine/bot_player.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace tolvera {

enum class CoachTier { casual, balanced, challenging };

inline constexpr std::array<CoachTier, 3> allCoachTiers{CoachTier::casual, CoachTier::balanced,
                                                        CoachTier::challenging};

// "Oddiy", "Muvozanatli", "Murakkab": the untranslated raw value.
[[nodiscard]] QString rawValue(CoachTier tier);
// Exactly one of the three raw values; nothing for anything else, also in another letter case.
[[nodiscard]] std::optional<CoachTier> coachTierFromRaw(const QString& raw);
[[nodiscard]] QString title(CoachTier tier);
[[nodiscard]] QString subtitle(CoachTier tier);

// One strength of the coach: how it is presented, how its engine plays and how picky its comments are.
struct CoachProfile {
    QString id;
    QString name;
    QString levelName;
    CoachTier tier = CoachTier::casual;
    QString title;
    int elo = 0;
    QString blurb;
    QString intro;
    int minSeverity = 3; // 1 inaccuracies and worse, 2 mistakes and misses and worse, 3 blunders only
    BotStrength strength;
    Tint tint;

    // The ten profiles, weakest first, translated into the current language on every call.
    [[nodiscard]] static std::vector<CoachProfile> all();
    // The first profile of the tier; the first profile when none has it.
    [[nodiscard]] static CoachProfile profileFor(CoachTier tier);

    friend bool operator==(const CoachProfile&, const CoachProfile&) = default;
};

} // namespace tolvera
