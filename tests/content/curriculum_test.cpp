/*
 * Checks the fixed table of teaching themes and the lessons made by joining it with a puzzle
 * library. The table gives the order and the texts, and the library decides which themes become
 * lessons. Texts depend on the process-wide interface language, so a test that switches it affects
 * later tests in the same process.
 */
#include "content/curriculum.h"
#include "core/localizer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace tolvera;

namespace {

QJsonArray onePuzzle(const QString& id)
{
    return QJsonArray{QJsonObject{
        {"i", id}, {"f", "6k1/p4ppp/8/8/8/8/5PPP/3R2K1 b - - 0 1"}, {"m", "a7a6 d1d8"}, {"r", 900}}};
}

TEST(Curriculum, TwelveThemesInTeachingOrder)
{
    const QList<Curriculum::Entry> entries = Curriculum::entries();
    ASSERT_EQ(entries.size(), 12);
    QStringList themes;
    for (const auto& entry : entries) {
        themes << entry.theme;
        EXPECT_FALSE(entry.title.isEmpty());
        EXPECT_FALSE(entry.explanation.isEmpty());
        EXPECT_GE(entry.tips.size(), 2);
    }
    EXPECT_EQ(themes, (QStringList{"mateIn1", "hangingPiece", "fork", "pin", "backRankMate", "skewer",
                                   "discoveredAttack", "promotion", "mateIn2", "deflection", "doubleCheck",
                                   "trappedPiece"}));
    EXPECT_EQ(entries[2].title, QStringLiteral("Vilka"));
    EXPECT_EQ(entries[0].systemImage, QStringLiteral("crown.fill"));
}

TEST(Curriculum, LessonsFollowTheTableAndSkipThemesWithoutPuzzles)
{
    // Four keys give two lessons: mateIn1 has an empty list and notATheme has no row in the table,
    // so both are left out without an error.
    const QJsonObject file{{"pin", onePuzzle("p")},
                           {"fork", onePuzzle("f")},
                           {"mateIn1", QJsonArray{}},
                           {"notATheme", onePuzzle("n")}};
    const PuzzleLibrary library = PuzzleLibrary::load({}, QJsonDocument(file).toJson());
    const QList<Lesson> lessons = Curriculum::lessons(library);
    ASSERT_EQ(lessons.size(), 2);
    EXPECT_EQ(lessons[0].id, "fork");
    EXPECT_EQ(lessons[1].id, "pin");
    EXPECT_EQ(lessons[0].puzzleCount(), 1);
    EXPECT_EQ(lessons[0].title, Curriculum::entries()[2].title);
    EXPECT_TRUE(Curriculum::lessons(PuzzleLibrary()).isEmpty());
}

TEST(Curriculum, TextsFollowTheInterfaceLanguage)
{
    // Each list takes its texts from the language set when entries() is called. Ending on uz
    // matters, because TwelveThemesInTeachingOrder expects the Uzbek title "Vilka".
    Localizer::setLanguage(AppLanguage::en);
    const QList<Curriculum::Entry> english = Curriculum::entries();
    Localizer::setLanguage(AppLanguage::uz);
    const QList<Curriculum::Entry> uzbek = Curriculum::entries();
    EXPECT_EQ(english[2].title, QStringLiteral("Fork"));
    EXPECT_NE(english[2].explanation, uzbek[2].explanation);
    for (qsizetype i = 0; i < uzbek.size(); ++i) {
        EXPECT_EQ(english[i].theme, uzbek[i].theme);
        EXPECT_EQ(english[i].systemImage, uzbek[i].systemImage);
    }
}

TEST(Curriculum, ShippedLessonsCoverEveryTheme)
{
    // A theme without puzzles yields no lesson, so twelve lessons prove that no theme lacks them.
    EXPECT_EQ(Curriculum::lessons().size(), 12);
}

} // namespace
