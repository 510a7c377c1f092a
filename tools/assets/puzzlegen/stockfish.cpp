/*
 * Runs a UCI engine as a child process and turns its text output into ranked lines. Each exchange
 * is synchronous: a command goes out, then output is read up to the reply that ends it, so nothing
 * stale is left for the next command. The constructor must finish its handshake before a search,
 * and silence from the engine surfaces as an exception from the shared line reader.
 */
#include "stockfish.h"

#include "engine/uci_parser.h"

#include <QStringList>

#include <map>
#include <stdexcept>

namespace puzzlegen {

using tolvera::Move;
using tolvera::UCIParser;

Stockfish::Stockfish(const QString& path)
{
    m_process.setProgram(path);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start();
    if (!m_process.waitForStarted(10'000))
        throw std::runtime_error("cannot start " + path.toStdString());
    send("uci");
    waitFor("uciok");
    // One thread and a fixed hash, cleared per game: the same input gives the same answers.
    send("setoption name Threads value 1");
    send("setoption name Hash value 16");
    send("isready");
    waitFor("readyok");
}

Stockfish::~Stockfish()
{
    send("quit");
    if (!m_process.waitForFinished(2000))
        m_process.kill();
}

void Stockfish::newGame()
{
    // This command has no reply of its own, so the ready check is what shows the engine has
    // finished resetting.
    send("ucinewgame");
    send("isready");
    waitFor("readyok");
}

void Stockfish::send(const QByteArray& line)
{
    m_process.write(line + '\n');
    m_process.waitForBytesWritten(5000);
}

QByteArray Stockfish::readLine()
{
    while (!m_process.canReadLine()) {
        // The minute applies to each wait for new data, not to the whole search.
        if (!m_process.waitForReadyRead(60'000))
            throw std::runtime_error("engine stopped answering");
    }
    return m_process.readLine().trimmed();
}

void Stockfish::waitFor(const QByteArray& token)
{
    while (!readLine().startsWith(token)) {
    }
}

Analysis Stockfish::analyse(const std::string& fen, int multiPv, int depth, int nodes)
{
    // The option persists in the engine, so it is sent only when the wanted count differs from the
    // last one.
    if (multiPv != m_multiPv) {
        send("setoption name MultiPV value " + QByteArray::number(multiPv));
        m_multiPv = multiPv;
    }
    send("position fen " + QByteArray::fromStdString(fen));
    // A positive node count takes precedence, and the depth is then ignored.
    send(nodes > 0 ? "go nodes " + QByteArray::number(nodes) : "go depth " + QByteArray::number(depth));

    // Keyed by line rank: deeper reports overwrite shallower ones, and iteration yields rank
    // order.
    std::map<int, Line> lines;
    Analysis analysis;
    std::optional<Move> lastBest;
    for (;;) {
        const QByteArray line = readLine();
        if (line.startsWith("bestmove"))
            break;
        const auto info = UCIParser::parseInfo(line.toStdString());
        if (!info)
            continue;
        const int lineDepth = info->depth;
        const int index = info->multipv;
        Line parsed;
        parsed.isMate = info->score.isMate();
        parsed.score = int(info->score.value);
        parsed.pv = info->moves;
        if (parsed.pv.empty())
            continue;
        parsed.move = parsed.pv.front();
        lines[index] = parsed;
        if (index == 1) {
            // If the best move runs A, B, A, A over depths 1 to 4, the result is 3.
            if (!lastBest || !(*lastBest == parsed.move))
                analysis.stableDepth = lineDepth;
            lastBest = parsed.move;
        }
    }
    for (auto& [index, line] : lines)
        analysis.lines.push_back(std::move(line));
    return analysis;
}

} // namespace puzzlegen
