#pragma once

#include "online/online_types.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <coroutine>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace tolvera {

// The engine lines of one server-side analysis, in order. The reader owns the stream; the client
// keeps only a guarded pointer to feed it. Destroying an open stream tells the client to stop the
// analysis on the server.
class ServerAnalysisStream : public QObject {
    Q_OBJECT
public:
    explicit ServerAnalysisStream(QString id, QObject* parent = nullptr);
    ~ServerAnalysisStream() override;

    [[nodiscard]] const QString& id() const { return m_id; }

    // The next line; none once the stream has ended (then error() tells why, if it failed).
    QCoro::Task<std::optional<QString>> next();
    [[nodiscard]] bool atEnd() const { return !m_open && m_lines.empty(); }
    [[nodiscard]] const std::optional<EngineSearchError>& error() const { return m_error; }

    // Producer side: lines after the end are dropped.
    void push(const QString& line);
    void finish();
    void fail(const EngineSearchError& error);
    [[nodiscard]] bool isOpen() const { return m_open; }
    // Runs once when the reader drops the stream while it is still open.
    void setCancelHandler(std::function<void()> handler) { m_onCancel = std::move(handler); }

signals:
    void linesAvailable();

private:
    void close();
    void wakeReader();

    QString m_id;
    std::deque<QString> m_lines;
    std::optional<EngineSearchError> m_error;
    bool m_open = true;
    bool m_readerWaiting = false;
    std::function<void()> m_onCancel;
};

using ServerAnalysisStreamPtr = std::unique_ptr<ServerAnalysisStream>;

} // namespace tolvera
