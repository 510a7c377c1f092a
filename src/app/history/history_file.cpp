/*
 * Turns the list of games into the bytes of the history file and back. A load goes from
 * readWholeFile through decode, and the raw bytes travel with the games so that the caller still
 * has them when something was damaged. Encoding and writing are separate steps that the caller
 * joins.
 */
#include "app/history/history_file.h"

#include "common/data_file.h"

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
    // An empty file ends here too: zero bytes are no JSON array, so it counts as damaged, unlike a
    // missing file.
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
    FileContents file = readWholeFile(path);
    switch (file.state) {
    case FileContents::State::missing:
        return {};
    case FileContents::State::unreadable:
        return {{{}, true}, {}, true};
    case FileContents::State::read:
        break;
    }
    Loaded loaded;
    loaded.contents = decode(file.bytes);
    // Moved only after decode has read them.
    loaded.bytes = std::move(file.bytes);
    return loaded;
}

bool write(const QString& path, const QByteArray& bytes)
{
    return writeWholeFile(path, bytes);
}

} // namespace tolvera::HistoryFile
