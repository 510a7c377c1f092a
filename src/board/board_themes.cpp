/*
 * Gives QML one singleton for the theme catalogues, the stored board and piece-set choices and the
 * desktop's reduce-motion state. Stored values are read through a fresh ThemeSettings over
 * m_settings on each call, so nothing is cached here and storedChanged merely makes bindings read
 * again. Unknown ids fall back to the emerald board and the smooth set. pieceSource builds the
 * addresses that the image provider installed by create has to answer.
 */
#include "board_themes.h"

#include "board/artwork_cache.h"
#include "board/board_layers.h"
#include "board/board_theme.h"
#include "board/piece_theme.h"
#include "board/theme_settings.h"
#include "common/desktop_portal.h"
#include "common/settings.h"

#include <QQmlEngine>

namespace tolvera {

BoardThemes::BoardThemes(std::unique_ptr<Settings> settings, DesktopPortal* portal, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_portal(portal)
{
    ThemeSettings::onLookChanged(this, [this] { emit storedChanged(); });
    // The portal is optional. Both of its signals feed the same one here, because reducedMotion
    // and reducedMotionKnown share reducedMotionChanged as their notifier.
    if (portal)
        connect(portal, &DesktopPortal::reducedMotionChanged, this, &BoardThemes::reducedMotionChanged);
    if (portal)
        connect(portal, &DesktopPortal::reducedMotionKnownChanged, this, &BoardThemes::reducedMotionChanged);
}

// Defined here because the header only forward-declares Settings, and unique_ptr needs the full
// type to delete it.
BoardThemes::~BoardThemes() = default;

BoardThemes* BoardThemes::create(QQmlEngine* engine, QJSEngine*)
{
    if (engine)
        installImageProvider(*engine);
    return new BoardThemes(std::make_unique<Settings>(), &DesktopPortal::shared());
}

void BoardThemes::installImageProvider(QQmlEngine& engine)
{
    // The engine takes ownership of the provider. The check keeps a second call from registering
    // another one under the same id.
    if (!engine.imageProvider(QString::fromLatin1(PieceImageProvider::providerId)))
        engine.addImageProvider(QString::fromLatin1(PieceImageProvider::providerId), new PieceImageProvider());
}

QStringList BoardThemes::boardIds() const
{
    QStringList ids;
    for (const BoardTheme& theme : BoardTheme::all())
        ids.push_back(theme.id);
    return ids;
}

QStringList BoardThemes::pieceSetIds() const
{
    QStringList ids;
    for (const PieceTheme& set : PieceTheme::all())
        ids.push_back(set.id);
    return ids;
}

QVariant BoardThemes::storedBoard() const
{
    return QVariant::fromValue(ThemeSettings(*m_settings).boardTheme());
}

QString BoardThemes::storedPieceSet() const
{
    return ThemeSettings(*m_settings).pieceTheme().id;
}

bool BoardThemes::reducedMotion() const
{
    // m_portal is a QPointer, so a destroyed portal reads as null: motion is then not reduced, and
    // the answer counts as known.
    return m_portal && m_portal->reducedMotion();
}

bool BoardThemes::reducedMotionKnown() const
{
    return !m_portal || m_portal->reducedMotionKnown();
}

QColor BoardThemes::premoveColor() const
{
    return tolvera::premoveColor();
}

QVariant BoardThemes::board(const QString& id) const
{
    return QVariant::fromValue(BoardTheme::find(id).value_or(BoardTheme::emerald()));
}

QString BoardThemes::pieceSource(const QString& pieceSet, const QVariant& boardTheme, int color, int kind,
                                 bool turned) const
{
    const auto c = pieceColorFromRaw(color);
    // kind is an index into allPieceKinds. A bad colour or index gives an empty address instead of
    // reading past the list.
    if (!c || kind < 0 || kind >= int(allPieceKinds.size()))
        return {};
    const BoardTheme board = boardTheme.canConvert<BoardTheme>()
        ? boardTheme.value<BoardTheme>()
        : BoardTheme::find(boardTheme.toString()).value_or(BoardTheme::emerald());
    const PieceTheme set = PieceTheme::find(pieceSet).value_or(PieceTheme::smooth());
    return QStringLiteral("image://") + QString::fromLatin1(PieceImageProvider::providerId) + u'/'
        + PieceImageProvider::imageId(Piece{*c, allPieceKinds[std::size_t(kind)]}, set, board, turned);
}

} // namespace tolvera

#include "moc_board_themes.cpp"
