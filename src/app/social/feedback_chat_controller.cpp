#include "app/social/feedback_chat_controller.h"

#include "app/social/social_rows.h"
#include "common/form_drafts.h"
#include "common/language.h"

namespace tolvera {

FeedbackChatController::FeedbackChatController(QObject* parent) : OnlineClientController(parent)
{
    // The rows carry their dates as text in the interface language.
    onAppLanguageChanged(this, [this] { emit messagesChanged(); });
}

void FeedbackChatController::attach(OnlineClient& client)
{
    connect(&client, &OnlineClient::feedbackThreadChanged, this, &FeedbackChatController::threadChanged);
    connect(&client, &OnlineClient::feedbackErrorChanged, this, &FeedbackChatController::errorTextChanged);
    const auto& thread = client.feedbackThread();
    m_lastMessageID = thread && !thread->messages.isEmpty() ? thread->messages.last().id : QString();
}

void FeedbackChatController::clientReplaced()
{
    emit messagesChanged();
    emit errorTextChanged();
}

void FeedbackChatController::setViewerIsAdmin(bool value)
{
    if (m_viewerIsAdmin == value)
        return;
    m_viewerIsAdmin = value;
    emit messagesChanged();
}

void FeedbackChatController::setDraft(const QString& text)
{
    if (m_draft == text)
        return;
    m_draft = text;
    if (!m_draftForm.isEmpty())
        FormDrafts::set(m_draftForm, {{QStringLiteral("text"), m_draft}});
    emit draftChanged();
    if (!text.isEmpty())
        emit typing();
}

FeedbackChatController::~FeedbackChatController()
{
    if (!m_draftForm.isEmpty())
        FormDrafts::release(m_draftForm);
}

void FeedbackChatController::keepDraft(const QString& form)
{
    if (!m_draftForm.isEmpty() || form.isEmpty())
        return;
    m_draftForm = form;
    const QString kept = FormDrafts::claim(form).value(QStringLiteral("text")).toString();
    if (m_draft.isEmpty() && !kept.isEmpty()) {
        // Taking up a text typed before is not typing.
        m_draft = kept;
        emit draftChanged();
    }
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
        const bool mine = m.fromAdmin == m_viewerIsAdmin;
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
    const QString text = m_draft;
    emit sendRequested(text);
    // Emptying the field is not typing.
    m_draft.clear();
    if (!m_draftForm.isEmpty())
        FormDrafts::clear(m_draftForm);
    emit draftChanged();
}

void FeedbackChatController::threadChanged()
{
    emit messagesChanged();
    const auto& thread = m_client->feedbackThread();
    const QString last = thread && !thread->messages.isEmpty() ? thread->messages.last().id : QString();
    if (last == m_lastMessageID)
        return;
    m_lastMessageID = last;
    emit lastMessageIDChanged();
}

} // namespace tolvera

#include "moc_feedback_chat_controller.cpp"
