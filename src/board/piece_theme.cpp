/*
 * Holds the fixed catalogue of piece sets and finds the picture files of those that have them. A
 * set with a subfolder is a raster set: rasterImage loads its files and rasterTransform evens out
 * its margins. A set without one is a vector set, described by an optional style of colours. The
 * catalogue is built once on first use and handed out by reference, while names and credits are
 * stored as lookup keys and translated on request.
 */
#include "piece_theme.h"

#include "common/text.h"
#include "core/localizer.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>

namespace tolvera {

namespace {

QColor rgb(int r, int g, int b, double opacity = 1.0)
{
    // Channels are given as 0 to 255 and opacity as 0 to 1, while fromRgbF wants them all between
    // 0 and 1: 51 becomes 0.2.
    return QColor::fromRgbF(float(r / 255.0), float(g / 255.0), float(b / 255.0), float(opacity));
}

const QColor white = QColor::fromRgbF(1, 1, 1, 1);

// The vector pieces' artist, credited by every vector set.
constexpr const char* vectorCredit = "Colin M. L. Burnett asosida, CC BY-SA 3.0";
// Doubles as the classic set's credit and as the lookup text in defaultAttribution, so a change to
// the wording affects both.
constexpr const char* defaultCredit =
    "Vektor figuralar muallifi Colin M. L. Burnett, manba Wikimedia Commons, CC BY-SA 3.0 litsenziyasi asosida.";

// Fills the subfolder and leaves the style empty. The subfolder must match the folder name on disk
// and the key in rasterContentBoxes.
PieceTheme raster(const char* id, const char* nameKey, const char* subfolder, const char* credit)
{
    return PieceTheme{QString::fromUtf8(id), QString::fromUtf8(nameKey), QString::fromUtf8(subfolder),
                      QString::fromUtf8(credit), std::nullopt};
}

// The missing subfolder is what makes rasterImage and rasterTransform skip the set. An empty style
// is allowed, as the classic set shows.
PieceTheme vector(const char* id, const char* nameKey, std::optional<PieceVectorStyle> style, const char* credit)
{
    return PieceTheme{QString::fromUtf8(id), QString::fromUtf8(nameKey), std::nullopt, QString::fromUtf8(credit),
                      std::move(style)};
}

// The two stops are kept in the order given. Leaving out the glow stores nullopt, not a
// transparent colour.
PieceVectorStyle::Side side(QColor stop1, QColor stop2, QColor outline, QColor detail,
                            std::optional<QColor> glow = std::nullopt)
{
    return PieceVectorStyle::Side{{stop1, stop2}, outline, detail, glow};
}

const std::vector<PieceTheme>& catalogue()
{
    // The order is part of the contract: smooth() takes entry 0 and classic() entry 9, so a set
    // inserted before either of them shifts what they return. Ids are what find compares, so they
    // must stay unique and unchanged for lookups to keep working. Initialising the static is
    // thread-safe, and the references handed out stay valid until the program exits.
    static const std::vector<PieceTheme> sets = [] {
        // Each style lists its lighter side first and its darker side second.
        const PieceVectorStyle glass{
            side(rgb(250, 254, 255, 0.95), rgb(184, 221, 238, 0.82), rgb(43, 93, 115), white),
            side(rgb(106, 156, 176, 0.9), rgb(16, 48, 61, 0.94), rgb(6, 24, 32), rgb(207, 243, 255)),
        };
        const PieceVectorStyle ice{
            side(white, rgb(198, 232, 255), rgb(47, 116, 168), white, rgb(191, 230, 255, 0.9)),
            side(rgb(70, 136, 200), rgb(13, 43, 85), rgb(5, 23, 48), rgb(191, 230, 255), rgb(124, 196, 255, 0.7)),
        };
        const PieceVectorStyle royal{
            side(rgb(255, 253, 245), rgb(230, 210, 162), rgb(107, 78, 30), rgb(255, 248, 230)),
            side(rgb(59, 44, 30), rgb(16, 10, 5), rgb(7, 4, 2), rgb(242, 193, 78)),
        };
        const PieceVectorStyle neon{
            side(rgb(239, 255, 250), rgb(125, 255, 214), rgb(0, 160, 122), white, rgb(61, 219, 168)),
            side(rgb(64, 24, 122), rgb(20, 6, 42), rgb(192, 132, 255), rgb(255, 122, 217), rgb(180, 108, 255)),
        };
        const PieceVectorStyle carved{
            side(rgb(247, 228, 188), rgb(207, 159, 98), rgb(91, 58, 26), rgb(255, 241, 214)),
            side(rgb(140, 76, 39), rgb(54, 23, 10), rgb(28, 11, 3), rgb(234, 194, 140)),
        };
        // Credit lines name the artists of the artwork we ship (see resources/CREDITS.md).
        return std::vector<PieceTheme>{
            raster("smooth", "Silliq", "Smooth", "philatype · CC BY 4.0 · pychess"),
            raster("standard", "Standart 3D", "Standard", "pychess · GPL-3+"),
            raster("neo", "Neo Zamonaviy", "Neo", "Armando H. Marroquin · GPL-3+ · pychess"),
            raster("pixel", "Piksel", "Pixel", "Colin M. L. Burnett · CC BY-SA 3.0 · Wikimedia Commons"),
            raster("governor", "Hokim", "Governor", "Armando H. Marroquin · GPL-3+ · pychess"),
            raster("kiwen-suwi", "Kiven Suvi", "Kiwen-Suwi", "Armando H. Marroquin · GPL-3+ · pychess"),
            raster("firi", "Firi", "Firi", "James Kilfiger · Public domain · pychess"),
            raster("fantasy", "Fantaziya", "Fantasy", "Maurizio Monge · GPL-3+ · pychess"),
            raster("chessnut", "Chessnut", "Chessnut", "Eric Bentzen · GPL-3+ · pychess"),
            vector("classic", "Klassik figuralar", std::nullopt, defaultCredit),
            vector("glass", "Şişa", glass, vectorCredit),
            vector("ice", "Muz kristal", ice, vectorCredit),
            vector("royal", "Qirollik", royal, vectorCredit),
            vector("neon", "Neon", neon, vectorCredit),
            vector("carved", "Oʻymakor yoğoç", carved, vectorCredit),
        };
    }();
    return sets;
}

QString kindName(PieceKind kind)
{
    QString name = qstr(toString(kind));
    // Raises the first letter to match the picture file names. The name must not be empty, since
    // its first character is accessed directly.
    name[0] = name[0].toUpper();
    return name;
}

} // namespace

const std::vector<PieceTheme>& PieceTheme::all()
{
    return catalogue();
}

std::optional<PieceTheme> PieceTheme::find(const QString& id)
{
    const auto& sets = all();
    // The match is exact, including case. The result is a copy, so callers may keep or change it
    // without touching the catalogue.
    const auto it = std::find_if(sets.begin(), sets.end(), [&](const PieceTheme& t) { return t.id == id; });
    return it == sets.end() ? std::nullopt : std::optional(*it);
}

const PieceTheme& PieceTheme::smooth()
{
    // Refers to the first catalogue entry, which must remain the smooth set because callers use it
    // as their fallback.
    return all()[0];
}

const PieceTheme& PieceTheme::classic()
{
    // Index 9 is the first entry after the nine raster sets. Adding a raster set means raising
    // this number too.
    return all()[9];
}

QString PieceTheme::displayName() const
{
    // Translated at call time because the catalogue is built only once and could not follow a
    // later change of language.
    return qstr(Localizer::translate(stdstr(nameKey)));
}

QString PieceTheme::attribution() const
{
    return qstr(Localizer::translate(stdstr(attributionKey)));
}

QString PieceTheme::defaultAttribution()
{
    return qstr(Localizer::translate(defaultCredit));
}

const QHash<QString, QRectF>& PieceTheme::rasterContentBoxes()
{
    static const QHash<QString, QRectF> boxes = [] {
        // Takes the left, top, right and bottom edges on a 300 unit square and returns fractions
        // of the side. For Neo, 74, 24, 226, 276 gives a width of 152/300, about 0.507, and a
        // height of 252/300, or 0.84.
        const auto box = [](double x0, double y0, double x1, double y1) {
            return QRectF(x0 / 300, y0 / 300, (x1 - x0) / 300, (y1 - y0) / 300);
        };
        return QHash<QString, QRectF>{
            {QStringLiteral("Chessnut"), box(27, 31, 273, 270)}, {QStringLiteral("Fantasy"), box(14, 15, 287, 291)},
            {QStringLiteral("Firi"), box(26, 27, 274, 272)},     {QStringLiteral("Governor"), box(19, 25, 281, 278)},
            {QStringLiteral("Kiwen-Suwi"), box(24, 17, 276, 273)}, {QStringLiteral("Neo"), box(74, 24, 226, 276)},
            {QStringLiteral("Pixel"), box(19, 19, 281, 281)},    {QStringLiteral("Smooth"), box(23, 14, 280, 287)},
            {QStringLiteral("Standard"), box(45, 32, 256, 268)},
        };
    }();
    return boxes;
}

RasterTransform PieceTheme::rasterTransform() const
{
    // Vector sets, and raster folders with no measured box, get the default transform.
    if (!subfolder)
        return {};
    const auto it = rasterContentBoxes().constFind(*subfolder);
    if (it == rasterContentBoxes().cend())
        return {};
    // Scales the longer side of the content to 0.88 of the square, so sets with different margins
    // come out equally large. Smooth measures 257 by 273 units, so its longer side is 0.91 and the
    // scale about 0.967.
    const double scale = 0.88 / std::max(it->width(), it->height());
    // The offsets are how far the scaled content's centre lies from the middle, positive to the
    // right and downwards. Smooth is centred at x 0.505, which gives about 0.005.
    return {scale, scale * (it->center().x() - 0.5), scale * (it->center().y() - 0.5)};
}

std::optional<QImage> PieceTheme::rasterImage(Piece piece, const QString& root) const
{
    if (!subfolder)
        return std::nullopt;
    // The path is root, set folder, colour folder, then the kind name without an extension, so a
    // white piece of Neo is looked for under Neo/White.
    const QString base = root + u'/' + *subfolder + u'/' +
                         (piece.color == PieceColor::white ? QStringLiteral("White") : QStringLiteral("Black")) + u'/' +
                         kindName(piece.kind);
    // Tried in this order, so a PNG wins over the other formats. A file that exists but cannot be
    // decoded is passed over for the next extension, and nullopt means that none could be read.
    for (const char* extension : {".png", ".webp", ".jpg"}) {
        const QString path = base + QLatin1String(extension);
        if (!QFile::exists(path))
            continue;
        QImageReader reader(path);
        QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    return std::nullopt;
}

} // namespace tolvera
