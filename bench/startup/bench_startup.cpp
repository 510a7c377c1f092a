// Start-up of the app beside a bare Qt Quick window, measured in the same run: the time from the
// process start to its first frame, and the resident memory once the first screen has settled, as
// medians over RUNS starts (app and bare window alternating), with OpenGL and with Qt Quick's
// software renderer. The shell is built behind the 2 s launch intro and grows until about 3 s
// after the first frame, later on a loaded machine: the memory is read 5 s after it, where it holds.
//
// Needs a display (run under xvfb-run). Each start gets a fresh private HOME, so the app opens as on
// a first start, and runs with a built-in engine only when asked.
//
// With --sections the app alone is started as a returning guest (no welcome gate), and its resident
// memory is read at home once settled, then again once it has visited every section through the
// shell's actions, 2 s each, and come home and settled: what a tour of the app leaves behind.
//
// Usage: bench_startup [--runs N] [--settle-ms M] [--renderer opengl|software] [--sections] [--app PATH]
//                      [--bare PATH]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

struct Start {
    double seconds = 0;
    double megabytes = 0;
    double touredMegabytes = 0;
};

QString argument(const QStringList& args, const QString& name, const QString& fallback)
{
    const auto at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : fallback;
}

double residentMegabytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toDouble() / 1024.0;
    return 0;
}

// Waits for a line the app prints; false when it ends or stays silent for the timeout.
bool awaitLine(QProcess& process, const QByteArray& line, int timeoutMs)
{
    QByteArray seen;
    while (process.waitForReadyRead(timeoutMs)) {
        seen += process.readAllStandardOutput();
        if (seen.contains(line))
            return true;
    }
    return false;
}

// One start: the clock runs from just before the process is started to the line its first frame
// prints; the memory is read after the settle time. A tour starts just after that reading, and
// the memory is read again the settle time after it has come home.
std::optional<Start> startOnce(const QString& program, bool software, int settleMs, bool tour)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("TOLVERA_MARK_FIRST_FRAME"), QStringLiteral("1"));
    if (software)
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    else
        env.remove(QStringLiteral("QT_QUICK_BACKEND"));
    if (tour) {
        // A returning guest: the app opens at home instead of on the welcome gate.
        QDir(home.path()).mkpath(QStringLiteral("config/Tolvera"));
        QFile conf(home.filePath(QStringLiteral("config/Tolvera/Tolvera.conf")));
        if (!conf.open(QIODevice::WriteOnly) || conf.write("[General]\ntolvera.guestChosen=true\n") < 0)
            return std::nullopt;
        conf.close();
        env.insert(QStringLiteral("TOLVERA_TOUR_SECTIONS"), QString::number(settleMs + 500));
    }
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    std::optional<Start> start;
    if (awaitLine(process, "first-frame", 20'000))
        start = Start{double(timer.nsecsElapsed()) / 1e9, 0, 0};
    if (start) {
        QThread::msleep(settleMs);
        start->megabytes = residentMegabytes(process.processId());
        if (tour) {
            if (awaitLine(process, "toured", 90'000)) {
                QThread::msleep(settleMs);
                start->touredMegabytes = residentMegabytes(process.processId());
            } else {
                start.reset();
            }
        }
    }
    process.kill();
    process.waitForFinished();
    return start;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

int tourSections(const QString& appPath, int runs, int settleMs, const QString& only)
{
    std::printf("%-10s %12s %12s %10s\n", "renderer", "home MB", "toured MB", "growth MB");
    for (const bool software : {false, true}) {
        if (!only.isEmpty() && only != (software ? u"software" : u"opengl"))
            continue;
        std::vector<double> home;
        std::vector<double> toured;
        std::vector<double> growth;
        for (int run = 0; run < runs; ++run) {
            const auto start = startOnce(appPath, software, settleMs, true);
            if (!start) {
                std::fprintf(stderr, "%s showed no frame or did not finish the tour\n", qPrintable(appPath));
                return 1;
            }
            home.push_back(start->megabytes);
            toured.push_back(start->touredMegabytes);
            growth.push_back(start->touredMegabytes - start->megabytes);
            std::printf("  run %d: %.1f -> %.1f MB\n", run + 1, start->megabytes, start->touredMegabytes);
            std::fflush(stdout);
        }
        std::printf("%-10s %12.1f %12.1f %+10.1f   (medians of %d)\n", software ? "software" : "opengl", median(home),
                    median(toured), median(growth), runs);
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = std::max(1, argument(args, QStringLiteral("--runs"), QStringLiteral("7")).toInt());
    const int settleMs = argument(args, QStringLiteral("--settle-ms"), QStringLiteral("5000")).toInt();
    const QString here = QCoreApplication::applicationDirPath();
    const QString appPath = argument(args, QStringLiteral("--app"), QDir(here).filePath(QStringLiteral("../../src/app/tolvera")));
    const QString barePath = argument(args, QStringLiteral("--bare"), QDir(here).filePath(QStringLiteral("bench_startup_bare")));
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("bench_startup needs a display: run it under xvfb-run\n", stderr);
        return 1;
    }

    const QString only = argument(args, QStringLiteral("--renderer"), {});
    if (args.contains(QStringLiteral("--sections")))
        return tourSections(appPath, runs, settleMs, only);
    std::printf("%-10s %-9s %10s %10s\n", "renderer", "program", "first s", "RSS MB");
    for (const bool software : {false, true}) {
        if (!only.isEmpty() && only != (software ? u"software" : u"opengl"))
            continue;
        std::vector<double> times[2];
        std::vector<double> memory[2];
        // Alternating starts share whatever the machine is doing at the time.
        for (int run = 0; run < runs; ++run) {
            for (int which = 0; which < 2; ++which) {
                const auto start = startOnce(which == 0 ? barePath : appPath, software, settleMs, false);
                if (!start) {
                    std::fprintf(stderr, "%s showed no frame\n", qPrintable(which == 0 ? barePath : appPath));
                    return 1;
                }
                times[which].push_back(start->seconds);
                memory[which].push_back(start->megabytes);
            }
        }
        const char* renderer = software ? "software" : "opengl";
        const double bareTime = median(times[0]);
        const double bareMemory = median(memory[0]);
        const double appTime = median(times[1]);
        const double appMemory = median(memory[1]);
        std::printf("%-10s %-9s %10.3f %10.1f\n", renderer, "bare", bareTime, bareMemory);
        std::printf("%-10s %-9s %10.3f %10.1f   (%.2fx time, %+.1f MB)\n", renderer, "tolvera", appTime, appMemory,
                    appTime / bareTime, appMemory - bareMemory);
    }
    return 0;
}
