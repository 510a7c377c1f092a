// The shell's surfaces in the wide (1440 x 900) and compact (700 x 900) layouts, light and dark,
// Uzbek and Russian: every section page, settings, the alerts, the required sheet, the promotion
// overlay, the keyboard's focus ring, the loader and the launch intro's last frame.
#include "app/design/appearance.h"
#include "app/design/appearance_mode.h"
#include "app/design/design_fonts.h"
#include "app/rules/app_section.h"
#include "app/services/app_services.h"
#include "app/shell/app_shell.h"
#include "common/language.h"
#include "common/settings.h"
#include "renderer.h"

#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Tolvera_DesignNativePlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_AppPlugin)

using namespace tolvera;
using snapshots::shellOf;
using snapshots::shellQml;

namespace {



// Lets springs and fades come to rest before the picture is taken.
void rest(QQuickItem& view)
{
    // This is real time on the event loop, paid in every picture that calls rest() and twice in
    // the keyboard one.
    QTest::qWait(700);
    snapshots::Renderer::settle(view);
}

} // namespace

// Goes through 2 languages, 2 appearances and 2 sizes. What a server would normally send is
// written straight into OnlineState or handed to the shell, so the alerts and sheets appear
// without a connection. Each of the 8 combinations gives one picture per section plus seven
// special states, and each language and appearance adds one kit picture.
int renderShell(const QString& folder)
{
    loadDesignFonts();
    AppServices::install();
    snapshots::Renderer renderer(folder);
    Settings settings;
    // Written before the first ShellView is created, so every shell in this run starts with the
    // value in place.
    settings.setBoolean(AppShell::guestChosenKey, true);
    for (const AppLanguage language : {AppLanguage::uz, AppLanguage::ru}) {
        setCurrentAppLanguage(settings, language);
        for (const AppearanceMode mode : {AppearanceMode::light, AppearanceMode::dark}) {
            storeAppearance(settings, mode);
            // Has to follow storeAppearance(), because it reads the stored value again; views
            // rendered after it take the new appearance.
            Appearance::reloadStored();
            for (const QSize size : {QSize(1440, 900), QSize(700, 900)}) {
                // Language, appearance and layout go into each name, so the eight passes write
                // different files. The layout is chosen by width: 700 falls under 720 and is
                // called compact.
                const QString prefix = QStringLiteral("shell-%1-%2-%3-").arg(qstr(rawValue(language)), rawValue(mode),
                                                                             size.width() < 720 ? "compact" : "wide");
                // The list of sections drives both the selection and the file name, so a section
                // added to allAppSections gets its pictures without a change here. The callback
                // captures the section by value and keeps its own copy.
                for (const AppSection section : allAppSections)
                    renderer.render(prefix + rawValue(section), shellQml, {}, size,
                                    [section](QQuickWindow&, QQuickItem& view) {
                                        shellOf(view)->select(section);
                                        rest(view);
                                    }, snapshots::appImports);
                renderer.render(prefix + "invite-alert", shellQml, {}, size, [](QQuickWindow&, QQuickItem& view) {
                    // The invite is set by property name, as the map that QML reads. The times are
                    // in milliseconds: 180000 is 3 minutes and 2000 is 2 seconds, so the alert
                    // shows a 3+2 game. The name must match a declared property, because
                    // setProperty() would otherwise add a dynamic one that no binding follows.
                    shellOf(view)->online()->setProperty(
                        "incomingInvite", QVariantMap{{"code", "a1"}, {"fromName", "Dilnoza"}, {"baseMs", 180000}, {"incrementMs", 2000}});
                    rest(view);
                }, snapshots::appImports);
                renderer.render(prefix + "friend-alert", shellQml, {}, size, [](QQuickWindow&, QQuickItem& view) {
                    OnlineState* online = shellOf(view)->online();
                    // The account comes first and the friend request last, so the request reaches
                    // a shell that already has a signed-in player with a name and an avatar.
                    online->setProperty("hasAccount", true);
                    online->setProperty("accountMethod", "guest");
                    online->setProperty("accountDisplayName", "Aziz");
                    online->setProperty("localPlayer", QVariantMap{{"name", "Aziz"}, {"initials", "A"}, {"tint", "#3DDBA8"}});
                    online->setProperty("incomingFriendRequests",
                                        QVariantList{QVariantMap{{"username", "jasur"}, {"displayName", "Jasur Karimov"}}});
                    rest(view);
                }, snapshots::appImports);
                renderer.render(prefix + "declined-alert", shellQml, {}, size, [](QQuickWindow&, QQuickItem& view) {
                    shellOf(view)->online()->setProperty("declinedBy", "Jasur");
                    rest(view);
                }, snapshots::appImports);
                renderer.render(prefix + "country-sheet", shellQml, {}, size, [](QQuickWindow&, QQuickItem& view) {
                    OnlineState* online = shellOf(view)->online();
                    online->setProperty("hasAccount", true);
                    online->setProperty("accountMethod", "email");
                    // The refusal of a country the player sent.
                    snapshots::Renderer::settle(view);
                    // The order matters here. Settling first lets the shell react to the new
                    // account, then countrySent marks an answer as given, and the error set
                    // afterwards counts as the reply to it. The lookup depends on the QML object
                    // keeping the name requiredSheets.
                    view.findChild<QObject*>(QStringLiteral("requiredSheets"))->setProperty("countrySent", true);
                    // The text passes through qtr(), so it is looked up for the language of the
                    // current pass.
                    online->setProperty("accountError", qtr("Mamlakat kodi noto'g'ri."));
                    rest(view);
                }, snapshots::appImports);
                renderer.render(prefix + "promotion", shellQml, {}, size, [](QQuickWindow&, QQuickItem& view) {
                    shellOf(view)->online()->setProperty("hasAccount", true);
                    // Hands the shell a finished league result directly, in place of playing a
                    // game that would bring it.
                    shellOf(view)->leagueResultChanged(
                        QVariantMap{{"promoted", true}, {"league", QVariantMap{{"tier", "knight"}, {"name", "Ot ligasi"}}}});
                    // The overlay comes only after the shell's own delay. The extra 100 ms leaves
                    // room for that timer to fire, so that rest() then waits for the overlay's
                    // animation and not for its start.
                    QTest::qWait(AppShell::promotionDelayMs + 100);
                    rest(view);
                }, snapshots::appImports);
                // The keyboard on a sidebar row (wide) or a tab (compact) shows its focus ring.
                renderer.render(prefix + "keyboard", shellQml, {}, size, [](QQuickWindow& window, QQuickItem& view) {
                    rest(view);
                    // The wide layout has rows in a sidebar and the compact one has tabs, so the
                    // object to reach depends on the same limit of 720 as the file name.
                    const QString target = view.width() < 720 ? QStringLiteral("tab-play") : QStringLiteral("row-play");
                    // Tab is pressed until the target has the focus. The limit of 200 presses ends
                    // the loop if the target is never reached; the picture is then taken with the
                    // focus wherever it stopped.
                    for (int i = 0; i < 200; ++i) {
                        QQuickItem* focused = window.activeFocusItem();
                        if (focused && focused->objectName() == target)
                            break;
                        // A real key press moves the focus the way a user would, which is what
                        // brings up the keyboard's ring; setting the focus from code could leave
                        // it out.
                        QTest::keyClick(&window, Qt::Key_Tab);
                        // The short wait lets the focus change and its bindings run before the
                        // next check of activeFocusItem.
                        QTest::qWait(5);
                    }
                    rest(view);
                }, snapshots::appImports);
                // With reduced motion and leaving turned off, the intro is still on screen in its
                // final state after 200 ms, so a longer rest is not needed.
                renderer.render(prefix + "intro-end", "LaunchIntro { reduceMotion: true; leaves: false }\n", {}, size,
                                [](QQuickWindow&, QQuickItem& view) { QTest::qWait(200); snapshots::Renderer::settle(view); },
                                snapshots::appImports);
            }
            // One picture for each language and appearance, as the kit has a fixed size: a column
            // of 360 with a margin of 24 in a width of 420. The design module is imported twice,
            // plainly for component names such as PrimaryButton and as DS for the qualified
            // DS.Palette.
            renderer.render(QStringLiteral("kit-%1-%2").arg(qstr(rawValue(language)), rawValue(mode)),
                            "Rectangle { color: DS.Palette.background\n"
                            " Column { x: 24; y: 24; spacing: 16; width: 360\n"
                            "  Row { spacing: 16; ChessLoader { size: 16 } ChessLoader { size: 28 } ChessLoader { size: 40; reduceMotion: true }"
                            " GoogleLogo { size: 40 } TelegramLogo { size: 40 } AppLogo { size: 40 } }\n"
                            "  PrimaryButton { width: 360; text: 'Primary'; large: true }\n"
                            "  SecondaryButton { width: 360; text: 'Secondary' }\n"
                            "  DestructiveButton { width: 360; text: 'Destructive' }\n"
                            "  Row { spacing: 12; IconButton { iconName: 'bell.fill' } IconButton { iconName: 'line.3.horizontal'; glass: true }"
                            " IconButton { iconName: 'gearshape.fill'; prominent: true } StatPill { systemImage: 'flame.fill'; text: '4'; tint: DS.Palette.orange } }\n"
                            "  ProgressBar { width: 360; value: 0.6 }\n"
                            "  Avatar { size: 42; player: ({ name: 'Aziz Karim', initials: 'AK', tint: '#22B98C' }) }\n"
                            " }\n}\n",
                            {}, QSize(420, 460),
                            // The keyboard on the first button shows its focus ring.
                            [](QQuickWindow& window, QQuickItem& view) {
                                QTest::keyClick(&window, Qt::Key_Tab);
                                snapshots::Renderer::settle(view);
                            },
                            "import QtQuick\nimport Tolvera.Design\nimport Tolvera.Design as DS\n");
        }
    }
    return snapshots::finish(settings);
}
