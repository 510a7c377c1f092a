/*
 * Presents the client's feedback thread as message rows and keeps the composer's text in step with
 * the draft the client holds for each conversation. m_draft is the text on screen and
 * m_draftConversation the conversation it belongs to; loadDraft() moves both when the account, the
 * thread or the viewer's role changes. Typing goes the other way, through setDraft() into the
 * client. submit() only empties the draft and emits sendRequested; the sending itself is left to
 * whoever handles that signal.
 */
#include "app/social/feedback_chat_controller.h"

#include "app/social/social_rows.h"
#include "common/language.h"

#include <utility>

namespace tolvera {

FeedbackChatController::FeedbackChatController(QObject* parent) : OnlineClientController(parent)
{
    // The rows carry their dates as text in the interface language.
    onAppLanguageChanged(this, [this] {
        m_rows.update(messages());
        emit messagesChanged();
    });
}

void FeedbackChatController::attach(OnlineClient& client)
{
    connect(&client, &OnlineClient::feedbackThreadChanged, this, &FeedbackChatController::threadChanged);
    connect(&client, &OnlineClient::feedbackErrorChanged, this, &FeedbackChatController::errorTextChanged);
    connect(&client, &OnlineClient::accountChanged, this, &FeedbackChatController::loadDraft);
    // The signal names the conversation whose draft changed; changes to others must not touch the
    // text on screen.
    connect(&client, &OnlineClient::feedbackDraftChanged, this, [this](const QString& changed) {
        if (changed == m_draftConversation)
            loadDraft();
    });
    const auto& thread = client.feedbackThread();
    // Messages already there count as seen, so that only a different last message later emits
    // lastMessageIDChanged.
    m_lastMessageID = thread && !thread->messages.isEmpty() ? thread->messages.last().id : QString();
}

void FeedbackChatController::clientReplaced()
{
    // With no remembered conversation, loadDraft() treats the text on screen as typed before the
    // conversation was known: it stays if the new client has no draft, and gives way if there is
    // one.
    m_draftConversation.clear();
    loadDraft();
    m_rows.update(messages());
    emit messagesChanged();
    emit errorTextChanged();
}

void FeedbackChatController::setViewerIsAdmin(bool value)
{
    if (m_viewerIsAdmin == value)
        return;
    m_viewerIsAdmin = value;
    // Without an open thread the conversation depends on the role: a player has their own, the
    // administrator none.
    if (conversation() != m_draftConversation)
        loadDraft();
    // The role also decides which messages are "mine", so the rows change even when the
    // conversation does not.
    m_rows.update(messages());
    emit messagesChanged();
}

void FeedbackChatController::setDraft(const QString& text)
{
    if (m_draft == text)
        return;
    // Set before the client is told: if the client reports the change back, loadDraft() finds both
    // texts equal and stops.
    m_draft = text;
    if (m_client)
        m_client->setFeedbackDraft(m_draftConversation, m_draft);
    emit draftChanged();
    if (!text.isEmpty())
        emit typing();
}

FeedbackChatController::~FeedbackChatController()
{
    // The composer closes: what was typed is not left for a later write.
    if (m_client)
        m_client->saveFeedbackDrafts();
}

QString FeedbackChatController::conversation() const
{
    if (!m_client)
        return {};
    // An open thread comes first, so an administrator's draft is filed under the player being
    // answered, not under the administrator's own account.
    if (const auto& thread = m_client->feedbackThread())
        return thread->userID;
    // The administrator writes only into an open conversation.
    return m_client->account() && !m_viewerIsAdmin ? m_client->account()->userID : QString();
}

void FeedbackChatController::loadDraft()
{
    // The previous conversation decides what an empty stored draft means. If it was empty, the
    // typed text is carried over below; if it was another conversation, the text belongs there and
    // the field is emptied.
    const QString previous = std::exchange(m_draftConversation, conversation());
    const QString stored = m_client ? m_client->feedbackDraft(m_draftConversation) : QString();
    if (previous.isEmpty() && stored.isEmpty() && !m_draft.isEmpty()) {
        // Typed before the conversation was known: it is this one's.
        if (m_client)
            m_client->setFeedbackDraft(m_draftConversation, m_draft);
        return;
    }
    if (stored == m_draft)
        return;
    // Taking up a text typed before, or given back by the client, is not typing.
    m_draft = stored;
    emit draftChanged();
}

bool FeedbackChatController::canSendText(const QString& text)
{
    return Feedback::accepts(text);
}

bool FeedbackChatController::canSend() const
{
    return canSendText(m_draft);
}

QString FeedbackChatController::placeholder() const
{
    return m_viewerIsAdmin ? qtr("Javob yozing…") : qtr("Xabar yozing…");
}

QVariantList FeedbackChatController::messages() const
{
    QVariantList rows;
    if (!m_client || !m_client->feedbackThread())
        return rows;
    for (const FeedbackMessage& m : m_client->feedbackThread()->messages) {
        // A message is the viewer's own when both are on the same side, so every administrator's
        // reply is "mine" to an administrator. The badge is therefore seen only by players.
        const bool mine = m.fromAdmin == m_viewerIsAdmin;
        // An echo that failed is unsent and no longer pending; the two flags are never both true.
        const bool unsent = m_client->isUnsentFeedback(m.id);
        rows.append(QVariantMap{
            {QStringLiteral("id"), m.id},
            {QStringLiteral("mine"), mine},
            {QStringLiteral("adminBadge"), !mine && m.fromAdmin},
            {QStringLiteral("text"), m.text},
            {QStringLiteral("timeLabel"), feedbackTimestamp(m.sentAt)},
            {QStringLiteral("unsent"), unsent},
            // The client's local echo ("local-…") waits for the server's copy, which replaces it.
            {QStringLiteral("pending"), !unsent && m.id.startsWith(QLatin1String("local-"))},
        });
    }
    return rows;
}

bool FeedbackChatController::isEmpty() const
{
    return !m_client || !m_client->feedbackThread() || m_client->feedbackThread()->messages.isEmpty();
}

QString FeedbackChatController::errorText() const
{
    return m_client ? m_client->feedbackError().value_or(QString()) : QString();
}

void FeedbackChatController::submit()
{
    if (!canSend())
        return;
    // Copied because the draft is cleared before the text is handed out.
    const QString text = m_draft;
    // Emptied before sending: a message that is not sent puts its text back into the draft.
    m_draft.clear();
    if (m_client)
        m_client->setFeedbackDraft(m_draftConversation, {});
    // draftChanged follows only after this, so that views read the draft as the handlers left it:
    // empty, or holding the text again if the sending failed at once.
    emit sendRequested(text);
    // Emptying the field is not typing.
    emit draftChanged();
}

void FeedbackChatController::threadChanged()
{
    // A thread that opens, closes or changes to another player brings its own draft; new messages
    // in the same one leave the text alone.
    if (conversation() != m_draftConversation)
        loadDraft();
    m_rows.update(messages());
    emit messagesChanged();
    const auto& thread = m_client->feedbackThread();
    const QString last = thread && !thread->messages.isEmpty() ? thread->messages.last().id : QString();
    // The rows are refreshed on every change, but this signal is only for a different last ID. A
    // local echo replaced by a copy with another ID counts, and so does a thread that becomes
    // empty.
    if (last == m_lastMessageID)
        return;
    m_lastMessageID = last;
    emit lastMessageIDChanged();
}

} // namespace tolvera

#include "moc_feedback_chat_controller.cpp"
