/*
 * Appends a crash report from inside a signal handler, using only what was set up beforehand.
 * install() opens the log folder, makes a first backtrace() call and registers onCrash(), which
 * has writeCrash() write the report and then raises the signal again. The two halves share
 * folderFd, so it is set before the handlers are registered. The report is built from stack
 * buffers and plain write() calls, without Qt or heap strings.
 */
#include "app/shell/crash_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <string_view>
#include <sys/prctl.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TOLVERA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TOLVERA_SANITIZED 1
#endif
#endif

namespace tolvera::CrashLog {

namespace {

// Opened at start-up: the handler may only make async-signal-safe calls, and openat is one.
int folderFd = -1;

void put(int fd, std::string_view text)
{
    // write() may take only part of the text, so the loop sends the rest; an error or a zero
    // result drops what is left.
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written <= 0)
            return;
        text.remove_prefix(std::size_t(written));
    }
}

void putNumber(int fd, unsigned long long value)
{
    // Filled from the end: 139 puts '9', '3' and '1' at indexes 23, 22 and 21, and those last
    // three characters are written. The largest 64-bit value has 20 digits, so 24 places suffice,
    // and the do-while prints 0 as one digit.
    char digits[24];
    std::size_t at = sizeof digits;
    do {
        digits[--at] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    put(fd, std::string_view(digits + at, sizeof digits - at));
}

std::string_view signalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

void writeCrash(int signal)
{
    const int fd = ::openat(folderFd, fileName, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // The kernel stores at most 16 bytes, terminator included; zeroed, the name reads as empty if
    // the call fails.
    char thread[17] = {};
    ::prctl(PR_GET_NAME, thread);
    put(fd, "\n--- crashed: ");
    put(fd, signalName(signal));
    put(fd, " (");
    putNumber(fd, unsigned(signal));
    put(fd, ") in thread \"");
    put(fd, std::string_view(thread, ::strnlen(thread, sizeof thread - 1)));
    put(fd, "\", process ");
    putNumber(fd, unsigned(::getpid()));
    put(fd, ", at ");
    putNumber(fd, (unsigned long long)std::time(nullptr));
    put(fd, " (seconds since 1970 UTC); names are mangled (c++filt), a frame without a name is "
            "module(+offset) (addr2line -Cfie module offset)\n");
    void* frames[128];
    const int depth = ::backtrace(frames, 128);
    ::backtrace_symbols_fd(frames, depth, fd);
    put(fd, "--- end\n");
    ::close(fd);
}

[[maybe_unused]] void onCrash(int signal)
{
    const int saved = errno;
    writeCrash(signal);
    errno = saved;
    // SA_RESETHAND has put back the default action: raised again, it ends the process as before
    // once this handler returns (a fault's instruction would fault again anyway).
    ::raise(signal);
}

} // namespace

QString folder()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // An empty or relative value falls back to the default under the home folder.
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    for (const QString& name : {QCoreApplication::organizationName(), QCoreApplication::applicationName()})
        if (!name.isEmpty())
            base += u'/' + name;
    return base;
}

bool install(const QString& folder)
{
#ifdef TOLVERA_SANITIZED
    Q_UNUSED(folder);
    return false;
#else
    if (!QDir().mkpath(folder))
        return false;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The new folder is already open here, so a repeated call that fails leaves the earlier one in
    // use.
    if (folderFd >= 0)
        ::close(folderFd);
    folderFd = fd;
    // The first backtrace() loads the unwinder, which allocates: done here, not in the handler.
    void* frame[1];
    (void)::backtrace(frame, 1);
    // Room for the handler when the crash is a main-thread stack overflow.
    alignas(16) static char alternateStack[64 * 1024];
    // The kernel keeps this address after install() returns, hence the static buffer; it serves
    // the calling thread only.
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action{};
    action.sa_handler = onCrash;
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    // No other signal is blocked meanwhile, but the handled one is, so the raise() in onCrash()
    // stays pending until it returns.
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        ::sigaction(signal, &action, nullptr);
    return true;
#endif
}

} // namespace tolvera::CrashLog
