#pragma once

#include "app/practice/lesson_practice_controller.h"
#include "content/curriculum.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace tolvera {

class BoardSounds;
class Clock;
class ProgressStore;

// The learn section: every lesson of the curriculum with its progress, and the one lesson opened in
// the list's place.
class LessonListController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A LessonListModel builds the lesson list")

    // One map per lesson, in curriculum order: id, number, numberText, title, summary, systemImage,
    // solved, puzzleCount, fraction (never above 1), complete, countText ("3 / 10 masala") and
    // compactCountText ("3/10").
    Q_PROPERTY(QVariantList cards READ cards NOTIFY cardsChanged)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY cardsChanged)
    Q_PROPERTY(double summaryProgress READ summaryProgress NOTIFY cardsChanged)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY selectionChanged)
    // The lesson shown in the list's place; null shows the list.
    Q_PROPERTY(tolvera::LessonPracticeController* openLesson READ openLesson NOTIFY selectionChanged)

public:
    using LessonSource = std::function<QList<Lesson>()>;

    LessonListController(ProgressStore& store, Clock& clock, std::shared_ptr<BoardSounds> sounds,
                         LessonSource lessons, std::optional<QString> selectedId, bool startPracticing,
                         QObject* parent = nullptr);

    [[nodiscard]] QVariantList cards() const;
    [[nodiscard]] QString summaryText() const;
    [[nodiscard]] double summaryProgress() const;
    [[nodiscard]] static QString subtitle();
    [[nodiscard]] QString selectedId() const { return m_selectedId.value_or(QString()); }
    [[nodiscard]] LessonPracticeController* openLesson() const { return m_openLesson; }

    Q_INVOKABLE void selectLesson(const QString& id);
    Q_INVOKABLE void closeLesson();

signals:
    void cardsChanged();
    void selectionChanged();

private:
    void select(std::optional<QString> id);

    ProgressStore& m_store;
    Clock& m_clock;
    std::shared_ptr<BoardSounds> m_sounds;
    LessonSource m_lessons;
    bool m_startPracticing;
    std::optional<QString> m_selectedId;
    LessonPracticeController* m_openLesson = nullptr;
};

} // namespace tolvera
