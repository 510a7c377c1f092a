/*
 * Turns symbol names into coloured pictures for QML. Symbols::source builds an image URL from a
 * name and a colour, the engine hands its tail to SymbolImageProvider, and renderSymbol looks the
 * name up in the table and draws the SVG it points to. The table is read once from a resource and
 * shared by every lookup.
 */
#include "app/design/symbol_icons.h"

#include <QFile>
#include <QPainter>
#include <QQmlEngine>
#include <QSvgRenderer>

namespace tolvera {

// Filled on the first call and kept for the process; if the resource cannot be opened, the table
// stays empty.
const QHash<QString, SymbolIcon>& symbolTable()
{
    static const QHash<QString, SymbolIcon> table = [] {
        QHash<QString, SymbolIcon> out;
        QFile file(QStringLiteral(":/design/symbols.tsv"));
        if (!file.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            const QList<QByteArray> fields = line.split('\t');
            // A line without exactly three fields is skipped, and a repeated name keeps its last
            // entry.
            if (fields.size() == 3)
                out.insert(QString::fromUtf8(fields[0]), {QString::fromUtf8(fields[1]), QString::fromUtf8(fields[2])});
        }
        return out;
    }();
    return table;
}

std::optional<SymbolIcon> symbolIcon(const QString& name)
{
    const auto it = symbolTable().constFind(name);
    return it == symbolTable().cend() ? std::nullopt : std::optional(*it);
}

// The result is also null for an empty size, a file that cannot be opened or an SVG that does not
// parse.
QImage renderSymbol(const QString& name, const QColor& color, QSize size)
{
    const auto icon = symbolIcon(name);
    if (!icon || size.isEmpty())
        return {};
    QFile file(icon->resourcePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The icons draw in currentColor; one colour per picture is all we need.
    QByteArray svg = file.readAll();
    // The name carries no alpha, so the painter's opacity adds it below.
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the icon does not cover them all.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setOpacity(color.alphaF());
    renderer.render(&painter);
    return image;
}

// The id is split at its last slash: "house.fill/ff0000ff" is the name "house.fill" in opaque
// blue. Without a slash, or with a colour that does not parse, the icon is black.
QImage SymbolImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const qsizetype mark = id.lastIndexOf(u'/');
    const QString name = mark < 0 ? id : id.left(mark);
    const QColor color = mark < 0 ? QColor(Qt::black) : QColor(u'#' + id.mid(mark + 1));
    const QSize wanted = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(64, 64);
    QImage image = renderSymbol(name, color.isValid() ? color : QColor(Qt::black), wanted);
    // A null image would make QML report a load error, so a failed icon becomes a transparent
    // picture of the wanted size.
    if (image.isNull()) {
        image = QImage(wanted, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    if (size)
        *size = image.size();
    return image;
}

// The engine takes ownership of the provider.
void installSymbolProvider(QQmlEngine* engine)
{
    if (engine && !engine->imageProvider(QString::fromLatin1(SymbolImageProvider::providerId)))
        engine->addImageProvider(QString::fromLatin1(SymbolImageProvider::providerId), new SymbolImageProvider());
}

Symbols* Symbols::create(QQmlEngine* engine, QJSEngine*)
{
    installSymbolProvider(engine);
    return new Symbols();
}

QString Symbols::source(const QString& name, const QColor& color) const
{
    // The colour goes in without its '#', which a URL would read as the start of a fragment.
    return QStringLiteral("image://symbol/") + name + QStringLiteral("/") + color.name(QColor::HexArgb).mid(1);
}

bool Symbols::has(const QString& name) const
{
    return symbolIcon(name).has_value();
}

} // namespace tolvera

#include "moc_symbol_icons.cpp"
