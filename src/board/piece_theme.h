#pragma once

#include "core/piece.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace tolvera {

// How the vector pieces are recoloured: a body gradient, dark and light line colours and an
// optional glow, per side.
struct PieceVectorStyle {
    struct Side {
        std::vector<QColor> body; // gradient stops, evenly spaced
        QColor outline;           // dark strokes, dark fills of a white piece
        QColor detail;            // light strokes, light fills of a black piece
        std::optional<QColor> glow;

        friend bool operator==(const Side&, const Side&) = default;
    };

    Side white;
    Side black;

    [[nodiscard]] const Side& side(PieceColor color) const { return color == PieceColor::white ? white : black; }

    friend bool operator==(const PieceVectorStyle&, const PieceVectorStyle&) = default;
};

// Where a raster set's artwork sits in its square, as scale and shift in units of the square.
struct RasterTransform {
    double scale = 1;
    double x = 0;
    double y = 0;

    friend bool operator==(const RasterTransform&, const RasterTransform&) = default;
};

// One of the fifteen piece sets: a raster set (images in a folder of the resources), the vector
// set "classic" in its own colours, or a recoloured vector set. Identified by id alone.
struct PieceTheme {
    QString id;
    QString nameKey;
    std::optional<QString> subfolder;
    QString attributionKey;
    std::optional<PieceVectorStyle> vectorStyle;

    [[nodiscard]] QString displayName() const;
    [[nodiscard]] QString attribution() const;
    [[nodiscard]] static QString defaultAttribution();

    // The raster image of one piece from "<root>/<subfolder>/White|Black/<Kind>.png|webp|jpg";
    // nothing for a vector set or a missing or unreadable file. Not cached.
    [[nodiscard]] std::optional<QImage> rasterImage(Piece piece, const QString& root = rasterRoot()) const;
    [[nodiscard]] RasterTransform rasterTransform() const;

    // Where the raster sets live in the board resources.
    [[nodiscard]] static QString rasterRoot() { return QStringLiteral(":/pieces/sets"); }
    // The box each raster set's artwork fills in its square image, on a 300 by 300 grid.
    [[nodiscard]] static const QHash<QString, QRectF>& rasterContentBoxes();

    [[nodiscard]] static const std::vector<PieceTheme>& all();
    [[nodiscard]] static std::optional<PieceTheme> find(const QString& id);
    [[nodiscard]] static const PieceTheme& smooth();
    [[nodiscard]] static const PieceTheme& classic();

    friend bool operator==(const PieceTheme& a, const PieceTheme& b) { return a.id == b.id; }
};

[[nodiscard]] inline size_t qHash(const PieceTheme& theme, size_t seed = 0) noexcept
{
    return qHash(theme.id, seed);
}

} // namespace tolvera
