/*
 * Runs a GameServer inside the test process and gives tests signed-in clients that reach it over a
 * WebSocket. SetUp opens the server before a test makes its first player; newPlayer builds a
 * client, registered and guest also sign it in, and befriend joins two players. Advancing the
 * clock moves time for both sides, while waitFor spends real time in the Qt event loop.
 */
#pragma once

#include "game_server.h"
#include "online/credential_store.h"
#include "online/online_client.h"
#include "support/server_reads.h"
#include "support/virtual_clock.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>

namespace tolvera::test {

// The stand-in server on 127.0.0.1 and a free port, with real clients that sign in to it. The
// clients and the server share one virtual clock.
class SocialServerTest : public ::testing::Test {
protected:
    struct Player
    {
        MemoryCredentialStore store;
        std::unique_ptr<OnlineClient> client;
        OnlineClient* operator->() const { return client.get(); }
        operator OnlineClient*() const { return client.get(); }
    };

    static inline const QString adminEmail = QStringLiteral("admin@example.org");

    void SetUp() override
    {
        // Port 0 lets the system pick the port; url() reads it back, so it needs this call first.
        ASSERT_TRUE(server.listen(0));
        server.setAdministratorEmail(adminEmail);
    }
    void TearDown() override
    {
        // The clients are destroyed before the clock jumps, so none of them sees the hour pass.
        players.clear();
        clock.advance(std::chrono::hours(1));
    }

    static bool waitFor(const std::function<bool()>& condition, int ms = 30000)
    {
        return QTest::qWaitFor(condition, ms);
    }

    [[nodiscard]] QUrl url() const { return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server.port())); }

    Player& newPlayer(const QString& name)
    {
        Player& p = players.emplace_back();
        p.client = std::make_unique<OnlineClient>(url(), name, OnlineClient::defaultConnectTimeout, p.store, clock);
        return p;
    }

    // An e-mail account; with a user name unless it is empty.
    Player& registered(const QString& name, const QString& username, const QString& email = {})
    {
        Player& p = newPlayer(name);
        const QString address = email.isEmpty() ? name.toLower() + QStringLiteral("@example.org") : email;
        p->signIn(AuthRequest(AuthRequest::EmailRegister{
                      address, QStringLiteral("secret-pass"),
                      username.isEmpty() ? std::nullopt : std::optional<QString>(username)}),
                  name);
        // ASSERT needs a void function, so a failed sign-in is reported here and the test goes on.
        EXPECT_TRUE(waitFor([&] { return p->account() && p->isConnected(); })) << name.toStdString();
        return p;
    }

    Player& guest(const QString& name)
    {
        Player& p = newPlayer(name);
        p->signInAsGuest(name);
        EXPECT_TRUE(waitFor([&] { return p->account() && p->isConnected(); }));
        return p;
    }

    // Two registered players who are friends.
    void befriend(Player& a, Player& b)
    {
        // Both players need a user name. The waits look just for non-empty lists, so neither
        // player should have other requests or friends yet.
        a->sendFriendRequest(b->account()->username, std::nullopt);
        ASSERT_TRUE(waitFor([&] { return !b->friends().incoming.isEmpty(); }));
        b->respondToFriendRequest(*a->account()->username, true);
        ASSERT_TRUE(waitFor([&] { return !a->friends().friends.isEmpty() && !b->friends().friends.isEmpty(); }));
    }

    VirtualClock clock;
    GameServer server{clock};
    // A list keeps earlier Player references valid as it grows.
    std::list<Player> players;
};

} // namespace tolvera::test
