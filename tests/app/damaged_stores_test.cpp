// Every store that finds its data damaged keeps copies of it by one rule: the newest five, the same
// bytes never twice.
#include "app/engineservice/review_cache.h"
#include "app/history/game_history.h"
#include "common/settings.h"
#include "common/storage_notice.h"
#include "content/progress_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

using namespace tolvera;

namespace {

struct Store {
    const char* name;
    // Puts damaged bytes where the store reads them.
    std::function<void(const QByteArray&)> damage;
    // Starts the store as a new run of the program would; what the player is told.
    std::function<QString()> open;
    // The copies kept aside, by name.
    std::function<std::map<QString, QByteArray>()> copies;
};

std::map<QString, QByteArray> filesBeside(const QString& path)
{
    const QDir folder = QFileInfo(path).dir();
    std::map<QString, QByteArray> found;
    for (const QString& name : folder.entryList({QFileInfo(path).fileName() + ".unreadable*"}, QDir::Files)) {
        QFile file(folder.filePath(name));
        found[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    return found;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

TEST(DamagedStores, EachStoreDamagedSevenTimesKeepsAtMostFiveCopies)
{
    QTemporaryDir dir;
    const QString history = dir.filePath("history.json");
    const QString reviews = dir.filePath("reviews.json");
    Settings defaults(dir.filePath("settings.ini"));
    const std::vector<Store> stores{
        {"history", [&](const QByteArray& bytes) { writeFile(history, bytes); },
         [&] { return GameHistory(history).notice(); }, [&] { return filesBeside(history); }},
        {"reviews", [&](const QByteArray& bytes) { writeFile(reviews, bytes); },
         [&] {
             const ReviewCache cache(reviews);
             return StorageNotice::shared().text();
         },
         [&] { return filesBeside(reviews); }},
        {"progress", [&](const QByteArray& bytes) { defaults.setData(ProgressStore::key, bytes); },
         [&] {
             const ProgressStore progress(defaults, [] { return QDate(2026, 12, 5); });
             return StorageNotice::shared().text();
         },
         [&] {
             std::map<QString, QByteArray> found;
             for (const QString& key : QSettings(dir.filePath("settings.ini"), QSettings::IniFormat).allKeys())
                 if (key.startsWith(ProgressStore::unreadableKey))
                     found[key] = *defaults.data(key);
             return found;
         }},
    };
    for (const Store& store : stores) {
        // Damage of changing length: copies of another size are not read, of the same size are.
        const auto damage = [](int start) {
            return QByteArray("{damaged ") + QByteArray(start % 3, '!') + QByteArray::number(start);
        };
        for (int start = 1; start <= 7; ++start) {
            store.damage(damage(start));
            StorageNotice::shared().reset();
            EXPECT_FALSE(store.open().isEmpty()) << store.name << " start " << start;
        }
        const auto kept = store.copies();
        ASSERT_EQ(kept.size(), 5u) << store.name;
        std::vector<QByteArray> held;
        for (const auto& [name, bytes] : kept)
            held.push_back(bytes);
        std::sort(held.begin(), held.end());
        EXPECT_EQ(held, (std::vector<QByteArray>{"{damaged !!5", "{damaged !4", "{damaged !7", "{damaged 3",
                                                 "{damaged 6"}))
            << store.name << ": the newest five";

        // The same damage seen again is kept already, and the notice names that copy.
        StorageNotice::shared().reset();
        store.damage(damage(7));
        EXPECT_TRUE(store.open().contains(".unreadable.7")) << store.name;
        EXPECT_EQ(store.copies(), kept) << store.name;
    }
    StorageNotice::shared().reset();
}
