#pragma once

#include <QDeadlineTimer>

#include <csignal>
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
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    // The display name (":N"), or an error text starting with "!".
    std::string start(const char* screen = "1280x800x24")
    {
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
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        const QDeadlineTimer limit(15'000);
        while (!number.ends_with('\n') && !limit.hasExpired() && ::poll(&wait, 1, int(limit.remainingTime())) > 0) {
            char c = 0;
            if (::read(fds[0], &c, 1) != 1)
                break;
            number.push_back(c);
        }
        ::close(fds[0]);
        if (!number.ends_with('\n'))
            return "!Xvfb gave no display within 15 s (installed by scripts/setup?)";
        number.pop_back();
        return ":" + number;
    }

private:
    pid_t m_pid = -1;
};

} // namespace tolvera::test
