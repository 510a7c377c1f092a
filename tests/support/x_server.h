/*
 * Starts an Xvfb child process for a test and learns which display it took. start() forks, the
 * child runs the server with the write end of a pipe as its -displayfd, and the parent reads the
 * number back until a newline, the end of the pipe or a 30 s limit. The pid kept in m_pid lets the
 * destructor stop and reap the server. Call start() once per object, since a second call would
 * overwrite the first server's pid.
 */
#pragma once

#include <QDeadlineTimer>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tolvera::test {

// A private X server on a display it picks itself; stopped when the test process ends.
class XServer {
public:
    XServer() = default;
    // A copy would signal and reap the same pid a second time.
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer()
    {
        // kill() with -1 would signal every process the user may signal, so an unset pid must not
        // get through.
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    // The display name (":N"), or an error text starting with "!" that names the cause.
    std::string start(const char* screen = "1280x800x24")
    {
        const std::string xvfb = onPath("Xvfb");
        if (xvfb.empty())
            return "!no Xvfb binary found on PATH";
        int fds[2];
        if (::pipe(fds) != 0)
            return "!pipe failed";
        m_pid = ::fork();
        if (m_pid < 0)
            return "!fork failed";
        if (m_pid == 0) {
            ::close(fds[0]);
            // Gone with the test, even when it crashes; and never holding ctest's output open.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (const int null = ::open("/dev/null", O_WRONLY); null >= 0) {
                ::dup2(null, STDOUT_FILENO);
                ::dup2(null, STDERR_FILENO);
            }
            // pipe() sets no close-on-exec flag, so this descriptor is still open under the same
            // number in Xvfb.
            const std::string fd = std::to_string(fds[1]);
            ::execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // A loaded machine takes seconds to start it; the display number comes once it listens.
        std::string number;
        bool closed = false;
        pollfd wait{fds[0], POLLIN, 0};
        const QDeadlineTimer limit(30'000);
        while (!number.ends_with('\n') && !limit.hasExpired()) {
            // An interrupted wait goes round again with only the time that is left.
            const int ready = ::poll(&wait, 1, int(limit.remainingTime()));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                break;
            char c = 0;
            // The parent has closed its own write end, so this read sees the end of the pipe once
            // the child is gone.
            if (::read(fds[0], &c, 1) != 1) {
                closed = true;
                break;
            }
            number.push_back(c);
        }
        ::close(fds[0]);
        if (number.ends_with('\n')) {
            number.pop_back();
            return ":" + number;
        }
        if (closed) {
            int status = 0;
            if (::waitpid(m_pid, &status, 0) == m_pid) {
                // Already reaped, so the destructor must not signal a pid the system may have
                // given to another process. A failed execl shows up here as status 127.
                m_pid = -1;
                if (WIFEXITED(status))
                    return "!Xvfb exited with status " + std::to_string(WEXITSTATUS(status)) + " before giving a display";
                if (WIFSIGNALED(status))
                    return "!Xvfb was killed by signal " + std::to_string(WTERMSIG(status)) + " before giving a display";
            }
        }
        return "!Xvfb gave no display within 30 s";
    }

private:
    // execl() does no PATH search of its own, so the lookup is done before the fork, where a
    // missing binary can still be reported as text.
    static std::string onPath(const std::string& name)
    {
        const char* path = std::getenv("PATH");
        std::string dirs = path ? path : "/usr/bin:/bin";
        // The <= lets an empty last entry count as the current directory: "/bin:" tries /bin/Xvfb,
        // then from is 5, equal to the size, and ./Xvfb is tried.
        for (std::size_t from = 0; from <= dirs.size();) {
            std::size_t to = dirs.find(':', from);
            if (to == std::string::npos)
                to = dirs.size();
            const std::string candidate = (to > from ? dirs.substr(from, to - from) : ".") + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate;
            from = to + 1;
        }
        return {};
    }

    pid_t m_pid = -1;
};

} // namespace tolvera::test
