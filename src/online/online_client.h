#pragma once

#include "common/clock.h"
#include "online/credential_store.h"
#include "online/online_match.h"
#include "online/online_types.h"
#include "online/server_analysis_stream.h"
#include "protocol/account_info.h"
#include "protocol/friend_info.h"
#include "protocol/game_snapshot.h"
#include "protocol/league_info.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QWebSocket;

namespace tolvera {

class ClockTimer;
// Declared only: their variants of every case are costly to read, and few of the files that see the
// client need them.
struct ClientMessage;
struct ServerMessage;

using OptionalText = std::optional<QString>;
using OptionalMatch = std::optional<OnlineMatch>;
using OptionalSnapshot = std::optional<GameSnapshot>;
using OptionalLeagueResult = std::optional<OnlineLeagueResult>;
using OptionalLeaderboard = std::optional<OnlineLeaderboard>;
using OptionalGameInvite = std::optional<OnlineGameInvite>;
using OptionalAccount = std::optional<AccountInfo>;
using OptionalFoundUser = std::optional<FoundUser>;
using OptionalFeedbackThread = std::optional<FeedbackThread>;
using OptionalModerationNotice = std::optional<ModerationNotice>;
using OptionalLeagueInfo = std::optional<LeagueInfo>;
using LeagueKingList = QList<LeagueKing>;
using FeedbackThreadList = QList<FeedbackThread>;
using BlockedPlayerList = QList<BlockedPlayer>;

// The one connection to the game server and everything it has told us, on the main thread. Screens
// read the properties (each notifies only on a real change; `match` on every assignment) and call
// one operation per user action. Every frame from the server goes through handle().
class OnlineClient final : public QObject {
    Q_OBJECT
    Q_PROPERTY(tolvera::OnlineConnection connection READ connection NOTIFY connectionChanged)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY connectionChanged)
    Q_PROPERTY(tolvera::OnlineLobby lobby READ lobby NOTIFY lobbyChanged)
    Q_PROPERTY(tolvera::OptionalMatch match READ match NOTIFY matchChanged)
    Q_PROPERTY(tolvera::OptionalSnapshot liveGameElsewhere READ liveGameElsewhere NOTIFY liveGameElsewhereChanged)
    Q_PROPERTY(tolvera::OptionalLeagueResult lastLeagueResult READ lastLeagueResult NOTIFY lastLeagueResultChanged)
    Q_PROPERTY(tolvera::LeagueKingList leagueKings READ leagueKings NOTIFY leagueKingsChanged)
    Q_PROPERTY(tolvera::OptionalLeaderboard leaderboard READ leaderboard NOTIFY leaderboardChanged)
    Q_PROPERTY(QString playerName READ playerName NOTIFY playerNameChanged)
    Q_PROPERTY(tolvera::OptionalText inviteError READ inviteError NOTIFY inviteErrorChanged)
    Q_PROPERTY(tolvera::OptionalGameInvite incomingInvite READ incomingInvite NOTIFY incomingInviteChanged)
    Q_PROPERTY(tolvera::OptionalText declinedBy READ declinedBy WRITE setDeclinedBy NOTIFY declinedByChanged)
    Q_PROPERTY(tolvera::OptionalText lastError READ lastError NOTIFY lastErrorChanged)
    Q_PROPERTY(QUrl serverUrl READ serverUrl NOTIFY serverUrlChanged)
    Q_PROPERTY(tolvera::OptionalAccount account READ account NOTIFY accountChanged)
    Q_PROPERTY(tolvera::OptionalLeagueInfo league READ league NOTIFY accountChanged)
    Q_PROPERTY(bool isAdmin READ isAdmin NOTIFY accountChanged)
    Q_PROPERTY(tolvera::OptionalText authError READ authError NOTIFY authErrorChanged)
    Q_PROPERTY(bool isSigningIn READ isSigningIn NOTIFY isSigningInChanged)
    Q_PROPERTY(tolvera::FriendsSnapshot friends READ friends NOTIFY friendsChanged)
    Q_PROPERTY(tolvera::OptionalFoundUser foundUser READ foundUser NOTIFY foundUserChanged)
    Q_PROPERTY(bool isFindingUser READ isFindingUser NOTIFY isFindingUserChanged)
    Q_PROPERTY(tolvera::OptionalText friendError READ friendError NOTIFY friendErrorChanged)
    Q_PROPERTY(tolvera::OptionalText usernameError READ usernameError NOTIFY usernameErrorChanged)
    Q_PROPERTY(bool isSavingUsername READ isSavingUsername NOTIFY isSavingUsernameChanged)
    Q_PROPERTY(tolvera::OptionalText profileError READ profileError NOTIFY profileErrorChanged)
    Q_PROPERTY(bool isSavingProfile READ isSavingProfile NOTIFY isSavingProfileChanged)
    Q_PROPERTY(tolvera::OptionalFeedbackThread feedbackThread READ feedbackThread NOTIFY feedbackThreadChanged)
    Q_PROPERTY(tolvera::FeedbackThreadList feedbackInbox READ feedbackInbox NOTIFY feedbackInboxChanged)
    Q_PROPERTY(qint64 feedbackUnread READ feedbackUnread NOTIFY feedbackUnreadChanged)
    Q_PROPERTY(tolvera::OptionalText feedbackError READ feedbackError NOTIFY feedbackErrorChanged)
    Q_PROPERTY(bool feedbackPeerTyping READ feedbackPeerTyping NOTIFY feedbackPeerTypingChanged)
    Q_PROPERTY(tolvera::BlockedPlayerList blockedPlayers READ blockedPlayers NOTIFY blockedPlayersChanged)
    Q_PROPERTY(tolvera::OptionalModerationNotice moderationNotice READ moderationNotice NOTIFY moderationNoticeChanged)
    Q_PROPERTY(bool backingOff READ backingOff NOTIFY backingOffChanged)
    Q_PROPERTY(bool searchQueued READ searchQueued NOTIFY searchQueuedChanged)
    Q_PROPERTY(bool inviteQueued READ inviteQueued NOTIFY inviteQueuedChanged)

public:
    static constexpr Millis pingPeriod{15'000};
    static constexpr Millis silenceLimit{40'000};
    static constexpr int reconnectAttempts = 40;
    static constexpr Millis reconnectSettle{200};
    static constexpr Millis lostSocketDelay{1'000};
    static constexpr Millis resumeAgeing{20'000};
    static constexpr Millis saveWatchdog{10'000};
    static constexpr Millis typingInterval{2'500};
    static constexpr Millis peerTypingShown{4'000};
    static constexpr Millis defaultConnectTimeout{6'000};
    static constexpr Millis draftSaveDelay{1'000};
    static constexpr int closeGoingAway = 1001;
    static constexpr std::array<Millis, 8> backoff{Millis(1'000),  Millis(2'000),  Millis(3'000),  Millis(5'000),
                                                   Millis(8'000),  Millis(13'000), Millis(20'000), Millis(30'000)};

    // The address must be wss://, or ws:// to a loopback host (isAllowedServerUrl); any other
    // address is kept but never connected to, and connecting shows why.
    OnlineClient(QUrl serverUrl, QString playerName, Millis connectTimeout, CredentialStoring& credentials,
                 Clock& clock, QObject* parent = nullptr);
    ~OnlineClient() override;

    [[nodiscard]] static bool isAllowedServerUrl(const QUrl& url);
    // The address the app shell creates the client with: TOLVERA_SERVER_URL when it is set and
    // allowed (scripts/run --local-server points it at the stand-in), the built-in one otherwise.
    [[nodiscard]] static QUrl serverUrlFromEnvironment(const QUrl& builtIn);

    // --- state ---
    [[nodiscard]] const OnlineConnection& connection() const { return m_connection; }
    [[nodiscard]] bool isConnected() const { return m_connection.state == OnlineConnection::State::connected; }
    [[nodiscard]] const OnlineLobby& lobby() const { return m_lobby; }
    [[nodiscard]] const OptionalMatch& match() const { return m_match; }
    [[nodiscard]] const OptionalSnapshot& liveGameElsewhere() const { return m_liveGameElsewhere; }
    [[nodiscard]] const OptionalLeagueResult& lastLeagueResult() const { return m_lastLeagueResult; }
    [[nodiscard]] const LeagueKingList& leagueKings() const { return m_leagueKings; }
    [[nodiscard]] const OptionalLeaderboard& leaderboard() const { return m_leaderboard; }
    [[nodiscard]] const QString& playerName() const { return m_playerName; }
    [[nodiscard]] const OptionalText& inviteError() const { return m_inviteError; }
    [[nodiscard]] const OptionalGameInvite& incomingInvite() const { return m_incomingInvite; }
    [[nodiscard]] const OptionalText& declinedBy() const { return m_declinedBy; }
    void setDeclinedBy(const OptionalText& name);
    [[nodiscard]] const OptionalText& lastError() const { return m_lastError; }
    [[nodiscard]] const QUrl& serverUrl() const { return m_serverUrl; }
    [[nodiscard]] const OptionalAccount& account() const { return m_account; }
    [[nodiscard]] OptionalLeagueInfo league() const { return m_account ? m_account->league : std::nullopt; }
    [[nodiscard]] bool isAdmin() const { return m_account && m_account->isAdmin.value_or(false); }
    [[nodiscard]] const OptionalText& authError() const { return m_authError; }
    [[nodiscard]] bool isSigningIn() const { return m_isSigningIn; }
    [[nodiscard]] const FriendsSnapshot& friends() const { return m_friends; }
    [[nodiscard]] const OptionalFoundUser& foundUser() const { return m_foundUser; }
    [[nodiscard]] bool isFindingUser() const { return m_isFindingUser; }
    [[nodiscard]] const OptionalText& friendError() const { return m_friendError; }
    [[nodiscard]] const OptionalText& usernameError() const { return m_usernameError; }
    [[nodiscard]] bool isSavingUsername() const { return m_isSavingUsername; }
    [[nodiscard]] const OptionalText& profileError() const { return m_profileError; }
    [[nodiscard]] bool isSavingProfile() const { return m_isSavingProfile; }
    [[nodiscard]] const OptionalFeedbackThread& feedbackThread() const { return m_feedbackThread; }
    [[nodiscard]] const FeedbackThreadList& feedbackInbox() const { return m_feedbackInbox; }
    [[nodiscard]] qint64 feedbackUnread() const { return m_feedbackUnread; }
    [[nodiscard]] const OptionalText& feedbackError() const { return m_feedbackError; }
    [[nodiscard]] bool feedbackPeerTyping() const { return m_feedbackPeerTyping; }
    [[nodiscard]] const BlockedPlayerList& blockedPlayers() const { return m_blockedPlayers; }
    [[nodiscard]] const OptionalModerationNotice& moderationNotice() const { return m_moderationNotice; }
    [[nodiscard]] bool backingOff() const { return m_backingOff; }
    // A search asked for while offline waits in the queue for the next connection.
    [[nodiscard]] bool searchQueued() const { return m_searchQueued; }
    // An invitation asked for while offline, likewise.
    [[nodiscard]] bool inviteQueued() const { return m_inviteQueued; }
    // Asks the credential store on every call; notifies nobody.
    [[nodiscard]] bool hasSavedSignIn() const;
    // The app shell's receiver of the account data the server sends.
    void setAccountDataHandler(std::function<void(const OptionalText&)> handler) { m_onAccountData = std::move(handler); }
    // Feedback written while offline: waiting for the connection, or not sent because the queue
    // holding it was given up. Both stay in the conversation, in their place by time, until the
    // server has the message.
    [[nodiscard]] bool isQueuedFeedback(const QString& messageId) const { return m_queuedFeedback.contains(messageId); }
    [[nodiscard]] bool isUnsentFeedback(const QString& messageId) const { return m_failedFeedback.contains(messageId); }
    // The composer's text of a conversation (keyed by the player's user id), kept on disk so that
    // neither a restart nor a given-up queue loses what was typed: the text of a message that
    // could not be sent is put back in front of it. Typing is written draftSaveDelay later, not
    // at every key; what is still unwritten goes to disk when the app quits.
    [[nodiscard]] QString feedbackDraft(const QString& conversation) const;
    void setFeedbackDraft(const QString& conversation, const QString& text);
    void saveFeedbackDrafts();

    // --- connection ---
    void signIn(const AuthRequest& auth, const OptionalText& name = std::nullopt);
    void signInAsGuest(const OptionalText& name = std::nullopt);
    // A new address drops the connection and everything that belongs to the old server (its
    // sign-in token, account and pending sign-in). False for an address that is not allowed.
    bool configure(const QUrl& serverUrl, const QString& name);
    void ensureConnected();
    // "Qayta urinish": a new attempt now unless one is on its way, then the usual back-off.
    void retryConnection();
    // The application became active: reconnect, or probe a connection that may have gone stale.
    void resumeConnection();
    void disconnect();

    // --- server engine ---
    [[nodiscard]] bool canUseServerEngine() const { return isConnected() && m_account && m_socket; }
    // The engine lines of the server's analysis, or null when the server engine cannot be used.
    [[nodiscard]] ServerAnalysisStreamPtr analyze(const QString& fen, const QList<QString>& moves,
                                                  const EngineRequestLimit& limit, int multiPV);
    void stopAnalysis(const QString& id);

    // --- lobby and game ---
    void findMatch(const TimeSetting& time);
    void cancelSearch();
    void createInvite(const TimeSetting& time, ColorPreference color);
    void cancelInvite();
    void joinInvite(const QString& code);
    void inviteFriend(const QString& username, const TimeSetting& time, ColorPreference color);
    void acceptInvite();
    void declineInvite();
    // The board's move filter: true only when the move was played and is on its way to the server.
    bool sendMove(const Move& move);
    void resign();
    void offerDraw();
    void requestTakeback();
    void respondToTakeback(bool accept);
    void clearTakebackRefused();
    void respondToDraw(bool accept);
    void closeMatch();
    // Leaves the game on this device whatever its state: a running game's later snapshots are
    // not taken up again. Used after resigning while the connection is down.
    void leaveMatch();

    // --- account, profile, push ---
    void followLiveGame();
    void loadLeagueTable();
    void loadLeaderboard();
    void clearLeagueResult();
    void registerPush(PushPlatform platform, const QString& token);
    void signOut();
    void setCountry(const QString& code);
    void deleteAccount();
    void setUsername(const QString& username);
    void updateProfile(const OptionalText& displayName, const OptionalText& avatar);
    // Uploads at once when connected; otherwise kept and uploaded after the next sign-in.
    void saveAccountData(const QString& json);

    // --- friends, feedback, moderation ---
    void refreshFriends();
    void findUser(const QString& username);
    void clearFoundUser();
    void sendFriendRequest(const OptionalText& username, const OptionalText& gameID);
    void respondToFriendRequest(const QString& username, bool accept);
    void cancelFriendRequest(const QString& username);
    void removeFriend(const QString& username);
    [[nodiscard]] FriendRelation relation(const QString& username) const;
    void openFeedback();
    void sendFeedback(const QString& text, const OptionalText& userID = std::nullopt);
    void sendTyping(const OptionalText& userID = std::nullopt);
    void loadFeedbackInbox();
    void openFeedbackThread(const QString& userID);
    void closeFeedbackThread();
    void deleteFeedbackThread(const QString& userID);
    void clearModerationNotice();
    void reportPlayer(const OptionalText& gameID, const OptionalText& username, ReportReason reason,
                      const OptionalText& details);
    void blockPlayer(const OptionalText& gameID, const OptionalText& username, const OptionalText& displayName);
    void unblockPlayer(const QString& id);
    [[nodiscard]] bool isBlocked(const QString& username) const;

    // Applies one message from the server; called for every decoded frame.
    void handle(const ServerMessage& message);

signals:
    void connectionChanged();
    void lobbyChanged();
    void matchChanged();
    void liveGameElsewhereChanged();
    void lastLeagueResultChanged();
    void leagueKingsChanged();
    void leaderboardChanged();
    void playerNameChanged();
    void inviteErrorChanged();
    void incomingInviteChanged();
    void declinedByChanged();
    void lastErrorChanged();
    void serverUrlChanged();
    void accountChanged();
    void authErrorChanged();
    void isSigningInChanged();
    void friendsChanged();
    void foundUserChanged();
    void isFindingUserChanged();
    void friendErrorChanged();
    void usernameErrorChanged();
    void isSavingUsernameChanged();
    void profileErrorChanged();
    void isSavingProfileChanged();
    void feedbackThreadChanged();
    void feedbackInboxChanged();
    void feedbackUnreadChanged();
    void feedbackErrorChanged();
    void feedbackPeerTypingChanged();
    void blockedPlayersChanged();
    void moderationNoticeChanged();
    void backingOffChanged();
    void searchQueuedChanged();
    void inviteQueuedChanged();
    void feedbackDraftChanged(const QString& conversation);

private:
    friend class ServerMessageDispatcher;
    enum class Path { queued, direct };
    // Feedback in the queue, by local message id: the conversation it goes to and its text.
    struct QueuedFeedback
    {
        QString conversation;
        QString text;
        quint64 order = 0;
    };

    // Stores and notifies only on a real change.
    template <class T>
    void assign(T& field, const T& value, void (OnlineClient::*changed)())
    {
        if (field == value)
            return;
        field = value;
        emit(this->*changed)();
    }
    template <class T>
    void assign(std::optional<T>& field, const std::optional<T>& value, void (OnlineClient::*changed)())
    {
        if (field == value)
            return;
        // Not a plain copy: GCC's sanitizer builds see an uninitialised payload in a copied nullopt.
        if (value) {
            field.emplace(*value);
        } else {
            field.reset();
        }
        emit(this->*changed)();
    }

    void setConnection(const OnlineConnection& value) { assign(m_connection, value, &OnlineClient::connectionChanged); }
    void setLobby(const OnlineLobby& value) { assign(m_lobby, value, &OnlineClient::lobbyChanged); }
    void setMatch(const OptionalMatch& value);
    void setPlayerName(const QString& value) { assign(m_playerName, value, &OnlineClient::playerNameChanged); }
    void setAccount(const OptionalAccount& value) { assign(m_account, value, &OnlineClient::accountChanged); }
    void setLiveGameElsewhere(const OptionalSnapshot& value)
    {
        assign(m_liveGameElsewhere, value, &OnlineClient::liveGameElsewhereChanged);
    }
    void setLastError(const OptionalText& value) { assign(m_lastError, value, &OnlineClient::lastErrorChanged); }
    void setInviteError(const OptionalText& value) { assign(m_inviteError, value, &OnlineClient::inviteErrorChanged); }
    void setIncomingInvite(const OptionalGameInvite& value)
    {
        assign(m_incomingInvite, value, &OnlineClient::incomingInviteChanged);
    }
    void setAuthError(const OptionalText& value) { assign(m_authError, value, &OnlineClient::authErrorChanged); }
    void setSigningIn(bool value) { assign(m_isSigningIn, value, &OnlineClient::isSigningInChanged); }
    void setFriends(const FriendsSnapshot& value) { assign(m_friends, value, &OnlineClient::friendsChanged); }
    void setFoundUser(const OptionalFoundUser& value) { assign(m_foundUser, value, &OnlineClient::foundUserChanged); }
    void setFindingUser(bool value) { assign(m_isFindingUser, value, &OnlineClient::isFindingUserChanged); }
    void setFriendError(const OptionalText& value) { assign(m_friendError, value, &OnlineClient::friendErrorChanged); }
    void setUsernameError(const OptionalText& value)
    {
        assign(m_usernameError, value, &OnlineClient::usernameErrorChanged);
    }
    void setSavingUsername(bool value) { assign(m_isSavingUsername, value, &OnlineClient::isSavingUsernameChanged); }
    void setProfileError(const OptionalText& value) { assign(m_profileError, value, &OnlineClient::profileErrorChanged); }
    void setSavingProfile(bool value) { assign(m_isSavingProfile, value, &OnlineClient::isSavingProfileChanged); }
    void setFeedbackThread(const OptionalFeedbackThread& value)
    {
        assign(m_feedbackThread, value, &OnlineClient::feedbackThreadChanged);
    }
    void setFeedbackInbox(const FeedbackThreadList& value)
    {
        assign(m_feedbackInbox, value, &OnlineClient::feedbackInboxChanged);
    }
    void setFeedbackUnread(qint64 value) { assign(m_feedbackUnread, value, &OnlineClient::feedbackUnreadChanged); }
    void setFeedbackError(const OptionalText& value)
    {
        assign(m_feedbackError, value, &OnlineClient::feedbackErrorChanged);
    }
    void setFeedbackPeerTyping(bool value)
    {
        assign(m_feedbackPeerTyping, value, &OnlineClient::feedbackPeerTypingChanged);
    }
    void setBlockedPlayers(const BlockedPlayerList& value)
    {
        assign(m_blockedPlayers, value, &OnlineClient::blockedPlayersChanged);
    }
    void setModerationNotice(const OptionalModerationNotice& value)
    {
        assign(m_moderationNotice, value, &OnlineClient::moderationNoticeChanged);
    }
    void setBackingOff(bool value) { assign(m_backingOff, value, &OnlineClient::backingOffChanged); }
    void setLastLeagueResult(const OptionalLeagueResult& value)
    {
        assign(m_lastLeagueResult, value, &OnlineClient::lastLeagueResultChanged);
    }
    void setLeagueKings(const LeagueKingList& value) { assign(m_leagueKings, value, &OnlineClient::leagueKingsChanged); }
    void setLeaderboard(const OptionalLeaderboard& value)
    {
        assign(m_leaderboard, value, &OnlineClient::leaderboardChanged);
    }
    // Changes the held match in place (always notifies); nothing without a match.
    template <class F>
    void updateMatch(F&& change)
    {
        if (!m_match)
            return;
        change(*m_match);
        emit matchChanged();
    }

    // The two ways to send: queued waits for the next welcome; direct goes to the current socket
    // (behind its handshake while it opens) and is lost without one.
    void send(const ClientMessage& message);
    bool write(const ClientMessage& message);
    [[nodiscard]] bool hasSocket() const { return m_socket != nullptr; }

    void connectSocket();
    void teardown();
    [[nodiscard]] ClientMessage handshakeMessage() const;
    void receive(QWebSocket* socket, QByteArrayView bytes);
    void socketOpened(QWebSocket* socket);
    void connectTimedOut();
    void pingTick(QWebSocket* socket);
    void connectionLost(QWebSocket* socket);
    void scheduleReconnect(Millis delay);
    void cancelReconnect();
    QCoro::Task<void> reconnectLoop(Millis firstDelay, quint64 generation);
    void failEngineStreams(const EngineSearchError& error);
    void flushQueue();
    // Empties the offline queue; the feedback in it stays on screen as not sent.
    void dropQueue();
    void queueChanged();
    // Puts the texts of queued feedback back in front of their conversations' drafts.
    void giveBackFeedback(const QHash<QString, QueuedFeedback>& dropped);
    // Ends every wait a failed connection attempt leaves behind, each with `text` where it shows one.
    void failWaits(const QString& text, const QString& signInText);
    [[nodiscard]] QString serverHostText() const;

    void resetAccountState();
    // Drafts belong to the account that typed them: the next one on this computer must not find them.
    void forgetFeedbackDrafts();
    void forgetServerAccount();
    void startSaveWatchdog(bool username);
    void showPeerTyping();
    void sendGameAction(const ClientMessage& message);
    // The sign-in token lives here for the whole process; the store only decides whether it
    // outlives it, so a keychain that refuses it costs nothing until the app quits.
    void keepSignInToken(const OptionalText& token);
    // The server answered for a game it does not run: end it here so the player can leave.
    void endUnknownMatch();
    [[nodiscard]] OptionalText signInToken() const;

    Clock& m_clock;
    CredentialStoring& m_credentials;
    Millis m_connectTimeout;

    OnlineConnection m_connection;
    OnlineLobby m_lobby;
    OptionalMatch m_match;
    OptionalSnapshot m_liveGameElsewhere;
    OptionalLeagueResult m_lastLeagueResult;
    LeagueKingList m_leagueKings;
    OptionalLeaderboard m_leaderboard;
    QString m_playerName;
    OptionalText m_inviteError;
    OptionalGameInvite m_incomingInvite;
    OptionalText m_declinedBy;
    OptionalText m_lastError;
    QUrl m_serverUrl;
    OptionalAccount m_account;
    std::function<void(const OptionalText&)> m_onAccountData;
    OptionalText m_authError;
    bool m_isSigningIn = false;
    FriendsSnapshot m_friends;
    OptionalFoundUser m_foundUser;
    bool m_isFindingUser = false;
    OptionalText m_friendError;
    OptionalText m_usernameError;
    bool m_isSavingUsername = false;
    OptionalText m_profileError;
    OptionalFeedbackThread m_feedbackThread;
    FeedbackThreadList m_feedbackInbox;
    qint64 m_feedbackUnread = 0;
    OptionalText m_feedbackError;
    bool m_feedbackPeerTyping = false;
    OptionalText m_openFeedbackUserID;
    quint64 m_typingClearGeneration = 0;
    std::optional<Millis> m_lastTypingSent;
    std::optional<std::pair<PushPlatform, QString>> m_pushDevice;
    bool m_isSavingProfile = false;
    BlockedPlayerList m_blockedPlayers;
    OptionalModerationNotice m_moderationNotice;
    OptionalText m_pendingBlockName;
    bool m_backingOff = false;
    QHash<QString, QueuedFeedback> m_queuedFeedback;
    QSet<QString> m_failedFeedback;
    // Per conversation, the unsent messages whose text went back into its draft: only they may
    // give way to the draft when it is sent.
    QHash<QString, QSet<QString>> m_draftSources;
    QHash<QString, QString> m_unsavedDrafts;
    ClockTimer* m_draftSaveTimer = nullptr;
    quint64 m_feedbackWritten = 0;
    bool m_searchQueued = false;
    bool m_inviteQueued = false;
    OptionalText m_pendingAccountData;
    quint64 m_usernameSaveGeneration = 0;
    quint64 m_profileSaveGeneration = 0;
    quint64 m_findUserGeneration = 0;

    // The current socket and its machinery; all absent between sockets.
    QWebSocket* m_socket = nullptr;
    QList<QByteArray> m_unopenedFrames; // written before the socket opened, sent when it does
    ClockTimer* m_connectTimer = nullptr;
    ClockTimer* m_pingTimer = nullptr;
    OptionalText m_token;
    OptionalText m_signInToken;
    OptionalText m_guestDeviceId;
    OptionalText m_awaitingResyncOf; // the running game a new connection has not resynced yet
    quint64 m_gamesBegun = 0;        // the games met so far: each match's instance
    OptionalText m_leftGameID;       // a running game the player left; its snapshots are not shown again
    // The player's last move until the server echoes it, and the connection it went out on (0: queued
    // for the next one). A resync without it, on a later connection, means it died with the old socket.
    struct UnconfirmedMove
    {
        QString gameID;
        qsizetype ply = 0;
        Move move;
        quint64 connection = 0;
    };
    std::optional<UnconfirmedMove> m_unconfirmedMove;
    quint64 m_connectionSerial = 0; // counts welcomes
    void resendLostMove();
    bool m_signInTokenForgotten = false; // signed out in this process: the store's copy is stale too
    std::optional<AuthRequest> m_pendingAuth;
    QList<ClientMessage> m_queued;
    QHash<QString, QPointer<ServerAnalysisStream>> m_engineStreams;
    bool m_wantsConnection = false;
    bool m_reconnecting = false;
    quint64 m_reconnectGeneration = 0;
    std::optional<Millis> m_lastHeard;
};

} // namespace tolvera
