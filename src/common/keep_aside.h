#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace tolvera {

// Where bytes we could not read go before a fresh write replaces them: base, then base + ".2",
// base + ".3", ... The first free name is chosen, so an earlier copy is never overwritten; nothing
// when one of the earlier copies already holds exactly these bytes. storedAt tells what a name holds
// (nothing when the name is free).
[[nodiscard]] std::optional<QString> asideName(const QString& base, const QByteArray& data,
                                               const std::function<std::optional<QByteArray>(const QString&)>& storedAt);

} // namespace tolvera
