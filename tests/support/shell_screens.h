#pragma once

#include "app/shell/app_shell.h"
#include "support/view_harness.h"

#include <QQuickItem>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <string>

// For view tests of the whole shell: the shell as the window shows it, and the ways a player
// reaches its screens.
namespace tolvera::test {

// The shell object is at hand as the view's `appShell`.
inline QByteArray shellQml()
{
    return "import QtQuick\nimport Tolvera.App\nShellView { shell: AppShell { id: shell } property alias appShell: shell }\n";
}

// The shell loaded into the harness's window and settled; none when its view could not load.
inline AppShell* loadShell(ViewHarness& harness)
{
    QQuickItem* view = harness.load(shellQml());
    if (!view)
        return nullptr;
    EXPECT_TRUE(harness.waitUntilAtRest());
    return view->property("appShell").value<AppShell*>();
}

// One screen as the player reaches it, the covers drawn over it on purpose, and those of them that
// hold a screen reader to themselves (a modal card).
struct ShellScreen {
    std::string name;
    std::function<void(AppShell&, ViewHarness&)> open;
    QStringList covers;
    QStringList modal = {};
};

// Waits until the named item is shown; false when it never is.
inline bool waitForShown(ViewHarness& harness, const QString& objectName)
{
    return harness.waitUntil([&] {
        const QQuickItem* item = harness.findItem(objectName);
        return item && item->isVisible();
    });
}

// A game's versus intro, when it is up, clicked away.
inline void passIntro(ViewHarness& harness)
{
    EXPECT_TRUE(harness.waitUntilAtRest());
    QQuickItem* intro = harness.findItem(QStringLiteral("versusIntro"));
    if (intro && intro->isVisible()) {
        harness.clickNamed(QStringLiteral("versusIntro"));
        EXPECT_TRUE(harness.waitUntil([&] { return !intro->isVisible(); })) << "the intro never went";
    }
    EXPECT_TRUE(harness.waitUntilAtRest());
}

// The local game on screen, or none.
inline QObject* localGameOf(ViewHarness& harness)
{
    QQuickItem* screen = harness.findItem(QStringLiteral("gameScreen"));
    return screen ? screen->property("game").value<QObject*>() : nullptr;
}

// A one-board game resigned at once: its result card is up and has come in.
inline QObject* resignedLocalGame(AppShell& shell, ViewHarness& harness)
{
    shell.startLocalGame(3, 2);
    EXPECT_TRUE(harness.waitUntil([&] { return localGameOf(harness) != nullptr; })) << "no game came up";
    QObject* game = localGameOf(harness);
    QMetaObject::invokeMethod(game, "resign");
    const bool up = harness.waitUntil([&] {
        const QQuickItem* card = harness.findItem(QStringLiteral("resultModal"));
        return card && card->isVisible() && card->opacity() == 1;
    });
    EXPECT_TRUE(up) << "the result card never came in";
    return game;
}

inline void openImportedReview(AppShell& shell)
{
    shell.openReview(QVariantMap{{QStringLiteral("pgn"), QStringLiteral("1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0")},
                                 {QStringLiteral("origin"), QStringLiteral("imported")}});
}

inline void openExplorer(AppShell& shell, ViewHarness& harness)
{
    shell.select(QStringLiteral("analysis"));
    EXPECT_TRUE(waitForShown(harness, QStringLiteral("segment-explorer")));
    harness.clickNamed(QStringLiteral("segment-explorer"));
}

inline void startPuzzle(AppShell& shell, ViewHarness& harness)
{
    shell.select(QStringLiteral("puzzles"));
    EXPECT_TRUE(waitForShown(harness, QStringLiteral("startSolving")));
    harness.clickNamed(QStringLiteral("startSolving"));
}

inline void openFirstLesson(AppShell& shell, ViewHarness& harness)
{
    shell.select(QStringLiteral("learn"));
    QString first;
    EXPECT_TRUE(harness.waitUntil([&] {
        for (QQuickItem* item : harness.items()) {
            if (item->objectName().startsWith(u"lesson-") && item->isVisible()) {
                first = item->objectName();
                return true;
            }
        }
        return false;
    })) << "no lesson on the list";
    if (!first.isEmpty())
        harness.clickNamed(first);
}

} // namespace tolvera::test
