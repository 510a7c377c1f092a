/*
 * Defines the fixed set of board themes, loads their pictures and picks cursor colours that stand
 * out on both squares. The themes are built once, on first use, and the lists and named accessors
 * return references into that one catalogue. Pictures are found through the shared TextureCache:
 * load keeps what it decodes, while loadScaled decodes anew on each call. The cursor colours are
 * worked out from the theme's square colours by contrastRatio.
 */
#include "board_theme.h"

#include "common/text.h"
#include "core/localizer.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace tolvera {

// For 0xE5484D the bytes are 229, 72 and 77, giving about 0.898, 0.282 and 0.302. Bits above the
// low 24 are masked away.
QColor colorFromHex(quint32 hex, double opacity)
{
    return QColor::fromRgbF(float(((hex >> 16) & 0xFF) / 255.0), float(((hex >> 8) & 0xFF) / 255.0),
                            float((hex & 0xFF) / 255.0), float(opacity));
}

namespace {

// Undoes the sRGB curve for each channel before weighting, because luminance adds up only in
// linear light. The weights sum to 1, so black gives 0 and white 1. Opacity plays no part.
double relativeLuminance(const QColor& color)
{
    const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = color.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

const QColor cursorInk = QColor::fromRgbF(0.06f, 0.07f, 0.09f);
const QColor cursorPaper = QColor::fromRgbF(1, 1, 1);

// The worst contrast of a colour against the two squares.
double worstOnSquares(const QColor& color, const BoardTheme& theme)
{
    return std::min(contrastRatio(color, theme.lightSquare), contrastRatio(color, theme.darkSquare));
}

// A valid colour with zero opacity, unlike a default QColor, which is invalid. Themes without a
// rim get this one.
const QColor clear = QColor::fromRgbF(0, 0, 0, 0);

// Lets a table row write {0x56C9A4, 0.55}, or just {0xFFFFFF} for full opacity. The implicit
// conversion allows direct assignment to QColor fields.
struct Hex {
    quint32 rgb;
    double opacity = 1.0;
    operator QColor() const { return colorFromHex(rgb, opacity); }
};

BoardTheme make(const char* id, const char* nameKey, Hex light, Hex dark, Hex lastMove, Hex selection, Hex moveHint,
                std::optional<QColor> rim, std::optional<Hex> onLight, std::optional<Hex> onDark,
                const char* texture = nullptr)
{
    BoardTheme t;
    t.id = QString::fromUtf8(id);
    t.nameKey = QString::fromUtf8(nameKey);
    t.lightSquare = light;
    t.darkSquare = dark;
    t.lastMove = lastMove;
    t.selection = selection;
    t.moveHint = moveHint;
    // The check colour is the same for every theme, so it is not a parameter.
    t.check = colorFromHex(0xE5484D);
    t.blackPieceRim = rim.value_or(clear);
    // A coordinate colour left unset stays empty in the theme, and its getter then falls back to
    // the opposite square's colour.
    if (onLight)
        t.coordinateOnLight = QColor(*onLight);
    if (onDark)
        t.coordinateOnDark = QColor(*onDark);
    // This is the picture's file name without folder or extension, and it may differ from the
    // theme's id: "darkwood" uses "walnut".
    if (texture)
        t.texture = QString::fromUtf8(texture);
    return t;
}

constexpr std::nullopt_t none = std::nullopt;

struct Catalogue {
    std::vector<BoardTheme> colored;
    std::vector<BoardTheme> textured;
    std::vector<BoardTheme> all;
};

const Catalogue& catalogue()
{
    // A function-local static: built once, safe on first use from any thread.
    static const Catalogue c = [] {
        Catalogue c;
        // The order matters, because the named accessors pick themes by position. A theme inserted
        // before "ink" would make ink() return the newcomer, so add new ones at the end or
        // renumber the accessors.
        c.colored = {
            make("emerald", "Brend Yashil", {0xFFFFFF}, {0x98E1C9}, {0x56C9A4, 0.55}, {0x22B98C, 0.65},
                 {0x1A4D3B, 0.35}, none, Hex{0x5AA891}, Hex{0x2B6554}),
            make("ink", "Siyoh", {0xE9E4D8}, {0x4A6283}, {0xF2C14E, 0.55}, {0x5FD3B5, 0.65}, {0x1B2433, 0.28}, none,
                 none, none),
            make("walnut", "Yong'oq", {0xEDD9B7}, {0xA0714D}, {0xC9E265, 0.55}, {0x7FC8F8, 0.6}, {0x3A2414, 0.3},
                 none, none, none),
            make("marble", "Marmar", {0xF3F2EE}, {0x9EA7B3}, {0xFF9F6E, 0.5}, {0x6C8EF5, 0.55}, {0x262B33, 0.25},
                 none, none, none),
            make("bluemarble", "Moviy marmar", {0xDCE6EC}, {0x7A9BB6}, {0xF2C14E, 0.55}, {0x5FD3B5, 0.6},
                 {0x1B2433, 0.25}, none, Hex{0x5F84A3}, Hex{0xE4EEF4}),
            make("green", "Klassik yashil", {0xEEEED2}, {0x769656}, {0xF5F682, 0.55}, {0xBACA44, 0.7},
                 {0x000000, 0.18}, none, Hex{0x769656}, Hex{0xEEEED2}),
            make("midnight", "Tun", {0x3A4050}, {0x1C1F27}, {0x7C5CFF, 0.45}, {0x5FD3B5, 0.5}, {0xFFFFFF, 0.22},
                 colorFromHex(0xC9D1E0, 0.9), none, none),
            make("contrast", "Yuqori kontrast", {0xFFFFFF}, {0x3D5AFE}, {0xFFD600, 0.7}, {0x00E676, 0.7},
                 {0x000000, 0.45}, colorFromHex(0xFFFFFF, 0.8), none, none),
        };
        // Positions matter here too. Textured themes still need both square colours, since the
        // cursor contrast is computed from them.
        c.textured = {
            make("wood", "Yog'och", {0xE6C391}, {0x8E5630}, {0xF7E26B, 0.5}, {0x9BE15D, 0.55}, {0x2B1608, 0.35},
                 none, Hex{0x7A4824}, Hex{0xF3DDB5}, "wood"),
            make("darkwood", "Yong'oq yog'och", {0xC9A06A}, {0x452614}, {0xF2C14E, 0.5}, {0x5FD3B5, 0.55},
                 {0x1A0C04, 0.4}, colorFromHex(0xE8D2AE, 0.55), Hex{0x4A2A15}, Hex{0xE2C392}, "walnut"),
            make("glass", "Shisha", {0xE6F1F6}, {0x457A90}, {0xFFD66B, 0.5}, {0x7CF0D0, 0.55}, {0x0B2A38, 0.35},
                 none, Hex{0x3D6E84}, Hex{0xE6F4FA}, "glass"),
            make("ice", "Muz", {0xEAF6FD}, {0x4A8FC4}, {0xFFB86B, 0.5}, {0x99DCEC, 0.85}, {0x000000, 0.18}, none,
                 Hex{0x3B7BB0}, Hex{0xF0F9FF}, "ice"),
            make("stone", "Marmar tosh", {0xEFECE6}, {0x2B4A41}, {0xE8C25A, 0.5}, {0x5FD3B5, 0.55},
                 {0x10201B, 0.35}, colorFromHex(0xDCE8E2, 0.5), Hex{0x2B4A41}, Hex{0xE6EEE9}, "marble"),
        };
        // Holds copies, coloured themes first, so "wood" sits at index 8 here but at 0 in
        // textured.
        c.all = c.colored;
        c.all.insert(c.all.end(), c.textured.begin(), c.textured.end());
        return c;
    }();
    return c;
}

} // namespace

const std::vector<BoardTheme>& BoardTheme::colored() { return catalogue().colored; }
const std::vector<BoardTheme>& BoardTheme::textured() { return catalogue().textured; }
const std::vector<BoardTheme>& BoardTheme::all() { return catalogue().all; }

// Matches the id exactly, including case, and returns a copy. An unknown id gives no value, so the
// caller chooses the fallback.
std::optional<BoardTheme> BoardTheme::find(const QString& id)
{
    const auto& themes = all();
    const auto it = std::find_if(themes.begin(), themes.end(), [&](const BoardTheme& t) { return t.id == id; });
    return it == themes.end() ? std::nullopt : std::optional(*it);
}

const BoardTheme& BoardTheme::emerald() { return colored()[0]; }
const BoardTheme& BoardTheme::ink() { return colored()[1]; }
const BoardTheme& BoardTheme::walnut() { return colored()[2]; }
const BoardTheme& BoardTheme::marble() { return colored()[3]; }
const BoardTheme& BoardTheme::bluemarble() { return colored()[4]; }
const BoardTheme& BoardTheme::green() { return colored()[5]; }
const BoardTheme& BoardTheme::midnight() { return colored()[6]; }
const BoardTheme& BoardTheme::contrast() { return colored()[7]; }
// Counting starts again at 0, because these index the textured list.
const BoardTheme& BoardTheme::wood() { return textured()[0]; }
const BoardTheme& BoardTheme::darkwood() { return textured()[1]; }
const BoardTheme& BoardTheme::glass() { return textured()[2]; }
const BoardTheme& BoardTheme::ice() { return textured()[3]; }
const BoardTheme& BoardTheme::stone() { return textured()[4]; }

QString BoardTheme::displayName() const
{
    return qstr(Localizer::translate(stdstr(nameKey)));
}

std::optional<QImage> BoardTheme::textureImage() const
{
    return texture ? loadTexture(*texture) : std::nullopt;
}

std::optional<QImage> BoardTheme::textureImage(QSize size) const
{
    return texture ? TextureCache::shared().loadScaled(*texture, size) : std::nullopt;
}

QUrl BoardTheme::textureSource() const
{
    // Only a look for the file: QML's Image decodes the picture itself, off the main thread.
    if (!texture || !QFile::exists(TextureCache::shared().path(*texture)))
        return {};
    // The cache path already starts with a colon, so ":/boards/wood.jpg" becomes
    // "qrc:/boards/wood.jpg". This relies on the shared cache's folder being a resource path.
    return QUrl(QStringLiteral("qrc") + TextureCache::shared().path(*texture));
}

std::optional<QImage> BoardTheme::loadTexture(const QString& name)
{
    return TextureCache::shared().load(name);
}

// m_images and m_used must hold the same names, so each is changed together with the other. Failed
// reads return before any eviction, so a missing or undecodable picture does not push out a good
// one.
std::optional<QImage> TextureCache::load(const QString& name)
{
    if (const auto it = m_images.constFind(name); it != m_images.cend()) {
        // A hit moves the name to the end: after [wood, glass], loading wood leaves [glass, wood].
        m_used.move(m_used.indexOf(name), m_used.size() - 1);
        return *it;
    }
    const QString file = path(name);
    if (!QFile::exists(file))
        return std::nullopt;
    QImageReader reader(file);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // Makes room before inserting. With two kept and [glass, wood] in use, loading ice drops glass
    // and ends with [wood, ice].
    while (m_used.size() >= kept)
        m_images.remove(m_used.takeFirst());
    m_images.insert(name, image);
    m_used.append(name);
    return image;
}

std::optional<QImage> TextureCache::loadScaled(const QString& name, QSize size) const
{
    // True if either side is zero or negative, which includes a default QSize.
    if (size.isEmpty())
        return std::nullopt;
    QImageReader reader(path(name));
    // The picture is decoded at that size, not read whole and then shrunk.
    reader.setScaledSize(size);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

TextureCache& TextureCache::shared()
{
    static TextureCache cache(QStringLiteral(":/boards"));
    return cache;
}

// Equal themes must hash alike, so this uses the same fields that operator== compares.
size_t qHash(const BoardTheme& t, size_t seed) noexcept
{
    // Mixes the 8-bit colour with bits of the 16-bit channels, so finer differences also reach the
    // hash.
    const auto color = [](const QColor& c) { return c.rgba64().toArgb32() ^ (quint64(c.rgba64()) >> 7); };
    // Adding 1 keeps a present colour whose hash is 0 apart from an absent one.
    const auto optionalColor = [&](const std::optional<QColor>& c) { return c ? color(*c) + 1 : 0; };
    // The texture's presence is hashed separately, so an empty name and no texture differ.
    return qHashMulti(seed, t.id, t.nameKey, color(t.lightSquare), color(t.darkSquare), color(t.lastMove),
                      color(t.selection), color(t.moveHint), color(t.check), color(t.blackPieceRim),
                      optionalColor(t.coordinateOnLight), optionalColor(t.coordinateOnDark),
                      t.texture.value_or(QString()), t.texture.has_value());
}

// The order of the arguments does not matter. White on black gives 1.05 / 0.05 = 21 and equal
// colours give 1. The 0.05 also keeps the divisor above zero for black.
double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// On emerald, white scores 1 against the white square, while ink scores at least about 12 on both,
// so the ring is ink. A tie goes to ink.
QColor BoardTheme::cursorRing() const
{
    // Ink or white, whichever stands out more against the nearer of the two squares.
    return worstOnSquares(cursorInk, *this) >= worstOnSquares(cursorPaper, *this) ? cursorInk : cursorPaper;
}

QColor BoardTheme::cursorLining() const
{
    // A picture's grain strays from its two nominal colours: it always gets the lining.
    if (!texture && worstOnSquares(cursorRing(), *this) >= 3.0)
        return QColor::fromRgbF(0, 0, 0, 0);
    // The lining is whichever of the two colours the ring did not take. Comparing with cursorInk
    // works because cursorRing returns one of these two constants unchanged.
    return cursorRing() == cursorInk ? cursorPaper : cursorInk;
}

} // namespace tolvera

#include "moc_board_theme.cpp"
