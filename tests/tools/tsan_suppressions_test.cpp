// The tsan preset's suppression file hides only what happens inside Qt: a race of our own, run
// through the ways Qt hands work between threads, is still reported, with the options the preset
// runs under. The probe is built with ThreadSanitizer (tsan_probe.cpp).
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace {

const QString sourceDir = QStringLiteral(TOLVERA_SOURCE_DIR);

QString presetTsanOptions()
{
    QFile file(sourceDir + QStringLiteral("/CMakePresets.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonArray presets = QJsonDocument::fromJson(file.readAll())[QStringLiteral("testPresets")].toArray();
    for (const QJsonValue preset : presets) {
        if (preset[QStringLiteral("name")].toString() == QLatin1String("tsan"))
            return preset[QStringLiteral("environment")][QStringLiteral("TSAN_OPTIONS")].toString().replace(
                QStringLiteral("${sourceDir}"), sourceDir);
    }
    return {};
}

struct ProbeRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

ProbeRun runProbe(const QString& mode)
{
    const QString options = presetTsanOptions();
    EXPECT_TRUE(options.contains(QStringLiteral("suppressions="))) << options.toStdString();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The symbolizer beside the compiler names the frames, which the suppressions match by name.
    environment.insert(QStringLiteral("TSAN_OPTIONS"),
                       options + QStringLiteral(" external_symbolizer_path=" TOLVERA_LLVM_SYMBOLIZER));
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(TOLVERA_TSAN_PROBE), {mode});
    ProbeRun run;
    if (!probe.waitForFinished(30'000)) {
        probe.kill();
        probe.waitForFinished();
        ADD_FAILURE() << "the probe did not finish: " << mode.toStdString();
        return run;
    }
    run.exitCode = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    run.output = QString::fromLocal8Bit(probe.readAllStandardOutput());
    run.errors = QString::fromLocal8Bit(probe.readAllStandardError());
    return run;
}

TEST(TsanSuppressions, ourOwnRaceThroughAQtHandOverIsReported)
{
    // ThreadSanitizer's exit code once it has reported.
    constexpr int reported = 66;
    for (const char* mode : {"pool-task-race", "plain-pool-task-race", "queued-call-race"}) {
        SCOPED_TRACE(mode);
        const ProbeRun run = runProbe(QString::fromLatin1(mode));
        EXPECT_EQ(run.exitCode, reported) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("WARNING: ThreadSanitizer: data race"))) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("addToTally"))) << run.errors.toStdString();
    }
}

TEST(TsanSuppressions, qtHandOversOfOursAreNoRace)
{
    const ProbeRun run = runProbe(QStringLiteral("clean-hand-over"));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains(QStringLiteral("ThreadSanitizer"))) << run.errors.toStdString();
    EXPECT_EQ(run.output, QStringLiteral("200400\n"));
}

// A "race:" rule matches any frame of either stack, and a stack through Qt has frames of ours: only
// a rule on the top frame or on a library's calls can stay inside Qt.
TEST(TsanSuppressions, everyRuleLooksAtTheTopFrameOrALibrary)
{
    QFile file(sourceDir + QStringLiteral("/tools/tsan/qt.supp"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QRegularExpression allowed(QStringLiteral("^(race_top|called_from_lib):\\S+$"));
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString rule = line.trimmed();
        if (rule.isEmpty() || rule.startsWith(u'#'))
            continue;
        EXPECT_TRUE(allowed.match(rule).hasMatch()) << rule.toStdString();
    }
}

} // namespace
