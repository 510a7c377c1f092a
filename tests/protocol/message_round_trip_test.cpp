/*
 * Checks the JSON form of client and server messages by writing samples, reading them back and
 * comparing the values. A shared helper does this for both message types and also demands a sample
 * for every case of the variant. The other tests fix what a round trip alone would not show: the
 * exact key of a case, equality and hashing, and numbers at the limits of their types.
 */
#include "wire_samples.h"

#include <QSet>

#include <gtest/gtest.h>

#include <set>

namespace tolvera {
namespace {

// Returns void because the ASSERT macros leave the function with a plain return. A failed one ends
// only this helper, at the first bad sample.
template <class Message>
void expectRoundTrips(const std::vector<Message>& samples)
{
    std::set<std::size_t> cases;
    for (const Message& message : samples) {
        cases.insert(message.value.index());
        const std::optional<QByteArray> bytes = Wire::encode(message);
        ASSERT_TRUE(bytes.has_value());
        const WireResult<Message> back = Wire::read<Message>(*bytes);
        ASSERT_TRUE(back.ok()) << bytes->toStdString() << " -> " << back.error().what();
        EXPECT_EQ(back.value(), message) << bytes->toStdString();
        // Writing what was read gives the same text again.
        EXPECT_EQ(Wire::encode(back.value()), bytes);
    }
    // The set holds the distinct variant indexes seen, so two samples of one case count once. If a
    // variant had four cases and the samples covered three, this would compare 3 with 4 and fail,
    // which catches a newly added case.
    EXPECT_EQ(cases.size(), std::variant_size_v<typename Message::Value>) << "a case has no sample";
}

TEST(MessageRoundTrip, everyClientMessageCase)
{
    expectRoundTrips(test::sampleClientMessages());
}

TEST(MessageRoundTrip, everyServerMessageCase)
{
    expectRoundTrips(test::sampleServerMessages());
}

TEST(MessageRoundTrip, eachCaseIsWrittenUnderItsOwnNameOnly)
{
    for (const ClientMessage& message : test::sampleClientMessages()) {
        const QByteArray bytes = *Wire::encode(message);
        const auto name = std::visit([](const auto& c) { return c.wireName; }, message.value);
        // The case name is the outer key and its value is an object, even for a case without
        // fields.
        EXPECT_TRUE(bytes.startsWith("{\"" + QByteArray(name.data(), qsizetype(name.size())) + "\":{"))
            << bytes.toStdString();
        // An absent optional has to be left out, not written as null. The search covers the whole
        // text, so no sample string may contain that word.
        EXPECT_FALSE(bytes.contains("null")) << bytes.toStdString();
    }
}

TEST(MessageRoundTrip, samplesDifferFromEachOtherAndHashAlikeWhenEqual)
{
    const auto samples = test::sampleServerMessages();
    QSet<ServerMessage> set;
    for (const ServerMessage& message : samples) {
        set.insert(message);
        const ServerMessage copy = message;
        EXPECT_EQ(qHash(copy, 0), qHash(message, 0));
    }
    // Equal messages collapse in the set, so matching sizes mean that all samples differ.
    EXPECT_EQ(set.size(), qsizetype(samples.size()));
    for (std::size_t i = 0; i + 1 < samples.size(); ++i)
        EXPECT_NE(samples[i], samples[i + 1]);
}

TEST(MessageRoundTrip, equalityIsByContent)
{
    using M = ClientMessage;
    EXPECT_EQ(ClientMessage(M::Move{"g7", "e2e4"}), ClientMessage(M::Move{"g7", "e2e4"}));
    EXPECT_EQ(qHash(ClientMessage(M::Move{"g7", "e2e4"}), 0), qHash(ClientMessage(M::Move{"g7", "e2e4"}), 0));
    EXPECT_NE(ClientMessage(M::Move{"g7", "e2e4"}), ClientMessage(M::Move{"g7", "e2e3"}));
    // An absent optional and an empty string are different values.
    EXPECT_NE(ClientMessage(M::Hello{"Player", std::nullopt}), ClientMessage(M::Hello{"Player", QString()}));
    // Same values, other case.
    EXPECT_NE(ClientMessage(M::Resign{"g7"}), ClientMessage(M::OfferDraw{"g7"}));
    EXPECT_NE(ClientMessage(M::LeagueTable{}), ClientMessage(M::LeagueLeaderboard{}));

    GameSnapshot a = test::fullSnapshot();
    GameSnapshot b = a;
    // Swapping two moves shows that their order counts, not just which moves are present.
    std::swap(b.moves[0], b.moves[1]);
    EXPECT_NE(a, b);
    b = a;
    b.rated.reset();
    EXPECT_NE(a, b);
}

TEST(MessageRoundTrip, integersStayExactAtTheEdgesOf64Bits)
{
    const ServerMessage message = ServerMessage::FeedbackUnread{std::numeric_limits<qint64>::min()};
    const QByteArray bytes = *Wire::encode(message);
    EXPECT_EQ(bytes, "{\"feedbackUnread\":{\"count\":-9223372036854775808}}");
    EXPECT_EQ(Wire::decode<ServerMessage>(bytes), message);

    // This is 2^53 + 1, which a double cannot hold: read through one, it would become
    // 9007199254740992.
    const auto big = Wire::decode<ServerMessage>(R"({"feedbackUnread":{"count":9007199254740993}})");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->as<ServerMessage::FeedbackUnread>()->count, 9007199254740993);
    // One above the largest qint64 is refused, not wrapped or clamped.
    EXPECT_FALSE(Wire::decode<ServerMessage>(R"({"feedbackUnread":{"count":9223372036854775808}})"));
}

TEST(MessageRoundTrip, fractionalNumbersRoundTripExactly)
{
    FeedbackThread thread = test::sampleThread();
    // The values include fractions without an exact binary form, a tiny number and the largest
    // finite double. Equality is exact, so one lost digit fails.
    for (double t : {0.1, 1.0 / 3.0, 1e-300, 1.7976931348623157e308, -2.5, 1700000000.123456}) {
        thread.updatedAt = t;
        const ServerMessage message = ServerMessage::FeedbackThread{thread};
        EXPECT_EQ(Wire::decode<ServerMessage>(*Wire::encode(message)), message) << t;
    }
}

TEST(MessageRoundTrip, nonFiniteNumbersAreNeverWritten)
{
    FeedbackThread thread = test::sampleThread();
    for (double t : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
        // JSON has no text for NaN or infinity. write reports the path to the field, with a
        // zero-based index for the second message, while encode just returns nothing.
        thread.messages[1].sentAt = t;
        const WireResult<QByteArray> written = Wire::write(ServerMessage(ServerMessage::FeedbackThread{thread}));
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error().kind(), WireError::Kind::invalidValue);
        EXPECT_EQ(written.error().pathText(), "feedbackThread.thread.messages[1].sentAt");
        EXPECT_FALSE(Wire::encode(ServerMessage(ServerMessage::FeedbackThread{thread})));
    }
}

} // namespace
} // namespace tolvera
