// Board themes, piece sets and the stored board settings.
#include "board/board_theme.h"
#include "board/piece_theme.h"
#include "board/theme_settings.h"
#include "core/localizer.h"

#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using namespace tolvera;

namespace {

// Gives a colour as text such as "#56C9A4 at 0.55". HexRgb leaves the alpha out, so it is appended
// with two decimals. The rounding also hides the small error QColor makes when it stores alpha as
// a 16-bit fraction, so the tables can hold plain decimals.
QString hexText(const QColor& c)
{
    return c.name(QColor::HexRgb).toUpper() + QStringLiteral(" at %1").arg(c.alphaF(), 0, 'f', 2);
}

} // namespace

TEST(BoardTheme, CatalogueOrderGroupsAndTextures)
{
    // Joins the ids into one string, so a single comparison covers membership, order and count,
    // and a failure prints the whole list.
    const auto ids = [](const std::vector<BoardTheme>& themes) {
        QStringList list;
        for (const auto& t : themes)
            list << t.id;
        return list.join(u' ');
    };
    EXPECT_EQ(ids(BoardTheme::colored()), "emerald ink walnut marble bluemarble green midnight contrast");
    EXPECT_EQ(ids(BoardTheme::textured()), "wood darkwood glass ice stone");
    // Eight coloured themes plus five textured ones. This is an ASSERT because front(), back() and
    // the index 6 below would be undefined on a shorter list.
    ASSERT_EQ(BoardTheme::all().size(), 13u);
    EXPECT_EQ(BoardTheme::all().front().id, "emerald");
    EXPECT_EQ(BoardTheme::all().back().id, "stone");
    // A set drops duplicates, so a size of 13 after the loop proves that no two themes share an
    // id. Stored settings look a theme up by id, so a duplicate would make one of the two
    // unreachable.
    std::set<QString> unique;
    for (const auto& t : BoardTheme::all()) {
        unique.insert(t.id);
        EXPECT_EQ(t.check, colorFromHex(0xE5484D, 1)) << t.id.toStdString();
        // Checked in both directions: the five named themes must have a texture and the other
        // eight must not.
        EXPECT_EQ(t.texture.has_value(), t.id == "wood" || t.id == "darkwood" || t.id == "glass" ||
                                             t.id == "ice" || t.id == "stone");
    }
    EXPECT_EQ(unique.size(), 13u);
    // Texture names are their own id space: darkwood draws "walnut" and stone draws "marble".
    EXPECT_EQ(BoardTheme::darkwood().texture, "walnut");
    EXPECT_EQ(BoardTheme::stone().texture, "marble");
    EXPECT_EQ(BoardTheme::wood().texture, "wood");
    EXPECT_EQ(BoardTheme::glass().nameKey, "Shisha");
    EXPECT_EQ(BoardTheme::darkwood().nameKey, "Yong'oq yog'och");
    // Midnight is the seventh entry, index 6, after emerald, ink, walnut, marble, bluemarble and
    // green. The named accessor and the catalogue must describe the same theme.
    EXPECT_EQ(BoardTheme::midnight(), BoardTheme::all()[6]);
    // Comparing addresses shows that the accessor hands out one lasting object and does not build
    // a new theme on each call.
    EXPECT_EQ(&BoardTheme::midnight(), &BoardTheme::midnight());
}

TEST(BoardTheme, ColoursFollowTheTable)
{
    // One expected theme, with its colours written in the form hexText() produces. An empty string
    // in the last two columns means the optional colour must be absent, not that it is
    // transparent.
    struct Row {
        const BoardTheme& theme;
        const char* light;
        const char* dark;
        const char* lastMove;
        const char* selection;
        const char* hint;
        const char* rim;
        const char* onLight; // empty: absent
        const char* onDark;
    };
    // A transparent rim is written as "#000000 at 0.00": the colour is present with zero alpha,
    // unlike the absent coordinate colours of ink, midnight and contrast.
    const Row rows[] = {
        {BoardTheme::emerald(), "#FFFFFF at 1.00", "#98E1C9 at 1.00", "#56C9A4 at 0.55", "#22B98C at 0.65",
         "#1A4D3B at 0.35", "#000000 at 0.00", "#5AA891 at 1.00", "#2B6554 at 1.00"},
        {BoardTheme::ink(), "#E9E4D8 at 1.00", "#4A6283 at 1.00", "#F2C14E at 0.55", "#5FD3B5 at 0.65",
         "#1B2433 at 0.28", "#000000 at 0.00", "", ""},
        {BoardTheme::green(), "#EEEED2 at 1.00", "#769656 at 1.00", "#F5F682 at 0.55", "#BACA44 at 0.70",
         "#000000 at 0.18", "#000000 at 0.00", "#769656 at 1.00", "#EEEED2 at 1.00"},
        {BoardTheme::midnight(), "#3A4050 at 1.00", "#1C1F27 at 1.00", "#7C5CFF at 0.45", "#5FD3B5 at 0.50",
         "#FFFFFF at 0.22", "#C9D1E0 at 0.90", "", ""},
        {BoardTheme::contrast(), "#FFFFFF at 1.00", "#3D5AFE at 1.00", "#FFD600 at 0.70", "#00E676 at 0.70",
         "#000000 at 0.45", "#FFFFFF at 0.80", "", ""},
        {BoardTheme::darkwood(), "#C9A06A at 1.00", "#452614 at 1.00", "#F2C14E at 0.50", "#5FD3B5 at 0.55",
         "#1A0C04 at 0.40", "#E8D2AE at 0.55", "#4A2A15 at 1.00", "#E2C392 at 1.00"},
        {BoardTheme::ice(), "#EAF6FD at 1.00", "#4A8FC4 at 1.00", "#FFB86B at 0.50", "#99DCEC at 0.85",
         "#000000 at 0.18", "#000000 at 0.00", "#3B7BB0 at 1.00", "#F0F9FF at 1.00"},
        {BoardTheme::stone(), "#EFECE6 at 1.00", "#2B4A41 at 1.00", "#E8C25A at 0.50", "#5FD3B5 at 0.55",
         "#10201B at 0.35", "#DCE8E2 at 0.50", "#2B4A41 at 1.00", "#E6EEE9 at 1.00"},
    };
    for (const Row& r : rows) {
        // Adds the theme's id to each failure message below, since the colour texts alone would
        // not tell which row failed.
        SCOPED_TRACE(r.theme.id.toStdString());
        EXPECT_EQ(hexText(r.theme.lightSquare), r.light);
        EXPECT_EQ(hexText(r.theme.darkSquare), r.dark);
        EXPECT_EQ(hexText(r.theme.lastMove), r.lastMove);
        EXPECT_EQ(hexText(r.theme.selection), r.selection);
        EXPECT_EQ(hexText(r.theme.moveHint), r.hint);
        EXPECT_EQ(hexText(r.theme.blackPieceRim), r.rim);
        // The optional is tested before it is read. An absent colour becomes an empty QString,
        // which compares equal to the "" in the table.
        EXPECT_EQ(r.theme.coordinateOnLight ? hexText(*r.theme.coordinateOnLight) : QString(), r.onLight);
        EXPECT_EQ(r.theme.coordinateOnDark ? hexText(*r.theme.coordinateOnDark) : QString(), r.onDark);
    }
    // Absent coordinate colours fall back to the other square's fill.
    EXPECT_EQ(BoardTheme::ink().coordinateColorOnLight(), BoardTheme::ink().darkSquare);
    EXPECT_EQ(BoardTheme::ink().coordinateColorOnDark(), BoardTheme::ink().lightSquare);
}

TEST(BoardTheme, ColorFromHexAndEqualityOverAllFields)
{
    const QColor c = colorFromHex(0xE5484D, 0.5);
    // An 8-bit channel widens to 16 bits without loss, because 255 * 257 = 65535, so 0xE5 reads
    // back as 229 / 255. The cast to float matches the precision the value is kept in; a plain
    // double would differ by more than EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(c.redF(), float(0xE5 / 255.0));
    EXPECT_DOUBLE_EQ(c.greenF(), float(0x48 / 255.0));
    EXPECT_DOUBLE_EQ(c.blueF(), float(0x4D / 255.0));
    // Alpha 0.5 has no exact 16-bit form, since 0.5 * 65535 = 32767.5, so it is compared with a
    // tolerance.
    EXPECT_NEAR(c.alphaF(), 0.5, 1e-4);

    BoardTheme copy = BoardTheme::emerald();
    EXPECT_EQ(copy, BoardTheme::emerald());
    // Equal themes must give equal hashes or lookups in a hash container would miss them. The
    // reverse is not checked, because different themes may share a hash.
    EXPECT_EQ(qHash(copy), qHash(BoardTheme::emerald()));
    // Changes one optional field from present to absent while the id stays "emerald". Equality
    // that looked at the id alone would miss it.
    copy.coordinateOnDark.reset();
    EXPECT_NE(copy, BoardTheme::emerald());
    copy = BoardTheme::emerald();
    // Same RGB as emerald's own hint, with alpha 0.36 in place of 0.35, so the comparison has to
    // take alpha into account as well.
    copy.moveHint = colorFromHex(0x1A4D3B, 0.36);
    EXPECT_NE(copy, BoardTheme::emerald());
    EXPECT_NE(BoardTheme::walnut(), BoardTheme::darkwood());
}

TEST(BoardTheme, TexturesLoadFromTheResourcesAndMissingOnesAreNotCached)
{
    // Each textured theme must find its picture in the program's resources, both at full size and
    // scaled down. ASSERT guards the optionals, since reading an empty one is undefined.
    for (const BoardTheme& theme : BoardTheme::textured()) {
        const auto image = theme.textureImage();
        ASSERT_TRUE(image.has_value()) << theme.id.toStdString();
        EXPECT_GE(image->width(), 256);
        EXPECT_FALSE(theme.textureSource().isEmpty());
        // A swatch's read comes at the swatch's size.
        const auto small = theme.textureImage(QSize(72, 72));
        ASSERT_TRUE(small.has_value()) << theme.id.toStdString();
        EXPECT_EQ(small->size(), QSize(72, 72));
    }
    // Wood does have a picture, so the empty result comes from the size alone: a default QSize is
    // invalid and must not be taken as a request for the full size.
    EXPECT_FALSE(BoardTheme::wood().textureImage(QSize()).has_value());
    // A theme without a texture gives an empty optional and an empty source, so callers can ask
    // any theme without checking its kind first.
    EXPECT_FALSE(BoardTheme::emerald().textureImage().has_value());
    EXPECT_TRUE(BoardTheme::emerald().textureSource().isEmpty());

    QTemporaryDir dir;
    // The cache is pointed at a folder that does not exist yet. Building it must not fail, and
    // each load from it gives an empty result.
    TextureCache cache(dir.path() + QStringLiteral("/BoardTextures"));
    EXPECT_FALSE(cache.load(QStringLiteral("wood")).has_value());
    EXPECT_FALSE(cache.load(QStringLiteral("wood")).has_value());
    // The folder appears later: the next request finds the picture.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("BoardTextures")));
    // The target comes from cache.path(), so the file lands exactly where the cache will look and
    // the test does not repeat the naming rule.
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/boards/wood.jpg"), cache.path(QStringLiteral("wood"))));
    EXPECT_TRUE(cache.load(QStringLiteral("wood")).has_value());
    // A file that is not a picture gives none.
    QFile bad(cache.path(QStringLiteral("ice")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a jpeg");
    // Closing flushes the bytes to disk before the cache opens the same file. Otherwise it might
    // see an empty file and the test would pass for the wrong reason.
    bad.close();
    EXPECT_FALSE(cache.load(QStringLiteral("ice")).has_value());

    // Only the most recently used pictures stay decoded: one used again keeps its picture, the
    // least recently used is decoded anew.
    static_assert(TextureCache::kept == 2);
    TextureCache boards(QStringLiteral(":/boards"));
    // cacheKey() identifies the decoded pixels: copies of one QImage share it and a new decode
    // gets another. Most recent first, the cache goes wood; ice, wood; then wood, ice after the
    // repeated request. Marble pushes out ice, wood is still a hit, and the last request has to
    // decode ice again under a new key.
    const qint64 wood = boards.load(QStringLiteral("wood"))->cacheKey();
    const qint64 ice = boards.load(QStringLiteral("ice"))->cacheKey();
    EXPECT_EQ(boards.load(QStringLiteral("wood"))->cacheKey(), wood);
    ASSERT_TRUE(boards.load(QStringLiteral("marble")).has_value());
    EXPECT_EQ(boards.load(QStringLiteral("wood"))->cacheKey(), wood);
    EXPECT_NE(boards.load(QStringLiteral("ice"))->cacheKey(), ice);
}

// The board resources other parts of the program load by name.
TEST(BoardResources, SoundsAndImagesAreThere)
{
    for (const char* name :
         {"move", "capture", "castle", "check", "promotion", "gameOver", "illegal", "great", "brilliant"}) {
        QFile file(QStringLiteral(":/sounds/%1.wav").arg(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        // These checks rely on the plain WAV layout, where a 44-byte header is followed by the
        // samples. The size is asserted before the bytes are indexed.
        const QByteArray header = file.read(44);
        ASSERT_EQ(header.size(), 44) << name;
        EXPECT_TRUE(header.startsWith("RIFF") && header.mid(8, 4) == "WAVE") << name;
        // WAV numbers are little-endian. The quint8 casts keep bytes above 127 from turning
        // negative, which would fill the upper bits of the result.
        const auto u16 = [&](int at) { return quint8(header[at]) | quint8(header[at + 1]) << 8; };
        // Joins two 16-bit halves, the low one first. The cast to quint32 comes before the shift,
        // so a high half with its top bit set does not overflow a signed int.
        const auto u32 = [&](int at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
        EXPECT_EQ(u16(22), 1) << name << ": mono";
        // Offset 28 holds the bytes played per second, so sample bytes divided by it give the
        // length: 22050 bytes at 44100 per second last 0.5 s. The division is in doubles, so a
        // rate of zero gives infinity or NaN and fails a bound below instead of crashing.
        const double seconds = double(file.size() - 44) / double(u32(28));
        EXPECT_GT(seconds, 0.01) << name;
        EXPECT_LT(seconds, 1.5) << name;
    }
    for (const char* name : {"AppLogo", "AppIcon", "CoachAvatar"}) {
        const QImage image(QStringLiteral(":/images/%1.png").arg(QLatin1String(name)));
        // A missing or undecodable picture yields a null QImage of width 0, so the size check that
        // follows can run without a guard.
        EXPECT_FALSE(image.isNull()) << name;
        EXPECT_GE(image.width(), 256) << name;
    }
}

TEST(PieceTheme, CatalogueOrderKindsAndStyles)
{
    const auto& sets = PieceTheme::all();
    ASSERT_EQ(sets.size(), 15u);
    QStringList ids;
    for (const auto& s : sets)
        ids << s.id;
    EXPECT_EQ(ids.join(u' '), "smooth standard neo pixel governor kiwen-suwi firi fantasy chessnut classic glass ice "
                              "royal neon carved");
    EXPECT_EQ(PieceTheme::smooth().id, "smooth");
    EXPECT_EQ(PieceTheme::classic().id, "classic");
    // The position in the catalogue decides the kind: indexes 0 to 8 have a picture folder, 10 to
    // 14 have a vector style, and classic at index 9 has neither. A set inserted in the middle
    // shifts these limits.
    for (size_t i = 0; i < sets.size(); ++i) {
        SCOPED_TRACE(sets[i].id.toStdString());
        EXPECT_EQ(sets[i].subfolder.has_value(), i < 9);
        EXPECT_EQ(sets[i].vectorStyle.has_value(), i >= 10);
        EXPECT_FALSE(sets[i].attributionKey.isEmpty());
    }
    // The folder is spelled with capitals while the id is "kiwen-suwi", so a folder name cannot be
    // derived from the id.
    EXPECT_EQ(sets[5].subfolder, "Kiwen-Suwi");
    EXPECT_EQ(sets[14].nameKey, "Oʻymakor yoğoç");
    // The five recoloured sets share one credit line that names the vector pieces' artist.
    EXPECT_TRUE(sets[10].attributionKey.endsWith(" asosida, CC BY-SA 3.0"));
    EXPECT_EQ(sets[10].attributionKey, sets[14].attributionKey);
    EXPECT_TRUE(sets[9].attributionKey.endsWith(" litsenziyasi asosida."));
    // Raster credits: artist, licence and source joined by " · ".
    EXPECT_EQ(sets[3].attributionKey.count(QStringLiteral(" · ")), 2);

    // Only the ice and neon sides glow.
    for (const auto& s : sets) {
        // Raster sets and classic carry no vector style, and reading the empty optional would be
        // undefined.
        if (!s.vectorStyle)
            continue;
        // Both directions are checked for both colours: ice and neon must glow, and glass, royal
        // and carved must not.
        const bool glows = s.id == "ice" || s.id == "neon";
        EXPECT_EQ(s.vectorStyle->white.glow.has_value(), glows) << s.id.toStdString();
        EXPECT_EQ(s.vectorStyle->black.glow.has_value(), glows) << s.id.toStdString();
        EXPECT_EQ(s.vectorStyle->white.body.size(), 2u);
    }
    const PieceVectorStyle neon = *PieceTheme::find("neon")->vectorStyle;
    EXPECT_EQ(neon.black.outline, QColor(192, 132, 255));
    EXPECT_EQ(neon.black.detail, QColor(255, 122, 217));
    const PieceVectorStyle glass = *PieceTheme::find("glass")->vectorStyle;
    EXPECT_NEAR(glass.white.body[0].alphaF(), 0.95, 1e-4);
    EXPECT_EQ(glass.white.detail, QColor(Qt::white));
}

// Unlike BoardTheme, which compares all its fields, a piece set equals any other with the same id.
// Code that must notice a changed style or name cannot rely on this comparison.
TEST(PieceTheme, IdentityIsTheIdAlone)
{
    PieceTheme a = *PieceTheme::find("glass");
    PieceTheme b = a;
    // The copy's style and name now differ from the original, and only the id is still the same.
    // The hash has to ignore these fields too, or equal sets would land in different buckets.
    b.vectorStyle->white.outline = Qt::red;
    b.nameKey = "other";
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, PieceTheme::classic());
}

TEST(PieceTheme, RasterTransformCentresTheContentBox)
{
    // The expected scale is 0.88 divided by the box's share of a 300-unit side. For pixel that is
    // 0.88 / 0.8733, about 1.0076; for neo it is 0.88 / 0.84, about 1.0476. A narrower box is
    // enlarged more.
    const RasterTransform pixel = PieceTheme::find("pixel")->rasterTransform();
    EXPECT_NEAR(pixel.scale, 0.88 / (262.0 / 300.0), 1e-9);
    EXPECT_NEAR(pixel.x, 0, 1e-12);
    EXPECT_NEAR(pixel.y, 0, 1e-12);
    // Classic has no picture folder and gets the identity transform, so callers can apply the
    // result to any set. The extra parentheses keep the commas in the braces from splitting the
    // macro's arguments.
    EXPECT_EQ(PieceTheme::classic().rasterTransform(), (RasterTransform{1, 0, 0}));
    const RasterTransform neo = PieceTheme::find("neo")->rasterTransform();
    EXPECT_NEAR(neo.scale, 0.88 / (252.0 / 300.0), 1e-9);
    // A box centred at 150 of 300 sits in the middle already, so the offset comes to zero at any
    // scale.
    EXPECT_NEAR(neo.y, neo.scale * (150.0 / 300.0 - 0.5), 1e-12);
    // Nine boxes, the same number as the sets with a picture folder. A new raster set needs a box
    // as well.
    EXPECT_EQ(PieceTheme::rasterContentBoxes().size(), 9);
}

TEST(ThemeNames, FollowTheInterfaceLanguage)
{
    // The language is shared by the whole process, so it is saved here and put back at the end.
    // The checks between are EXPECTs: a failed ASSERT would return early and leave later tests in
    // the wrong language.
    const AppLanguage before = Localizer::language();
    Localizer::setLanguage(AppLanguage::ru);
    EXPECT_EQ(BoardTheme::contrast().displayName(), "Высокий контраст");
    EXPECT_EQ(PieceTheme::find("standard")->displayName(), "Стандартные 3D");
    EXPECT_EQ(PieceTheme::find("carved")->displayName(), "Резное дерево");
    EXPECT_EQ(PieceTheme::smooth().displayName(), "Гладкие");
    EXPECT_EQ(PieceTheme::find("governor")->displayName(), "Губернатор");
    // The classic set has its own name, apart from the classical time control.
    EXPECT_EQ(PieceTheme::classic().displayName(), "Классические");
    EXPECT_EQ(Localizer::translate("Klassik"), "Классика");
    // The same theme objects now answer in another language, so names have to be looked up on each
    // call and not stored in the theme.
    Localizer::setLanguage(AppLanguage::en);
    EXPECT_EQ(PieceTheme::classic().displayName(), "Classic");
    EXPECT_EQ(Localizer::translate("Klassik"), "Classical");
    EXPECT_EQ(BoardTheme::contrast().displayName(), "High contrast");
    EXPECT_EQ(BoardTheme::stone().displayName(), "Stone");
    EXPECT_EQ(PieceTheme::find("carved")->displayName(), "Carved wood");
    // A credit line the catalogue does not hold comes back as it is.
    EXPECT_EQ(PieceTheme::find("fantasy")->attribution(), "Maurizio Monge · GPL-3+ · pychess");
    // The sentences around the vector artist's name read in the interface language.
    EXPECT_EQ(PieceTheme::find("glass")->attribution(), "After Colin M. L. Burnett, CC BY-SA 3.0");
    EXPECT_EQ(PieceTheme::defaultAttribution(),
              "Vector pieces by Colin M. L. Burnett, from Wikimedia Commons, under the CC BY-SA 3.0 licence.");
    Localizer::setLanguage(AppLanguage::ru);
    EXPECT_TRUE(PieceTheme::find("ice")->attribution().startsWith(QString::fromUtf8("По работе")));
    Localizer::setLanguage(AppLanguage::uz);
    EXPECT_EQ(BoardTheme::walnut().displayName(), "Yonğoq");
    EXPECT_TRUE(PieceTheme::defaultAttribution().endsWith(" litsenziyasi asosida."));
    Localizer::setLanguage(before);
}

// Gives each test its own temporary folder, removed with the fixture, so no stored setting passes
// from one test to another or touches the user's own.
class ThemeSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // The path depends on m_files, so it changes with each writeIni(). Call it after writing, not
    // before; until the first write it names a settings0.ini that does not exist.
    QString ini() const { return m_dir.filePath(QStringLiteral("settings%1.ini").arg(m_files)); }

    // Writes raw INI lines, as the file would hold them after a hand edit or another version, to a
    // new file each time: QSettings caches a file it has read and may miss a rewrite of equal size.
    void writeIni(const QByteArray& lines)
    {
        // Counted up before the path is built, so the file written here is the one ini() names for
        // the caller afterwards.
        ++m_files;
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Keys without a group belong to the [General] section in QSettings' INI format. The file
        // is closed when f goes out of scope, so the lines are on disk before a reader opens them.
        f.write("[General]\n" + lines);
    }

    QTemporaryDir m_dir;
    int m_files = 0;
};

TEST_F(ThemeSettingsTest, FreshDefaults)
{
    // No file has been written, so every value read here is a built-in default.
    Settings settings(ini());
    const ThemeSettings theme(settings);
    EXPECT_EQ(theme.boardTheme().id, "emerald");
    EXPECT_EQ(theme.pieceTheme().id, "smooth");
    EXPECT_TRUE(theme.premoveEnabled());
    EXPECT_TRUE(theme.showsLegalMoves());
    // These names are what settings files on disk contain. Changing one would make values stored
    // earlier unreachable and bring the default back.
    EXPECT_EQ(ThemeSettings::premoveEnabledKey, "chess.settings.premoveEnabled");
    EXPECT_EQ(ThemeSettings::showsLegalMovesKey, "chess.settings.showsLegalMoves");
}

TEST_F(ThemeSettingsTest, StoredIdsLookUpInTheirOwnCatalogue)
{
    struct Case {
        const char* boardStored;
        const char* board;
        const char* pieceStored;
        const char* piece;
    };
    // Ids match exactly, without trimming: "stone " with a trailing space falls back to emerald.
    // The two settings fall back separately, so neon in that row is still honoured.
    const Case cases[] = {
        {"midnight", "midnight", "Smooth", "smooth"}, // case counts
        {"glass", "glass", "glass", "glass"},         // same id, two catalogues
        {"Midnight", "emerald", "wood", "smooth"},    // a board id is no piece set
        {"", "emerald", "", "smooth"},
        {"stone ", "emerald", "neon", "neon"},
        {"wood", "wood", "classic", "classic"}, // renaming a set keeps its stored id
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boardStored);
        // Starts each case on a new empty file, so an id stored by the case before cannot be read
        // here.
        writeIni("");
        Settings settings(ini());
        settings.setText(ThemeSettings::boardThemeKey, QString::fromUtf8(c.boardStored));
        settings.setText(ThemeSettings::pieceThemeKey, QString::fromUtf8(c.pieceStored));
        const ThemeSettings theme(settings);
        EXPECT_EQ(theme.boardTheme().id, c.board);
        EXPECT_EQ(theme.pieceTheme().id, c.piece);
    }
}

// Premoves need a value that reads as true, such as "true", "yes" or "2", and anything else turns
// them off. Legal moves go off only for the word "false", in small or capital letters, so "0",
// "NO" and "maybe" leave them on.
TEST_F(ThemeSettingsTest, BooleanRulesDifferBetweenTheTwoFlags)
{
    struct Case {
        QByteArray stored; // raw INI value
        bool premove;
        bool legalMoves;
    };
    // "@Invalid()" is how QSettings writes an invalid value. The key is present, so premoves read
    // as off, although a missing key would give the default of on.
    const Case cases[] = {
        {"NO", false, true},    {"false", false, false}, {"true", true, true},  {"FALSE", false, false},
        {"0", false, true},     {"2", true, true},       {"yes", true, true},   {"maybe", false, true},
        {"@Invalid()", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // One raw text goes under both keys, so a difference in the results comes from the two
        // rules and not from the input.
        writeIni("chess.settings.premoveEnabled=" + c.stored + "\nchess.settings.showsLegalMoves=" + c.stored + "\n");
        Settings settings(ini());
        const ThemeSettings theme(settings);
        EXPECT_EQ(theme.premoveEnabled(), c.premove);
        EXPECT_EQ(theme.showsLegalMoves(), c.legalMoves);
    }
}

TEST_F(ThemeSettingsTest, WritesAreReadBackAtOnceAndSurviveTheFile)
{
    {
        Settings settings(ini());
        ThemeSettings theme(settings);
        theme.setPieceTheme(*PieceTheme::find("neon"));
        // Read before sync(), so a written value must be visible at once and not only after the
        // file is saved.
        EXPECT_EQ(theme.pieceTheme().id, "neon");
        theme.setBoardTheme(BoardTheme::darkwood());
        theme.setPremoveEnabled(false);
        theme.setShowsLegalMoves(false);
        EXPECT_FALSE(theme.premoveEnabled());
        EXPECT_FALSE(theme.showsLegalMoves());
        // Pushes the values to the file, and the end of the block then destroys this writer, so
        // the reader below starts without its state.
        settings.sync();
    }
    // A fresh reader of the same INI file sees the texts "false" as booleans.
    Settings reopened(ini());
    const ThemeSettings theme(reopened);
    EXPECT_EQ(theme.boardTheme().id, "darkwood");
    EXPECT_EQ(theme.pieceTheme().id, "neon");
    EXPECT_FALSE(theme.premoveEnabled());
    EXPECT_FALSE(theme.showsLegalMoves());
    // Reads through plain QSettings to show that the id is stored as ordinary text under the
    // public key, not in a form only Settings understands.
    QSettings raw(ini(), QSettings::IniFormat);
    EXPECT_EQ(raw.value(ThemeSettings::boardThemeKey).toString(), "darkwood");
}
