#pragma once

// Saved data on a filesystem that runs out of space or cannot be written: a test case runs again in
// a child of its program with a private mount namespace holding a 64 KiB tmpfs (root, or an
// unprivileged user namespace), with a read-only tmpfs at "ro" inside it, so the disk really is
// full or read-only.
//   TEST(FullDisk, Something) { TEST_ON_PRIVATE_TMPFS(); ... test::privateTmpfs() ... }

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace tolvera::test {

// The tmpfs of the child; empty in the parent.
inline QString privateTmpfs()
{
    return qEnvironmentVariable("TOLVERA_TMPFS");
}

// Runs the current test again in a child whose TOLVERA_TMPFS is a fresh tmpfs and takes over the
// child's verdict; skips where no private mount can be made.
inline void runInPrivateTmpfs()
{
    constexpr int skipCode = 77;
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        GTEST_SKIP() << "no unshare (util-linux) here";
    QTemporaryDir mount;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TOLVERA_TMPFS"), mount.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    const QString script = QStringLiteral(
        "mount -t tmpfs -o size=64k tmpfs \"$1\" && mkdir \"$1/ro\" && mount -t tmpfs -o ro,size=4k tmpfs \"$1/ro\" "
        "|| exit %1; shift; exec \"$@\"").arg(skipCode);
    child.start(unshare, {geteuid() == 0 ? QStringLiteral("-m") : QStringLiteral("-rm"), QStringLiteral("sh"),
                          QStringLiteral("-c"), script, QStringLiteral("sh"), mount.path(),
                          QCoreApplication::applicationFilePath(), filter});
    if (!child.waitForFinished(120000))
        ADD_FAILURE() << "the child did not finish";
    const QByteArray output = child.readAll();
    if (child.exitCode() == skipCode || output.contains("Operation not permitted"))
        GTEST_SKIP() << "no private tmpfs here: " << output.constData();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
}

#define TEST_ON_PRIVATE_TMPFS()                   \
    if (::tolvera::test::privateTmpfs().isEmpty()) { \
        ::tolvera::test::runInPrivateTmpfs();      \
        return;                                    \
    }

// Takes every free byte of the private tmpfs while it lives.
class DiskFiller {
public:
    DiskFiller() : m_file(QDir(privateTmpfs()).filePath(QStringLiteral("filler")))
    {
        m_file.open(QIODevice::WriteOnly);
        const QByteArray block(512, 'x');
        while (m_file.write(block) == block.size() && m_file.flush()) {
        }
        m_file.close();
    }
    ~DiskFiller() { m_file.remove(); }
    DiskFiller(const DiskFiller&) = delete;
    DiskFiller& operator=(const DiskFiller&) = delete;

private:
    QFile m_file;
};

} // namespace tolvera::test
