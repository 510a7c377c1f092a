// The account card on the settings screen and the profile sheet it opens, over the stand-in server.
#include "account_view_fixture.h"
#include "app/rules/country_list.h"
#include "app/account/profile_edit_controller.h"
#include "app/design/appearance_mode.h"
#include "common/language.h"

#include <QImage>
#include <QTemporaryDir>

#include <utility>

using namespace tolvera;
using tolvera::test::AccountViewTest;
using tolvera::test::ViewHarness;

namespace {

// Finds the item through the whole window and returns its top-left corner in scene coordinates, so
// items with different parents can be compared. A missing item gives (-1, -1), which sorts before
// anything on screen, so check that the item is there before relying on a comparison.
QPointF scenePos(ViewHarness& harness, const char* name)
{
    QQuickItem* item = AccountViewTest::find(harness, QString::fromLatin1(name));
    return item ? item->mapToScene(QPointF(0, 0)) : QPointF(-1, -1);
}

// Runs the same page four times, in two appearances at two window sizes, with a new harness each
// time so that the shell is laid out from the start at that size.
TEST_F(AccountViewTest, SettingsShowTheCardFirstWhenCompactAndUnderThePreviewWhenWide)
{
    // With the guest choice stored, the shell opens without the welcome gate over it. SetUp
    // removes the key, so each test that starts inside the shell has to store it again before
    // loading.
    Settings().setBoolean(AppShell::guestChosenKey, true);
    for (const char* mode : {"light", "dark"}) {
        Settings settings;
        // The result is dereferenced unchecked, so the loop may list only names that
        // appearanceModeFromRaw() accepts.
        storeAppearance(settings, *appearanceModeFromRaw(QString::fromLatin1(mode)));
        for (const QSize size : {QSize(1440, 900), QSize(700, 900)}) {
            // 700 is under 720 and takes the compact branch, 1440 the wide one.
            const bool compact = size.width() < 720;
            ViewHarness harness(size);
            QQuickItem* view = harness.load(shellQml);
            ASSERT_NE(view, nullptr);
            shellOf(view)->openMenuPage(u"settings"_qs);
            // The outcome of this wait is dropped on purpose of the next line: a card that never
            // appears is reported there, with the mode and layout in the message.
            harness.waitUntil([&] { return ViewHarness::fullyOpaque(find(harness, u"settingsAccountCard"_qs)); });
            ASSERT_TRUE(visible(harness, "settingsAccountCard")) << mode << " " << compact;
            const QPointF card = scenePos(harness, "settingsAccountCard");
            const QPointF language = scenePos(harness, "languagePicker");
            const QPointF preview = scenePos(harness, "previewBoard");
            // The compact page is one column, so the order shows in y alone: card, language,
            // preview. The wide page has two columns, so the card is placed by x against the
            // language picker and by y against the preview.
            if (compact) {
                EXPECT_LT(card.y(), language.y()) << "the account card leads the compact column";
                EXPECT_LT(language.y(), preview.y());
            } else {
                EXPECT_GT(card.x(), language.x()) << "the account card sits in the right-hand column";
                EXPECT_GT(card.y(), preview.y()) << "under the preview";
            }
            EXPECT_TRUE(visible(harness, "accountHint"));
            EXPECT_EQ(text(harness, "accountHint"),
                      qtr("Hali kirmagansiz. O'ynash → Onlayn o'ynash bo'limida Google, Telegram, email yoki mehmon sifatida kiring."));
            EXPECT_FALSE(visible(harness, "forgetSignIn"));
            EXPECT_FALSE(visible(harness, "identityRow"));
            harness.checkWarnings();
        }
    }
    // SetUp clears only the guest choice. The appearance stored by the loop would otherwise carry
    // over into the tests that run later.
    Settings().remove(appearanceStorageKey);
}

// Takes one guest through the card's states in order: signed out, signed in, another language,
// profile sheet opened and closed, signed out again. The subtitle must end as it began.
TEST_F(AccountViewTest, SettingsCardSignedInEditsTheProfileAndSignsOut)
{
    Settings().setBoolean(AppShell::guestChosenKey, true);
    ViewHarness harness(QSize(1440, 900));
    QQuickItem* view = harness.load(shellQml);
    ASSERT_NE(view, nullptr);
    shellOf(view)->openMenuPage(u"settings"_qs);
    harness.waitUntil([&] { return ViewHarness::fullyOpaque(find(harness, u"accountHeader"_qs)); });
    // Looks the header up anew on each call and reads its "subtitle" property, which the fixture's
    // text() does not cover. A missing header gives an empty string, so the comparison fails
    // instead of crashing.
    auto subtitle = [&harness] {
        QQuickItem* header = find(harness, u"accountHeader"_qs);
        return header ? header->property("subtitle").toString() : QString();
    };
    EXPECT_EQ(subtitle(), qtr("Multiplayer uchun"));

    signInAsGuest(u"Aziz Karimov"_qs);
    // waitFor() also waits for the scene to come to rest, so the immediate checks below see the
    // card after it has changed over to the account.
    ASSERT_TRUE(waitFor(harness, [] { return AppServices::online().account().has_value(); }));
    EXPECT_TRUE(visible(harness, "identityRow"));
    EXPECT_FALSE(visible(harness, "accountHint"));
    EXPECT_EQ(subtitle(), qtr("Serverga ulangan"));
    EXPECT_EQ(text(harness, "methodLabel"), qtr("Mehmon hisob"));
    EXPECT_TRUE(visible(harness, "countryRow"));
    EXPECT_TRUE(visible(harness, "signOut"));
    EXPECT_TRUE(visible(harness, "deleteAccount"));

    // The language picker sits on the same page: the card follows a switch at once.
    Settings settings;
    setCurrentAppLanguage(settings, AppLanguage::ru);
    harness.settle(50);
    EXPECT_EQ(subtitle(), qtr("Serverga ulangan"));
    // Both sides of the subtitle check go through qtr() after the switch, so it would pass with no
    // translation at all. This line makes sure the Russian text differs from the Uzbek source
    // string.
    EXPECT_NE(qtr("Serverga ulangan"), u"Serverga ulangan"_qs);
    EXPECT_EQ(text(harness, "methodLabel"), qtr("Mehmon hisob"));
    // The language applies to the whole app, so it is put back before the remaining steps and the
    // tests after this one.
    setCurrentAppLanguage(settings, AppLanguage::uz);
    harness.settle(50);

    // The row is part of the loaded view, so the harness can click it by name. The close button is
    // in the sheet, in the window's overlay, and needs the fixture's click().
    harness.clickNamed(u"identityRow"_qs);
    harness.waitUntil([&] { return visible(harness, "profileSheetCard"); });
    ASSERT_TRUE(visible(harness, "profileSheetCard"));
    QQuickItem* nameInput = find(harness, u"profileNameInput"_qs);
    ASSERT_NE(nameInput, nullptr);
    EXPECT_EQ(nameInput->property("text").toString(), u"Aziz Karimov"_qs);
    click(harness, "profileClose");
    harness.waitUntil([&] { return !visible(harness, "profileSheetCard"); });
    EXPECT_FALSE(visible(harness, "profileSheetCard"));

    harness.clickNamed(u"signOut"_qs);
    harness.waitUntil([] { return !AppServices::online().account(); });
    EXPECT_FALSE(AppServices::online().account());
    EXPECT_TRUE(visible(harness, "accountHint"));
    EXPECT_FALSE(visible(harness, "identityRow"));
    EXPECT_EQ(subtitle(), qtr("Multiplayer uchun"));
    harness.checkWarnings();
}

// The card is on the settings screen and on the account page; the shell gives each its user-name sheet.
TEST_F(AccountViewTest, TheCardOfAnEmailAccountOpensTheUserNameSheetInSettingsAndOnTheAccountPage)
{
    Settings().setBoolean(AppShell::guestChosenKey, true);
    ViewHarness harness(QSize(1440, 900));
    QQuickItem* view = harness.load(shellQml);
    ASSERT_NE(view, nullptr);
    OnlineClient& online = AppServices::online();
    // signInAsGuest() sets the server address itself; this email sign-in goes straight to the
    // client, so configure() has to come first.
    online.configure(QUrl(qEnvironmentVariable("TOLVERA_SERVER_URL")), u"Ali"_qs);
    online.signIn(AuthRequest(AuthRequest::EmailRegister{u"ali@example.org"_qs, u"12345678"_qs, u"ali_77"_qs}),
                  u"Ali"_qs);
    ASSERT_TRUE(waitFor(harness, [&] { return online.account().has_value() && online.isConnected(); }));
    // An email account without a country is asked for one in a sheet of its own. Setting UZ
    // beforehand keeps that sheet out of the way and gives the countryRow check a known value.
    online.setCountry(u"UZ"_qs);
    ASSERT_TRUE(waitFor(harness, [&] { return online.account()->country == u"UZ"_qs; }));
    for (const auto& [page, card] : {std::pair{u"settings"_qs, u"settingsAccountCard"_qs},
                                     std::pair{u"account"_qs, u"accountCard"_qs}}) {
        shellOf(view)->openMenuPage(page);
        // The init-capture copies the name because C++17 does not let a lambda capture a
        // structured binding directly.
        harness.waitUntil([&, card = card] { return ViewHarness::fullyOpaque(find(harness, card)); });
        ASSERT_TRUE(find(harness, card)) << page.toStdString();

        EXPECT_EQ(text(harness, "methodLabel"), u"ali@example.org"_qs);
        ASSERT_TRUE(visible(harness, "usernameRow"));
        QQuickItem* row = find(harness, u"usernameRow"_qs);
        EXPECT_EQ(row->property("title").toString(), u"@ali_77"_qs);
        EXPECT_EQ(row->property("actionText").toString(), qtr("O'zgartirish"));
        EXPECT_EQ(find(harness, u"countryRow"_qs)->property("title").toString(), CountryList::name(u"UZ"_qs));

        harness.clickNamed(u"usernameRow"_qs);
        harness.waitUntil([&] { return visible(harness, "cardUsernameSheetCard"); });
        EXPECT_TRUE(visible(harness, "cardUsernameSheetCard")) << page.toStdString();
        EXPECT_TRUE(visible(harness, "usernameSheetBody")) << page.toStdString();
        click(harness, "usernameCancel");
        // The sheet has the same object name on both pages. It must be gone before the next round,
        // or the account page could pass on the sheet left open by settings.
        harness.waitUntil([&] { return !visible(harness, "cardUsernameSheetCard"); });
        EXPECT_FALSE(visible(harness, "cardUsernameSheetCard"));
    }
    harness.checkWarnings();
}

// A picture file the profile sheet can pick: a landscape gradient.
QString writePicture(const QTemporaryDir& dir)
{
    // Wider than tall, so a crop has something to cut away. The red and green values wrap at 256:
    // x = 300 gives red 44.
    QImage image(800, 500, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, 128));
    const QString path = dir.filePath(u"picture.png"_qs);
    image.save(path);
    return path;
}

// Replaces the field's content by real key events: the click gives it focus, Ctrl+A and Backspace
// empty it, then one key goes out per character. Only Latin-1 text works, since toLatin1() turns
// any other character into 0.
void typeName(ViewHarness& harness, const QString& name)
{
    AccountViewTest::click(harness, "profileNameInput");
    QTest::keyClick(&harness.window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&harness.window(), Qt::Key_Backspace);
    for (const QChar ch : name)
        QTest::keyClick(&harness.window(), ch.toLatin1());
    harness.settle(50);
}

// Follows one set of edits through a refusal and a later success. The picture is picked once,
// before the refused save, and must still be part of the accepted one.
TEST_F(AccountViewTest, ProfileSaveRefusedKeepsTheEditsAndASavedOneClosesTheSheet)
{
    Settings().setBoolean(AppShell::guestChosenKey, true);
    QTemporaryDir dir;
    ViewHarness harness(QSize(1440, 900));
    QQuickItem* view = harness.load(shellQml);
    ASSERT_NE(view, nullptr);
    signInAsGuest(u"Aziz"_qs);
    ASSERT_TRUE(waitFor(harness, [] { return AppServices::online().account().has_value(); }));
    shellOf(view)->openMenuPage(u"settings"_qs);
    harness.waitUntil([&] { return ViewHarness::fullyOpaque(find(harness, u"identityRow"_qs)); });
    harness.clickNamed(u"identityRow"_qs);
    harness.waitUntil([&] { return visible(harness, "profileSheetCard") && find(harness, u"profileEditor"_qs); });
    QQuickItem* sheet = find(harness, u"profileEditor"_qs);
    ASSERT_NE(sheet, nullptr);
    // The sheet hands out its controller as a property. The test needs it to pick a file without a
    // file dialog, to set a name no key can type, and to see when a save has been answered.
    auto* editor = sheet->property("editor").value<ProfileEditController*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(visible(harness, "removePicture")) << "no picture yet";

    // A new picture, cropped as it comes.
    editor->pickFile(writePicture(dir));
    ASSERT_TRUE(waitFor(harness, [&] { return visible(harness, "cropView"); })) << "decoded off the main thread";
    EXPECT_FALSE(visible(harness, "profileForm"));
    click(harness, "cropCut");
    harness.waitUntil([&] { return visible(harness, "profileForm"); });
    EXPECT_TRUE(visible(harness, "profileForm"));
    EXPECT_TRUE(visible(harness, "removePicture"));
    // Kept to compare twice: with the editor after the refused save and with the account after the
    // accepted one.
    const QString picture = editor->shownAvatar();
    ASSERT_FALSE(picture.isEmpty());

    // Blank names cannot be saved; a name of invisible characters only is the server's to refuse.
    typeName(harness, u"   "_qs);
    EXPECT_FALSE(enabled(harness, "saveProfile"));
    editor->setName(u"\u200B\u200B"_qs); // pasted: no key types it
    harness.settle(50);
    // Three spaces disable the button, but U+200B is not counted as blank there, so this name gets
    // past the client and reaches the server.
    ASSERT_TRUE(enabled(harness, "saveProfile"));
    click(harness, "saveProfile");
    // waiting() would also be false if the click had started nothing; the visible error below is
    // what shows that the save was tried and refused.
    ASSERT_TRUE(waitFor(harness, [&] { return !editor->waiting(); }));
    EXPECT_TRUE(visible(harness, "profileSheetCard")) << "a refused save leaves the sheet open";
    EXPECT_TRUE(visible(harness, "profileError"));
    // If the client holds no error, the expected text becomes "none", so a label that is merely
    // empty does not match.
    EXPECT_EQ(text(harness, "profileError"), AppServices::online().profileError().value_or(u"none"_qs));
    EXPECT_EQ(find(harness, u"profileNameInput"_qs)->property("text").toString(), u"\u200B\u200B"_qs);
    EXPECT_EQ(editor->shownAvatar(), picture) << "the picture waits for the next save";
    EXPECT_TRUE(enabled(harness, "saveProfile"));
    // A refused save changes nothing on the account, not even in part.
    EXPECT_EQ(AppServices::online().account()->displayName, u"Aziz"_qs);

    typeName(harness, u"Aziz Karimov"_qs);
    click(harness, "saveProfile");
    ASSERT_TRUE(waitFor(harness, [] { return AppServices::online().account()->displayName == u"Aziz Karimov"_qs; }));
    // Only the name was typed again, so this shows that the picture kept in the editor went along
    // with the second save.
    EXPECT_EQ(AppServices::online().account()->avatar, picture);
    harness.waitUntil([&] { return !visible(harness, "profileSheetCard"); });
    EXPECT_FALSE(visible(harness, "profileSheetCard")) << "a saved profile closes the sheet";
    QObject* card = find(harness, u"settingsAccountCard"_qs)->property("card").value<QObject*>();
    EXPECT_EQ(card->property("displayName").toString(), u"Aziz Karimov"_qs) << "the card shows the saved name";
    harness.checkWarnings();
}

} // namespace
