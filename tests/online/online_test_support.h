#pragma once

#include "online/credential_store.h"
#include "online/online_client.h"
#include "protocol/client_message.h"
#include "protocol/server_message.h"
#include "scripted_server.h"
#include "support/virtual_clock.h"

#include <gtest/gtest.h>

#include <memory>

namespace tolvera::test {

// A client on a virtual clock and a memory store, talking to a scripted loopback server.
class OnlineClientTest : public ::testing::Test {
protected:
    void SetUp() override { client = makeClient(server.url()); }
    void TearDown() override
    {
        // Sleeping reconnect loops wake, find their client gone and end.
        client.reset();
        clock.advance(std::chrono::hours(1));
    }

    std::unique_ptr<OnlineClient> makeClient(const QUrl& url)
    {
        return std::make_unique<OnlineClient>(url, QStringLiteral("Ali"), OnlineClient::defaultConnectTimeout, store,
                                              clock);
    }

    // Connects, answers the handshake with welcome and returns the handshake.
    std::optional<ClientMessage> connectAndWelcome(const QString& token = QStringLiteral("conn-1"))
    {
        client->ensureConnected();
        auto handshake = server.next();
        welcome(token);
        return handshake;
    }

    // Answers the current socket's handshake (already taken by the test).
    void welcome(const QString& token = QStringLiteral("conn-1"))
    {
        server.send(ServerMessage::Welcome{QStringLiteral("p1"), token, client->playerName()});
        EXPECT_TRUE(settle([&] { return client->isConnected(); }));
    }

    static AccountInfo account(bool admin = false)
    {
        AccountInfo a;
        a.userID = QStringLiteral("u1");
        a.displayName = QStringLiteral("Ali Valiyev");
        a.method = AuthMethod::email;
        a.signInToken = QStringLiteral("sign-in-token-1");
        a.username = QStringLiteral("ali");
        if (admin)
            a.isAdmin = true;
        return a;
    }

    // Connected and signed in through the server.
    void signedInSession(bool admin = false)
    {
        connectAndWelcome();
        server.send(ServerMessage::SignedIn{account(admin)});
        ASSERT_TRUE(settle([&] { return client->account().has_value(); }));
    }

    static GameSnapshot snapshot(const QString& id, Side side, QList<QString> moves = {})
    {
        GameSnapshot s;
        s.gameID = id;
        s.whiteName = QStringLiteral("White");
        s.blackName = QStringLiteral("Black");
        s.yourSide = side;
        s.time = TimeSetting{180000, 2000};
        s.moves = std::move(moves);
        s.clocks = ClockState{180000, 180000, Side::white};
        return s;
    }

    VirtualClock clock;
    MemoryCredentialStore store;
    ScriptedServer server;
    std::unique_ptr<OnlineClient> client;
};

} // namespace tolvera::test

namespace tolvera {
inline void PrintTo(const OnlineConnection& c, std::ostream* os)
{
    *os << "connection(" << int(c.state) << ", \"" << c.failure.toStdString() << "\")";
}
} // namespace tolvera
