#pragma once

#include "client_connection.h"
#include "common/clock.h"
#include "live_game.h"
#include "player_store.h"
#include "protocol/client_message.h"
#include "protocol/server_message.h"
#include "server_settings.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <initializer_list>
#include <map>
#include <optional>
#include <string_view>

class QTcpServer;
class QWebSocketServer;

namespace tolvera {

class ServerAnalysis;

// The stand-in game server: speaks the whole wire protocol on 127.0.0.1 with its state in memory.
// Everything runs on the thread that owns it; time goes through the injected Clock.
class GameServer : public QObject {
    Q_OBJECT
public:
    explicit GameServer(Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~GameServer() override;

    // Listens on 127.0.0.1 only; port 0 picks a free one. False when the port cannot be had.
    bool listen(quint16 port = 0);
    [[nodiscard]] quint16 port() const;

    [[nodiscard]] ServerSettings& settings() { return m_settings; }
    void setAdministratorEmail(const QString& email);

    // Takes effect at once, for open connections too (dropAfterFrames counts each connection's frames).
    void setFaults(const ServerFaults& faults) { m_faults = faults; }
    [[nodiscard]] const ServerFaults& faults() const { return m_faults; }
    // One-off frames to every open connection, now.
    void sendMalformedFrame();
    void sendOversizedFrame();

    [[nodiscard]] int connectionCount() const { return int(m_connections.size()); }
    // How many messages of one kind the server has read, from any connection: a test that moves the
    // clock knows the request it means has arrived.
    template <class Message>
    [[nodiscard]] int received() const
    {
        const auto it = m_received.find(Message::wireName);
        return it == m_received.end() ? 0 : it->second;
    }
    [[nodiscard]] int runningGameCount() const { return int(m_games.size()); }
    // The moves of a running or finished game with its ending ("1-0 checkmate"), so tests can hold
    // the clients' record against ours; none for an unknown id.
    struct GameRecord
    {
        QList<QString> moves;
        QString ending; // empty while the game runs
    };
    [[nodiscard]] std::optional<GameRecord> gameRecord(const QString& gameID) const;

private:
    struct Invite
    {
        QString code;
        QString hostID;
        TimeSetting time;
        ColorPreference color = ColorPreference::random;
        QString guestID; // a friend invitation names its guest
        QPointer<ClientConnection> hostConnection; // where the host asked: the host's seat
    };
    struct Seeker
    {
        QString playerID;
        TimeSetting time;
        QPointer<ClientConnection> connection; // where the search runs: the seeker's seat
    };

    void onNewConnection();
    void onClosed(ClientConnection* connection);
    void onMessage(ClientConnection* connection, const ClientMessage& message);

    // Handshake and account (game_server_account.cpp).
    void handleHello(ClientConnection& c, const ClientMessage::Hello& m);
    void refuseWithoutAccount(ClientConnection& c, const ClientMessage& message);
    void handleSignIn(ClientConnection& c, const ClientMessage::SignIn& m);
    [[nodiscard]] Player* authenticate(const AuthRequest& auth, const QString& name, QString& token,
                                       QString& failure);
    void greet(ClientConnection& c, Player& player, const QString& connectionToken);
    bool handleAccount(ClientConnection& c, Player& p, const ClientMessage& message);
    void deleteAccount(Player& p);
    [[nodiscard]] AccountInfo accountInfo(const Player& p, const QString& signInToken) const;
    void sendAccountUpdated(Player& p);
    [[nodiscard]] bool isAdministrator(const Player& p) const;

    // Lobby and games (game_server_play.cpp).
    bool handlePlay(ClientConnection& c, Player& p, const ClientMessage& message);
    void findMatch(ClientConnection& c, Player& p, const TimeSetting& time);
    // False when refused (the client has been told why).
    bool createInvite(ClientConnection& c, Player& p, Invite invite);
    void joinInvite(ClientConnection& c, Player& p, const QString& code);
    void dropInvitesAndSearches(const QString& playerID);
    // Each player sits at the connection that asked for the game (searched, invited or joined), or at
    // their first open one when that is gone; their other connections hear of it as running elsewhere.
    void startGame(const QString& whiteID, const QString& blackID, const TimeSetting& time,
                   std::initializer_list<ClientConnection*> askers);
    [[nodiscard]] LiveGame* gameOf(const QString& playerID) const;
    [[nodiscard]] LiveGame* memberGame(ClientConnection& c, Player& p, const QString& gameID);
    [[nodiscard]] GameSnapshot snapshot(const LiveGame& game, Side side) const;
    void sendToSeats(const LiveGame& game, const ServerMessage& message);
    // The players' connections without a seat follow the game on their live-game card: its position
    // now, or none once it is over.
    void tellElsewhere(const LiveGame& game);
    void playMove(LiveGame& game, Side side, const QString& uci, ClientConnection& c);
    void finishGame(LiveGame& game, const std::function<void(Game&)>& ending);
    void settleRatingsAndLeague(LiveGame& game);
    // The end of a game reaches a player without a seat when they come back.
    void tellAtSeat(const LiveGame& game, Side side, const ServerMessage& message);
    void seatPlayer(ClientConnection& c, Player& p);
    void leaveSeat(ClientConnection& c);

    // Friends, moderation and feedback (game_server_social.cpp).
    bool handleSocial(ClientConnection& c, Player& p, const ClientMessage& message);
    [[nodiscard]] Player* namedPlayer(Player& me, const std::optional<QString>& gameID,
                                      const std::optional<QString>& username);
    [[nodiscard]] FriendInfo friendInfo(const Player& p) const;
    [[nodiscard]] FriendsSnapshot friendsSnapshot(const Player& p);
    void sendFriends(Player& p);
    [[nodiscard]] FriendRelation relation(const Player& me, const Player& other) const;
    [[nodiscard]] static bool blockedEitherWay(const Player& a, const Player& b);
    void sendBlocked(const Player& p);
    [[nodiscard]] FeedbackThread feedbackThread(const Player& p) const;
    void sendFeedbackUnread(Player& p);
    void sendAdministratorsUnread();
    [[nodiscard]] QList<ClientConnection*> administratorConnections();
    void postFeedback(Player& owner, bool fromAdmin, const QString& text, ClientConnection& c);

    // Server analysis (game_server_analysis.cpp).
    void analyze(ClientConnection& c, const ClientMessage::Analyze& m);
    void stopAnalysis(ClientConnection& c, const QString& requestID);

    // Every open connection of the player.
    [[nodiscard]] QList<ClientConnection*> connectionsOf(const QString& playerID) const;
    void sendToPlayer(const QString& playerID, const ServerMessage& message);
    [[nodiscard]] bool isOnline(const QString& playerID) const { return !connectionsOf(playerID).isEmpty(); }
    [[nodiscard]] double wallSeconds() const;

    Clock& m_clock;
    // The TCP server accepts, the web socket server does the handshake (see onAccepted).
    QTcpServer* m_listener = nullptr;
    QWebSocketServer* m_server = nullptr;
    ServerSettings m_settings;
    ServerFaults m_faults;
    PlayerStore m_players;
    QList<ClientConnection*> m_connections;
    std::map<QString, QPointer<LiveGame>> m_games; // running games by id
    QList<Invite> m_invites;
    QList<Seeker> m_seekers;
    struct Analysis
    {
        QPointer<ClientConnection> owner;
        QPointer<ServerAnalysis> run;
    };
    QList<Analysis> m_analyses;
    // Who played every game, finished ones too: a report or friend request may name a game.
    std::map<QString, std::array<QString, 2>> m_gamePlayers;
    // What a player missed of a game that ended while they had no seat: its last snapshot and ending.
    std::map<QString, QList<ServerMessage>> m_missedEndings;
    std::map<QString, GameRecord> m_finishedGames;
    quint64 m_nextGameID = 1;
    std::map<std::string_view, int> m_received;
    quint64 m_nextMessageID = 1;
};

} // namespace tolvera
