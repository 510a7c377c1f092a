/*
 * Runs the built server as a separate process and talks to it over a socket, which checks the
 * command line and the printed port that the in-process tests bypass. The port must be read from
 * the output before a client can connect.
 */
#include "wire_client.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tolvera::test {
namespace {

// Starts the executable with the arguments and reads the port it prints; 0 when it prints none.
quint16 startServer(QProcess& process, const QStringList& arguments)
{
    process.start(QStringLiteral(TOLVERA_GAMESERVER), arguments);
    if (!process.waitForStarted(30000) || !process.waitForReadyRead(30000))
        return 0;
    const auto match = QRegularExpression(QStringLiteral("^listening on 127\\.0\\.0\\.1:(\\d+)$"))
                           .match(QString::fromUtf8(process.readLine()).trimmed());
    return match.hasMatch() ? quint16(match.captured(1).toUInt()) : 0;
}

// Stops the server when the test ends, also when a failed assertion leaves it early.
struct ServerProcess : QProcess
{
    ~ServerProcess() override
    {
        kill();
        waitForFinished(5000);
    }
};

TEST(GameServerExecutableTest, PrintsItsPortAndSpeaksTheProtocol)
{
    ServerProcess process;
    // Port 0 lets the system pick a free one, so runs side by side do not collide.
    const quint16 port = startServer(process, {QStringLiteral("--port"), QStringLiteral("0")});
    ASSERT_NE(port, 0);
    WireClient client(port);
    client.send(ClientMessage::Hello{QStringLiteral("x"), std::nullopt});
    EXPECT_TRUE(client.take<ServerMessage::Welcome>());
}

TEST(GameServerExecutableTest, FlagsSwitchFaultModesAndBadValuesStopIt)
{
    ServerProcess refusing;
    const quint16 port = startServer(refusing, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--refuse-sign-in")});
    ASSERT_NE(port, 0);
    WireClient client(port);
    client.send(ClientMessage::Hello{QStringLiteral("x"), std::nullopt});
    EXPECT_TRUE(client.take<ServerMessage::AuthFailed>());

    // 70000 is above 65535, the highest port, and "soon" is no number. The process must end by
    // itself with a code other than 0.
    for (const QStringList& bad : {QStringList{QStringLiteral("--port"), QStringLiteral("70000")},
                                   QStringList{QStringLiteral("--delay"), QStringLiteral("soon")}}) {
        QProcess process;
        process.start(QStringLiteral(TOLVERA_GAMESERVER), bad);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_NE(process.exitCode(), 0) << bad.join(u' ').toStdString();
    }
}

} // namespace
} // namespace tolvera::test
