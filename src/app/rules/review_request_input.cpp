/*
 * Sorts the input by its type and reduces each accepted form to a ReviewRequest. The two exact
 * types are tested first; the map route comes last because it takes whatever converts to a map.
 * Input that fits none of them gives an empty result.
 */
#include "app/rules/review_request_input.h"

#include "app/rules/review_hand_off.h"
#include "common/text.h"
#include "core/pgn.h"

namespace tolvera {
namespace {

PlayerSummary summaryOf(const PlayerInfo& player)
{
    return PlayerSummary(player.name, player.rating.value_or(0));
}

ReviewRequest::Origin originOf(ReviewHandOff::Origin origin)
{
    return origin == ReviewHandOff::Origin::imported ? ReviewRequest::Origin::imported : ReviewRequest::Origin::played;
}

std::optional<ReviewRequest> fromMap(const QVariantMap& map)
{
    // Declared outside the try so that the parsed game outlives it. Only a PGNError becomes an
    // empty result; another exception would pass through to the caller.
    std::optional<Game> game;
    try {
        game = PGN::parse(stdstr(map.value(QStringLiteral("pgn")).toString())).game;
    } catch (const PGNError&) {
        return std::nullopt;
    }
    const auto origin = map.value(QStringLiteral("origin")).toString() == u"imported" ? ReviewRequest::Origin::imported
                                                                                      : ReviewRequest::Origin::played;
    const auto caption = map.value(QStringLiteral("caption")).toString();
    // The map has no ratings, so both players get 0, as summaryOf gives an unrated player. A
    // userColor that is missing or not a number reads as 0, hence White.
    return ReviewRequest::make(std::move(*game), PlayerSummary(map.value(QStringLiteral("white")).toString(), 0),
                               PlayerSummary(map.value(QStringLiteral("black")).toString(), 0),
                               map.value(QStringLiteral("userColor")).toInt() == 1 ? PieceColor::black
                                                                                   : PieceColor::white,
                               origin, caption.isEmpty() ? std::nullopt : std::optional<QString>(caption));
}

} // namespace

std::optional<ReviewRequest> reviewRequestFrom(const QVariant& input)
{
    if (input.metaType() == QMetaType::fromType<ReviewRequest>())
        return input.value<ReviewRequest>();
    if (input.metaType() == QMetaType::fromType<ReviewHandOff>()) {
        const auto handOff = input.value<ReviewHandOff>();
        // The hand-off already holds the game, so its PGN text is not parsed again.
        return ReviewRequest::make(handOff.game, summaryOf(handOff.white), summaryOf(handOff.black), handOff.userColor,
                                   originOf(handOff.origin), handOff.caption);
    }
    if (input.canConvert<QVariantMap>())
        return fromMap(input.toMap());
    return std::nullopt;
}

} // namespace tolvera
