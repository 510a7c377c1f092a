/*
 * Builds the two kinds of hand-off, one from an imported game and one from a line on a board. Both
 * write their PGN through the same helper from the players they store, so the text and the fields
 * agree. Only the import brings an event, a date and the source game along.
 */
#include "app/rules/review_hand_off.h"

#include "common/language.h"
#include "core/pgn.h"

namespace tolvera {

namespace {

QString exportPgn(const Game& game, const PlayerInfo& white, const PlayerInfo& black, const std::optional<QString>& event,
                  const std::optional<QString>& date)
{
    std::vector<PGNTag> tags{{"White", stdstr(white.name)}, {"Black", stdstr(black.name)}};
    // A missing value adds no tag at all instead of an empty one, so a board line, without
    // ratings, event or date, passes just White and Black.
    if (event)
        tags.push_back({"Event", stdstr(*event)});
    if (date)
        tags.push_back({"Date", stdstr(*date)});
    if (white.rating)
        tags.push_back({"WhiteElo", std::to_string(*white.rating)});
    if (black.rating)
        tags.push_back({"BlackElo", std::to_string(*black.rating)});
    return qstr(PGN::exportGame(game, tags));
}

} // namespace

ReviewHandOff ReviewHandOff::fromImported(const ImportedGame& game, const ImportServers& servers)
{
    ReviewHandOff handOff;
    handOff.game = game.game;
    handOff.white = game.white;
    handOff.black = game.black;
    handOff.pgn = exportPgn(game.game, game.white, game.black, game.event, game.date);
    handOff.userColor = PieceColor::white;
    handOff.origin = Origin::imported;
    QString caption = game.source.label(servers);
    // Without a date the caption is the source label alone, with no separator left hanging.
    if (game.date)
        caption += QStringLiteral(" \u00B7 ") + *game.date;
    handOff.caption = caption;
    handOff.imported = game;
    return handOff;
}

ReviewHandOff ReviewHandOff::boardLine(const Game& game, Origin origin, const QString& caption)
{
    ReviewHandOff handOff;
    handOff.game = game;
    handOff.white = PlayerInfo{qtr("Oq"), std::nullopt};
    handOff.black = PlayerInfo{qtr("Qora"), std::nullopt};
    handOff.pgn = exportPgn(game, handOff.white, handOff.black, std::nullopt, std::nullopt);
    handOff.userColor = PieceColor::white;
    handOff.origin = origin;
    handOff.caption = caption;
    return handOff;
}

} // namespace tolvera

#include "moc_review_hand_off.cpp"
