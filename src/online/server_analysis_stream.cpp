#include "online/server_analysis_stream.h"

#include <QCoroSignal>
#include <QPointer>

#include <utility>

namespace tolvera {

ServerAnalysisStream::ServerAnalysisStream(QString id, QObject* parent) : QObject(parent), m_id(std::move(id))
{
}

ServerAnalysisStream::~ServerAnalysisStream()
{
    if (m_open && m_onCancel) {
        auto handler = std::move(m_onCancel);
        handler();
    }
}

QCoro::Task<std::optional<QString>> ServerAnalysisStream::next()
{
    QPointer self(this);
    while (self && m_lines.empty() && m_open) {
        m_readerWaiting = true;
        co_await qCoro(this, &ServerAnalysisStream::linesAvailable);
    }
    if (!self || m_lines.empty())
        co_return std::nullopt;
    QString line = std::move(m_lines.front());
    m_lines.pop_front();
    co_return line;
}

void ServerAnalysisStream::push(const QString& line)
{
    if (!m_open)
        return;
    m_lines.push_back(line);
    wakeReader();
}

// The awaiter resumes through a queued call: a second signal before it ran would resume a reader
// that has moved on, so only a waiting reader is signalled, once.
void ServerAnalysisStream::wakeReader()
{
    if (std::exchange(m_readerWaiting, false))
        emit linesAvailable();
}

void ServerAnalysisStream::finish()
{
    close();
}

void ServerAnalysisStream::fail(const EngineSearchError& error)
{
    if (!m_open)
        return;
    m_error = error;
    close();
}

void ServerAnalysisStream::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_onCancel = nullptr;
    wakeReader();
}

} // namespace tolvera

#include "moc_server_analysis_stream.cpp"
