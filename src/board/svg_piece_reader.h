#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QPainterPath>
#include <QSizeF>
#include <QString>
#include <QStringView>
#include <QTransform>

#include <optional>
#include <vector>

class QPainter;
class QRectF;

namespace tolvera {

// A vector picture read from one of the piece files: only the small SVG subset those files use
// (svg, g, path, circle; presentation attributes and "style"; named and hex colours; the path
// commands M L H V C S Q A Z; translate, scale, rotate and matrix). Each colour also carries a tone
// so that the piece view can repaint the light and dark parts in the colours of any piece set.
struct SVGDrawing {
    enum class Tone { light, dark, other };

    struct StrokeStyle {
        double width = 1;
        Qt::PenCapStyle cap = Qt::FlatCap;
        Qt::PenJoinStyle join = Qt::SvgMiterJoin;
        double miterLimit = 4;

        friend bool operator==(const StrokeStyle&, const StrokeStyle&) = default;
    };

    struct Shape {
        QPainterPath path; // in drawing units, every transform applied
        std::optional<QColor> fill;
        Tone fillTone = Tone::dark;
        bool evenOddFill = false;
        std::optional<QColor> stroke;
        Tone strokeTone = Tone::dark;
        StrokeStyle strokeStyle;

        friend bool operator==(const Shape&, const Shape&) = default;
    };

    QSizeF size;
    std::vector<Shape> shapes;

    // The drawing of an SVG document, or nothing when the XML is not well formed.
    [[nodiscard]] static std::optional<SVGDrawing> read(const QByteArray& svg);

    // Paints in the drawing's own colours, centred in the target and keeping its proportions.
    void draw(QPainter& painter, const QRectF& target) const;

    friend bool operator==(const SVGDrawing&, const SVGDrawing&) = default;
};

// Builds a QPen for a shape's stroke in the given colour.
[[nodiscard]] QPen strokePen(const SVGDrawing::StrokeStyle& style, const QColor& color);

// Text that reads completely as a decimal number (sign, digits, point, exponent) and nothing else.
[[nodiscard]] std::optional<double> plainNumber(QStringView text);

// Reads numbers from path data one at a time; a failed read leaves the position where it was.
class SVGScanner {
public:
    explicit SVGScanner(QStringView data) : m_data(data) {}

    void skipSeparators();
    [[nodiscard]] std::optional<double> number();
    [[nodiscard]] bool numberFollows();
    [[nodiscard]] bool atEnd() const { return m_pos >= m_data.size(); }
    [[nodiscard]] QChar peek() const { return m_data[m_pos]; }
    void advance() { ++m_pos; }

private:
    QStringView m_data;
    qsizetype m_pos = 0;
};

namespace SVGPath {
// Path data to an outline; a malformed tail ends the outline where the fault starts.
[[nodiscard]] QPainterPath parse(QStringView data);
} // namespace SVGPath

namespace SVGTransform {
// A transform list; the rightmost item acts first on a point, as in SVG.
[[nodiscard]] QTransform parse(QStringView text);
} // namespace SVGTransform

// The inherited presentation state of one element.
struct SVGStyle {
    std::optional<QColor> fill = QColor(Qt::black);
    SVGDrawing::Tone fillTone = SVGDrawing::Tone::dark;
    bool evenOdd = false;
    std::optional<QColor> stroke;
    SVGDrawing::Tone strokeTone = SVGDrawing::Tone::dark;
    double strokeWidth = 1;
    Qt::PenCapStyle lineCap = Qt::FlatCap;
    Qt::PenJoinStyle lineJoin = Qt::SvgMiterJoin;
    double miterLimit = 4;
    QTransform transform;

    void apply(const QHash<QString, QString>& attributes);

    [[nodiscard]] static std::optional<QColor> parseColor(QStringView value);
    [[nodiscard]] static SVGDrawing::Tone tone(QStringView value);
};

// Turns the element events of one document into a drawing.
class SVGBuilder {
public:
    SVGBuilder();

    void startElement(QStringView name, const QHash<QString, QString>& attributes);
    void endElement(QStringView name);

    [[nodiscard]] SVGDrawing drawing() const { return SVGDrawing{m_size, m_shapes}; }

private:
    void addShape(const QPainterPath& outline, const SVGStyle& style);

    QSizeF m_size{0, 0};
    std::vector<SVGDrawing::Shape> m_shapes;
    std::vector<SVGStyle> m_stack;
};

} // namespace tolvera
