/*
 * Remembers the evaluations of reviewed games in a map from a hash of the game to compact texts,
 * and mirrors that map in a JSON file. store(), remove() and merge() change the map under m_lock
 * and then ask the saver for a write; save() runs on the saver's thread, merges what the file
 * holds by then and writes the result. Texts are turned back into evaluations only when evals()
 * asks for a game. m_fileKeys records which keys the file held at the last read or write, so that
 * a merge can tell a removed entry from a new one.
 */
#include "app/engineservice/review_cache.h"

#include "app/engineservice/engine_log.h"
#include "common/data_file.h"
#include "common/keep_aside.h"
#include "common/storage_notice.h"
#include "common/text.h"
#include "core/integer_text.h"
#include "engine/opening_book.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <algorithm>

namespace tolvera {

ReviewCache::ReviewCache(QString path) : m_path(std::move(path))
{
    // Runs without m_lock, as no other thread can know the cache before its constructor ends.
    load();
}

ReviewCache& ReviewCache::shared()
{
    static ReviewCache cache(defaultFilePath());
    return cache;
}

QString ReviewCache::defaultFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    return QDir(folder).filePath(QStringLiteral("reviews.json"));
}

// The text depends only on the start position and the moves, so two games that share both share
// one entry. A game without moves hashes "1|", its FEN and a final "|".
QString ReviewCache::key(const Game& game)
{
    std::string text = "1|" + game.startingPosition().fen() + "|";
    for (std::size_t i = 0; i < game.moves().size(); ++i) {
        if (i > 0)
            text += ' ';
        text += game.moves()[i].uci();
    }
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256);
    return QStringLiteral("1.") + QString::fromLatin1(digest.first(12).toHex());
}

bool ReviewCache::isKey(const QString& text)
{
    // Two characters of prefix and 12 bytes as 24 hex digits make 26. The length test also keeps
    // the begin() + 2 below within the text.
    if (text.size() != 26 || !text.startsWith(QLatin1String("1.")))
        return false;
    // Capital digits are refused because toHex() writes small ones.
    return std::all_of(text.begin() + 2, text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
}

const PositionEvaluation& ReviewCache::emptyEvaluation()
{
    static const PositionEvaluation empty{EngineScore::makeCentipawns(0), std::nullopt, std::nullopt, {}};
    return empty;
}

QString ReviewCache::encodeScore(const EngineScore& score)
{
    return score.isMate() ? QStringLiteral("m") + QString::number(score.value) : QString::number(score.value);
}

std::optional<EngineScore> ReviewCache::decodeScore(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const bool mate = text.startsWith(u'm');
    const auto number = parseInteger(stdstr(mate ? text.mid(1) : text));
    if (!number)
        return std::nullopt;
    return mate ? EngineScore::makeMate(*number) : EngineScore::makeCentipawns(*number);
}

QString ReviewCache::encodeEvaluation(const PositionEvaluation& evaluation)
{
    if (evaluation == emptyEvaluation())
        return {};
    // Both commas are written even when a field is empty, so decoding can insist on three parts:
    // 35 with e2e4 and no second score gives "35,e2e4,". Of the principal variation only the best
    // move survives.
    return encodeScore(evaluation.best) + u',' + (evaluation.bestMove ? qstr(evaluation.bestMove->uci()) : QString())
        + u',' + (evaluation.secondBest ? encodeScore(*evaluation.secondBest) : QString());
}

// The empty text is a valid blank evaluation, while nullopt means the text could not be read;
// callers rely on the difference.
std::optional<PositionEvaluation> ReviewCache::decodeEvaluation(const QString& text)
{
    if (text.isEmpty())
        return emptyEvaluation();
    const QStringList parts = text.split(u',');
    if (parts.size() != 3)
        return std::nullopt;
    PositionEvaluation evaluation;
    const auto best = decodeScore(parts[0]);
    if (!best)
        return std::nullopt;
    evaluation.best = *best;
    if (!parts[1].isEmpty()) {
        const auto move = Move::fromUci(stdstr(parts[1]));
        if (!move)
            return std::nullopt;
        evaluation.bestMove = move;
        // The text holds no further moves, so the line read back is one move long whatever its
        // length was when stored.
        evaluation.pv = {*move};
    }
    if (!parts[2].isEmpty()) {
        const auto second = decodeScore(parts[2]);
        if (!second)
            return std::nullopt;
        evaluation.secondBest = second;
    }
    return evaluation;
}

bool ReviewCache::isComplete(const Game& game, const std::vector<PositionEvaluation>& evaluations)
{
    const auto& sans = game.sanMoves();
    const std::size_t n = game.moves().size();
    if (evaluations.size() != n + 1)
        return false;
    const OpeningBook& book = OpeningBook::shared();
    const auto offBook = [&](std::size_t ply) { return !book.isBookMove(sans, std::ptrdiff_t(ply)); };
    for (std::size_t i = 0; i <= n; ++i) {
        // Position i lies between move i-1 and move i, and is needed if either is outside the
        // book. With three moves of which only the last is off book, positions 2 and 3 are needed
        // while 0 and 1 may be blank. The bounds on i guard both ends, where one neighbour is
        // missing.
        const bool needed = (i >= 1 && offBook(i - 1)) || (i < n && offBook(i));
        if (!needed || PositionEvaluation::terminal(game.positions()[i]))
            continue;
        if (!evaluations[i].bestMove)
            return false;
    }
    return true;
}

std::optional<std::vector<PositionEvaluation>> ReviewCache::evals(const Game& game) const
{
    const QString k = key(game);
    std::lock_guard lock(m_lock);
    const auto it = m_entries.find(k);
    // Entries from the account or the file were accepted without their game at hand, so their
    // length is first compared with it here.
    if (it == m_entries.end() || std::size_t(it->second.evals.size()) != game.positions().size())
        return std::nullopt;
    std::vector<PositionEvaluation> out;
    out.reserve(std::size_t(it->second.evals.size()));
    for (const QString& text : it->second.evals) {
        auto evaluation = decodeEvaluation(text);
        // One unreadable text makes the whole game count as not cached; a partial result is not
        // returned.
        if (!evaluation)
            return std::nullopt;
        out.push_back(std::move(*evaluation));
    }
    return out;
}

std::optional<QString> ReviewCache::meta(const Game& game) const
{
    const QString k = key(game);
    std::lock_guard lock(m_lock);
    const auto it = m_entries.find(k);
    // nullopt stands both for an unknown game and for an entry stored without meta.
    return it == m_entries.end() ? std::nullopt : it->second.meta;
}

void ReviewCache::store(const std::vector<PositionEvaluation>& evaluations, const Game& game,
                        const std::optional<QString>& meta)
{
    // An incomplete review is dropped without a sign to the caller, and an earlier entry for the
    // game then stays.
    if (evaluations.size() != game.positions().size() || !isComplete(game, evaluations))
        return;
    QStringList texts;
    for (const auto& evaluation : evaluations)
        texts.append(encodeEvaluation(evaluation));
    const QString k = key(game);
    std::function<void()> handler;
    {
        std::lock_guard lock(m_lock);
        // An existing entry is replaced whole, so its earlier meta is lost unless the caller
        // passes it again.
        m_entries[k] = Entry{now(), std::move(texts), meta};
        dropOldest();
        // The handler is copied under the lock and called after it is released. It may then call
        // back into the cache, for instance snapshot(), which would deadlock on this mutex
        // otherwise.
        handler = m_changeHandler;
    }
    requestSave();
    if (handler)
        handler();
}

void ReviewCache::remove(const Game& game)
{
    const QString k = key(game);
    std::function<void()> handler;
    {
        std::lock_guard lock(m_lock);
        // Removing an unknown game causes neither a write nor a notification.
        if (m_entries.erase(k) == 0)
            return;
        handler = m_changeHandler;
    }
    requestSave();
    if (handler)
        handler();
}

void ReviewCache::merge(const QHash<QString, QStringList>& remote)
{
    std::unique_lock lock(m_lock);
    int added = 0;
    for (auto it = remote.cbegin(); it != remote.cend() && added < limit; ++it) {
        if (!isKey(it.key()) || m_entries.count(it.key()) > 0)
            continue;
        const QStringList& texts = it.value();
        if (texts.isEmpty() || texts.size() > maxEvaluationsPerGame)
            continue;
        // Checks only that each text can be decoded; whether their number fits the game is left to
        // evals().
        const bool readable = std::all_of(texts.begin(), texts.end(),
                                          [](const QString& t) { return decodeEvaluation(t).has_value(); });
        if (!readable)
            continue;
        // The account data carries no dates, so these entries count as new from this moment when
        // dropOldest() chooses.
        m_entries[it.key()] = Entry{now(), texts, std::nullopt};
        ++added;
    }
    if (added == 0)
        return;
    dropOldest();
    lock.unlock();
    requestSave();
}

QHash<QString, QStringList> ReviewCache::snapshot() const
{
    std::lock_guard lock(m_lock);
    // The pointers lead into m_entries, so the lock is held until the texts have been copied out.
    std::vector<const std::pair<const QString, Entry>*> sorted;
    for (const auto& entry : m_entries)
        sorted.push_back(&entry);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto* a, const auto* b) { return a->second.date > b->second.date; });
    QHash<QString, QStringList> out;
    // load() does not trim the map, so it can hold more than the limit until the next change.
    for (std::size_t i = 0; i < sorted.size() && i < std::size_t(limit); ++i)
        out.insert(sorted[i]->first, sorted[i]->second.evals);
    return out;
}

void ReviewCache::setChangeHandler(std::function<void()> handler)
{
    std::lock_guard lock(m_lock);
    // An empty function switches notifications off. A handler that store() or remove() has already
    // copied can still run after this returns.
    m_changeHandler = std::move(handler);
}

// Must not be called with m_lock held: save() needs that lock to finish.
void ReviewCache::waitForWrites() { m_saver.wait(); }

int ReviewCache::count() const
{
    std::lock_guard lock(m_lock);
    return int(m_entries.size());
}

void ReviewCache::setNow(std::function<QDateTime()> now)
{
    std::lock_guard lock(m_lock);
    m_now = std::move(now);
}

// Callers hold m_lock, because setNow() may replace m_now. A function set there therefore runs
// under the lock and must not call into the cache. Without one the system clock is used.
QDateTime ReviewCache::now() const
{
    return m_now ? m_now() : QDateTime::currentDateTimeUtc();
}

// The caller holds m_lock. With 153 entries the three with the earliest dates go; among equal
// dates the smaller key goes first, since the sort is stable and the map is ordered by key.
void ReviewCache::dropOldest()
{
    if (m_entries.size() <= std::size_t(limit))
        return;
    std::vector<std::map<QString, Entry>::iterator> sorted;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        sorted.push_back(it);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->second.date < b->second.date; });
    const std::size_t excess = m_entries.size() - std::size_t(limit);
    // Erasing from a std::map leaves the iterators to its other elements valid, so the sorted list
    // can be used to the end.
    for (std::size_t i = 0; i < excess; ++i)
        m_entries.erase(sorted[i]);
}

namespace {

// One bad member spoils the whole file, as a strict decoder would.
template <typename Entry>
std::optional<std::map<QString, Entry>> parseEntries(const QByteArray& bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return std::nullopt;
    std::map<QString, Entry> entries;
    const QJsonObject root = document.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QJsonObject value = it.value().toObject();
        const QDateTime date = QDateTime::fromString(value.value(QLatin1String("date")).toString(), Qt::ISODate);
        const QJsonValue evals = value.value(QLatin1String("evals"));
        const QJsonValue meta = value.value(QLatin1String("meta"));
        // toObject() turns a member of another type into an empty object, so reading its fields
        // above does no harm before this test. A missing meta is accepted, but a JSON null is not.
        if (!it.value().isObject() || !date.isValid() || !evals.isArray() || !(meta.isUndefined() || meta.isString()))
            return std::nullopt;
        Entry entry{date, {}, meta.isString() ? std::optional(meta.toString()) : std::nullopt};
        for (const QJsonValue text : evals.toArray()) {
            if (!text.isString())
                return std::nullopt;
            // The texts are taken as they are; an unreadable one shows only when evals() decodes
            // it.
            entry.evals.append(text.toString());
        }
        entries.emplace(it.key(), std::move(entry));
    }
    return entries;
}

} // namespace

void ReviewCache::load()
{
    if (m_path.isEmpty())
        return;
    const FileContents file = readWholeFile(m_path);
    if (file.state == FileContents::State::unreadable) {
        // Nothing to copy, and a write would lose what it holds: it stays as it is.
        StorageNotice::shared().unreadable(StorageNotice::Store::reviews);
        return;
    }
    // Empty content means an empty cache. parseEntries() would return nothing for it, and it would
    // be reported as damaged.
    if (file.bytes.isEmpty())
        return;
    auto entries = parseEntries<Entry>(file.bytes);
    if (!entries) {
        // Kept aside before the next write replaces it, and the player is told.
        const QString kept = keepAsideFile(m_path, file.bytes).value_or(QString());
        StorageNotice::shared().damaged(StorageNotice::Store::reviews, kept);
        return;
    }
    m_entries = std::move(*entries);
    for (const auto& entry : m_entries)
        m_fileKeys.insert(entry.first);
}

// A three-way merge with m_fileKeys as the common base; the caller holds m_lock. With base {A, B},
// memory {A, B, C} and disk {A, D}, B was removed by the other copy and goes, D is new and comes
// in, and {A, C, D} remains. A key removed here is still in the base, so the disk does not bring
// it back. Where both sides have a key, the entry in memory stays.
void ReviewCache::mergeFromDisk(std::map<QString, Entry> disk)
{
    for (auto it = m_entries.begin(); it != m_entries.end();)
        it = m_fileKeys.contains(it->first) && !disk.contains(it->first) ? m_entries.erase(it) : std::next(it);
    for (auto& [k, entry] : disk)
        if (!m_fileKeys.contains(k) && !m_entries.contains(k))
            m_entries.emplace(k, std::move(entry));
    dropOldest();
}

void ReviewCache::requestSave()
{
    if (!m_path.isEmpty())
        m_saver.request();
}

void ReviewCache::save()
{
    // Two copies of the program share this file: theirs is read and merged under the file's lock.
    // The cache's own lock is held only to merge and to take a copy, never across the disk's work.
    const DataFileLock fileLock(m_path);
    // Unset means there is nothing to merge with. An empty map would be different: mergeFromDisk()
    // would take each key in m_fileKeys as removed by the other copy.
    std::optional<std::map<QString, Entry>> disk;
    if (fileLock.locked()) {
        const FileContents file = readWholeFile(m_path);
        if (file.state == FileContents::State::unreadable) {
            StorageNotice::shared().unreadable(StorageNotice::Store::reviews);
            return;
        }
        disk = parseEntries<Entry>(file.bytes);
    }
    std::map<QString, Entry> entries;
    {
        std::lock_guard lock(m_lock);
        if (disk)
            mergeFromDisk(std::move(*disk));
        entries = m_entries;
    }
    QJsonObject root;
    for (const auto& [k, entry] : entries) {
        // Qt::ISODate writes whole seconds, so entries stored within one second have equal dates
        // once they are read back.
        QJsonObject value{{QStringLiteral("date"), entry.date.toUTC().toString(Qt::ISODate)},
                          {QStringLiteral("evals"), QJsonArray::fromStringList(entry.evals)}};
        if (entry.meta)
            value.insert(QStringLiteral("meta"), *entry.meta);
        root.insert(k, value);
    }
    // Whole file or nothing: a failed or cut write leaves the previous file in place.
    const bool ok = fileLock.locked() && writeWholeFile(m_path, QJsonDocument(root).toJson(QJsonDocument::Compact));
    if (ok) {
        std::lock_guard lock(m_lock);
        // Built from the copy that was written, not from m_entries, which may have changed during
        // the write. A game stored in the meantime would otherwise pass as present in the file,
        // and the next merge would erase it as removed elsewhere.
        m_fileKeys.clear();
        for (const auto& entry : entries)
            m_fileKeys.insert(entry.first);
    } else {
        qCWarning(lcEngine) << "review cache not written:" << m_path;
    }
    StorageNotice::shared().saved(StorageNotice::Store::reviews, ok);
}

} // namespace tolvera
