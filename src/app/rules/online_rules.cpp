/*
 * Holds the conversions between online play and the rest of the app: typed addresses and names on
 * the way in, and match results on the way out. The server reports a result as score text plus an
 * end reason; finishedGame turns both into a game outcome, outcomeForUser reads them from the
 * user's side, and resultText words them for display. The functions keep no state and work on what
 * they are passed.
 */
#include "app/rules/online_rules.h"

#include "common/language.h"
#include "online/online_client.h"
#include "protocol/country_codes.h"

namespace tolvera {

namespace {

// Narrower than QString::trimmed(), which would also strip line breaks and other Unicode
// whitespace. A text made up of blanks ends with begin equal to end and gives an empty string.
QString trimmedSpacesAndTabs(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// The match is exact, so any other score text, including one with surrounding spaces, gives no
// result.
std::optional<GameResult> resultFromText(const QString& text)
{
    if (text == u"1-0")
        return GameResult::whiteWins;
    if (text == u"0-1")
        return GameResult::blackWins;
    if (text == u"1/2-1/2")
        return GameResult::draw;
    return std::nullopt;
}

GameTermination terminationFor(EndReason reason)
{
    switch (reason) {
    case EndReason::checkmate: return GameTermination::checkmate;
    case EndReason::stalemate: return GameTermination::stalemate;
    case EndReason::insufficientMaterial: return GameTermination::insufficientMaterial;
    case EndReason::threefoldRepetition: return GameTermination::threefoldRepetition;
    case EndReason::fiftyMoveRule: return GameTermination::fiftyMoveRule;
    case EndReason::resignation: return GameTermination::resignation;
    case EndReason::timeout: return GameTermination::timeout;
    case EndReason::agreement: return GameTermination::agreement;
    // GameTermination is given no separate value for these two, so the distinction is lost here;
    // callers that need it must look at the EndReason itself.
    case EndReason::abandonment:
    case EndReason::aborted: return GameTermination::unspecified;
    }
    return GameTermination::unspecified;
}

QString reasonWord(EndReason reason)
{
    switch (reason) {
    case EndReason::checkmate: return QStringLiteral("mat");
    case EndReason::stalemate: return QStringLiteral("pat");
    case EndReason::insufficientMaterial: return qtr("material yetarli emas");
    case EndReason::threefoldRepetition: return qtr("uch marta takror");
    case EndReason::fiftyMoveRule: return qtr("50 yurish qoidasi");
    case EndReason::resignation: return qtr("taslim bo'ldi");
    case EndReason::timeout: return qtr("vaqt tugadi");
    case EndReason::agreement: return qtr("kelishuv");
    case EndReason::abandonment:
    case EndReason::aborted: return qtr("bekor qilindi");
    }
    return {};
}

} // namespace

std::optional<QUrl> onlineServerUrl(const QString& typed)
{
    QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Must come before parsing: in "localhost:9000" the part before the colon would be read as the
    // scheme.
    if (!text.contains(QStringLiteral("://")))
        text.prepend(QStringLiteral("ws://"));
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    if (url.scheme() == u"http")
        url.setScheme(QStringLiteral("ws"));
    if (url.scheme() == u"https")
        url.setScheme(QStringLiteral("wss"));
    if (url.scheme() != u"ws" && url.scheme() != u"wss")
        return std::nullopt;
    if (url.port() == -1 && url.scheme() == u"ws")
        url.setPort(8765);
    // The sign-in token travels over this connection: plain ws only to this machine.
    if (!url.isValid() || !OnlineClient::isAllowedServerUrl(url))
        return std::nullopt;
    return url;
}

QString onlinePlayerName(const QString& typed)
{
    const QString name = trimmedSpacesAndTabs(typed);
    return name.isEmpty() ? qtr("O'yinchi") : name;
}

std::optional<QString> accountDisplayName(const OnlineClient& client)
{
    if (!client.account())
        return std::nullopt;
    QString name = trimmedSpacesAndTabs(client.account()->displayName);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

PlayerSummary localPlayerSummary(const OnlineClient& client, std::optional<RatingCategory> category)
{
    const auto& account = client.account();
    const QString name = accountDisplayName(client).value_or(qtr("Siz"));
    // The rating is 0 when nobody is signed in or when the caller names no category.
    const std::int64_t rating = account && category ? account->rating(*category).rating : 0;
    const QString flag = account ? CountryCodes::flag(account->country).value_or(QString()) : QString();
    return PlayerSummary(name, rating, flag, std::nullopt, account ? account->avatar : std::nullopt);
}

Game finishedGame(const OnlineMatch& match)
{
    Game game = match.game;
    // An outcome the game already has wins over the server's, and a match still running is
    // returned as it stands.
    if (!match.result || game.outcome())
        return game;
    // Unrecognised score text leaves the game without an outcome.
    if (const auto result = resultFromText(match.result->result))
        game.setOutcome(GameOutcome{*result, terminationFor(match.result->reason)});
    return game;
}

SavedGame::Outcome outcomeForUser(const OnlineMatch& match)
{
    // An aborted game counts for neither side, whatever its score text says, so this test precedes
    // the score. An abandoned game is not caught here and is still counted by its score.
    if (!match.result || match.result->reason == EndReason::aborted)
        return SavedGame::Outcome::unknown;
    const QString& text = match.result->result;
    if (text == u"1/2-1/2")
        return SavedGame::Outcome::draw;
    // The score is given from White's point of view: "1-0" is a win for a user on the white side
    // and a loss on the black side.
    if (text == u"1-0")
        return match.side == Side::white ? SavedGame::Outcome::win : SavedGame::Outcome::loss;
    if (text == u"0-1")
        return match.side == Side::black ? SavedGame::Outcome::win : SavedGame::Outcome::loss;
    return SavedGame::Outcome::unknown;
}

QString resultText(const OnlineMatch& match)
{
    if (!match.result)
        return {};
    // Tested before the reason and the score, because this message replaces both.
    if (match.unknownToServer)
        return qtr("Server bu o'yinni endi bilmaydi, o'yin tugadi.");
    if (match.result->reason == EndReason::aborted)
        return qtr("O'yin bekor qilindi");
    const QString& text = match.result->result;
    const QString headline = text == u"1-0" ? qtr("Oq yutdi") : text == u"0-1" ? qtr("Qora yutdi") : qtr("Durang");
    return headline + QStringLiteral(" \u00B7 ") + reasonWord(match.result->reason);
}

} // namespace tolvera
