// Figures of the stand-in game server under load: CLIENTS online clients on loopback (two per game)
// play random legal games at once, every game to PLIES half-moves and then a resignation. Prints the
// moves per second over the whole run, the median and 99th-percentile move round trip (from the
// client sending its move to the server's echo of it reaching that client) and the same for a move's
// way to the opponent (from the send to the opponent's client holding the move).
//
// Usage: bench_online [--clients N] [--plies P]
#include "game_server.h"
#include "online/credential_store.h"
#include "online/online_client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

using namespace tolvera;

namespace {

// One client that plays a random legal move on its turn and times each move's echo and its arrival
// at the opponent.
struct Seat
{
    MemoryCredentialStore store;
    std::unique_ptr<OnlineClient> client;
    QRandomGenerator random;
    std::optional<qint64> sentAt;
    std::optional<qint64> forwardedAt; // the last move's send, until the opponent holds it
    std::size_t pliesSeen = 0;
    Seat* opponent = nullptr;
    bool scheduled = false;
};

double percentile(const std::vector<qint64>& sorted, double p)
{
    return sorted.empty() ? 0.0 : double(sorted[std::size_t(p * double(sorted.size() - 1))]) / 1000.0;
}

// Runs the event loop until done() holds or the time is up, checking every few milliseconds without
// ever pausing the loop: QTest::qWaitFor sleeps 10 ms between passes, which a round trip would measure.
bool runUntil(const std::function<bool()>& done, int millis)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(5);
    QTimer::singleShot(millis, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

int argument(const QStringList& args, const QString& name, int fallback)
{
    const auto at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1].toInt() : fallback;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int clients = std::max(2, argument(args, QStringLiteral("--clients"), 200)) / 2 * 2;
    const int plies = std::max(1, argument(args, QStringLiteral("--plies"), 60));

    GameServer server;
    if (!server.listen(0)) {
        std::fprintf(stderr, "cannot listen on loopback\n");
        return 1;
    }
    const QUrl url(QStringLiteral("ws://127.0.0.1:%1").arg(server.port()));
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> roundTrips;
    std::vector<qint64> toOpponent;
    int moves = 0;

    std::deque<Seat> seats;
    for (int i = 0; i < clients; ++i) {
        Seat& s = seats.emplace_back();
        s.random.seed(quint32(i + 1));
        s.client = std::make_unique<OnlineClient>(url, QStringLiteral("P%1").arg(i), OnlineClient::defaultConnectTimeout,
                                                  s.store, Clock::system());
        s.client->signInAsGuest();
    }
    if (!runUntil([&] { return std::all_of(seats.begin(), seats.end(), [](const Seat& s) { return s.client->account().has_value(); }); }, 30000)) {
        std::fprintf(stderr, "not every client signed in\n");
        return 1;
    }

    // Both seats of a game ask for the same time control, so the server pairs them.
    for (std::size_t i = 0; i < seats.size(); ++i)
        seats[i].opponent = &seats[i ^ 1];
    for (Seat& s : seats) {
        OnlineClient* c = s.client.get();
        QObject::connect(c, &OnlineClient::matchChanged, c, [&s, c, &clock, &roundTrips, &toOpponent, &moves, plies] {
            const auto& match = c->match();
            if (!match)
                return;
            if (const std::size_t count = match->game.moves().size(); count > s.pliesSeen) {
                s.pliesSeen = count;
                if (s.opponent->forwardedAt && match->isMyTurn()) {
                    toOpponent.push_back(clock.nsecsElapsed() / 1000 - *s.opponent->forwardedAt);
                    s.opponent->forwardedAt.reset();
                }
            }
            if (s.sentAt && (match->result || match->clocks.running != match->side)) {
                roundTrips.push_back(clock.nsecsElapsed() / 1000 - *s.sentAt);
                s.sentAt.reset();
            }
            if (s.scheduled || !match->isMyTurn())
                return;
            s.scheduled = true;
            QMetaObject::invokeMethod(c, [&s, c, &clock, &moves, plies] {
                s.scheduled = false;
                const auto& m = c->match();
                if (!m || !m->isMyTurn())
                    return;
                if (int(m->game.moves().size()) >= plies) {
                    c->resign();
                    return;
                }
                const auto legal = m->game.position().legalMoves();
                if (legal.empty())
                    return;
                s.sentAt = clock.nsecsElapsed() / 1000;
                s.forwardedAt = s.sentAt;
                if (c->sendMove(legal[std::size_t(s.random.bounded(quint32(legal.size())))])) {
                    ++moves;
                } else {
                    s.sentAt.reset();
                    s.forwardedAt.reset();
                }
            }, Qt::QueuedConnection);
        });
    }

    QElapsedTimer play;
    play.start();
    for (int i = 0; i < clients; ++i)
        seats[std::size_t(i)].client->findMatch({600000 + qint64(i / 2) * 1000, 0});
    const bool done = runUntil([&] {
        return std::all_of(seats.begin(), seats.end(), [](const Seat& s) { return s.client->match() && s.client->match()->result; });
    }, 120000);
    const double seconds = double(play.nsecsElapsed()) / 1e9;

    std::sort(roundTrips.begin(), roundTrips.end());
    std::sort(toOpponent.begin(), toOpponent.end());
    std::printf("clients %d, games %d%s, moves %d in %.2f s\n", clients, clients / 2, done ? "" : " (not all finished)",
                moves, seconds);
    std::printf("moves per second %.0f\n", double(moves) / seconds);
    std::printf("move round trip: median %.2f ms, p99 %.2f ms (%zu moves timed)\n", percentile(roundTrips, 0.5),
                percentile(roundTrips, 0.99), roundTrips.size());
    std::printf("move to the opponent: median %.2f ms, p99 %.2f ms (%zu moves timed)\n", percentile(toOpponent, 0.5),
                percentile(toOpponent, 0.99), toOpponent.size());
    seats.clear();
    return done ? 0 : 1;
}
