#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace tolvera {

// An sRGB colour from a 24-bit 0xRRGGBB number and an opacity, each channel its byte / 255.
[[nodiscard]] QColor colorFromHex(quint32 hex, double opacity = 1.0);

// The contrast ratio of two opaque colours by their relative luminance, 1 to 21.
[[nodiscard]] double contrastRatio(const QColor& a, const QColor& b);

// The colours, and for the textured themes the board picture, with which a board is drawn.
struct BoardTheme {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString nameKey MEMBER nameKey CONSTANT)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(QColor lightSquare MEMBER lightSquare CONSTANT)
    Q_PROPERTY(QColor darkSquare MEMBER darkSquare CONSTANT)
    Q_PROPERTY(QColor lastMove MEMBER lastMove CONSTANT)
    Q_PROPERTY(QColor selection MEMBER selection CONSTANT)
    Q_PROPERTY(QColor moveHint MEMBER moveHint CONSTANT)
    Q_PROPERTY(QColor check MEMBER check CONSTANT)
    Q_PROPERTY(QColor blackPieceRim MEMBER blackPieceRim CONSTANT)
    // The coordinate colours with the board view's fallbacks already applied.
    Q_PROPERTY(QColor coordinateColorOnLight READ coordinateColorOnLight CONSTANT)
    Q_PROPERTY(QColor coordinateColorOnDark READ coordinateColorOnDark CONSTANT)
    // The keyboard cursor's ring, and the thin line along its inside that carries the contrast
    // where the ring alone cannot reach 3:1 on both squares (transparent where it can).
    Q_PROPERTY(QColor cursorRing READ cursorRing CONSTANT)
    Q_PROPERTY(QColor cursorLining READ cursorLining CONSTANT)
    // Empty when the theme has no texture or its picture is missing.
    Q_PROPERTY(QUrl textureSource READ textureSource CONSTANT)

public:
    QString id;
    QString nameKey;
    QColor lightSquare;
    QColor darkSquare;
    QColor lastMove;
    QColor selection;
    QColor moveHint;
    QColor check;
    QColor blackPieceRim;
    std::optional<QColor> coordinateOnLight;
    std::optional<QColor> coordinateOnDark;
    std::optional<QString> texture;

    [[nodiscard]] QString displayName() const;
    [[nodiscard]] std::optional<QImage> textureImage() const;
    // The texture read at the given size and not kept: a swatch needs a few pixels of it, not a
    // board's worth held for the rest of the run.
    [[nodiscard]] std::optional<QImage> textureImage(QSize size) const;
    [[nodiscard]] QColor coordinateColorOnLight() const { return coordinateOnLight.value_or(darkSquare); }
    [[nodiscard]] QColor coordinateColorOnDark() const { return coordinateOnDark.value_or(lightSquare); }
    [[nodiscard]] QUrl textureSource() const;
    [[nodiscard]] QColor cursorRing() const;
    [[nodiscard]] QColor cursorLining() const;

    // The texture picture of that name from the board resources, read once and then kept.
    [[nodiscard]] static std::optional<QImage> loadTexture(const QString& name);

    [[nodiscard]] static const std::vector<BoardTheme>& colored();
    [[nodiscard]] static const std::vector<BoardTheme>& textured();
    [[nodiscard]] static const std::vector<BoardTheme>& all();
    [[nodiscard]] static std::optional<BoardTheme> find(const QString& id);

    static const BoardTheme& emerald();
    static const BoardTheme& ink();
    static const BoardTheme& walnut();
    static const BoardTheme& marble();
    static const BoardTheme& bluemarble();
    static const BoardTheme& green();
    static const BoardTheme& midnight();
    static const BoardTheme& contrast();
    static const BoardTheme& wood();
    static const BoardTheme& darkwood();
    static const BoardTheme& glass();
    static const BoardTheme& ice();
    static const BoardTheme& stone();

    friend bool operator==(const BoardTheme&, const BoardTheme&) = default;
};

[[nodiscard]] size_t qHash(const BoardTheme& theme, size_t seed = 0) noexcept;

// Board pictures by name from one folder; a picture is read once, a missing one is looked for again.
// Used from view code on the main thread.
class TextureCache {
public:
    explicit TextureCache(QString folder) : m_folder(std::move(folder)) {}

    // Decoded once and kept, up to `kept` pictures (the least recently used go first): a screen of
    // swatches of every textured board would otherwise keep them all for the run.
    [[nodiscard]] std::optional<QImage> load(const QString& name);
    [[nodiscard]] std::optional<QImage> loadScaled(const QString& name, QSize size) const;
    static constexpr qsizetype kept = 2;
    [[nodiscard]] QString path(const QString& name) const { return m_folder + u'/' + name + QStringLiteral(".jpg"); }

    // The board resources: ":/boards".
    static TextureCache& shared();

private:
    QString m_folder;
    QHash<QString, QImage> m_images;
    QList<QString> m_used; // least recently used first
};

} // namespace tolvera

Q_DECLARE_METATYPE(tolvera::BoardTheme)
