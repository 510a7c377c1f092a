#pragma once

#include "app/rules/app_section.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace tolvera {

// What covers the main area, first that applies: a review, the online match (running or
// finished), the local game, else the selected section.
enum class MainContent { review, onlineGame, localGame, section };
[[nodiscard]] MainContent mainContent(bool hasReview, bool hasMatch, bool hasLocalGame);
[[nodiscard]] QString rawValue(MainContent content);

// The welcome gate over the window: none, the first-start welcome or the register mode.
enum class GateState { none, welcome, registerMode };
[[nodiscard]] GateState gateState(bool hasAccount, bool showsRegister, bool guestChosen, bool hasSavedSignIn);
[[nodiscard]] QString rawValue(GateState state);

// The signed-in account as far as the required sheets care.
struct AccountFacts {
    bool present = false;
    bool guest = false;
    bool hasCountry = false;
    bool hasUsername = false;
};
// The country is asked first, then the user name; guests and signed-out players never see either.
[[nodiscard]] bool needsCountry(const AccountFacts& account);
[[nodiscard]] bool needsUsername(const AccountFacts& account);

// The compact tabs show unless a game, review or online match covers the window, or the feedback
// chat is open.
[[nodiscard]] bool showsTabBar(bool hasLocalGame, bool hasReview, bool hasMatch, AppSection section);
// Narrower than 1000 points is compact; 1000 itself is wide: the wide screens need the 727 points
// the sidebar leaves them there.
[[nodiscard]] bool isCompactWidth(double width);
// "learn" gives learn; any other text puzzles.
[[nodiscard]] AppSection lastPractice(const QString& raw);

// "3+2" from 180000 ms and 2000 ms (whole minutes and seconds).
[[nodiscard]] QString timeControlText(qint64 baseMs, qint64 incrementMs);
// The index of the friend request to ask about: none signed out or while a match is running,
// else the first request whose sender the player has not put off in this window.
[[nodiscard]] std::optional<int> pendingFriendRequest(bool hasAccount, bool matchRunning, const QStringList& senders,
                                                      const QSet<QString>& postponed);

} // namespace tolvera
