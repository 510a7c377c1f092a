/*
 * A missing ratings map and a missing category key both yield the same fresh starting record.
 */
#include "protocol/account_info.h"

namespace tolvera {

RatingInfo AccountInfo::rating(RatingCategory category) const
{
    if (ratings) {
        const auto it = ratings->constFind(rawText(category));
        if (it != ratings->constEnd())
            return *it;
    }
    return RatingInfo{RatingInfo::initialRating, 0, 0, 0, 0};
}

} // namespace tolvera
