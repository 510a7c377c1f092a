#pragma once

#include "protocol/account_info.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QCoroTask>

#include <coroutine>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tolvera {

// How a server analysis ends in failure: the server said no (its reason, translated) or the
// connection went away.
class ServerAnalysisError : public std::exception {
public:
    enum class Kind { refused, connectionLost };

    explicit ServerAnalysisError(Kind kind, QString reason = {});
    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] const QString& reason() const { return m_reason; }
    [[nodiscard]] const char* what() const noexcept override { return m_what.c_str(); }

private:
    Kind m_kind;
    QString m_reason;
    std::string m_what;
};

// The server engine's output lines for one analysis request, in order. The source pushes; one
// reader reads with `co_await next()` (nothing once the stream has ended; ServerAnalysisError when
// it failed). Destroying the stream while open calls the cancel handler, which must tell the
// server to stop. Lives on the main thread.
class ServerLineStream : public QObject {
    Q_OBJECT
public:
    explicit ServerLineStream(QObject* parent = nullptr);
    ~ServerLineStream() override;

    QCoro::Task<std::optional<QString>> next();

    void push(const QString& line);
    void finish();
    void fail(const ServerAnalysisError& error);
    // The reader gives up: the cancel handler runs once and the stream ends.
    void cancel();
    [[nodiscard]] bool isOpen() const { return m_open; }
    void setCancelHandler(std::function<void()> handler) { m_onCancel = std::move(handler); }

signals:
    void changed();

private:
    void wake();

    std::deque<QString> m_queue;
    std::optional<ServerAnalysisError> m_error;
    bool m_open = true;
    bool m_readerWaiting = false;
    std::function<void()> m_onCancel;
};

using ServerLineStreamPtr = std::unique_ptr<ServerLineStream>;

// What the server-first engine needs of the online client: whether the server's engine can be
// used now (connected and signed in) and one analysis request. All calls on the main thread.
class ServerAnalysisSource {
public:
    virtual ~ServerAnalysisSource() = default;

    [[nodiscard]] virtual bool canUseServerEngine() const = 0;
    // Sends the request and hands out its line stream, ending after the "bestmove" line; nothing
    // (and nothing sent) when the server engine cannot be used.
    virtual ServerLineStreamPtr analyze(const QString& fen, const QStringList& uciMoves,
                                        const EngineRequestLimit& limit, int multiPV) = 0;
};

} // namespace tolvera
