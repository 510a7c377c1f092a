#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace tolvera {

// The files the hidden engine page may load: regular files inside the engine folder, asked for as
// "tolvera-engine://engine/<path>". Everything else is refused.
namespace EngineFiles {

inline constexpr const char* scheme = "tolvera-engine";
inline constexpr const char* host = "engine";

// The canonical path of the file the URL names, or nothing: other schemes or hosts, "..", encoded
// separators or dots, hidden names, and links leading out of the folder are refused.
[[nodiscard]] std::optional<QString> resolve(const QUrl& url, const QString& engineDirectory);
// By extension, case-sensitive: html, js, wasm, json; anything else is octet-stream.
[[nodiscard]] QByteArray contentType(const QString& path);
// The engine folder of this installation (beside the executable, else the source tree), whether
// or not the engine itself is installed there.
[[nodiscard]] QString defaultDirectory();
// The folder holds the page and the installed engine.
[[nodiscard]] bool isInstalled(const QString& engineDirectory);
// The WebAssembly engine that setup installs into the folder.
inline constexpr const char* engineScript = "vendor/stockfish-19-lite-single.js";
inline constexpr const char* engineBinary = "vendor/stockfish-19-lite-single.wasm";

} // namespace EngineFiles

} // namespace tolvera
