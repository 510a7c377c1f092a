#pragma once

#include <QByteArray>
#include <QDate>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

namespace tolvera {

// The learner's puzzle and lesson progress; one plain value, stored whole as JSON.
struct LearningProgress {
    std::optional<int> puzzleRating;
    QSet<QString> solvedPuzzleIDs;
    QMap<QString, QSet<QString>> lessonSolved;
    int puzzlesSolvedToday = 0;
    QString todayStamp;
    QSet<QString> activeDays;

    bool operator==(const LearningProgress&) const = default;

    // "2026-12-5": no leading zeros, compared as text by every writer.
    [[nodiscard]] static QString dayStamp(QDate date);

    // Compact JSON with the field names as members; arrays are written sorted so equal records give equal bytes.
    [[nodiscard]] QByteArray toJson() const;
    // Missing or null members take their defaults; a member of the wrong type makes the record unreadable.
    [[nodiscard]] static std::optional<LearningProgress> fromJson(const QByteArray& json);
};

} // namespace tolvera
