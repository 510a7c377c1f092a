#pragma once

#include "content/game_import_error.h"
#include "content/http_fetcher.h"
#include "content/import_servers.h"
#include "core/game.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonValue>
#include <QString>

#include <memory>
#include <optional>

namespace tolvera {

struct PlayerInfo {
    QString name;
    std::optional<int> rating;
    bool operator==(const PlayerInfo&) const = default;
};

struct ImportSource {
    enum class Kind { lichess, otherServer, pgn };
    Kind kind = Kind::pgn;
    QString id;

    bool operator==(const ImportSource&) const = default;
    // "Lichess", the second server's display name, or "PGN".
    [[nodiscard]] QString label(const ImportServers& servers) const;
};

struct ImportedGame {
    Game game;
    PlayerInfo white;
    PlayerInfo black;
    ImportSource source;
    std::optional<QString> event;
    std::optional<QString> date;

    bool operator==(const ImportedGame&) const = default;
};

// What the pasted text turned out to be.
struct ClassifiedLink {
    ImportSource::Kind kind = ImportSource::Kind::pgn;
    QString id;
    bool operator==(const ClassifiedLink&) const = default;
};

// Turns pasted PGN or a game link into a finished game. Every failure is one GameImportError.
class GameImporter {
public:
    GameImporter(std::shared_ptr<HTTPFetching> fetcher, ImportServers servers);

    // Linked games are fetched only from the configured hosts, over URLs built here from the id alone.
    [[nodiscard]] QCoro::Task<ImportedGame> importGame(QString text) const;

    // Throws unrecognizedLink or dailyGameUnsupported.
    [[nodiscard]] ClassifiedLink classifyLink(const QString& trimmed) const;
    // When a domain is given, a link naming another host gives nothing.
    [[nodiscard]] static std::optional<QString> lichessGameID(const QString& text, const QString& domain = {});
    [[nodiscard]] std::optional<QString> otherServerGameID(const QString& text) const;

    [[nodiscard]] static ImportedGame parsePGN(const QString& text, const ImportSource& source);
    [[nodiscard]] ImportedGame parseLiveGameJSON(const QByteArray& body, const QString& id) const;

    [[nodiscard]] static bool looksLikePGN(const QString& text);
    [[nodiscard]] static QString playerName(const std::optional<QString>& name);
    // An integer, a number (cut to its integer part) or a signed decimal text; only values above 0 count.
    [[nodiscard]] static std::optional<int> parseRating(const QJsonValue& value);

    [[nodiscard]] const ImportServers& servers() const { return m_servers; }

private:
    std::shared_ptr<HTTPFetching> m_fetcher;
    ImportServers m_servers;
};

} // namespace tolvera
