#pragma once

#include "content/game_importer.h"

#include <QString>

#include <optional>
#include <variant>

namespace tolvera {

// Text the analysis screen takes from outside (the editor, the clipboard, a file): its limits and
// how it becomes a game.
namespace ImportedText {

// Far above any single game with comments; keeps a stray paste or file from stalling the screen,
// which reads the text again on every edit.
inline constexpr qsizetype maxBytes = 512 * 1024;

// Why a text is refused (too large, or not valid Unicode), in the current language; none when it
// is acceptable.
[[nodiscard]] std::optional<QString> refusal(const QString& text);

// A file's contents as text, or why they are refused: not a readable regular file, too large, not
// UTF-8.
struct FileRead {
    QString text;
    std::optional<QString> refusal;
};
[[nodiscard]] FileRead readFile(const QString& path);

// One token without white space that starts with "http" or names a configured server's domain
// followed by "/". A PGN whose Site tag holds a game address is therefore PGN, not a link.
[[nodiscard]] bool isGameLink(const QString& text, const ImportServers& servers);

// The first game of PGN text: players from the White and Black tags ("Oq" and "Qora" in the current
// language when missing), ratings from WhiteElo and BlackElo, event and date from their tags. On
// failure, the message to show, naming the tag or the move at fault.
[[nodiscard]] std::variant<ImportedGame, QString> readPgn(const QString& trimmed);

// A rating tag: an optional sign and decimal digits within the 64-bit range (and an int); none for
// anything else.
[[nodiscard]] std::optional<int> ratingTag(const std::optional<std::string>& value);

} // namespace ImportedText

} // namespace tolvera
