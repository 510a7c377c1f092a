#pragma once

#include "app/history/review_request.h"

#include <QVariant>

#include <optional>

namespace tolvera {

// The one place where what screens hand the shell becomes a review request: a ReviewRequest as it
// stands, the analysis screen's hand-off, or a map {pgn, origin: "played"|"imported", caption,
// white, black, userColor: 0|1}. Nothing when it holds no readable game.
[[nodiscard]] std::optional<ReviewRequest> reviewRequestFrom(const QVariant& input);

} // namespace tolvera
