#include "flow_fixture.h"
#include "random_mover.h"

#include <QElapsedTimer>

namespace tolvera::test {
namespace {

// Fifty pairs play random legal games at once against one server; every game must end with the
// same moves on both clients and the server, and no move refused (none sent twice or out of turn).
TEST_F(FlowTest, FiftyPairsPlayRandomGamesAtOnce)
{
    constexpr int pairs = 50;
    constexpr int maxPlies = 80;
    QElapsedTimer wall;
    wall.start();
    const auto withinBudget = [&](int ms) { return std::max(1, ms - int(wall.elapsed())); };

    for (int i = 0; i < 2 * pairs; ++i) {
        Player& p = add(QStringLiteral("P%1").arg(i));
        p->signInAsGuest();
    }
    ASSERT_TRUE(until([&] {
        return std::all_of(players.begin(), players.end(), [](const Player& p) { return p->account().has_value(); });
    }, withinBudget(15000)));

    // A time control of its own per pair, so the pairing is known.
    for (int i = 0; i < pairs; ++i) {
        players[std::size_t(2 * i)]->findMatch({60000 + qint64(i) * 1000, 0});
        players[std::size_t(2 * i + 1)]->findMatch({60000 + qint64(i) * 1000, 0});
    }
    std::vector<std::unique_ptr<RandomMover>> movers;
    for (std::size_t i = 0; i < players.size(); ++i)
        movers.push_back(std::make_unique<RandomMover>(*players[i], quint32(1000 + i), maxPlies));

    const bool allOver = until([&] {
        return std::all_of(players.begin(), players.end(),
                           [](const Player& p) { return p->match() && p->match()->result; });
    }, withinBudget(28000));
    ASSERT_TRUE(allOver) << "games still running after the time budget";

    int totalMoves = 0;
    for (int i = 0; i < pairs; ++i) {
        const Player& a = players[std::size_t(2 * i)];
        const Player& b = players[std::size_t(2 * i + 1)];
        ASSERT_EQ(a->match()->id, b->match()->id) << i;
        const Player& white = a->match()->side == Side::white ? a : b;
        const Player& black = a->match()->side == Side::white ? b : a;
        expectAgreement(white, black);
        EXPECT_FALSE(a->lastError()) << i;
        EXPECT_FALSE(b->lastError()) << i;
        totalMoves += int(a->match()->game.moves().size());
    }
    EXPECT_GT(totalMoves, pairs * 10);
    EXPECT_EQ(server.runningGameCount(), 0);
}

} // namespace
} // namespace tolvera::test
