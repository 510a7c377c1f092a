#include "flow_fixture.h"
#include "socket_relay.h"

#include "common/language.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QUuid>

namespace tolvera::test {
namespace {

// Two players reach the server through a relay that can drop their sockets. Their credentials go
// to the system keychain, which on a machine without a Secret Service keeps nothing.
class RecoveryFlowTest : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        relay = std::make_unique<SocketRelay>(server.port());
        ASSERT_TRUE(relay->listen());
    }

    [[nodiscard]] QUrl relayUrl() const { return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(relay->port())); }

    Player& keychainGuest(const QString& name)
    {
        auto keychain = std::make_unique<KeychainCredentialStore>(QStringLiteral("uz.zentavo.tolvera.test.")
                                                                  + QUuid::createUuid().toString());
        bool loaded = false;
        QCoro::connect(keychain->load(), keychain.get(), [&] { loaded = true; });
        EXPECT_TRUE(until([&] { return loaded; }, 60000));
        KeychainCredentialStore& store = *keychain;
        Player& p = add(name, relayUrl(), std::move(keychain));
        QSignalSpy settled(&store, &KeychainCredentialStore::settled);
        p->signInAsGuest(name);
        EXPECT_TRUE(until([&] { return p->isConnected() && p->account(); })) << name.toStdString();
        // Every write the sign-in made has been answered by the keychain.
        EXPECT_TRUE(until([&] { return settled.size() >= 2; }, 60000));
        return p;
    }

    // Lets the clients' one-second reconnect delay pass and waits for both to be back in.
    bool reconnected(Player& a, Player& b)
    {
        return until([&] {
            clock.advance(Millis(200));
            return a->isConnected() && b->isConnected() && a->account() && b->account();
        });
    }

    std::unique_ptr<SocketRelay> relay;
};

TEST_F(RecoveryFlowTest, CutMidGameResumesTheSameGameWithoutAKeychain)
{
    Player& ali = keychainGuest(QStringLiteral("Ali"));
    Player& vali = keychainGuest(QStringLiteral("Vali"));
    // Without a Secret Service the keychain kept nothing; the token lives on in memory.
    if (!ali.keychain->failure().isEmpty()) {
        EXPECT_FALSE(ali.keychain->string(CredentialStoring::signInTokenKey));
    }
    EXPECT_TRUE(ali->hasSavedSignIn());

    Player *white, *black;
    std::tie(white, black) = pair(ali, vali);
    ASSERT_TRUE(white && black);
    play(*white, *black, {"e2e4", "e7e5"});
    const QString gameID = (*white)->match()->id;
    const QString whiteID = (*white)->account()->userID;
    const QString blackID = (*black)->account()->userID;

    relay->cut();
    // White moves while the connection is down: the move waits for the reconnection.
    ASSERT_TRUE((*white)->sendMove(*Move::fromUci("g1f3")));
    ASSERT_TRUE(reconnected(ali, vali));
    EXPECT_EQ((*white)->account()->userID, whiteID);
    EXPECT_EQ((*black)->account()->userID, blackID);

    // Same game, the move made offline arrived once, and play goes on.
    ASSERT_TRUE(until([&] { return (*black)->match()->game.moves().size() == 3; }))
        << uciMoves(*(*white)->match()).join(' ').toStdString() << " | "
        << uciMoves(*(*black)->match()).join(' ').toStdString() << " | "
        << server.gameRecord(gameID)->moves.join(' ').toStdString() << " | "
        << (*white)->lastError().value_or(QString()).toStdString();
    play(*white, *black, {"b8c6", "f1b5"});
    ASSERT_EQ((*white)->match()->id, gameID);
    ASSERT_EQ((*black)->match()->id, gameID);
    EXPECT_FALSE((*white)->match()->result);
    EXPECT_EQ(server.gameRecord(gameID)->moves,
              (QList<QString>{"e2e4", "e7e5", "g1f3", "b8c6", "f1b5"}));
    expectAgreement(*white, *black);
}

TEST_F(RecoveryFlowTest, GameTheRestartedServerDoesNotKnowEndsOnScreenAndCanBeLeft)
{
    Player& ali = add(QStringLiteral("Ali"), relayUrl(), nullptr);
    Player& vali = add(QStringLiteral("Vali"), relayUrl(), nullptr);
    ali->signInAsGuest(QStringLiteral("Ali"));
    vali->signInAsGuest(QStringLiteral("Vali"));
    ASSERT_TRUE(until([&] { return ali->account() && vali->account(); }));
    Player *white, *black;
    std::tie(white, black) = pair(ali, vali);
    ASSERT_TRUE(white && black);
    play(*white, *black, {"d2d4"});

    // A new server behind the same address: it knows neither the players nor the game.
    GameServer restarted{clock};
    ASSERT_TRUE(restarted.listen(0));
    relay->retarget(restarted.port());
    relay->cut();
    const auto ended = [](const Player& p) { return p->match() && p->match()->unknownToServer; };
    ASSERT_TRUE(until([&] {
        clock.advance(Millis(200));
        return ended(ali) && ended(vali);
    }));
    for (Player* p : {white, black}) {
        EXPECT_TRUE((*p)->match()->result);
        EXPECT_FALSE((*p)->match()->clocks.running);
        EXPECT_FALSE((*p)->match()->isMyTurn());
        (*p)->closeMatch();
        EXPECT_FALSE((*p)->match());
    }
}

} // namespace
} // namespace tolvera::test
