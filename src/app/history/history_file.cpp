#include "app/history/history_file.h"

#include "common/data_file.h"
#include "common/keep_aside.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace tolvera::HistoryFile {

QByteArray encode(const std::vector<SavedGame>& games)
{
    QJsonArray array;
    for (const SavedGame& game : games)
        array.append(game.toJson(SavedGame::DateForm::iso8601));
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

Contents decode(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {{}, true};
    Contents contents;
    const QJsonArray array = document.array();
    contents.games.reserve(std::size_t(array.size()));
    for (const QJsonValue& element : array) {
        auto game = element.isObject() ? SavedGame::fromJson(element.toObject()) : std::nullopt;
        if (game)
            contents.games.push_back(std::move(*game));
        else
            contents.damaged = true;
    }
    return contents;
}

Loaded read(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return {{{}, true}, {}, true};
    Loaded loaded;
    loaded.bytes = file.readAll();
    loaded.contents = decode(loaded.bytes);
    return loaded;
}

bool write(const QString& path, const QByteArray& bytes)
{
    return writeWholeFile(path, bytes);
}

std::optional<QString> keepAside(const QString& path, const QByteArray& bytes)
{
    std::optional<QString> holder;
    const auto storedAt = [&](const QString& candidate) -> std::optional<QByteArray> {
        QFile file(candidate);
        if (!file.exists())
            return std::nullopt;
        holder = candidate;
        // An aside we cannot read is still taken: never write over it.
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray("\0unreadable", 11);
        return file.readAll();
    };
    const auto name = asideName(path + QStringLiteral(".unreadable"), bytes, storedAt);
    if (!name)
        return holder;
    return write(*name, bytes) ? name : std::nullopt;
}

} // namespace tolvera::HistoryFile
