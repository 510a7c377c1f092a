/*
 * Reads a signed decimal by taking off one sign, checking that only digits remain and converting
 * the magnitude, and gives nullopt for bad format or overflow.
 */
#include "core/integer_text.h"

#include <charconv>
#include <limits>

namespace tolvera {

std::optional<std::int64_t> parseInteger(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // Only one sign was removed, so "+-5" fails here.
    for (const char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    // Read as unsigned so that the full negative range is accepted too.
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    constexpr auto maxValue = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        // The negative side reaches one further: 9223372036854775808 is accepted after a minus and
        // returned as min() directly, since its positive value does not fit the signed type.
        if (magnitude > maxValue + 1)
            return std::nullopt;
        return magnitude == maxValue + 1 ? std::numeric_limits<std::int64_t>::min()
                                         : -static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > maxValue)
        return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

} // namespace tolvera
