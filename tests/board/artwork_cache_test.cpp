// Baking piece artwork: every set and piece, fallbacks, keys, prewarm and the QML image provider.
#include "board/artwork_cache.h"
#include "board/theme_settings.h"
#include "common/settings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <utility>

using namespace tolvera;

namespace {

// Share of pixels that carry ink.
double coverage(const QImage& image)
{
    qint64 inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += qAlpha(image.pixel(x, y)) > 16;
    return double(inked) / double(image.width() * image.height());
}

// Bounds of the pixels with ink, leaving out the faintest antialiasing and shadow tails.
QRect inkBounds(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 8)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Ink on the outermost row or column: the artwork ran into its frame and is cut there.
bool touchesFrame(const QImage& image, const QRect& ink)
{
    return !image.rect().adjusted(1, 1, -1, -1).contains(ink);
}

std::string describe(const QRect& ink)
{
    return QStringLiteral("ink %1,%2 to %3,%4").arg(ink.left()).arg(ink.top()).arg(ink.right()).arg(ink.bottom()).toStdString();
}

std::vector<Piece> allPieces()
{
    std::vector<Piece> pieces;
    for (const PieceColor c : allPieceColors)
        for (const PieceKind k : allPieceKinds)
            pieces.push_back({c, k});
    return pieces;
}

} // namespace

TEST(PieceArtwork, VectorPiecesMatchAFullSvgRenderer)
{
    const auto& drawings = *PieceArtwork::vectorDrawings();
    ASSERT_EQ(drawings.size(), 12u);
    for (const Piece piece : allPieces()) {
        SCOPED_TRACE(PieceArtwork::vectorFileName(piece).toStdString());
        QImage ours(90, 90, QImage::Format_ARGB32_Premultiplied), reference(ours.size(), ours.format());
        ours.fill(Qt::transparent);
        reference.fill(Qt::transparent);
        {
            QPainter p(&ours);
            drawings.at(piece).draw(p, QRectF(0, 0, 90, 90));
            QSvgRenderer renderer(QStringLiteral(":/pieces/") + PieceArtwork::vectorFileName(piece));
            ASSERT_TRUE(renderer.isValid());
            QPainter r(&reference);
            renderer.render(&r, QRectF(0, 0, 90, 90));
        }
        // Same ink in the same places: a path cut short would leave whole areas out.
        double difference = 0;
        for (int y = 0; y < 90; ++y) {
            for (int x = 0; x < 90; ++x) {
                const QColor a = ours.pixelColor(x, y), b = reference.pixelColor(x, y);
                difference += std::abs(a.alphaF() - b.alphaF()) + std::abs(a.lightnessF() - b.lightnessF()) * a.alphaF();
            }
        }
        EXPECT_LT(difference / (90 * 90), 0.02);
        EXPECT_GT(coverage(ours), 0.15);
    }
}

TEST(PieceImageCache, BakesEveryPieceOfEverySet)
{
    PieceImageCache cache;
    for (const PieceTheme& set : PieceTheme::all()) {
        for (const Piece piece : allPieces()) {
            SCOPED_TRACE(PieceImageCache::bakedKey(piece, set, BoardTheme::stone().blackPieceRim).toStdString());
            EXPECT_EQ(cache.rasterImage(piece, set).has_value(), set.subfolder.has_value());
            const auto image = cache.bakedImage(piece, set, PieceImageCache::rimColor(piece, BoardTheme::stone()));
            ASSERT_TRUE(image.has_value());
            EXPECT_EQ(image->size(), QSize(320, 320));
            EXPECT_EQ(image->devicePixelRatio(), 2.0);
            EXPECT_TRUE(image->hasAlphaChannel());
            const double ink = coverage(*image);
            EXPECT_GT(ink, 0.08);
            EXPECT_LT(ink, 0.9);
            // Corners stay transparent: the piece is centred, not a filled square.
            EXPECT_EQ(qAlpha(image->pixel(0, 0)), 0);
            // Glow, rim and shadow included, nothing reaches the square's edge.
            EXPECT_FALSE(touchesFrame(*image, inkBounds(*image))) << describe(inkBounds(*image));
        }
    }
    // Fifteen sets leave only the latest looks: the first set's went first.
    EXPECT_EQ(cache.bakedCount(), PieceImageCache::bakedLimit);
    const Piece blackKing{PieceColor::black, PieceKind::king};
    const QColor rim = PieceImageCache::rimColor(blackKing, BoardTheme::stone());
    EXPECT_FALSE(cache.isBaked(blackKing, PieceTheme::all().front(), rim));
    EXPECT_TRUE(cache.isBaked(blackKing, PieceTheme::all().back(), rim));
    EXPECT_TRUE(cache.bakedImage(blackKing, PieceTheme::all().front(), rim).has_value()) << "baked again when asked";
}

TEST(PieceArtwork, RasterPicturesAreWholeAndCentred)
{
    int pictures = 0;
    for (const PieceTheme& set : PieceTheme::all()) {
        if (!set.subfolder)
            continue;
        for (const Piece piece : allPieces()) {
            SCOPED_TRACE(set.subfolder->toStdString() + ' ' + std::string(toString(piece.color)) + ' ' +
                         std::string(toString(piece.kind)));
            const auto image = set.rasterImage(piece);
            ASSERT_TRUE(image.has_value());
            ++pictures;
            const QRect ink = inkBounds(*image);
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_FALSE(touchesFrame(*image, ink)) << describe(ink);
            // These four are drawn symmetric, so one cut straight down a side no longer sits in the
            // middle: its clear margins on the left and right differ.
            if (piece.kind == PieceKind::king || piece.kind == PieceKind::queen || piece.kind == PieceKind::rook ||
                piece.kind == PieceKind::pawn) {
                const int right = image->width() - 1 - ink.right();
                EXPECT_LE(std::abs(ink.left() - right), image->width() / 40) << describe(ink);
            }
        }
    }
    EXPECT_EQ(pictures, 9 * 12);
}

TEST(PieceImageCache, KeysAndRims)
{
    const Piece whitePawn{PieceColor::white, PieceKind::pawn};
    const Piece blackQueen{PieceColor::black, PieceKind::queen};
    const QColor clear = QColor::fromRgbF(0, 0, 0, 0);
    EXPECT_EQ(PieceImageCache::bakedKey(whitePawn, PieceTheme::smooth(), clear), "smooth_white_pawn_0000000000000000");
    EXPECT_TRUE(PieceImageCache::bakedKey(blackQueen, PieceTheme::classic(), clear).startsWith("classic_black_queen_"));
    // Colours that differ only slightly still have their own key.
    EXPECT_NE(PieceImageCache::bakedKey(blackQueen, PieceTheme::smooth(), colorFromHex(0xC9D1E0, 0.9)),
              PieceImageCache::bakedKey(blackQueen, PieceTheme::smooth(), colorFromHex(0xC9D1E0, 0.9001)));
    EXPECT_EQ(PieceImageCache::rimColor(blackQueen, BoardTheme::midnight()), BoardTheme::midnight().blackPieceRim);
    EXPECT_EQ(PieceImageCache::rimColor(whitePawn, BoardTheme::midnight()).alpha(), 0);
}

TEST(PieceImageCache, PrewarmBakesTwelveAndAThemeChangeOnlyTheNewRims)
{
    PieceImageCache cache;
    QThreadPool pool;
    cache.prewarm(PieceTheme::smooth(), BoardTheme::emerald(), &pool);
    pool.waitForDone();
    EXPECT_EQ(cache.bakedCount(), 12);
    // Showing every piece on the same board adds nothing.
    for (const Piece piece : allPieces())
        (void)cache.bakedImage(piece, PieceTheme::smooth(), PieceImageCache::rimColor(piece, BoardTheme::emerald()));
    EXPECT_EQ(cache.bakedCount(), 12);
    // Another board without a rim (wood) reuses all twelve; midnight's rim bakes the six black ones.
    cache.prewarm(PieceTheme::smooth(), BoardTheme::wood(), &pool);
    pool.waitForDone();
    EXPECT_EQ(cache.bakedCount(), 12);
    cache.prewarm(PieceTheme::smooth(), BoardTheme::midnight(), &pool);
    pool.waitForDone();
    EXPECT_EQ(cache.bakedCount(), 18);
}

TEST(PieceImageCache, PrewarmFromTheStoredLook)
{
    QTemporaryDir dir;
    Settings settings(dir.filePath("settings.ini"));
    ThemeSettings stored(settings);
    stored.setPieceTheme(*PieceTheme::find("neo"));
    stored.setBoardTheme(BoardTheme::midnight());

    PieceImageCache cache;
    QThreadPool pool;
    cache.prewarm(settings, &pool);
    pool.waitForDone();
    EXPECT_EQ(cache.bakedCount(), 12);
    const Piece blackKing{PieceColor::black, PieceKind::king};
    EXPECT_TRUE(cache.isBaked(blackKing, *PieceTheme::find("neo"), BoardTheme::midnight().blackPieceRim));
}

// A plain screen's cache bakes a quarter of the pixels, and the same look.
TEST(PieceImageCache, APlainScreensCacheBakesAtPixelRatioOne)
{
    PieceImageCache plain({}, 1);
    PieceImageCache sharp;
    for (const char* id : {"neo/darkwood/black/knight", "classic/emerald/white/king", "neon/stone/black/rook"}) {
        const auto small = PieceImageProvider::imageFor(plain, QString::fromLatin1(id));
        const auto large = PieceImageProvider::imageFor(sharp, QString::fromLatin1(id));
        ASSERT_TRUE(small && large) << id;
        EXPECT_EQ(small->size(), QSize(160, 160)) << id;
        EXPECT_EQ(small->devicePixelRatio(), 1.0) << id;
        EXPECT_NEAR(coverage(*small), coverage(*large), 0.03) << id;
    }
}

TEST(PieceImageCache, RimAndGlowShowInTheBakedImage)
{
    PieceImageCache cache;
    const Piece blackRook{PieceColor::black, PieceKind::rook};
    const QImage plain = *cache.bakedImage(blackRook, PieceTheme::classic(), QColor::fromRgbF(0, 0, 0, 0));
    const QImage rimmed = *cache.bakedImage(blackRook, PieceTheme::classic(), QColor(255, 255, 255, 230));
    // The rim lightens the halo just outside the outline.
    qint64 plainLight = 0, rimLight = 0;
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 320; ++x) {
            plainLight += qRed(plain.pixel(x, y));
            rimLight += qRed(rimmed.pixel(x, y));
        }
    }
    EXPECT_GT(rimLight, plainLight + 100000);
    // Neon glows beyond the classic outline of the same piece.
    const QImage neon = *cache.bakedImage(blackRook, *PieceTheme::find("neon"), QColor::fromRgbF(0, 0, 0, 0));
    const QImage royal = *cache.bakedImage(blackRook, *PieceTheme::find("royal"), QColor::fromRgbF(0, 0, 0, 0));
    EXPECT_GT(coverage(neon), coverage(royal) + 0.03);
}

TEST(PieceImageCache, MissingRasterFileFallsBackToTheVectorPiece)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const PieceTheme smooth = PieceTheme::smooth();
    for (const Piece piece : allPieces()) {
        if (piece == Piece{PieceColor::black, PieceKind::queen})
            continue;
        const QString side = piece.color == PieceColor::white ? "White" : "Black";
        QString kind = QString::fromLatin1(toString(piece.kind).data());
        kind[0] = kind[0].toUpper();
        ASSERT_TRUE(QDir(root).mkpath("Smooth/" + side));
        ASSERT_TRUE(QFile::copy(":/pieces/sets/Smooth/" + side + "/" + kind + ".png",
                                root + "/Smooth/" + side + "/" + kind + ".png"));
    }
    // A knight file that is not a picture counts as missing too.
    QFile::remove(root + "/Smooth/White/Knight.png");
    QFile junk(root + "/Smooth/White/Knight.png");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("junk");
    junk.close();

    PieceImageCache cache({root, PieceArtwork::vectorDrawings()});
    const QColor clear = QColor::fromRgbF(0, 0, 0, 0);
    EXPECT_FALSE(cache.rasterImage({PieceColor::black, PieceKind::queen}, smooth));
    EXPECT_FALSE(cache.rasterImage({PieceColor::white, PieceKind::knight}, smooth));
    EXPECT_TRUE(cache.rasterImage({PieceColor::black, PieceKind::king}, smooth));

    PieceImageCache reference;
    const QImage fallback = *cache.bakedImage({PieceColor::black, PieceKind::queen}, smooth, clear);
    const QImage classic = *reference.bakedImage({PieceColor::black, PieceKind::queen}, PieceTheme::classic(), clear);
    EXPECT_EQ(fallback, classic);
    const QImage king = *cache.bakedImage({PieceColor::black, PieceKind::king}, smooth, clear);
    EXPECT_EQ(king, *reference.bakedImage({PieceColor::black, PieceKind::king}, smooth, clear));
    EXPECT_NE(king, *reference.bakedImage({PieceColor::black, PieceKind::king}, PieceTheme::classic(), clear));

    // Without any vector drawing the piece is empty but still an image.
    PieceImageCache bare({root, std::make_shared<const VectorDrawings>()});
    const auto empty = bare.bakedImage({PieceColor::black, PieceKind::queen}, PieceTheme::classic(), clear);
    ASSERT_TRUE(empty);
    EXPECT_EQ(coverage(*empty), 0);
}

TEST(PieceArtwork, RecolouringFollowsTheTones)
{
    // Three squares: a light fill, a dark fill and one of another tone.
    const auto drawing = SVGDrawing::read(R"x(<svg width="45" height="45">
        <path d="M0 0 H15 V45 H0 Z" fill="#fff"/><path d="M15 0 H30 V45 H15 Z" fill="#000"/>
        <path d="M30 0 H45 V45 H30 Z" fill="#ff0000"/></svg>)x");
    ASSERT_TRUE(drawing);
    VectorDrawings drawings;
    drawings.emplace(Piece{PieceColor::white, PieceKind::rook}, *drawing);
    drawings.emplace(Piece{PieceColor::black, PieceKind::rook}, *drawing);
    for (const PieceTheme& set : PieceTheme::all()) {
        if (!set.vectorStyle)
            continue;
        SCOPED_TRACE(set.id.toStdString());
        for (const PieceColor color : allPieceColors) {
            const PieceVectorStyle::Side& side = set.vectorStyle->side(color);
            const QImage image = renderPieceArt({color, PieceKind::rook}, set, std::nullopt, drawings, 45, 4, 1);
            const auto at = [&](int x) { return image.pixelColor(x * 4, 90); };
            // Tone other keeps its own colour in every set (where no glow is drawn over it).
            EXPECT_EQ(at(40).rgb(), QColor(255, 0, 0).rgb());
            if (color == PieceColor::white) {
                EXPECT_EQ(at(22).rgb(), side.outline.rgb()); // dark fill of a white piece
            } else {
                EXPECT_EQ(at(7).rgb(), side.detail.rgb()); // light fill of a black piece
            }
        }
    }
    // Classic paints the drawing's own colours.
    const QImage own = renderPieceArt({PieceColor::black, PieceKind::rook}, PieceTheme::classic(), std::nullopt,
                                      drawings, 45, 4, 1);
    EXPECT_EQ(own.pixelColor(28, 90).rgb(), QColor(Qt::white).rgb());
    EXPECT_EQ(own.pixelColor(88, 90).rgb(), QColor(Qt::black).rgb());
}

TEST(PieceArtwork, BrokenVectorFilesAreLeftOut)
{
    QTemporaryDir dir;
    for (const Piece piece : allPieces())
        ASSERT_TRUE(QFile::copy(":/pieces/" + PieceArtwork::vectorFileName(piece),
                                dir.filePath(PieceArtwork::vectorFileName(piece))));
    const auto overwrite = [&](Piece piece, const QByteArray& content) {
        QFile f(dir.filePath(PieceArtwork::vectorFileName(piece)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    };
    overwrite({PieceColor::white, PieceKind::pawn}, "<svg><path d=\"M0 0 L1 1\"></svg>");
    overwrite({PieceColor::white, PieceKind::knight}, "<svg width=\"0\"><path d=\"M0 0 L1 1\"/></svg>");
    QFile::remove(dir.filePath(PieceArtwork::vectorFileName({PieceColor::black, PieceKind::king})));
    const VectorDrawings drawings = PieceArtwork::loadVectorDrawings(dir.path());
    EXPECT_EQ(drawings.size(), 9u);
    EXPECT_FALSE(drawings.contains({PieceColor::white, PieceKind::knight}));
    EXPECT_TRUE(drawings.contains({PieceColor::black, PieceKind::knight}));
}

TEST(PieceImageProvider, IdsResolveToBakedImages)
{
    PieceImageCache cache;
    const Piece blackKnight{PieceColor::black, PieceKind::knight};
    const QString id = PieceImageProvider::imageId(blackKnight, *PieceTheme::find("neo"), BoardTheme::darkwood());
    EXPECT_EQ(id, "neo/darkwood/black/knight");
    const auto image = PieceImageProvider::imageFor(cache, id);
    ASSERT_TRUE(image);
    EXPECT_TRUE(cache.isBaked(blackKnight, *PieceTheme::find("neo"), BoardTheme::darkwood().blackPieceRim));
    // Unknown set and board fall back to the defaults; malformed ids give nothing.
    EXPECT_TRUE(PieceImageProvider::imageFor(cache, "nosuch/nosuch/white/king"));
    EXPECT_TRUE(cache.isBaked({PieceColor::white, PieceKind::king}, PieceTheme::smooth(), QColor::fromRgbF(0, 0, 0, 0)));
    for (const char* bad : {"", "neo", "neo/emerald/white", "neo/emerald/red/king", "neo/emerald/white/emperor",
                            "neo/emerald/white/king/extra"})
        EXPECT_FALSE(PieceImageProvider::imageFor(cache, QString::fromLatin1(bad))) << bad;

}

// Qt deletes a response as soon as it has heard finished(), on the response's thread. Emitted on
// the bakers' thread, the emission could still be running there when the response was freed (the
// app once died so while the board was resized): the picture and the error come back on the
// response's own thread.
TEST(PieceImageProvider, ResponsesFinishOnTheirOwnThread)
{
    PieceImageCache cache;
    PieceImageProvider provider(cache);
    const struct {
        const char* id;
        QSize requested;
        QSize expected; // none: an error
    } cases[] = {
        {"neo/darkwood/black/knight", QSize(64, 64), QSize(64, 64)},
        {"smooth/emerald/white/king", QSize(), QSize(320, 320)},
        {"smooth/emerald/white/emperor", QSize(64, 64), QSize()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        QQuickImageResponse* response = provider.requestImageResponse(QString::fromLatin1(c.id), c.requested);
        std::atomic<QThread*> heardOn = nullptr;
        QString error;
        QSize delivered;
        // As Qt's image reader does: read the answer when finished() comes, then let the response go.
        QObject::connect(response, &QQuickImageResponse::finished, response, [&, response] {
            error = response->errorString();
            if (error.isEmpty())
                delivered = std::unique_ptr<QQuickTextureFactory>(response->textureFactory())->textureSize();
            response->deleteLater();
            heardOn = QThread::currentThread();
        }, Qt::DirectConnection);
        QDeadlineTimer deadline(30'000);
        while (!heardOn && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(heardOn) << "no answer";
        EXPECT_EQ(heardOn.load(), QThread::currentThread());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(error.isEmpty(), c.expected.isValid()) << error.toStdString();
        EXPECT_EQ(delivered, c.expected);
    }
}

// A response dropped before its bake has run leaves the bake nothing to touch; the bake still
// fills the cache.
TEST(PieceImageProvider, ABakeOutlivesItsDroppedResponse)
{
    PieceImageCache cache;
    PieceImageProvider provider(cache);
    // The one baker waits until the responses are gone, so their bakes run after.
    std::promise<void> open;
    PieceImageCache::bakers().start([gate = open.get_future().share()] { gate.wait(); });
    for (const char* id : {"smooth/emerald/white/king", "smooth/emerald/black/queen/turned"})
        delete provider.requestImageResponse(QString::fromLatin1(id), QSize());
    open.set_value();
    PieceImageCache::bakers().waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(cache.bakedCount(), 2);
}

// A piece turned for the player across the table is its art turned round, with the soft shadow
// still below it: the base of a turned piece is drawn as crisply as an upright one's.
TEST(PieceImageProvider, TurnedPiecesKeepTheirShadowBelow)
{
    PieceImageCache cache;
    // Rows of soft edge (ink too faint to be the piece) above and below the piece itself.
    const auto softRows = [](const QImage& image) {
        int firstAny = -1, lastAny = -1, firstSolid = -1, lastSolid = -1;
        for (int y = 0; y < image.height(); ++y) {
            int strongest = 0;
            for (int x = 0; x < image.width(); ++x)
                strongest = std::max(strongest, qAlpha(image.pixel(x, y)));
            if (strongest > 8) {
                firstAny = firstAny < 0 ? y : firstAny;
                lastAny = y;
            }
            if (strongest > 200) {
                firstSolid = firstSolid < 0 ? y : firstSolid;
                lastSolid = y;
            }
        }
        return std::pair{firstSolid - firstAny, lastAny - lastSolid};
    };
    for (const PieceKind kind : {PieceKind::pawn, PieceKind::queen}) {
        const Piece piece{PieceColor::black, kind};
        const QString id = PieceImageProvider::imageId(piece, PieceTheme::smooth(), BoardTheme::emerald(), true);
        EXPECT_TRUE(id.endsWith("/turned"));
        const auto upright = PieceImageProvider::imageFor(cache, id.chopped(7));
        const auto turned = PieceImageProvider::imageFor(cache, id);
        ASSERT_TRUE(upright && turned);
        EXPECT_NE(*turned, *upright);
        const auto [uprightTop, uprightBottom] = softRows(*upright);
        const auto [turnedTop, turnedBottom] = softRows(*turned);
        EXPECT_GT(uprightBottom, uprightTop);
        EXPECT_GT(turnedBottom, turnedTop) << "the shadow falls downwards on a turned piece too";
    }
    EXPECT_FALSE(PieceImageProvider::imageFor(cache, "smooth/emerald/black/pawn/upside"));
}

// Small requests (a settings page's samples) are drawn at their size and kept nowhere, with the ink
// of the baked look; a look already baked is served from the cache.
TEST(PieceImageProvider, PreviewsAreDrawnSmallAndNotKept)
{
    PieceImageCache cache;
    for (const char* id : {"neo/darkwood/black/knight", "smooth/midnight/black/queen", "classic/emerald/white/king"}) {
        const auto preview = PieceImageProvider::imageFor(cache, QString::fromLatin1(id), 64);
        ASSERT_TRUE(preview) << id;
        EXPECT_EQ(preview->size(), QSize(64, 64)) << id;
        const auto baked = PieceImageProvider::imageFor(cache, QString::fromLatin1(id));
        ASSERT_TRUE(baked) << id;
        EXPECT_NEAR(coverage(*preview), coverage(*baked), 0.05) << id;
    }
    EXPECT_EQ(cache.bakedCount(), 3) << "only the full-size requests bake";
    EXPECT_EQ(PieceImageProvider::imageFor(cache, "neo/darkwood/black/knight", 64)->size(), QSize(320, 320));
    EXPECT_EQ(PieceImageProvider::imageFor(cache, "neo/emerald/white/pawn", PieceImageCache::largestPreview + 1)->size(),
              QSize(320, 320));
    EXPECT_EQ(cache.bakedCount(), 4);
}
