// Start-up of the app beside a bare Qt Quick window, measured in the same run: the time from the
// process start to its first frame, and the resident memory once the first screen has settled, as
// medians over RUNS starts (app and bare window alternating), with OpenGL and with Qt Quick's
// software renderer. Both programs say which renderer drew their first frame; the app picks the
// software one by itself where OpenGL could only be software, so the OpenGL runs ask for OpenGL
// through QT_QUICK_BACKEND (a backend the user names stands), and a pair that still drew with
// different renderers is reported as not comparable instead of as a ratio. The shell is built behind the 2 s launch intro and grows until about 3 s
// after the first frame, later on a loaded machine: the memory is read 5 s after it, where it holds.
//
// Needs a display (run under xvfb-run). Each start gets a fresh private HOME, so the app opens as on
// a first start, and runs with a built-in engine only when asked.
//
// With --sections the app alone, with the tour's own entry (bench_startup_toured, or --app), is
// started as a returning guest (no welcome gate), and its resident memory is read at home once
// settled, then again once it has visited every section through the shell's actions, 2 s each,
// played a bot game of a few moves to its resignation, waited for the result card's quick review,
// opened the review screen, and come home and settled: what a tour of the app leaves behind.
//
// With --at-rest the processor time a screen costs while nothing happens on it: the bare window, the
// app at home and the app on the puzzle path (a returning guest, the section opened 2.5 s after the
// first frame), each read over REST seconds once settled, in % of one core (all the process's
// threads, from /proc); medians over RUNS starts, the three alternating.
//
// Usage: bench_startup [--runs N] [--settle-ms M] [--renderer opengl|software] [--sections | --at-rest [--rest-s S]]
//                      [--app PATH] [--bare PATH]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

struct Start {
    double seconds = 0;
    double megabytes = 0;
    double touredMegabytes = 0;
    QByteArray renderer; // "software" or "opengl", as the program told
    double restPercent = 0; // of one core, at rest
};

// What a start does after its first frame.
struct Visit {
    bool tour = false;
    bool returningGuest = false;
    QString restSection; // opened by the app itself; empty: home
    int restMs = 0;      // the rest is read over this long; 0: not at all
};

// The processor time the process has used, all its threads, in seconds.
double processorSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // The fields after the command name, which may hold spaces: state is the third field.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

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

// Waits for a line the app prints that starts with the given word and hands back the rest of it;
// nothing when the app ends or stays silent for the timeout.
std::optional<QByteArray> awaitLine(QProcess& process, const QByteArray& word, int timeoutMs)
{
    QByteArray seen;
    while (process.waitForReadyRead(timeoutMs)) {
        seen += process.readAllStandardOutput();
        for (const QByteArray& line : seen.split('\n'))
            if (line.startsWith(word) && seen.contains(line + '\n'))
                return line.mid(word.size()).trimmed();
    }
    return std::nullopt;
}

// One start: the clock runs from just before the process is started to the line its first frame
// prints; the memory is read after the settle time. A tour starts just after that reading, and
// the memory is read again the settle time after it has come home.
std::optional<Start> startOnce(const QString& program, bool software, int settleMs, const Visit& visit)
{
    const bool tour = visit.tour;
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    // A private runtime folder too: the app's single-instance socket lives there, and a copy of the
    // app running elsewhere on this machine would otherwise take this start's window.
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("TOLVERA_MARK_FIRST_FRAME"), QStringLiteral("1"));
    // "rhi" names Qt Quick's default backend, here over OpenGL; named, it overrides the app's choice.
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), software ? QStringLiteral("software") : QStringLiteral("rhi"));
    if (software)
        env.remove(QStringLiteral("QSG_RHI_BACKEND"));
    else
        env.insert(QStringLiteral("QSG_RHI_BACKEND"), QStringLiteral("opengl"));
    if (tour || visit.returningGuest) {
        // A returning guest: the app opens at home instead of on the welcome gate.
        QDir(home.path()).mkpath(QStringLiteral("config/Tolvera"));
        QFile conf(home.filePath(QStringLiteral("config/Tolvera/Tolvera.conf")));
        if (!conf.open(QIODevice::WriteOnly) || conf.write("[General]\ntolvera.guestChosen=true\n") < 0)
            return std::nullopt;
        conf.close();
    }
    if (tour)
        env.insert(QStringLiteral("TOLVERA_TOUR_SECTIONS"), QString::number(settleMs + 500));
    if (!visit.restSection.isEmpty())
        env.insert(QStringLiteral("TOLVERA_REST_SECTION"), visit.restSection);
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    std::optional<Start> start;
    if (const auto renderer = awaitLine(process, "first-frame", 20'000))
        start = Start{double(timer.nsecsElapsed()) / 1e9, 0, 0, *renderer};
    if (start) {
        QThread::msleep(settleMs);
        start->megabytes = residentMegabytes(process.processId());
        if (visit.restMs > 0) {
            if (!visit.restSection.isEmpty())
                QThread::msleep(2500 + settleMs);
            const double before = processorSeconds(process.processId());
            QElapsedTimer rest;
            rest.start();
            QThread::msleep(visit.restMs);
            const double used = processorSeconds(process.processId()) - before;
            start->restPercent = 100.0 * used / (double(rest.nsecsElapsed()) / 1e9);
        }
        if (tour) {
            if (awaitLine(process, "toured", 180'000)) {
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
            const auto start = startOnce(appPath, software, settleMs, Visit{true, false, {}, 0});
            if (!start) {
                std::fprintf(stderr, "%s showed no frame or did not finish the tour\n", qPrintable(appPath));
                return 1;
            }
            home.push_back(start->megabytes);
            toured.push_back(start->touredMegabytes);
            growth.push_back(start->touredMegabytes - start->megabytes);
            std::printf("  run %d: %.1f -> %.1f MB (drew with %s)\n", run + 1, start->megabytes, start->touredMegabytes,
                        start->renderer.constData());
            std::fflush(stdout);
        }
        std::printf("%-10s %12.1f %12.1f %+10.1f   (medians of %d)\n", software ? "software" : "opengl", median(home),
                    median(toured), median(growth), runs);
    }
    return 0;
}

int screensAtRest(const QString& appPath, const QString& barePath, int runs, int settleMs, int restMs,
                  const QString& only)
{
    struct Case {
        const char* name;
        const QString& program;
        Visit visit;
    };
    const Case cases[] = {{"bare", barePath, Visit{false, false, {}, restMs}},
                          {"home", appPath, Visit{false, true, {}, restMs}},
                          {"puzzles", appPath, Visit{false, true, QStringLiteral("puzzles"), restMs}}};
    std::printf("%-10s %-9s %12s   (%% of one core over %.0f s at rest)\n", "renderer", "screen", "processor %",
                restMs / 1000.0);
    for (const bool software : {false, true}) {
        if (!only.isEmpty() && only != (software ? u"software" : u"opengl"))
            continue;
        std::vector<double> percent[3];
        QByteArray drewWith[3];
        for (int run = 0; run < runs; ++run) {
            for (int which = 0; which < 3; ++which) {
                const auto start = startOnce(cases[which].program, software, settleMs, cases[which].visit);
                if (!start) {
                    std::fprintf(stderr, "%s showed no frame\n", qPrintable(cases[which].program));
                    return 1;
                }
                percent[which].push_back(start->restPercent);
                drewWith[which] = start->renderer;
                std::printf("  run %d %-9s %6.2f %%\n", run + 1, cases[which].name, start->restPercent);
                std::fflush(stdout);
            }
        }
        for (int which = 0; which < 3; ++which)
            std::printf("%-10s %-9s %12.2f   (drew with %s; median of %d)\n", software ? "software" : "opengl",
                        cases[which].name, median(percent[which]), drewWith[which].constData(), runs);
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
        return tourSections(argument(args, QStringLiteral("--app"), QDir(here).filePath(QStringLiteral("bench_startup_toured"))),
                            runs, settleMs, only);
    if (args.contains(QStringLiteral("--at-rest"))) {
        const int restMs = 1000 * std::max(1, argument(args, QStringLiteral("--rest-s"), QStringLiteral("10")).toInt());
        return screensAtRest(appPath, barePath, runs, settleMs, restMs, only);
    }
    std::printf("%-10s %-9s %10s %10s\n", "renderer", "program", "first s", "RSS MB");
    for (const bool software : {false, true}) {
        if (!only.isEmpty() && only != (software ? u"software" : u"opengl"))
            continue;
        std::vector<double> times[2];
        std::vector<double> memory[2];
        QByteArray drewWith[2];
        // Alternating starts share whatever the machine is doing at the time.
        for (int run = 0; run < runs; ++run) {
            for (int which = 0; which < 2; ++which) {
                const auto start = startOnce(which == 0 ? barePath : appPath, software, settleMs, Visit{});
                if (!start) {
                    std::fprintf(stderr, "%s showed no frame\n", qPrintable(which == 0 ? barePath : appPath));
                    return 1;
                }
                times[which].push_back(start->seconds);
                memory[which].push_back(start->megabytes);
                if (drewWith[which].isEmpty() || drewWith[which] == start->renderer)
                    drewWith[which] = start->renderer;
                else
                    drewWith[which] = "mixed";
            }
        }
        const char* renderer = software ? "software" : "opengl";
        const double bareTime = median(times[0]);
        const double bareMemory = median(memory[0]);
        const double appTime = median(times[1]);
        const double appMemory = median(memory[1]);
        std::printf("%-10s %-9s %10.3f %10.1f   (drew with %s)\n", renderer, "bare", bareTime, bareMemory,
                    drewWith[0].constData());
        if (drewWith[0] == drewWith[1])
            std::printf("%-10s %-9s %10.3f %10.1f   (drew with %s; %.2fx time, %+.1f MB)\n", renderer, "tolvera",
                        appTime, appMemory, drewWith[1].constData(), appTime / bareTime, appMemory - bareMemory);
        else
            std::printf("%-10s %-9s %10.3f %10.1f   (drew with %s: not comparable with the bare window)\n", renderer,
                        "tolvera", appTime, appMemory, drewWith[1].constData());
    }
    return 0;
}
