/*
 * Presents the stored games as list rows and turns a row number back into a game to review or
 * remove. It keeps no copy: rowCount and data read the store at each call, so a gamesChanged
 * signal from the store simply resets the model. Captions and dates are worked out when asked for,
 * in the interface language, which is why a language switch only has to announce the roles that
 * hold such text.
 */
#include "app/history/history_list_model.h"

#include "common/language.h"

#include <QLocale>
#include <QRegularExpression>

namespace tolvera {

HistoryListModel::HistoryListModel(QObject* parent) : QAbstractListModel(parent)
{
    // Captions and dates are text in the interface language.
    onAppLanguageChanged(this, [this] {
        // With no rows, rows - 1 would be -1 and give an invalid index, so an empty list announces
        // nothing.
        if (const int rows = rowCount())
            emit dataChanged(index(0), index(rows - 1), {SubtitleRole, BadgeTextRole});
    });
}

void HistoryListModel::setHistory(GameHistory* history)
{
    if (history == m_history)
        return;
    beginResetModel();
    // Without this the former store would go on resetting the model after it was replaced.
    disconnect(m_connection);
    m_history = history;
    if (history) {
        // The store tells of any change without saying which rows moved: the list is rebuilt.
        m_connection = connect(history, &GameHistory::gamesChanged, this, [this] {
            beginResetModel();
            endResetModel();
        });
    }
    endResetModel();
    emit historyChanged();
}

int HistoryListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row, and rows have no children in a flat list. The QPointer turns null
    // when the store is destroyed, which leaves zero rows.
    return parent.isValid() || !m_history ? 0 : m_history->count();
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const
{
    if (!m_history || !index.isValid() || index.row() >= m_history->count())
        return {};
    const SavedGame& game = m_history->games()[std::size_t(index.row())];
    switch (role) {
    case IdRole:
        return game.id.toString(QUuid::WithoutBraces);
    case TitleRole:
        return game.white + QStringLiteral(" – ") + game.black;
    case SubtitleRole:
        return subtitle(game);
    case OutcomeRole:
        switch (game.outcome()) {
        case SavedGame::Outcome::win: return QStringLiteral("win");
        case SavedGame::Outcome::loss: return QStringLiteral("loss");
        case SavedGame::Outcome::draw: return QStringLiteral("draw");
        case SavedGame::Outcome::unknown: return QStringLiteral("unknown");
        }
        return {};
    case BadgeTextRole:
        return badgeText(game);
    case BadgeIsResultRole:
        return game.outcome() == SavedGame::Outcome::unknown;
    default:
        return {};
    }
}

QHash<int, QByteArray> HistoryListModel::roleNames() const
{
    return {{IdRole, "gameId"},         {TitleRole, "title"},         {SubtitleRole, "subtitle"},
            {OutcomeRole, "outcome"},   {BadgeTextRole, "badgeText"}, {BadgeIsResultRole, "badgeIsResult"}};
}

QString HistoryListModel::dateText(const QDateTime& date)
{
    // Month names in the interface language; the system's own conventions (24-hour clock, day
    // before month) only where the system speaks that language too.
    const QLocale system = QLocale::system();
    const QLocale interface(qstr(localeIdentifier(Localizer::language())));
    const QLocale locale = system.language() == interface.language() ? system : interface;
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    // "M/d/yy" has M at 0 and d at 2, which gives "Mar 5"; "dd.MM.yyyy" gives "5 Mar". A format
    // without an M yields -1 and falls back to day first.
    const bool monthFirst = shortDate.indexOf(u'M') >= 0 && shortDate.indexOf(u'M') < shortDate.indexOf(u'd');
    const QDateTime local = date.toLocalTime();
    const QString day = locale.toString(local.date(), monthFirst ? QStringLiteral("MMM d") : QStringLiteral("d MMM"));
    // Some locales' short time still carries seconds ("HH:mm:ss"): hour and minute only.
    QString time = locale.timeFormat(QLocale::ShortFormat);
    // The separator before the seconds goes with them, as does a fraction after them: "h:mm:ss AP"
    // becomes "h:mm AP".
    time.remove(QRegularExpression(QStringLiteral("[:.,]?s+(\\.z+)?")));
    return day + u' ' + locale.toString(local.time(), time.trimmed());
}

QString HistoryListModel::badgeText(const SavedGame& game)
{
    switch (game.outcome()) {
    case SavedGame::Outcome::win: return qtr("G");
    case SavedGame::Outcome::loss: return qtr("M");
    case SavedGame::Outcome::draw: return qtr("D");
    case SavedGame::Outcome::unknown: break;
    }
    // "*" is PGN's mark for a game without a result.
    if (game.result == QLatin1StringView("*"))
        return QStringLiteral("—");
    // replace edits in place, so it works on a copy and the stored result stays as it is.
    QString text = game.result;
    return text.replace(QStringLiteral("1/2-1/2"), QStringLiteral("½"));
}

QString HistoryListModel::subtitle(const SavedGame& game)
{
    // The count comes from the record's own field, so drawing a row does not parse the PGN.
    return qtr("{0} · {1} yurish · {2}", game.kindCaption(), qint64(game.moveCount), dateText(game.date));
}

void HistoryListModel::review(int row)
{
    // Rows come from QML as plain numbers and may be out of range; such a call does nothing.
    if (!m_history || row < 0 || row >= m_history->count())
        return;
    // The PGN is parsed only now, when the row is opened.
    if (auto request = m_history->games()[std::size_t(row)].reviewRequest())
        emit reviewRequested(*request);
}

void HistoryListModel::remove(int row)
{
    if (!m_history || row < 0 || row >= m_history->count())
        return;
    // The store works by id, not by row. The rows follow through its gamesChanged signal, so
    // nothing is reset here.
    m_history->remove(m_history->games()[std::size_t(row)].id);
}

} // namespace tolvera

#include "moc_history_list_model.cpp"
