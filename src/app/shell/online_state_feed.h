#pragma once

#include <QObject>
#include <QVariant>

namespace tolvera {

class OnlineClient;
class OnlineState;

// Keeps the shell's OnlineState in step with the online client, and carries the player's answers
// given through it (invitations, friend requests, country, sign-out) back to the client.
class OnlineStateFeed : public QObject {
    Q_OBJECT

public:
    OnlineStateFeed(OnlineClient& client, OnlineState& state, QObject* parent = nullptr);

signals:
    // The client's latest league result as {promoted, league: {tier, crowns, progress}}.
    void leagueResult(const QVariant& result);

private:
    void refresh();
    void chooseCountry(const QString& code);

    OnlineClient& m_client;
    OnlineState& m_state;
    // A country change under way: a general server error now answers it.
    bool m_awaitingCountry = false;
    bool m_refreshing = false;
};

} // namespace tolvera
