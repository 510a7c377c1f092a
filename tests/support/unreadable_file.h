#pragma once

// A file this thread cannot open while the guard lives, also when the tests run as root: its
// permission bits go, and root's power to pass over them leaves the thread's effective set.

#include <QFile>
#include <QString>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tolvera::test {

class UnreadableFile {
public:
    explicit UnreadableFile(QString path) : m_path(std::move(path)), m_permissions(QFile::permissions(m_path))
    {
        QFile::setPermissions(m_path, QFileDevice::WriteOwner);
        m_dropped = ::syscall(SYS_capget, &m_header, m_saved) == 0;
        if (m_dropped) {
            __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
            lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
            m_dropped = ::syscall(SYS_capset, &m_header, lowered) == 0;
        }
    }
    ~UnreadableFile()
    {
        if (m_dropped)
            ::syscall(SYS_capset, &m_header, m_saved);
        QFile::setPermissions(m_path, m_permissions);
    }
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

    // False where it could not be arranged here.
    [[nodiscard]] bool holds() const
    {
        QFile file(m_path);
        return file.exists() && !file.open(QIODevice::ReadOnly);
    }

private:
    QString m_path;
    QFileDevice::Permissions m_permissions;
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};

} // namespace tolvera::test
