#pragma once

#include "common/data_file.h"
#include "core/game.h"
#include "engine/move_classifier.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace tolvera {

// The engine evaluations of every position of the games reviewed so far (and the batch reviewer's
// private notes), so that a game is never searched twice. Safe to use from any thread.
class ReviewCache {
public:
    static constexpr int limit = 150;
    // Caps on account data from the server: a game longer than this is not a real game.
    static constexpr int maxEvaluationsPerGame = 2048;

    // Memory only when path is empty; otherwise the file is read now and rewritten after each change,
    // on a thread of the cache's own; going away waits for the last write.
    explicit ReviewCache(QString path);

    // The program's cache, "reviews.json" in the application data folder.
    [[nodiscard]] static ReviewCache& shared();
    [[nodiscard]] static QString defaultFilePath();

    // "1." and the first 12 bytes of SHA-256 over "1|<start fen>|<uci moves joined by spaces>", in hex.
    [[nodiscard]] static QString key(const Game& game);
    [[nodiscard]] static bool isKey(const QString& text);

    // A position without engine evaluation: 0 centipawns, nothing else.
    [[nodiscard]] static const PositionEvaluation& emptyEvaluation();
    [[nodiscard]] static QString encodeEvaluation(const PositionEvaluation& evaluation);
    [[nodiscard]] static std::optional<PositionEvaluation> decodeEvaluation(const QString& text);
    // "35", "-140", "m3", "m-2"; nothing for the empty text or anything unreadable.
    [[nodiscard]] static std::optional<EngineScore> decodeScore(const QString& text);
    [[nodiscard]] static QString encodeScore(const EngineScore& score);
    // Every position next to a move outside the book has an evaluation with a best move, unless the
    // game is over there.
    [[nodiscard]] static bool isComplete(const Game& game, const std::vector<PositionEvaluation>& evaluations);

    [[nodiscard]] std::optional<std::vector<PositionEvaluation>> evals(const Game& game) const;
    [[nodiscard]] std::optional<QString> meta(const Game& game) const;
    void store(const std::vector<PositionEvaluation>& evaluations, const Game& game,
               const std::optional<QString>& meta = std::nullopt);
    void remove(const Game& game);
    // Account data from the server: new, well-formed games only; never replaces a local entry.
    void merge(const QHash<QString, QStringList>& remote);
    // The newest games for the account, without dates or meta.
    [[nodiscard]] QHash<QString, QStringList> snapshot() const;
    // Called (outside the cache's lock, on the changing thread) after store and a removal.
    void setChangeHandler(std::function<void()> handler);

    // Returns once every change made before the call is on disk (or its write has failed).
    void waitForWrites();

    [[nodiscard]] int count() const;
    [[nodiscard]] QString filePath() const { return m_path; }
    // Time for the entries' dates; tests age entries with it.
    void setNow(std::function<QDateTime()> now);

private:
    struct Entry {
        QDateTime date;
        QStringList evals;
        std::optional<QString> meta;
    };

    void load();
    void dropOldest();
    void requestSave();
    // The writer thread's part: merges the file under its lock, then writes the whole cache.
    void save();
    // Takes in what another copy of the program wrote since this cache last read or wrote the file.
    void mergeFromDisk(std::map<QString, Entry> disk);
    [[nodiscard]] QDateTime now() const;

    QString m_path;
    mutable std::mutex m_lock;
    std::function<void()> m_changeHandler;
    std::function<QDateTime()> m_now;
    std::map<QString, Entry> m_entries;
    // The keys in the file as this cache last read or wrote it.
    std::set<QString> m_fileKeys;
    // Last, so that it finishes its writes while everything they read is still there.
    DataFileSaver m_saver{[this] { save(); }};
};

} // namespace tolvera
