#include "artwork_cache.h"

#include "board/soft_shadow.h"
#include "board/theme_settings.h"

#include "common/text.h"
#include "common/thread_handover.h"

#include <QFile>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMutexLocker>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QCoreApplication>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tolvera {

namespace {

QString colorName(PieceColor color)
{
    return qstr(toString(color));
}

QString kindName(PieceKind kind)
{
    return qstr(toString(kind));
}

// Below this glow (in device pixels) a black piece's rim is drawn as an outline.
constexpr double minimumRim = 1.0;

// The layer inside an outline of `color`, `widthPixels` wide, along its shape's edge.
QImage withOutline(const QImage& layer, const QColor& color, double widthPixels)
{
    QImage silhouette = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter tint(&silhouette);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(silhouette.rect(), color);
    }
    QImage result(layer.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    for (int step = 0; step < 8; ++step) {
        const double angle = step * M_PI / 4;
        painter.drawImage(QPointF(widthPixels * std::cos(angle), widthPixels * std::sin(angle)), silhouette);
    }
    painter.drawImage(QPointF(0, 0), layer);
    painter.end();
    return result;
}

// The layer over its shadow, as a view with a shadow modifier draws it.
QImage withShadow(const QImage& layer, const QColor& color, double radiusPixels, QPointF offsetPixels = {})
{
    QImage result(layer.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawImage(offsetPixels, shadowOf(layer, color, radiusPixels / 2));
    painter.drawImage(QPointF(0, 0), layer);
    painter.end();
    return result;
}

void paintRecoloured(QPainter& painter, const SVGDrawing& drawing, const PieceVectorStyle::Side& side,
                     PieceColor color)
{
    QLinearGradient gradient(QPointF(12, 5), QPointF(33, 42));
    const auto stops = side.body.size();
    for (size_t i = 0; i < stops; ++i)
        gradient.setColorAt(stops > 1 ? double(i) / double(stops - 1) : 0, side.body[i]);
    const QBrush body(gradient);
    for (const SVGDrawing::Shape& shape : drawing.shapes) {
        if (shape.fill) {
            switch (shape.fillTone) {
            case SVGDrawing::Tone::light:
                painter.fillPath(shape.path, color == PieceColor::white ? body : QBrush(side.detail));
                break;
            case SVGDrawing::Tone::dark:
                painter.fillPath(shape.path, color == PieceColor::black ? body : QBrush(side.outline));
                break;
            case SVGDrawing::Tone::other:
                painter.fillPath(shape.path, *shape.fill);
                break;
            }
        }
        if (shape.stroke && shape.strokeStyle.width > 0) {
            const QColor ink = shape.strokeTone == SVGDrawing::Tone::light  ? side.detail
                               : shape.strokeTone == SVGDrawing::Tone::dark ? side.outline
                                                                            : *shape.stroke;
            painter.strokePath(shape.path, strokePen(shape.strokeStyle, ink));
        }
    }
}

} // namespace

QString PieceArtwork::vectorFileName(Piece piece)
{
    return QStringLiteral("Chess_") + QChar::fromLatin1(letter(piece.kind)) +
           (piece.color == PieceColor::white ? u'l' : u'd') + QStringLiteral("t45.svg");
}

VectorDrawings PieceArtwork::loadVectorDrawings(const QString& folder)
{
    VectorDrawings drawings;
    for (const PieceColor color : allPieceColors) {
        for (const PieceKind kind : allPieceKinds) {
            const Piece piece{color, kind};
            QFile file(folder + u'/' + vectorFileName(piece));
            // The piece files are a few kilobytes; a huge one is not a piece.
            if (!file.open(QIODevice::ReadOnly) || file.size() > (1 << 20))
                continue;
            auto drawing = SVGDrawing::read(file.readAll());
            if (drawing && drawing->size.width() > 0 && drawing->size.height() > 0)
                drawings.emplace(piece, std::move(*drawing));
        }
    }
    return drawings;
}

const std::shared_ptr<const VectorDrawings>& PieceArtwork::vectorDrawings()
{
    static const std::shared_ptr<const VectorDrawings> drawings =
        std::make_shared<const VectorDrawings>(loadVectorDrawings(QStringLiteral(":/pieces")));
    return drawings;
}

QImage renderPieceArt(Piece piece, const PieceTheme& set, const std::optional<QImage>& raster,
                      const VectorDrawings& drawings, double points, double pixelRatio, double scale)
{
    const int pixels = int(std::ceil(points * pixelRatio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(pixelRatio, pixelRatio);

    if (raster && !raster->isNull()) {
        const RasterTransform t = set.rasterTransform();
        QSizeF fitted = QSizeF(raster->size()).scaled(QSizeF(points, points), Qt::KeepAspectRatio);
        fitted *= t.scale;
        const QPointF centre(points / 2 - t.x * points, points / 2 - t.y * points);
        painter.drawImage(QRectF(centre - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), *raster);
        painter.end();
        return image;
    }

    const auto it = drawings.find(piece);
    if (it == drawings.end() || it->second.shapes.empty()) {
        painter.end();
        return image;
    }
    const SVGDrawing& drawing = it->second;
    const QRectF target(points * 0.01, points * 0.01, points * 0.98, points * 0.98);
    if (!set.vectorStyle) {
        drawing.draw(painter, target);
        painter.end();
        return image;
    }
    const double s = std::min(target.width() / drawing.size.width(), target.height() / drawing.size.height());
    painter.translate(target.center().x() - drawing.size.width() * s / 2,
                      target.center().y() - drawing.size.height() * s / 2);
    painter.scale(s, s);
    const PieceVectorStyle::Side& side = set.vectorStyle->side(piece.color);
    paintRecoloured(painter, drawing, side, piece.color);
    painter.end();
    if (side.glow)
        return withShadow(image, *side.glow, 3.5 * scale * pixelRatio);
    return image;
}

PieceImageCache::PieceImageCache(ArtworkSources sources, double pixelRatio)
    : m_sources(std::move(sources)), m_pixelRatio(pixelRatio)
{
}

PieceImageCache& PieceImageCache::shared()
{
    // Never destroyed: pool threads may still be baking while statics are torn down at exit.
    static auto* cache = new PieceImageCache({}, screensPixelRatio());
    return *cache;
}

double PieceImageCache::screensPixelRatio()
{
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return 2;
    double highest = 0;
    for (const QScreen* screen : QGuiApplication::screens())
        highest = std::max(highest, screen->devicePixelRatio());
    return highest > 0 ? std::clamp(std::ceil(highest), 1.0, 2.0) : 2;
}

QThreadPool& PieceImageCache::bakers()
{
    // One thread: a bake's large temporaries then reuse one allocator arena instead of leaving
    // freed megabytes behind in one arena per pool thread. Never destroyed, like the shared cache,
    // but drained when the application goes, as Qt does with its global pool: a bake must not
    // paint while the libraries it paints with are torn down.
    static auto* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        qAddPostRoutine([] {
            bakers().clear();
            bakers().waitForDone();
        });
        return p;
    }();
    return *pool;
}

QString PieceImageCache::bakedKey(Piece piece, const PieceTheme& set, const QColor& rim)
{
    // All four 16-bit channels, so different colours never share a key.
    const QString rimText = QStringLiteral("%1").arg(quint64(rim.rgba64()), 16, 16, QLatin1Char('0'));
    return set.id + u'_' + colorName(piece.color) + u'_' + kindName(piece.kind) + u'_' + rimText;
}

QColor PieceImageCache::rimColor(Piece piece, const BoardTheme& board)
{
    return piece.color == PieceColor::black ? board.blackPieceRim : QColor::fromRgbF(0, 0, 0, 0);
}

std::optional<QImage> PieceImageCache::rasterImage(Piece piece, const PieceTheme& set)
{
    if (!set.subfolder)
        return std::nullopt;
    const QString key = set.id + u'_' + colorName(piece.color) + u'_' + kindName(piece.kind);
    {
        QMutexLocker lock(&m_mutex);
        if (const auto it = m_raster.constFind(key); it != m_raster.cend())
            return *it;
    }
    auto image = set.rasterImage(piece, m_sources.rasterRoot);
    if (!image || image->isNull())
        return std::nullopt;
    QMutexLocker lock(&m_mutex);
    m_raster.insert(key, *image);
    return image;
}

std::optional<QImage> PieceImageCache::bakedImage(Piece piece, const PieceTheme& set, const QColor& rim, bool turned)
{
    const QString key = bakedKey(piece, set, rim) + (turned ? QStringLiteral("_turned") : QString());
    {
        QMutexLocker lock(&m_mutex);
        if (const auto it = m_baked.constFind(key); it != m_baked.cend())
            return *it;
    }
    QImage image = bake(piece, set, rim, turned);
    if (image.isNull())
        return std::nullopt;
    QMutexLocker lock(&m_mutex);
    // Two threads may have baked the same look at once; the first one kept wins.
    if (const auto it = m_baked.constFind(key); it != m_baked.cend())
        return *it;
    // The oldest looks go first once the bound is reached: trying set after set in the settings
    // would otherwise keep every one for the run. A look that went is baked again when asked.
    while (m_bakedOrder.size() >= bakedLimit)
        m_baked.remove(m_bakedOrder.takeFirst());
    m_bakedOrder.append(key);
    return *m_baked.insert(key, image);
}

std::optional<QImage> PieceImageCache::previewImage(Piece piece, const PieceTheme& set, const QColor& rim,
                                                   int pixels) const
{
    if (pixels <= 0)
        return std::nullopt;
    std::optional<QImage> raster;
    if (set.subfolder) {
        QMutexLocker lock(&m_mutex);
        const QString key = set.id + u'_' + colorName(piece.color) + u'_' + kindName(piece.kind);
        if (const auto it = m_raster.constFind(key); it != m_raster.cend())
            raster = *it;
    }
    if (set.subfolder && !raster)
        raster = set.rasterImage(piece, m_sources.rasterRoot);
    // The same look as the baked one: the glow and shadow scale with the drawn size.
    const double drawn = double(pixels) / m_pixelRatio;
    QImage image = composePiece(piece, set, raster, drawings(), rim, drawn, m_pixelRatio, designScale * drawn / points);
    if (image.isNull())
        return std::nullopt;
    return image;
}

bool PieceImageCache::isBaked(Piece piece, const PieceTheme& set, const QColor& rim) const
{
    QMutexLocker lock(&m_mutex);
    return m_baked.contains(bakedKey(piece, set, rim));
}

qsizetype PieceImageCache::bakedCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_baked.size();
}

QImage composePiece(Piece piece, const PieceTheme& set, const std::optional<QImage>& raster,
                    const VectorDrawings& drawings, const QColor& rim, double points, double pixelRatio,
                    double scale, bool turned)
{
    QImage image = renderPieceArt(piece, set, raster, drawings, points, pixelRatio, scale);
    if (image.isNull())
        return image;
    if (turned)
        image = image.mirrored(true, true);
    // On a small piece (a captured one in a player bar) the scaled glow fell below a pixel and
    // the dark piece vanished on a dark ground: there the rim is a crisp outline instead.
    if (rim.alpha() > 0)
        image = 1.2 * scale * pixelRatio < minimumRim ? withOutline(image, rim, pixelRatio) : withShadow(image, rim, 1.2 * scale * pixelRatio);
    image = withShadow(image, QColor::fromRgbF(0, 0, 0, 0.22f), 1.5 * scale * pixelRatio,
                       QPointF(0, 1.5 * scale * pixelRatio));
    image.setDevicePixelRatio(pixelRatio);
    return image;
}

QImage PieceImageCache::bake(Piece piece, const PieceTheme& set, const QColor& rim, bool turned)
{
    // The raster source is read for the bake and not kept: the baked look is what stays.
    std::optional<QImage> raster;
    if (set.subfolder) {
        QMutexLocker lock(&m_mutex);
        if (const auto it = m_raster.constFind(set.id + u'_' + colorName(piece.color) + u'_' + kindName(piece.kind));
            it != m_raster.cend())
            raster = *it;
    }
    if (set.subfolder && !raster)
        raster = set.rasterImage(piece, m_sources.rasterRoot);
    return composePiece(piece, set, raster, drawings(), rim, points, m_pixelRatio, designScale, turned);
}

const VectorDrawings& PieceImageCache::drawings() const
{
    static const VectorDrawings empty;
    return m_sources.drawings ? *m_sources.drawings : empty;
}

void PieceImageCache::prewarm(Settings& settings, QThreadPool* pool)
{
    const ThemeSettings stored(settings);
    prewarm(stored.pieceTheme(), stored.boardTheme(), pool);
}

void PieceImageCache::prewarm(const PieceTheme& set, const BoardTheme& board, QThreadPool* pool)
{
    if (!pool)
        pool = &bakers();
    for (const PieceColor color : allPieceColors) {
        for (const PieceKind kind : allPieceKinds) {
            const Piece piece{color, kind};
            const QColor rim = rimColor(piece, board);
            if (isBaked(piece, set, rim))
                continue;
            pool->start(handedOver([this, piece, set, rim] { (void)bakedImage(piece, set, rim); }));
        }
    }
}

namespace {

// Qt deletes a response as soon as it has heard finished(), on the response's own thread. A bake
// that emitted finished() itself could still be inside that emission on the bakers' thread when the
// response is freed, so the bake only hands its picture over, through the mailbox, and the response
// emits on its own thread. A response that goes first takes its address out of the mailbox, and the
// bake's picture then goes nowhere.
class PieceImageResponse : public QQuickImageResponse {
public:
    struct Mailbox {
        QMutex mutex;
        PieceImageResponse* response = nullptr;
    };

    PieceImageResponse() : m_mailbox(std::make_shared<Mailbox>()) { m_mailbox->response = this; }

    ~PieceImageResponse() override
    {
        const QMutexLocker lock(&m_mailbox->mutex);
        m_mailbox->response = nullptr;
    }

    [[nodiscard]] std::shared_ptr<Mailbox> mailbox() const { return m_mailbox; }

    // From any thread. Posted while the mailbox is locked: the response cannot go in between, and
    // a call still queued when it goes is dropped with it.
    static void deliver(const std::shared_ptr<Mailbox>& mailbox, QImage image, QString error)
    {
        const QMutexLocker lock(&mailbox->mutex);
        PieceImageResponse* response = mailbox->response;
        if (!response)
            return;
        QMetaObject::invokeMethod(
            response,
            handedOver([response, image = std::move(image), error = std::move(error)]() mutable {
                response->m_image = std::move(image);
                response->m_error = std::move(error);
                emit response->finished();
            }),
            Qt::QueuedConnection);
    }

    QQuickTextureFactory* textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }

    QString errorString() const override { return m_error; }

private:
    std::shared_ptr<Mailbox> m_mailbox;
    QImage m_image;
    QString m_error;
};

} // namespace

PieceImageProvider::PieceImageProvider(PieceImageCache& cache) : m_cache(cache) {}

QString PieceImageProvider::imageId(Piece piece, const PieceTheme& set, const BoardTheme& board, bool turned)
{
    return set.id + u'/' + board.id + u'/' + colorName(piece.color) + u'/' + kindName(piece.kind)
        + (turned ? QStringLiteral("/turned") : QString());
}

std::optional<QImage> PieceImageProvider::imageFor(PieceImageCache& cache, const QString& id, int requestedPixels)
{
    const QStringList parts = id.split(u'/');
    if (parts.size() != 4 && !(parts.size() == 5 && parts[4] == QLatin1String("turned")))
        return std::nullopt;
    std::optional<PieceColor> color;
    for (const PieceColor c : allPieceColors)
        if (parts[2] == colorName(c))
            color = c;
    std::optional<PieceKind> kind;
    for (const PieceKind k : allPieceKinds)
        if (parts[3] == kindName(k))
            kind = k;
    if (!color || !kind)
        return std::nullopt;
    const Piece piece{*color, *kind};
    const PieceTheme set = PieceTheme::find(parts[0]).value_or(PieceTheme::smooth());
    const BoardTheme board = BoardTheme::find(parts[1]).value_or(BoardTheme::emerald());
    const QColor rim = PieceImageCache::rimColor(piece, board);
    const bool turned = parts.size() == 5;
    // Small unturned pictures (the settings' samples) are drawn for the asker and not kept.
    if (!turned && requestedPixels > 0 && requestedPixels <= PieceImageCache::largestPreview
        && !cache.isBaked(piece, set, rim))
        return cache.previewImage(piece, set, rim, requestedPixels);
    if (auto baked = cache.bakedImage(piece, set, rim, turned))
        return baked;
    return std::nullopt;
}

QQuickImageResponse* PieceImageProvider::requestImageResponse(const QString& id, const QSize& requestedSize)
{
    auto* response = new PieceImageResponse;
    // The cache outlives every bake (the shared one is never destroyed); the response may not.
    PieceImageCache::bakers().start(handedOver([&cache = m_cache, id, requestedSize, mailbox = response->mailbox()] {
        const bool sized = requestedSize.isValid() && !requestedSize.isEmpty();
        const int pixels = sized ? std::max(requestedSize.width(), requestedSize.height()) : 0;
        auto image = PieceImageProvider::imageFor(cache, id, pixels);
        if (!image) {
            PieceImageResponse::deliver(mailbox, {}, QStringLiteral("unknown piece image: ") + id);
            return;
        }
        if (sized && (requestedSize.width() < image->width() || requestedSize.height() < image->height()))
            *image = image->scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        PieceImageResponse::deliver(mailbox, std::move(*image), {});
    }));
    return response;
}

} // namespace tolvera
