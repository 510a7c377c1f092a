#include "game_import_error.h"

#include "content_texts.h"

namespace tolvera {

GameImportError::GameImportError(Kind kind, QString detail)
    : std::runtime_error("game import failed"), m_kind(kind), m_detail(std::move(detail))
{
}

QString GameImportError::description() const
{
    using namespace ContentText;
    switch (m_kind) {
    case Kind::unsupportedVariant:
        return contentTr(unsupportedVariant, {m_detail});
    case Kind::network:
        return contentTr(network, {m_detail});
    case Kind::invalidPGN:
        return m_detail;
    case Kind::empty:
        return contentTr(empty);
    case Kind::unrecognizedLink:
        // The catalogue holds these two with the configured server name already in them.
        return contentTr(QString::fromUtf8(unrecognizedLink).replace(QStringLiteral("{0}"), m_detail));
    case Kind::dailyGameUnsupported:
        return contentTr(QString::fromUtf8(dailyGameUnsupported).replace(QStringLiteral("{0}"), m_detail));
    case Kind::notFound:
        return contentTr(notFound);
    case Kind::unavailable:
        return contentTr(unavailable);
    case Kind::invalidMoves:
        return contentTr(invalidMoves);
    case Kind::noMoves:
        return contentTr(noMoves);
    }
    return {};
}

} // namespace tolvera
