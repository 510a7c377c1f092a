#pragma once

#include <QString>
#include <QUrl>

namespace tolvera {

class Settings;

// Where one public chess server is reached. Only HTTPS leaves the machine; plain HTTP is honoured
// for loopback hosts alone, which is what the test fixtures run on.
struct ServerAddress {
    QString host;
    QString scheme = QStringLiteral("https");
    int port = -1;

    // A URL on this server with our own path and query; nothing of the pasted link is reused here.
    [[nodiscard]] QUrl url(const QString& path, const QString& query = {}) const;
    [[nodiscard]] bool isLoopback() const;
};

// The public servers games can be imported from: Lichess, and a second server that is empty (off)
// unless configured. Hosts, link domains and the second server's display name are settings so a
// deployment (or a test) can point them elsewhere.
struct ImportServers {
    ServerAddress lichess;
    QString lichessDomain;
    ServerAddress other;
    QString otherDomain;
    QString otherName;

    [[nodiscard]] static ImportServers defaults();
    // Keys "import.lichess.host|scheme|port|domain" and "import.other.host|scheme|port|domain|name".
    [[nodiscard]] static ImportServers fromSettings(const Settings& settings);
};

} // namespace tolvera
