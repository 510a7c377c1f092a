#include "protocol/game_snapshot.h"
#include "protocol/saturating.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tolvera {

TimeSetting TimeSetting::fromMinutes(qint64 minutes, qint64 incrementSeconds)
{
    return {saturatedMul(minutes, 60000), saturatedMul(incrementSeconds, 1000)};
}

QString TimeSetting::label() const
{
    const double minutes = double(baseMs) / 60000.0;
    QString text;
    if (minutes == std::round(minutes)) {
        text = QString::number(qint64(minutes));
    } else {
        // to_chars rounds the exact binary value, ties to even, and never uses a locale.
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, minutes, std::chars_format::fixed, 1);
        text = QString::fromLatin1(buffer, result.ptr - buffer);
    }
    return text + u'+' + QString::number(incrementMs / 1000);
}

} // namespace tolvera
