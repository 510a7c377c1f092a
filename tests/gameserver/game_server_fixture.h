/*
 * Gives each test a server of its own inside the test process, driven by a clock that moves when
 * the test advances it. Clients connect over real sockets, so messages need real time to arrive
 * while timeouts and game clocks depend on the virtual one. The helpers build on each other:
 * connect() opens a socket, signIn() does the handshake, guest() and registered() wrap both, and
 * startGame() and play() take two signed-in clients into a game.
 */
#pragma once

#include "game_server.h"
#include "support/virtual_clock.h"
#include "wire_client.h"

#include <gtest/gtest.h>

#include <memory>

namespace tolvera::test {

// A stand-in server on 127.0.0.1, a free port and the virtual clock, with helpers for common openings.
class GameServerTest : public ::testing::Test {
protected:
    // Owns its connection, so the socket lives as long as the session; the arrow operator lets
    // tests write ann->send(...).
    struct Session
    {
        std::unique_ptr<WireClient> client;
        AccountInfo account;
        WireClient* operator->() const { return client.get(); }
    };

    void SetUp() override { ASSERT_TRUE(server.listen(0)); }

    [[nodiscard]] std::unique_ptr<WireClient> connect() { return std::make_unique<WireClient>(server.port()); }

    // Sends the handshake and returns the account of the signedIn answer (none on authFailed).
    std::optional<AccountInfo> signIn(WireClient& client, const AuthRequest& auth, const QString& name = QStringLiteral("Player"))
    {
        client.send(ClientMessage::SignIn{auth, name, std::nullopt});
        auto signedIn = client.take<ServerMessage::SignedIn>();
        if (!signedIn)
            return std::nullopt;
        // The welcome follows SignedIn and is taken here, so callers start with the messages that
        // come after it.
        EXPECT_TRUE(client.take<ServerMessage::Welcome>());
        return signedIn->account;
    }

    Session guest(const QString& device, const QString& name = QStringLiteral("Guest"))
    {
        Session s{connect(), {}};
        auto account = signIn(*s.client, AuthRequest(AuthRequest::Guest{device}), name);
        EXPECT_TRUE(account);
        // A failed sign-in is recorded but does not stop the test, which goes on with an empty
        // account.
        s.account = account.value_or(AccountInfo{});
        return s;
    }

    Session registered(const QString& username)
    {
        // The address is built from the user name, so different names give different accounts.
        Session s{connect(), {}};
        const auto auth = AuthRequest(AuthRequest::EmailRegister{username + QStringLiteral("@example.org"),
                                                                 QStringLiteral("secret-pass"), username});
        auto account = signIn(*s.client, auth, username);
        EXPECT_TRUE(account);
        s.account = account.value_or(AccountInfo{});
        return s;
    }

    // The host invites with white, the guest joins: a game with known colours. Returns its id.
    QString startGame(WireClient& white, WireClient& black, TimeSetting time = {300000, 0})
    {
        white.send(ClientMessage::CreateInvite{time, ColorPreference::white});
        const auto created = white.take<ServerMessage::InviteCreated>();
        EXPECT_TRUE(created);
        // Without an invitation the code is empty, no game starts and the caller gets an empty id.
        black.send(ClientMessage::JoinInvite{created ? created->code : QString()});
        const auto w = white.take<ServerMessage::GameStarted>();
        const auto b = black.take<ServerMessage::GameStarted>();
        EXPECT_TRUE(w && b);
        if (!w || !b)
            return {};
        EXPECT_EQ(w->snapshot.yourSide, Side::white);
        EXPECT_EQ(b->snapshot.yourSide, Side::black);
        return w->snapshot.gameID;
    }

    // Plays the moves alternately from white; both sides must see each one with its ply.
    void play(WireClient& white, WireClient& black, const QString& gameID, const QStringList& moves, int firstPly = 1)
    {
        // Odd plies are white's, so firstPly 2 lets black begin. The assertion inside leaves this
        // method but not the calling test.
        for (qsizetype i = 0; i < moves.size(); ++i) {
            const int ply = firstPly + int(i);
            WireClient& mover = ply % 2 == 1 ? white : black;
            mover.send(ClientMessage::Move{gameID, moves[i]});
            for (WireClient* side : {&white, &black}) {
                const auto made = side->take<ServerMessage::MoveMade>();
                ASSERT_TRUE(made) << moves[i].toStdString();
                EXPECT_EQ(made->uci, moves[i]);
                EXPECT_EQ(made->ply, ply);
            }
        }
    }

    // Must stay above the server, which refers to it: members are built in this order and
    // destroyed in reverse.
    VirtualClock clock;
    GameServer server{clock};
};

} // namespace tolvera::test
