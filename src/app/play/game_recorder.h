#pragma once

#include "core/game.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace tolvera {

// One finished game as the history stores it.
struct GameRecord {
    QUuid id;
    QDateTime date;
    QString pgn;
    QString white;
    QString black;
    std::int64_t whiteRating = 0;
    std::int64_t blackRating = 0;
    QString result; // "1-0", "0-1", "1/2-1/2"
    QString kind;   // untranslated event name, also the PGN Event tag
    std::int64_t moveCount = 0;
    std::optional<bool> userIsWhite; // absent: two players on one board

    friend bool operator==(const GameRecord&, const GameRecord&) = default;
};

// "2025.03.05" in the local calendar.
[[nodiscard]] QString pgnDate(const QDateTime& date);

// A record of a finished game under a new id, its PGN written by the core writer with the tags
// White, Black, Date and Event (which escapes them).
[[nodiscard]] GameRecord makeGameRecord(const Game& game, const QString& white, const QString& black,
                                        std::int64_t whiteRating, std::int64_t blackRating, const QString& kind,
                                        const QDateTime& date, std::optional<bool> userIsWhite);

// Where finished games go: the saved-games store in the app, a list in tests.
class GameRecorder {
public:
    virtual ~GameRecorder() = default;

    // Inserts the game as the newest; write errors are the store's concern.
    virtual void record(const GameRecord& game) = 0;
};

} // namespace tolvera
