#pragma once

#include "app/services/app_services.h"
#include "app/shell/app_shell.h"
#include "common/clock.h"
#include "game_server.h"
#include "online/credential_store.h"
#include "online/online_client.h"
#include "support/view_harness.h"

#include <gtest/gtest.h>

#include <memory>

// For view tests of the whole shell that go online: the stand-in game server, a signed-in player
// and a rated game against a second client. Include it in one file per test program.
namespace tolvera::test {

// The stand-in game server on 127.0.0.1 and an opponent's client, started by the first case that
// signs in and kept for the process; gone before the application is.
struct StandIn {
    GameServer server;
    MemoryCredentialStore opponentStore;
    std::unique_ptr<OnlineClient> opponent;
    bool registered = false;
};
inline std::unique_ptr<StandIn> standIn;

class StandInTeardown : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (AppServices::installed() && AppServices::online().account())
            AppServices::online().signOut();
        standIn.reset();
    }
};
[[maybe_unused]] inline auto* const standInTeardown = ::testing::AddGlobalTestEnvironment(new StandInTeardown);

inline QUrl standInUrl()
{
    if (!standIn) {
        standIn = std::make_unique<StandIn>();
        EXPECT_TRUE(standIn->server.listen(0));
    }
    return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(standIn->server.port()));
}

// The player signed in with a registered account (the league counts only those): registered on
// the first call of the process, then signed in again by e-mail.
inline void signInPlayer(ViewHarness& harness)
{
    OnlineClient& online = AppServices::online();
    if (online.account())
        return;
    const QUrl url = standInUrl();
    online.configure(url, QStringLiteral("Ali"));
    const QString email = QStringLiteral("ali@example.org");
    const QString password = QStringLiteral("secret-pass");
    if (standIn->registered)
        online.signIn(AuthRequest(AuthRequest::EmailLogin{email, password}), QStringLiteral("Ali"));
    else
        online.signIn(AuthRequest(AuthRequest::EmailRegister{email, password, QStringLiteral("ali_77")}), QStringLiteral("Ali"));
    ASSERT_TRUE(harness.waitUntil([&] { return online.account().has_value(); }, 30000))
        << online.lastError().value_or(QString()).toStdString();
    standIn->registered = true;
    // A new account is asked for its country before anything else.
    if (online.account()->needsCountry()) {
        online.setCountry(QStringLiteral("UZ"));
        ASSERT_TRUE(harness.waitUntil([&] { return online.account() && !online.account()->needsCountry(); }, 30000));
    }
}

// A rated game against a guest on its own client, both matched by the server.
inline void playOnline(AppShell& shell, ViewHarness& harness)
{
    signInPlayer(harness);
    OnlineClient& online = AppServices::online();
    if (!online.match()) {
        if (!standIn->opponent) {
            standIn->opponent = std::make_unique<OnlineClient>(standInUrl(), QStringLiteral("Vali"), OnlineClient::defaultConnectTimeout,
                                                               standIn->opponentStore, Clock::system());
            standIn->opponent->signInAsGuest(QStringLiteral("Vali"));
            ASSERT_TRUE(harness.waitUntil([] { return standIn->opponent->account().has_value(); }, 30000));
        }
        online.findMatch(TimeSetting{180000, 2000});
        standIn->opponent->findMatch(TimeSetting{180000, 2000});
    }
    ASSERT_TRUE(harness.waitUntil([&] { return shell.mainContentRaw() == u"onlineGame" && harness.findItem(QStringLiteral("onlineBoard")); }, 30000))
        << qPrintable(shell.mainContentRaw()) << " lobby " << int(online.lobby().state) << " match " << online.match().has_value() << " opponent lobby "
        << int(standIn->opponent->lobby().state) << " " << online.lastError().value_or(QString()).toStdString();
    // The opponent hears of the match later than the player: until then its moves and offers would
    // go to the game an earlier case left it with.
    ASSERT_TRUE(harness.waitUntil([&] {
        const OptionalMatch& theirs = standIn->opponent->match();
        return online.match() && theirs && theirs->id == online.match()->id && !theirs->result;
    })) << "the opponent never joined the match";
}

// The running online game resigned and closed on both sides, so the next case finds the lobby free
// and the shell on its sections.
inline void resignOnline(ViewHarness& harness)
{
    OnlineClient& online = AppServices::online();
    online.resign();
    ASSERT_TRUE(harness.waitUntil([&] { return online.match() && online.match()->result; }));
    online.closeMatch();
    if (standIn && standIn->opponent) {
        OnlineClient& opponent = *standIn->opponent;
        EXPECT_TRUE(harness.waitUntil([&] { return !opponent.match() || opponent.match()->result; }));
        opponent.closeMatch();
    }
    EXPECT_TRUE(harness.waitUntilAtRest());
}

} // namespace tolvera::test
