/*
 * Writes and reads the JSON text that carries progress, games and optional reviews between
 * devices. Both directions are all or nothing: one bad part makes the whole result nullopt, so a
 * caller never gets half a snapshot. jsonString() and decode() share isSavedGame(), which keeps
 * the writer from producing a game that the reader would refuse. Games stay as JSON objects here
 * and are checked for shape only, and the size limits are applied when decoding.
 */
#include "app/account/account_snapshot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

#include <cmath>
#include <limits>

namespace tolvera {

namespace {

bool isInt32(const QJsonValue& value)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    return std::isfinite(number) && number == std::trunc(number)
        && number >= double(std::numeric_limits<int>::min()) && number <= double(std::numeric_limits<int>::max());
}

// Here nullopt means malformed or too large, while an empty object gives an empty map. The counts
// are tested before the entries are copied, and a count equal to its limit is still accepted.
std::optional<QMap<QString, QStringList>> readReviews(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    if (object.size() > AccountSnapshot::maxReviews)
        return std::nullopt;
    QMap<QString, QStringList> reviews;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isArray())
            return std::nullopt;
        const QJsonArray texts = it.value().toArray();
        if (texts.size() > AccountSnapshot::maxReviewTexts)
            return std::nullopt;
        QStringList list;
        list.reserve(texts.size());
        for (const QJsonValue& text : texts) {
            if (!text.isString())
                return std::nullopt;
            list.append(text.toString());
        }
        reviews.insert(it.key(), list);
    }
    return reviews;
}

} // namespace

// A missing key reads as an undefined value, which fails the type tests, so every field but
// userIsWhite is required. Extra keys are not looked at.
bool AccountSnapshot::isSavedGame(const QJsonObject& game)
{
    const QJsonValue id = game.value(u"id");
    // fromString() returns the null UUID for malformed text, so this one test refuses both a
    // broken id and the all-zero one.
    if (!id.isString() || QUuid::fromString(id.toString()).isNull())
        return false;
    const QJsonValue date = game.value(u"date");
    if (!date.isDouble() || !std::isfinite(date.toDouble()))
        return false;
    for (const auto key : {u"pgn", u"white", u"black", u"result", u"kind"}) {
        if (!game.value(key).isString())
            return false;
    }
    for (const auto key : {u"whiteRating", u"blackRating", u"moveCount"}) {
        if (!isInt32(game.value(key)))
            return false;
    }
    const QJsonValue userIsWhite = game.value(u"userIsWhite");
    // May be absent or null, but a value of another type, such as 1 or "true", refuses the game.
    return userIsWhite.isUndefined() || userIsWhite.isNull() || userIsWhite.isBool();
}

std::optional<QString> AccountSnapshot::jsonString(const LearningProgress& progress, const QList<QJsonObject>& games,
                                                   const std::optional<QMap<QString, QStringList>>& reviews)
{
    // Progress serialises itself to bytes, which are parsed back so that it nests as an object in
    // the root and not as a quoted string.
    const QJsonDocument progressDocument = QJsonDocument::fromJson(progress.toJson());
    if (!progressDocument.isObject())
        return std::nullopt;
    QJsonArray gameArray;
    for (const QJsonObject& game : games) {
        if (!isSavedGame(game))
            return std::nullopt;
        gameArray.append(game);
    }
    QJsonObject root{{u"progress"_qs, progressDocument.object()}, {u"games"_qs, gameArray}};
    // Without reviews the key is left out altogether, which decode() reads back as no reviews; an
    // empty map is written as {} and comes back as an empty map.
    if (reviews) {
        QJsonObject map;
        for (auto it = reviews->begin(); it != reviews->end(); ++it)
            map.insert(it.key(), QJsonArray::fromStringList(it.value()));
        root.insert(u"reviews"_qs, map);
    }
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

std::optional<AccountSnapshot> AccountSnapshot::decode(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // The limit counts UTF-8 bytes, not characters: a Cyrillic letter is one QChar but two bytes.
    // It is tested before parsing, so oversized text costs no parse.
    if (bytes.size() > maxTextBytes)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();

    const QJsonValue progressValue = root.value(u"progress");
    if (!progressValue.isObject())
        return std::nullopt;
    // LearningProgress reads bytes, so its part of the tree is serialised again and its own reader
    // decides whether it is valid.
    auto progress = LearningProgress::fromJson(QJsonDocument(progressValue.toObject()).toJson(QJsonDocument::Compact));
    if (!progress)
        return std::nullopt;

    const QJsonValue gamesValue = root.value(u"games");
    if (!gamesValue.isArray())
        return std::nullopt;
    const QJsonArray gameArray = gamesValue.toArray();
    if (gameArray.size() > maxGames)
        return std::nullopt;
    AccountSnapshot snapshot;
    snapshot.progress = std::move(*progress);
    snapshot.games.reserve(gameArray.size());
    for (const QJsonValue& game : gameArray) {
        if (!game.isObject() || !isSavedGame(game.toObject()))
            return std::nullopt;
        snapshot.games.append(game.toObject());
    }

    const QJsonValue reviewsValue = root.value(u"reviews");
    // Absent and null both mean the text carries no reviews, and the snapshot is still good.
    // Reviews that are present but malformed refuse everything, valid games and progress included.
    if (!reviewsValue.isUndefined() && !reviewsValue.isNull()) {
        snapshot.reviews = readReviews(reviewsValue);
        if (!snapshot.reviews)
            return std::nullopt;
    }
    return snapshot;
}

} // namespace tolvera
