/*
 * Decides what the shell shows as plain functions of flags, texts and numbers, with no state and
 * no side effects. Where several conditions hold at once, the order of the tests is the priority,
 * so moving a test changes the result.
 */
#include "app/shell/shell_rules.h"

namespace tolvera {

MainContent mainContent(bool hasReview, bool hasMatch, bool hasLocalGame)
{
    if (hasReview)
        return MainContent::review;
    if (hasMatch)
        return MainContent::onlineGame;
    if (hasLocalGame)
        return MainContent::localGame;
    return MainContent::section;
}

QString rawValue(MainContent content)
{
    switch (content) {
    case MainContent::review: return QStringLiteral("review");
    case MainContent::onlineGame: return QStringLiteral("onlineGame");
    case MainContent::localGame: return QStringLiteral("localGame");
    case MainContent::section: break;
    }
    return QStringLiteral("section");
}

GateState gateState(bool hasAccount, bool showsRegister, bool guestChosen, bool hasSavedSignIn)
{
    // An account outranks even an open register mode, so signing in closes the gate by itself.
    if (hasAccount)
        return GateState::none;
    if (showsRegister)
        return GateState::registerMode;
    // A saved sign-in keeps the welcome away although no account is present yet.
    if (guestChosen || hasSavedSignIn)
        return GateState::none;
    return GateState::welcome;
}

QString rawValue(GateState state)
{
    switch (state) {
    case GateState::welcome: return QStringLiteral("welcome");
    case GateState::registerMode: return QStringLiteral("register");
    case GateState::none: break;
    }
    return {};
}

bool needsCountry(const AccountFacts& account)
{
    return account.present && !account.guest && !account.hasCountry;
}

bool needsUsername(const AccountFacts& account)
{
    // Requiring the country here keeps the two sheets apart: needsCountry and needsUsername are
    // never both true for the same facts.
    return account.present && !account.guest && account.hasCountry && !account.hasUsername;
}

bool showsTabBar(bool hasLocalGame, bool hasReview, bool hasMatch, AppSection section)
{
    return !hasLocalGame && !hasReview && !hasMatch && section != AppSection::feedback;
}

bool isCompactWidth(double width)
{
    return width < 1000;
}

AppSection lastPractice(const QString& raw)
{
    // An unknown text gives an empty result, which equals no section and so falls to puzzles.
    return appSectionFromRaw(raw) == AppSection::learn ? AppSection::learn : AppSection::puzzles;
}

QString timeControlText(qint64 baseMs, qint64 incrementMs)
{
    // Integer division drops the rest: 90000 ms and 1500 ms give "1+1".
    return QString::number(baseMs / 60000) + u'+' + QString::number(incrementMs / 1000);
}

std::optional<int> pendingFriendRequest(bool hasAccount, bool matchRunning, const QStringList& senders,
                                        const QSet<QString>& postponed)
{
    if (!hasAccount || matchRunning)
        return std::nullopt;
    // The index counts in senders as passed, so it is good only for that same list; when every
    // sender is postponed there is no index.
    for (int i = 0; i < senders.size(); ++i)
        if (!postponed.contains(senders[i]))
            return i;
    return std::nullopt;
}

} // namespace tolvera
