/*
 * Derives what the app shows and stores about a game from two things: its mode, a variant of
 * Local, Bot or Coach, and its optional time control. Each method asks the variant which case it
 * holds and treats the remaining case as the default. playerSummary builds on opponent and
 * userColor, which are empty for Local, so it has to deal with Local first.
 */
#include "app/play/game_setup.h"

#include "common/language.h"

namespace tolvera {

GameSetup::GameSetup(std::optional<TimeControl> timeControl, Mode mode)
    : timeControl(timeControl), mode(std::move(mode)), m_id(QUuid::createUuid())
{
}

std::optional<EngineOpponent> GameSetup::opponent() const
{
    if (const auto* bot = std::get_if<Bot>(&mode)) {
        const BotLevel& level = bot->level;
        // The empty coach field is what tells a bot game from a coach game once both are an
        // EngineOpponent.
        return EngineOpponent{qtr("Bot") + QStringLiteral(" · ") + level.name,
                              level.elo,
                              level.strength,
                              bot->userColor,
                              std::nullopt,
                              qtr("Botga qarshi · {0}", level.name),
                              qtr("~{0} Elo · reytingsiz", level.elo)};
    }
    if (const auto* coach = std::get_if<Coach>(&mode)) {
        const CoachProfile& profile = coach->profile;
        return EngineOpponent{profile.name,
                              profile.elo,
                              profile.strength,
                              coach->userColor,
                              profile,
                              qtr("Ustoz bilan · {0}", profile.levelName),
                              qtr("{0} · ~{1} Elo", title(profile.tier), profile.elo)};
    }
    return std::nullopt;
}

QString GameSetup::eventName() const
{
    // Plain literals, not qtr: the text goes into stored records and must stay the same when the
    // interface language changes.
    if (std::holds_alternative<Coach>(mode))
        return QStringLiteral("Ustoz");
    if (std::holds_alternative<Local>(mode))
        return QStringLiteral("Bir taxtada");
    return QStringLiteral("Botga qarshi");
}

QString GameSetup::modeTitle() const
{
    // The clock shows up in the title of a Local game alone; the other modes are named by their
    // opponent.
    if (std::holds_alternative<Local>(mode)) {
        if (!timeControl)
            return qtr("Erkin o'yin");
        return categoryTitle(timeControl->category()) + QStringLiteral(" · ") + timeControl->label();
    }
    if (std::holds_alternative<Coach>(mode))
        return qtr("Ustoz bilan");
    return qtr("Botga qarshi");
}

std::optional<RatingCategory> GameSetup::ratingCategory() const
{
    if (!timeControl)
        return std::nullopt;
    return timeControl->category();
}

std::optional<PieceColor> GameSetup::userColor() const
{
    if (const auto* bot = std::get_if<Bot>(&mode))
        return bot->userColor;
    if (const auto* coach = std::get_if<Coach>(&mode))
        return coach->userColor;
    return std::nullopt;
}

PlayerSummary GameSetup::playerSummary(PieceColor color, const PlayerSummary& user) const
{
    // Both sides are anonymous here, with rating 0, and the user's own summary is not used.
    if (std::holds_alternative<Local>(mode)) {
        if (color == PieceColor::white)
            return {qtr("Oq o'yinchi"), 0, {}, Tint::rgb(138, 147, 166), std::nullopt};
        return {qtr("Qora o'yinchi"), 0, {}, Tint::rgb(42, 46, 55), std::nullopt};
    }
    // Local has returned above, so userColor() holds a value and can be dereferenced.
    if (color == *userColor())
        return user;
    if (const auto* coach = std::get_if<Coach>(&mode))
        return {coach->profile.name, coach->profile.elo, coachFlag, coach->profile.tint, std::nullopt};
    // Just Bot is left at this point, so opponent() cannot be empty.
    const auto engine = *opponent();
    return {engine.name, engine.elo, botFlag, Tint::rgb(59, 74, 99), std::nullopt};
}

QString panelTabTitle(PanelTab tab)
{
    return tab == PanelTab::moves ? qtr("Yurishlar") : qtr("Sozlamalar");
}

} // namespace tolvera
