#pragma once

#include "core/move.h"

#include <QProcess>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace puzzlegen {

// One principal variation of a search, scored for the side to move.
struct Line {
    tolvera::Move move;
    std::vector<tolvera::Move> pv;
    bool isMate = false;
    int score = 0; // centipawns, or moves to mate (negative: being mated)
};

struct Analysis {
    std::vector<Line> lines; // best first
    int stableDepth = 0;     // the depth from which the best move no longer changed
};

// A blocking UCI driver: the generator runs one per worker thread, each thread owning its process.
class Stockfish {
public:
    explicit Stockfish(const QString& path);
    ~Stockfish();

    void newGame();
    Analysis analyse(const std::string& fen, int multiPv, int depth, int nodes = 0);

private:
    void send(const QByteArray& line);
    QByteArray readLine();
    void waitFor(const QByteArray& token);

    QProcess m_process;
    int m_multiPv = 1;
};

} // namespace puzzlegen
