/*
 * Converts between the shell's loosely typed game map and a GameSetup. Reading takes the clock and
 * colour first, then branches on the mode and looks up the level or coach by id, so only known
 * opponents get through. The game's id is written to the map but not read back from it.
 */
#include "game_setup_map.h"


#include <QUuid>

namespace tolvera {

namespace {
PieceColor colorFrom(const QVariant& value)
{
    // Anything but 1 is white, including a missing value, which converts to 0.
    return value.toInt() == 1 ? PieceColor::black : PieceColor::white;
}

int colorValue(PieceColor color)
{
    return color == PieceColor::black ? 1 : 0;
}
} // namespace

std::optional<GameSetup> gameSetupFromMap(const QVariantMap& map)
{
    std::optional<TimeControl> timeControl;
    // Tells a missing value from a real 0, as both convert to 0. Minutes 5 with increment -3 give
    // a clock of 5 and 0; minutes -1 give none.
    bool hasMinutes = false;
    const int minutes = map.value(QStringLiteral("minutes")).toInt(&hasMinutes);
    if (hasMinutes && minutes >= 0)
        timeControl = TimeControl{minutes, std::max(0, map.value(QStringLiteral("increment")).toInt())};

    const QString mode = map.value(QStringLiteral("mode")).toString();
    const PieceColor color = colorFrom(map.value(QStringLiteral("color")));
    if (mode == u"local")
        return GameSetup(timeControl, GameSetup::Local{});
    if (mode == u"bot") {
        const QString id = map.value(QStringLiteral("level")).toString();
        for (const BotLevel& level : BotLevel::all()) {
            if (level.id == id)
                return GameSetup(timeControl, GameSetup::Bot{level, color});
        }
        return std::nullopt;
    }
    if (mode == u"coach") {
        const QString id = map.value(QStringLiteral("coach")).toString();
        const std::vector<CoachProfile> profiles = CoachProfile::all();
        for (const CoachProfile& profile : profiles) {
            if (profile.id == id)
                return GameSetup(timeControl, GameSetup::Coach{profile, color});
        }
        // A map with no coach id gets the first profile, while an id that matches no profile is
        // refused.
        if (id.isEmpty() && !profiles.empty())
            return GameSetup(timeControl, GameSetup::Coach{profiles.front(), color});
        return std::nullopt;
    }
    return std::nullopt;
}

QVariantMap gameSetupToMap(const GameSetup& setup)
{
    QVariantMap map{{QStringLiteral("id"), setup.id().toString(QUuid::WithoutBraces)}};
    // Without a clock both keys are left out, which gameSetupFromMap reads as no clock again.
    if (setup.timeControl) {
        map.insert(QStringLiteral("minutes"), setup.timeControl->minutes);
        map.insert(QStringLiteral("increment"), setup.timeControl->increment);
    }
    if (const auto* bot = std::get_if<GameSetup::Bot>(&setup.mode)) {
        map.insert(QStringLiteral("mode"), QStringLiteral("bot"));
        map.insert(QStringLiteral("level"), bot->level.id);
        map.insert(QStringLiteral("color"), colorValue(bot->userColor));
    } else if (const auto* coach = std::get_if<GameSetup::Coach>(&setup.mode)) {
        map.insert(QStringLiteral("mode"), QStringLiteral("coach"));
        map.insert(QStringLiteral("coach"), coach->profile.id);
        map.insert(QStringLiteral("color"), colorValue(coach->userColor));
    } else {
        map.insert(QStringLiteral("mode"), QStringLiteral("local"));
    }
    return map;
}

} // namespace tolvera
