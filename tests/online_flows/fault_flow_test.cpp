/*
 * Confronts real clients with a misbehaving server and checks what the player is left with:
 * connection state, an error to show, a way back in. Faults are switched on through setFaults(),
 * before the client connects when they concern the handshake, and cleared before recovery is
 * tried. Client timers follow the virtual clock and need clock.advance(), while until() spins the
 * event loop in real time so that socket traffic can arrive.
 */
#include "flow_fixture.h"

#include "common/language.h"

namespace tolvera::test {
namespace {

TEST_F(FlowTest, SilentServerIsGivenUpAfterFortySecondsAndRetriedWithBackOffToTheLimit)
{
    Player& ali = guest(QStringLiteral("Ali"));
    // Set up after guest(), which needs an answering server to finish the sign-in.
    ServerFaults silent;
    silent.silent = true;
    server.setFaults(silent);

    // Every pause the client sits out before another attempt, on the virtual clock.
    QList<qint64> pauses;
    // Holds a value only while a pause is open; the exchange empties it, so a signal without an
    // open pause appends nothing.
    std::optional<Millis> pauseStarted;
    QObject::connect(&*ali, &OnlineClient::backingOffChanged, &*ali, [&] {
        if (ali->backingOff())
            pauseStarted = clock.now();
        else if (pauseStarted)
            pauses.append((clock.now() - *std::exchange(pauseStarted, std::nullopt)).count());
    });
    // Pings go unanswered: still connected at 40 s, given up at the first ping after.
    clock.advance(OnlineClient::silenceLimit);
    EXPECT_TRUE(ali->isConnected());
    clock.advance(OnlineClient::pingPeriod);
    ASSERT_TRUE(until([&] { return !ali->isConnected(); }));

    // Each failed attempt shows the connect time-out for a while; the loop goes on until its last.
    const QString exhausted = qtr("Serverga qayta ulanib bo'lmadi.");
    // At most 4000 steps of 500 ms, about 33 virtual minutes, so a client that never gives up
    // fails the test instead of hanging it.
    for (int step = 0; step < 4000 && ali->connection().failure != exhausted; ++step) {
        clock.advance(Millis(500));
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(ali->connection().state, OnlineConnection::State::failed);
    EXPECT_EQ(ali->connection().failure, exhausted);
    // With ten entries last() is not the ninth one again, so the checks below show the delay
    // staying at 30 s once reached.
    ASSERT_GE(pauses.size(), 10);
    EXPECT_EQ(pauses.mid(0, 9), (QList<qint64>{1000, 1000, 2000, 3000, 5000, 8000, 13000, 20000, 30000}));
    EXPECT_EQ(pauses.last(), 30000);
    EXPECT_EQ(pauses.size(), OnlineClient::reconnectAttempts);

    // The server speaks again: the player comes back on request.
    server.setFaults({});
    ali->resumeConnection();
    clock.advance(Millis(10));
    EXPECT_TRUE(until([&] { return ali->isConnected(); }));
}

TEST_F(FlowTest, MalformedFrameIsIgnoredAndTheClientStaysUp)
{
    ServerFaults malformed;
    malformed.malformedBeforeWelcome = true;
    server.setFaults(malformed);
    Player& ali = guest(QStringLiteral("Ali"));
    EXPECT_TRUE(ali->isConnected());

    server.sendMalformedFrame();
    Player& vali = guest(QStringLiteral("Vali"));
    auto [white, black] = pair(ali, vali);
    ASSERT_TRUE(white && black);
    play(*white, *black, {"e2e4"});
    EXPECT_TRUE(ali->isConnected() && vali->isConnected());
}

TEST_F(FlowTest, OversizedFrameClosesTheSocketAndTheClientShowsWhy)
{
    ServerFaults oversized;
    oversized.oversizedBeforeWelcome = true;
    server.setFaults(oversized);
    // add() with a bare sign-in, because guest() itself expects success.
    Player& ali = add(QStringLiteral("Ali"));
    ali->signInAsGuest(QStringLiteral("Ali"));
    ASSERT_TRUE(until([&] { return ali->connection().state == OnlineConnection::State::failed; }, 20000));
    EXPECT_FALSE(ali->connection().failure.isEmpty());
    EXPECT_FALSE(ali->isSigningIn());
    EXPECT_TRUE(ali->authError().has_value());

    // Nothing of it sticks: the next sign-in works.
    server.setFaults({});
    ali->signInAsGuest(QStringLiteral("Ali"));
    EXPECT_TRUE(until([&] { return ali->isConnected() && ali->account(); }));
}

TEST_F(FlowTest, RefusedSignInShowsTheReasonAndStaysDisconnected)
{
    ServerFaults refuse;
    refuse.refuseSignIn = true;
    server.setFaults(refuse);
    Player& ali = add(QStringLiteral("Ali"));
    ali->signIn(AuthRequest::EmailLogin{QStringLiteral("ali@example.org"), QStringLiteral("secret-pass")});
    ASSERT_TRUE(until([&] { return ali->authError().has_value(); }));
    EXPECT_FALSE(ali->authError()->isEmpty());
    EXPECT_FALSE(ali->isSigningIn());
    EXPECT_FALSE(ali->account());
    // A refusal ends in disconnected, not in failed as the oversized frame does, and leaves no
    // credentials behind.
    EXPECT_EQ(ali->connection().state, OnlineConnection::State::disconnected);
    EXPECT_FALSE(ali->hasSavedSignIn());
}

TEST_F(FlowTest, WrongPasswordGetsTheServersOneAnswer)
{
    registered(QStringLiteral("ali"));
    Player& again = add(QStringLiteral("ali"));
    again->signIn(AuthRequest::EmailLogin{QStringLiteral("ALI@example.org "), QStringLiteral("wrong-pass")});
    ASSERT_TRUE(until([&] { return again->authError().has_value(); }));
    // A new client with its own store, so the account can only come from this sign-in; capitals
    // and the stray space must not matter.
    Player& right = add(QStringLiteral("ali"));
    right->signIn(AuthRequest::EmailLogin{QStringLiteral(" ALI@example.org"), QStringLiteral("secret-pass")});
    EXPECT_TRUE(until([&] { return right->account().has_value(); }));
}

} // namespace
} // namespace tolvera::test
