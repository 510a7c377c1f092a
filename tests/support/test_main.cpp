// main() for tests that need a Qt application object and its event loop.
#ifdef TOLVERA_TEST_GUI
#include <QGuiApplication>
using Application = QGuiApplication;
#else
#include <QCoreApplication>
using Application = QCoreApplication;
#endif

#include "support/private_home.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <execinfo.h>
#include <unistd.h>

namespace {

#if defined(__SANITIZE_ADDRESS__) // GCC
#define TOLVERA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) // clang
#define TOLVERA_SANITIZED 1
#endif
#endif

// A crash in a test under ctest leaves nothing but "SEGFAULT": the stack goes to standard error
// first, so a failure seen once on a loaded machine can still be read.
[[maybe_unused]] void printStackAndDie(int signal)
{
    void* frames[64];
    const int depth = backtrace(frames, 64);
    const char header[] = "\n*** crashed; the stack:\n";
    (void)!write(STDERR_FILENO, header, sizeof header - 1);
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

int main(int argc, char** argv)
{
    // Line by line, so a crash keeps the test's earlier failures.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
#ifndef TOLVERA_SANITIZED // the sanitizers print their own report
    // The first backtrace() loads the unwinder, which allocates: done here, not in the handler.
    void* frame[1];
    (void)backtrace(frame, 1);
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        std::signal(signal, printStackAndDie);
#endif
#ifdef TOLVERA_TEST_GUI
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    // ctest runs every test case as its own process, many at once: each gets private settings and
    // application data, so one test's stored choices never reach another.
    QTemporaryDir home;
    if (!usePrivateHome(home))
        return 1;

#ifdef TOLVERA_TEST_GUI
    // As the app: the web engine module, loaded on demand, shares its GL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#endif
    Application app(argc, argv);
    Application::setOrganizationName("TolveraTests");
    Application::setApplicationName("tolvera-tests");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
