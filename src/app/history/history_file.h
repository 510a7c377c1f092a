#pragma once

#include "app/history/saved_game.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace tolvera {

// The JSON form of "history.json": one compact array of records, dates as ISO 8601 text.
namespace HistoryFile {

struct Contents {
    std::vector<SavedGame> games;
    // Something in the bytes could not be read: a record, or the whole array.
    bool damaged = false;
};

[[nodiscard]] QByteArray encode(const std::vector<SavedGame>& games);
// Reads every record it can: a record it cannot read costs that record only.
[[nodiscard]] Contents decode(const QByteArray& bytes);

// Reads the file; a missing file is empty and not damaged, one that cannot be opened is damaged.
struct Loaded {
    Contents contents;
    QByteArray bytes;
    // The file is there but could not be opened: its bytes are unknown, so it must not be replaced.
    bool unopenable = false;
};
[[nodiscard]] Loaded read(const QString& path);
// Replaces the file in one step (write aside, then rename); false when that failed.
bool write(const QString& path, const QByteArray& bytes);
} // namespace HistoryFile

} // namespace tolvera
