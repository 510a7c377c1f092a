// The account views in the shell, offscreen, over the real services and the stand-in game server.
#include "account_view_fixture.h"
#include "app/design/appearance_mode.h"
#include "common/language.h"

#include <QtQml/QQmlExtensionPlugin>

// Plugins of statically linked QML modules have to be named in the program like this; otherwise
// the linker may drop them and the shell's QML imports fail.
Q_IMPORT_QML_PLUGIN(Tolvera_DesignNativePlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_AppPlugin)

using namespace tolvera;
using tolvera::test::AccountViewTest;
using tolvera::test::ViewHarness;

namespace {

// Runs the first start four times, in two appearances at two sizes. Each round ends with the guest
// choice taken, which is what the next one has to undo.
TEST_F(AccountViewTest, WelcomeGateOffersTheGuestChoiceWideAndCompactInLightAndDark)
{
    for (const char* mode : {"light", "dark"}) {
        Settings settings;
        storeAppearance(settings, *appearanceModeFromRaw(QString::fromLatin1(mode)));
        for (const QSize size : {QSize(1440, 900), QSize(700, 900)}) {
            // The round before stored the guest choice, and with it the gate would not open. It
            // has to go before the shell is loaded.
            settings.remove(AppShell::guestChosenKey);
            ViewHarness harness(size);
            QQuickItem* view = harness.load(shellQml);
            ASSERT_NE(view, nullptr);
            harness.waitUntil([&] { return ViewHarness::fullyOpaque(find(harness, u"welcomeGate"_qs)); });
            EXPECT_TRUE(visible(harness, "welcomeGate")) << mode;
            EXPECT_TRUE(visible(harness, "gateGuest"));
            // Before any choice has been made the gate can be left only by signing in or going on
            // as a guest. When it is opened from inside the shell, the next test finds the
            // opposite: a close button and no guest button.
            EXPECT_FALSE(visible(harness, "gateClose"));
            EXPECT_FALSE(visible(harness, "guestSignIn")) << "the gate's panel has no guest button of its own";
            harness.clickNamed(u"gateGuest"_qs);
            harness.waitUntil([&] { return !visible(harness, "welcomeGate"); });
            EXPECT_FALSE(visible(harness, "welcomeGate"));
            // Read through a new Settings object, so the choice must have reached the store and
            // not just the shell on screen.
            EXPECT_TRUE(Settings().boolean(AppShell::guestChosenKey, false));
            EXPECT_FALSE(AppServices::online().account()) << "going on as a guest sends nothing";
            harness.checkWarnings();
        }
    }
    Settings().remove(appearanceStorageKey);
}

// Opens the registration form twice in one shell: first to close it again, then to register
// through it. The new account is then led through the country sheet, and a second account checks
// that the sheet starts fresh.
TEST_F(AccountViewTest, RegisterFormClosesBackToTheContentAndSigningInRemovesIt)
{
    Settings().setBoolean(AppShell::guestChosenKey, true);
    ViewHarness harness(QSize(1440, 900));
    QQuickItem* view = harness.load(shellQml);
    ASSERT_NE(view, nullptr);
    AppShell* shell = shellOf(view);
    // Coming to rest first gives a wrongly opened gate the time to appear; checking at once could
    // pass too early.
    EXPECT_TRUE(harness.waitUntilAtRest());
    EXPECT_FALSE(visible(harness, "welcomeGate"));
    shell->showRegister();
    harness.waitUntil([&] { return ViewHarness::fullyOpaque(find(harness, u"welcomeGate"_qs)); });
    EXPECT_TRUE(visible(harness, "welcomeGate"));
    EXPECT_TRUE(visible(harness, "gateClose"));
    EXPECT_FALSE(visible(harness, "gateGuest"));
    harness.clickNamed(u"gateClose"_qs);
    harness.waitUntil([&] { return !visible(harness, "welcomeGate"); });
    EXPECT_FALSE(visible(harness, "welcomeGate"));

    shell->showRegister();
    harness.waitUntil([&] { return ViewHarness::fullyOpaque(find(harness, u"welcomeGate"_qs)); });
    SignInPanelController* panel = gatePanel(harness);
    ASSERT_NE(panel, nullptr);
    // The email form starts folded, so emailToggle has to be clicked before its fields can be
    // seen.
    EXPECT_FALSE(panel->showsEmail());
    harness.clickNamed(u"emailToggle"_qs);
    EXPECT_TRUE(visible(harness, "emailForm"));
    EXPECT_TRUE(visible(harness, "usernameField")) << "the registration form is the one open";
    // A fixed "@" before the user name, as in the friend search; it is not part of the value.
    ASSERT_TRUE(visible(harness, "usernameFieldPrefix"));
    EXPECT_EQ(harness.findItem(u"usernameFieldPrefix"_qs)->property("text").toString(), u"@"_qs);
    // The "@" is compared with the place where the typed text starts, which is the input's left
    // edge plus its left padding, because the input itself may reach under the prefix.
    EXPECT_LT(harness.findItem(u"usernameFieldPrefix"_qs)->mapToScene({0, 0}).x(),
              harness.findItem(u"usernameFieldInput"_qs)->mapToScene({0, 0}).x()
                  + harness.findItem(u"usernameFieldInput"_qs)->property("leftPadding").toDouble());
    // The fields are filled through the controller, without the "@", and the form is sent by a
    // real click. The settle in between lets the view take over the values before the button is
    // pressed.
    panel->setUsername(u"ali_77"_qs);
    panel->setEmail(u"ali@example.org"_qs);
    panel->setPassword(u"12345678"_qs);
    harness.settle(50);
    harness.clickNamed(u"submitEmail"_qs);
    ASSERT_TRUE(waitFor(harness, [] { return AppServices::online().account().has_value(); }));
    // The gate fades out; a loaded machine may need more than one settle for it.
    EXPECT_TRUE(waitFor(harness, [&] { return !visible(harness, "welcomeGate"); }));
    // Signing in must also clear the shell's own request for the form, not just fade the gate out.
    EXPECT_FALSE(shell->showsRegister());

    // An e-mail account the server could not place must choose its country first.
    ASSERT_TRUE(waitFor(harness, [&] { return visible(harness, "countrySheet"); }));
    EXPECT_TRUE(visible(harness, "countryList"));
    // The click gives the search field focus, so the two key events that follow end up in it.
    harness.clickNamed(u"countrySearch"_qs);
    for (const char key : {'u', 'z'})
        QTest::keyClick(&harness.window(), key);
    // The list has to finish filtering before the click on the UZ row, or the row could still move
    // under it.
    EXPECT_TRUE(harness.waitUntilAtRest());
    harness.clickNamed(u"country-UZ"_qs);
    // The sheet closes only after the server's answer, so the account is checked first and the
    // sheet afterwards.
    ASSERT_TRUE(waitFor(harness, [] { return AppServices::online().account()->country == u"UZ"_qs; }));
    harness.waitUntil([&] { return !visible(harness, "countrySheet"); });
    EXPECT_FALSE(visible(harness, "countrySheet"));

    // The next account that must choose finds the search empty and the whole list, not "uz".
    AppServices::online().signOut();
    // The same harness is kept on purpose: only a sheet that has already been used can still hold
    // the "uz" typed for the account before.
    AppServices::online().signIn(AuthRequest(AuthRequest::EmailRegister{u"vali@example.org"_qs, u"12345678"_qs,
                                                                        u"vali_77"_qs}),
                                 u"Vali"_qs);
    ASSERT_TRUE(waitFor(harness, [&] { return visible(harness, "countrySheet"); }));
    EXPECT_EQ(harness.findItem(u"countrySearch"_qs)->property("text").toString(), QString());
    // A filtered list would hold a few rows at most. The loose bound shows that the whole list is
    // back without fixing its exact length.
    EXPECT_GT(harness.findItem(u"countryList"_qs)->property("count").toInt(), 100);
    harness.checkWarnings();
}

// Nothing stores the guest choice here, so the gate is open from the start. Two refusals follow: a
// password that is too short for registration, then a login with wrong details.
TEST_F(AccountViewTest, SignInErrorsShowUnderThePanel)
{
    ViewHarness harness(QSize(1440, 900));
    QQuickItem* view = harness.load(shellQml);
    ASSERT_NE(view, nullptr);
    harness.waitUntil([&] { return ViewHarness::fullyOpaque(find(harness, u"welcomeGate"_qs)); });
    SignInPanelController* panel = gatePanel(harness);
    ASSERT_NE(panel, nullptr);
    harness.clickNamed(u"emailToggle"_qs);
    panel->setUsername(u"ali_77"_qs);
    panel->setEmail(u"ali@example.org"_qs);
    // Seven characters, one short of the eight the form asks for.
    panel->setPassword(u"1234567"_qs);
    harness.settle(50);
    harness.clickNamed(u"submitEmail"_qs);
    harness.settle(50);
    // This item is kept and read again after the second refusal, so the same label has to change
    // its text.
    QQuickItem* error = harness.findItem(u"signInError"_qs);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->property("text").toString(), qtr("Parol kamida 8 belgidan iborat bo'lsin."));

    harness.clickNamed(u"segment-login"_qs);
    EXPECT_FALSE(visible(harness, "usernameField"));
    // At 14 characters this password passes the length rule, so the login goes to the server and
    // the error comes from its answer. The server is new in each test and the registration above
    // was refused, so the account does not exist there.
    panel->setPassword(u"wrong-password"_qs);
    harness.settle(50);
    harness.clickNamed(u"submitEmail"_qs);
    // isSigningIn() turning false marks the end of the attempt, whichever way it went; the text
    // below tells which.
    ASSERT_TRUE(waitFor(harness, [&] { return !panel->isSigningIn(); }));
    EXPECT_EQ(error->property("text").toString(), qtr("Email yoki parol noto'g'ri."));
    EXPECT_TRUE(visible(harness, "welcomeGate"));
    harness.checkWarnings();
}

// Covers the card on the account page: signed out, as a guest, through three ways of leaving the
// delete dialog, and signed out again.
TEST_F(AccountViewTest, AccountCardSignedOutAndAsAGuest)
{
    Settings().setBoolean(AppShell::guestChosenKey, true);
    ViewHarness harness(QSize(1440, 900));
    QQuickItem* view = harness.load(shellQml);
    ASSERT_NE(view, nullptr);
    shellOf(view)->openMenuPage(u"account"_qs);
    harness.waitUntil([&] { return visible(harness, "accountCard"); });
    ASSERT_TRUE(visible(harness, "accountCard"));
    EXPECT_TRUE(visible(harness, "accountHint"));
    EXPECT_FALSE(visible(harness, "forgetSignIn"));
    EXPECT_FALSE(visible(harness, "identityRow"));

    signInAsGuest(u"Ali"_qs);
    ASSERT_TRUE(waitFor(harness, [] { return AppServices::online().account().has_value(); }));
    EXPECT_TRUE(visible(harness, "identityRow"));
    EXPECT_FALSE(visible(harness, "usernameRow")) << "guests have no user name";
    EXPECT_TRUE(visible(harness, "countryRow"));
    EXPECT_EQ(harness.findItem(u"methodLabel"_qs)->property("text").toString(), qtr("Mehmon hisob"));

    harness.clickNamed(u"deleteAccount"_qs);
    harness.waitUntil([&] { return visible(harness, "deleteDialogCard"); });
    EXPECT_TRUE(visible(harness, "deleteDialogCard"));
    // The dialog's button is pressed through the fixture's click(), which also reaches items
    // outside the loaded view.
    click(harness, "deleteCancel");
    harness.waitUntil([&] { return !visible(harness, "deleteDialogCard"); });
    EXPECT_FALSE(visible(harness, "deleteDialogCard"));
    // Escape and a click outside close it too, and it opens again afterwards.
    for (const bool byEscape : {true, false}) {
        harness.clickNamed(u"deleteAccount"_qs);
        harness.waitUntil([&] { return visible(harness, "deleteDialogCard"); });
        // Without this, a dialog that failed to open again would pass the check that it is closed.
        ASSERT_TRUE(visible(harness, "deleteDialogCard")) << byEscape;
        if (byEscape)
            QTest::keyClick(&harness.window(), Qt::Key_Escape);
        else
            harness.click(QPointF(4, 4));
        // The first round closes by Escape, the second by a click at (4, 4), a corner of the
        // window clear of the card. As the second round opens the dialog once more, it also shows
        // that Escape left it usable.
        harness.waitUntil([&] { return !visible(harness, "deleteDialogCard"); });
        EXPECT_FALSE(visible(harness, "deleteDialogCard")) << byEscape;
    }
    EXPECT_TRUE(AppServices::online().account()) << "cancelling sends nothing";

    // Signing out leaves the stored guest choice alone, so the shell goes back to the signed-out
    // card and not to the gate.
    harness.clickNamed(u"signOut"_qs);
    harness.waitUntil([] { return !AppServices::online().account(); });
    EXPECT_FALSE(AppServices::online().account());
    EXPECT_TRUE(visible(harness, "accountHint"));
    EXPECT_FALSE(visible(harness, "welcomeGate")) << "the guest choice still holds";
    harness.checkWarnings();
}

} // namespace

