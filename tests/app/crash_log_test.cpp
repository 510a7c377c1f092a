// The crash log: a crashing process leaves its signal, thread and stack in the state folder.
#include "app/shell/crash_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <thread>

using namespace tolvera;

// Outside any unnamed namespace, so the test program exports it and the log can name it.
[[gnu::noinline]] void crashLogTestCrashes(int signal)
{
    if (signal == SIGSEGV) {
        // The volatile pointer keeps the compiler from dropping the store, so the signal comes
        // from a real bad write and not from raise().
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    } else if (signal == SIGABRT) {
        std::abort();
    }
    // SIGBUS, SIGFPE and SIGILL are sent from here; raise() signals the calling thread, so the
    // stack still holds this function.
    std::raise(signal);
}

TEST(CrashLog, EachCaughtSignalLeavesItsStackAndEndsTheProcessWithIt)
{
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Neither level of this path exists in the fresh folder, so the log can be opened below only
    // if the folders get created too.
    const QString folder = dir.filePath(QStringLiteral("state/Tolvera"));
    if (!CrashLog::install(folder))
        GTEST_SKIP() << "not caught under a sanitizer";
    const struct {
        int signal;
        const char* name;
        bool onWorker;
    } cases[] = {
        {SIGSEGV, "SIGSEGV", false}, {SIGSEGV, "SIGSEGV", true}, {SIGABRT, "SIGABRT", false},
        {SIGBUS, "SIGBUS", false},   {SIGFPE, "SIGFPE", false},  {SIGILL, "SIGILL", false},
    };
    const QString path = folder + u'/' + QLatin1String(CrashLog::fileName);
    // Length of the log after the previous case, in QString characters rather than bytes, to match
    // mid() and size().
    qsizetype before = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.onWorker ? " on a worker" : ""));
        // The block runs in a child process, so the test outlives each crash and can read the log.
        // KilledBySignal also rejects a child that exits normally after logging.
        EXPECT_EXIT(
            {
                if (c.onWorker) {
                    std::thread([signal = c.signal] {
                        // Linux allows a thread name 15 characters and a terminating null; this
                        // one is exactly 15, so it also shows that the log doesn't cut the longest
                        // name.
                        pthread_setname_np(pthread_self(), "Thread (pooled)");
                        crashLogTestCrashes(signal);
                    }).join();
                }
                crashLogTestCrashes(c.signal);
            },
            testing::KilledBySignal(c.signal), "");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString log = QString::fromUtf8(file.readAll());
        // Appended: the earlier crashes stay.
        const QString entry = log.mid(before);
        before = log.size();
        EXPECT_TRUE(entry.startsWith(QStringLiteral("\n--- crashed: ") + QLatin1String(c.name))) << entry.toStdString();
        EXPECT_TRUE(entry.contains(c.onWorker ? QStringLiteral("in thread \"Thread (pooled)\"")
                                              : QStringLiteral("in thread \"crash_log_test\"")))
            << entry.toStdString();
        EXPECT_TRUE(entry.contains(QStringLiteral("crashLogTestCrashes"))) << entry.toStdString();
        // The closing line shows the entry was written to its end before the process died.
        EXPECT_TRUE(entry.endsWith(QStringLiteral("--- end\n")));
    }
}

TEST(CrashLog, LivesInTheUsersStateFolder)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tolvera"));
    QCoreApplication::setApplicationName(QStringLiteral("Tolvera"));
    const QString home = QDir::homePath();
    const struct {
        const char* stateHome;
        QString expected;
    } cases[] = {
        {"/tmp/state-here", QStringLiteral("/tmp/state-here/Tolvera/Tolvera")},
        // The base directories allow only absolute paths; anything else is ignored.
        {"relative/state", home + QStringLiteral("/.local/state/Tolvera/Tolvera")},
        {"", home + QStringLiteral("/.local/state/Tolvera/Tolvera")},
    };
    for (const auto& c : cases) {
        // Set anew for each case, so folder() has to follow the current value; a path remembered
        // from the first case would fail the second.
        qputenv("XDG_STATE_HOME", c.stateHome);
        EXPECT_EQ(CrashLog::folder(), c.expected) << c.stateHome;
    }
}
