// The SVG subset reader: path data, transforms, colours and tones, and hostile input.
#include "board/svg_piece_reader.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace tolvera;
using Tone = SVGDrawing::Tone;

namespace {

// The path's elements as text: "M10,10 L20,20 C..." with control points of curves.
std::string describe(const QPainterPath& path)
{
    std::string out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const char* tag = e.type == QPainterPath::MoveToElement   ? "M"
                          : e.type == QPainterPath::LineToElement ? "L"
                          : e.type == QPainterPath::CurveToElement ? "C"
                                                                   : "";
        if (!out.empty())
            out += ' ';
        out += tag + QStringLiteral("%1,%2").arg(e.x).arg(e.y).toStdString();
    }
    return out;
}

SVGDrawing read(const QByteArray& body, const QByteArray& svgAttributes = "")
{
    const auto drawing =
        SVGDrawing::read("<svg xmlns=\"http://www.w3.org/2000/svg\" " + svgAttributes + ">" + body + "</svg>");
    EXPECT_TRUE(drawing.has_value());
    return drawing.value_or(SVGDrawing{});
}

SVGDrawing::Shape onlyShape(const QByteArray& body)
{
    const SVGDrawing d = read(body);
    EXPECT_EQ(d.shapes.size(), 1u);
    return d.shapes.empty() ? SVGDrawing::Shape{} : d.shapes.front();
}

} // namespace

TEST(SVGScanner, NumbersSplitWhereTheGrammarEnds)
{
    struct Case {
        const char* data;
        std::vector<double> numbers;
    };
    const Case cases[] = {
        {"1.5.5", {1.5, 0.5}},
        {"10-5", {10, -5}},
        {"1e3,2E-1 +4", {1000, 0.2, 4}},
        {" ,,7", {7}},
        {"-.5e+1", {-5}},
        {"1e", {}},  // an exponent without digits is no number
        {"+-3", {}}, // a second sign is no number
        {".", {}},
        {"3x", {3}},
        {"1e999", {}}, // overflows: not a number
    };
    for (const Case& c : cases) {
        const QString data = QString::fromLatin1(c.data);
        SVGScanner scanner(data);
        std::vector<double> numbers;
        while (const auto n = scanner.number())
            numbers.push_back(*n);
        EXPECT_EQ(numbers, c.numbers) << c.data;
    }
}

TEST(SVGScanner, PlainNumbers)
{
    EXPECT_EQ(plainNumber(u"45"), 45.0);
    EXPECT_EQ(plainNumber(u"-1.5e2"), -150.0);
    EXPECT_EQ(plainNumber(u"+2"), 2.0);
    EXPECT_FALSE(plainNumber(u"45px"));
    EXPECT_FALSE(plainNumber(u" 45"));
    EXPECT_FALSE(plainNumber(u""));
    EXPECT_FALSE(plainNumber(u"inf"));
    EXPECT_FALSE(plainNumber(u"nan"));
    EXPECT_FALSE(plainNumber(u"0x10"));
}

TEST(SVGPath, CommandsAndTheirStops)
{
    struct Case {
        const char* data;
        const char* elements;
    };
    const Case cases[] = {
        {"M10 10 20 20", "M10,10 L20,20"},
        {"m10 10 5 5", "M10,10 L15,15"},
        {"M0 0L10", "M0,0"},                     // the missing number stops the reader
        {"M0 0 T10 10 L20 20", "M0,0"},          // T is outside the subset
        {"M1 2 H5 V7 h1 v1", "M1,2 L5,2 L5,7 L6,7 L6,8"},
        {"M0 0 L10 0 Z L5 5", "M0,0 L10,0 L0,0 M0,0 L5,5"},
        {"M0 0 L10 0 Z 5 5", "M0,0 L10,0 L0,0"}, // numbers after Z stop
        {"10 10 20 20", "M10,10 L20,20"},        // the first command is M
        {"M0 0 Q 5 10 10 0", "M0,0 C3.33333,6.66667 6.66667,6.66667 10,0"},
        {"M0 0 e 5", "M0,0"},                    // e is no command
        {"M0 0 # 5", "M0,0"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(SVGPath::parse(QString::fromLatin1(c.data))), c.elements) << c.data;
}

TEST(SVGPath, SmoothCurvesReflectTheLastControlPoint)
{
    EXPECT_EQ(describe(SVGPath::parse(u"M0 0 C 0 10 10 10 10 0 S 20 -10 20 0")),
              "M0,0 C0,10 10,10 10,0 C10,-10 20,-10 20,0");
    // After a line there is nothing to reflect: the first control point is the current point.
    EXPECT_EQ(describe(SVGPath::parse(u"M0 0 L10 0 S 20 10 30 0")), "M0,0 L10,0 C10,0 20,10 30,0");
    // After a quadratic curve its control point is reflected.
    EXPECT_EQ(describe(SVGPath::parse(u"M0 0 Q 5 5 10 0 S 20 0 20 0")),
              "M0,0 C3.33333,3.33333 6.66667,3.33333 10,0 C15,-5 20,0 20,0");
}

TEST(SVGPath, Arcs)
{
    // At the current point nothing is drawn; a zero radius draws a line.
    EXPECT_EQ(describe(SVGPath::parse(u"M0 0 A 5 5 0 0 1 0 0")), "M0,0");
    EXPECT_EQ(describe(SVGPath::parse(u"M0 0 A 0 5 0 0 1 10 0")), "M0,0 L10,0");

    // A half circle of radius 5 from (0,0) to (10,0) with the sweep flag set bulges upwards (y down).
    const QPainterPath half = SVGPath::parse(u"M0 0 A5 5 0 0 1 10 0");
    EXPECT_NEAR(half.currentPosition().x(), 10, 1e-9);
    EXPECT_NEAR(half.boundingRect().top(), -5, 0.05);
    EXPECT_NEAR(half.boundingRect().bottom(), 0, 1e-6);
    EXPECT_TRUE(half.contains(QPointF(5, -4.9)) || half.pointAtPercent(0.5).y() < -4.9);
    const QPainterPath other = SVGPath::parse(u"M0 0 A5 5 0 0 0 10 0");
    EXPECT_NEAR(other.boundingRect().bottom(), 5, 0.05);

    // Radii too small for the chord are scaled up until they reach it.
    const QPainterPath scaled = SVGPath::parse(u"M0 0 A1 1 0 0 1 10 0");
    EXPECT_NEAR(scaled.boundingRect().height(), 5, 0.05);
    // Large arc: more than half of the ellipse.
    const QPainterPath large = SVGPath::parse(u"M0 0 a10 10 0 1 1 10 0");
    EXPECT_GT(large.boundingRect().height(), 15);
    // A rotated ellipse still ends exactly at the end point.
    const QPainterPath rotated = SVGPath::parse(u"M3 4 A 8 3 30 1 0 12 9");
    EXPECT_NEAR(rotated.currentPosition().x(), 12, 1e-9);
    EXPECT_NEAR(rotated.currentPosition().y(), 9, 1e-9);
    // The cburnett knight's eye: two half circles make a closed dot.
    const QPainterPath dot = SVGPath::parse(u"M 9 23.5 A 0.5 0.5 0 1 1  8,23.5 A 0.5 0.5 0 1 1  9 23.5 z");
    EXPECT_NEAR(dot.boundingRect().width(), 1, 0.02);
    EXPECT_NEAR(dot.boundingRect().height(), 1, 0.02);
}

TEST(SVGTransform, Lists)
{
    const auto map = [](const char* list, QPointF p) { return SVGTransform::parse(QString::fromLatin1(list)).map(p); };
    EXPECT_EQ(map("translate(10,0) scale(2)", {1, 1}), QPointF(12, 2));
    EXPECT_EQ(map("scale(2) translate(10,0)", {1, 1}), QPointF(22, 2));
    EXPECT_EQ(map("translate(5)", {1, 1}), QPointF(6, 1));
    EXPECT_EQ(map("scale(2, 3)", {1, 1}), QPointF(2, 3));
    EXPECT_EQ(map("matrix(1 0 0 1 7 8)", {1, 1}), QPointF(8, 9));
    const QPointF r = map("rotate(90)", {1, 0});
    EXPECT_NEAR(r.x(), 0, 1e-12);
    EXPECT_NEAR(r.y(), 1, 1e-12);
    EXPECT_EQ(map("translate(10px, 3)", {0, 0}), QPointF(3, 0)); // 10px is dropped, 3 moves up
    EXPECT_EQ(map("matrix(1 0 0 1 7)", {1, 1}), QPointF(1, 1));  // too few numbers: identity
    EXPECT_EQ(map("skewX(30) translate(1,1)", {0, 0}), QPointF(1, 1));
    EXPECT_EQ(map("translate(1,1) scale(2", {1, 1}), QPointF(2, 2)); // unclosed: what was built stays
    EXPECT_EQ(map("", {4, 4}), QPointF(4, 4));
}

TEST(SVGStyle, ColoursAndTones)
{
    struct Case {
        const char* value;
        std::optional<QColor> color;
        Tone tone;
    };
    const Case cases[] = {
        {"none", std::nullopt, Tone::other},
        {"transparent", std::nullopt, Tone::other},
        {"#FFF", QColor(255, 255, 255), Tone::light},
        {"#eee", QColor(0xEE, 0xEE, 0xEE), Tone::light},
        {"#777", QColor(0x77, 0x77, 0x77), Tone::other},
        {"#222", QColor(0x22, 0x22, 0x22), Tone::dark},
        {" White\t", QColor(Qt::white), Tone::light},
        {"BLACK", QColor(Qt::black), Tone::dark},
        {"red", QColor(Qt::black), Tone::other},
        {"rgb(1,2,3)", QColor(Qt::black), Tone::other},
        {"#12345", QColor(Qt::black), Tone::other},
        {"#ggg", QColor(Qt::black), Tone::other},
        {"#1a4D3b", QColor(0x1A, 0x4D, 0x3B), Tone::other},
    };
    for (const Case& c : cases) {
        const QString v = QString::fromLatin1(c.value);
        EXPECT_EQ(SVGStyle::parseColor(v), c.color) << c.value;
        EXPECT_EQ(SVGStyle::tone(v), c.tone) << c.value;
    }
    // The tone's bounds are exclusive: L of exactly 0.8 or 0.2 is other.
    EXPECT_EQ(SVGStyle::tone(u"#cccccc"), Tone::other); // L = 0.8
    EXPECT_EQ(SVGStyle::tone(u"#cdcdcd"), Tone::light);
}

TEST(SVGBuilder, SizeOfTheDrawing)
{
    EXPECT_EQ(read("").size, QSizeF(45, 45));
    EXPECT_EQ(read("", "width=\"45px\" height=\"90\"").size, QSizeF(45, 90));
    EXPECT_EQ(read("", "width=\" 90\" height=\"30.5\"").size, QSizeF(45, 30.5));
    const auto noRoot = SVGDrawing::read("<g><path d=\"M0 0 L1 1\"/></g>");
    ASSERT_TRUE(noRoot);
    EXPECT_EQ(noRoot->size, QSizeF(0, 0));
    EXPECT_EQ(noRoot->shapes.size(), 1u);
}

TEST(SVGBuilder, StyleAttributeAndInheritance)
{
    const auto s = onlyShape(R"x(<path d="M0 0 L1 1" fill="#000" stroke="#fff" style="fill:#fff; stroke : #000"/>)x");
    EXPECT_EQ(s.fill, QColor(Qt::white));
    EXPECT_EQ(s.fillTone, Tone::light);
    EXPECT_EQ(s.stroke, QColor(Qt::black));
    EXPECT_EQ(s.strokeTone, Tone::dark);

    const auto ignored = onlyShape(R"x(<path d="M0 0 L1 1" fill="#fff" style="fill;:#000;stroke:"/>)x");
    EXPECT_EQ(ignored.fill, QColor(Qt::white));
    EXPECT_FALSE(ignored.stroke);

    // The root style: black fill of dark tone, no stroke, width 1, butt caps, miter joins.
    const auto plain = onlyShape(R"x(<path d="M0 0 L1 1"/>)x");
    EXPECT_EQ(plain.fill, QColor(Qt::black));
    EXPECT_EQ(plain.fillTone, Tone::dark);
    EXPECT_FALSE(plain.stroke);
    EXPECT_EQ(plain.strokeTone, Tone::dark);
    EXPECT_EQ(plain.strokeStyle, (SVGDrawing::StrokeStyle{1, Qt::FlatCap, Qt::SvgMiterJoin, 4}));
    EXPECT_FALSE(plain.evenOddFill);

    const auto none = onlyShape(R"x(<path d="M0 0 L1 1" fill="none"/>)x");
    EXPECT_FALSE(none.fill);
    EXPECT_EQ(none.fillTone, Tone::other);

    const SVGDrawing d = read(R"x(<g transform="translate(10,0) scale(2)" stroke-width="1.5" fill-rule="evenodd"
        stroke-linecap="round" stroke-linejoin="bevel" stroke-miterlimit="2">
          <path d="M1 1 L2 2" stroke-linecap="triangle" stroke-width="wide"/>
          <g transform="translate(1,1)"><circle cx="1" cy="1" r="1"/></g>
        </g>
        <path d="M1 1 L2 2"/>)x");
    ASSERT_EQ(d.shapes.size(), 3u);
    EXPECT_EQ(d.shapes[0].path.elementAt(0), QPointF(12, 2));
    EXPECT_EQ(d.shapes[0].strokeStyle, (SVGDrawing::StrokeStyle{1.5, Qt::RoundCap, Qt::BevelJoin, 2}));
    EXPECT_TRUE(d.shapes[0].evenOddFill);
    // The circle at (1,1) r 1, moved by (1,1), then scaled by 2 and moved by 10.
    EXPECT_EQ(d.shapes[1].path.boundingRect(), QRectF(12, 2, 4, 4));
    // After the group ends, the root style is back.
    EXPECT_EQ(d.shapes[2].path.elementAt(0), QPointF(1, 1));
    EXPECT_EQ(d.shapes[2].strokeStyle.width, 1);
    EXPECT_FALSE(d.shapes[2].evenOddFill);

    // A transform inside "style" is not a transform.
    EXPECT_EQ(onlyShape(R"x(<path d="M1 1" style="transform:scale(3)"/>)x").path.elementAt(0), QPointF(1, 1));
}

TEST(SVGBuilder, ElementsOutsideTheSubsetAndStrayEndTags)
{
    SVGBuilder builder;
    builder.endElement(u"g"); // at the root: the root style stays
    builder.endElement(u"svg");
    builder.startElement(u"path", {{QStringLiteral("d"), QStringLiteral("M0 0 L1 1")}});
    ASSERT_EQ(builder.drawing().shapes.size(), 1u);
    EXPECT_EQ(builder.drawing().shapes[0].fill, QColor(Qt::black));

    const SVGDrawing d = read(R"x(<defs><path d="M0 0 L1 1"/></defs><rect width="5" height="5"/>
        <text fill="#fff">x</text><path fill="#fff"/><circle/>)x");
    ASSERT_EQ(d.shapes.size(), 2u); // the path in defs is drawn too; the path without d is not
    EXPECT_EQ(d.shapes[1].path.boundingRect(), QRectF(0, 0, 0, 0));
    // A rect's fill does not leak to its siblings.
    EXPECT_EQ(d.shapes[1].fill, QColor(Qt::black));
}

TEST(SVGDrawing, MalformedXmlGivesNoDrawing)
{
    EXPECT_FALSE(SVGDrawing::read("<svg><path d=\"M0 0\"></svg>"));
    EXPECT_FALSE(SVGDrawing::read("<svg"));
    EXPECT_FALSE(SVGDrawing::read(""));
    EXPECT_FALSE(SVGDrawing::read("\xff\xfe\x00<"));
    // Entity expansion stays bounded.
    QByteArray bomb = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaa\">";
    for (char c = 'b'; c <= 'k'; ++c)
        bomb += QByteArray("<!ENTITY ") + c + " \"" + QByteArray(10, '&').replace("&", QByteArray("&") + char(c - 1) + ";") + "\">";
    bomb += "]><svg><path d=\"&k;\"/></svg>";
    EXPECT_FALSE(SVGDrawing::read(bomb));
}

// Broken and hostile files: the reader must end, never crash, and keep what it could read.
TEST(SVGDrawing, HostileInputTable)
{
    const QByteArray cases[] = {
        R"x(<svg><path d="M 1e308 1e308 A 1e308 1e308 0 1 1 -1e308 -1e308"/></svg>)x",
        R"x(<svg><path d="M0 0 A 1e-320 1e-320 0 0 0 1 1"/></svg>)x",
        R"x(<svg><path d="M0 0 A 5 5 1e308 1 1 10 10 Z"/></svg>)x",
        R"x(<svg><path d="MMMMMMMMMMMMMMMMMMMMMMMM"/></svg>)x",
        R"x(<svg><path d="ZZZZZ1 2 3"/></svg>)x",
        R"x(<svg><path d="M0 0 L 1.2.3.4.5.6.7.8.9 e e e"/></svg>)x",
        R"x(<svg><path d="M0,0,,,,,,,,,,L,,,,1,,,,,1"/></svg>)x",
        R"x(<svg><g transform="scale(1e308) scale(1e308)"><path d="M1 1 L2 2"/></g></svg>)x",
        R"x(<svg><g transform="rotate(nan) matrix(1 2 3 4 5 6 7) translate(((("><path d="M1 1 L2 2"/></g></svg>)x",
        R"x(<svg><g transform=")))((("><circle r="-5" cx="1e308"/></g></svg>)x",
        R"x(<svg width="-1" height="1e309"><path d="M0 0 H"/></svg>)x",
        R"x(<svg><path style=";;;::::;fill:#;stroke:#zzzzzz;stroke-width:-4" d="M0 0 L4 4"/></svg>)x",
        R"x(<svg><path d="M0 0 C 1 2 3 4"/><path d="M0 0 S"/><path d="M0 0 Q 1"/><path d="A"/></svg>)x",
    };
    for (const QByteArray& svg : cases) {
        const auto drawing = SVGDrawing::read(svg);
        ASSERT_TRUE(drawing) << svg.toStdString();
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        drawing->draw(painter, QRectF(0, 0, 64, 64));
    }
    // Random bytes and random path data, with a fixed seed so a failure repeats.
    QRandomGenerator random(20240611);
    const QByteArray alphabet = "MmLlHhVvCcSsQqAaZzTtEe0123456789.,+- \t\n#";
    for (int round = 0; round < 300; ++round) {
        QByteArray d;
        const int length = int(random.bounded(80));
        for (int i = 0; i < length; ++i)
            d += alphabet[random.bounded(int(alphabet.size()))];
        const QPainterPath path = SVGPath::parse(QString::fromLatin1(d));
        EXPECT_LE(path.elementCount(), 4 * length + 4);
        QByteArray junk(int(random.bounded(200)), '\0');
        for (char& c : junk)
            c = char(random.bounded(256));
        (void)SVGDrawing::read("<svg>" + junk + "</svg>");
        (void)SVGTransform::parse(QString::fromLatin1(junk));
    }
}

TEST(SVGDrawing, DrawsCentredInItsOwnColours)
{
    const SVGDrawing d = read(R"x(<rect/><path d="M0 0 H10 V10 H0 Z" fill="#ff0000" stroke="none"/>
        <path d="M0 0 H10 V10 H0 Z" fill="none" stroke="#000" stroke-width="0"/>)x",
                              "width=\"10\" height=\"10\"");
    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    d.draw(painter, QRectF(0, 0, 40, 20));
    painter.end();
    // "#ff0000" is outside the colour names, but a hex value, so it is red: centred 20 x 20 square.
    EXPECT_EQ(image.pixelColor(20, 10), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(5, 10).alpha(), 0);
    EXPECT_EQ(image.pixelColor(35, 10).alpha(), 0);
}

TEST(SVGDrawing, ReadsEveryVectorPieceFully)
{
    const char* files[] = {"p", "n", "b", "r", "q", "k"};
    for (const char* kind : files) {
        for (const char* side : {"l", "d"}) {
            const QString name = QStringLiteral("%1/resources/pieces/Chess_%2%3t45.svg")
                                     .arg(QLatin1String(TOLVERA_SOURCE_DIR), QLatin1String(kind), QLatin1String(side));
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            const QByteArray data = file.readAll();
            const auto drawing = SVGDrawing::read(data);
            ASSERT_TRUE(drawing) << name.toStdString();
            EXPECT_EQ(drawing->size, QSizeF(45, 45));
            // Every path element of the file becomes a shape, and every path reads to its end:
            // its outline ends inside the 45 x 45 box.
            EXPECT_EQ(qsizetype(drawing->shapes.size()), data.count("<path") + data.count("<circle"));
            for (const auto& shape : drawing->shapes) {
                EXPECT_GT(shape.path.elementCount(), 1);
                const QRectF box = shape.path.boundingRect();
                EXPECT_TRUE(box.left() >= 0 && box.top() >= 0 && box.right() <= 45 && box.bottom() <= 45)
                    << name.toStdString();
            }
        }
    }
}
