#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QString>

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

} // namespace tolvera
