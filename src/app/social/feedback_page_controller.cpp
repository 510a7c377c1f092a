/*
 * Decides what the feedback section shows and turns the page's actions into client calls. Client
 * signals are passed on as stateChanged or inboxChanged, after which the properties are read from
 * the client again. didAppear() runs open(), which sees to a sign-in when there is no account;
 * once the account arrives, accountChanged() runs open() again if the page is still on screen, to
 * load the inbox or the player's conversation. While on screen, threadChanged() also asks again
 * for a conversation with unread messages, but not twice running for the same requestKey().
 */
#include "app/social/feedback_page_controller.h"

#include "app/social/social_rows.h"
#include "common/language.h"
#include "online/connection_notice.h"

namespace tolvera {

namespace {
// A new last message gives a new key: user u1 with last message m7 gives u1, a line break and m7,
// and the arrival of m8 changes it. Without messages the second part is empty.
QString requestKey(const FeedbackThread& thread)
{
    return thread.userID + QLatin1Char('\n') + (thread.messages.isEmpty() ? QString() : thread.messages.last().id);
}
} // namespace

FeedbackPageController::FeedbackPageController(QObject* parent) : OnlineClientController(parent)
{
    // The inbox rows carry their dates as text in the interface language.
    onAppLanguageChanged(this, [this] {
        emit stateChanged();
        emit inboxChanged();
    });
}

void FeedbackPageController::attach(OnlineClient& client)
{
    const auto changed = [this] { emit stateChanged(); };
    connect(&client, &OnlineClient::accountChanged, this, &FeedbackPageController::accountChanged);
    connect(&client, &OnlineClient::authErrorChanged, this, changed);
    connect(&client, &OnlineClient::connectionChanged, this, changed);
    connect(&client, &OnlineClient::feedbackPeerTypingChanged, this, changed);
    connect(&client, &OnlineClient::feedbackThreadChanged, this, &FeedbackPageController::threadChanged);
    connect(&client, &OnlineClient::feedbackInboxChanged, this, &FeedbackPageController::inboxChanged);
    // The account already present counts as seen, so a later accountChanged for the same user does
    // not run open() again.
    m_seenUserID = accountUserID();
}

void FeedbackPageController::clientReplaced()
{
    emit stateChanged();
    emit inboxChanged();
}

QString FeedbackPageController::accountUserID() const
{
    return m_client && m_client->account() ? m_client->account()->userID : QString();
}

FeedbackPageController::Content FeedbackPageController::content() const
{
    if (!m_client || !m_client->account())
        return Content::banner;
    // An administrator gets the chat only once a thread is open; a player gets it at once, even
    // before the thread is there.
    if (isAdmin() && !isConversationOpen())
        return Content::inbox;
    return Content::chat;
}

bool FeedbackPageController::isConversationOpen() const
{
    return m_client && m_client->feedbackThread().has_value();
}

QString FeedbackPageController::title() const
{
    if (!isAdmin())
        return qtr("Fikr bildirish");
    if (!isConversationOpen())
        return qtr("Fikrlar");
    return m_client->feedbackThread()->displayName;
}

QString FeedbackPageController::subtitle() const
{
    if (!isAdmin())
        return qtr("Admin bilan to'g'ridan-to'g'ri yozishma");
    if (!isConversationOpen())
        return qtr("O'yinchilarning xabarlari");
    return feedbackSenderLine(m_client->feedbackThread()->username);
}

QString FeedbackPageController::headerSymbol() const
{
    return isAdmin() && !isConversationOpen() ? QStringLiteral("tray.full.fill")
                                              : QStringLiteral("bubble.left.and.bubble.right.fill");
}

bool FeedbackPageController::peerTypingShown() const
{
    // Typing is hidden from an administrator in the inbox, where no conversation is shown that it
    // could belong to.
    return m_client && m_client->feedbackPeerTyping() && (!isAdmin() || isConversationOpen());
}

QString FeedbackPageController::typingText() const
{
    return isAdmin() ? qtr("yozmoqda…") : qtr("Admin yozmoqda…");
}

QString FeedbackPageController::bannerError() const
{
    return m_client ? m_client->authError().value_or(QString()) : QString();
}

QVariantMap FeedbackPageController::connectionNotice() const
{
    // The namespace is spelled out because this member hides the free function of the same name.
    // Without a client the page gets a default notice's map.
    return m_client ? tolvera::connectionNotice(m_client->connection()).toMap() : ConnectionNotice{}.toMap();
}

QVariantList FeedbackPageController::inboxRows() const
{
    QVariantList rows;
    if (!m_client)
        return rows;
    for (const FeedbackThread& t : m_client->feedbackInbox())
        rows.append(QVariantMap{
            {QStringLiteral("userID"), t.userID},
            {QStringLiteral("displayName"), t.displayName},
            {QStringLiteral("senderLine"), feedbackSenderLine(t.username)},
            {QStringLiteral("initial"), nameInitial(t.displayName)},
            {QStringLiteral("isGuest"), t.method == AuthMethod::guest},
            {QStringLiteral("timeLabel"), feedbackTimestamp(t.updatedAt)},
            {QStringLiteral("preview"), feedbackPreview(t)},
            {QStringLiteral("unread"), t.unreadByAdmin},
        });
    return rows;
}

void FeedbackPageController::didAppear()
{
    if (!m_onScreen) {
        // Set before open(), so that a thread change which open() brings about already counts as
        // seen on screen.
        m_onScreen = true;
        emit onScreenChanged();
    }
    open();
}

void FeedbackPageController::didDisappear()
{
    if (m_onScreen) {
        m_onScreen = false;
        emit onScreenChanged();
    }
}

void FeedbackPageController::open()
{
    if (!m_client)
        return;
    // Nothing can be loaded without an account. A stored sign-in is preferred to a new guest, and
    // a sign-in already under way is left to finish; accountChanged() comes back here afterwards.
    if (!m_client->account()) {
        if (m_client->hasSavedSignIn())
            m_client->ensureConnected();
        else if (!m_client->isSigningIn())
            m_client->signInAsGuest(m_client->playerName());
        return;
    }
    if (m_client->isAdmin()) {
        m_client->loadFeedbackInbox();
        emit notificationPermissionWanted();
    } else {
        m_client->openFeedback();
    }
}

void FeedbackPageController::retry()
{
    if (!m_client)
        return;
    if (m_client->account() || m_client->hasSavedSignIn())
        m_client->retryConnection();
    // Needed after the retry too: with neither an account nor a stored sign-in the retry is
    // skipped, and it is open() that starts the guest sign-in.
    open();
}

void FeedbackPageController::goBack()
{
    // Back takes one step: from an open conversation to a reloaded inbox, and from anywhere else
    // out of the page.
    if (isAdmin() && isConversationOpen()) {
        m_client->closeFeedbackThread();
        m_client->loadFeedbackInbox();
        return;
    }
    emit closeRequested();
}

void FeedbackPageController::send(const QString& text)
{
    if (!m_client)
        return;
    m_client->sendFeedback(text);
    emit notificationPermissionWanted();
}

void FeedbackPageController::reply(const QString& text)
{
    // These two checks also cover the client and the thread used below, since the first is false
    // without a client and the second without a thread.
    if (!isAdmin() || !isConversationOpen())
        return;
    m_client->sendFeedback(text, m_client->feedbackThread()->userID);
}

void FeedbackPageController::typed()
{
    if (!m_client)
        return;
    if (isAdmin()) {
        if (isConversationOpen())
            m_client->sendTyping(m_client->feedbackThread()->userID);
    } else {
        m_client->sendTyping();
    }
}

void FeedbackPageController::openConversation(const QString& userID)
{
    if (!m_client)
        return;
    // The inbox copy shown at once still counts its unread messages; this open request covers them.
    for (const FeedbackThread& t : m_client->feedbackInbox()) {
        // A user who is not in the inbox leaves the key as it was, so threadChanged() may then
        // send one request of its own.
        if (t.userID == userID)
            m_requestedFor = requestKey(t);
    }
    m_client->openFeedbackThread(userID);
}

void FeedbackPageController::setConfirmDelete(const QString& userID)
{
    if (m_confirmDelete == userID)
        return;
    m_confirmDelete = userID;
    emit confirmDeleteChanged();
}

void FeedbackPageController::askDelete(const QString& userID)
{
    if (isAdmin())
        setConfirmDelete(userID);
}

void FeedbackPageController::askDeleteOpenConversation()
{
    if (showsDelete())
        setConfirmDelete(m_client->feedbackThread()->userID);
}

void FeedbackPageController::confirmDelete()
{
    // Copied first, so the id stays intact whatever happens to m_confirmDelete during the delete
    // call.
    const QString userID = m_confirmDelete;
    if (m_client && !userID.isEmpty())
        m_client->deleteFeedbackThread(userID);
    setConfirmDelete({});
    if (m_client)
        m_client->loadFeedbackInbox();
}

void FeedbackPageController::cancelDelete()
{
    setConfirmDelete({});
}

void FeedbackPageController::threadChanged()
{
    emit stateChanged();
    if (!m_onScreen || !m_client)
        return;
    const auto& thread = m_client->feedbackThread();
    if (!thread)
        return;
    // Each side has its own unread count, and only the viewer's own count calls for a request.
    const qint64 unread = m_client->isAdmin() ? thread->unreadByAdmin : thread->unreadByUser;
    if (unread <= 0)
        return;
    const QString key = requestKey(*thread);
    if (key == m_requestedFor)
        return;
    // Recorded before the request, so a thread change raised from within that call finds the key
    // already set and stops above.
    m_requestedFor = key;
    if (m_client->isAdmin())
        m_client->openFeedbackThread(thread->userID);
    else
        m_client->openFeedback();
}

void FeedbackPageController::accountChanged()
{
    emit stateChanged();
    const QString userID = accountUserID();
    // Other changes to the same account need no more than the stateChanged above. Going from no
    // account to u1, or from u1 to none, passes this check and runs open() again.
    if (userID == m_seenUserID)
        return;
    m_seenUserID = userID;
    // A key left from the previous account could match a conversation of the new one and hold back
    // its request.
    m_requestedFor.clear();
    if (m_onScreen)
        open();
}

} // namespace tolvera

#include "moc_feedback_page_controller.cpp"
