#include "common/data_file.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <unistd.h>

namespace tolvera {

bool writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile buffers small writes and commits even when flushing them failed, which renames an
    // empty file over the good one on a full disk: flush and sync first, and give up on failure.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    const int handle = file.handle();
    if (handle >= 0 && ::fsync(handle) != 0 && errno != EINVAL && errno != EROFS) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

FileContents readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return {FileContents::State::unreadable, {}};
    return {FileContents::State::read, file.readAll()};
}

DataFileLock::DataFileLock(const QString& path, int waitMs) : m_lock(path + QStringLiteral(".lock"))
{
    // A lock file left half-written by a killed process has no owner to ask about; one this old is
    // stale, as no write holds the lock for long.
    m_lock.setStaleLockTime(5000);
    m_locked = m_lock.tryLock(waitMs);
}

DataFileSaver::DataFileSaver(std::function<void()> save) : m_save(std::move(save)) { }

DataFileSaver::~DataFileSaver()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void DataFileSaver::request()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_requested;
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }
    m_changed.notify_all();
}

void DataFileSaver::wait()
{
    std::unique_lock lock(m_mutex);
    const std::uint64_t asked = m_requested;
    m_changed.wait(lock, [&] { return m_done >= asked; });
}

void DataFileSaver::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_requested > m_done || m_stopping; });
        if (m_requested == m_done)
            return;
        // Every request up to here is served by this save, which starts after all of them.
        const std::uint64_t serving = m_requested;
        lock.unlock();
        m_save();
        lock.lock();
        m_done = serving;
        m_changed.notify_all();
    }
}

} // namespace tolvera
