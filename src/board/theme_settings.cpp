/*
 * Turns stored settings into a board look, a piece look and two on/off choices, with a fallback
 * for each read. The two look setters store the id and then fire one process-wide signal, so a
 * change made through one ThemeSettings reaches callbacks registered by onLookChanged whichever
 * object made it. The two switches are stored without a signal, so code that shows them has to
 * read them again.
 */
#include "theme_settings.h"

namespace tolvera {

const QString ThemeSettings::boardThemeKey = QStringLiteral("chess.settings.boardTheme");
const QString ThemeSettings::pieceThemeKey = QStringLiteral("chess.settings.pieceTheme");
const QString ThemeSettings::premoveEnabledKey = QStringLiteral("chess.settings.premoveEnabled");
const QString ThemeSettings::showsLegalMovesKey = QStringLiteral("chess.settings.showsLegalMoves");

BoardTheme ThemeSettings::boardTheme() const
{
    const QString id = m_settings.text(boardThemeKey, BoardTheme::emerald().id);
    return BoardTheme::find(id).value_or(BoardTheme::emerald());
}

PieceTheme ThemeSettings::pieceTheme() const
{
    const QString id = m_settings.text(pieceThemeKey, PieceTheme::smooth().id);
    return PieceTheme::find(id).value_or(PieceTheme::smooth());
}

bool ThemeSettings::premoveEnabled() const
{
    if (!m_settings.contains(premoveEnabledKey))
        return true;
    // This tests whether a boolean was read, not its value, so a stored false returns here instead
    // of falling through to the number and text reads.
    if (const auto flag = m_settings.boolean(premoveEnabledKey))
        return *flag;
    // A number counts as true when it is not zero, a text starting like "yes" or "true" as true.
    if (const auto number = m_settings.number(premoveEnabledKey))
        return *number != 0;
    const QString text = m_settings.text(premoveEnabledKey).value_or(QString()).trimmed();
    return text.startsWith(u'y', Qt::CaseInsensitive) || text.startsWith(u't', Qt::CaseInsensitive);
}

bool ThemeSettings::showsLegalMoves() const
{
    // Booleans live in the INI file as the texts "true" and "false"; "yes", "1" and the like are text.
    const auto text = m_settings.text(showsLegalMovesKey);
    if (!text)
        return true;
    // Only the word false turns this off, in any case and with spaces around it: " False " gives
    // false, while "no" gives true, unlike in premoveEnabled.
    return text->trimmed().compare(QStringLiteral("false"), Qt::CaseInsensitive) != 0;
}

namespace {
class LookSignals : public QObject {
    Q_OBJECT
public:
    static LookSignals& instance()
    {
        static LookSignals notifier;
        return notifier;
    }
signals:
    void changed();
};
} // namespace

QMetaObject::Connection ThemeSettings::onLookChanged(QObject* context, std::function<void()> changed)
{
    return QObject::connect(&LookSignals::instance(), &LookSignals::changed, context, std::move(changed));
}

void ThemeSettings::setBoardTheme(const BoardTheme& theme)
{
    m_settings.setText(boardThemeKey, theme.id);
    // Emitted after the store, because a callback in the same thread runs inside this call and may
    // read the new id back.
    emit LookSignals::instance().changed();
}

void ThemeSettings::setPieceTheme(const PieceTheme& theme)
{
    m_settings.setText(pieceThemeKey, theme.id);
    emit LookSignals::instance().changed();
}

void ThemeSettings::setPremoveEnabled(bool enabled)
{
    m_settings.setBoolean(premoveEnabledKey, enabled);
}

void ThemeSettings::setShowsLegalMoves(bool shows)
{
    m_settings.setBoolean(showsLegalMovesKey, shows);
}

} // namespace tolvera

#include "theme_settings.moc"
