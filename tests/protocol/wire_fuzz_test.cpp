/*
 * Feeds damaged and misplaced JSON frames to the wire reader and checks that each read ends in a
 * described error or in a value that survives a round trip. The tests build frames from sample
 * messages or from hand-written shapes and pass them to readAnything, which accepts failure but
 * holds a successful read to more. Damage comes in two kinds: byte edits, which can break the
 * syntax itself, and swaps in the JSON tree, which keep the syntax valid and disturb kinds and
 * keys.
 */
#include "wire_samples.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace tolvera {
namespace {

// Whatever the bytes, reading ends in a value or an error, and a value it reads writes again.
template <class Message>
void readAnything(const QByteArray& bytes)
{
    const WireResult<Message> result = Wire::read<Message>(bytes);
    if (result.ok()) {
        const std::optional<QByteArray> again = Wire::encode(result.value());
        // Has to stop here on failure, since the next line dereferences the optional. The
        // assertion leaves only this function, so the caller goes on with its next frame.
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(Wire::decode<Message>(*again), result.value());
    } else {
        EXPECT_FALSE(result.error().description().isEmpty());
    }
}

template <class Message>
void fuzz(const std::vector<Message>& samples, unsigned seed)
{
    // The seed is fixed and the numbers come straight from mt19937, whose output the standard
    // defines, so a failing frame comes back on the next run.
    std::mt19937 random(seed);
    // JSON punctuation and pieces of numbers and literals, plus bytes that test text decoding:
    // 0xC3 opens a two-byte UTF-8 sequence and 0xFF never occurs in UTF-8. The elements are single
    // chars, so sizeof is also their count.
    const char interesting[] = {'{', '}', '[', ']', '"', ':', ',', '\\', '0', '9', '-', '.', 'e', 'n', 't', 'f',
                                '\0', '\x7f', '\xc3', '\xff', ' '};
    for (const Message& message : samples) {
        const QByteArray bytes = *Wire::encode(message);
        // Runs over each proper prefix, from the empty frame to one byte short of the whole.
        for (qsizetype cut = 0; cut < bytes.size(); ++cut)
            readAnything<Message>(bytes.left(cut));
        for (int round = 0; round < 200; ++round) {
            QByteArray mutated = bytes;
            const int edits = 1 + int(random() % 4);
            // A removal can empty the array, and the modulo below would then divide by zero.
            for (int e = 0; e < edits && !mutated.isEmpty(); ++e) {
                const qsizetype at = qsizetype(random() % std::uint32_t(mutated.size()));
                switch (random() % 4) {
                case 0:
                    mutated[at] = interesting[random() % sizeof interesting];
                    break;
                case 1:
                    mutated[at] = char(random() % 256);
                    break;
                case 2:
                    mutated.remove(at, 1 + qsizetype(random() % 8));
                    break;
                default:
                    // Splices in up to 6 bytes of the unedited frame, which can repeat keys or
                    // brackets.
                    mutated.insert(at, bytes.mid(qsizetype(random() % std::uint32_t(bytes.size())), 6));
                    break;
                }
            }
            readAnything<Message>(mutated);
        }
    }
}

TEST(WireFuzz, truncatedAndMutatedClientFrames)
{
    fuzz(test::sampleClientMessages(), 7);
}

TEST(WireFuzz, truncatedAndMutatedServerFrames)
{
    fuzz(test::sampleServerMessages(), 11);
}

// Every value in the tree swapped in turn for a value of each other kind, and every key dropped.
template <class Message>
void swapEveryValue(const QJsonValue& node, const std::function<QJsonValue(const QJsonValue&)>& rebuild)
{
    const QJsonValue replacements[] = {QJsonValue::Null, true, 2.5, qint64(-1), "white", QJsonArray{1},
                                       QJsonObject{{"x", 1}}, QJsonObject{}};
    for (const QJsonValue& other : replacements) {
        const QJsonValue whole = rebuild(other);
        // Only at the root can the result be a non-object. QJsonDocument cannot hold a bare
        // scalar, so an empty array stands in there.
        const QByteArray bytes = whole.isObject() ? QJsonDocument(whole.toObject()).toJson(QJsonDocument::Compact)
                                                  : QByteArray("[]");
        readAnything<Message>(bytes);
    }
    if (node.isObject()) {
        const QJsonObject object = node.toObject();
        for (const QString& key : object.keys()) {
            QJsonObject without = object;
            without.remove(key);
            readAnything<Message>(QJsonDocument(rebuild(without).toObject()).toJson(QJsonDocument::Compact));
            // The recursive call finishes before the captured locals go away, so references are
            // enough. For uci in {"move":{"gameID":"g7","uci":"e2e4"}}, a child of 2.5 gives
            // {"gameID":"g7","uci":2.5} here, and the outer rebuild puts that back under move.
            swapEveryValue<Message>(object.value(key), [&](const QJsonValue& child) {
                QJsonObject changed = object;
                changed.insert(key, child);
                return rebuild(changed);
            });
        }
    } else if (node.isArray()) {
        const QJsonArray array = node.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            swapEveryValue<Message>(array.at(i), [&](const QJsonValue& child) {
                QJsonArray changed = array;
                changed.replace(i, child);
                return rebuild(changed);
            });
        }
    }
}

TEST(WireFuzz, everyValueOfEveryKind)
{
    const auto identity = [](const QJsonValue& v) { return v; };
    for (const ClientMessage& message : test::sampleClientMessages())
        swapEveryValue<ClientMessage>(QJsonDocument::fromJson(*Wire::encode(message)).object(), identity);
    for (const ServerMessage& message : test::sampleServerMessages())
        swapEveryValue<ServerMessage>(QJsonDocument::fromJson(*Wire::encode(message)).object(), identity);
}

TEST(WireFuzz, frameReadAsTheOtherDirection)
{
    for (const ClientMessage& message : test::sampleClientMessages())
        readAnything<ServerMessage>(*Wire::encode(message));
    for (const ServerMessage& message : test::sampleServerMessages())
        readAnything<ClientMessage>(*Wire::encode(message));
}

TEST(WireFuzz, deepNestingAndHostileShapes)
{
    const QByteArray shapes[] = {
        QByteArray(200000, '['),
        QByteArray(100000, '{'),
        "{\"signIn\":" + QByteArray(50000, '[') + QByteArray(50000, ']') + "}",
        "{\"analyze\":{\"moves\":" + QByteArray(3000, '[') + QByteArray(3000, ']') + "}}",
        "{\"feedbackUnread\":{\"count\":1e999}}",
        "{\"feedbackUnread\":{\"count\":-1e999}}",
        "{\"feedbackUnread\":{\"count\":" + QByteArray(5000, '9') + "}}",
        "{\"feedbackThread\":{\"thread\":{\"updatedAt\":1e999}}}",
        "{\"hello\":{\"name\":\"\\ud800\"}}",
        "{\"hello\":{\"name\":\"\\u0000\"}}",
        "{\"hello\":{\"name\":\"a\xed\xa0\x80\"}}",
    };
    for (const QByteArray& bytes : shapes) {
        readAnything<ClientMessage>(bytes);
        readAnything<ServerMessage>(bytes);
    }

    // Many keys that name no case, then one that does.
    QByteArray many = "{";
    for (int i = 0; i < 100000; ++i)
        many += "\"k" + QByteArray::number(i) + "\":0,";
    // The one known key follows 100000 others whose value 0 is not an object, so unknown keys must
    // be passed over whatever they hold.
    many += "\"pong\":{}}";
    EXPECT_EQ(Wire::decode<ServerMessage>(many), ServerMessage(ServerMessage::Pong{}));
}

} // namespace
} // namespace tolvera
