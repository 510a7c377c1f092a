#include "stockfish.h"

#include <QStringList>

#include <map>
#include <stdexcept>

namespace puzzlegen {

using tolvera::Move;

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
    if (multiPv != m_multiPv) {
        send("setoption name MultiPV value " + QByteArray::number(multiPv));
        m_multiPv = multiPv;
    }
    send("position fen " + QByteArray::fromStdString(fen));
    send(nodes > 0 ? "go nodes " + QByteArray::number(nodes) : "go depth " + QByteArray::number(depth));

    std::map<int, Line> lines;
    Analysis analysis;
    std::optional<Move> lastBest;
    for (;;) {
        const QByteArray line = readLine();
        if (line.startsWith("bestmove"))
            break;
        if (!line.startsWith("info ") || !line.contains(" pv ") || line.contains("bound"))
            continue;
        const QList<QByteArray> tokens = line.split(' ');
        int lineDepth = 0;
        int index = 1;
        Line parsed;
        for (qsizetype i = 1; i < tokens.size(); ++i) {
            const QByteArray& token = tokens[i];
            if (token == "depth" && i + 1 < tokens.size()) {
                lineDepth = tokens[++i].toInt();
            } else if (token == "multipv" && i + 1 < tokens.size()) {
                index = tokens[++i].toInt();
            } else if (token == "score" && i + 2 < tokens.size()) {
                parsed.isMate = tokens[i + 1] == "mate";
                parsed.score = tokens[i + 2].toInt();
                i += 2;
            } else if (token == "pv") {
                for (++i; i < tokens.size(); ++i)
                    if (const auto move = Move::fromUci(tokens[i].toStdString()))
                        parsed.pv.push_back(*move);
                break;
            }
        }
        if (parsed.pv.empty())
            continue;
        parsed.move = parsed.pv.front();
        lines[index] = parsed;
        if (index == 1) {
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
