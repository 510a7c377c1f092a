#pragma once

#include "app/history/review_request.h"
#include "core/game.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace tolvera {

// One finished game as the history keeps it: the whole game as PGN text plus the few facts that
// lists and statistics need without reading it.
struct SavedGame {
    // The game from the user's side.
    enum class Outcome { win, loss, draw, unknown };

    // "date" in the history file is ISO 8601 text; in the account snapshot it is seconds since
    // 2001-01-01 00:00:00 UTC. The two are never mixed.
    enum class DateForm { iso8601, referenceSeconds };

    QUuid id;
    QDateTime date;
    QString pgn;
    QString white;
    QString black;
    std::int64_t whiteRating = 0;
    std::int64_t blackRating = 0;
    QString result;
    QString kind; // untranslated source text, also the PGN Event tag
    std::int64_t moveCount = 0;
    std::optional<bool> userIsWhite; // absent: both sides played on one board

    // A new record (new id) of a finished game; its PGN carries White, Black, Date and Event.
    [[nodiscard]] static SavedGame make(const Game& game, const QString& white, const QString& black,
                                        std::int64_t whiteRating, std::int64_t blackRating, const QString& result,
                                        const QString& kind, const QDateTime& date, std::optional<bool> userIsWhite);

    // "2025.03.05": the date's day in the user's time zone.
    [[nodiscard]] static QString pgnDate(const QDateTime& date);

    // The game read back from its PGN; nothing when the text no longer parses.
    [[nodiscard]] std::optional<Game> game() const;
    [[nodiscard]] Outcome outcome() const;
    // The kind in the interface language; every kind beginning with "Ustoz" reads as the coach's.
    [[nodiscard]] QString kindCaption() const;
    // A request (new id) to review this game; nothing when the PGN no longer parses.
    [[nodiscard]] std::optional<ReviewRequest> reviewRequest() const;

    [[nodiscard]] QJsonObject toJson(DateForm form = DateForm::iso8601) const;
    // Nothing when a required member is missing, of the wrong type, or the date is not in the form.
    [[nodiscard]] static std::optional<SavedGame> fromJson(const QJsonObject& object,
                                                           DateForm form = DateForm::iso8601);

    bool operator==(const SavedGame&) const = default;
};

} // namespace tolvera
