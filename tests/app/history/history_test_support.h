/*
 * Builds the short games that the history tests and the writer program share. Two savedGame calls
 * with equal arguments give the same content under different ids, so a test that compares whole
 * records must keep one object.
 */
#pragma once

#include "app/history/saved_game.h"
#include "core/game.h"

#include <QDateTime>

#include <initializer_list>
#include <string_view>

namespace tolvera::test {

inline Game gameFromSan(std::initializer_list<std::string_view> sans)
{
    Game game;
    for (const auto san : sans)
        game.playSan(san);
    return game;
}

// A recorded fool's mate, dated so many minutes after a fixed moment.
inline SavedGame savedGame(int minutes = 0, std::optional<bool> userIsWhite = true)
{
    const QDateTime base(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC);
    // Qh4# mates White, so the default user side has lost.
    return SavedGame::make(gameFromSan({"f3", "e5", "g4", "Qh4#"}), QStringLiteral("Ali"), QStringLiteral("Vali"),
                           1200, 1350, QStringLiteral("0-1"), QStringLiteral("Botga qarshi"),
                           base.addSecs(qint64(minutes) * 60), userIsWhite);
}

} // namespace tolvera::test
