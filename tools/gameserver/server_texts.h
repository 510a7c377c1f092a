/*
 * Holds the refusal texts as shared inline constants, so that a refusal reads the same wherever it
 * is raised. The text for a game that is not running is taken from ServerReasons, and the feedback
 * refusal is built on demand from a template there. all() gathers the texts into one list, which
 * is kept by hand: a new constant has to be added to it as well, or the catalogue test does not
 * see it.
 */
#pragma once

#include "protocol/friend_info.h"
#include "protocol/server_reasons.h"
#include "protocol/usernames.h"

#include <QList>
#include <QString>

namespace tolvera::ServerTexts {

// Every reason the stand-in gives when it refuses: Uzbek source texts of the client's catalogue,
// so that each screen shows it in the interface language.
inline const QString unreadable = QStringLiteral("Server xabarni o'qiy olmadi.");
inline const QString helloFirst = QStringLiteral("Avval ulanishni tasdiqlang (hello).");
// A connection that is already open is not signed in a second time; the text sends the user to a
// new connection instead.
inline const QString alreadyOpen = QStringLiteral("Bu ulanish allaqachon ochiq: kirish uchun qayta ulaning.");
inline const QString signInFirst = QStringLiteral("Avval hisobga kiring.");
inline const QString noAccounts = QStringLiteral("Bu server hisoblarni qo'llamaydi.");
inline const QString sessionExpired = QStringLiteral("Sessiya muddati tugagan. Qaytadan kiring.");
inline const QString noGuestDevice = QStringLiteral("Bu qurilma mehmon sifatida kira olmaydi.");
inline const QString badEmail = QStringLiteral("Email manzili noto'g'ri.");
// The 8 is part of the text, so it has to change together with the length check: a password of 7
// characters is refused by this rule, one of 8 is not.
inline const QString shortPassword = QStringLiteral("Parol kamida 8 belgidan iborat bo'lsin.");
inline const QString emailTaken = QStringLiteral("Bu email bilan hisob allaqachon bor. Kirish bo'limidan foydalaning.");
inline const QString usernameTaken = QStringLiteral("Bu username band. Boshqasini tanlang.");
// Names email and password together, so the answer does not give away which of the two was wrong.
inline const QString wrongLogin = QStringLiteral("Email yoki parol noto'g'ri.");
inline const QString noApple = QStringLiteral("Bu serverda Apple bilan kirish yoqilmagan.");
inline const QString noGoogle = QStringLiteral("Bu serverda Google bilan kirish yoqilmagan.");
inline const QString noTelegram = QStringLiteral("Bu serverda Telegram bilan kirish yoqilmagan.");
inline const QString badCountry = QStringLiteral("Mamlakat kodi noto'g'ri.");
inline const QString emptyName = QStringLiteral("Ism bo'sh bo'lmasin.");
// The 40 is spelled out here too and must agree with the check: 40 characters still fit, 41 do
// not.
inline const QString longName = QStringLiteral("Ism juda uzun: ko'pi bilan 40 ta belgi.");
inline const QString badPicture = QStringLiteral("Rasm yaroqsiz yoki juda katta.");
// A passing condition that asks the user to try later, unlike noEngine, which offers no retry.
inline const QString engineBusy = QStringLiteral("Server band, keyinroq urinib ko'ring.");
inline const QString noEngine = QStringLiteral("Serverda dvigatel yo'q.");
inline const QString badPosition = QStringLiteral("Pozitsiya noto'g'ri.");
// ServerAnalysis gives this as the reason in failed() when the engine throws an error and no stop
// had been asked for.
inline const QString engineStopped = QStringLiteral("Dvigatel to'xtab qoldi.");
inline const QString inviteSignIn = QStringLiteral("Do'stni taklif qilish uchun hisobga kiring.");
inline const QString notAFriend = QStringLiteral("Bu o'yinchi do'stlaringiz ro'yxatida yo'q.");
inline const QString cannotInvite = QStringLiteral("Bu o'yinchini o'yinga taklif qilib bo'lmaydi.");
inline const QString friendOffline = QStringLiteral("Do'stingiz hozir onlayn emas.");
inline const QString friendInGame = QStringLiteral("Do'stingiz hozir o'yinda.");
inline const QString noDrawOffer = QStringLiteral("Javob beriladigan durang taklifi yo'q.");
// There is no move to take back, whereas noTakebackRequest means there is no request to answer.
inline const QString noTakebackMove = QStringLiteral("Qaytariladigan yurish yo'q.");
inline const QString noTakebackRequest = QStringLiteral("Javob beriladigan qaytarish so'rovi yo'q.");
// Bound to the ServerReasons text instead of being spelled again, so the wording is kept in one
// place.
inline const QString& gameNotRunning = ServerReasons::gameNotRunning;
inline const QString playedElsewhere = QStringLiteral("Bu o'yin boshqa qurilmada o'ynalmoqda.");
inline const QString badTimeControl = QStringLiteral("Vaqt nazorati noto'g'ri.");
inline const QString alreadyPlaying = QStringLiteral("Siz allaqachon o'yindasiz.");
// Covers a wrong code and an expired one alike, while ownInvite is for a good code entered by the
// player who made it.
inline const QString badInviteCode = QStringLiteral("Kod noto'g'ri yoki muddati tugagan.");
inline const QString ownInvite = QStringLiteral("Bu sizning o'z taklifingiz. Kodni do'stingizga yuboring.");
inline const QString cannotJoin = QStringLiteral("Bu o'yinga qo'shilib bo'lmaydi.");
inline const QString notYourTurn = QStringLiteral("Hozir sizning navbatingiz emas.");
inline const QString illegalMove = QStringLiteral("Bu yurish qoidaga zid.");
inline const QString noSuchUsername = QStringLiteral("Bunday username topilmadi.");
inline const QString adminOnly = QStringLiteral("Bu faqat admin uchun.");
inline const QString chooseUsernameFirst = QStringLiteral("Do'stlar uchun ro'yxatdan o'ting va username tanlang.");
inline const QString ownUsername = QStringLiteral("Bu sizning o'z username'ingiz: o'zingizga taklif yubora olmaysiz.");
inline const QString cannotAdd = QStringLiteral("Bu o'yinchiga do'stlik taklifini yuborib bo'lmaydi.");
inline const QString requestGone = QStringLiteral("Bu taklif endi mavjud emas.");
inline const QString playerNotFound = QStringLiteral("O'yinchi topilmadi.");
inline const QString longReport = QStringLiteral("Shikoyat matni juda uzun.");
inline const QString notBlocked = QStringLiteral("Bu o'yinchi bloklanmagan.");

// The refusal of a feedback message, filled in with the limit.
[[nodiscard]] inline QString feedbackRefused()
{
    // replace() changes the string it is called on, so it works on a copy and the shared template
    // keeps its placeholder. If the limit were 500, "{0}" would become "500"; the number has no
    // digit grouping.
    return QString(ServerReasons::feedbackRefused).replace(QStringLiteral("{0}"), QString::number(Feedback::maxLength));
}

// All of them, for the test that holds them to the catalogue (the feedback refusal as its template).
[[nodiscard]] inline QList<QString> all()
{
    // The last two entries come straight from their own headers, as no constant here stands for
    // them. feedbackRefused needs its ServerReasons qualifier, because the bare name means the
    // function above, which returns the filled-in text and not the catalogue key.
    return {unreadable, helloFirst, alreadyOpen, signInFirst, noAccounts, sessionExpired, noGuestDevice, badEmail,
            shortPassword, emailTaken, usernameTaken, wrongLogin, noApple, noGoogle, noTelegram, badCountry,
            emptyName, longName, badPicture, engineBusy, noEngine, badPosition, engineStopped, inviteSignIn,
            notAFriend, cannotInvite, friendOffline, friendInGame, noDrawOffer, noTakebackMove, noTakebackRequest,
            gameNotRunning, playedElsewhere, badTimeControl, alreadyPlaying, badInviteCode, ownInvite, cannotJoin,
            notYourTurn, illegalMove, noSuchUsername, adminOnly, chooseUsernameFirst, ownUsername, cannotAdd,
            requestGone, playerNotFound, longReport, notBlocked, Usernames::rule, ServerReasons::feedbackRefused};
}

} // namespace tolvera::ServerTexts
