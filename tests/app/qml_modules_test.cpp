// What the app's QML needs of the system is there: every QML file of the app compiles with the
// app's own import paths, and each file dialog opens once, as its implementation imports modules
// of its own only then. A module Debian lacks fails here, not on a player's click.
#include "app/league/league_promotion_controller.h"
#include "app/shell/app_shell.h"
#include "common/language.h"
#include "common/settings.h"
#include "support/guest_shell.h"
#include "support/shell_screens.h"
#include "support/view_harness.h"
#include "support/virtual_clock.h"

#include <QDirIterator>
#include <QPointer>
#include <QWindow>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Tolvera_DesignNativePlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_AppPlugin)

using namespace tolvera;
using tolvera::test::ViewHarness;

[[maybe_unused]] static auto* const guestChosen = ::testing::AddGlobalTestEnvironment(new tolvera::test::GuestChosen);

TEST(QmlModulesTest, EveryQmlFileOfTheAppCompilesWithTheAppsImportPaths)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/")); // as the app's main()
    QStringList files;
    QDirIterator it(QStringLiteral(":/Tolvera"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.push_back(it.next());
    EXPECT_TRUE(files.contains(QStringLiteral(":/Tolvera/App/shell/Main.qml"))) << files.size() << " files";
    for (const QString& file : std::as_const(files)) {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc") + file), QQmlComponent::PreferSynchronous);
        EXPECT_TRUE(component.isReady()) << qPrintable(file) << "\n" << qPrintable(component.errorString());
    }
}

namespace {

// Opens the dialog with this object name below the loaded view, and closes it again.
void openAndClose(ViewHarness& harness, const char* name)
{
    SCOPED_TRACE(name);
    ASSERT_NE(harness.root(), nullptr);
    QObject* dialog = harness.root()->findChild<QObject*>(QString::fromLatin1(name));
    ASSERT_NE(dialog, nullptr);
    // A view loaded on its own meets its window only after its dialog was made.
    if (!dialog->property("parentWindow").value<QWindow*>())
        dialog->setProperty("parentWindow", QVariant::fromValue<QWindow*>(&harness.window()));
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "open"));
    EXPECT_TRUE(harness.waitUntil([&] { return dialog->property("visible").toBool(); }));
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "reject"));
    EXPECT_TRUE(harness.waitUntil([&] { return !dialog->property("visible").toBool(); }));
    harness.checkWarnings();
}

} // namespace

TEST(QmlModulesTest, EveryFileDialogOpens)
{
    {
        ViewHarness harness(QSize(1440, 900));
        QQuickItem* view = harness.load(test::shellQml());
        ASSERT_NE(view, nullptr);
        view->property("appShell").value<AppShell*>()->select(QStringLiteral("analysis"));
        harness.settle(60);
        openAndClose(harness, "pgnFileDialog");
    }
    {
        ViewHarness harness(QSize(600, 700));
        ASSERT_NE(harness.load("import QtQuick\nimport Tolvera.App\nProfileSheet { width: 560 }\n"), nullptr);
        openAndClose(harness, "pictureDialog");
    }
    {
        test::VirtualClock clock;
        auto* controller = new LeaguePromotionController(LeagueInfo{}, QStringLiteral("Madina"), clock);
        ViewHarness harness(QSize(1000, 800));
        QQuickItem* view = harness.load("import QtQuick\nimport Tolvera.App\nLeaguePromotionView { reduceMotion: true }\n",
                                        {{QStringLiteral("controller"), QVariant::fromValue(controller)}});
        ASSERT_NE(view, nullptr);
        controller->setParent(view);
        openAndClose(harness, "shareDialog");
    }
}

namespace {

// The texts of every visible item under the window, the dialog's popup included.
QStringList shownTexts(QQuickWindow& window)
{
    QStringList texts;
    QList<QQuickItem*> pending{window.contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (!item->isVisible())
            continue;
        if (const QVariant text = item->property("text"); text.isValid() && !text.toString().isEmpty())
            texts.push_back(text.toString());
        pending.append(item->childItems());
    }
    return texts;
}

} // namespace

// Where the desktop offers no dialog of its own, Qt's speaks the interface language, and follows a
// switch made while the app runs (Qt has no Uzbek: English there).
TEST(QmlModulesTest, TheFileDialogSpeaksTheInterfaceLanguage)
{
    Settings settings;
    setCurrentAppLanguage(settings, AppLanguage::en);
    ViewHarness harness(QSize(1440, 900));
    QQuickItem* view = harness.load(test::shellQml());
    ASSERT_NE(view, nullptr);
    view->property("appShell").value<AppShell*>()->select(QStringLiteral("analysis"));
    harness.settle(60);
    for (const auto& [language, cancel] : {std::pair{AppLanguage::en, QStringLiteral("Cancel")},
                                           std::pair{AppLanguage::ru, QStringLiteral("Отмена")},
                                           std::pair{AppLanguage::uz, QStringLiteral("Cancel")}}) {
        setCurrentAppLanguage(settings, language);
        EXPECT_TRUE(harness.waitUntilAtRest());
        // The panel may be built again for the new language: its dialog is taken afresh.
        QPointer<QObject> dialog = harness.root()->findChild<QObject*>(QStringLiteral("pgnFileDialog"));
        ASSERT_NE(dialog, nullptr);
        dialog->setProperty("parentWindow", QVariant::fromValue<QWindow*>(&harness.window()));
        ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "open"));
        ASSERT_TRUE(harness.waitUntil([&] { return dialog && dialog->property("visible").toBool(); }));
        // The dialog's buttons are built after it shows.
        harness.waitUntil([&, want = cancel] { return shownTexts(harness.window()).contains(want); });
        const QStringList texts = shownTexts(harness.window());
        EXPECT_TRUE(texts.contains(cancel)) << rawValue(language) << ": " << texts.join(u'|').toStdString();
        ASSERT_FALSE(dialog.isNull());
        ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "reject"));
        ASSERT_TRUE(harness.waitUntil([&] { return !dialog || !dialog->property("visible").toBool(); }));
    }
    harness.checkWarnings();
}
