#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace tolvera {

// Replaces the file at path with bytes in one step: the old file stays until the new one is
// complete on disk. False on any failure (full disk, no permission), and the old file is untouched.
bool writeWholeFile(const QString& path, const QByteArray& bytes);

// A whole file as read: not there, there but not readable (no permission, a folder), or its bytes.
struct FileContents {
    enum class State { missing, unreadable, read };
    State state = State::missing;
    QByteArray bytes;
};
[[nodiscard]] FileContents readWholeFile(const QString& path);

// Held by a store while it reads what is on disk, merges and writes back, so that two copies of the
// program sharing one data folder never write over each other's records. The lock file sits beside
// the store's file ("<path>.lock"); one left by a dead process is taken over.
class DataFileLock {
public:
    explicit DataFileLock(const QString& path, int waitMs = 6000);
    DataFileLock(const DataFileLock&) = delete;
    DataFileLock& operator=(const DataFileLock&) = delete;

    [[nodiscard]] bool locked() const { return m_locked; }

private:
    QLockFile m_lock;
    bool m_locked = false;
};

// Runs a store's save on a thread of its own, so that the lock, the disk flush and the rename never
// hold up the caller. Saves run one at a time, in the order asked; requests that come while one runs
// are served by one more save after it, which reads the store's newest state, so the last state
// always reaches the disk. The thread starts at the first request; going away finishes what was
// asked first.
class DataFileSaver {
public:
    explicit DataFileSaver(std::function<void()> save);
    ~DataFileSaver();
    DataFileSaver(const DataFileSaver&) = delete;
    DataFileSaver& operator=(const DataFileSaver&) = delete;

    // From any thread.
    void request();
    // Returns once every save requested before the call has finished (at quitting, in tests).
    void wait();

private:
    void run();

    std::function<void()> m_save;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Requests counted so far, and the count the last finished save began after.
    std::uint64_t m_requested = 0;
    std::uint64_t m_done = 0;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace tolvera
