#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace tolvera {

// Where copies of data we could not read are kept: files beside a store's file, or keys of the
// user defaults.
class AsideShelf {
public:
    virtual ~AsideShelf() = default;
    // Every name on the shelf that begins with prefix.
    [[nodiscard]] virtual QStringList names(const QString& prefix) const = 0;
    // Nothing when the name cannot be told or read.
    [[nodiscard]] virtual std::optional<qint64> size(const QString& name) const = 0;
    [[nodiscard]] virtual std::optional<QByteArray> read(const QString& name) const = 0;
    virtual bool write(const QString& name, const QByteArray& data) = 0;
    virtual void remove(const QString& name) = 0;
};

// Keeps data we could not read under base, then base + ".2", base + ".3", ...: a new copy takes the
// number after the highest, so none is overwritten, and only the newest `keep` copies stay. A copy
// that already holds these bytes is the answer and nothing is written; only copies of the same size
// are read to find it. Nothing when the copy could not be written.
[[nodiscard]] std::optional<QString> keepAside(AsideShelf& shelf, const QString& base, const QByteArray& data,
                                               int keep = 5);

// The same for a file's bytes, kept beside it as path + ".unreadable", ".unreadable.2", ...
[[nodiscard]] std::optional<QString> keepAsideFile(const QString& path, const QByteArray& data);

} // namespace tolvera
