#pragma once

#include "app/practice/lesson_list_controller.h"
#include "app/practice/puzzle_trainer_controller.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// One puzzle trainer per screen, built over the app's services once the screen has said which
// puzzle to open first (a puzzle map {"i","f","m","r","t"}, or nothing for the next by rating).
class PuzzleTrainerModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(QVariant initialPuzzle MEMBER m_initialPuzzle)
    Q_PROPERTY(tolvera::PuzzleTrainerController* trainer READ trainer NOTIFY trainerChanged)

public:
    using QObject::QObject;

    [[nodiscard]] PuzzleTrainerController* trainer() const { return m_trainer; }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void trainerChanged();

private:
    QVariant m_initialPuzzle;
    PuzzleTrainerController* m_trainer = nullptr;
};

// The learn section's lesson list, built over the app's services with the lesson to open first.
class LessonListModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(QString lessonId MEMBER m_lessonId)
    Q_PROPERTY(bool startPracticing MEMBER m_startPracticing)
    Q_PROPERTY(tolvera::LessonListController* list READ list NOTIFY listChanged)

public:
    using QObject::QObject;

    [[nodiscard]] LessonListController* list() const { return m_list; }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void listChanged();

private:
    QString m_lessonId;
    bool m_startPracticing = false;
    LessonListController* m_list = nullptr;
};

} // namespace tolvera
