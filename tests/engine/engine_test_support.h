#pragma once

#include "engine/chess_engine.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QIODevice>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace tolvera::test {

// The outcome of a task: its value, or the EngineError it threw, or neither while it still runs.
template <typename T>
struct Outcome {
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
    std::shared_ptr<std::optional<T>> value = std::make_shared<std::optional<T>>();
    std::shared_ptr<std::optional<EngineError>> error = std::make_shared<std::optional<EngineError>>();

    [[nodiscard]] bool finished() const { return *done; }
    [[nodiscard]] bool failed(EngineError::Kind kind) const
    {
        return *done && *error && (*error)->kind() == kind;
    }
};

struct Nothing {};

namespace detail {
template <typename T>
QCoro::Task<void> track(QCoro::Task<T> task, Outcome<std::conditional_t<std::is_void_v<T>, Nothing, T>> out)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            *out.value = Nothing{};
        } else {
            *out.value = co_await task;
        }
    } catch (const EngineError& e) {
        *out.error = e;
    }
    *out.done = true;
}
} // namespace detail

// Follows a running task without waiting for it.
template <typename T>
auto follow(QCoro::Task<T>&& task)
{
    Outcome<std::conditional_t<std::is_void_v<T>, Nothing, T>> out;
    detail::track(std::move(task), out);
    return out;
}

// Runs the event loop until the outcome is known; the limit only guards against a hang.
template <typename O>
bool settle(const O& outcome, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    if (outcome.finished())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (outcome.finished())
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec();
    return outcome.finished();
}

template <typename T>
auto run(QCoro::Task<T>&& task, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    auto out = follow(std::move(task));
    settle(out, limit);
    return out;
}

inline void drainEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Everything a search stream delivered, and how it ended.
struct Collected {
    std::vector<EngineUpdate> updates;
    std::optional<EngineError> error;
    bool ended = false;

    [[nodiscard]] std::vector<EngineLine> lines() const
    {
        std::vector<EngineLine> out;
        for (const auto& u : updates)
            if (u.isLine())
                out.push_back(u.line);
        return out;
    }
    [[nodiscard]] std::optional<EngineUpdate> last() const
    {
        return updates.empty() ? std::nullopt : std::optional(updates.back());
    }
};

inline QCoro::Task<Collected> collectAll(EngineUpdateStream* stream)
{
    Collected c;
    try {
        while (auto u = co_await stream->next())
            c.updates.push_back(std::move(*u));
    } catch (const EngineError& e) {
        c.error = e;
    }
    c.ended = true;
    co_return c;
}

inline Collected collect(EngineUpdateStream& stream,
                         std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    auto out = run(collectAll(&stream), limit);
    return out.value->value_or(Collected{});
}

// An in-memory duplex pipe standing in for an engine process: records each command line written to
// it and hands the test's replies back to the reader from the event loop, as a pipe would.
class ScriptedDevice : public QIODevice {
public:
    ScriptedDevice() { open(QIODevice::ReadWrite | QIODevice::Unbuffered); }

    QStringList commands;

    // Bytes for the reader, delivered on the next event-loop turn.
    void reply(const QByteArray& bytes)
    {
        QMetaObject::invokeMethod(this, [this, bytes] {
            m_output.append(bytes);
            emit readyRead();
        }, Qt::QueuedConnection);
    }
    void endOutput()
    {
        QMetaObject::invokeMethod(this, [this] { emit readChannelFinished(); }, Qt::QueuedConnection);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_output.size() + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = std::min<qint64>(maxSize, m_output.size());
        std::memcpy(data, m_output.constData(), size_t(n));
        m_output.remove(0, n);
        return n;
    }
    qint64 writeData(const char* data, qint64 size) override
    {
        m_input.append(data, size);
        for (qsizetype end; (end = m_input.indexOf('\n')) >= 0;) {
            commands.append(QString::fromUtf8(m_input.first(end)));
            m_input.remove(0, end + 1);
        }
        return size;
    }

private:
    QByteArray m_output;
    QByteArray m_input;
};

} // namespace tolvera::test
