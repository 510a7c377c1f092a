#pragma once

#include "app/history/game_history.h"
#include "app/onlinegame/online_game_controller.h"
#include "game_server.h"
#include "online/credential_store.h"
#include "online/online_client.h"
#include "support/virtual_clock.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tolvera::test {

// The stand-in server on 127.0.0.1 and real clients signed in as guests, on one virtual clock.
class OnlineGameTest : public ::testing::Test {
protected:
    struct Player {
        std::unique_ptr<MemoryCredentialStore> store = std::make_unique<MemoryCredentialStore>();
        std::unique_ptr<OnlineClient> client;
        std::unique_ptr<OnlineGameController> screen;
        OnlineClient* operator->() const { return client.get(); }
    };

    void SetUp() override
    {
        ASSERT_TRUE(server.listen(0));
        ASSERT_TRUE(dir.isValid());
        history = std::make_unique<GameHistory>(dir.filePath(QStringLiteral("history.json")));
    }

    void TearDown() override
    {
        for (Player* p : {&white, &black, &spare})
            p->screen.reset();
        for (Player* p : {&white, &black, &spare})
            p->client.reset();
        clock.advance(std::chrono::hours(1));
    }

    // The server's address, or a relay's in front of it.
    [[nodiscard]] QUrl url() const
    {
        return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(relayPort ? relayPort : server.port()));
    }

    static bool waitUntil(const std::function<bool()>& done) { return QTest::qWaitFor(done, 30'000); }

    // A client signed in as a guest; clients sharing a store are one account on two devices.
    void signIn(Player& p, const QString& name, MemoryCredentialStore* sharedStore = nullptr)
    {
        p.client = std::make_unique<OnlineClient>(url(), name, OnlineClient::defaultConnectTimeout,
                                                  sharedStore ? *sharedStore : *p.store, clock);
        p.client->signInAsGuest(name);
        ASSERT_TRUE(waitUntil([&] { return p.client->account().has_value(); })) << name.toStdString();
    }

    void attachScreen(Player& p)
    {
        OnlineGameServices services;
        services.client = p.client.get();
        services.history = history.get();
        services.clock = &clock;
        services.recorded = &recorded;
        p.screen = std::make_unique<OnlineGameController>(services);
        p.screen->attach();
    }

    // White invites, black joins by the code; both screens shown.
    void startGame(TimeSetting time = {300000, 0})
    {
        signIn(white, QStringLiteral("Ali"));
        signIn(black, QStringLiteral("Vali"));
        white->createInvite(time, ColorPreference::white);
        ASSERT_TRUE(waitUntil([&] { return white->lobby().state == OnlineLobby::State::hosting; }));
        black->joinInvite(white->lobby().code);
        ASSERT_TRUE(waitUntil([&] { return white->match() && black->match(); }));
        attachScreen(white);
        attachScreen(black);
    }

    // A move through the player's board, as a tap on each square.
    static bool move(Player& p, const char* from, const char* to)
    {
        return p.screen->model()->tryMove(*Square::fromName(from), *Square::fromName(to));
    }

    static std::size_t boardPlies(const Player& p) { return p.screen->model()->game().moves().size(); }
    static std::size_t matchPlies(const Player& p) { return p.client->match() ? p.client->match()->game.moves().size() : 0; }

    // Plays alternately from the side to move and waits until both boards show each move.
    void play(std::initializer_list<std::pair<const char*, const char*>> moves)
    {
        for (const auto& [from, to] : moves) {
            Player& mover = white->match()->game.position().sideToMove() == PieceColor::white ? white : black;
            const std::size_t plies = boardPlies(mover) + 1;
            ASSERT_TRUE(move(mover, from, to)) << from << to;
            ASSERT_TRUE(waitUntil([&] { return boardPlies(white) == plies && boardPlies(black) == plies; }));
        }
    }

    VirtualClock clock;
    GameServer server{clock};
    quint16 relayPort = 0;
    QTemporaryDir dir;
    std::unique_ptr<GameHistory> history;
    RecordedMatches recorded;
    Player white;
    Player black;
    Player spare;
};

} // namespace tolvera::test
