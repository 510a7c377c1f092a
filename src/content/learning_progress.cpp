/*
 * Converts the learner's progress to and from JSON and makes the day stamps used inside it. toJson
 * writes sets in sorted order so that the bytes depend on the content alone, which lets
 * ProgressStore compare records as bytes. fromJson checks one member after another and gives up at
 * the first unreadable one, so a caller gets a whole record or nothing.
 */
#include "learning_progress.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tolvera {

namespace {

// QSet iteration order is unspecified and can differ between runs, hence the sort. It is a text
// sort: "2026-12-5" comes before "2026-3-7".
QJsonArray sortedArray(const QSet<QString>& set)
{
    QStringList list(set.begin(), set.end());
    std::sort(list.begin(), list.end());
    return QJsonArray::fromStringList(list);
}

// An empty set means the member was missing, null or an empty array; nullopt means it was
// unreadable. One item that is not a string rejects the whole array, while duplicates simply
// collapse.
std::optional<QSet<QString>> readTextSet(const QJsonValue& value)
{
    QSet<QString> set;
    if (value.isUndefined() || value.isNull())
        return set;
    if (!value.isArray())
        return std::nullopt;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isString())
            return std::nullopt;
        set.insert(item.toString());
    }
    return set;
}

// Keeps three outcomes apart: unreadable, absent (readable but not present, value 0) and present.
struct IntegerMember {
    bool readable = true;
    bool present = false;
    int value = 0;
};

// JSON numbers arrive as doubles; only whole numbers inside int's range are integers.
IntegerMember readInteger(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isDouble())
        return {false, false, 0};
    const double n = value.toDouble();
    // 1500.0 is accepted, 1500.5 is not. The range test must come before the cast, since
    // converting a double outside int's range is undefined behaviour.
    if (!std::isfinite(n) || std::trunc(n) != n || n < std::numeric_limits<int>::min()
        || n > std::numeric_limits<int>::max())
        return {false, false, 0};
    return {true, true, int(n)};
}

} // namespace

QString LearningProgress::dayStamp(QDate date)
{
    // No valid date has month 0, so this stamp cannot collide with a real day.
    if (!date.isValid())
        return QStringLiteral("0-0-0");
    return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

QByteArray LearningProgress::toJson() const
{
    QJsonObject object;
    // Left out when unset, so that reading the record back gives no rating instead of a rating of
    // 0.
    if (puzzleRating)
        object.insert(u"puzzleRating", *puzzleRating);
    object.insert(u"solvedPuzzleIDs", sortedArray(solvedPuzzleIDs));
    QJsonObject lessons;
    for (auto it = lessonSolved.begin(); it != lessonSolved.end(); ++it)
        lessons.insert(it.key(), sortedArray(it.value()));
    object.insert(u"lessonSolved", lessons);
    object.insert(u"puzzlesSolvedToday", puzzlesSolvedToday);
    object.insert(u"todayStamp", todayStamp);
    object.insert(u"activeDays", sortedArray(activeDays));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<LearningProgress> LearningProgress::fromJson(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    LearningProgress progress;

    const IntegerMember rating = readInteger(object.value(u"puzzleRating"));
    if (!rating.readable)
        return std::nullopt;
    if (rating.present)
        progress.puzzleRating = rating.value;

    const auto solved = readTextSet(object.value(u"solvedPuzzleIDs"));
    if (!solved)
        return std::nullopt;
    progress.solvedPuzzleIDs = *solved;

    const QJsonValue lessons = object.value(u"lessonSolved");
    if (lessons.isObject()) {
        const QJsonObject map = lessons.toObject();
        for (auto it = map.begin(); it != map.end(); ++it) {
            const auto ids = readTextSet(it.value());
            // readTextSet would take null as an empty set; inside the lesson map a null is
            // refused, although a null lessonSolved as a whole is accepted.
            if (!ids || it.value().isNull())
                return std::nullopt;
            progress.lessonSolved.insert(it.key(), *ids);
        }
    } else if (!lessons.isUndefined() && !lessons.isNull()) {
        return std::nullopt;
    }

    const IntegerMember today = readInteger(object.value(u"puzzlesSolvedToday"));
    if (!today.readable)
        return std::nullopt;
    // When the member is absent the value is 0, the same as the field's default, so present needs
    // no check here.
    progress.puzzlesSolvedToday = today.value;

    const QJsonValue stamp = object.value(u"todayStamp");
    if (stamp.isString())
        progress.todayStamp = stamp.toString();
    else if (!stamp.isUndefined() && !stamp.isNull())
        return std::nullopt;

    const auto active = readTextSet(object.value(u"activeDays"));
    if (!active)
        return std::nullopt;
    progress.activeDays = *active;
    return progress;
}

} // namespace tolvera
