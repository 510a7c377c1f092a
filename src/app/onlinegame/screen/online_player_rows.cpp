/*
 * Turns a match or a position into the plain maps and lists that QML can read. The identity row
 * and the versus intro take a side's name and avatar through the same helpers, so both show the
 * same tint and initials. Values the match lacks become an empty string, or -1 for the tier.
 */
#include "online_player_rows.h"

#include "app/rules/country_list.h"
#include "app/history/player_summary.h"
#include "app/rules/captured_pieces.h"
#include "protocol/country_codes.h"
#include "protocol/league_info.h"

namespace tolvera {

namespace {

QVariantMap avatarOf(const QString& name, const std::optional<QString>& avatar)
{
    // Built just to work out the initials, so the fields between name and avatar get empty values.
    const PlayerSummary summary(name, 0, {}, std::nullopt, avatar);
    return {{QStringLiteral("name"), name},
            {QStringLiteral("tint"), PlayerSummary::tintFor(name)},
            {QStringLiteral("initials"), summary.initials()},
            {QStringLiteral("avatar"), avatar.value_or(QString())}};
}

// Returns a reference into the match, which must therefore outlive its use.
const QString& nameOf(const OnlineMatch& match, Side side)
{
    return side == Side::white ? match.whiteName : match.blackName;
}

} // namespace

QString onlineRatingText(const std::optional<RatingInfo>& rating)
{
    if (!rating)
        return {};
    // The mark depends on the games played, not on the rating: 1480 reads "1480?" below the limit
    // and "1480" from exactly the limit on.
    return QString::number(rating->rating) + (rating->games < RatingInfo::provisionalGames ? QStringLiteral("?") : QString());
}

QVariantMap onlinePlayerRow(const OnlineMatch& match, Side side)
{
    const QString& name = nameOf(match, side);
    const std::optional<QString>& country = match.country(side);
    const QString flag = CountryCodes::flag(country).value_or(QString());
    const std::optional<LeagueTier> tier = match.tier(side);
    // The country is dereferenced only when a flag was found for it. Disconnected can be true just
    // for the opponent of an unfinished match: if the user is white and the opponent drops,
    // black's row has it and white's does not.
    return {{QStringLiteral("name"), name},
            {QStringLiteral("rating"), onlineRatingText(match.rating(side))},
            {QStringLiteral("flag"), flag},
            {QStringLiteral("countryName"), flag.isEmpty() ? QString() : CountryList::name(*country)},
            {QStringLiteral("tier"), tier ? tierIndex(*tier) : -1},
            {QStringLiteral("isUser"), side == match.side},
            {QStringLiteral("disconnected"), side != match.side && !match.result && !match.opponentConnected},
            {QStringLiteral("player"), avatarOf(name, match.avatar(side))}};
}

QVariantMap onlineVersusPlayer(const OnlineMatch& match, Side side)
{
    const QString& name = nameOf(match, side);
    const std::optional<RatingInfo>& rating = match.rating(side);
    QVariantMap player = avatarOf(name, match.avatar(side));
    // The intro shows the bare number, without the provisional mark that the identity row adds.
    player.insert(QStringLiteral("detail"), rating ? QString::number(rating->rating) + QStringLiteral(" Elo") : QString());
    player.insert(QStringLiteral("color"), side == Side::white ? 0 : 1);
    return player;
}

QVariantList onlineCapturedPieces(const Position& position, Side side)
{
    QVariantList list;
    // The colour passed is that of the side that did the taking; enums become ints for QML.
    for (const Piece& piece : capturedPieces(position, pieceColor(side)))
        list.append(QVariantMap{{QStringLiteral("color"), int(piece.color)}, {QStringLiteral("kind"), int(piece.kind)}});
    return list;
}

} // namespace tolvera
