#pragma once

#include "online/online_client.h"

#include <QMetaObject>
#include <QRandomGenerator>

#include <functional>

namespace tolvera::test {

// Plays random legal moves for one client whenever it is its turn, and resigns once the game
// reaches maxPlies. Moves go out from the event loop, never inside the client's own signal.
class RandomMover {
public:
    RandomMover(OnlineClient& client, quint32 seed, int maxPlies) : m_client(client), m_random(seed), m_maxPlies(maxPlies)
    {
        QObject::connect(&client, &OnlineClient::matchChanged, &client, [this] { schedule(); });
    }
    RandomMover(const RandomMover&) = delete;
    RandomMover& operator=(const RandomMover&) = delete;

    // Called after each move this client sent.
    std::function<void()> onSent;

private:
    void schedule()
    {
        const auto& match = m_client.match();
        if (m_scheduled || !match || !match->isMyTurn())
            return;
        m_scheduled = true;
        QMetaObject::invokeMethod(&m_client, [this] {
            m_scheduled = false;
            move();
        }, Qt::QueuedConnection);
    }

    void move()
    {
        const auto& match = m_client.match();
        if (!match || !match->isMyTurn())
            return;
        if (int(match->game.moves().size()) >= m_maxPlies) {
            m_client.resign();
            return;
        }
        const auto legal = match->game.position().legalMoves();
        if (legal.empty())
            return;
        const Move chosen = legal[std::size_t(m_random.bounded(quint32(legal.size())))];
        if (m_client.sendMove(chosen) && onSent)
            onSent();
    }

    OnlineClient& m_client;
    QRandomGenerator m_random;
    int m_maxPlies;
    bool m_scheduled = false;
};

} // namespace tolvera::test
