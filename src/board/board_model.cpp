/*
 * Holds one board's game together with its selection, premove, pending promotion and piece list,
 * and announces changes through signals. Moves run through apply(), which plays them, announces
 * the game, rebuilds the pieces, settles the selection and then informs the feedback handler and
 * the move hook. Undoing or replacing the game follows the same order without feedback or hook,
 * while resignation, draw and timeout share endGame(). Setters return early on an equal value, so
 * their signals mean a real change.
 */
#include "board_model.h"

#include "board/theme_settings.h"
#include "common/settings.h"

namespace tolvera {

BoardModel::BoardModel(Game game, QObject* parent) : BoardModel(std::move(game), Settings(), parent) {}

// The temporary settings objects live until the delegated constructor returns, which is long
// enough because only two bools are taken from them. The model keeps no link to the settings here;
// later changes come in through the setters.
BoardModel::BoardModel(Game game, Settings&& settings, QObject* parent)
    : BoardModel(std::move(game), ThemeSettings(settings), parent)
{
}

BoardModel::BoardModel(Game game, const ThemeSettings& settings, QObject* parent)
    : BoardModel(std::move(game), settings.showsLegalMoves(), settings.premoveEnabled(), parent)
{
}

BoardModel::BoardModel(Game game, bool showsLegalMoves, bool isPremoveEnabled, QObject* parent)
    : QObject(parent), m_game(std::move(game)), m_showsLegalMoves(showsLegalMoves), m_isPremoveEnabled(isPremoveEnabled)
{
    // Derived values notify whenever a field they are computed from changes.
    connect(this, &BoardModel::gameChanged, this, &BoardModel::isWaitingForOpponentChanged);
    connect(this, &BoardModel::interactiveSidesChanged, this, &BoardModel::isWaitingForOpponentChanged);
    // Targets have no setter of their own here, so each of these signals has to be forwarded or a
    // view bound to the targets would go stale.
    connect(this, &BoardModel::gameChanged, this, &BoardModel::targetsChanged);
    connect(this, &BoardModel::selectedSquareChanged, this, &BoardModel::targetsChanged);
    connect(this, &BoardModel::interactiveSidesChanged, this, &BoardModel::targetsChanged);
    connect(this, &BoardModel::isPremoveEnabledChanged, this, &BoardModel::targetsChanged);
    rebuildPieces();
}

BoardModel::~BoardModel() = default;

void BoardModel::setOrientation(PieceColor orientation)
{
    if (m_orientation == orientation)
        return;
    m_orientation = orientation;
    emit orientationChanged();
}

void BoardModel::setOrientationValue(int color)
{
    // A number that maps to no colour leaves the orientation as it is.
    if (const auto c = pieceColorFromRaw(color))
        setOrientation(*c);
}

void BoardModel::setInteractiveSides(PieceColorSet sides)
{
    if (m_interactiveSides == sides)
        return;
    m_interactiveSides = sides;
    emit interactiveSidesChanged();
}

void BoardModel::setShowsLegalMoves(bool shows)
{
    if (m_showsLegalMoves == shows)
        return;
    m_showsLegalMoves = shows;
    emit showsLegalMovesChanged();
}

void BoardModel::setPremoveEnabled(bool enabled)
{
    if (m_isPremoveEnabled == enabled)
        return;
    m_isPremoveEnabled = enabled;
    emit isPremoveEnabledChanged();
}

void BoardModel::setSelectedSquare(std::optional<Square> square)
{
    if (m_selectedSquare == square)
        return;
    m_selectedSquare = square;
    emit selectedSquareChanged();
}

void BoardModel::setPendingPromotion(std::optional<PendingPromotion> promotion)
{
    if (m_pendingPromotion == promotion)
        return;
    m_pendingPromotion = promotion;
    emit pendingPromotionChanged();
}

void BoardModel::setPremoveValue(std::optional<Premove> premove)
{
    if (m_premove == premove)
        return;
    m_premove = premove;
    emit premoveChanged();
}

std::optional<Move> BoardModel::lastMove() const
{
    if (m_game.moves().empty())
        return std::nullopt;
    return m_game.moves().back();
}

std::optional<Square> BoardModel::checkedKingSquare() const
{
    const Position& p = position();
    if (!p.isInCheck())
        return std::nullopt;
    return p.kingSquare(p.sideToMove());
}

bool BoardModel::isWaitingForOpponent() const
{
    // False as well when no side is interactive, since a board that is only watched has no
    // opponent to wait for.
    return !m_game.isOver() && !m_interactiveSides.isEmpty()
        && !m_interactiveSides.contains(position().sideToMove());
}

std::optional<int> BoardModel::pieceIdAt(Square square) const
{
    for (const PlacedPiece& p : m_pieces)
        if (p.square == square)
            return p.id;
    return std::nullopt;
}

std::optional<int> BoardModel::selectedPieceId() const
{
    return m_selectedSquare ? pieceIdAt(*m_selectedSquare) : std::nullopt;
}

QVariantList BoardModel::pieceList() const
{
    QVariantList list;
    list.reserve(qsizetype(m_pieces.size()));
    for (const PlacedPiece& p : m_pieces)
        list.push_back(QVariant::fromValue(p));
    return list;
}

QVariant BoardModel::pendingPromotionValue() const
{
    return m_pendingPromotion ? QVariant::fromValue(*m_pendingPromotion) : QVariant();
}

QVariant BoardModel::premoveValue() const
{
    return m_premove ? QVariant::fromValue(*m_premove) : QVariant();
}

int BoardModel::lastMoveFrom() const
{
    const auto move = lastMove();
    // -1 stands for no move, as square indexes start at 0.
    return move ? move->from.index() : -1;
}

int BoardModel::lastMoveTo() const
{
    const auto move = lastMove();
    return move ? move->to.index() : -1;
}

int BoardModel::checkedKingSquareIndex() const
{
    const auto square = checkedKingSquare();
    return square ? square->index() : -1;
}

void BoardModel::rebuildPieces()
{
    std::vector<PlacedPiece> pieces = PiecePlacement::update(m_pieces, position(), m_nextPieceId);
    // An unchanged list is not announced, so callers may rebuild freely, as undo() does even when
    // there was no move to take back.
    if (pieces == m_pieces)
        return;
    m_pieces = std::move(pieces);
    emit piecesChanged();
}

void BoardModel::send(BoardEvent event)
{
    // Locking keeps the handler alive for the whole call; once it is gone, the event is dropped.
    if (const auto feedback = m_feedback.lock())
        feedback->handle(event);
}

void BoardModel::apply(const Move& move)
{
    // Both values must be taken before play(): the feedback event compares the positions before
    // and after, and the selected piece's id is looked up in a list that rebuildPieces() replaces.
    // Listeners to gameChanged run before that rebuild and so still meet the old piece list.
    const Position before = position();
    const auto selectedId = selectedPieceId();
    try {
        // A refused move ends here quietly, with no signal, feedback or hook call.
        m_game.play(move);
    } catch (const GameError&) {
        return;
    }
    emit gameChanged();
    rebuildPieces();
    settleSelection(selectedId);
    // The move's own event goes out before gameOver, and neither is worked out when no handler is
    // left.
    if (!m_feedback.expired()) {
        send(boardEventForMove(move, before, position()));
        if (m_game.isOver())
            send(BoardEvent::gameOver);
    }
    if (m_onMove) {
        // Copies: the hook may change the board.
        const MoveHook hook = m_onMove;
        hook(move, m_game.sanMoves().back());
    }
}

void BoardModel::applyExternalMove(const Move& move)
{
    // Checked up front because apply() swallows a GameError, whereas the caller of this method
    // must learn that the move was illegal.
    if (!position().isLegal(move))
        throw GameError::illegalMove(move);
    apply(move);
    // Runs after apply(), so the premove meets the board with the external move, and whatever the
    // hook did, already in place.
    executePremove();
}

void BoardModel::undo()
{
    const auto selectedId = selectedPieceId();
    // Premove and pending promotion belong to the position being left, so they are dropped before
    // it changes, even if there turns out to be nothing to undo.
    setPremoveValue(std::nullopt);
    setPendingPromotion(std::nullopt);
    if (m_game.undoLastMove())
        emit gameChanged();
    rebuildPieces();
    settleSelection(selectedId);
}

void BoardModel::setGame(Game game)
{
    const auto selectedId = selectedPieceId();
    setPremoveValue(std::nullopt);
    setPendingPromotion(std::nullopt);
    m_game = std::move(game);
    emit gameChanged();
    rebuildPieces();
    settleSelection(selectedId);
}

void BoardModel::flip(bool animated)
{
    // Requested before the orientation changes, so that directly connected views can prepare
    // before orientationChanged arrives.
    if (animated)
        emit turnAnimationRequested();
    setOrientation(opposite(m_orientation));
}

void BoardModel::resign(PieceColor color)
{
    // Cleared ahead of endGame(), which returns early on a finished game and would then leave the
    // premove standing.
    setPremoveValue(std::nullopt);
    endGame([color](Game& game) { game.resign(color); });
}

void BoardModel::agreeDraw()
{
    setPremoveValue(std::nullopt);
    endGame([](Game& game) { game.agreeDraw(); });
}

void BoardModel::flagTimeout(PieceColor color)
{
    setPremoveValue(std::nullopt);
    endGame([color](Game& game) { game.timeout(color); });
}

void BoardModel::endGame(const std::function<void(Game&)>& change)
{
    // Keeps the first result: a timeout flagged after a resignation changes nothing and sends no
    // second gameOver.
    if (m_game.isOver())
        return;
    change(m_game);
    emit gameChanged();
    // Cleared again for callers that did not do so and for anything a gameChanged listener has
    // just set; otherwise this is a no-op.
    setPremoveValue(std::nullopt);
    setPendingPromotion(std::nullopt);
    setSelectedSquare(std::nullopt);
    send(BoardEvent::gameOver);
}

} // namespace tolvera

#include "moc_board_model.cpp"
