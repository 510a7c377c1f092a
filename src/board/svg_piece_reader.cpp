/*
 * Reads a small part of SVG into a list of shapes and paints them. SVGDrawing::read streams the
 * XML and passes the start and end of elements to SVGBuilder, whose stack holds the style
 * inherited at the current depth. Paths and circles become shapes with their transform already
 * applied, so drawing just scales the whole picture into its target. Numbers all go through
 * plainNumber; a bad one ends a path or falls back to a default, while malformed XML rejects the
 * drawing.
 */
#include "svg_piece_reader.h"

#include <QPainter>
#include <QPen>
#include <QXmlStreamReader>

#include <charconv>
#include <cmath>
#include <numbers>

namespace tolvera {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(QStringView s)
{
    while (!s.isEmpty() && isBlank(s.front()))
        s = s.mid(1);
    while (!s.isEmpty() && isBlank(s.back()))
        s.chop(1);
    return s;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

std::optional<QColor> hexColor(QStringView hex)
{
    if (hex.size() != 3 && hex.size() != 6)
        return std::nullopt;
    int digits[6] = {};
    for (qsizetype i = 0; i < hex.size(); ++i) {
        const char16_t c = hex[i].unicode();
        if (c >= u'0' && c <= u'9')
            digits[i] = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digits[i] = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digits[i] = c - u'A' + 10;
        else
            return std::nullopt;
    }
    // A short digit stands for itself doubled: 8 becomes 8 * 17 = 136, which is hex 88.
    if (hex.size() == 3)
        return QColor(digits[0] * 17, digits[1] * 17, digits[2] * 17);
    return QColor(digits[0] * 16 + digits[1], digits[2] * 16 + digits[3], digits[4] * 16 + digits[5]);
}

QPointF reflect(QPointF current, QPointF control)
{
    // Mirrors control through current, which keeps the tangent smooth: current (10, 10) and
    // control (8, 7) give (12, 13).
    return 2 * current - control;
}

bool finite(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// The endpoint-to-centre conversion of an elliptical arc, drawn as cubic pieces of the unit circle.
// Returns false when the numbers overflow, which ends the path.
bool arcTo(QPainterPath& path, QPointF from, double rx, double ry, double phiDegrees, bool largeArc, bool sweep,
           QPointF to)
{
    if (from == to)
        return true;
    rx = std::abs(rx);
    ry = std::abs(ry);
    // An ellipse with a zero radius is flat, so the arc becomes a straight line. This also keeps
    // the divisions below away from zero.
    if (rx == 0 || ry == 0) {
        path.lineTo(to);
        return true;
    }
    const double phi = phiDegrees * std::numbers::pi / 180.0;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    // Half the chord, turned into the ellipse's own axes, where the midpoint of the chord is the
    // origin.
    const double dx = (from.x() - to.x()) / 2, dy = (from.y() - to.y()) / 2;
    const double x1p = cosPhi * dx + sinPhi * dy;
    const double y1p = -sinPhi * dx + cosPhi * dy;
    // Above 1 the ellipse is too small to reach both ends, so both radii grow until it just does.
    // From (0, 0) to (10, 0) with radii 3, lambda is 25 / 9 and the radii become 5.
    const double lambda = x1p * x1p / (rx * rx) + y1p * y1p / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double rx2 = rx * rx, ry2 = ry * ry;
    const double num = rx2 * ry2 - rx2 * y1p * y1p - ry2 * x1p * x1p;
    const double den = rx2 * y1p * y1p + ry2 * x1p * x1p;
    // When the ellipse just fits, rounding can push num slightly below zero, which the square root
    // must not see.
    double factor = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
    // Two ellipses pass through both ends; the flags choose between their centres, which differ in
    // this sign.
    if (largeArc == sweep)
        factor = -factor;
    const double cxp = factor * rx * y1p / ry;
    const double cyp = -factor * ry * x1p / rx;
    const double cx = cosPhi * cxp - sinPhi * cyp + (from.x() + to.x()) / 2;
    const double cy = sinPhi * cxp + cosPhi * cyp + (from.y() + to.y()) / 2;

    // The signed angle from u to v, taken from their cross and dot products; it lies between minus
    // pi and pi.
    const auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double ux = (x1p - cxp) / rx, uy = (y1p - cyp) / ry;
    const double vx = (-x1p - cxp) / rx, vy = (-y1p - cyp) / ry;
    const double start = angle(1, 0, ux, uy);
    double delta = angle(ux, uy, vx, vy);
    // The sign of delta must match the sweep direction. A result of -90 degrees with sweep set
    // means going the other way round, 270 degrees.
    if (!sweep && delta > 0)
        delta -= 2 * std::numbers::pi;
    else if (sweep && delta < 0)
        delta += 2 * std::numbers::pi;
    // Checked before the path is touched, so a failed arc leaves no partial curve. It also keeps
    // the segment count below a finite number.
    if (!std::isfinite(start) || !std::isfinite(delta) || !std::isfinite(cx) || !std::isfinite(cy))
        return false;

    // Each call is applied before the ones already there, so a point of the unit circle is scaled
    // first, then rotated, then moved to the centre.
    QTransform unit;
    unit.translate(cx, cy);
    unit.rotate(phiDegrees);
    unit.scale(rx, ry);
    // One cubic covers at most a quarter turn, so 270 degrees takes three. The small subtraction
    // stops a half turn that rounds slightly high from becoming three pieces.
    const int segments = std::max(1, int(std::ceil(std::abs(delta) / (std::numbers::pi / 2) - 1e-9)));
    const double step = delta / segments;
    // The control distance that makes a cubic follow the circle; for a quarter turn it is about
    // 0.5523. It takes the sign of step, so the tangents point the right way in both directions.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double a = start;
    for (int i = 0; i < segments; ++i) {
        const double b = a + step;
        const QPointF p0(std::cos(a), std::sin(a));
        const QPointF p3(std::cos(b), std::sin(b));
        const QPointF c1 = p0 + k * QPointF(-p0.y(), p0.x());
        const QPointF c2 = p3 - k * QPointF(-p3.y(), p3.x());
        // The last piece ends at the given point itself, so rounding leaves no gap before the next
        // segment.
        path.cubicTo(unit.map(c1), unit.map(c2), i + 1 == segments ? to : unit.map(p3));
        a = b;
    }
    return true;
}

} // namespace

std::optional<double> plainNumber(QStringView text)
{
    // The limit matches the buffer, which has one more place than the longest text accepted.
    if (text.isEmpty() || text.size() > 64)
        return std::nullopt;
    char buffer[65] = {};
    qsizetype n = 0;
    for (const QChar c : text) {
        // Letters other than e are refused here, since from_chars would otherwise accept words
        // such as inf and nan.
        if (!(isDigit(c) || c == u'.' || c == u'e' || c == u'E' || c == u'+' || c == u'-'))
            return std::nullopt;
        buffer[n++] = char(c.toLatin1());
    }
    const char* first = buffer;
    const char* last = buffer + n;
    // from_chars takes no leading plus; a second sign after it must still fail.
    if (*first == '+') {
        ++first;
        if (first == last || *first == '+' || *first == '-')
            return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    // The whole text must be used up, so "1.5.2" fails instead of giving 1.5. from_chars also
    // ignores the locale, so the decimal sign stays a point.
    if (error != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void SVGScanner::skipSeparators()
{
    while (m_pos < m_data.size() && (m_data[m_pos].isSpace() || m_data[m_pos] == u','))
        ++m_pos;
}

std::optional<double> SVGScanner::number()
{
    skipSeparators();
    const qsizetype start = m_pos;
    qsizetype pos = m_pos;
    if (pos < m_data.size() && (m_data[pos] == u'+' || m_data[pos] == u'-'))
        ++pos;
    // A second point or a sign outside the exponent ends the number, as path data may leave out
    // separators: "1.5.5" reads as 1.5 and 0.5, "10-5" as 10 and -5.
    bool point = false, exponent = false;
    while (pos < m_data.size()) {
        const QChar c = m_data[pos];
        if (isDigit(c)) {
            ++pos;
        } else if (c == u'.' && !point && !exponent) {
            point = true;
            ++pos;
        } else if ((c == u'e' || c == u'E') && !exponent) {
            exponent = true;
            ++pos;
            if (pos < m_data.size() && (m_data[pos] == u'+' || m_data[pos] == u'-'))
                ++pos;
        } else {
            break;
        }
    }
    if (const auto value = plainNumber(m_data.mid(start, pos - start))) {
        m_pos = pos;
        return value;
    }
    // On failure the position stays at the start of the bad text, with just the separators before
    // it consumed.
    m_pos = start;
    return std::nullopt;
}

bool SVGScanner::numberFollows()
{
    // A pure look-ahead: the position is restored even when a number was found, so the command can
    // read it again.
    const qsizetype saved = m_pos;
    const bool found = number().has_value();
    m_pos = saved;
    return found;
}

QPainterPath SVGPath::parse(QStringView data)
{
    QPainterPath path;
    SVGScanner scanner(data);
    // Data that begins with a number is read as an absolute move.
    QChar command = u'M';
    QPointF current(0, 0), subpathStart(0, 0);
    // The control point an "S" reflects; the current point itself when the last command had none.
    QPointF lastControl(0, 0);

    for (;;) {
        scanner.skipSeparators();
        if (scanner.atEnd())
            break;
        const QChar c = scanner.peek();
        // The letter e belongs to an exponent, so it does not count as a command.
        if (c.isLetter() && c != u'e' && c != u'E') {
            command = c;
            scanner.advance();
        } else if (!scanner.numberFollows() || command == u'Z' || command == u'z') {
            // A number without a letter repeats the last command. Closing takes no numbers, so
            // repeating it would consume nothing and loop forever.
            break;
        }
        const bool relative = command.isLower();
        const QChar op = command.toUpper();
        const auto point = [&]() -> std::optional<QPointF> {
            const auto x = scanner.number();
            if (!x)
                return std::nullopt;
            const auto y = scanner.number();
            if (!y)
                return std::nullopt;
            // Relative points are measured from where the command began. All points of one curve
            // share that origin, because current changes only after the curve is added.
            const QPointF p(*x, *y);
            return relative ? current + p : p;
        };

        if (op == u'M') {
            const auto p = point();
            // Missing or unreadable numbers end the parsing here and in the other commands; what
            // was drawn before is kept.
            if (!p)
                break;
            path.moveTo(*p);
            current = subpathStart = *p;
            // Further pairs after a move are lines, so "M0 0 10 0 10 10" is one move and two
            // lines.
            command = relative ? u'l' : u'L';
            lastControl = current;
        } else if (op == u'L') {
            const auto p = point();
            if (!p)
                break;
            path.lineTo(*p);
            current = *p;
            lastControl = current;
        } else if (op == u'H' || op == u'V') {
            const auto v = scanner.number();
            if (!v)
                break;
            // The other coordinate is carried over from the current point.
            QPointF p = current;
            if (op == u'H')
                p.setX(relative ? current.x() + *v : *v);
            else
                p.setY(relative ? current.y() + *v : *v);
            path.lineTo(p);
            current = p;
            lastControl = current;
        } else if (op == u'C') {
            const auto c1 = point();
            // The points are read in turn, and after a failure the later ones are not attempted.
            const auto c2 = c1 ? point() : std::nullopt;
            const auto p = c2 ? point() : std::nullopt;
            if (!p)
                break;
            path.cubicTo(*c1, *c2, *p);
            lastControl = *c2;
            current = *p;
        } else if (op == u'S') {
            const auto c2 = point();
            const auto p = c2 ? point() : std::nullopt;
            if (!p)
                break;
            path.cubicTo(reflect(current, lastControl), *c2, *p);
            lastControl = *c2;
            current = *p;
        } else if (op == u'Q') {
            const auto c1 = point();
            const auto p = c1 ? point() : std::nullopt;
            if (!p)
                break;
            path.quadTo(*c1, *p);
            lastControl = *c1;
            current = *p;
        } else if (op == u'A') {
            // Both radii, the rotation in degrees and the two flags, where any nonzero number
            // counts as set.
            double n[5];
            bool complete = true;
            for (double& v : n) {
                const auto read = scanner.number();
                if (!read) {
                    complete = false;
                    // Leaves just the inner loop; complete carries the failure to the check below.
                    break;
                }
                v = *read;
            }
            const auto p = complete ? point() : std::nullopt;
            if (!p || !arcTo(path, current, n[0], n[1], n[2], n[3] != 0, n[4] != 0, *p))
                break;
            current = *p;
            lastControl = current;
        } else if (op == u'Z') {
            path.closeSubpath();
            // Closing returns to the start of the subpath, so a relative command that follows is
            // measured from there.
            current = subpathStart;
            lastControl = current;
        } else {
            break;
        }
        // Relative steps can add up to infinity although the numbers read were finite.
        if (!finite(current))
            break;
    }
    return path;
}

QTransform SVGTransform::parse(QStringView text)
{
    QTransform built;
    qsizetype pos = 0;
    const auto skip = [&] {
        while (pos < text.size() && (text[pos] == u' ' || text[pos] == u',' || text[pos] == u'\t' ||
                                     text[pos] == u'\n' || text[pos] == u'\r'))
            ++pos;
    };
    for (;;) {
        skip();
        if (pos >= text.size())
            break;
        const qsizetype open = text.indexOf(u'(', pos);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u')', open + 1);
        if (close < 0)
            break;
        const QString name = text.mid(pos, open - pos).trimmed().toString();
        std::vector<double> numbers;
        const QStringView arguments = text.mid(open + 1, close - open - 1);
        qsizetype start = 0;
        // Runs one step past the end so that the last argument is taken too. In "10, 5" the empty
        // piece between comma and space is no number and is skipped.
        for (qsizetype i = 0; i <= arguments.size(); ++i) {
            if (i == arguments.size() || arguments[i] == u',' || arguments[i] == u' ') {
                if (const auto v = plainNumber(arguments.mid(start, i - start)))
                    numbers.push_back(*v);
                start = i + 1;
            }
        }
        pos = close + 1;

        // Stays the identity for an unknown name, for missing arguments or for a matrix without
        // exactly six numbers.
        QTransform item;
        if (name == u"translate" && !numbers.empty())
            item.translate(numbers[0], numbers.size() > 1 ? numbers[1] : 0);
        else if (name == u"scale" && !numbers.empty())
            item.scale(numbers[0], numbers.size() > 1 ? numbers[1] : numbers[0]);
        else if (name == u"rotate" && !numbers.empty())
            item.rotate(numbers[0]);
        else if (name == u"matrix" && numbers.size() == 6)
            item = QTransform(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]);
        // Qt applies the left factor first, so the rightmost function in the text acts first.
        // "translate(10,0) scale(2)" takes x = 1 to 2 and then to 12.
        built = item * built;
    }
    return built;
}

// No value means nothing is painted. Colours it cannot read, including names other than white,
// come out black rather than invisible.
std::optional<QColor> SVGStyle::parseColor(QStringView value)
{
    const QString v = trimBlanks(value).toString().toLower();
    if (v == u"none" || v == u"transparent")
        return std::nullopt;
    if (v == u"white")
        return QColor(Qt::white);
    if (v.startsWith(u'#'))
        return hexColor(QStringView(v).mid(1)).value_or(QColor(Qt::black));
    return QColor(Qt::black);
}

SVGDrawing::Tone SVGStyle::tone(QStringView value)
{
    const QString v = trimBlanks(value).toString().toLower();
    if (v == u"white")
        return SVGDrawing::Tone::light;
    if (v == u"black")
        return SVGDrawing::Tone::dark;
    if (v.startsWith(u'#')) {
        if (const auto c = hexColor(QStringView(v).mid(1))) {
            // Weighted brightness from 0 to 1: #eee gives about 0.93 and is light, #222 about 0.13
            // and is dark, while pure red gives 0.299 and stays other.
            const double l = (0.299 * c->red() + 0.587 * c->green() + 0.114 * c->blue()) / 255.0;
            if (l > 0.8)
                return SVGDrawing::Tone::light;
            if (l < 0.2)
                return SVGDrawing::Tone::dark;
        }
    }
    return SVGDrawing::Tone::other;
}

void SVGStyle::apply(const QHash<QString, QString>& attributes)
{
    // Entries of the style attribute are inserted over the plain attributes, so fill="black" with
    // style="fill:#fff" fills white.
    QHash<QString, QString> merged = attributes;
    if (const auto style = attributes.constFind(QStringLiteral("style")); style != attributes.cend()) {
        for (const QStringView piece : QStringView(*style).split(u';', Qt::SkipEmptyParts)) {
            const qsizetype colon = piece.indexOf(u':');
            if (colon < 0)
                continue;
            const QStringView name = trimBlanks(piece.left(colon));
            const QStringView value = trimBlanks(piece.mid(colon + 1));
            if (piece.left(colon).isEmpty() || piece.mid(colon + 1).isEmpty())
                continue;
            merged.insert(name.toString(), value.toString());
        }
    }
    // Properties that are absent keep the value inherited from the enclosing element. Colour and
    // tone are set together so that they describe the same value.
    if (const auto v = merged.constFind(QStringLiteral("fill")); v != merged.cend()) {
        fill = parseColor(*v);
        fillTone = tone(*v);
    }
    if (const auto v = merged.constFind(QStringLiteral("fill-rule")); v != merged.cend())
        evenOdd = *v == u"evenodd";
    if (const auto v = merged.constFind(QStringLiteral("stroke")); v != merged.cend()) {
        stroke = parseColor(*v);
        strokeTone = tone(*v);
    }
    // An unreadable width keeps the inherited one.
    if (const auto v = merged.constFind(QStringLiteral("stroke-width")); v != merged.cend())
        strokeWidth = plainNumber(*v).value_or(strokeWidth);
    if (const auto v = merged.constFind(QStringLiteral("stroke-miterlimit")); v != merged.cend())
        miterLimit = plainNumber(*v).value_or(miterLimit);
    if (const auto v = merged.constFind(QStringLiteral("stroke-linecap")); v != merged.cend()) {
        if (*v == u"round")
            lineCap = Qt::RoundCap;
        else if (*v == u"square")
            lineCap = Qt::SquareCap;
        else if (*v == u"butt")
            lineCap = Qt::FlatCap;
    }
    if (const auto v = merged.constFind(QStringLiteral("stroke-linejoin")); v != merged.cend()) {
        if (*v == u"round")
            lineJoin = Qt::RoundJoin;
        else if (*v == u"bevel")
            lineJoin = Qt::BevelJoin;
        else if (*v == u"miter")
            lineJoin = Qt::SvgMiterJoin;
    }
    // Read from the element's own attributes, not from the style text. The product applies the
    // element's transform first and the parent's after it.
    if (const auto v = attributes.constFind(QStringLiteral("transform")); v != attributes.cend())
        transform = SVGTransform::parse(*v) * transform;
}

// The default style at the bottom lets startElement read the top of the stack even before the root
// element.
SVGBuilder::SVGBuilder() : m_stack{SVGStyle{}} {}

void SVGBuilder::startElement(QStringView name, const QHash<QString, QString>& attributes)
{
    // Works on a copy, so a shape's attributes do not leak to its siblings; containers alone push
    // theirs for their children.
    SVGStyle style = m_stack.back();
    style.apply(attributes);
    const auto numberOf = [&](const char* key, double fallback) {
        const auto v = attributes.constFind(QLatin1String(key));
        return v == attributes.cend() ? fallback : plainNumber(*v).value_or(fallback);
    };
    if (name == u"svg") {
        // A missing size, or one with a unit such as "45mm", falls back to 45.
        m_size = QSizeF(numberOf("width", 45), numberOf("height", 45));
        m_stack.push_back(style);
    } else if (name == u"g") {
        m_stack.push_back(style);
    } else if (name == u"path") {
        if (const auto d = attributes.constFind(QStringLiteral("d")); d != attributes.cend())
            addShape(SVGPath::parse(*d), style);
    } else if (name == u"circle") {
        const double cx = numberOf("cx", 0), cy = numberOf("cy", 0), r = numberOf("r", 0);
        QPainterPath outline;
        // The ellipse is given by its bounding box: centre (10, 10) and radius 4 make a square
        // from 6 to 14.
        outline.addEllipse(QRectF(cx - r, cy - r, 2 * r, 2 * r));
        addShape(outline, style);
    }
}

void SVGBuilder::endElement(QStringView name)
{
    // Must name the same elements that push in startElement, or children would get the wrong
    // style. The size check keeps the default style on the stack.
    if ((name == u"g" || name == u"svg") && m_stack.size() > 1)
        m_stack.pop_back();
}

void SVGBuilder::addShape(const QPainterPath& outline, const SVGStyle& style)
{
    SVGDrawing::Shape shape;
    // The points are stored in the coordinates of the whole drawing, so draw needs no transform
    // per shape.
    shape.path = style.transform.map(outline);
    shape.fill = style.fill;
    shape.fillTone = style.fillTone;
    shape.evenOddFill = style.evenOdd;
    shape.path.setFillRule(style.evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    shape.stroke = style.stroke;
    shape.strokeTone = style.strokeTone;
    shape.strokeStyle = {style.strokeWidth, style.lineCap, style.lineJoin, style.miterLimit};
    m_shapes.push_back(std::move(shape));
}

std::optional<SVGDrawing> SVGDrawing::read(const QByteArray& svg)
{
    QXmlStreamReader xml(svg);
    // Entities are the parser's business; keep their expansion small for hostile files.
    xml.setEntityExpansionLimit(1024);
    SVGBuilder builder;
    QHash<QString, QString> attributes;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            attributes.clear();
            // Attributes keep their prefix, while the element name passed on is the local one, so
            // a prefixed path element is still recognised.
            for (const QXmlStreamAttribute& a : xml.attributes())
                attributes.insert(a.qualifiedName().toString(), a.value().toString());
            builder.startElement(xml.name(), attributes);
            break;
        case QXmlStreamReader::EndElement:
            builder.endElement(xml.name());
            break;
        default:
            break;
        }
    }
    // An error anywhere discards the shapes read before it, so a truncated file gives nothing
    // rather than half a piece.
    if (xml.hasError())
        return std::nullopt;
    return builder.drawing();
}

QPen strokePen(const SVGDrawing::StrokeStyle& style, const QColor& color)
{
    QPen pen(color, style.width, Qt::SolidLine, style.cap, style.join);
    // Qt measures the miter from the join point, SVG across the whole miter.
    pen.setMiterLimit(style.miterLimit / 2);
    return pen;
}

void SVGDrawing::draw(QPainter& painter, const QRectF& target) const
{
    // An empty size would divide by zero below.
    if (size.width() <= 0 || size.height() <= 0)
        return;
    // The smaller ratio keeps the proportions and fits both sides. A 45 by 45 drawing in a 90 by
    // 60 target gets s = 60 / 45 and covers 60 by 60, with 15 free at the left and right.
    const double s = std::min(target.width() / size.width(), target.height() / size.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Moved before scaling, so the offset is in target units; in the other order s would scale it
    // too.
    painter.translate(target.center().x() - size.width() * s / 2, target.center().y() - size.height() * s / 2);
    painter.scale(s, s);
    for (const Shape& shape : shapes) {
        // Filled before stroked, since the inner half of the line would otherwise be covered.
        // Later shapes paint over earlier ones, in document order.
        if (shape.fill)
            painter.fillPath(shape.path, *shape.fill);
        if (shape.stroke && shape.strokeStyle.width > 0)
            painter.strokePath(shape.path, strokePen(shape.strokeStyle, *shape.stroke));
    }
    painter.restore();
}

} // namespace tolvera
