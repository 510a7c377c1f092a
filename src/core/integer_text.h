#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tolvera {

// Decimal text with an optional sign and nothing else (no spaces), within the signed 64-bit range.
// FEN counters, UCI numbers and engine option values are all read this strictly.
[[nodiscard]] std::optional<std::int64_t> parseInteger(std::string_view text);

} // namespace tolvera
