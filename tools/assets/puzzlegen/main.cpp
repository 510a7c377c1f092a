// Builds resources/data/trainer.json and lessons.json; see README.md for how to run it.
#include "selection.h"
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
#include <chrono>
#include <atomic>
#include <cmath>
#include <iostream>
#include <limits>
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

// Engine time by kind of search, in milliseconds: play, glance and screen, line building, final check.
std::array<std::atomic<long long>, 4> g_engineMs{};

// Marks the positions of a game that have no evaluation (the opening line it started from).
constexpr int kNoEval = std::numeric_limits<int>::min();

struct Options {
    QString stockfish;
    QString out;
    QStringList pgnFiles;
    int games = 600;
    int workers = 4;
    quint32 seed = 20261216;
    int evalDepth = 6;
    int screenDepth = 8;
    int verifyDepth = 12;
    int verifyNodes = 1'000'000;
    double composedShare = 0.10;
    int lessonSize = 30;
    double mateInOneShare = 0.25;
};

struct Found {
    std::size_t job = 0;
    Source source = Source::play;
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
    enum class Kind { engineGame, pgn };
    Kind kind = Kind::engineGame;
    quint32 seed = 0;
    std::vector<std::string> opening;
    Game game;
};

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

int signedScore(const Line& line)
{
    if (!line.isMate)
        return line.score;
    return line.score > 0 ? 100000 - line.score : -100000 - line.score;
}

int materialEdge(const Position& position, PieceColor side)
{
    return position.material(side) - position.material(opposite(side));
}

class Generator {
public:
    Generator(Options options, Stockfish& engine) : m_options(std::move(options)), m_engine(engine) {}

    // A game between two simulated players of seeded ratings across the whole range, from the end of a
    // line of the opening list: weaker players look less far ahead and drift further from the best move,
    // which is where the mistakes come from. The engine's own strength limit draws from the clock, so
    // the games could not be played again; the same kind of choice is made here from the seed.
    Game playGame(quint32 seed, const std::vector<std::string>& opening, std::vector<int>& evals,
                  std::vector<std::vector<Move>>& weighed, int maxPlies = 160)
    {
        std::mt19937 rng(seed);
        const std::array<int, 2> elo{1350 + int(rng() % 1501), 1350 + int(rng() % 1501)};
        Game game;
        for (const std::string& san : opening) {
            try {
                game.playSan(san);
            } catch (const std::exception&) {
                break;
            }
        }
        // The opening moves carry no evaluation: no mistake is looked for inside the book line.
        evals.assign(game.moves().size(), kNoEval);
        weighed.assign(game.moves().size(), {});
        int lopsided = 0;
        while (!game.isOver() && int(game.moves().size()) < maxPlies) {
            const Position& position = game.position();
            const int level = skillLevel(elo[position.sideToMove() == PieceColor::white ? 0 : 1]);
            const int depth = skillDepth(level);
            const Analysis analysis = timed(0, position.fen(), 4, depth);
            if (analysis.lines.empty())
                break;
            int eval = signedScore(analysis.lines[0]);
            if (depth < m_options.evalDepth) {
                const Analysis look = timed(0, position.fen(), 1, m_options.evalDepth);
                if (!look.lines.empty())
                    eval = signedScore(look.lines[0]);
            }
            evals.push_back(eval);
            const Move move = analysis.lines[pickSkillMove(analysis.lines, level, rng)].move;
            weighed.emplace_back();
            for (const Line& line : analysis.lines)
                if (!(line.move == move))
                    weighed.back().push_back(line.move);
            lopsided = std::abs(eval) > 1000 ? lopsided + 1 : 0;
            if (lopsided > 6)
                break;
            game.play(move);
        }
        return game;
    }

    // The game's own moves, and the other moves the player weighed at each turn: each of them had its
    // chance of being played, so the positions after them are as reachable as the game's.
    std::vector<Found> scan(const Game& game, const std::vector<int>& shallow,
                            const std::vector<std::vector<Move>>& weighed, std::size_t job)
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
            if (k + 1 < shallow.size() && (shallow[k] == kNoEval || shallow[k + 1] == kNoEval))
                continue;
            if (k + 1 < shallow.size() && !hasRareShape(q)) {
                const int before = -shallow[k];
                const int after = shallow[k + 1];
                if (after < 150 || (before > 250 && after < 90000))
                    continue;
            }
            ++g_stage[0];
            const Analysis screen = timed(1, q.fen(), 2, m_options.screenDepth);
            if (screen.lines.empty())
                continue;
            if (!passesScreen(screen))
                continue;
            ++g_stage[1];
            if (auto puzzle = buildLine(positions[k], moves[k], k, job))
                found.push_back(std::move(*puzzle));
        }
        for (std::size_t k = 0; k < weighed.size() && k < shallow.size(); ++k) {
            // The mover was not losing before: a move that hands over a win is a mistake worth a puzzle.
            if (shallow[k] == kNoEval || shallow[k] < -250)
                continue;
            for (const Move& move : weighed[k]) {
                const Position q = positions[k].applying(move);
                if (q.legalMoves().size() < 2)
                    continue;
                const Analysis glance = timed(1, q.fen(), 1, 4);
                if (glance.lines.empty() || signedScore(glance.lines[0]) < 150)
                    continue;
                ++g_stage[0];
                const Analysis screen = timed(1, q.fen(), 2, m_options.screenDepth);
                if (screen.lines.empty())
                    continue;
                if (!passesScreen(screen))
                    continue;
                ++g_stage[1];
                if (auto puzzle = buildLine(positions[k], move, k, job))
                    found.push_back(std::move(*puzzle));
            }
        }
        return found;
    }

private:
    // A clear win for the side to move, and already at this depth the only one.
    static bool passesScreen(const Analysis& screen)
    {
        if (screen.lines.empty())
            return false;
        const Line& best = screen.lines[0];
        const bool mate = isWinningMate(best, 4);
        if (!mate && (best.isMate || best.score < 250))
            return false;
        return isOnlyWin(screen, mate);
    }

    std::optional<Found> buildLine(const Position& start, const Move& setUp, std::size_t ply, std::size_t job)
    {
        const PieceColor solver = opposite(start.sideToMove());
        const Position q = start.applying(setUp);
        const Analysis first = timed(2, q.fen(), 2, m_options.verifyDepth);
        if (first.lines.empty())
            return std::nullopt;
        const bool mateMode = isWinningMate(first.lines[0], 4);
        if (!mateMode) {
            // The set-up move has to be what created the chance: before it the solver was not already winning.
            const Analysis before = timed(2, start.fen(), 1, m_options.screenDepth);
            if (before.lines.empty() || -signedScore(before.lines[0]) > 200)
                return std::nullopt;
        }
        ++g_stage[2];
        if (!isOnlyWin(first, mateMode))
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
                return confirmed(start, std::move(result));
            if (position.legalMoves().empty() || position.isInsufficientMaterial())
                return std::nullopt;
            // The opponent's best reply: the principal variation's, checked against the rules.
            std::optional<Move> reply;
            if (!pv.empty() && position.isLegal(pv.front()))
                reply = pv.front();
            if (!reply) {
                const Analysis defence = timed(2, position.fen(), 1, m_options.verifyDepth - 2);
                if (defence.lines.empty())
                    return std::nullopt;
                reply = defence.lines[0].move;
            }
            const Position afterReply = position.applying(*reply);
            if (!mateMode && materialEdge(position, solver) - baseline >= 2
                && materialEdge(afterReply, solver) - baseline >= 2)
                return confirmed(start, std::move(result));
            if (solverMoves >= (mateMode ? 4 : 3)) {
                ++g_stage[4];
                return std::nullopt;
            }
            const Analysis next = timed(2, afterReply.fen(), 2, m_options.verifyDepth);
            if (!isOnlyWin(next, mateMode)) {
                ++g_stage[5];
                return std::nullopt;
            }
            result.line.push_back(*reply);
            result.line.push_back(next.lines[0].move);
            position = afterReply.applying(next.lines[0].move);
            pv.assign(next.lines[0].pv.begin() + 1, next.lines[0].pv.end());
        }
    }

    // The expensive check of a line the cheaper searches built: every solver move again at the fixed node
    // budget, where it has to stay the best move and the only win. A move that mates needs no search: the
    // trainer takes every mate.
    std::optional<Found> confirmed(const Position& start, Found found)
    {
        ++g_stage[6];
        Position position = start.applying(found.line[0]);
        for (std::size_t i = 1; i < found.line.size(); i += 2) {
            const Move& move = found.line[i];
            if (!position.applying(move).isCheckmate()) {
                const Analysis deep = timed(3, position.fen(), 2, 0, m_options.verifyNodes);
                if (deep.lines.empty() || !(deep.lines[0].move == move) || !isOnlyWin(deep, found.mate))
                    return std::nullopt;
            }
            position = position.applying(move);
            if (i + 1 < found.line.size())
                position = position.applying(found.line[i + 1]);
        }
        ++g_stage[7];
        return found;
    }

    Analysis timed(int kind, const std::string& fen, int multiPv, int depth, int nodes = 0)
    {
        const auto begin = std::chrono::steady_clock::now();
        Analysis analysis = m_engine.analyse(fen, multiPv, depth, nodes);
        g_engineMs[std::size_t(kind)] += std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now() - begin)
                                             .count();
        return analysis;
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
    for (const QJsonValue& value : document.array()) {
        Puzzle puzzle;
        try {
            puzzle = Puzzle::fromJson(value.toObject());
        } catch (const std::exception&) {
            continue;
        }
        Found found;
        found.source = value.toObject().value(u"s").toString() == u"composed" ? Source::composed : Source::play;
        found.fen = puzzle.fen.toStdString();
        found.line = puzzle.moves;
        // Tagged again, so a change of the theme checks reaches the shipped puzzles without a new search.
        found.themes = tagThemes(Position::fromFen(found.fen), found.line);
        // A pool file keeps the raw difficulty; a trainer file only the rating, whose order stands in for it.
        const QJsonValue raw = value.toObject().value(u"d");
        found.raw = raw.isDouble() ? raw.toDouble() : puzzle.rating;
        pool.push_back(std::move(found));
    }
    return pool;
}

// Composed puzzles carry a marker the app ignores, so a later run and a reader of the file can tell them apart.
QByteArray puzzleLine(const Puzzle& puzzle, Source source)
{
    QJsonObject object = puzzle.toJson();
    if (source == Source::composed)
        object.insert(u"s"_s, u"composed"_s);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The lines of the opening list, as SAN moves.
std::vector<std::vector<std::string>> readOpenings(const QString& path)
{
    std::vector<std::vector<std::string>> openings;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return openings;
    for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).array()) {
        std::vector<std::string> moves;
        for (const QString& san : value.toObject().value(u"moves").toString().split(u' ', Qt::SkipEmptyParts))
            moves.push_back(san.toStdString());
        if (!moves.empty())
            openings.push_back(std::move(moves));
    }
    return openings;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"out", "Folder for trainer.json and lessons.json.", "dir"});
    parser.addOption({"games", "Engine games to play.", "n", "600"});
    parser.addOption({"openings", "The opening list the games start from.", "file", "resources/data/openings.json"});
    parser.addOption({"workers", "Stockfish processes in parallel (at most 4).", "n", "3"});
    parser.addOption({"verify-nodes", "Node budget of the final check of every solver move.", "n", "1000000"});
    parser.addOption({"build-depth", "Depth of the searches that build a line before its final check.", "n", "12"});
    parser.addOption({"composed-share", "Largest share of composed puzzles (PGN games from a set-up position), "
                      "in percent.", "n", "10"});
    parser.addOption({"stop-after", "Take no new game after this many minutes; the files then hold the "
                      "games before the first unfinished one (printed, for --games).", "min", "0"});
    parser.addOption({"seed", "Seed of the engine games.", "n", "20261216"});
    parser.addOption({"stockfish", "Engine binary (default: the one the app would find).", "path",
                      UCIEngine::locateExecutable().value_or(QStringLiteral("stockfish"))});
    parser.addOption({"mate-in-one-share", "Largest share of one-move mates in the set, in percent.", "n", "25"});
    parser.addOption({"from", "Re-tag, re-rate and rebalance an earlier trainer.json instead of searching (no engine).",
                      "file"});
    parser.addOption({"pool", "Also write every checked line before the caps to this file (for --from).", "file"});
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
    options.verifyNodes = parser.value("verify-nodes").toInt();
    options.verifyDepth = parser.value("build-depth").toInt();
    options.composedShare = parser.value("composed-share").toDouble() / 100;
    const double stopAfter = parser.value("stop-after").toDouble();
    const auto started = std::chrono::steady_clock::now();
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

        const auto openings = readOpenings(parser.value("openings"));
        if (options.games > 0 && openings.empty()) {
            std::cerr << "cannot read the opening list " << parser.value("openings").toStdString() << "\n";
            return 2;
        }
        std::vector<Job> jobs;
        std::mt19937 seeds(options.seed);
        for (int i = 0; i < options.games; ++i) {
            const quint32 seed = quint32(seeds());
            jobs.push_back(Job{Job::Kind::engineGame, seed, openings[seeds() % openings.size()], Game()});
        }
        for (const QString& path : options.pgnFiles)
            for (Game& game : readPgnFile(path))
                jobs.push_back(Job{Job::Kind::pgn, 0, {}, std::move(game)});
        std::cerr << jobs.size() << " games to search\n";

        std::vector<std::vector<Found>> results(jobs.size());
        std::vector<char> finished(jobs.size(), 0);
        std::atomic<std::size_t> next{0};
        std::atomic<std::size_t> done{0};
        std::mutex outputMutex;
        std::vector<std::thread> workers;
        for (int w = 0; w < options.workers; ++w) {
            workers.emplace_back([&] {
                Stockfish engine(options.stockfish);
                Generator generator(options, engine);
                for (std::size_t i = next++; i < jobs.size(); i = next++) {
                    const std::chrono::duration<double, std::ratio<60>> elapsed = std::chrono::steady_clock::now() - started;
                    if (stopAfter > 0 && elapsed.count() >= stopAfter)
                        break;
                    engine.newGame();
                    std::vector<int> shallow;
                    std::vector<std::vector<Move>> weighed;
                    Game game = jobs[i].game;
                    if (jobs[i].kind == Job::Kind::engineGame)
                        game = generator.playGame(jobs[i].seed, jobs[i].opening, shallow, weighed);
                    const bool fromStart = game.positions().front().fen() == Position::start().fen();
                    try {
                        results[i] = generator.scan(game, shallow, weighed, i);
                        for (Found& found : results[i])
                            found.source = fromStart ? Source::play : Source::composed;
                    } catch (const std::exception& error) {
                        std::lock_guard lock(outputMutex);
                        std::cerr << "game " << i << ": " << error.what() << "\n";
                    }
                    finished[i] = 1;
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

        // A run stopped early keeps the games before the first unfinished one: the same as a run with that
        // many games.
        const auto firstUnfinished = std::size_t(std::find(finished.begin(), finished.end(), 0) - finished.begin());
        results.resize(firstUnfinished);
        std::cerr << firstUnfinished << " of " << jobs.size() << " games used\n";

        // Everything below is a pure function of the collected lines, in job order.
        QSet<QString> seenPositions;
        int unreachable = 0;
        for (auto& list : results)
            for (Found& found : list) {
                if (!isReachableMaterial(Position::fromFen(found.fen))) {
                    ++unreachable;
                    continue;
                }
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
                  << g_stage[5] << ", deep checks " << g_stage[6] << ", passed " << g_stage[7]
                  << ", material no game reaches " << unreachable << "\n";
        std::cerr << "engine seconds: play " << g_engineMs[0] / 1000 << ", screen " << g_engineMs[1] / 1000
                  << ", build " << g_engineMs[2] / 1000 << ", final check " << g_engineMs[3] / 1000 << "\n";
        std::cerr << pool.size() << " puzzles\n";
    }
    if (parser.isSet("pool") && !parser.isSet("from")) {
        // Every checked line before the caps, with its raw difficulty: --from on this file redoes the
        // selection without the engine.
        QFile poolFile(parser.value("pool"));
        if (!poolFile.open(QIODevice::WriteOnly))
            return 2;
        poolFile.write("[\n");
        for (std::size_t i = 0; i < pool.size(); ++i) {
            Puzzle puzzle;
            puzzle.id = puzzleId(pool[i]);
            puzzle.fen = QString::fromStdString(pool[i].fen);
            puzzle.moves = pool[i].line;
            puzzle.rating = 600;
            puzzle.themes = pool[i].themes;
            QJsonObject object = QJsonDocument::fromJson(puzzleLine(puzzle, pool[i].source)).object();
            object.insert(u"d"_s, pool[i].raw);
            poolFile.write(QJsonDocument(object).toJson(QJsonDocument::Compact) + (i + 1 < pool.size() ? ",\n" : "\n"));
        }
        poolFile.write("]\n");
    }
    pool = capMatesInOne(std::move(pool), options.mateInOneShare, options.seed);
    std::cerr << pool.size() << " puzzles after capping one-move mates\n";
    {
        std::vector<Source> sources;
        for (const Found& found : pool)
            sources.push_back(found.source);
        std::vector<Found> kept;
        for (const std::size_t i : capComposed(sources, options.composedShare))
            kept.push_back(std::move(pool[i]));
        pool = std::move(kept);
    }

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
        trainer += puzzleLine(puzzles[i], pool[i].source) + (i + 1 < puzzles.size() ? ",\n" : "\n");
    trainer += "]\n";
    std::vector<Source> trainerSources;
    for (const Found& found : pool)
        trainerSources.push_back(found.source);
    std::cerr << "trainer: " << describe(countSources(trainerSources)) << "\n";

    // Lessons: easier puzzles of each theme first, spread over the theme's range; composed puzzles stay
    // out of them, so every theme is taught from played positions.
    QByteArray lessons = "{\n";
    const QStringList& themes = lessonThemes();
    QMap<QString, int> themeCounts;
    std::vector<Source> lessonSources;
    for (int t = 0; t < themes.size(); ++t) {
        std::vector<const Puzzle*> withTheme;
        for (std::size_t i = 0; i < puzzles.size(); ++i)
            if (puzzles[i].themes.contains(themes[t]) && pool[i].source == Source::play)
                withTheme.push_back(&puzzles[i]);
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
            lessons += puzzleLine(*chosen[i], Source::play) + (i + 1 < chosen.size() ? ",\n" : "\n");
        lessonSources.insert(lessonSources.end(), chosen.size(), Source::play);
        lessons += t + 1 < themes.size() ? "],\n" : "]\n";
    }
    lessons += "}\n";
    std::cerr << "lessons: " << describe(countSources(lessonSources)) << "\n";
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
