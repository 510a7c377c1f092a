#pragma once

#include "protocol/rating_info.h"

#include <QString>

#include <array>
#include <cstdint>

namespace tolvera {

// Minutes per side and an increment in seconds.
struct TimeControl {
    int minutes = 0;
    int increment = 0;

    // "3+2".
    [[nodiscard]] QString label() const;
    // Base time plus forty increments, in milliseconds; 64-bit so no preset or stored value overflows.
    [[nodiscard]] std::int64_t estimateMs() const;
    [[nodiscard]] RatingCategory category() const;

    // 1+0, 2+1, 3+0, 3+2, 5+0, 10+0, 15+10, 30+0.
    [[nodiscard]] static const std::array<TimeControl, 8>& presets();

    friend bool operator==(const TimeControl&, const TimeControl&) = default;
};

// The localised category word: "Bullet", "Blitz", "Rapid", "Classical".
[[nodiscard]] QString categoryTitle(RatingCategory category);

} // namespace tolvera
