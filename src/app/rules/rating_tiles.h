#pragma once

#include "protocol/account_info.h"

#include <QList>
#include <QString>

#include <optional>

namespace tolvera {

// One tile of the ratings card: a category's rating, or "—" with "hisob yo'q" while signed out.
struct RatingTile {
    RatingCategory category = RatingCategory::bullet;
    QString name;
    QString value;
    bool noAccount = false;
    friend bool operator==(const RatingTile&, const RatingTile&) = default;
};

// The four category tiles of the ratings card for an account, or the signed-out invitation.
[[nodiscard]] QList<RatingTile> ratingTiles(const std::optional<AccountInfo>& account);

} // namespace tolvera
