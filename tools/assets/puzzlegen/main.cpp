// Builds resources/data/trainer.json and lessons.json; see README.md for how to run it.
#include "stockfish.h"
#include "themes.h"

#include "content/puzzle.h"
#include "content/puzzle_library.h"
#include "core/game.h"
#include "core/pgn.h"
#include "engine/chess_engine.h"
#include "engine/uci_engine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <thread>

using namespace tolvera;
using namespace puzzlegen;
using namespace Qt::StringLiterals;

namespace {

// How many candidates each check let through, printed at the end of a run.
std::array<std::atomic<int>, 8> g_stage{};

struct Options {
    QString stockfish;
    QString out;
    QStringList pgnFiles;
    int games = 600;
    int workers = 4;
    quint32 seed = 20261216;
    int screenDepth = 8;
    int verifyDepth = 11;
    int lessonSize = 30;
    double mateInOneShare = 0.25;
};

struct Found {
    std::size_t job = 0;
    int ply = 0;
    std::string fen;
    std::vector<Move> line;
    bool mate = false;
    int stableDepth = 0;
    int legalMoves = 0;
    double raw = 0;
    QStringList themes;
};

struct Job {
    enum class Kind { engineGame, sparseStart, pgn };
    Kind kind = Kind::engineGame;
    quint32 seed = 0;
    Game game;
};

// A few pieces scattered at random: long-range pieces on an open board meet in skewers, pins and traps
// far more often than in games from the start.
Position sparseStart(std::mt19937& rng)
{
    static const std::string army = "QRRRBBBNNPPP";
    for (;;) {
        std::array<char, 64> board{};
        board.fill(0);
        const auto place = [&](char letter) {
            for (int tries = 0; tries < 100; ++tries) {
                const int square = int(rng() % 64);
                const bool pawn = letter == 'P' || letter == 'p';
                if (board[std::size_t(square)] || (pawn && (square < 8 || square >= 56)))
                    continue;
                board[std::size_t(square)] = letter;
                return;
            }
        };
        place('K');
        place('k');
        for (const bool white : {true, false}) {
            const int count = 2 + int(rng() % 5);
            for (int i = 0; i < count; ++i) {
                const char letter = army[rng() % army.size()];
                place(white ? letter : char(letter - 'A' + 'a'));
            }
        }
        std::string fen;
        for (int rank = 7; rank >= 0; --rank) {
            int empty = 0;
            for (int file = 0; file < 8; ++file) {
                const char c = board[std::size_t(rank * 8 + file)];
                if (!c) {
                    ++empty;
                    continue;
                }
                if (empty)
                    fen += char('0' + empty);
                empty = 0;
                fen += c;
            }
            if (empty)
                fen += char('0' + empty);
            if (rank > 0)
                fen += '/';
        }
        fen += rng() % 2 ? " w - - 0 1" : " b - - 0 1";
        try {
            const Position position = Position::fromFen(fen);
            if (!position.isInCheck() && position.legalMoves().size() > 3)
                return position;
        } catch (const FENError&) {
        }
    }
}

// A move that gives double check, or that uncovers or lines up a slider on the king or queen: shapes too
// rare to leave to the evaluation filter alone.
bool hasRareShape(const Position& q)
{
    const PieceColor solver = q.sideToMove();
    const PieceColor opponent = opposite(solver);
    Square queen;
    bool hasQueen = false;
    for (const Square square : Square::all())
        if (const auto piece = q.piece(square); piece && piece->color == opponent && piece->kind == PieceKind::queen) {
            queen = square;
            hasQueen = true;
        }
    const Square king = q.kingSquare(opponent);
    for (const Move& move : q.legalMoves()) {
        const Position after = q.applying(move);
        const SquareList onKing = after.attackers(king, solver);
        if (onKing.size() >= 2)
            return true;
        if (onKing.size() == 1 && !(onKing[0] == move.to))
            return true;
        if (hasQueen && !(move.to == queen)) {
            const SquareList onQueen = after.attackers(queen, solver);
            for (const Square from : onQueen)
                if (!(from == move.to) && !q.attackers(queen, solver).contains(from))
                    return true;
            const auto mover = after.piece(move.to);
            if (onQueen.contains(move.to) && onKing.contains(move.to) && mover && mover->kind != PieceKind::pawn)
                return true;
        }
    }
    return false;
}

double winPercent(const Line& line)
{
    return (line.isMate ? EngineScore::makeMate(line.score) : EngineScore::makeCentipawns(line.score)).winPercent();
}

int signedScore(const Line& line)
{
    if (!line.isMate)
        return line.score;
    return line.score > 0 ? 100000 - line.score : -100000 - line.score;
}

bool isWinningMate(const Line& line, int maxMoves = 99)
{
    return line.isMate && line.score > 0 && line.score <= maxMoves;
}

// The best move is the only one that keeps the win. A final mate in one needs no uniqueness: every mate counts.
bool isUnique(const Analysis& analysis, bool mateMode)
{
    if (analysis.lines.empty())
        return false;
    const Line& best = analysis.lines[0];
    if (analysis.lines.size() < 2)
        return true;
    const Line& second = analysis.lines[1];
    if (mateMode) {
        if (!isWinningMate(best))
            return false;
        return best.score == 1 || !isWinningMate(second);
    }
    if (isWinningMate(second))
        return false;
    return !best.isMate && best.score >= 200 && winPercent(best) - winPercent(second) >= 25;
}

int materialEdge(const Position& position, PieceColor side)
{
    return position.material(side) - position.material(opposite(side));
}

class Generator {
public:
    Generator(Options options, Stockfish& engine) : m_options(std::move(options)), m_engine(engine) {}

    // An engine game of seeded strength: mostly the engine's choice, sometimes a weaker line, now and
    // then any legal move; that is where the blunders come from.
    Game playGame(quint32 seed, std::vector<int>& evals, const Position& start = Position::start(), int maxPlies = 140)
    {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> unit(0, 1);
        const double strength = unit(rng);
        const double weakP = 0.03 + 0.25 * (1 - strength);
        const double randomP = 0.06 * (1 - strength);
        const int openingPlies = 2 + int(rng() % 7);
        Game game(start);
        int lopsided = 0;
        while (!game.isOver() && int(game.moves().size()) < maxPlies) {
            const Position& position = game.position();
            const Analysis analysis = m_engine.analyse(position.fen(), 4, 0, 800 + int(strength * 1600));
            if (analysis.lines.empty())
                break;
            evals.push_back(signedScore(analysis.lines[0]));
            const MoveList legal = position.legalMoves();
            Move move = analysis.lines[0].move;
            const double r = unit(rng);
            const int ply = int(game.moves().size());
            if (ply < openingPlies || r < weakP)
                move = analysis.lines[rng() % analysis.lines.size()].move;
            else if (r < weakP + randomP && !legal.empty())
                move = legal[rng() % legal.size()];
            lopsided = std::abs(signedScore(analysis.lines[0])) > 1000 ? lopsided + 1 : 0;
            if (lopsided > 6)
                break;
            game.play(move);
        }
        return game;
    }

    std::vector<Found> scan(const Game& game, const std::vector<int>& shallow, std::size_t job)
    {
        std::vector<Found> found;
        const auto& positions = game.positions();
        const auto& moves = game.moves();
        for (std::size_t k = 0; k < moves.size(); ++k) {
            const Position& q = positions[k + 1];
            if (q.legalMoves().size() < 2)
                continue;
            // Played games carry a cheap evaluation of every position: look closer only where the
            // side to move has just been handed something.
            if (k + 1 < shallow.size() && !hasRareShape(q)) {
                const int before = -shallow[k];
                const int after = shallow[k + 1];
                if (after < 150 || (before > 250 && after < 90000))
                    continue;
            }
            ++g_stage[0];
            const Analysis screen = m_engine.analyse(q.fen(), 2, m_options.screenDepth);
            if (screen.lines.empty())
                continue;
            const Line& best = screen.lines[0];
            if (!isWinningMate(best, 4) && (best.isMate || best.score < 250))
                continue;
            ++g_stage[1];
            if (auto puzzle = buildLine(positions[k], moves[k], k, job))
                found.push_back(std::move(*puzzle));
        }
        return found;
    }

private:
    std::optional<Found> buildLine(const Position& start, const Move& setUp, std::size_t ply, std::size_t job)
    {
        const PieceColor solver = opposite(start.sideToMove());
        const Position q = start.applying(setUp);
        const Analysis first = m_engine.analyse(q.fen(), 2, m_options.verifyDepth);
        if (first.lines.empty())
            return std::nullopt;
        const bool mateMode = isWinningMate(first.lines[0], 4);
        if (!mateMode) {
            // The set-up move has to be what created the chance: before it the solver was not already winning.
            const Analysis before = m_engine.analyse(start.fen(), 1, m_options.screenDepth);
            if (before.lines.empty() || -signedScore(before.lines[0]) > 200)
                return std::nullopt;
        }
        ++g_stage[2];
        if (!isUnique(first, mateMode))
            return std::nullopt;
        ++g_stage[3];

        Found result;
        result.job = job;
        result.ply = int(ply);
        result.fen = start.fen();
        result.mate = mateMode;
        result.stableDepth = first.stableDepth;
        result.legalMoves = int(q.legalMoves().size());
        result.line = {setUp, first.lines[0].move};
        Position position = q.applying(first.lines[0].move);
        const int baseline = materialEdge(q, solver);
        std::vector<Move> pv(first.lines[0].pv.begin() + 1, first.lines[0].pv.end());
        for (int solverMoves = 1;; ++solverMoves) {
            if (position.isCheckmate())
                return result;
            if (position.legalMoves().empty() || position.isInsufficientMaterial())
                return std::nullopt;
            // The opponent's best reply: the principal variation's, checked against the rules.
            std::optional<Move> reply;
            if (!pv.empty() && position.isLegal(pv.front()))
                reply = pv.front();
            if (!reply) {
                const Analysis defence = m_engine.analyse(position.fen(), 1, m_options.verifyDepth - 2);
                if (defence.lines.empty())
                    return std::nullopt;
                reply = defence.lines[0].move;
            }
            const Position afterReply = position.applying(*reply);
            if (!mateMode && materialEdge(position, solver) - baseline >= 2
                && materialEdge(afterReply, solver) - baseline >= 2)
                return result;
            if (solverMoves >= (mateMode ? 4 : 3)) {
                ++g_stage[4];
                return std::nullopt;
            }
            const Analysis next = m_engine.analyse(afterReply.fen(), 2, m_options.verifyDepth);
            if (!isUnique(next, mateMode)) {
                ++g_stage[5];
                return std::nullopt;
            }
            result.line.push_back(*reply);
            result.line.push_back(next.lines[0].move);
            position = afterReply.applying(next.lines[0].move);
            pv.assign(next.lines[0].pv.begin() + 1, next.lines[0].pv.end());
        }
    }

    Options m_options;
    Stockfish& m_engine;
};

std::vector<Game> readPgnFile(const QString& path)
{
    std::vector<Game> games;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return games;
    QString text = QString::fromUtf8(file.readAll());
    // Some collections number the first move 0, which a strict FEN reader refuses.
    static const QRegularExpression moveZero(QStringLiteral(R"((\[FEN "[^"]* \d+) 0"\])"));
    text.replace(moveZero, QStringLiteral(R"(\1 1"])"));
    // A new game starts at a tag line that follows movetext.
    QStringList chunks;
    QString current;
    bool inMoves = false;
    for (const QString& line : text.split(u'\n')) {
        if (line.startsWith(u'[') && inMoves) {
            chunks << current;
            current.clear();
            inMoves = false;
        }
        if (!line.startsWith(u'[') && !line.trimmed().isEmpty())
            inMoves = true;
        current += line + u'\n';
    }
    chunks << current;
    for (const QString& chunk : chunks) {
        try {
            games.push_back(PGN::parse(chunk.toStdString()).game);
        } catch (const std::exception&) {
        }
    }
    return games;
}

// Harder lines score higher: longer, quieter, sacrificial, found late by the engine.
double rawDifficulty(const Found& found)
{
    const Position start = Position::fromFen(found.fen);
    const Position q = start.applying(found.line[0]);
    const Move& first = found.line[1];
    const bool capture = q.piece(first.to).has_value();
    const bool check = q.applying(first).isInCheck();
    const auto exchange = q.staticExchange(first);
    double raw = 350.0 * double(found.line.size() / 2 - 1);
    if (!capture && !check)
        raw += 300;
    else if (check && !capture)
        raw += 80;
    if (exchange && *exchange < 0)
        raw += 250;
    if (first.to == found.line[0].to)
        raw -= 150;
    raw += 35.0 * found.stableDepth;
    raw += found.mate ? 0 : 100;
    raw += 3.0 * found.legalMoves;
    return raw;
}

QString puzzleId(const Found& found)
{
    QByteArray key = QByteArray::fromStdString(found.fen);
    for (const Move& move : found.line)
        key += ' ' + QByteArray::fromStdString(move.uci());
    return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(8));
}

// Mates in one are by far the most common find; keeps every other line and only as many of them as makes
// them the given share of the set. The kept ones are drawn in turn from groups of the same shape (themes,
// mating piece, capture or not), each group in seeded order, so rare shapes all stay.
std::vector<Found> capMatesInOne(std::vector<Found> pool, double share, quint32 seed)
{
    std::vector<std::size_t> others;
    std::map<QString, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        const Found& found = pool[i];
        if (found.line.size() != 2 || !found.themes.contains(u"mateIn1")) {
            others.push_back(i);
            continue;
        }
        const Position q = Position::fromFen(found.fen).applying(found.line[0]);
        const Move& mate = found.line[1];
        QStringList shape = found.themes;
        shape.removeAll(QStringLiteral("mateIn1"));
        shape.sort();
        shape << QString::number(int(q.piece(mate.from)->kind)) << (q.piece(mate.to) ? u"x"_s : u"-"_s);
        groups[shape.join(u' ')].push_back(i);
    }
    if (share >= 1)
        return pool;
    const double clamped = std::clamp(share, 0.0, 0.95);
    const std::size_t cap = std::size_t(std::lround(double(others.size()) * clamped / (1 - clamped)));
    std::mt19937 rng(seed);
    std::vector<std::vector<std::size_t>> queues;
    for (auto& [shape, members] : groups) {
        std::shuffle(members.begin(), members.end(), rng);
        queues.push_back(std::move(members));
    }
    std::vector<std::size_t> keep = others;
    std::size_t taken = 0;
    for (std::size_t round = 0; taken < cap; ++round) {
        bool any = false;
        for (const auto& queue : queues)
            if (round < queue.size() && taken < cap) {
                keep.push_back(queue[round]);
                ++taken;
                any = true;
            }
        if (!any)
            break;
    }
    // Back in pool order, so the output does not depend on how the groups were walked.
    std::sort(keep.begin(), keep.end());
    std::vector<Found> kept;
    kept.reserve(keep.size());
    for (const std::size_t i : keep)
        kept.push_back(std::move(pool[i]));
    return kept;
}

// The lines of an earlier trainer.json. Its ratings follow the difficulty order of the run that wrote it
// (ratings are given by rank), so they stand in for the raw difficulty, which the file does not keep.
std::optional<std::vector<Found>> readTrainerFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isArray())
        return std::nullopt;
    std::vector<Found> pool;
    for (const Puzzle& puzzle : PuzzleLibrary::readPuzzleArray(document.array())) {
        Found found;
        found.fen = puzzle.fen.toStdString();
        found.line = puzzle.moves;
        found.themes = puzzle.themes;
        found.raw = puzzle.rating;
        pool.push_back(std::move(found));
    }
    return pool;
}

QByteArray puzzleLine(const Puzzle& puzzle)
{
    return QJsonDocument(puzzle.toJson()).toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"out", "Folder for trainer.json and lessons.json.", "dir"});
    parser.addOption({"games", "Engine games to play.", "n", "600"});
    parser.addOption({"sparse", "Short engine games from scattered pieces.", "n", "0"});
    parser.addOption({"workers", "Stockfish processes in parallel (at most 4).", "n", "4"});
    parser.addOption({"seed", "Seed of the engine games.", "n", "20261216"});
    parser.addOption({"stockfish", "Engine binary (default: the one the app would find).", "path",
                      UCIEngine::locateExecutable().value_or(QStringLiteral("stockfish"))});
    parser.addOption({"mate-in-one-share", "Largest share of one-move mates in the set, in percent.", "n", "25"});
    parser.addOption({"from", "Re-rate and rebalance an earlier trainer.json instead of searching (no engine).",
                      "file"});
    parser.addOption({"tag", "Print the themes of one line (FEN, then UCI moves) and stop.", "line"});
    parser.addPositionalArgument("pgn", "PGN files whose games are searched too.");
    parser.process(app);
    if (parser.isSet("tag")) {
        const QStringList parts = parser.value("tag").split(u' ', Qt::SkipEmptyParts);
        const Position start = Position::fromFen(parts.mid(0, 6).join(u' ').toStdString());
        std::vector<Move> line;
        for (const QString& uci : parts.mid(6))
            line.push_back(*Move::fromUci(uci.toStdString()));
        std::cout << tagThemes(start, line).join(u' ').toStdString() << "\n";
        return 0;
    }
    Options options;
    options.out = parser.value("out");
    options.games = parser.value("games").toInt();
    options.workers = std::clamp(parser.value("workers").toInt(), 1, 4);
    options.seed = parser.value("seed").toUInt();
    options.stockfish = parser.value("stockfish");
    options.pgnFiles = parser.positionalArguments();
    options.mateInOneShare = parser.value("mate-in-one-share").toDouble() / 100;
    if (options.out.isEmpty()) {
        parser.showHelp(1);
    }

    std::vector<Found> pool;
    if (parser.isSet("from")) {
        auto earlier = readTrainerFile(parser.value("from"));
        if (!earlier) {
            std::cerr << "cannot read " << parser.value("from").toStdString() << "\n";
            return 2;
        }
        pool = std::move(*earlier);
        std::cerr << pool.size() << " earlier puzzles\n";
    } else {

        std::vector<Job> jobs;
        std::mt19937 seeds(options.seed);
        for (int i = 0; i < options.games; ++i)
            jobs.push_back(Job{Job::Kind::engineGame, quint32(seeds()), Game()});
        for (int i = 0; i < parser.value("sparse").toInt(); ++i)
            jobs.push_back(Job{Job::Kind::sparseStart, quint32(seeds()), Game()});
        for (const QString& path : options.pgnFiles)
            for (Game& game : readPgnFile(path))
                jobs.push_back(Job{Job::Kind::pgn, 0, std::move(game)});
        std::cerr << jobs.size() << " games to search\n";

        std::vector<std::vector<Found>> results(jobs.size());
        std::atomic<std::size_t> next{0};
        std::atomic<std::size_t> done{0};
        std::mutex outputMutex;
        std::vector<std::thread> workers;
        for (int w = 0; w < options.workers; ++w) {
            workers.emplace_back([&] {
                Stockfish engine(options.stockfish);
                Generator generator(options, engine);
                for (std::size_t i = next++; i < jobs.size(); i = next++) {
                    engine.newGame();
                    std::vector<int> shallow;
                    Game game = jobs[i].game;
                    if (jobs[i].kind == Job::Kind::engineGame) {
                        game = generator.playGame(jobs[i].seed, shallow);
                    } else if (jobs[i].kind == Job::Kind::sparseStart) {
                        std::mt19937 rng(jobs[i].seed);
                        game = generator.playGame(jobs[i].seed, shallow, sparseStart(rng), 12);
                    }
                    try {
                        results[i] = generator.scan(game, shallow, i);
                    } catch (const std::exception& error) {
                        std::lock_guard lock(outputMutex);
                        std::cerr << "game " << i << ": " << error.what() << "\n";
                    }
                    const std::size_t count = ++done;
                    if (count % 25 == 0) {
                        std::lock_guard lock(outputMutex);
                        std::cerr << count << "/" << jobs.size() << " games searched\n";
                    }
                }
            });
        }
        for (auto& worker : workers)
            worker.join();

        // Everything below is a pure function of the collected lines, in job order.
        QSet<QString> seenPositions;
        for (auto& list : results)
            for (Found& found : list) {
                const QString key = QString::fromStdString(Position::fromFen(found.fen).applying(found.line[0]).fen())
                                        .section(u' ', 0, 3);
                if (seenPositions.contains(key))
                    continue;
                seenPositions.insert(key);
                found.themes = tagThemes(Position::fromFen(found.fen), found.line);
                found.raw = rawDifficulty(found);
                pool.push_back(std::move(found));
            }
        std::cerr << "screened " << g_stage[0] << ", candidates " << g_stage[1] << ", not already won " << g_stage[2]
                  << ", unique first move " << g_stage[3] << ", too long " << g_stage[4] << ", not unique later "
                  << g_stage[5] << "\n";
        std::cerr << pool.size() << " puzzles\n";
    }
    pool = capMatesInOne(std::move(pool), options.mateInOneShare, options.seed);
    std::cerr << pool.size() << " puzzles after capping one-move mates\n";

    // Ratings follow the difficulty order, spread evenly over 600 to 2400.
    std::vector<std::size_t> order(pool.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return pool[a].raw < pool[b].raw; });
    std::vector<Puzzle> puzzles(pool.size());
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        const Found& found = pool[order[rank]];
        Puzzle& puzzle = puzzles[order[rank]];
        puzzle.id = puzzleId(found);
        puzzle.fen = QString::fromStdString(found.fen);
        puzzle.moves = found.line;
        puzzle.rating = 600 + int(std::lround(1800.0 * double(rank) / double(std::max<std::size_t>(1, order.size() - 1))));
        puzzle.themes = found.themes;
    }

    QByteArray trainer = "[\n";
    for (std::size_t i = 0; i < puzzles.size(); ++i)
        trainer += puzzleLine(puzzles[i]) + (i + 1 < puzzles.size() ? ",\n" : "\n");
    trainer += "]\n";

    // Lessons: easier puzzles of each theme first, spread over the theme's range.
    QByteArray lessons = "{\n";
    const QStringList& themes = lessonThemes();
    QMap<QString, int> themeCounts;
    for (int t = 0; t < themes.size(); ++t) {
        std::vector<const Puzzle*> withTheme;
        for (const Puzzle& puzzle : puzzles)
            if (puzzle.themes.contains(themes[t]))
                withTheme.push_back(&puzzle);
        std::stable_sort(withTheme.begin(), withTheme.end(),
                         [](const Puzzle* a, const Puzzle* b) { return a->rating < b->rating; });
        std::vector<const Puzzle*> chosen;
        const std::size_t size = withTheme.size();
        const std::size_t take = std::size_t(options.lessonSize);
        if (size <= take) {
            chosen = withTheme;
        } else {
            const std::size_t span = std::max(take, size * 2 / 3);
            for (std::size_t i = 0; i < take; ++i)
                chosen.push_back(withTheme[i * span / take]);
        }
        themeCounts[themes[t]] = int(withTheme.size());
        lessons += "\"" + themes[t].toUtf8() + "\": [\n";
        for (std::size_t i = 0; i < chosen.size(); ++i)
            lessons += puzzleLine(*chosen[i]) + (i + 1 < chosen.size() ? ",\n" : "\n");
        lessons += t + 1 < themes.size() ? "],\n" : "]\n";
    }
    lessons += "}\n";
    for (auto it = themeCounts.begin(); it != themeCounts.end(); ++it)
        std::cerr << it.key().toStdString() << ": " << it.value() << "\n";

    QFile trainerFile(options.out + "/trainer.json");
    QFile lessonsFile(options.out + "/lessons.json");
    if (!trainerFile.open(QIODevice::WriteOnly) || !lessonsFile.open(QIODevice::WriteOnly))
        return 2;
    trainerFile.write(trainer);
    lessonsFile.write(lessons);
    return 0;
}
