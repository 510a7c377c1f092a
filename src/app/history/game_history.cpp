#include "app/history/game_history.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>
#include <unordered_set>

namespace tolvera {

namespace {

struct UuidHash {
    std::size_t operator()(const QUuid& id) const noexcept { return qHash(id); }
};

} // namespace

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
    m_fileLocked = loaded.unopenable;
    if (loaded.contents.damaged && !loaded.unopenable)
        m_unreadBytes = std::move(loaded.bytes);
}

const SavedGame* GameHistory::find(const QUuid& id) const
{
    const auto it = std::find_if(m_games.begin(), m_games.end(), [&](const SavedGame& g) { return g.id == id; });
    return it == m_games.end() ? nullptr : &*it;
}

void GameHistory::setGames(std::vector<SavedGame> games)
{
    if (games == m_games)
        return;
    m_games = std::move(games);
    emit gamesChanged();
}

void GameHistory::record(const SavedGame& game)
{
    m_games.insert(m_games.begin(), game);
    trim();
    emit gamesChanged();
    save();
}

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
    std::stable_sort(merged.begin(), merged.end(),
                     [](const SavedGame& a, const SavedGame& b) { return a.date > b.date; });
    m_games = std::move(merged);
    trim();
    emit gamesChanged();
    save();
}

void GameHistory::remove(const QUuid& id)
{
    std::erase_if(m_games, [&](const SavedGame& game) { return game.id == id; });
    emit gamesChanged();
    save();
}

void GameHistory::remove(const QString& id)
{
    remove(QUuid::fromString(id));
}

void GameHistory::clear()
{
    setGames({});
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
    if (m_unreadBytes) {
        // Without the copy the write below would destroy the only trace of the lost records.
        if (!HistoryFile::keepAside(*m_filePath, *m_unreadBytes))
            return;
        m_unreadBytes.reset();
    }
    HistoryFile::write(*m_filePath, HistoryFile::encode(m_games));
}

} // namespace tolvera
