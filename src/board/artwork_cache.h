#pragma once

#include "board/board_theme.h"
#include "board/piece_theme.h"
#include "board/svg_piece_reader.h"
#include "core/piece.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QQuickAsyncImageProvider>
#include <QString>

#include <memory>
#include <optional>
#include <unordered_map>

class QThreadPool;

namespace tolvera {

class Settings;

using VectorDrawings = std::unordered_map<Piece, SVGDrawing>;

namespace PieceArtwork {
// "Chess_" + kind letter + "l" or "d" + "t45.svg".
[[nodiscard]] QString vectorFileName(Piece piece);
// The twelve vector pieces of a folder; a file that is missing, does not parse or has no positive
// size leaves its piece out.
[[nodiscard]] VectorDrawings loadVectorDrawings(const QString& folder);
// The pieces of the board resources (":/pieces"), read once.
[[nodiscard]] const std::shared_ptr<const VectorDrawings>& vectorDrawings();
} // namespace PieceArtwork

// Where the artwork comes from: the raster sets' root folder and the vector drawings.
struct ArtworkSources {
    QString rasterRoot = PieceTheme::rasterRoot();
    std::shared_ptr<const VectorDrawings> drawings = PieceArtwork::vectorDrawings();
};

// Draws one piece's artwork, without rim or shadow, into a square of `points` at the pixel ratio;
// `scale` multiplies the glow of the recoloured vector sets. The raster image, when given, wins.
[[nodiscard]] QImage renderPieceArt(Piece piece, const PieceTheme& set, const std::optional<QImage>& raster,
                                    const VectorDrawings& drawings, double points, double pixelRatio,
                                    double scale);

// The look a piece view shows: the artwork with the board's rim glow on black pieces and a soft drop
// shadow, whose radii `scale` multiplies (1 when drawn live at its own size). A turned piece (for
// the player across the table) is turned before its shadow, which still falls downwards.
[[nodiscard]] QImage composePiece(Piece piece, const PieceTheme& set, const std::optional<QImage>& raster,
                                  const VectorDrawings& drawings, const QColor& rim, double points,
                                  double pixelRatio, double scale, bool turned = false);

// Every look of a piece (set, piece and rim colour) drawn once into a 160 by 160 point bitmap at
// the cache's pixel ratio and kept, up to bakedLimit looks (the oldest go first). Safe from any thread: baking runs on the caller's thread,
// so the image provider and the prewarm do it on the thread pool, never on the main thread.
class PieceImageCache {
public:
    static constexpr double points = 160;
    static constexpr double designScale = 160.0 / 52.0;
    // One set's twelve pieces both ways round (or two sets): about 10 MB at pixel ratio 2.
    static constexpr qsizetype bakedLimit = 24;

    explicit PieceImageCache(ArtworkSources sources = {}, double pixelRatio = 2);
    PieceImageCache(const PieceImageCache&) = delete;
    PieceImageCache& operator=(const PieceImageCache&) = delete;

    // The board resources' artwork, baked at the screens' pixel ratio (1 or 2): a plain screen
    // never shows a square above 160 pixels, so it keeps a quarter of the pixels.
    static PieceImageCache& shared();
    // The highest pixel ratio of the screens, whole and at most 2; 2 off the main thread or
    // without screens.
    [[nodiscard]] static double screensPixelRatio();
    [[nodiscard]] double pixelRatio() const { return m_pixelRatio; }

    // Raster artwork of one piece, cached once found.
    [[nodiscard]] std::optional<QImage> rasterImage(Piece piece, const PieceTheme& set);
    // The baked bitmap of one look, baked now when it is not cached yet.
    [[nodiscard]] std::optional<QImage> bakedImage(Piece piece, const PieceTheme& set, const QColor& rim,
                                                   bool turned = false);
    // A small picture of one look (a preview: at most largestPreview pixels), drawn for the asker
    // and not kept, so that a screen of previews leaves nothing behind when it closes.
    [[nodiscard]] std::optional<QImage> previewImage(Piece piece, const PieceTheme& set, const QColor& rim,
                                                     int pixels) const;
    static constexpr int largestPreview = int(points);
    [[nodiscard]] bool isBaked(Piece piece, const PieceTheme& set, const QColor& rim) const;
    [[nodiscard]] qsizetype bakedCount() const;

    // The thread that bakes for the image provider and the prewarm.
    static QThreadPool& bakers();

    // Bakes the twelve pieces of a set for a board on the pool (the bakers by default) and returns
    // at once. The cache must outlive the bakes (the shared one is never destroyed).
    void prewarm(const PieceTheme& set, const BoardTheme& board, QThreadPool* pool = nullptr);
    // The same for the piece set and board stored in the settings, as the app does at launch.
    void prewarm(Settings& settings, QThreadPool* pool = nullptr);

    // Set id, colour, kind and the rim colour's text joined by "_".
    [[nodiscard]] static QString bakedKey(Piece piece, const PieceTheme& set, const QColor& rim);
    // The rim a board theme gives a piece: its black-piece rim for black, clear for white.
    [[nodiscard]] static QColor rimColor(Piece piece, const BoardTheme& board);

    // The vector drawings this cache draws from.
    [[nodiscard]] const VectorDrawings& drawings() const;

private:
    [[nodiscard]] QImage bake(Piece piece, const PieceTheme& set, const QColor& rim, bool turned);

    ArtworkSources m_sources;
    double m_pixelRatio;
    mutable QMutex m_mutex;
    QHash<QString, QImage> m_raster;
    QHash<QString, QImage> m_baked;
    QList<QString> m_bakedOrder;
};

// Serves baked pieces to QML as "image://pieces/<set>/<board theme>/<white|black>/<kind>", with
// "/turned" after it for a piece turned round, baking off the main thread; a response hears its
// picture on its own thread, and one dropped first is never touched by its bake. An unknown set or
// board theme falls back to the defaults. The cache must outlive the bakes.
class PieceImageProvider : public QQuickAsyncImageProvider {
public:
    static constexpr const char* providerId = "pieces";

    explicit PieceImageProvider(PieceImageCache& cache = PieceImageCache::shared());

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

    [[nodiscard]] static QString imageId(Piece piece, const PieceTheme& set, const BoardTheme& board,
                                         bool turned = false);
    // The image of an id, as the provider answers it; nothing when the id is malformed. A requested
    // side up to PieceImageCache::largestPreview gets a preview of that size, unless the look is baked.
    [[nodiscard]] static std::optional<QImage> imageFor(PieceImageCache& cache, const QString& id,
                                                        int requestedPixels = 0);

private:
    PieceImageCache& m_cache;
};

} // namespace tolvera
