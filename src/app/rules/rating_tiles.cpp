/*
 * Turns an account's ratings, or their absence, into the tiles, in the order of one table that
 * pairs each category with its translatable word.
 */
#include "app/rules/rating_tiles.h"

#include "common/language.h"

#include <array>
#include <string_view>
#include <utility>

namespace tolvera {

namespace {

constexpr std::array<std::pair<RatingCategory, std::string_view>, 4> categoryNames{{
    {RatingCategory::bullet, "Bullet"},
    {RatingCategory::blitz, "Blits"},
    {RatingCategory::rapid, "Rapid"},
    {RatingCategory::classical, "Klassik"},
}};

} // namespace

QList<RatingTile> ratingTiles(const std::optional<AccountInfo>& account)
{
    QList<RatingTile> tiles;
    for (const auto& [category, name] : categoryNames) {
        RatingTile tile{category, qtr(name), QStringLiteral("—"), !account};
        if (account) {
            const RatingInfo rating = account->rating(category);
            // An account with fewer than provisionalGames games gets a question mark, so 1500
            // shows as "1500?"; at exactly that count the number stands alone.
            tile.value = QString::number(rating.rating) + (rating.games < RatingInfo::provisionalGames ? QStringLiteral("?") : QString());
        }
        tiles.append(tile);
    }
    return tiles;
}

} // namespace tolvera
