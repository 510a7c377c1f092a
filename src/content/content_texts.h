#pragma once

#include <QString>
#include <QStringList>

namespace tolvera {

// The Uzbek source texts this library shows, kept together so the catalogue can be checked against them.
namespace ContentText {
inline constexpr const char* noRating = "—";
inline constexpr const char* unknownPlayer = "Noma'lum";
inline constexpr const char* tooManyRequests = "sörovlar juda köp, birozdan keyin qayta urinib köring";
inline constexpr const char* serverAnswer = "server javobi {0}";
inline constexpr const char* pgnUnreadable = "PGN matnini öqib bölmadi.";
inline constexpr const char* pgnBadFen = "PGN'dagi boşlanğiç pozitsiya (FEN) notoğri.";
inline constexpr const char* pgnIllegalMove = "{0}-yurişda xato: «{1}» bu pozitsiyada mumkin emas.";
inline constexpr const char* recordBadFen = "Öyinning boşlanğiç pozitsiyasi (FEN) notoğri.";
inline constexpr const char* unsupportedVariant = "Faqat standart tolvera qöllab-quvvatlanadi (bu öyin: {0}).";
inline constexpr const char* network = "Internetga ulanib bölmadi: {0}";
inline constexpr const char* empty = "Havola yoki PGN kiriting.";
inline constexpr const char* unrecognizedLink =
    "Bu havola tanilmadi. {0} yoki Lichess öyin havolasini kiriting, yoki PGN matnini qöying.";
inline constexpr const char* dailyGameUnsupported =
    "{0}'ning kunlik öyinlari havola orqali hali yuklanmaydi. Öyinning PGN matnini köçirib qöying.";
inline constexpr const char* notFound = "Öyin topilmadi. Havolani tekşiring.";
inline constexpr const char* unavailable = "Öyinni yuklab bölmadi: u yopiq yoki ruxsat yöq.";
inline constexpr const char* invalidMoves = "Öyin yurişlarini öqib bölmadi.";
inline constexpr const char* noMoves = "Bu matnda yurişlar topilmadi.";
inline constexpr const char* timedOut = "javob kutiş vaqti tugadi";
inline constexpr const char* tooLarge = "javob juda katta";
inline constexpr const char* insecureAddress = "xavfsiz bölmagan manzil";
// What the shipped puzzle files are: our own generated set, not a downloaded database.
inline constexpr const char* puzzleCredit = "Masalalar: Tolvera töplami, Stockfish bilan tekshirilgan (GPLv3)";
} // namespace ContentText

// Passes an Uzbek source text through the localiser and fills "{0}", "{1}", ... with args.
[[nodiscard]] QString contentTr(const QString& source, const QStringList& args = {});

} // namespace tolvera
