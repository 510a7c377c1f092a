#pragma once
// Plays league games on the stand-in server, so that a client holds real league data: a tier,
// crowns and beaten opponents, and the server's leaderboard around it.

#include "game_server.h"
#include "online/credential_store.h"
#include "online/online_client.h"

#include <QList>
#include <QString>
#include <QTest>
#include <QUrl>

#include <memory>
#include <vector>

namespace tolvera::test {

class LeagueClimb {
public:
    LeagueClimb(GameServer& server, Clock& clock) : m_server(server), m_clock(clock) {}

    [[nodiscard]] QUrl url() const { return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(m_server.port())); }

    // Signs `client` up with a new e-mail account under `name`, with a country when one is given (the
    // shell asks for one before anything else); false when no account arrives.
    bool signUp(OnlineClient& client, const QString& name, const QString& country = {})
    {
        const QString username = QStringLiteral("player%1").arg(++m_accounts);
        client.signIn(AuthRequest::EmailRegister{username + QStringLiteral("@example.org"), QStringLiteral("secret-pass"),
                                                 username},
                      name);
        if (!QTest::qWaitFor([&] { return client.account().has_value() && client.isConnected(); }, 30000))
            return false;
        if (country.isEmpty())
            return true;
        client.setCountry(country);
        return QTest::qWaitFor([&] { return client.account()->country.has_value(); }, 5000);
    }

    // A registered player on a client of its own.
    OnlineClient& opponent(const QString& name)
    {
        auto& store = m_stores.emplace_back(std::make_unique<MemoryCredentialStore>());
        auto& client = m_clients.emplace_back(
            std::make_unique<OnlineClient>(url(), name, OnlineClient::defaultConnectTimeout, *store, m_clock));
        signUp(*client, name);
        return *client;
    }

    // `loser` resigns a fresh game against `winner`; true once the winner has the league result.
    bool win(OnlineClient& winner, OnlineClient& loser)
    {
        const TimeSetting time = TimeSetting::fromMinutes(5, 0);
        winner.findMatch(time);
        loser.findMatch(time);
        if (!QTest::qWaitFor([&] { return winner.match().has_value() && loser.match().has_value(); }, 30000))
            return false;
        const QString id = winner.match()->id;
        loser.resign();
        const bool settled = QTest::qWaitFor(
            [&] { return winner.lastLeagueResult() && winner.lastLeagueResult()->gameID == id && winner.match()->result; },
            5000);
        // The account update that carries the new league follows the result.
        QTest::qWait(50);
        winner.closeMatch();
        loser.closeMatch();
        return settled;
    }

    // Brings `player` up to `tier` (one win per tier), then `crowns` crowns at king, then `beaten`
    // distinct beaten opponents in that tier under the usual ten-per-tier rule.
    bool reach(OnlineClient& player, LeagueTier tier, int crowns, const QStringList& beaten)
    {
        m_server.settings().league = LeagueRules{1, 0, 5};
        m_server.settings().winsPerCrown = 1;
        OnlineClient& sparring = opponent(QStringLiteral("Sparring %1").arg(m_accounts));
        for (int i = player.league() ? tierIndex(player.league()->tier) : 0; i < tierIndex(tier); ++i)
            if (!win(player, sparring))
                return false;
        for (int i = 0; i < crowns; ++i)
            if (!win(player, opponent(QStringLiteral("Crown %1").arg(i + 1))))
                return false;
        m_server.settings().league = LeagueRules{10, 0, 5};
        m_server.settings().winsPerCrown = 10;
        for (const QString& name : beaten)
            if (!win(player, opponent(name)))
                return false;
        return QTest::qWaitFor([&] { return player.league() && player.league()->tier == tier; }, 5000);
    }

private:
    GameServer& m_server;
    Clock& m_clock;
    int m_accounts = 0;
    std::vector<std::unique_ptr<MemoryCredentialStore>> m_stores;
    std::vector<std::unique_ptr<OnlineClient>> m_clients;
};

} // namespace tolvera::test
