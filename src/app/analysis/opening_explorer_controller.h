#pragma once

#include "app/analysis/book_move_list_model.h"
#include "app/analysis/opening_list_model.h"
#include "app/rules/review_hand_off.h"
#include "board/board_model.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tolvera {

class OpeningBook;

// The opening explorer: a board of its own, the opening its line reaches, the book's next moves
// and a search of the book by name or ECO code. Everything shown follows the board's game and the
// search text; the book is the program's own unless one is given.
class OpeningExplorerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The analysis screen creates its opening explorer")

    Q_PROPERTY(tolvera::BoardModel* board READ board CONSTANT)
    Q_PROPERTY(bool isBookReady READ isBookReady NOTIFY bookReadyChanged)
    Q_PROPERTY(int openingCount READ openingCount NOTIFY bookReadyChanged)
    Q_PROPERTY(QString invitationText READ invitationText NOTIFY bookReadyChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(bool showsSearchResults READ showsSearchResults NOTIFY searchQueryChanged)
    Q_PROPERTY(bool hasLine READ hasLine NOTIFY lineChanged)
    Q_PROPERTY(int plyCount READ plyCount NOTIFY lineChanged)
    Q_PROPERTY(QString numberedLine READ numberedLine NOTIFY lineChanged)
    Q_PROPERTY(bool hasOpening READ hasOpening NOTIFY lineChanged)
    Q_PROPERTY(QString openingEco READ openingEco NOTIFY lineChanged)
    Q_PROPERTY(QString openingName READ openingName NOTIFY lineChanged)
    Q_PROPERTY(bool isOutOfBook READ isOutOfBook NOTIFY lineChanged)
    Q_PROPERTY(tolvera::BookMoveListModel* bookMoves READ bookMoves CONSTANT)
    Q_PROPERTY(tolvera::OpeningListModel* searchResults READ searchResults CONSTANT)
    Q_PROPERTY(int searchResultCount READ searchResultCount NOTIFY searchResultsChanged)

public:
    static constexpr std::size_t searchLimit = 40;

    // Over the program's book; one not built yet is built on a worker and shown once ready.
    explicit OpeningExplorerController(QObject* parent = nullptr);
    // Over a book the caller keeps alive.
    explicit OpeningExplorerController(const OpeningBook& book, QObject* parent = nullptr);
    ~OpeningExplorerController() override;

    [[nodiscard]] BoardModel* board() const { return m_board; }
    [[nodiscard]] bool isBookReady() const { return m_book != nullptr; }
    // How many openings the book ships; 0 until it is ready.
    [[nodiscard]] int openingCount() const;
    [[nodiscard]] QString invitationText() const;
    [[nodiscard]] const QString& searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString& query);
    [[nodiscard]] bool showsSearchResults() const { return !m_searchQuery.isEmpty(); }
    [[nodiscard]] bool hasLine() const { return plyCount() > 0; }
    [[nodiscard]] int plyCount() const { return int(m_board->game().moves().size()); }
    // "1. e4 e5 2. Nf3".
    [[nodiscard]] QString numberedLine() const;
    [[nodiscard]] const std::optional<Opening>& opening() const { return m_opening; }
    [[nodiscard]] bool hasOpening() const { return m_opening.has_value(); }
    [[nodiscard]] QString openingEco() const;
    [[nodiscard]] QString openingName() const;
    // The book holds nothing after the line (the theory-ended card).
    [[nodiscard]] bool isOutOfBook() const { return m_bookMoves->rowCount() == 0; }
    [[nodiscard]] BookMoveListModel* bookMoves() const { return m_bookMoves; }
    [[nodiscard]] OpeningListModel* searchResults() const { return m_searchResults; }
    [[nodiscard]] int searchResultCount() const { return m_searchResults->rowCount(); }

    // Plays a book move on the board; a move that does not read or play changes nothing.
    Q_INVOKABLE void playBookMove(const QString& san);
    // Replays the row's opening from the start position, skipping moves that do not play, and
    // empties the search.
    Q_INVOKABLE void chooseOpening(int row);
    void chooseOpening(const Opening& opening);
    Q_INVOKABLE void undo();
    Q_INVOKABLE void reset();
    Q_INVOKABLE void flip();
    Q_INVOKABLE void clearSearch() { setSearchQuery({}); }
    // Hands the line to the engine review; nothing while the line is empty.
    Q_INVOKABLE void analyzeLine();

signals:
    void bookReadyChanged();
    void searchQueryChanged();
    void lineChanged();
    void searchResultsChanged();
    void reviewRequested(const tolvera::ReviewHandOff& handOff);

private:
    QCoro::Task<void> useSharedBook();
    void useBook(const OpeningBook* book);
    void refreshLine();
    void refreshSearch();

    const OpeningBook* m_book = nullptr;
    BoardModel* m_board;
    BookMoveListModel* m_bookMoves;
    OpeningListModel* m_searchResults;
    QString m_searchQuery;
    std::optional<Opening> m_opening;
};

} // namespace tolvera
