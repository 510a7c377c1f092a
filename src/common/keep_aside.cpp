#include "common/keep_aside.h"

#include "common/data_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace tolvera {

std::optional<QString> asideName(const QString& base, const QByteArray& data,
                                 const std::function<std::optional<QByteArray>(const QString&)>& storedAt)
{
    QString name = base;
    for (int n = 2;; ++n) {
        const auto stored = storedAt(name);
        if (!stored)
            return name;
        if (*stored == data)
            return std::nullopt;
        name = base + u'.' + QString::number(n);
    }
}

std::optional<QString> keepAsideFile(const QString& path, const QByteArray& data, int keep)
{
    const QFileInfo info(path);
    const QDir folder = info.dir();
    const QString base = info.fileName() + QStringLiteral(".unreadable");
    struct Copy {
        int number;
        QString path;
    };
    std::vector<Copy> copies;
    const QStringList names =
        folder.entryList({base, base + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        int number = 1;
        if (name != base) {
            bool ok = false;
            number = name.mid(base.size() + 1).toInt(&ok);
            if (!ok || number < 2)
                continue;
        }
        copies.push_back({number, folder.filePath(name)});
    }
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) { return a.number < b.number; });
    for (const Copy& copy : copies) {
        if (QFileInfo(copy.path).size() != data.size())
            continue;
        QFile file(copy.path);
        if (file.open(QIODevice::ReadOnly) && file.readAll() == data)
            return copy.path;
    }
    const int number = copies.empty() ? 1 : copies.back().number + 1;
    const QString name = folder.filePath(number == 1 ? base : base + u'.' + QString::number(number));
    if (!writeWholeFile(name, data))
        return std::nullopt;
    // A file damaged again and again must not fill the disk with its copies: the oldest go.
    const std::size_t older = std::max(0, keep - 1);
    for (std::size_t i = 0; i + older < copies.size(); ++i)
        QFile::remove(copies[i].path);
    return name;
}

} // namespace tolvera
