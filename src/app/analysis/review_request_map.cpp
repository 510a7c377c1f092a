/*
 * Flattens a hand-off into nested maps of plain values, passing both players through one helper
 * and turning enums into text.
 */
#include "app/analysis/review_request_map.h"

#include <QUuid>

namespace tolvera {

namespace {

QVariantMap playerMap(const PlayerInfo& player)
{
    return {{QStringLiteral("name"), player.name}, {QStringLiteral("rating"), player.rating.value_or(0)}};
}

} // namespace

QVariantMap reviewRequestMap(const ReviewHandOff& handOff)
{
    // Both enum tests are two-way: an origin other than imported reads as "played", a colour other
    // than white as "black".
    QVariantMap request{
        {QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
        {QStringLiteral("origin"),
         handOff.origin == ReviewHandOff::Origin::imported ? QStringLiteral("imported") : QStringLiteral("played")},
        {QStringLiteral("pgn"), handOff.pgn},
        {QStringLiteral("white"), playerMap(handOff.white)},
        {QStringLiteral("black"), playerMap(handOff.black)},
        {QStringLiteral("userColor"),
         handOff.userColor == PieceColor::white ? QStringLiteral("white") : QStringLiteral("black")},
    };
    // Without a caption the key is absent, not empty.
    if (handOff.caption)
        request.insert(QStringLiteral("caption"), *handOff.caption);
    return request;
}

} // namespace tolvera
