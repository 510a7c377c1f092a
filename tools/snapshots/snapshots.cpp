// Renders board components in fixture states to PNG files, one per state, and fails when Qt or
// QML prints a warning meanwhile.
#include "app/shell/renderer_choice.h"
#include "board/board_interaction.h"
#include "board/board_model.h"
#include "board/board_theme.h"
#include "board/brand_images.h"
#include "board/piece_theme.h"
#include "common/language.h"
#include "common/settings.h"
#include "core/move.h"
#include "renderer.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>
#include <functional>
#include <memory>

// Registers the statically linked modules for text and board. The picture modes for whole screens
// add further modules in their own sources.
Q_IMPORT_QML_PLUGIN(Tolvera_CommonPlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_BoardPlugin)

using namespace tolvera;
using snapshots::Renderer;
using snapshots::warnings;
using snapshots::collect;

// Each mode is defined in its own source file and declared here without a header. All share one
// signature, the output folder in and the exit code out, which is what lets main keep them in a
// single table of function pointers.
int renderShell(const QString& folder);
int renderPlay(const QString& folder);
int renderAnalysis(const QString& folder);
int renderReview(const QString& folder);
int renderHub(const QString& folder);
int renderPractice(const QString& folder);
int renderSocial(const QString& folder);
int renderLeague(const QString& folder);
int renderAccount(const QString& folder);

namespace {

// Builds a position by playing moves, so the board also has a history and a last move to show. An
// empty FEN means the starting position. Moves are in UCI form, such as "e2e4" for from and to,
// and must be valid text in playable order, since each is applied to the position left by the one
// before.
Game gameOf(std::string_view fen, std::initializer_list<std::string_view> moves)
{
    Game game(fen.empty() ? Position::start() : Position::fromFen(fen));
    for (auto text : moves)
        game.play(*Move::fromUci(text));
    return game;
}

// Turns a name into the number that QML properties such as hintSquares expect. The name must be a
// real square, as value presence is not checked.
int idx(std::string_view name)
{
    return Square::fromName(name)->index();
}

// Gives the window position of a square's centre, moved by dx and dy counted in cells. It reads
// the model's orientation, so the same square name works with either side at the bottom, and it
// maps to the scene because the mouse events are sent to the window.
QPointF squarePoint(QQuickItem& view, int square, double dx = 0, double dy = 0)
{
    auto* board = view.property("boardItem").value<QQuickItem*>();
    auto* model = view.property("model").value<QObject*>();
    const double cell = board->width() / 8;
    const QRectF rect = BoardInteraction::squareRect(square, cell, model->property("orientation").toInt());
    return board->mapToScene(rect.center() + QPointF(dx * cell, dy * cell));
}

} // namespace

int main(int argc, char** argv)
{
    // Both defaults let the tool run without a display or a graphics card, and a value set by the
    // caller wins. They must be in the environment before QGuiApplication is created, because the
    // platform is chosen there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    // As the app: the play mode's bot may start the web engine.
    prepareGraphics();
    QGuiApplication app(argc, argv);
    // Qt derives its default places for settings and data from these two names, so they are set
    // before the first Settings object is made.
    QGuiApplication::setOrganizationName(QStringLiteral("TolveraSnapshots"));
    QGuiApplication::setApplicationName(QStringLiteral("tolvera-snapshots"));
    const QStringList args = QGuiApplication::arguments();
    // The screens of each feature, by the mode's name; without a mode: the board and kit pictures.
    const std::pair<const char*, int (*)(const QString&)> modes[] = {
        {"shell", renderShell},       {"play", renderPlay},         {"analysis", renderAnalysis},
        {"review", renderReview},     {"practice", renderPractice}, {"social", renderSocial},
        {"league", renderLeague},      {"account", renderAccount},    {"hub", renderHub},
    };
    QStringList names;
    for (const auto& [name, render] : modes)
        names << QString::fromLatin1(name);
    // The program name counts as an argument: two means just a folder, three means a folder and a
    // mode. A third argument that is not in the table prints the usage and ends with code 2, which
    // is distinct from code 1 for warnings.
    if (args.size() != 2 && !(args.size() == 3 && names.contains(args[2]))) {
        std::fprintf(stderr, "usage: tolvera_snapshots <output folder> [%s]\n", qPrintable(names.join(u'|')));
        return 2;
    }
    // Creates missing parent folders too and accepts a folder that already exists.
    QDir().mkpath(args[1]);
    // Installed before any picture is made, so that messages from the QML engine are collected
    // from the very first render.
    qInstallMessageHandler(collect);
    // A named mode ends the program with its own result, so the Uzbek setting and the board
    // pictures below belong only to a run without a mode.
    for (const auto& [name, render] : modes)
        if (args.size() == 3 && args[2] == QLatin1String(name))
            return render(args[1]);
    {
        // Fixes the language for the board pictures, so that their texts do not depend on what was
        // stored earlier.
        Settings settings;
        setCurrentAppLanguage(settings, AppLanguage::uz);
    }
    Renderer renderer(args[1]);
    const QSize boardSize(480, 480);
    // The map holds a pointer to the model and not a copy, so the model has to outlive the render
    // call that uses it.
    auto boardProperties = [](BoardModel& model, const QString& theme, const QString& set) {
        return QVariantMap{{QStringLiteral("model"), QVariant::fromValue(&model)},
                           {QStringLiteral("themeId"), theme}, {QStringLiteral("pieceSet"), set}};
    };
    // Theme and piece set are plain string properties bound to the real ones, so a single QML text
    // serves every combination and C++ passes only ids.
    const QByteArray themedBoard =
        "BoardView { property string themeId; property string pieceSet; theme: BoardThemes.board(themeId); pieceTheme: pieceSet }\n";

    // Every board theme with the default set, in a middle game with a last move.
    BoardModel middle(gameOf({}, {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6"}), true, true);
    // Each id ends up in the file name, so ids must be unique for every theme to keep its own
    // picture.
    for (const BoardTheme& theme : BoardTheme::all())
        renderer.render(QStringLiteral("board-theme-") + theme.id, themedBoard, boardProperties(middle, theme.id, "smooth"),
                        boardSize);
    // Every piece set on the default board.
    for (const PieceTheme& set : PieceTheme::all())
        renderer.render(QStringLiteral("board-pieces-") + set.id, themedBoard, boardProperties(middle, "emerald", set.id),
                        boardSize);

    // A drag in progress: the knight lifted over f3, the marker on f3, the targets shown.
    BoardModel dragging(Game(), true, true);
    renderer.render(QStringLiteral("drag-in-progress"), themedBoard, boardProperties(dragging, "wood", "smooth"), boardSize,
                    [](QQuickWindow& window, QQuickItem& view) {
                        const QPointF start = squarePoint(view, idx("g1"));
                        // The button is pressed and never released in this callback, so the
                        // picture catches the piece while it is still held. The short step of 12
                        // pixels comes first, so that the board sees a drag begin before the
                        // pointer jumps.
                        QTest::mousePress(&window, Qt::LeftButton, {}, start.toPoint());
                        QTest::mouseMove(&window, (start + QPointF(0, -12)).toPoint());
                        // On a board of 480 a cell is 60 wide, so the offsets put the pointer 6
                        // pixels right of and 12 below the centre of f3. It is still inside that
                        // square, which shows that the marker follows the square and not the
                        // pointer.
                        QTest::mouseMove(&window, squarePoint(view, idx("f3"), 0.1, 0.2).toPoint());
                    });

    // The promotion picker, with white at the bottom and with black at the bottom.
    BoardModel promoting(gameOf("1r5k/P7/8/8/8/8/6PP/7K w - - 0 1", {}), true, true);
    // The pawn reaches the last rank without a chosen piece, which leaves the move open and the
    // picker on the board.
    promoting.tryMove(Square::fromName("a7").value(), Square::fromName("a8").value());
    renderer.render(QStringLiteral("promotion-white"), themedBoard, boardProperties(promoting, "green", "smooth"), boardSize);
    BoardModel promotingBlack(gameOf("7k/8/8/8/8/8/p5PP/1R5K b - - 0 1", {}), true, true);
    // With Black at the bottom the first rank is at the top, so a1 lies in the upper right corner.
    // The picker is thus seen in the opposite corner from the first picture.
    promotingBlack.setOrientation(PieceColor::black);
    promotingBlack.tryMove(Square::fromName("a2").value(), Square::fromName("a1").value());
    renderer.render(QStringLiteral("promotion-black-at-bottom"), themedBoard,
                    boardProperties(promotingBlack, "midnight", "classic"), boardSize);

    // Arrows, hints, the check gradient, a selection with its targets and review colours.
    BoardModel checked(gameOf({}, {"e2e4", "f7f6", "d2d4", "g7g5"}), true, true);
    // After 1.e4 f6 2.d4 g5 White is to move and the queen can give mate on h5. Tapping d1 selects
    // her, so the targets are drawn under the arrow that shows this move.
    checked.handleTap(Square::fromName("d1").value());
    // Eight-digit colours in Qt start with the alpha, so #d0e5484d is a mostly opaque red. One
    // arrow has no weight and the others have 0.7 and 1.3, which puts three widths side by side.
    renderer.render(QStringLiteral("arrows-hints-selection"),
                    "BoardView { theme: BoardThemes.board(\"marble\"); moveHighlightColor: \"#8056C9A4\";"
                    " arrows: [{from: \"d1\", to: \"h5\", color: \"#d0e5484d\"}, {from: \"g1\", to: \"f3\", color: \"#c022b98c\", weight: 0.7},"
                    " {from: \"b1\", to: \"c3\", color: \"#c0f5b83d\", weight: 1.3}];"
                    " hintSquares: [" + QByteArray::number(idx("d1")) + ", " + QByteArray::number(idx("h5")) + ", "
                        + QByteArray::number(idx("g5")) + "] }\n",
                    {{QStringLiteral("model"), QVariant::fromValue(&checked)}}, boardSize);
    // The shortest mate, 1.f3 e5 2.g4 Qh4, leaves the white king in check on e1.
    BoardModel mated(gameOf({}, {"f2f3", "e7e5", "g2g4", "d8h4"}), true, true);
    renderer.render(QStringLiteral("check-black-at-bottom-rotated"),
                    "BoardView { theme: BoardThemes.board(\"ink\"); rotatedPieceColor: 0 }\n",
                    {{QStringLiteral("model"), QVariant::fromValue(&mated)}}, boardSize, [&mated](QQuickWindow&, QQuickItem&) {
                        // The board is turned only after the view exists, so the view has to
                        // follow a change of orientation and not just start with one.
                        mated.flip();
                    });

    // A stored premove while the opponent thinks.
    BoardModel premoving(gameOf({}, {"d2d4", "g8f6", "c2c4"}), true, true);
    // After 1.d4 Nf6 2.c4 it is Black's turn while only White may be moved by hand, so e2 to e4 is
    // stored as a premove. The tap on g1 comes afterwards and shows a selection together with the
    // stored move.
    premoving.setInteractiveSides({PieceColor::white});
    premoving.setPremove(Square::fromName("e2").value(), Square::fromName("e4").value());
    premoving.handleTap(Square::fromName("g1").value());
    renderer.render(QStringLiteral("premove"), themedBoard, boardProperties(premoving, "glass", "smooth"), boardSize);

    // A wide space: the board centred in it.
    renderer.render(QStringLiteral("board-in-wide-space"), themedBoard, boardProperties(middle, "stone", "smooth"),
                    QSize(640, 360));

    // The move list of a game starting with Black to move.
    BoardModel listed(gameOf("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 3 12",
                             {"g8f6", "b1c3", "f8c5", "f3e5", "c6e5", "d2d4", "c5d4", "d1d4", "d7d6", "f2f4",
                              "e5c6", "d4c4", "c8e6", "c4e2", "e8g8", "c1e3", "f6g4", "e3c5"}),
                      true, true);
    // The FEN says Black to move at move 12, so the list opens with a row that has no white move.
    // The 18 half-moves fill rows 12 to 21: one in the first, two in each of the next eight, and
    // one in the last.
    renderer.render(QStringLiteral("move-list"), "MoveListView { }\n",
                    {{QStringLiteral("board"), QVariant::fromValue(&listed)}}, QSize(200, 260));

    // The coach avatar in several sizes, and the drawn stand-in without the portrait.
    renderer.render(QStringLiteral("coach-avatar"),
                    "Row { spacing: 16; padding: 16; CoachAvatarView { size: 24 } CoachAvatarView { size: 39 }"
                    " CoachAvatarView { size: 40 } CoachAvatarView { size: 64 } CoachAvatarView { size: 120 } }\n",
                    {}, QSize(380, 160));
    renderer.render(QStringLiteral("coach-avatar-placeholder"),
                    "Row { spacing: 16; padding: 16; CoachAvatarView { size: 64 } CoachAvatarView { size: 120 } }\n", {},
                    QSize(240, 160), [](QQuickWindow&, QQuickItem& row) {
                        QList<QQuickItem*> pending{&row};
                        while (!pending.isEmpty()) {
                            QQuickItem* item = pending.takeFirst();
                            if (auto* portrait = qobject_cast<CoachPortraitItem*>(item))
                                portrait->setPortrait(std::nullopt);
                            pending.append(item->childItems());
                        }
                    });

    // Warnings do not stop the run: all pictures are written first, then any collected message
    // turns the exit code into 1.
    if (!warnings.isEmpty()) {
        std::fprintf(stderr, "%lld warning(s) while rendering\n", qlonglong(warnings.size()));
        return 1;
    }
    return 0;
}
