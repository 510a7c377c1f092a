/*
 * Pins down the JSON form of the wire messages with hand-written frames: what is written, what is
 * read back, and which error and path a bad frame gives. A message is an object whose single known
 * key names the case and whose value holds that case's fields, and the tests take this layer by
 * layer, from the key count through optional and required fields to syntax and frame size. Failing
 * frames go through Wire::read, which carries a WireError, while Wire::decode serves where only
 * the value counts. Tables of frames are looped over, with the frame printed on failure to show
 * which row broke.
 */
#include "wire_samples.h"

#include <gtest/gtest.h>

namespace tolvera {
namespace {

using C = ClientMessage;
using S = ServerMessage;

// Compared in full below, so rewording the reader's message breaks these tests.
const QString oneKeyError = QStringLiteral("Invalid number of keys found, expected one.");

template <class T>
WireResult<T> readText(const char* json)
{
    // The view takes its length from the terminating NUL, so a frame with a raw NUL byte cannot be
    // passed through this helper. It copies nothing, which suits the string literals used here.
    return Wire::read<T>(QByteArrayView(json));
}

TEST(WireRules, workedExamplesWriteAndReadBack)
{
    const QString start = QStringLiteral("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    // The rows fix the less obvious spellings: an absent optional leaves its key out, while an
    // empty list or map and a false flag are still written. A search depth has no field name of
    // its own and goes under "_0", whereas a move time is named "milliseconds".
    const struct
    {
        ClientMessage message;
        const char* json;
    } examples[] = {
        {C::Ping{}, R"({"ping":{}})"},
        {C::Move{"g7", "e2e4"}, R"({"move":{"gameID":"g7","uci":"e2e4"}})"},
        {C::Hello{"Player", std::nullopt}, R"({"hello":{"name":"Player"}})"},
        {C::Hello{"Player", "tok"}, R"({"hello":{"name":"Player","token":"tok"}})"},
        {C::Analyze{"a1", start, {"e2e4", "e7e5"}, EngineRequestLimit::Depth{18}, 3},
         R"({"analyze":{"id":"a1","fen":"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",)"
         R"("moves":["e2e4","e7e5"],"limit":{"depth":{"_0":18}},"multiPV":3}})"},
        {C::Analyze{"a1", start, {}, EngineRequestLimit::Movetime{500}, 1},
         R"({"analyze":{"id":"a1","fen":"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",)"
         R"("moves":[],"limit":{"movetime":{"milliseconds":500}},"multiPV":1}})"},
        {C::Resign{"g7"}, R"({"resign":{"gameID":"g7"}})"},
        {C::RespondDraw{"g7", false}, R"({"respondDraw":{"gameID":"g7","accept":false}})"},
        {C::CancelSearch{}, R"({"cancelSearch":{}})"},
        {C::UpdateProfile{std::nullopt, std::nullopt}, R"({"updateProfile":{}})"},
        {C::UpdateProfile{std::nullopt, "AAAA"}, R"({"updateProfile":{"avatar":"AAAA"}})"},
        {C::FeedbackTyping{std::nullopt}, R"({"feedbackTyping":{}})"},
        {C::ReportPlayer{std::nullopt, "rook", ReportReason::name, std::nullopt},
         R"({"reportPlayer":{"username":"rook","reason":"name"}})"},
        {C::SignIn{AuthRequest::Guest{"d1"}, "Player", std::nullopt},
         R"({"signIn":{"auth":{"guest":{"deviceID":"d1"}},"name":"Player"}})"},
        {C::SignIn{AuthRequest::Telegram{}, "P", std::nullopt},
         R"({"signIn":{"auth":{"telegram":{"fields":{}}},"name":"P"}})"},
        {C::CreateInvite{TimeSetting{180000, 2000}, ColorPreference::random},
         R"({"createInvite":{"time":{"baseMs":180000,"incrementMs":2000},"color":"random"}})"},
    };
    for (const auto& example : examples) {
        const QByteArray written = *Wire::encode(example.message);
        EXPECT_TRUE(test::sameJson(written, example.json)) << written.toStdString() << "\n" << example.json;
        // Reads the hand-written text and not the bytes just written, so the same mistake in
        // writer and reader cannot cancel itself out.
        EXPECT_EQ(Wire::decode<ClientMessage>(QByteArrayView(example.json)), example.message) << example.json;
    }
}

// Only keys that name a case are counted, and the count must be exactly one. {"ping":{},"extra":1}
// counts one and reads; {"ping":{},"cancelSearch":{}} counts two and fails; {"Ping":{}} counts
// none, because names match by exact letters.
TEST(WireRules, theOneKeyRule)
{
    for (const char* json : {R"({"ping":{},"extra":1})", R"({"ping":{"x":1}})", R"({"extra":[],"ping":{}})"})
        EXPECT_EQ(Wire::decode<ClientMessage>(QByteArrayView(json)), ClientMessage(C::Ping{})) << json;
    EXPECT_EQ(Wire::decode<ClientMessage>(R"({"resign":{"gameID":"g7"},"note":"x"})"),
              ClientMessage(C::Resign{"g7"}));
    EXPECT_EQ(Wire::decode<ServerMessage>(R"({"pong":{},"nothing":{}})"), ServerMessage(S::Pong{}));

    for (const char* json : {R"({"ping":{},"cancelSearch":{}})", "{}", R"({"Ping":{}})", R"({"ping ":{}})",
                             R"({"resign":{"gameID":"g7"},"offerDraw":{"gameID":"g7"}})"}) {
        const auto result = readText<ClientMessage>(json);
        ASSERT_FALSE(result.ok()) << json;
        EXPECT_EQ(result.error().kind(), WireError::Kind::typeMismatch) << json;
        EXPECT_EQ(result.error().description(), oneKeyError) << json;
        // The fault lies in the outermost object, so there is no key to put in the path.
        EXPECT_TRUE(result.error().codingPath().isEmpty()) << json;
    }
    for (const char* json : {"{}", R"({"Pong":{}})", R"({"pong":{},"searching":{}})"}) {
        const auto result = readText<ServerMessage>(json);
        ASSERT_FALSE(result.ok()) << json;
        EXPECT_EQ(result.error().description(), oneKeyError) << json;
    }
    // The same rule inside a nested enumeration, with the path down to it.
    const auto nested = readText<ClientMessage>(R"({"signIn":{"auth":{"guest":{"deviceID":"d"},"apple":{}},"name":"P"}})");
    ASSERT_FALSE(nested.ok());
    EXPECT_EQ(nested.error().description(), oneKeyError);
    EXPECT_EQ(nested.error().pathText(), "signIn.auth");
}

TEST(WireRules, caseValueMustBeAnObject)
{
    // A case without fields still needs an object as its value; null is not taken as short for an
    // empty one.
    for (const char* json : {R"({"ping":null})", R"({"ping":[]})", R"({"ping":true})", R"({"ping":1})",
                             R"({"ping":"x"})"})
        EXPECT_FALSE(readText<ClientMessage>(json).ok()) << json;
    for (const char* json : {R"({"searching":null})", R"({"searching":3})", R"({"searching":[]})"})
        EXPECT_FALSE(readText<ServerMessage>(json).ok()) << json;
    // What the object holds does not matter for a case without fields, not even a nested array.
    EXPECT_EQ(Wire::decode<ServerMessage>(R"({"searching":{"a":1,"b":[null]}})"), ServerMessage(S::Searching{}));
}

TEST(WireRules, optionalValuesReadAbsentFromMissingOrNull)
{
    EXPECT_EQ(Wire::decode<ClientMessage>(R"({"hello":{"name":"Player","token":null}})"),
              ClientMessage(C::Hello{"Player", std::nullopt}));
    EXPECT_EQ(Wire::decode<ClientMessage>(R"({"feedbackTyping":{"userID":null}})"),
              ClientMessage(C::FeedbackTyping{std::nullopt}));
    EXPECT_EQ(Wire::decode<ServerMessage>(R"({"accountData":{}})"), ServerMessage(S::AccountData{std::nullopt}));
    EXPECT_EQ(Wire::decode<ServerMessage>(R"({"accountData":{"json":null}})"),
              ServerMessage(S::AccountData{std::nullopt}));
    // Compared as exact bytes: the writer drops the key and does not write null, although the
    // reader takes both forms.
    EXPECT_EQ(*Wire::encode(ServerMessage(S::AccountData{std::nullopt})), R"({"accountData":{}})");
    EXPECT_EQ(Wire::decode<ServerMessage>(R"({"liveGame":{}})"), ServerMessage(S::LiveGame{std::nullopt}));
    // A present optional that cannot be read fails; it never turns absent.
    EXPECT_FALSE(readText<ClientMessage>(R"({"hello":{"name":"Player","token":7}})").ok());
}

TEST(WireRules, requiredValuesAndKinds)
{
    // The kind tells how far reading got: no key, a null where a value is required, the wrong JSON
    // type, or the right type with an unusable value, such as 2.5 for a whole number or "Random"
    // for a colour. A missing key is reported at the object that lacks it, so the path is "hello",
    // while a bad value is reported at itself, as in "hello.name" or "analyze.moves[1]".
    const struct
    {
        const char* json;
        WireError::Kind kind;
        const char* path;
    } failures[] = {
        {R"({"hello":{"token":"t"}})", WireError::Kind::keyNotFound, "hello"},
        {R"({"hello":{"name":null}})", WireError::Kind::valueNotFound, "hello.name"},
        {R"({"move":{"gameID":7,"uci":"e2e4"}})", WireError::Kind::typeMismatch, "move.gameID"},
        {R"({"respondDraw":{"gameID":"g7"}})", WireError::Kind::keyNotFound, "respondDraw"},
        {R"({"respondDraw":{"gameID":"g7","accept":"true"}})", WireError::Kind::typeMismatch, "respondDraw.accept"},
        {R"({"respondDraw":{"gameID":"g7","accept":1}})", WireError::Kind::typeMismatch, "respondDraw.accept"},
        {R"({"analyze":{"id":"a","fen":"f","moves":["e2e4"],"limit":{"depth":{"_0":1}},"multiPV":2.5}})",
         WireError::Kind::dataCorrupted, "analyze.multiPV"},
        {R"({"analyze":{"id":"a","fen":"f","limit":{"depth":{"_0":1}},"multiPV":2}})",
         WireError::Kind::keyNotFound, "analyze"},
        {R"({"analyze":{"id":"a","fen":"f","moves":["e2e4",3],"limit":{"depth":{"_0":1}},"multiPV":2}})",
         WireError::Kind::typeMismatch, "analyze.moves[1]"},
        {R"({"analyze":{"id":"a","fen":"f","moves":[],"limit":{"depth":{"0":1}},"multiPV":2}})",
         WireError::Kind::keyNotFound, "analyze.limit.depth"},
        {R"({"analyze":{"id":"a","fen":"f","moves":[],"limit":{"depth":1},"multiPV":2}})",
         WireError::Kind::typeMismatch, "analyze.limit.depth"},
        {R"({"createInvite":{"time":{"baseMs":1,"incrementMs":0},"color":"Random"}})",
         WireError::Kind::dataCorrupted, "createInvite.color"},
        {R"({"createInvite":{"time":{"baseMs":1},"color":"white"}})", WireError::Kind::keyNotFound,
         "createInvite.time"},
    };
    for (const auto& f : failures) {
        const auto result = readText<ClientMessage>(f.json);
        // The error may be looked at only once the read is known to have failed. An assertion here
        // ends the whole test, so later rows are not run.
        ASSERT_FALSE(result.ok()) << f.json;
        EXPECT_EQ(result.error().kind(), f.kind) << f.json << " " << result.error().what();
        EXPECT_EQ(result.error().pathText(), QLatin1StringView(f.path)) << f.json;
    }
    // Extra keys inside a case are passed over.
    EXPECT_EQ(Wire::decode<ClientMessage>(R"({"move":{"gameID":"g7","uci":"e2e4","extra":true}})"),
              ClientMessage(C::Move{"g7", "e2e4"}));
    // A whole number written with a zero fraction or an exponent is still that number.
    EXPECT_EQ(Wire::decode<ServerMessage>(R"({"feedbackUnread":{"count":3.0}})"), ServerMessage(S::FeedbackUnread{3}));
    // 3e2 is 300, a whole number, so the form of the number does not matter. The multiPV of 2.5
    // above fails because its value has a fraction.
    EXPECT_EQ(Wire::decode<ServerMessage>(R"({"feedbackUnread":{"count":3e2}})"),
              ServerMessage(S::FeedbackUnread{300}));
}

TEST(WireRules, serverMessageEdgeCases)
{
    // These rows pin only that the read fails, not the kind or the path.
    const char* const failing[] = {
        // moveMade without san, and with ply as text
        R"({"moveMade":{"gameID":"g","uci":"e2e4","ply":1,"clocks":{"whiteMs":1,"blackMs":2}}})",
        R"({"moveMade":{"gameID":"g","uci":"e2e4","san":"e4","ply":"1","clocks":{"whiteMs":1,"blackMs":2}}})",
        // leagueResult without counted, without promoted, and with an unknown skip
        R"({"leagueResult":{"gameID":"g","league":{"tier":"pawn","beaten":[],"crowns":0,"reachedAt":{}},"promoted":false}})",
        R"({"leagueResult":{"gameID":"g","league":{"tier":"pawn","beaten":[],"crowns":0,"reachedAt":{}},"counted":true}})",
        R"({"leagueResult":{"gameID":"g","league":{"tier":"pawn","beaten":[],"crowns":0,"reachedAt":{}},"counted":false,"promoted":false,"skip":"lost"}})",
        // welcome whose player id differs in letter case only
        R"({"welcome":{"playerId":"p","token":"t","name":"n"}})",
    };
    for (const char* json : failing)
        EXPECT_FALSE(readText<ServerMessage>(json).ok()) << json;

    // The counterpart of the failing leagueResult rows: with both flags present the same frame
    // reads, so the missing flag was what failed there. Leaving out skip is allowed, and it reads
    // as absent.
    const auto result = Wire::decode<ServerMessage>(
        R"({"leagueResult":{"gameID":"g","league":{"tier":"pawn","beaten":[],"crowns":0,"reachedAt":{}},"counted":true,"promoted":false}})");
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->as<S::LeagueResult>()->skip.has_value());

    EXPECT_EQ(Wire::decode<ServerMessage>(R"({"error":{"message":"m","code":42}})"), ServerMessage(S::Error{"m"}));
    // The same move as in the failing rows, now with san present and ply as a number. The clocks
    // give two of three values, and the third reads as absent.
    EXPECT_EQ(Wire::decode<ServerMessage>(
                  R"({"moveMade":{"gameID":"g","uci":"e2e4","san":"e4","ply":1,"clocks":{"whiteMs":1,"blackMs":2}}})"),
              ServerMessage(S::MoveMade{"g", "e2e4", "e4", 1, ClockState{1, 2, std::nullopt}}));
}

TEST(WireRules, framesThatAreNoMessage)
{
    // Among these are text after a complete object, a second object in the same frame, single
    // quotes, bytes that are not UTF-8, and a vertical tab, which JSON does not count as white
    // space.
    for (const char* bytes : {"", "   ", "[]", "null", "3", "\"ping\"", "{", "{\"ping\":{}}x", "{\"ping\":{}} {}",
                              "{'ping':{}}", "\xff\xfe", "\v{\"ping\":{}}"}) {
        const auto result = readText<ClientMessage>(bytes);
        EXPECT_FALSE(result.ok()) << bytes;
    }
    EXPECT_EQ(readText<ClientMessage>("not json").error().kind(), WireError::Kind::invalidJson);
    // An empty array is valid JSON of the wrong shape, so the kind differs from that of text that
    // does not parse at all.
    EXPECT_EQ(readText<ClientMessage>("[]").error().kind(), WireError::Kind::typeMismatch);
    // Only standard JSON: no lenient numbers, escapes or raw control characters.
    for (const char* bytes : {R"({"feedbackUnread":{"count":.5}})", R"({"feedbackUnread":{"count":1.}})",
                              R"({"feedbackUnread":{"count":01}})", R"({"feedbackUnread":{"count":+1}})",
                              R"({"hello":{"name":"a\x"}})", "{\"hello\":{\"name\":\"a\tb\"}}",
                              R"({"hello":{"name":"\u12"}})", R"({"ping":{},})"}) {
        // Some of these frames are shaped like client messages but are read as server ones. The
        // kind must still be invalidJson, so broken syntax is reported ahead of any mismatch in
        // the keys.
        const auto result = readText<ServerMessage>(bytes);
        ASSERT_FALSE(result.ok()) << bytes;
        EXPECT_EQ(result.error().kind(), WireError::Kind::invalidJson) << bytes;
    }
    EXPECT_EQ(Wire::decode<ClientMessage>(R"({"hello":{"name":"\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00"}})"),
              ClientMessage(C::Hello{QString::fromUtf8("\"\\/\b\f\n\r\t\u00e9\U0001F600"), std::nullopt}));
    // A minus sign before zero is standard JSON, unlike the plus sign refused above, and the count
    // comes out as plain 0.
    EXPECT_EQ(Wire::decode<ServerMessage>(R"({"feedbackUnread":{"count":-0}})"), ServerMessage(S::FeedbackUnread{0}));
    // White space around the object is fine.
    EXPECT_TRUE(readText<ClientMessage>(" \n{\"ping\":{}}\r\n").ok());
}

// Reading and writing are not tied to whole messages. A plain enumeration is a bare JSON string,
// matched by exact letters, while one whose cases carry values keeps the one-key object form.
TEST(WireRules, plainValuesAtTheTopLevel)
{
    EXPECT_EQ(*Wire::encode(Side::black), "\"black\"");
    EXPECT_EQ(Wire::decode<Side>("\"black\""), Side::black);
    EXPECT_EQ(Wire::decode<ColorPreference>(*Wire::encode(ColorPreference::random)), ColorPreference::random);
    EXPECT_FALSE(Wire::decode<Side>("\"Black\""));
    EXPECT_EQ(*Wire::encode(EngineRequestLimit(EngineRequestLimit::Depth{12})), R"({"depth":{"_0":12}})");
}

TEST(WireRules, frameSizeLimit)
{
    // A save of just under 16 MiB reads; one byte more than the limit is refused before parsing.
    const QByteArray head = R"({"saveData":{"json":")";
    const QByteArray tail = R"("}})";
    // The head is 21 bytes and the tail 3, so the filler is maxFrameBytes - 24 and the frame lands
    // exactly on the limit, which is still allowed.
    QByteArray frame = head + QByteArray(Wire::maxFrameBytes - head.size() - tail.size(), 'a') + tail;
    ASSERT_EQ(frame.size(), Wire::maxFrameBytes);
    const auto read = Wire::read<ClientMessage>(frame);
    ASSERT_TRUE(read.ok());
    // Each filler character is one plain ASCII byte, so the size of the text read equals the
    // number of bytes put in.
    EXPECT_EQ(read.value().as<C::SaveData>()->json.size(), Wire::maxFrameBytes - head.size() - tail.size());

    // The extra byte goes inside the string, so the frame stays valid JSON and its size is the
    // only reason left to refuse it.
    frame.insert(head.size(), 'a');
    const auto refused = Wire::read<ClientMessage>(frame);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind(), WireError::Kind::frameTooLarge);
}

TEST(WireRules, largeListsReadInLinearTime)
{
    // About 16 MiB of moves: quadratic work here would take minutes.
    QByteArray frame = R"({"analyze":{"id":"a","fen":"f","limit":{"depth":{"_0":1}},"multiPV":1,"moves":[)";
    const QByteArray move = R"("e2e4",)";
    // Each entry takes 7 bytes, comma included. Holding back 8 bytes leaves room for the ending:
    // chopping one comma and adding three closers makes the frame 2 bytes longer, so it stays at
    // least 6 bytes under the limit.
    const qsizetype count = (Wire::maxFrameBytes - frame.size() - 8) / move.size();
    // Reserved up front so that building the frame does not keep reallocating and copying it.
    frame.reserve(Wire::maxFrameBytes);
    for (qsizetype i = 0; i < count; ++i)
        frame += move;
    // Drops the comma after the last move, since JSON allows none before the closing bracket.
    frame.chop(1);
    frame += "]}}";
    const auto read = Wire::read<ClientMessage>(frame);
    ASSERT_TRUE(read.ok()) << read.error().what();
    // An exact count shows that no entry was lost or merged on the way, which a successful read
    // alone would not prove.
    EXPECT_EQ(read.value().as<C::Analyze>()->moves.size(), count);
}

} // namespace
} // namespace tolvera
