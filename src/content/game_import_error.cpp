/*
 * Carries the reason an import failed and turns it into a localised sentence when description() is
 * called.
 */
#include "game_import_error.h"

#include "common/language.h"

namespace tolvera {

// what() stays this fixed English text; the cause is in the kind and the detail.
GameImportError::GameImportError(Kind kind, QString detail)
    : std::runtime_error("game import failed"), m_kind(kind), m_detail(std::move(detail))
{
}

QString GameImportError::description() const
{
    switch (m_kind) {
    case Kind::unsupportedVariant:
        return qtr("Faqat standart tolvera qöllab-quvvatlanadi (bu öyin: {0}).", m_detail);
    case Kind::network:
        return qtr("Internetga ulanib bölmadi: {0}", m_detail);
    case Kind::invalidPGN:
        // The thrower has already built the localised sentence, so it is passed on as it is.
        return m_detail;
    case Kind::empty:
        return qtr("Havola yoki PGN kiriting.");
    case Kind::unrecognizedLink:
        // Our own texts name only Lichess; a second server exists only where a deployment configures one.
        return qtr("Havola tanilmadi. Lichess öyini havolasini yoki PGN matnini qöying.");
    case Kind::dailyGameUnsupported:
        return qtr("Kunlik (yozişma) öyinlarni havola orqali hali yuklab bölmaydi. Öyinning PGN matnini qöying.");
    case Kind::notFound:
        return qtr("Öyin topilmadi. Havolani tekşiring.");
    case Kind::unavailable:
        return qtr("Öyinni yuklab bölmadi: u yopiq yoki ruxsat yöq.");
    case Kind::invalidMoves:
        return qtr("Öyin yurişlarini öqib bölmadi.");
    case Kind::noMoves:
        return qtr("Bu matnda yurişlar topilmadi.");
    }
    // Reached only by a value outside the enum. With no default label, a compiler can warn about a
    // kind added without a text.
    return {};
}

} // namespace tolvera
