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

// Keeps the bytes of a file we could not read beside it, as path + ".unreadable", then ".unreadable.2",
// ".unreadable.3", ...: a new copy takes the next number, so none is overwritten, and only the newest
// `keep` copies stay. A copy that already holds these bytes is the answer and nothing is written;
// only copies of the same size are read to find it. Nothing when the copy could not be written.
[[nodiscard]] std::optional<QString> keepAsideFile(const QString& path, const QByteArray& data, int keep = 5);

} // namespace tolvera
