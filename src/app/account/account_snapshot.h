#pragma once

#include "content/learning_progress.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace tolvera {

// The account's learning progress, saved games and cached reviews as they travel to and from the
// game server. Games stay JSON objects here (checked against the saved-game form) so that the
// history store owns their conversion; the text on the wire is opaque to the client.
struct AccountSnapshot {
    LearningProgress progress;
    QList<QJsonObject> games; // newest first, each in the saved-game form
    std::optional<QMap<QString, QStringList>> reviews;

    bool operator==(const AccountSnapshot&) const = default;

    // Bounds on what a received text may hold; anything larger is refused whole.
    static constexpr qsizetype maxTextBytes = 32 * 1024 * 1024;
    static constexpr qsizetype maxGames = 20000;
    static constexpr qsizetype maxReviews = 2000;
    static constexpr qsizetype maxReviewTexts = 1000;

    // Compact JSON with "progress", "games" and, only when a map is given, "reviews"; none when a
    // game is not in the saved-game form.
    [[nodiscard]] static std::optional<QString> jsonString(const LearningProgress& progress,
                                                           const QList<QJsonObject>& games,
                                                           const std::optional<QMap<QString, QStringList>>& reviews);
    // None for text that is no snapshot: bad JSON, a missing or mistyped member, or beyond the bounds.
    [[nodiscard]] static std::optional<AccountSnapshot> decode(const QString& text);

    // Whether a game object has the saved-game members with their kinds ("date" a number of seconds).
    [[nodiscard]] static bool isSavedGame(const QJsonObject& game);
};

} // namespace tolvera
