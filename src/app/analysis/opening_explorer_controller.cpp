/*
 * Keeps the explorer's opening, next moves and search results in step with its board and search
 * text. A change of the board's game runs refreshLine(), a change of the query runs
 * refreshSearch(), and both look things up in m_book. The book may arrive after the user has
 * begun, so useBook() runs both once more when it comes. Until then moves and queries are taken
 * but nothing is looked up.
 */
#include "app/analysis/opening_explorer_controller.h"

#include "app/analysis/opening_count.h"
#include "common/language.h"
#include "engine/opening_book.h"

#include <QPointer>

namespace tolvera {

OpeningExplorerController::OpeningExplorerController(QObject* parent)
    : QObject(parent), m_board(new BoardModel(Game(), this)), m_bookMoves(new BookMoveListModel(this)),
      m_searchResults(new OpeningListModel(this))
{
    connect(m_board, &BoardModel::gameChanged, this, &OpeningExplorerController::refreshLine);
    // Comes last: with a book already built, useBook() can run before this call returns, and it
    // needs the board and both lists.
    useSharedBook();
}

OpeningExplorerController::OpeningExplorerController(const OpeningBook& book, QObject* parent)
    : QObject(parent), m_board(new BoardModel(Game(), this)), m_bookMoves(new BookMoveListModel(this)),
      m_searchResults(new OpeningListModel(this))
{
    connect(m_board, &BoardModel::gameChanged, this, &OpeningExplorerController::refreshLine);
    useBook(&book);
}

OpeningExplorerController::~OpeningExplorerController() = default;

QCoro::Task<void> OpeningExplorerController::useSharedBook()
{
    // Ready at once when built; else the explorer takes moves and searches until it comes.
    QPointer<OpeningExplorerController> self(this);
    const OpeningBook* book = co_await OpeningBook::sharedOffThread();
    if (self)
        useBook(book);
}

void OpeningExplorerController::useBook(const OpeningBook* book)
{
    // The first book stays for the controller's life; a null one leaves the explorer as it was.
    // The pointer is not owned.
    if (!book || m_book)
        return;
    m_book = book;
    emit bookReadyChanged();
    refreshLine();
    refreshSearch();
}

int OpeningExplorerController::openingCount() const
{
    return m_book ? int(m_book->size()) : 0;
}

QString OpeningExplorerController::invitationText() const
{
    return m_book ? explorerInvitation(m_book->size()) : QString();
}

void OpeningExplorerController::setSearchQuery(const QString& query)
{
    if (query == m_searchQuery)
        return;
    m_searchQuery = query;
    // Sent before the results are refreshed, so a listener that reads searchResultCount() here
    // still gets the count for the former query.
    emit searchQueryChanged();
    refreshSearch();
}

QString OpeningExplorerController::numberedLine() const
{
    QString text;
    const auto& sans = m_board->game().sanMoves();
    for (std::size_t i = 0; i < sans.size(); ++i) {
        // Only White's moves get a number: index 0 writes "1. ", index 1 nothing, index 2 gives 2
        // / 2 + 1 = 2 and "2. ". The space after the last move is trimmed at the end.
        if (i % 2 == 0)
            text += QString::number(i / 2 + 1) + QStringLiteral(". ");
        text += qstr(sans[i]) + u' ';
    }
    return text.trimmed();
}

QString OpeningExplorerController::openingEco() const
{
    return m_opening ? qstr(m_opening->eco) : QString();
}

QString OpeningExplorerController::openingName() const
{
    return m_opening ? qstr(m_opening->name) : QString();
}

void OpeningExplorerController::playBookMove(const QString& san)
{
    try {
        m_board->applyExternalMove(m_board->position().parseSan(stdstr(san)));
    } catch (const std::exception&) {
        // A book move that does not read here is simply not offered as played.
    }
}

void OpeningExplorerController::chooseOpening(int row)
{
    const auto& openings = m_searchResults->openings();
    if (row < 0 || std::size_t(row) >= openings.size())
        return;
    // Passes a copy, because the overload empties the search and with it the list that holds this
    // row.
    chooseOpening(Opening(openings[std::size_t(row)]));
}

void OpeningExplorerController::chooseOpening(const Opening& opening)
{
    // The line is played on a separate game and set in one step, so the board does not show it
    // half played.
    Game game;
    for (const std::string& san : opening.sanMoves()) {
        try {
            game.playSan(san);
        } catch (const GameError&) {
            // The next move is tried in the same position.
        }
    }
    m_board->setGame(std::move(game));
    setSearchQuery({});
}

void OpeningExplorerController::undo()
{
    m_board->undo();
}

void OpeningExplorerController::reset()
{
    m_board->setGame(Game());
}

void OpeningExplorerController::flip()
{
    m_board->flip();
}

void OpeningExplorerController::analyzeLine()
{
    if (!hasLine())
        return;
    // A line with no known opening gets a general title.
    const QString caption = m_opening ? qstr(m_opening->displayName()) : qtr("Debyut tahlili");
    emit reviewRequested(ReviewHandOff::boardLine(m_board->game(), ReviewHandOff::Origin::played, caption));
}

void OpeningExplorerController::refreshLine()
{
    const auto& line = m_board->game().sanMoves();
    if (m_book) {
        m_opening = m_book->opening(line);
        // The line's length numbers the labels: after 1. e4 it is 1, so the replies read "1...
        // c5".
        m_bookMoves->reset(m_book->continuations(line), int(line.size()));
    }
    // Sent even without a book, since the numbered line and ply count follow the board alone. It
    // comes after both lookups because hasOpening and isOutOfBook are read again on this signal.
    emit lineChanged();
}

void OpeningExplorerController::refreshSearch()
{
    // Taken before the list is replaced. The signal stands for the count alone, so going from 40
    // hits to 40 others does not send it.
    const int before = searchResultCount();
    if (m_book && !m_searchQuery.isEmpty())
        m_searchResults->reset(m_book->search(stdstr(m_searchQuery), searchLimit));
    else
        m_searchResults->reset({});
    if (before != searchResultCount())
        emit searchResultsChanged();
}

} // namespace tolvera

#include "moc_opening_explorer_controller.cpp"
