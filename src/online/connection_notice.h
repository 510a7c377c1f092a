#pragma once

#include "online/online_types.h"

#include <QString>
#include <QVariantMap>

namespace tolvera {

// What a page that needs the server says about the connection, the same on every page: nothing
// while connected or while no connection is wanted, a spinner on the first attempt, and after a
// failure the reason with "Qayta urinish", also while the client keeps trying.
struct ConnectionNotice
{
    enum class Kind { none, connecting, reconnecting, failed };
    Kind kind = Kind::none;
    QString title;  // localised; empty for none
    QString reason; // localised, as the client gave it; empty unless reconnecting or failed

    [[nodiscard]] bool offersRetry() const { return kind == Kind::reconnecting || kind == Kind::failed; }
    // {kind: "none" | "connecting" | "reconnecting" | "failed", title, reason, busy, retry} for QML.
    [[nodiscard]] QVariantMap toMap() const;
    friend bool operator==(const ConnectionNotice&, const ConnectionNotice&) = default;
};

[[nodiscard]] ConnectionNotice connectionNotice(const OnlineConnection& connection);

} // namespace tolvera
