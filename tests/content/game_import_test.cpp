/*
 * Checks the parts of game import that need no network: sorting pasted text into links and PGN,
 * reading PGN, decoding the compact move list and reading the second server's JSON record. The
 * importers are built with a null fetcher, so only methods that do not fetch may be called on
 * them. Failures are thrown as GameImportError, and errorOf turns them into values that can be
 * compared by kind and detail. The move list decoder instead signals failure with an empty
 * optional, which the JSON reader turns into an import error.
 */
#include "content/compact_move_list.h"
#include "content/game_importer.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace tolvera;
using Kind = GameImportError::Kind;

namespace {

// The result is dereferenced unchecked, so pass only literals that are valid moves in UCI
// notation.
Move uci(const char* text)
{
    return *Move::fromUci(text);
}

GameImporter importer()
{
    return GameImporter(nullptr, ImportServers::defaults());
}

// A fictional second server, configured the way a deployment would.
GameImporter otherServerImporter()
{
    // Starts from the defaults, where the second server's domain is empty, and fills in what link
    // recognition needs. The Lichess address stays as it is, so both kinds of link can be tried on
    // one importer.
    ImportServers servers = ImportServers::defaults();
    servers.other.host = QStringLiteral("games.example.test");
    servers.otherDomain = QStringLiteral("games.example.test");
    servers.otherName = QStringLiteral("Games Example");
    return GameImporter(nullptr, servers);
}

// Gives nullopt when nothing is thrown, so comparing with an expected error also fails when the
// call wrongly succeeds. Exceptions of other types pass through and fail the test.
template <class F>
std::optional<GameImportError> errorOf(F&& f)
{
    try {
        f();
    } catch (const GameImportError& error) {
        return error;
    }
    return std::nullopt;
}

TEST(GameImportLinks, LichessIdsComeOnlyFromTheStrictPattern)
{
    const auto id = [](const char* link) { return importer().classifyLink(link); };
    const ClassifiedLink game{ImportSource::Kind::lichess, "AbCd1234"};
    // The scheme and the www prefix are optional, and ids may sit in several paths. A
    // twelve-character id is cut to eight, so AbCd1234wxyz names the same game as AbCd1234.
    for (const char* link : {"lichess.org/AbCd1234", "https://lichess.org/AbCd1234wxyz", "https://lichess.org/AbCd1234/black",
                             "https://lichess.org/game/export/AbCd1234", "https://lichess.org/embed/game/AbCd1234?theme=x",
                             "https://www.lichess.org/AbCd1234"})
        EXPECT_EQ(id(link), game) << link;
    // The word training has exactly eight letters, so length and alphabet alone would take it for
    // a game id. AbCd123 is one character short, and the link with lichess.org in its query fails
    // because the host decides, not the text somewhere in the link.
    for (const char* link : {"https://lichess.org/training", "https://lichess.org/AbCd123", "https://lichess.org/AbCd-234",
                             "https://lichess.org/", "https://evil.example/AbCd1234?lichess.org",
                             "https://lichess.org/Ab%2F1234x"})
        EXPECT_EQ(errorOf([&] { (void)id(link); }), GameImportError(Kind::unrecognizedLink)) << link;
}

TEST(GameImportLinks, SecondServerLinksAndTheRest)
{
    const auto id = [](const char* link) { return otherServerImporter().classifyLink(link); };
    // The id may follow different path forms or stand as g= in the fragment, and LIVE shows that
    // case in the path does not matter.
    for (const char* link : {"https://games.example.test/live/12345", "https://www.games.example.test/game/live/987654",
                             "https://games.example.test/analysis/live/game/55555", "games.example.test/live#g=123456",
                             "https://games.example.test/LIVE/game/12345"})
        EXPECT_EQ(id(link).kind, ImportSource::Kind::otherServer) << link;
    EXPECT_EQ(id("https://games.example.test/game/live/987654").id, "987654");
    // Daily games get an error of their own, so the player can be told to paste the PGN instead of
    // hearing that the link is unknown.
    EXPECT_EQ(errorOf([&] { (void)id("https://games.example.test/game/daily/12345"); }),
              GameImportError(Kind::dailyGameUnsupported));
    // Four digits are too few, while the five of 12345 above are enough.
    EXPECT_EQ(errorOf([&] { (void)id("https://games.example.test/live/1234"); }),
              GameImportError(Kind::unrecognizedLink));
    EXPECT_EQ(errorOf([&] { (void)id("https://example.org/x"); }), GameImportError(Kind::unrecognizedLink));
    EXPECT_EQ(id("https://lichess.org/AbCd1234").kind, ImportSource::Kind::lichess);
    // Text that is no link is not refused here. It counts as PGN, and parsePGN then reports
    // noMoves for "hello". A link below a PGN tag does not turn the whole text into a link.
    EXPECT_EQ(id("hello").kind, ImportSource::Kind::pgn);
    EXPECT_EQ(id("1. e4 e5").kind, ImportSource::Kind::pgn);
    EXPECT_EQ(id("[Event \"x\"]\nhttps://lichess.org/AbCd1234").kind, ImportSource::Kind::pgn);
}

TEST(GameImportLinks, SecondServerIsOffUntilConfigured)
{
    // An empty domain must match no host at all. Even a daily link then gives unrecognizedLink,
    // because the host is refused before the kind of game matters.
    EXPECT_TRUE(ImportServers::defaults().otherDomain.isEmpty());
    for (const char* link : {"https://games.example.test/game/live/987654", "https://games.example.test/game/daily/12345",
                             "https://www.example.test/live/12345"})
        EXPECT_EQ(errorOf([&] { (void)importer().classifyLink(link); }), GameImportError(Kind::unrecognizedLink)) << link;
}

TEST(GameImportPGN, ReadsPlayersEventAndDate)
{
    // A question mark stands for an unknown value in PGN: as a name it becomes the placeholder, as
    // a rating nothing, and in the day it drops the whole date. The variant "From Position" is
    // accepted here without a FEN, and the moves are played from the standard start.
    const ImportedGame game = GameImporter::parsePGN(
        "[Event \"Club\"]\n[Date \"2024.05.??\"]\n[White \"Ann\"]\n[WhiteElo \"1500\"]\n[Black \"?\"]\n"
        "[BlackElo \"?\"]\n[Variant \"From Position\"]\n\n1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0",
        ImportSource{});
    EXPECT_EQ(game.white, (PlayerInfo{"Ann", 1500}));
    EXPECT_EQ(game.black, (PlayerInfo{"Noma'lum", std::nullopt}));
    EXPECT_EQ(game.event, "Club");
    EXPECT_EQ(game.date, std::nullopt);
    // Moves are counted singly: four by White and three by Black make seven.
    EXPECT_EQ(game.game.moves().size(), 7u);
    ASSERT_TRUE(game.game.outcome());
    EXPECT_EQ(game.game.outcome()->termination, GameTermination::checkmate);
}

TEST(GameImportPGN, ErrorsMapToImportErrors)
{
    const auto parse = [](const char* text) { return errorOf([&] { (void)GameImporter::parsePGN(text, {}); }); };
    EXPECT_EQ(parse("hello"), GameImportError(Kind::noMoves));
    // The number in the message is that of the full move. Ke3 is the third single move, which is
    // White's second turn, so the text says 2.
    EXPECT_EQ(parse("1. e4 e5 2. Ke3"),
              GameImportError(Kind::invalidPGN, "2-yurişda xato: «Ke3» bu pozitsiyada mumkin emas."));
    EXPECT_EQ(parse("1. e5"), GameImportError(Kind::invalidPGN, "1-yurişda xato: «e5» bu pozitsiyada mumkin emas."));
    EXPECT_EQ(parse("[Variant \"Chess960\"]\n\n1. e4"), GameImportError(Kind::unsupportedVariant, "Chess960"));
    // A result mark without moves is not a game, even though the text is well-formed PGN.
    EXPECT_EQ(parse("[Event \"x\"]\n\n*"), GameImportError(Kind::noMoves));
    EXPECT_EQ(parse("[FEN \"nonsense\"]\n\n1. e4"), GameImportError(Kind::invalidPGN, "PGN'dagi boşlanğiç pozitsiya (FEN) notoğri."));
}

TEST(GameImportPGN, RatingsAndNames)
{
    EXPECT_EQ(GameImporter::parseRating(QJsonValue("1500")), 1500);
    EXPECT_EQ(GameImporter::parseRating(QJsonValue("+1500")), 1500);
    // Fractions are cut off, not rounded, so 1500.9 gives 1500.
    EXPECT_EQ(GameImporter::parseRating(QJsonValue(1500.9)), 1500);
    // Zero, negative values, inner spaces and other types give no rating. The two huge values lie
    // beyond the range of int and must be refused before any conversion, where they would
    // overflow.
    for (const QJsonValue& none : {QJsonValue("0"), QJsonValue("-"), QJsonValue("?"), QJsonValue(""), QJsonValue("-5"),
                                   QJsonValue("15 00"), QJsonValue(1e30), QJsonValue("99999999999999999999"),
                                   QJsonValue(), QJsonValue(true)})
        EXPECT_EQ(GameImporter::parseRating(none), std::nullopt) << none.toString().toStdString();
    EXPECT_EQ(GameImporter::playerName(QString()), "Noma'lum");
    EXPECT_EQ(GameImporter::playerName(QStringLiteral("Bo")), "Bo");
}

TEST(CompactMoveList, DecodesSquaresAndPromotions)
{
    // Two characters make one move, the first for the square left and the second for the square
    // reached: m is e2 and C is e4.
    EXPECT_EQ(CompactMoveList::decode("mC"), (std::vector<Move>{uci("e2e4")}));
    EXPECT_EQ(CompactMoveList::decode("mC0K"), (std::vector<Move>{uci("e2e4"), uci("e7e5")}));
    // In a promotion the second character gives both the square and the piece. From b7, written X,
    // the sign } means c8 with a queen and ( means a8 with a knight.
    EXPECT_EQ(CompactMoveList::decode("X}"), (std::vector<Move>{uci("b7c8q")}));
    EXPECT_EQ(CompactMoveList::decode("X("), (std::vector<Move>{uci("b7a8n")}));
    // An empty text is a valid list of no moves, which differs from nullopt for a text that cannot
    // be decoded.
    EXPECT_EQ(CompactMoveList::decode(""), std::vector<Move>{});
    // One bad pair spoils the whole list. In mC0 the first pair is good, but the single character
    // left over makes the result nullopt, not a list of one move.
    for (const char* bad : {"i{", "mC0", "m ", "m+", "+m", "mÄ"})
        EXPECT_EQ(CompactMoveList::decode(QString::fromUtf8(bad)), std::nullopt) << bad;
}

// Builds a reply body in the shape the reader expects, with the move list and the headers side by
// side inside "game".
QByteArray record(const QJsonObject& headers, const QString& moves)
{
    return QJsonDocument(QJsonObject{{"game", QJsonObject{{"moveList", moves}, {"pgnHeaders", headers}}}}).toJson();
}

TEST(LiveGameRecord, ReadsMovesPlayersAndResult)
{
    // Ratings may come as numbers or as strings, and the missing Black name becomes the
    // placeholder. The incomplete date is kept as sent, while parsePGN drops one.
    const ImportedGame game = importer().parseLiveGameJSON(
        record({{"White", "Ann"}, {"WhiteElo", 1500}, {"BlackElo", "1400"}, {"Result", "0-1"}, {"Date", "2024.??.??"}},
               "mC0K"),
        "12345");
    EXPECT_EQ(game.white, (PlayerInfo{"Ann", 1500}));
    EXPECT_EQ(game.black, (PlayerInfo{"Noma'lum", 1400}));
    EXPECT_EQ(game.source, (ImportSource{ImportSource::Kind::otherServer, "12345"}));
    EXPECT_EQ(game.date, "2024.??.??");
    // The board is not finished after e2e4 e7e5, so the result comes from the header and the way
    // the game ended stays unspecified.
    EXPECT_EQ(game.game.outcome(), (GameOutcome{GameResult::blackWins, GameTermination::unspecified}));

    // Fool's mate stays a checkmate whatever the header claims.
    const ImportedGame mate = importer().parseLiveGameJSON(record({{"Result", "1/2-1/2"}}, "nv0KoE7F"), "1");
    EXPECT_EQ(mate.game.outcome()->termination, GameTermination::checkmate);
}

TEST(LiveGameRecord, FailuresAndSetUpPositions)
{
    const auto parse = [](const QByteArray& body) {
        return errorOf([&] { (void)importer().parseLiveGameJSON(body, "1"); });
    };
    // A body that is not JSON, or lacks the expected fields, gives invalidMoves. A move list that
    // is present but empty or cannot be decoded gives noMoves.
    EXPECT_EQ(parse("not json"), GameImportError(Kind::invalidMoves));
    EXPECT_EQ(parse(R"({"game":{}})"), GameImportError(Kind::invalidMoves));
    EXPECT_EQ(parse(R"([1])"), GameImportError(Kind::invalidMoves));
    EXPECT_EQ(parse(record({}, "mC0")), GameImportError(Kind::noMoves));
    EXPECT_EQ(parse(record({}, "i{")), GameImportError(Kind::noMoves));
    EXPECT_EQ(parse(record({}, "")), GameImportError(Kind::noMoves));
    // The text decodes to e2e5, but the pawn cannot go there. Errors found during replay are
    // therefore told apart from errors in decoding.
    EXPECT_EQ(parse(record({}, "mK")), GameImportError(Kind::invalidMoves));
    // The odd-length list would fail on its own, so this error shows that the variant is checked
    // before the moves are decoded.
    EXPECT_EQ(parse(record({{"Variant", "Chess960"}}, "m")), GameImportError(Kind::unsupportedVariant, "Chess960"));

    // A set-up game is replayed from its own position, never from the standard start.
    const ImportedGame setUp = importer().parseLiveGameJSON(
        record({{"Variant", "From Position"}, {"SetUp", "1"}, {"FEN", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"}}, "mC"), "1");
    EXPECT_EQ(setUp.game.startingPosition(), Position::fromFen("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"));
    EXPECT_EQ(setUp.game.moves().size(), 1u);
    // Without a FEN the starting position of a set-up game is unknown, so the record is refused
    // instead of being replayed from a guessed one.
    const auto refused = parse(record({{"Variant", "From Position"}}, "mC"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind(), Kind::invalidPGN);
    // The FEN is checked even when no variant is named.
    EXPECT_EQ(parse(record({{"FEN", "bad"}}, "mC"))->kind(), Kind::invalidPGN);
}

TEST(GameImportErrors, DescriptionsNameOnlyLichess)
{
    EXPECT_EQ(GameImportError(Kind::unrecognizedLink).description(),
              "Havola tanilmadi. Lichess öyini havolasini yoki PGN matnini qöying.");
    EXPECT_EQ(GameImportError(Kind::dailyGameUnsupported).description(),
              "Kunlik (yozişma) öyinlarni havola orqali hali yuklab bölmaydi. Öyinning PGN matnini qöying.");
    // The detail text is placed inside the message for network and variant errors, so it must be
    // fit to be shown to the player.
    EXPECT_EQ(GameImportError(Kind::network, "x").description(), "Internetga ulanib bölmadi: x");
    EXPECT_EQ(GameImportError(Kind::unsupportedVariant, "Atomic").description(),
              "Faqat standart tolvera qöllab-quvvatlanadi (bu öyin: Atomic).");
}

} // namespace
