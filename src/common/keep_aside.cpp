/*
 * Files bytes under a new number on a shelf, unless a copy there already holds them, and trims the
 * oldest copies. keepAside sees only the AsideShelf interface, so one numbering rule serves files
 * and other stores alike. It searches, writes, then trims, so a failed write removes nothing.
 */
#include "common/keep_aside.h"

#include "common/data_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace tolvera {

namespace {

class FolderShelf final : public AsideShelf {
public:
    explicit FolderShelf(QDir folder) : m_folder(std::move(folder)) {}

    QStringList names(const QString& prefix) const override
    {
        const QString stem = QFileInfo(prefix).fileName();
        QStringList found;
        // Matches are given back behind the caller's own prefix, folder included, so that
        // keepAside can compare them with base.
        for (const QString& name : m_folder.entryList({stem + u'*'}, QDir::Files | QDir::Hidden | QDir::System))
            found.append(prefix + name.mid(stem.size()));
        return found;
    }
    std::optional<qint64> size(const QString& name) const override
    {
        const QFileInfo info(name);
        return info.exists() ? std::optional(info.size()) : std::nullopt;
    }
    std::optional<QByteArray> read(const QString& name) const override
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? std::optional(file.readAll()) : std::nullopt;
    }
    bool write(const QString& name, const QByteArray& data) override { return writeWholeFile(name, data); }
    void remove(const QString& name) override { QFile::remove(name); }

private:
    QDir m_folder;
};

} // namespace

std::optional<QString> keepAside(AsideShelf& shelf, const QString& base, const QByteArray& data, int keep)
{
    struct Copy {
        int number;
        QString name;
    };
    std::vector<Copy> copies;
    for (const QString& name : shelf.names(base)) {
        int number = 1;
        if (name != base) {
            bool ok = false;
            // Skips the dot after base: ".unreadable.3" gives 3, while ".unreadable.x" and
            // ".unreadable.1" are passed over, the bare base being number 1.
            number = name.mid(base.size() + 1).toInt(&ok);
            if (!name.startsWith(base + u'.') || !ok || number < 2)
                continue;
        }
        copies.push_back({number, name});
    }
    // Sorted by number, as names would put ".10" before ".2".
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) { return a.number < b.number; });
    for (const Copy& copy : copies)
        if (shelf.size(copy.name) == data.size() && shelf.read(copy.name) == data)
            return copy.name;
    const int number = copies.empty() ? 1 : copies.back().number + 1;
    const QString name = number == 1 ? base : base + u'.' + QString::number(number);
    if (!shelf.write(name, data))
        return std::nullopt;
    // Data damaged again and again must not pile up copies: the oldest go.
    const std::size_t older = std::size_t(std::max(0, keep - 1));
    // The new copy is not in the list, hence keep - 1. With keep 5 and copies 1 to 5, only i = 0
    // passes (0 + 4 < 5), so number 1 goes.
    for (std::size_t i = 0; i + older < copies.size(); ++i)
        shelf.remove(copies[i].name);
    return name;
}

std::optional<QString> keepAsideFile(const QString& path, const QByteArray& data)
{
    FolderShelf shelf(QFileInfo(path).dir());
    return keepAside(shelf, path + QStringLiteral(".unreadable"), data);
}

} // namespace tolvera
