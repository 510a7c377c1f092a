// The account views in the wide and compact layouts, light and dark, Uzbek and Russian: the welcome
// gate in both forms, sign-in errors, the account card signed out and in (on its page and in the
// settings), the country picker, the profile sheet and the avatar crop. Accounts come from the stand-in game server, in process.
#include "app/account/profile_edit_controller.h"
#include "app/account/sign_in_panel_controller.h"
#include "app/design/appearance.h"
#include "app/design/appearance_mode.h"
#include "app/design/design_fonts.h"
#include "app/services/app_services.h"
#include "app/shell/app_shell.h"
#include "common/language.h"
#include "common/settings.h"
#include "game_server.h"
#include "online/credential_store.h"
#include "renderer.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>

// Statically linked QML modules are registered only if their plugin classes are referenced, which
// these macros do; without them the imports used by the pictures would not be found.
Q_IMPORT_QML_PLUGIN(Tolvera_DesignNativePlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_AppPlugin)

using namespace tolvera;
using snapshots::shellOf;
using snapshots::named;
using snapshots::shellQml;

namespace {

// Brings a view to rest before its picture is taken: 700 ms for animations and answers to arrive,
// then the renderer's own settling. qWait keeps events running meanwhile, which a plain sleep
// would not.
void rest(QQuickItem& view)
{
    QTest::qWait(700);
    snapshots::Renderer::settle(view);
}

// Waits up to 5 seconds until the client has an account, or has none, as asked. A timeout is only
// noted as a warning and the run goes on, so the pictures that follow may show the wrong state.
void waitForAccount(bool present)
{
    if (!QTest::qWaitFor([present] { return AppServices::online().account().has_value() == present; }, 5000))
        snapshots::warnings.push_back(QStringLiteral("the stand-in server did not answer the sign-in"));
}

// A landscape picture to crop: a gradient with a disc off centre.
QString writePicture(const QTemporaryDir& dir)
{
    // The disc's centre at (700, 380) lies 100 pixels right of the middle and 20 above it, so a
    // shifted or mirrored crop can be told apart in the picture.
    QImage image(1200, 800, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 1200, 800);
    gradient.setColorAt(0, QColor(0x2E, 0x3F, 0x6E));
    gradient.setColorAt(1, QColor(0x22, 0xB9, 0x8C));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(0xF2, 0xB8, 0x4B));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(700, 380), 220, 220);
    // Painting has to be finished before the image is saved; the painter's destructor would run
    // only after the save.
    painter.end();
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    image.save(path);
    return path;
}

} // namespace

// Returns 1 if the server cannot listen, otherwise the result of finish(). The server lives on
// this function's stack, so it is there for the sign-ins of all variants.
int renderAccount(const QString& folder)
{
    loadDesignFonts();
    GameServer server;
    if (!server.listen(0))
        return 1;
    // Port 0 lets the system choose a free port, so the address can be put together only after
    // listen(). It is set before the services are installed and before anything connects.
    qputenv("TOLVERA_SERVER_URL", QByteArray("ws://127.0.0.1:") + QByteArray::number(server.port()));
    AppServices::install(std::make_unique<Settings>(), std::nullopt, std::make_unique<MemoryCredentialStore>());
    QTemporaryDir dir;
    const QString picture = writePicture(dir);
    snapshots::Renderer renderer(folder);
    Settings settings;
    // The variants share one client and one set of stored settings, so each pass begins signed out
    // and without the guest choice. The order inside a pass matters: first the gate, then the
    // pages without an account, then those with one.
    snapshots::forEachVariant(settings, "account", [&](const QString& prefix, QSize size) {
        // The pass before this one left the guest choice stored, and with it the shell would go
        // past the gate.
        settings.remove(AppShell::guestChosenKey);
        renderer.render(prefix + "gate-welcome", shellQml, {}, size,
                        [](QQuickWindow&, QQuickItem& view) { rest(view); }, snapshots::appImports);
        // The panel is switched to registration first and then told to show its e-mail fields,
        // which gives the second form of the gate.
        renderer.render(prefix + "gate-register", shellQml, {}, size, [](QQuickWindow&, QQuickItem& view) {
            shellOf(view)->showRegister();
            auto* panel = named(view, "gatePanel")->property("panel").value<SignInPanelController*>();
            panel->setShowsEmail(true);
            rest(view);
        }, snapshots::appImports);
        renderer.render(prefix + "signin-errors", shellQml, {}, size, [](QQuickWindow&, QQuickItem& view) {
            auto* panel = named(view, "gatePanel")->property("panel").value<SignInPanelController*>();
            panel->setShowsEmail(true);
            panel->setUsername(QStringLiteral("ali_77"));
            panel->setEmail(QStringLiteral("ali@example.org"));
            // Seven characters, one fewer than the server's text asks for, so that submitting
            // brings up an error and not an account.
            panel->setPassword(QStringLiteral("1234567"));
            panel->submitEmail();
            rest(view);
        }, snapshots::appImports);

        // From here on the shell opens past the gate, so its menu pages can be shown while nobody
        // is signed in.
        settings.setBoolean(AppShell::guestChosenKey, true);
        renderer.render(prefix + "card-signed-out", shellQml, {}, size, [](QQuickWindow&, QQuickItem& view) {
            shellOf(view)->openMenuPage(QStringLiteral("account"));
            rest(view);
        }, snapshots::appImports);
        renderer.render(prefix + "settings-signed-out", shellQml, {}, size, [](QQuickWindow&, QQuickItem& view) {
            shellOf(view)->openMenuPage(QStringLiteral("settings"));
            rest(view);
        }, snapshots::appImports);
        renderer.render(prefix + "country-required", shellQml, {}, size, [](QQuickWindow&, QQuickItem& view) {
            // Nobody signs in here: the two properties are written straight onto the shell's
            // online state, so that it looks like an e-mail account with no country set. The
            // client itself stays signed out for the real sign-in below.
            OnlineState* online = shellOf(view)->online();
            online->setProperty("hasAccount", true);
            online->setProperty("accountMethod", "email");
            rest(view);
        }, snapshots::appImports);

        // This sign-in does go through the server. The answer comes later, so the wait is needed
        // before a picture that shows the account.
        AppServices::online().signInAsGuest(QStringLiteral("Aziz Karimov"));
        waitForAccount(true);
        renderer.render(prefix + "card-signed-in", shellQml, {}, size, [](QQuickWindow&, QQuickItem& view) {
            shellOf(view)->openMenuPage(QStringLiteral("account"));
            rest(view);
        }, snapshots::appImports);
        renderer.render(prefix + "settings-signed-in", shellQml, {}, size, [](QQuickWindow&, QQuickItem& view) {
            shellOf(view)->openMenuPage(QStringLiteral("settings"));
            rest(view);
        }, snapshots::appImports);
        renderer.render(prefix + "card-country", shellQml, {}, size, [](QQuickWindow&, QQuickItem& view) {
            shellOf(view)->openMenuPage(QStringLiteral("account"));
            rest(view);
            // The card can be looked up only once its page is open, hence the rest before this
            // line; the second rest lets the picker appear. The property belongs to the object
            // behind the card, not to the item.
            named(view, "accountCard")->property("card").value<QObject*>()->setProperty("pickingCountry", true);
            rest(view);
        }, snapshots::appImports);
        renderer.render(prefix + "profile", shellQml, {}, size, [](QQuickWindow&, QQuickItem& view) {
            shellOf(view)->openMenuPage(QStringLiteral("account"));
            rest(view);
            // Unlike pickingCountry, this property is set on the card item itself.
            named(view, "accountCard")->setProperty("editingProfile", true);
            rest(view);
        }, snapshots::appImports);
        renderer.render(prefix + "crop", shellQml, {}, size, [&picture](QQuickWindow& window, QQuickItem& view) {
            shellOf(view)->openMenuPage(QStringLiteral("account"));
            rest(view);
            named(view, "accountCard")->setProperty("editingProfile", true);
            rest(view);
            // Sheets sit in the window's overlay, beside the shell.
            QQuickItem* sheet = named(*window.contentItem(), "profileEditor");
            // If the sheet or its editor is not found, the picture is still taken, only without
            // the crop.
            auto* editor = sheet ? sheet->property("editor").value<ProfileEditController*>() : nullptr;
            if (editor) {
                editor->pickFile(picture);
                // The file is decoded on a pool thread.
                if (!QTest::qWaitFor([editor] { return editor->cropping(); }, 5000))
                    snapshots::warnings.push_back(QStringLiteral("the chosen picture was not decoded"));
            }
            rest(view);
        }, snapshots::appImports);
        // The next pass starts at the gate, so the account has to be gone before this one ends.
        AppServices::online().signOut();
        waitForAccount(false);
    });
    settings.remove(AppShell::guestChosenKey);
    return snapshots::finish(settings);
}
