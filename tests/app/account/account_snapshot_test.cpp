/*
 * Checks that AccountSnapshot turns learning progress, games and optional reviews into JSON text
 * and back without loss, and that it refuses input out of form. The helpers build valid sample
 * values and convert between text and JSON objects, so a test can look into the output or change a
 * single field of the input. A failure in either direction shows as a missing result, so the tests
 * check the result before they use it.
 */
#include "app/account/account_snapshot.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace tolvera;

namespace {

// One valid game. The date has a fraction and userIsWhite is present, so a round trip that rounds
// or drops them is noticed; pass another id to get a second, distinct game.
QJsonObject game(const QString& id = u"0F8FAD5B-D9CB-469F-A165-70867728950E"_qs)
{
    return QJsonObject{{u"id"_qs, id},           {u"date"_qs, 757382400.5}, {u"pgn"_qs, u"1. e4 e5 *"_qs},
                       {u"white"_qs, u"Ali"_qs}, {u"black"_qs, u"Vali"_qs}, {u"whiteRating"_qs, 1500},
                       {u"blackRating"_qs, 1450}, {u"result"_qs, u"*"_qs},  {u"kind"_qs, u"online"_qs},
                       {u"moveCount"_qs, 2},     {u"userIsWhite"_qs, true}};
}

// Each field set here gets a value other than zero or empty, so one lost on the way makes the
// comparison fail.
LearningProgress progress()
{
    LearningProgress p;
    p.puzzleRating = 1320;
    p.solvedPuzzleIDs = {u"a1"_qs, u"b2"_qs};
    p.lessonSolved.insert(u"forks"_qs, {u"f1"_qs});
    p.puzzlesSolvedToday = 3;
    p.todayStamp = u"2026-12-16"_qs;
    p.activeDays = {u"2026-12-16"_qs};
    return p;
}

// Text that is not a JSON object gives an empty object, not an error.
QJsonObject parse(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

QString text(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

TEST(AccountSnapshot, RoundTripKeepsEveryField)
{
    QJsonObject noSide = game(u"1B4E28BA-2FA1-11D2-883F-0016D3CCA427"_qs);
    noSide.remove(u"userIsWhite");
    const QMap<QString, QStringList> reviews{{u"key1"_qs, {u"+0.3"_qs, u"#2"_qs}}};
    const auto json = AccountSnapshot::jsonString(progress(), {game(), noSide}, reviews);
    ASSERT_TRUE(json);
    // A game without a side must stay without the key; a written null or false would read as a
    // statement about the side.
    EXPECT_FALSE(parse(*json).value(u"games").toArray().at(1).toObject().contains(u"userIsWhite"));
    const auto back = AccountSnapshot::decode(*json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->progress, progress());
    EXPECT_EQ(back->games, (QList<QJsonObject>{game(), noSide}));
    EXPECT_EQ(back->reviews, reviews);
}

// An empty map and no map are different states: the first is written as an empty object, the
// second leaves the key out. On reading, a missing key and a null both come back as no map.
TEST(AccountSnapshot, ReviewsKeyOnlyWithAMap)
{
    const auto empty = AccountSnapshot::jsonString({}, {}, QMap<QString, QStringList>{});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(parse(*empty).value(u"reviews").isObject());
    const auto none = AccountSnapshot::jsonString({}, {}, std::nullopt);
    ASSERT_TRUE(none);
    EXPECT_FALSE(parse(*none).contains(u"reviews"));

    // The suffix goes in just before the closing brace, so the second round ends in
    // "reviews":null}. Both rounds also carry an unknown "extra" key, which must not make decoding
    // fail.
    for (const char* reviews : {"", ",\"reviews\":null"}) {
        const auto back = AccountSnapshot::decode(
            QString::fromUtf8(R"({"progress":{},"games":[],"extra":[1,{"x":2}])") + QString::fromUtf8(reviews) + u'}');
        ASSERT_TRUE(back) << reviews;
        EXPECT_FALSE(back->reviews);
        EXPECT_FALSE(back->progress.puzzleRating);
    }
}

TEST(AccountSnapshot, HostileOrMistypedInputIsRefusedWhole)
{
    const QJsonObject base{{u"progress"_qs, QJsonObject{}}, {u"games"_qs, QJsonArray{game()}}};
    // The unchanged base has to decode first; otherwise the refusals below could have a cause
    // other than the field that was altered.
    ASSERT_TRUE(AccountSnapshot::decode(text(base)));

    // Returns the base text with one field of its only game replaced, or removed when the value is
    // Undefined. withRoot does the same for the top-level keys.
    auto withGame = [&](const QString& key, const QJsonValue& value) {
        QJsonObject g = game();
        if (value.isUndefined())
            g.remove(key);
        else
            g.insert(key, value);
        QJsonObject root = base;
        root.insert(u"games"_qs, QJsonArray{g});
        return text(root);
    };
    auto withRoot = [&](const QString& key, const QJsonValue& value) {
        QJsonObject root = base;
        if (value.isUndefined())
            root.remove(key);
        else
            root.insert(key, value);
        return text(root);
    };

    const QString deep = QString(5000, u'[') + QString(5000, u']');
    // Covers text that is no object, top-level keys missing or of the wrong type, and single game
    // fields out of form. Being a number is not enough: 1e300 does not fit an integer moveCount,
    // and a rating of 15.5 is not whole.
    const QList<QString> refused{
        u"not json"_qs,
        u"[]"_qs,
        u"\"text\""_qs,
        withRoot(u"progress"_qs, QJsonValue::Undefined),
        withRoot(u"games"_qs, QJsonValue::Undefined),
        withRoot(u"games"_qs, QJsonObject{}),
        withRoot(u"progress"_qs, QJsonArray{}),
        withRoot(u"progress"_qs, QJsonObject{{u"puzzleRating"_qs, u"high"_qs}}),
        withRoot(u"reviews"_qs, QJsonArray{}),
        withRoot(u"reviews"_qs, QJsonObject{{u"k"_qs, QJsonArray{1}}}),
        withRoot(u"extra"_qs, QJsonValue(0)).replace(u"0"_qs, deep),
        withGame(u"date"_qs, u"2026-12-16T10:00:00Z"_qs),
        withGame(u"date"_qs, QJsonValue::Undefined),
        withGame(u"id"_qs, u"not-an-id"_qs),
        withGame(u"moveCount"_qs, 1e300),
        withGame(u"whiteRating"_qs, 15.5),
        withGame(u"userIsWhite"_qs, u"yes"_qs),
        withGame(u"pgn"_qs, QJsonObject{}),
    };
    for (const QString& input : refused)
        EXPECT_FALSE(AccountSnapshot::decode(input)) << qPrintable(input.left(120));

    QJsonArray manyGames;
    for (int i = 0; i <= AccountSnapshot::maxGames; ++i)
        manyGames.append(0);
    EXPECT_FALSE(AccountSnapshot::decode(withRoot(u"games"_qs, manyGames)));
    EXPECT_FALSE(AccountSnapshot::decode(QString(AccountSnapshot::maxTextBytes + 1, u' ')));
}

// Writing checks games too: one game with a text for its date leaves the whole snapshot unwritten.
TEST(AccountSnapshot, GameOutOfFormIsNotWritten)
{
    QJsonObject bad = game();
    bad.insert(u"date"_qs, u"yesterday"_qs);
    EXPECT_FALSE(AccountSnapshot::jsonString({}, {bad}, std::nullopt));
}
