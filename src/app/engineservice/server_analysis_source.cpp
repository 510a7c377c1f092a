#include "app/engineservice/server_analysis_source.h"

#include <QCoroSignal>
#include <QPointer>

namespace tolvera {

ServerAnalysisError::ServerAnalysisError(Kind kind, QString reason)
    : m_kind(kind), m_reason(std::move(reason)),
      m_what(kind == Kind::refused ? "server refused analysis: " + m_reason.toStdString() : "server connection lost")
{
}

ServerLineStream::ServerLineStream(QObject* parent) : QObject(parent)
{
}

ServerLineStream::~ServerLineStream()
{
    if (m_open && m_onCancel) {
        m_open = false;
        m_onCancel();
    }
}

QCoro::Task<std::optional<QString>> ServerLineStream::next()
{
    QPointer<ServerLineStream> self(this);
    while (m_queue.empty() && m_open) {
        m_readerWaiting = true;
        co_await qCoro(this, &ServerLineStream::changed);
        if (!self)
            co_return std::nullopt;
    }
    if (!m_queue.empty()) {
        QString line = std::move(m_queue.front());
        m_queue.pop_front();
        co_return line;
    }
    if (m_error)
        throw *m_error;
    co_return std::nullopt;
}

void ServerLineStream::push(const QString& line)
{
    if (!m_open)
        return;
    m_queue.push_back(line);
    wake();
}

void ServerLineStream::finish()
{
    if (!m_open)
        return;
    m_open = false;
    wake();
}

void ServerLineStream::fail(const ServerAnalysisError& error)
{
    if (!m_open)
        return;
    m_error = error;
    m_open = false;
    wake();
}

void ServerLineStream::cancel()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_onCancel)
        m_onCancel();
    wake();
}

// The reader resumes from the event loop, never inside the producer's call. The awaiter resumes
// through a queued call, so a second signal before it ran would resume a reader that has moved on:
// only a waiting reader is signalled, once.
void ServerLineStream::wake()
{
    if (!std::exchange(m_readerWaiting, false))
        return;
    QMetaObject::invokeMethod(this, [this] { emit changed(); }, Qt::QueuedConnection);
}

} // namespace tolvera

#include "moc_server_analysis_source.cpp"
