/*
 * Starts the game server from the command line. Options are read first and turned into faults and
 * settings, which are handed to the server before it listens, so that the first connection already
 * meets them. The event loop then runs until the program ends. A bad number exits with 2 and a
 * port that cannot be opened with 1.
 */
#include "game_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

using namespace tolvera;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tolvera-gameserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in game server on 127.0.0.1 with its state in memory."));
    parser.addHelpOption();
    // 8765 is the port the client assumes for an address typed without one.
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on; 0 picks a free one."),
                                  QStringLiteral("port"), QStringLiteral("8765"));
    const QCommandLineOption admin(QStringLiteral("admin"),
                                   QStringLiteral("E-mail of the account with administrator rights."),
                                   QStringLiteral("email"));
    const QCommandLineOption dropAfter(QStringLiteral("drop-after"),
                                       QStringLiteral("Drop each connection after sending it N frames."),
                                       QStringLiteral("N"));
    const QCommandLineOption silent(QStringLiteral("silent"), QStringLiteral("Read everything, answer nothing."));
    const QCommandLineOption delay(QStringLiteral("delay"), QStringLiteral("Hold every answer back by MS ms."),
                                   QStringLiteral("ms"));
    const QCommandLineOption malformed(QStringLiteral("malformed-frame"),
                                       QStringLiteral("Send a frame that is not JSON before each welcome."));
    const QCommandLineOption oversized(QStringLiteral("oversized-frame"),
                                       QStringLiteral("Send a frame over 16 MiB before each welcome."));
    const QCommandLineOption refuse(QStringLiteral("refuse-sign-in"),
                                    QStringLiteral("Answer every handshake with authFailed."));
    const QCommandLineOption grace(QStringLiteral("grace"),
                                   QStringLiteral("Seconds a disconnected player may come back."),
                                   QStringLiteral("seconds"));
    parser.addOptions({port, admin, dropAfter, silent, delay, malformed, oversized, refuse, grace});
    // Shows the help or reports an unknown option and exits by itself in those cases, so the code
    // below sees only options that were parsed.
    parser.process(app);

    // Reads a whole number from 0 to `max`. Text that is no number, or is too large for 64 bits,
    // clears `ok`; --port 70000 parses but exceeds 65535, so it prints "invalid --port" as well.
    const auto number = [&](const QCommandLineOption& option, qint64 max) -> std::optional<qint64> {
        bool ok = false;
        const qint64 value = parser.value(option).toLongLong(&ok);
        if (!ok || value < 0 || value > max) {
            std::fprintf(stderr, "invalid --%s\n", qPrintable(option.names().constFirst()));
            return std::nullopt;
        }
        return value;
    };

    GameServer server;
    ServerFaults faults;
    // Only an option that was given is read, so the server's own defaults stay in force otherwise.
    if (parser.isSet(dropAfter)) {
        const auto n = number(dropAfter, 1000000);
        if (!n)
            return 2;
        // The upper limit of 1000000 fits an int, so the conversion loses nothing.
        faults.dropAfterFrames = int(*n);
    }
    if (parser.isSet(delay)) {
        // The limit is in milliseconds and equals ten minutes.
        const auto ms = number(delay, 600000);
        if (!ms)
            return 2;
        faults.delay = std::chrono::milliseconds(*ms);
    }
    if (parser.isSet(grace)) {
        // This limit is in seconds and equals one day.
        const auto seconds = number(grace, 86400);
        if (!seconds)
            return 2;
        server.settings().graceSeconds = *seconds;
    }
    faults.silent = parser.isSet(silent);
    faults.malformedBeforeWelcome = parser.isSet(malformed);
    faults.oversizedBeforeWelcome = parser.isSet(oversized);
    faults.refuseSignIn = parser.isSet(refuse);
    server.setFaults(faults);
    if (parser.isSet(admin))
        server.setAdministratorEmail(parser.value(admin));

    // Read without isSet because the option has a default value, which passes through the same
    // check.
    const auto portNumber = number(port, 65535);
    if (!portNumber)
        return 2;
    if (!server.listen(quint16(*portNumber))) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%lld\n", static_cast<long long>(*portNumber));
        return 1;
    }
    // Asks the server for the port instead of repeating the option, since with --port 0 the real
    // number is known only after listening.
    std::printf("listening on 127.0.0.1:%u\n", unsigned(server.port()));
    // Output to a pipe is buffered, and the event loop does not return soon. Without the flush, a
    // program waiting for this line to learn the port could wait forever.
    std::fflush(stdout);
    return app.exec();
}
