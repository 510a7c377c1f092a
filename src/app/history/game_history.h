#pragma once

#include "app/history/history_file.h"
#include "app/history/saved_game.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace tolvera {

// The one store of finished games, newest first, written whole to its file after every change.
// Main thread only. A file that could not be read in full is copied aside at once, so one bad record
// costs that record and nothing else. Before each write the store takes the file's lock and merges
// what another copy of the program wrote since (its new games in, its deletions out), so two copies
// sharing one data folder keep each other's games. A failed write leaves the file as it was and the
// list in memory; `notice` tells the player.
class GameHistory : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY gamesChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY gamesChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(QString unsavedNotice READ unsavedNotice NOTIFY noticeChanged)

public:
    static constexpr int limit = 300;

    // "history.json" in the application's data folder (created when missing); nothing when the
    // system gives no such folder.
    [[nodiscard]] static std::optional<QString> defaultFilePath();

    // Without a path the store lives in memory only. Loading never writes.
    explicit GameHistory(std::optional<QString> filePath, QObject* parent = nullptr);

    [[nodiscard]] const std::vector<SavedGame>& games() const { return m_games; }
    [[nodiscard]] const std::optional<QString>& filePath() const { return m_filePath; }
    [[nodiscard]] int count() const { return int(m_games.size()); }
    [[nodiscard]] bool isEmpty() const { return m_games.empty(); }
    [[nodiscard]] const SavedGame* find(const QUuid& id) const;
    // Localised; empty while the file is sound and the last write succeeded.
    [[nodiscard]] QString notice() const;
    [[nodiscard]] bool lastSaveFailed() const { return m_unsaved; }
    // Localised; the part of the notice that says the newest games are not on disk (what a screen
    // that has just recorded a game tells), empty while they are.
    [[nodiscard]] QString unsavedNotice() const;

    // Tells observers only when the list differs; does not save.
    void setGames(std::vector<SavedGame> games);
    // At the front whatever its date; the oldest beyond the limit go.
    void record(const SavedGame& game);
    // Adds the games whose id is not stored yet, sorts by date (newest first, stable) and cuts to the
    // limit. A merge that adds nothing changes nothing and writes nothing.
    void merge(const std::vector<SavedGame>& incoming);
    // Removes every game with this id; always tells observers and saves.
    void remove(const QUuid& id);
    Q_INVOKABLE void remove(const QString& id);
    Q_INVOKABLE void clear();

signals:
    void gamesChanged();
    void noticeChanged();

private:
    void save();
    bool writeLocked();
    // False when the file on disk cannot be opened: it must not be replaced then.
    bool mergeFromDisk();
    bool keepUnreadAside();
    void trim();
    void setUnsaved(bool unsaved);

    std::optional<QString> m_filePath;
    std::vector<SavedGame> m_games;
    // The ids in the file as this store last read or wrote it: what is missing from the file now was
    // deleted by another copy, what is new there was added by one.
    std::vector<QUuid> m_fileIds;
    // The bytes of a file we could not read in full, until they are kept aside.
    std::optional<QByteArray> m_unreadBytes;
    // Where the bytes of a damaged file were kept this session.
    QString m_asidePath;
    bool m_fileLocked = false;
    bool m_unsaved = false;
};

} // namespace tolvera
