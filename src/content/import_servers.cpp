/*
 * Builds request URLs for the configured chess servers and loads that configuration. fromSettings
 * starts from defaults and overlays the stored values; url then applies the scheme and port rules
 * each time a URL is made, so an odd setting is corrected there and not on loading.
 */
#include "import_servers.h"

#include "common/settings.h"

#include <QHostAddress>
#include <QUrlQuery>

namespace tolvera {

QUrl ServerAddress::url(const QString& path, const QString& query) const
{
    QUrl url;
    // Plain http needs both a loopback host and the exact scheme "http"; any other combination,
    // such as "ftp" on localhost, becomes https.
    url.setScheme(isLoopback() && scheme == u"http" ? QStringLiteral("http") : QStringLiteral("https"));
    url.setHost(host);
    // Outside 1-65535, as with the default -1, the URL carries no port and the scheme's own
    // applies.
    if (port > 0 && port < 65536)
        url.setPort(port);
    // Strict mode expects path and query already encoded: a stray percent sign makes the URL
    // invalid instead of being repaired.
    url.setPath(path, QUrl::StrictMode);
    if (!query.isEmpty())
        url.setQuery(query, QUrl::StrictMode);
    return url;
}

bool ServerAddress::isLoopback() const
{
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

ImportServers ImportServers::defaults()
{
    ImportServers servers;
    servers.lichess.host = QStringLiteral("lichess.org");
    servers.lichessDomain = QStringLiteral("lichess.org");
    // The second server stays unset until a deployment configures it; its links are then not recognised.
    return servers;
}

ImportServers ImportServers::fromSettings(const Settings& settings)
{
    ImportServers servers = defaults();
    // The address's current value serves as the fallback, so an unset host or scheme key keeps its
    // default.
    const auto readAddress = [&](const QString& prefix, ServerAddress& address) {
        address.host = settings.text(prefix + QStringLiteral(".host"), address.host).trimmed();
        address.scheme = settings.text(prefix + QStringLiteral(".scheme"), address.scheme).trimmed().toLower();
        address.port = int(settings.integer(prefix + QStringLiteral(".port")).value_or(-1));
    };
    readAddress(QStringLiteral("import.lichess"), servers.lichess);
    readAddress(QStringLiteral("import.other"), servers.other);
    servers.lichessDomain = settings.text(QStringLiteral("import.lichess.domain"), servers.lichessDomain).toLower();
    servers.otherDomain = settings.text(QStringLiteral("import.other.domain"), servers.otherDomain).toLower();
    servers.otherName = settings.text(QStringLiteral("import.other.name"), servers.otherName);
    return servers;
}

} // namespace tolvera
