/*
 * Keeps the list of saved games in memory and mirrors it to a file that others may write as well.
 * A change alters m_games, emits gamesChanged and calls save(), which takes the file lock, merges
 * what is on disk and writes the result. m_fileIds holds the ids of the last read at construction
 * or the last successful write; comparing against it tells a deletion from an addition. Unreadable
 * contents are copied aside before the file is overwritten, and a file that could not be opened at
 * construction is never written.
 */
#include "app/history/game_history.h"

#include "common/data_file.h"
#include "common/keep_aside.h"
#include "common/language.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>
#include <unordered_set>

namespace tolvera {

namespace {

// std::unordered_set needs a hash object, so this one forwards to Qt's qHash.
struct UuidHash {
    std::size_t operator()(const QUuid& id) const noexcept { return qHash(id); }
};

using IdSet = std::unordered_set<QUuid, UuidHash>;

IdSet idsOf(const std::vector<SavedGame>& games)
{
    IdSet ids;
    ids.reserve(games.size());
    for (const SavedGame& game : games)
        ids.insert(game.id);
    return ids;
}

std::vector<QUuid> idList(const std::vector<SavedGame>& games)
{
    std::vector<QUuid> ids;
    ids.reserve(games.size());
    for (const SavedGame& game : games)
        ids.push_back(game.id);
    return ids;
}

} // namespace

// Without a writable data folder there is no path, and the history then lives in memory only.
std::optional<QString> GameHistory::defaultFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        return std::nullopt;
    QDir().mkpath(folder); // a failure shows later as a failed write, which is ignored
    return QDir(folder).filePath(QStringLiteral("history.json"));
}

GameHistory::GameHistory(std::optional<QString> filePath, QObject* parent)
    : QObject(parent), m_filePath(std::move(filePath))
{
    if (!m_filePath)
        return;
    HistoryFile::Loaded loaded = HistoryFile::read(*m_filePath);
    m_games = std::move(loaded.contents.games);
    // The starting point for later merges: a game listed here but gone from the disk was deleted
    // there.
    m_fileIds = idList(m_games);
    m_fileLocked = loaded.unopenable;
    if (loaded.contents.damaged && !loaded.unopenable) {
        // Kept aside now, so the player hears of it now and not when a game is next saved.
        m_unreadBytes = std::move(loaded.bytes);
        keepUnreadAside();
    }
}

// Only reasons why games are not reaching the disk, one at a time; notice() also reports a damaged
// file and can join two lines.
QString GameHistory::unsavedNotice() const
{
    if (!m_filePath)
        return {};
    if (m_fileLocked)
        return qtr("Saqlangan o'yinlar faylini ochib bo'lmadi: u o'zgartirilmaydi va yangi o'yinlar unga yozilmaydi.");
    if (m_unsaved)
        return qtr("Oxirgi o'zgarishlar diskka yozilmadi: disk to'lgan yoki papkaga yozib bo'lmaydi. O'yinlar ilova yopilguncha shu yerda turadi.");
    return {};
}

QString GameHistory::notice() const
{
    QStringList lines;
    if (m_fileLocked)
        lines.append(qtr("Saqlangan o'yinlar faylini ochib bo'lmadi: u o'zgartirilmaydi va yangi o'yinlar unga yozilmaydi."));
    else if (!m_asidePath.isEmpty())
        lines.append(qtr("Saqlangan o'yinlar fayli buzilgan edi: o'qib bo'lmagan qismi bilan nusxasi {0} sifatida saqlab qo'yildi.",
                         m_asidePath));
    else if (m_unreadBytes)
        lines.append(qtr("Saqlangan o'yinlar fayli buzilgan va uning nusxasini saqlab bo'lmadi: fayl o'zgartirilmaydi."));
    if (m_unsaved)
        lines.append(qtr("Oxirgi o'zgarishlar diskka yozilmadi: disk to'lgan yoki papkaga yozib bo'lmaydi. O'yinlar ilova yopilguncha shu yerda turadi."));
    return lines.join(u'\n');
}

// The pointer leads into m_games and is valid only until the list next changes.
const SavedGame* GameHistory::find(const QUuid& id) const
{
    const auto it = std::find_if(m_games.begin(), m_games.end(), [&](const SavedGame& g) { return g.id == id; });
    return it == m_games.end() ? nullptr : &*it;
}

// Does not save; an equal list sends no signal.
void GameHistory::setGames(std::vector<SavedGame> games)
{
    if (games == m_games)
        return;
    m_games = std::move(games);
    emit gamesChanged();
}

void GameHistory::record(const SavedGame& game)
{
    // Goes to the front without comparing dates, so when the list is over its limit trim() drops
    // from the other end.
    m_games.insert(m_games.begin(), game);
    trim();
    emit gamesChanged();
    save();
}

// For an id already held, our copy stays and the incoming one is ignored. With nothing new there
// is neither signal nor save.
void GameHistory::merge(const std::vector<SavedGame>& incoming)
{
    std::unordered_set<QUuid, UuidHash> known;
    known.reserve(m_games.size());
    for (const SavedGame& game : m_games)
        known.insert(game.id);
    std::vector<SavedGame> merged = m_games;
    for (const SavedGame& game : incoming)
        if (!known.contains(game.id))
            merged.push_back(game);
    if (merged.size() == m_games.size())
        return;
    // Newest first; the stable sort keeps our games ahead of incoming ones with the same date.
    std::stable_sort(merged.begin(), merged.end(),
                     [](const SavedGame& a, const SavedGame& b) { return a.date > b.date; });
    m_games = std::move(merged);
    trim();
    emit gamesChanged();
    save();
}

void GameHistory::remove(const QUuid& id)
{
    // The id stays in m_fileIds until the next successful write, which keeps mergeFromDisk() from
    // taking the game back from the file.
    std::erase_if(m_games, [&](const SavedGame& game) { return game.id == id; });
    emit gamesChanged();
    save();
}

void GameHistory::remove(const QString& id)
{
    // Text that is no UUID gives a null id, which matches only a game whose id is null.
    remove(QUuid::fromString(id));
}

void GameHistory::clear()
{
    setGames({});
    // Games added to the file by others since the last read are merged back in here; those known
    // from it stay deleted.
    save();
}

void GameHistory::trim()
{
    if (m_games.size() > std::size_t(limit))
        m_games.resize(std::size_t(limit));
}

void GameHistory::save()
{
    if (!m_filePath || m_fileLocked)
        return;
    // Held across both reading and writing, so no other holder of the lock can change the file in
    // between.
    const DataFileLock lock(*m_filePath);
    setUnsaved(!lock.locked() || !writeLocked());
}

bool GameHistory::writeLocked()
{
    if (!mergeFromDisk())
        return false;
    // Without the copy the write below would destroy the only trace of the lost records.
    if (m_unreadBytes && !keepUnreadAside())
        return false;
    if (!HistoryFile::write(*m_filePath, HistoryFile::encode(m_games)))
        return false;
    // Moved on only after a successful write: until then the file still holds the earlier games,
    // and the next merge must compare with those.
    m_fileIds = idList(m_games);
    return true;
}

bool GameHistory::mergeFromDisk()
{
    // Read again at each save. With A and B known from before, A and C on disk and D, A, B in
    // memory, B is dropped as deleted there, C is added and D stays.
    HistoryFile::Loaded disk = HistoryFile::read(*m_filePath);
    if (disk.unopenable)
        return false;
    if (disk.bytes.isEmpty() && !disk.contents.damaged)
        return true; // no file: nothing to merge, and nobody deleted anything
    // Bytes still waiting to be copied aside are not replaced by a later damaged read.
    if (disk.contents.damaged && !m_unreadBytes)
        m_unreadBytes = disk.bytes;
    const IdSet before(m_fileIds.begin(), m_fileIds.end());
    const IdSet onDisk = idsOf(disk.contents.games);
    bool changed = false;
    // Deletions count only from a file read in full: a damaged one says nothing about them.
    if (!disk.contents.damaged)
        changed = std::erase_if(m_games, [&](const SavedGame& game) {
                      return before.contains(game.id) && !onDisk.contains(game.id);
                  }) > 0;
    IdSet ours = idsOf(m_games);
    for (SavedGame& game : disk.contents.games) {
        // Known from before but not ours means deleted here; already ours means our copy wins.
        if (before.contains(game.id) || ours.contains(game.id))
            continue;
        // Among ours by date, after those of the same date, as a merge places them.
        const auto at = std::find_if(m_games.begin(), m_games.end(),
                                     [&](const SavedGame& mine) { return mine.date < game.date; });
        // Noted at once, so a second entry in the file with the same id is skipped.
        ours.insert(game.id);
        m_games.insert(at, std::move(game));
        changed = true;
    }
    if (changed) {
        trim();
        emit gamesChanged();
    }
    return true;
}

// Needs m_unreadBytes to be set. If the copy fails the bytes are kept: writeLocked() then refuses
// to write, and the next save tries again.
bool GameHistory::keepUnreadAside()
{
    const auto kept = keepAsideFile(*m_filePath, *m_unreadBytes);
    if (kept) {
        m_unreadBytes.reset();
        m_asidePath = *kept;
    }
    // Sent on failure too, since notice() has a text for either outcome.
    emit noticeChanged();
    return kept.has_value();
}

void GameHistory::setUnsaved(bool unsaved)
{
    // Repeated saves with the same outcome send no further signal.
    if (m_unsaved == unsaved)
        return;
    m_unsaved = unsaved;
    emit noticeChanged();
}

} // namespace tolvera

#include "moc_game_history.cpp"
