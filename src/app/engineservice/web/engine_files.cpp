/*
 * Maps a requested URL to a file under one engine folder and names the content type it is answered
 * with. resolve first tidies and checks the path as text, then asks the file system where it
 * really leads, so both names and links are judged. defaultDirectory picks the folder, and
 * isInstalled tells whether it holds the page and both engine files.
 */
#include "app/engineservice/web/engine_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tolvera::EngineFiles {

std::optional<QString> resolve(const QUrl& url, const QString& engineDirectory)
{
    if (!url.isValid() || url.scheme() != QLatin1String(scheme) || url.host() != QLatin1String(host)
        || !url.userInfo().isEmpty() || url.port() != -1 || url.hasQuery() || engineDirectory.isEmpty())
        return std::nullopt;
    QString path = url.path(QUrl::FullyDecoded);
    // After one decoding no escape, back slash or control character belongs in a file name here.
    for (const QChar c : path)
        if (c == u'%' || c == u'\\' || c.unicode() < 0x20 || c == QChar(0x7f))
            return std::nullopt;
    while (path.startsWith(u'/'))
        path.remove(0, 1);
    while (path.endsWith(u'/'))
        path.chop(1);
    // One leading "engine/" is optional: "/engine/host.html" and "/host.html" both name host.html
    // in the folder.
    if (path.startsWith(QLatin1String("engine/")))
        path.remove(0, 7);
    if (path.isEmpty() || path.contains(QLatin1String("..")))
        return std::nullopt;
    // An inner double slash, as in "vendor//a.js", gives an empty part and is refused, like the
    // hidden ".cache/a.js".
    for (const QString& part : path.split(u'/'))
        if (part.isEmpty() || part.startsWith(u'.'))
            return std::nullopt;

    const QString root = QFileInfo(engineDirectory).canonicalFilePath();
    if (root.isEmpty())
        return std::nullopt;
    const QFileInfo file(QDir(root).filePath(path));
    const QString canonical = file.canonicalFilePath();
    // The added slash keeps a sibling such as "/opt/engine2" from passing for "/opt/engine". Links
    // are already resolved on both sides, and a missing file has an empty canonical path.
    if (canonical.isEmpty() || !canonical.startsWith(root + u'/') || !QFileInfo(canonical).isFile())
        return std::nullopt;
    return canonical;
}

QByteArray contentType(const QString& path)
{
    // Dots count in the last part only, so "v1.2/LICENSE" has no extension.
    const QString name = path.section(u'/', -1);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1);
    if (extension == QLatin1String("html"))
        return "text/html; charset=utf-8";
    if (extension == QLatin1String("js"))
        return "text/javascript; charset=utf-8";
    if (extension == QLatin1String("wasm"))
        return "application/wasm";
    if (extension == QLatin1String("json"))
        return "application/json; charset=utf-8";
    return "application/octet-stream";
}

QString defaultDirectory()
{
    const QString installed = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/tolvera/engine"));
    if (QFileInfo(installed).isDir())
        return QDir::cleanPath(installed);
    return QStringLiteral(TOLVERA_SOURCE_ENGINE_DIR);
}

bool isInstalled(const QString& engineDirectory)
{
    const QDir dir(engineDirectory);
    return !engineDirectory.isEmpty() && QFileInfo(dir.filePath(QStringLiteral("host.html"))).isFile()
        && QFileInfo(dir.filePath(QLatin1String(engineScript))).isFile()
        && QFileInfo(dir.filePath(QLatin1String(engineBinary))).isFile();
}

} // namespace tolvera::EngineFiles
