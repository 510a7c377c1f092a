#pragma once

#include "game_server.h"
#include "online/credential_store.h"
#include "online/online_client.h"
#include "support/server_reads.h"
#include "support/virtual_clock.h"

#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace tolvera::test {

// Real clients against the stand-in server on 127.0.0.1, all on one virtual clock.
class FlowTest : public ::testing::Test {
protected:
    struct Player
    {
        MemoryCredentialStore store;
        // The system keychain instead of `store`, when a test asks for it.
        std::unique_ptr<KeychainCredentialStore> keychain;
        std::unique_ptr<OnlineClient> client;
        CredentialStoring& credentials() { return keychain ? static_cast<CredentialStoring&>(*keychain) : store; }
        OnlineClient* operator->() const { return client.get(); }
        OnlineClient& operator*() const { return *client; }
    };

    void SetUp() override { ASSERT_TRUE(server.listen(0)); }
    void TearDown() override
    {
        // Sleeping reconnect loops wake, find their client gone and end.
        for (Player& p : players)
            p.client.reset();
        clock.advance(std::chrono::hours(1));
    }

    [[nodiscard]] QUrl url() const { return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server.port())); }

    Player& add(const QString& name) { return add(name, url(), nullptr); }
    // A player at another address (a relay), optionally with its credentials in the keychain.
    Player& add(const QString& name, const QUrl& at, std::unique_ptr<KeychainCredentialStore> keychain)
    {
        Player& p = players.emplace_back();
        p.keychain = std::move(keychain);
        p.client = std::make_unique<OnlineClient>(at, name, OnlineClient::defaultConnectTimeout, p.credentials(),
                                                  clock);
        return p;
    }
    // A new client on an earlier player's credential store: the same device started again.
    void restart(Player& p)
    {
        const QString name = p->playerName();
        p.client.reset();
        p.client = std::make_unique<OnlineClient>(url(), name, OnlineClient::defaultConnectTimeout, p.credentials(), clock);
    }

    static bool until(const std::function<bool()>& done, int ms = 30000) { return QTest::qWaitFor(done, ms); }

    Player& guest(const QString& name)
    {
        Player& p = add(name);
        p->signInAsGuest(name);
        EXPECT_TRUE(until([&] { return p->isConnected() && p->account(); })) << name.toStdString();
        return p;
    }
    Player& registered(const QString& username)
    {
        Player& p = add(username);
        p->signIn(AuthRequest::EmailRegister{username + QStringLiteral("@example.org"), QStringLiteral("secret-pass"),
                                             username},
                  username);
        EXPECT_TRUE(until([&] { return p->isConnected() && p->account(); })) << username.toStdString();
        return p;
    }

    // Both search the same time control; returns {white, black}.
    std::pair<Player*, Player*> pair(Player& a, Player& b, TimeSetting time = {300000, 0})
    {
        a->findMatch(time);
        b->findMatch(time);
        EXPECT_TRUE(until([&] { return a->match() && b->match(); }));
        if (!a->match() || !b->match())
            return {nullptr, nullptr};
        EXPECT_EQ(a->match()->id, b->match()->id);
        EXPECT_NE(a->match()->side, b->match()->side);
        return a->match()->side == Side::white ? std::pair{&a, &b} : std::pair{&b, &a};
    }

    // Plays the moves alternately from the side to move; each mover waits until its turn.
    void play(Player& white, Player& black, const QStringList& moves)
    {
        for (const QString& uci : moves) {
            const auto ply = [](const Player& p) { return p->match() ? p->match()->game.moves().size() : 0; };
            ASSERT_TRUE(until([&] { return ply(white) == ply(black); })) << uci.toStdString();
            Player& mover = white->match()->isMyTurn() ? white : black;
            ASSERT_TRUE(mover->sendMove(*Move::fromUci(uci.toStdString()))) << uci.toStdString();
        }
        ASSERT_TRUE(until([&] {
            return white->match()->game.moves().size() == black->match()->game.moves().size();
        }));
    }

    static QList<QString> uciMoves(const OnlineMatch& match)
    {
        QList<QString> out;
        for (const Move& m : match.game.moves())
            out.append(QString::fromStdString(m.uci()));
        return out;
    }

    // Both clients hold the server's record of their game, ending included.
    void expectAgreement(const Player& white, const Player& black)
    {
        ASSERT_TRUE(white->match() && black->match());
        const auto record = server.gameRecord(white->match()->id);
        ASSERT_TRUE(record);
        EXPECT_EQ(uciMoves(*white->match()), record->moves);
        EXPECT_EQ(uciMoves(*black->match()), record->moves);
        EXPECT_EQ(white->match()->result, black->match()->result);
        EXPECT_EQ(white->match()->result.has_value(), !record->ending.isEmpty());
    }

    VirtualClock clock;
    GameServer server{clock};
    std::deque<Player> players;
};

} // namespace tolvera::test
