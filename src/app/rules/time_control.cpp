/*
 * Labels, estimates and classifies a time control, and names the rating categories.
 */
#include "app/rules/time_control.h"

#include "common/language.h"

namespace tolvera {

QString TimeControl::label() const
{
    return QString::number(minutes) + u'+' + QString::number(increment);
}

std::int64_t TimeControl::estimateMs() const
{
    // Forty increments of 1,000 ms make the factor 40,000: 3+2 gives 180,000 + 80,000 = 260,000
    // ms. The casts come before the multiplication, so the products are already 64-bit.
    return std::int64_t(minutes) * 60'000 + std::int64_t(increment) * 40'000;
}

RatingCategory TimeControl::category() const
{
    return ratingCategory(qint64(minutes) * 60'000, qint64(increment) * 1'000);
}

const std::array<TimeControl, 8>& TimeControl::presets()
{
    static const std::array<TimeControl, 8> list{
        {{1, 0}, {2, 1}, {3, 0}, {3, 2}, {5, 0}, {10, 0}, {15, 10}, {30, 0}}};
    return list;
}

QString categoryTitle(RatingCategory category)
{
    switch (category) {
    case RatingCategory::bullet: return qtr("Bullet");
    case RatingCategory::blitz: return qtr("Blits");
    case RatingCategory::rapid: return qtr("Rapid");
    case RatingCategory::classical: return qtr("Klassik");
    }
    // Reached only by a value outside the four enumerators.
    return {};
}

} // namespace tolvera
