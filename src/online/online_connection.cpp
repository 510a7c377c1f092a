#include "online/online_client.h"

#include "common/clock.h"
#include "common/language.h"
#include "protocol/client_message.h"
#include "protocol/server_message.h"
#include "protocol/wire.h"

#include <QLoggingCategory>
#include <QUuid>
#include <QWebSocket>

#include <algorithm>

namespace tolvera {

Q_LOGGING_CATEGORY(lcOnline, "tolvera.online")

void OnlineClient::signIn(const AuthRequest& auth, const OptionalText& name)
{
    setAuthError(std::nullopt);
    setSigningIn(true);
    if (name)
        setPlayerName(*name);
    m_pendingAuth = auth;
    if (m_connection.state != OnlineConnection::State::disconnected) {
        teardown();
        setConnection({});
    }
    m_wantsConnection = true;
    connectSocket();
}

void OnlineClient::signInAsGuest(const OptionalText& name)
{
    // Kept in memory too: a keychain that refuses it must not make a new guest within one run.
    if (!m_guestDeviceId)
        m_guestDeviceId = m_credentials.string(CredentialStoring::guestDeviceIdKey);
    if (!m_guestDeviceId) {
        m_guestDeviceId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        m_credentials.set(m_guestDeviceId, CredentialStoring::guestDeviceIdKey);
    }
    signIn(AuthRequest::Guest{*m_guestDeviceId}, name);
}

bool OnlineClient::configure(const QUrl& serverUrl, const QString& name)
{
    if (!isAllowedServerUrl(serverUrl))
        return false;
    const bool sameServer = serverUrl == m_serverUrl;
    if (sameServer && (m_account || name == m_playerName))
        return true;
    if (m_connection.state != OnlineConnection::State::disconnected)
        disconnect();
    if (!sameServer) {
        // The sign-in token and the account belong to the server that issued them.
        forgetServerAccount();
        m_serverUrl = serverUrl;
        emit serverUrlChanged();
    }
    if (!m_account)
        setPlayerName(name);
    return true;
}

void OnlineClient::forgetServerAccount()
{
    keepSignInToken(std::nullopt);
    m_token.reset();
    m_pendingAuth.reset();
    m_pendingAccountData.reset();
    setSigningIn(false);
    setLiveGameElsewhere(std::nullopt);
    setAccount(std::nullopt);
    resetAccountState();
}

void OnlineClient::ensureConnected()
{
    using State = OnlineConnection::State;
    if (m_connection.state == State::connecting || m_connection.state == State::connected)
        return;
    m_wantsConnection = true;
    cancelReconnect();
    connectSocket();
}

void OnlineClient::disconnect()
{
    m_wantsConnection = false;
    cancelReconnect();
    teardown();
    setConnection({});
    setLobby({});
    dropQueue();
    // A sign-in given up here must not complete on some later socket.
    m_pendingAuth.reset();
    setSigningIn(false);
}

void OnlineClient::connectSocket()
{
    teardown();
    // A new attempt after a failure keeps its reason until it succeeds.
    setConnection({OnlineConnection::State::connecting, m_connection.failure});
    if (!isAllowedServerUrl(m_serverUrl)) {
        // Nothing will ever answer: every wait ends now, with the reason.
        const QString why = m_serverUrl.isEmpty()
            ? qtr("Server manzili sozlanmagan: onlayn imkoniyatlar ishlamaydi.")
            : qtr("Server manzili xavfsiz emas: {0}. Faqat wss:// manzillar ishlatiladi.", serverHostText());
        setConnection(OnlineConnection::failedWith(why));
        dropQueue();
        failWaits(why, why);
        m_pendingAuth.reset();
        return;
    }
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    socket->setMaxAllowedIncomingMessageSize(quint64(Wire::maxFrameBytes));
    socket->setMaxAllowedIncomingFrameSize(quint64(Wire::maxFrameBytes));
    m_socket = socket;
    m_unopenedFrames.clear();
    QObject::connect(socket, &QWebSocket::connected, this, [this, socket] { socketOpened(socket); });
    QObject::connect(socket, &QWebSocket::textMessageReceived, this,
                     [this, socket](const QString& text) { receive(socket, text.toUtf8()); });
    QObject::connect(socket, &QWebSocket::binaryMessageReceived, this,
                     [this, socket](const QByteArray& bytes) { receive(socket, bytes); });
    QObject::connect(socket, &QWebSocket::stateChanged, this, [this, socket](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::UnconnectedState)
            connectionLost(socket);
    });
    write(handshakeMessage());

    m_connectTimer = m_clock.createTimer(socket);
    m_connectTimer->setSingleShot(true);
    QObject::connect(m_connectTimer, &ClockTimer::timeout, this, [this] { connectTimedOut(); });
    m_connectTimer->start(m_connectTimeout);
    m_lastHeard = m_clock.now();
    m_pingTimer = m_clock.createTimer(socket);
    QObject::connect(m_pingTimer, &ClockTimer::timeout, this, [this, socket] { pingTick(socket); });
    m_pingTimer->start(pingPeriod);

    socket->open(m_serverUrl);
}

void OnlineClient::teardown()
{
    setLiveGameElsewhere(std::nullopt);
    if (m_connectTimer)
        m_connectTimer->stop();
    if (m_pingTimer)
        m_pingTimer->stop();
    m_connectTimer = nullptr;
    m_pingTimer = nullptr;
    m_unopenedFrames.clear();
    if (QWebSocket* socket = std::exchange(m_socket, nullptr)) {
        QObject::disconnect(socket, nullptr, this, nullptr);
        // Only an open socket can say goodbye; one still opening is just dropped.
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->close(QWebSocketProtocol::CloseCodeGoingAway);
        else
            socket->abort();
        socket->deleteLater();
    }
    // Last, with the socket gone: a reader that reacts by asking again gets no stream.
    failEngineStreams({EngineSearchError::Kind::connectionLost, {}});
}

ClientMessage OnlineClient::handshakeMessage() const
{
    if (m_pendingAuth)
        return ClientMessage::SignIn{*m_pendingAuth, m_playerName, m_token};
    if (const auto stored = signInToken())
        return ClientMessage::SignIn{AuthRequest::Resume{*stored}, m_playerName, m_token};
    return ClientMessage::Hello{m_playerName, m_token};
}

void OnlineClient::send(const ClientMessage& message)
{
    if (isConnected()) {
        write(message);
        return;
    }
    m_queued.append(message);
    queueChanged();
    ensureConnected();
    if (m_backingOff)
        scheduleReconnect(Millis(0));
}

bool OnlineClient::write(const ClientMessage& message)
{
    if (!m_socket)
        return false;
    const auto bytes = Wire::encode(message);
    if (!bytes)
        return false;
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->sendTextMessage(QString::fromUtf8(*bytes));
    else
        m_unopenedFrames.append(*bytes);
    return true;
}

void OnlineClient::socketOpened(QWebSocket* socket)
{
    if (socket != m_socket)
        return;
    // Each move is a small frame that must leave at once, not wait for the ack of the last one
    // (Nagle's algorithm). The web socket owns its TCP one.
    if (auto* tcp = socket->findChild<QAbstractSocket*>())
        tcp->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    for (const QByteArray& frame : std::exchange(m_unopenedFrames, {}))
        socket->sendTextMessage(QString::fromUtf8(frame));
}

void OnlineClient::flushQueue()
{
    const QList<ClientMessage> queued = std::exchange(m_queued, {});
    for (const ClientMessage& message : queued)
        write(message);
    // The feedback that waited is on its way now, like any message just sent.
    if (!std::exchange(m_queuedFeedback, {}).isEmpty())
        emit feedbackThreadChanged();
    queueChanged();
}

void OnlineClient::dropQueue()
{
    m_queued.clear();
    // A typed message is never dropped unseen: it stays, marked as not sent, and its text goes
    // back into the composer.
    if (!m_queuedFeedback.isEmpty()) {
        const auto dropped = std::exchange(m_queuedFeedback, {});
        for (auto it = dropped.keyBegin(); it != dropped.keyEnd(); ++it)
            m_failedFeedback.insert(*it);
        giveBackFeedback(dropped);
        emit feedbackThreadChanged();
    }
    queueChanged();
}

void OnlineClient::giveBackFeedback(const QHash<QString, QueuedFeedback>& dropped)
{
    QList<QueuedFeedback> written(dropped.begin(), dropped.end());
    std::sort(written.begin(), written.end(),
              [](const QueuedFeedback& a, const QueuedFeedback& b) { return a.order < b.order; });
    QHash<QString, QStringList> texts;
    QStringList conversations;
    for (const QueuedFeedback& f : written) {
        if (!texts.contains(f.conversation))
            conversations.append(f.conversation);
        texts[f.conversation].append(f.text);
    }
    for (auto it = dropped.cbegin(); it != dropped.cend(); ++it)
        m_draftSources[it->conversation].insert(it.key());
    // In the order of writing: what was sent first, then what is being typed now.
    for (const QString& conversation : conversations) {
        QStringList parts = texts.value(conversation);
        if (const QString typing = feedbackDraft(conversation); !typing.isEmpty())
            parts.append(typing);
        setFeedbackDraft(conversation, parts.join(QLatin1Char('\n')));
    }
    // A message that could not be sent is on disk at once, not a moment later.
    saveFeedbackDrafts();
}

void OnlineClient::queueChanged()
{
    const auto holds = [this](auto pick) { return std::any_of(m_queued.begin(), m_queued.end(), pick); };
    assign(m_searchQueued, holds([](const ClientMessage& m) { return m.as<ClientMessage::FindMatch>() != nullptr; }),
           &OnlineClient::searchQueuedChanged);
    assign(m_inviteQueued,
           holds([](const ClientMessage& m) { return m.as<ClientMessage::CreateInvite>() != nullptr; }),
           &OnlineClient::inviteQueuedChanged);
}

void OnlineClient::receive(QWebSocket* socket, QByteArrayView bytes)
{
    if (socket != m_socket)
        return;
    m_lastHeard = m_clock.now();
    auto message = Wire::read<ServerMessage>(bytes);
    if (!message) {
        // The frame itself may carry tokens: log only that it was refused and why.
        qCWarning(lcOnline) << "ignored a server frame that does not decode, kind"
                            << int(message.error().kind());
        return;
    }
    handle(message.value());
}

void OnlineClient::connectTimedOut()
{
    if (m_connection.state != OnlineConnection::State::connecting)
        return;
    teardown();
    setConnection(OnlineConnection::failedWith(
        qtr("Serverga ulanib bo'lmadi ({0}). Server ishlayaptimi?", serverHostText())));
    setLobby({});
    dropQueue();
    failWaits(qtr("Serverga ulanib bo'lmadi."), qtr("Serverga ulanib bo'lmadi. Server manzilini tekshiring."));
    // The failed sign-in is over: a later reconnect must not send its credentials.
    m_pendingAuth.reset();
}

void OnlineClient::failWaits(const QString& text, const QString& signInText)
{
    if (m_isFindingUser || m_isSavingUsername) {
        setFindingUser(false);
        setSavingUsername(false);
        setFriendError(text);
        setUsernameError(text);
    }
    if (m_isSigningIn) {
        setSigningIn(false);
        setAuthError(signInText);
    }
}

void OnlineClient::pingTick(QWebSocket* socket)
{
    if (socket != m_socket)
        return;
    if (isConnected() && m_lastHeard && m_clock.now() - *m_lastHeard > silenceLimit) {
        connectionLost(socket);
        return;
    }
    write(ClientMessage::Ping{});
}

void OnlineClient::connectionLost(QWebSocket* socket)
{
    if (!socket || socket != m_socket)
        return;
    const bool wasConnected = isConnected();
    teardown();
    const bool matchRunning = m_match && !m_match->result;
    setLobby({});
    if (!m_wantsConnection) {
        setConnection({});
        return;
    }
    // A refused or dropped attempt ends the sign-in it carried, with its reason: the reconnect
    // loop may try for many minutes, with the stored sign-in rather than this one.
    if (m_isSigningIn) {
        m_pendingAuth.reset();
        setSigningIn(false);
        setAuthError(wasConnected ? qtr("Server bilan aloqa uzildi.")
                                  : qtr("Serverga ulanib bo'lmadi. Server manzilini tekshiring."));
    }
    if (!matchRunning && !m_account && !hasSavedSignIn()) {
        setConnection(OnlineConnection::failedWith(qtr("Server bilan aloqa uzildi.")));
        return;
    }
    if (matchRunning)
        updateMatch([](OnlineMatch& match) { match.opponentConnected = true; });
    const QString reason = wasConnected
        ? qtr("Server bilan aloqa uzildi.")
        : qtr("Serverga ulanib bo'lmadi ({0}). Server ishlayaptimi?", serverHostText());
    setConnection({OnlineConnection::State::connecting, reason});
    if (!m_reconnecting)
        scheduleReconnect(lostSocketDelay);
}

void OnlineClient::retryConnection()
{
    // An attempt on its way is the retry already.
    if (isConnected() || (m_socket && !m_backingOff))
        return;
    m_wantsConnection = true;
    scheduleReconnect(Millis(0));
}

void OnlineClient::cancelReconnect()
{
    ++m_reconnectGeneration;
    m_reconnecting = false;
    setBackingOff(false);
}

void OnlineClient::scheduleReconnect(Millis delay)
{
    cancelReconnect();
    m_reconnecting = true;
    reconnectLoop(delay, m_reconnectGeneration);
}

QCoro::Task<void> OnlineClient::reconnectLoop(Millis firstDelay, quint64 generation)
{
    QPointer<OnlineClient> self(this);
    const auto current = [&] { return self && self->m_reconnectGeneration == generation; };
    Millis delay = firstDelay;
    int attempt = 0;
    while (m_wantsConnection) {
        setConnection({OnlineConnection::State::connecting, m_connection.failure});
        if (delay > Millis(0)) {
            setBackingOff(true);
            co_await m_clock.sleep(delay);
            if (!current())
                co_return;
            setBackingOff(false);
        }
        if (!m_wantsConnection) {
            m_reconnecting = false;
            co_return;
        }
        connectSocket();
        co_await m_clock.sleep(m_connectTimeout + reconnectSettle);
        if (!current())
            co_return;
        if (isConnected()) {
            m_reconnecting = false;
            co_return;
        }
        delay = backoff[std::size_t(std::min(attempt, int(backoff.size()) - 1))];
        if (++attempt >= reconnectAttempts)
            break;
    }
    m_reconnecting = false;
    if (m_wantsConnection && !isConnected()) {
        setConnection(OnlineConnection::failedWith(qtr("Serverga qayta ulanib bo'lmadi.")));
        // What waited for this connection is given up with it: a search or an invitation must not
        // start by surprise at some later connection, and unsent feedback goes back to its composer.
        dropQueue();
    }
}

void OnlineClient::resumeConnection()
{
    using State = OnlineConnection::State;
    if (!m_wantsConnection && !hasSavedSignIn())
        return;
    if (m_connection.state == State::connecting)
        return;
    if (m_connection.state != State::connected) {
        m_wantsConnection = true;
        scheduleReconnect(Millis(0));
        return;
    }
    const Millis aged = m_clock.now() - resumeAgeing;
    m_lastHeard = m_lastHeard ? std::min(*m_lastHeard, aged) : aged;
    write(ClientMessage::Ping{});
}

QString OnlineClient::serverHostText() const
{
    const QString host = m_serverUrl.host(QUrl::FullyEncoded);
    return host.isEmpty() ? m_serverUrl.toString() : host;
}

} // namespace tolvera
