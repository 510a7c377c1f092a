#pragma once

#include "app/history/saved_game.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <vector>

namespace tolvera {

// "hozirgina", minutes, hours today, "kecha", days, or the day and month after a week; calendar days in `zone`.
[[nodiscard]] QString relativeTime(const QDateTime& date, const QDateTime& now,
                                   const QTimeZone& zone = QTimeZone::systemTimeZone());
// "vs Bot", or both names joined by an en dash when the player's side was not recorded.
[[nodiscard]] QString matchupText(const SavedGame& game);
// The badge: "G", "M", "D", or the result text ("—" for "*") when the player's side is unknown.
[[nodiscard]] QString outcomeBadgeText(const SavedGame& game);

// One row of the recent-games card.
struct RecentGameRow {
    QString title;
    QString detail; // kind and full moves
    QString result; // "½–½" for a draw
    QString age;
    QString badge;
    SavedGame::Outcome outcome = SavedGame::Outcome::unknown;
    friend bool operator==(const RecentGameRow&, const RecentGameRow&) = default;
};

// The card's header action, "Barchasi (8)"; empty without games (and then no action is offered).
[[nodiscard]] QString recentGamesActionTitle(std::size_t gameCount);
// The newest five games as rows.
[[nodiscard]] QList<RecentGameRow> recentGameRows(const std::vector<SavedGame>& games, const QDateTime& now,
                                                  const QTimeZone& zone = QTimeZone::systemTimeZone());

} // namespace tolvera
