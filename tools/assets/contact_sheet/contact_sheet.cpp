// Renders every piece set (baked, as the board shows them) and every board theme to one PNG.
#include "board/artwork_cache.h"
#include "board/board_theme.h"
#include "board/piece_theme.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdio>

using namespace tolvera;

namespace {

// Sizes in pixels. main() works out the sheet's width from the same two numbers, so a row of
// twelve pieces ends at 150 + 12 * 56 = 822.
constexpr int cell = 56;
constexpr int labelWidth = 150;

void label(QPainter& p, const QRect& box, const QString& text, const QColor& color = QColor(40, 40, 40))
{
    p.setPen(color);
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
}

// One row: the twelve pieces of a set over alternating squares of a board theme.
void drawSetRow(QPainter& p, PieceImageCache& cache, const PieceTheme& set, const BoardTheme& board, int y)
{
    label(p, QRect(8, y, labelWidth - 8, cell), set.id);
    int x = labelWidth;
    // Runs on across both colours; with six kinds each, both halves begin on a light square.
    int i = 0;
    for (const PieceColor color : allPieceColors) {
        for (const PieceKind kind : allPieceKinds) {
            p.fillRect(QRect(x, y, cell, cell), i % 2 ? board.darkSquare : board.lightSquare);
            const Piece piece{color, kind};
            // A piece without an image leaves its square bare instead of ending the row.
            if (const auto image = cache.bakedImage(piece, set, PieceImageCache::rimColor(piece, board)))
                p.drawImage(QRectF(x, y, cell, cell), *image);
            x += cell;
            ++i;
        }
    }
}

// A 4 x 4 corner of a board in one theme, with a last move, a selection, a king in check and
// coordinates, and a few pieces of the default set.
void drawThemeBoard(QPainter& p, PieceImageCache& cache, const BoardTheme& theme, QPoint origin)
{
    // main() reserves room for this size through the 4 * 40 in its themeCell, so the two have to
    // change together.
    constexpr int square = 40;
    const QRect area(origin, QSize(4 * square, 4 * square));
    // The clip, pen, brush and font set below are undone by the restore() at the end, so the next
    // label is not clipped to this board.
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(area, 8, 8);
    p.setClipPath(clip);
    if (const auto texture = theme.textureImage()) {
        // The picture covers a whole board; show its corner at board scale.
        p.drawImage(area, *texture, QRect(0, 0, texture->width() / 2, texture->height() / 2));
    } else {
        for (int r = 0; r < 4; ++r)
            for (int f = 0; f < 4; ++f)
                p.fillRect(QRect(origin.x() + f * square, origin.y() + r * square, square, square),
                           (r + f) % 2 ? theme.darkSquare : theme.lightSquare);
    }
    // Takes the file from the left and the row from the top, where row 0 is rank 8: sq(3, 0) is d8
    // and sq(0, 2) is a6.
    const auto sq = [&](int f, int r) { return QRect(origin.x() + f * square, origin.y() + r * square, square, square); };
    // The tints go over the board but under the pieces, so they must be painted before any put().
    p.fillRect(sq(1, 2), theme.lastMove);
    p.fillRect(sq(1, 0), theme.lastMove);
    p.fillRect(sq(2, 3), theme.selection);
    // The radius of 24 reaches past the edges of the square, 20 from its centre, but the fill is
    // limited to the square; the corners, about 28 away, stay clear.
    QRadialGradient glow(sq(3, 0).center(), square * 0.6);
    glow.setColorAt(0, theme.check);
    glow.setColorAt(1, Qt::transparent);
    p.fillRect(sq(3, 0), glow);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 46));
    // A faint dot on a7, which is left without a piece.
    p.drawEllipse(QPointF(sq(0, 1).center()) + QPointF(0.5, 0.5), square * 0.16, square * 0.16);
    const auto put = [&](PieceColor c, PieceKind k, QRect box) {
        const Piece piece{c, k};
        if (const auto image = cache.bakedImage(piece, PieceTheme::smooth(), PieceImageCache::rimColor(piece, theme)))
            p.drawImage(QRectF(box), *image);
    };
    put(PieceColor::black, PieceKind::king, sq(3, 0));
    put(PieceColor::black, PieceKind::knight, sq(1, 0));
    put(PieceColor::white, PieceKind::queen, sq(2, 3));
    put(PieceColor::black, PieceKind::pawn, sq(0, 2));
    put(PieceColor::white, PieceKind::rook, sq(3, 2));
    QFont font = p.font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    for (int r = 0; r < 4; ++r) {
        // Same parity as the squares: in the first column r alone decides, and an even sum is
        // light.
        const bool light = r % 2 == 0;
        p.setPen(light ? theme.coordinateColorOnLight() : theme.coordinateColorOnDark());
        p.drawText(sq(0, r).adjusted(3, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(8 - r));
    }
    for (int f = 0; f < 4; ++f) {
        // The letters stand in the bottom row, r = 3, so a5 is dark, b5 is light, and so on.
        const bool light = (3 + f) % 2 == 0;
        p.setPen(light ? theme.coordinateColorOnLight() : theme.coordinateColorOnDark());
        p.drawText(sq(f, 3).adjusted(0, 0, -3, -1), Qt::AlignRight | Qt::AlignBottom, QString(QChar(u'a' + f)));
    }
    p.restore();
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before the QGuiApplication is built, which is when Qt chooses its platform.
    // Offscreen needs no display; a platform named by the caller is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    // Checked after the application is built, because Qt takes its own options out of argc and
    // argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: contact_sheet out.png\n");
        return 2;
    }
    PieceImageCache cache;
    const auto& sets = PieceTheme::all();
    const auto& themes = BoardTheme::all();
    constexpr int themeColumns = 4;
    constexpr int themeCell = 4 * 40 + 24;
    // Rounds up, so a part-filled last row gets its space: nine themes give (9 + 3) / 4 = 3 rows.
    const int themeRows = int(themes.size() + themeColumns - 1) / themeColumns;
    // The wider of the two blocks decides: 150 + 672 + 16 = 838 for the sets against 16 + 4 * 192
    // = 784 for the themes.
    const int width = std::max(labelWidth + 12 * cell + 16, 16 + themeColumns * (themeCell + 8));
    // Mirrors the steps y takes below, a heading of 40 and then 62 for each set; a change to one
    // without the other would cut off the sheet or leave a gap.
    const int setsHeight = 40 + int(sets.size()) * (cell + 6);
    const int height = setsHeight + 40 + themeRows * (themeCell + 24) + 16;

    QImage sheet(width, height, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(246, 244, 240));
    QPainter p(&sheet);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    QFont font = p.font();
    font.setPixelSize(14);
    p.setFont(font);

    label(p, QRect(8, 8, width, 28), QStringLiteral("Piece sets (baked, on the stone board)"));
    int y = 40;
    for (const PieceTheme& set : sets) {
        drawSetRow(p, cache, set, BoardTheme::stone(), y);
        y += cell + 6;
    }
    label(p, QRect(8, y + 4, width, 28), QStringLiteral("Board themes"));
    y += 40;
    for (size_t i = 0; i < themes.size(); ++i) {
        const int column = int(i) % themeColumns, row = int(i) / themeColumns;
        // Boards step 192 across and 208 down; each takes 22 for its name and 160 for the squares,
        // and the rest is spacing.
        const QPoint origin(16 + column * (themeCell + 8), y + row * (themeCell + 24));
        p.setFont(font);
        label(p, QRect(origin.x(), origin.y(), themeCell, 20), themes[i].id);
        drawThemeBoard(p, cache, themes[i], origin + QPoint(0, 22));
    }
    // Painting has to end before the image is saved, while p still refers to it.
    p.end();
    // The format follows from the file name's suffix. A failed write returns 1, apart from the 2
    // for wrong usage.
    if (!sheet.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
