/*
 * Drives the sign-in panel, the account card and the profile editor through a fake client: the
 * tests set its fields in place of server answers, then read the calls and requests it recorded.
 * Provider sign-ins run through a scripted attempt, so a test decides when one succeeds, fails or
 * is cancelled. The keychain test alone uses the real online client and the system's credential
 * store, and it needs a machine where that store fails. Where a controller finishes its work
 * later, the test has to run the event loop before it reads the result.
 */
#include "app/account/account_card_controller.h"
#include "app/account/online_account_client.h"
#include "app/account/profile_edit_controller.h"
#include "app/account/sign_in_panel_controller.h"

#include "common/language.h"
#include "common/settings.h"
#include "online/credential_store.h"
#include "online/online_client.h"
#include "support/virtual_clock.h"
#include "fake_account_client.h"
#include "protocol/usernames.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <QCoroTask>

#include <gtest/gtest.h>

using namespace tolvera;
using test::FakeAccountClient;

namespace {

// A provider attempt the test ends by hand.
class ScriptedProvider final : public ProviderSignIn {
public:
    using ProviderSignIn::ProviderSignIn;
    void start() override { running = true; }
    // Reports a cancel only for a running attempt, so cancelling twice emits one failure. The flag
    // drops before the signal, so a handler that asks isRunning() or cancels again finds the
    // attempt already ended.
    void cancel() override
    {
        if (!running)
            return;
        running = false;
        emit failed(SignInFailure::cancelled());
    }
    bool isRunning() const override { return running; }
    bool running = false;
};

// One panel with everything it works on. The panel is declared last, so it is built after the
// client and the settings and destroyed before them.
struct PanelFixture {
    QTemporaryDir dir;
    Settings settings{dir.filePath(u"s.ini"_qs)};
    FakeAccountClient client;
    // The attempt belongs to the parent the panel passes in and can be deleted from that side; a
    // QPointer then turns null instead of dangling.
    QPointer<ScriptedProvider> provider;
    SignInPanelController panel{client, settings,
                                [](const QString& text) -> std::optional<QUrl> {
                                    if (text.trimmed().isEmpty() || text.contains(u"ftp"_qs))
                                        return std::nullopt;
                                    return QUrl(u"ws://"_qs + text.trimmed() + u":8765"_qs);
                                },
                                [this](SignInProvider, QObject* parent) {
                                    provider = new ScriptedProvider(parent);
                                    return provider.data();
                                }};
    // Tests start with an address the parser accepts, so a sign-in gets past the address check
    // unless a test changes it.
    PanelFixture() { panel.setServer(u"127.0.0.1"_qs); }
};

// Only the name and the method are filled in; a test that needs an email, a country or an avatar
// adds it to its own copy.
AccountInfo account(AuthMethod method = AuthMethod::google)
{
    AccountInfo info;
    info.displayName = u"Ali Valiyev"_qs;
    info.method = method;
    return info;
}

} // namespace

TEST(SignInPanel, ProviderSuccessSignsInWithTheNameTakenAfterwards)
{
    PanelFixture f;
    f.panel.signInWithGoogle();
    ASSERT_TRUE(f.provider && f.provider->running);
    // No name has been typed yet, so the client is configured with the default one. The list holds
    // just this call: no sign-in is sent before the provider answers.
    EXPECT_EQ(f.client.calls, QStringList{u"configure ws://127.0.0.1:8765 "_qs + qtr("O'yinchi")});
    // Typed while the provider is still running: the panel has to read the name when the attempt
    // succeeds, not when it starts. It also trims it, so "  Zafar\t" is sent as "Zafar".
    f.panel.setName(u"  Zafar\t"_qs);
    emit f.provider->succeeded(AuthRequest(AuthRequest::Google{u"tok"_qs}));
    ASSERT_TRUE(f.client.lastRequest);
    EXPECT_EQ(std::get<AuthRequest::Google>(f.client.lastRequest->value).idToken, u"tok"_qs);
    EXPECT_EQ(f.client.lastName, u"Zafar"_qs);
    EXPECT_TRUE(f.panel.isSigningIn());
}

TEST(SignInPanel, ErrorsShownInPlace)
{
    PanelFixture f;
    // Set without a signal, so errorText() has to ask the client at the moment it is read.
    f.client.authErrorValue = u"server says no"_qs;
    EXPECT_EQ(f.panel.errorText(), u"server says no"_qs);

    f.panel.signInWithTelegram();
    emit f.provider->failed(SignInFailure::failed(u"javob noto'g'ri"_qs));
    EXPECT_EQ(f.panel.errorText(), qtr("Telegram bilan kirib bo'lmadi: {0}", u"javob noto'g'ri"_qs))
        << "the panel's own error wins";

    f.panel.signInWithGoogle();
    // The Telegram message of the earlier attempt must be gone by now, otherwise it would still
    // cover the client's error.
    emit f.provider->failed(SignInFailure::cancelled());
    EXPECT_EQ(f.panel.errorText(), u"server says no"_qs) << "a cancel shows nothing of its own";

    // The fixture's parser refuses this text, so the guest sign-in stops at the address error and
    // never reaches the client.
    f.panel.setServer(u"ftp://x"_qs);
    f.panel.continueAsGuest();
    EXPECT_EQ(f.panel.errorText(), qtr("Server manzili noto'g'ri. Masalan: ws://192.168.1.10:8765"));
    EXPECT_FALSE(f.client.calls.contains(u"guest"_qs));
}

TEST(SignInPanel, BackLeavesNothingSigningIn)
{
    PanelFixture f;
    f.panel.signInWithGoogle();
    // A guarded copy, as the panel may delete the attempt in back(): the check below accepts
    // either a null pointer or a stopped attempt.
    QPointer<ScriptedProvider> attempt = f.provider;
    f.client.signingIn = true;
    QSignalSpy back(&f.panel, &SignInPanelController::backRequested);
    f.panel.back();
    EXPECT_FALSE(attempt && attempt->running) << "the browser attempt ends and stops listening";
    EXPECT_FALSE(f.panel.isSigningIn());
    EXPECT_TRUE(f.panel.errorText().isEmpty());
    // The first entry is the configure call made when the Google attempt began, so it is skipped.
    // The comparison also pins the order: the sign-in is cancelled before the connection is
    // dropped.
    EXPECT_EQ(f.client.calls.mid(1), (QStringList{u"cancelSignIn"_qs, u"disconnect"_qs}));
    EXPECT_EQ(back.size(), 1);
}

// Another arrangement of the same screen builds its own panel: it takes up what the first one
// held, until the panel is left or the screen goes; a panel without a draft name keeps nothing.
TEST(SignInPanel, TheTypedFormOutlivesThePanelUntilItIsLeft)
{
    // The old arrangement's panel goes only after the new one is built.
    auto wide = std::make_unique<PanelFixture>();
    wide->panel.keepDraft(u"form"_qs);
    wide->panel.setShowsEmail(true);
    wide->panel.setEmailMode(SignInPanelController::EmailMode::login);
    wide->panel.setEmail(u"ali@example.org"_qs);
    wide->panel.setPassword(u"secret"_qs);
    PanelFixture compact;
    // Each fixture has its own settings file, so the values can only come across through the
    // shared draft name. The name is taken up while the wide panel still lives, because a draft
    // goes with its last panel.
    compact.panel.keepDraft(u"form"_qs);
    wide.reset();
    EXPECT_TRUE(compact.panel.showsEmail());
    EXPECT_EQ(compact.panel.emailMode(), SignInPanelController::EmailMode::login);
    EXPECT_EQ(compact.panel.email(), u"ali@example.org"_qs);
    EXPECT_EQ(compact.panel.password(), u"secret"_qs);
    // The draft is still held by the compact panel here, yet a panel that names no draft sees none
    // of it.
    PanelFixture other;
    EXPECT_TRUE(other.panel.email().isEmpty());

    // Left through its back button: the next panel starts empty.
    compact.panel.back();
    // The compact panel is still alive, so it is back() that emptied the draft, not the end of the
    // panel.
    PanelFixture again;
    again.panel.keepDraft(u"form"_qs);
    EXPECT_TRUE(again.panel.email().isEmpty());
    EXPECT_TRUE(again.panel.password().isEmpty());

    // A screen left for good: the last panel of the form is gone, and so is what it held.
    {
        // A second draft name keeps this case apart from "form", which the panels above still use.
        PanelFixture left;
        left.panel.keepDraft(u"left"_qs);
        left.panel.setEmail(u"vali@example.org"_qs);
    }
    PanelFixture later;
    later.panel.keepDraft(u"left"_qs);
    EXPECT_TRUE(later.panel.email().isEmpty());
}

TEST(SignInPanel, EmailFormRules)
{
    PanelFixture f;
    // A new panel starts in registration mode, which is why a blank user name blocks the form
    // below.
    f.panel.setEmail(u" a@b.uz "_qs);
    f.panel.setPassword(u"1234567"_qs);
    f.panel.setUsername(u"  "_qs);
    EXPECT_FALSE(f.panel.canSubmit()) << "registration needs a user name";
    f.panel.setUsername(u"@ali_07 "_qs);
    EXPECT_TRUE(f.panel.canSubmit());
    // canSubmit() only asks whether the fields are filled; the length and user name rules run on
    // submit. Seven characters pass the first check and fail the second.
    f.panel.submitEmail();
    EXPECT_EQ(f.panel.errorText(), qtr("Parol kamida 8 belgidan iborat bo'lsin."));
    f.panel.setUsername(u"7ali"_qs);
    // The password now has its eight characters, so the refusal can only come from the user name.
    f.panel.setPassword(u"12345678"_qs);
    f.panel.submitEmail();
    EXPECT_EQ(f.panel.errorText(), qtr(stdstr(Usernames::rule)));
    f.panel.setUsername(u"@ali_07 "_qs);
    f.panel.submitEmail();
    ASSERT_TRUE(f.client.lastRequest);
    const auto& registration = std::get<AuthRequest::EmailRegister>(f.client.lastRequest->value);
    // The address goes out as typed, spaces included, while the user name loses its "@" and its
    // trailing space: "@ali_07 " becomes "ali_07".
    EXPECT_EQ(registration.email, u" a@b.uz "_qs);
    EXPECT_EQ(registration.username, u"ali_07"_qs);
    // No display name was typed, so the default is what gets stored.
    EXPECT_EQ(f.settings.text(u"online.name"_qs), qtr("O'yinchi"));

    // The fake is still signing in after the submit above; clearing the old request makes a second
    // one visible.
    f.client.lastRequest.reset();
    f.panel.submitEmail();
    EXPECT_FALSE(f.client.lastRequest) << "nothing while signing in";
    f.client.signingIn = false;
    f.panel.setEmailMode(SignInPanelController::EmailMode::login);
    // The eight-character rule belongs to registration: in login mode a single character is sent
    // as it is.
    f.panel.setPassword(u"x"_qs);
    f.panel.submitEmail();
    ASSERT_TRUE(f.client.lastRequest);
    EXPECT_EQ(std::get<AuthRequest::EmailLogin>(f.client.lastRequest->value).password, u"x"_qs);
}

TEST(AccountCard, ShowsTheAccountAndSendsItsActions)
{
    FakeAccountClient client;
    AccountCardController card(client);
    EXPECT_EQ(card.subtitle(), qtr("Multiplayer uchun"));
    EXPECT_FALSE(card.showsForgetSignIn());
    // A sign-in is stored but no account is there yet: the card offers to forget it and hints that
    // it will be used on going online.
    client.savedSignIn = true;
    EXPECT_TRUE(card.showsForgetSignIn());
    EXPECT_EQ(card.hint(), qtr("Hisobingiz eslab qolingan: O'ynash → Onlayn'ga kirganingizda ulanadi."));

    AccountInfo info = account();
    info.email = u"ali@example.invalid"_qs;
    info.country = u"zz"_qs;
    client.accountValue = info;
    // The account is known while the client isn't connected, so the subtitle speaks of the
    // connection and no longer invites to sign in.
    EXPECT_EQ(card.subtitle(), qtr("Server bilan aloqa yo'q"));
    EXPECT_EQ(card.methodLabel(), u"ali@example.invalid"_qs);
    EXPECT_EQ(card.methodMark(), u"google"_qs);
    // "zz" names no country, so the text falls back to the code itself. The flag still follows
    // from the letters: z is 25 places after a, and U+1F1E6 + 25 = U+1F1FF, taken twice.
    EXPECT_EQ(card.countryText(), u"zz"_qs);
    EXPECT_EQ(card.countryFlag(), u"🇿🇿"_qs);
    EXPECT_EQ(card.usernameText(), qtr("Username tanlanmagan"));
    EXPECT_EQ(card.usernameAction(), qtr("Tanlash"));

    // A guest has no email to show, so the label falls back to the wording for the method.
    client.accountValue = account(AuthMethod::guest);
    client.connected = true;
    EXPECT_EQ(card.subtitle(), qtr("Serverga ulangan"));
    EXPECT_EQ(card.methodLabel(), qtr("Mehmon hisob"));
    EXPECT_FALSE(card.showsUsernameRow());
    EXPECT_EQ(card.countryText(), qtr("Mamlakat tanlanmagan"));
    EXPECT_TRUE(card.countryFlag().isEmpty());

    card.setPickingCountry(true);
    // Applying a country closes the picker by itself; no setPickingCountry(false) is needed.
    card.applyCountry(u"UZ"_qs);
    EXPECT_FALSE(card.pickingCountry());
    card.signOut();
    card.deleteAccount();
    EXPECT_EQ(client.calls, (QStringList{u"setCountry UZ"_qs, u"signOut"_qs, u"deleteAccount"_qs}));
}

// This machine runs no Secret Service: the keychain's failure reaches the account card, which
// says the sign-in will not be kept.
TEST(AccountCard, ShowsWhyTheKeychainKeepsNothing)
{
    // The random service name keeps this run's entries apart from those of other runs.
    KeychainCredentialStore keychain(u"uz.zentavo.tolvera.test."_qs + QUuid::createUuid().toString());
    test::VirtualClock clock;
    OnlineClient online(QUrl(u"ws://127.0.0.1:9"_qs), u"Ali"_qs, OnlineClient::defaultConnectTimeout, keychain, clock);
    OnlineAccountClient client(online);
    // Watching begins before load(), so the failure that load() brings to light is passed on to
    // the card.
    client.watchKeychain(keychain);
    AccountCardController card(client);
    QSignalSpy changed(&card, &AccountCardController::changed);
    EXPECT_TRUE(card.keychainFailure().isEmpty());

    bool loaded = false;
    QCoro::connect(keychain.load(), &keychain, [&] { loaded = true; });
    // Waits in real time with the event loop running; the keychain was not given the virtual
    // clock, so advancing that would not bring its answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }, 60000));
    ASSERT_FALSE(keychain.failure().isEmpty()) << "needs a machine without a Secret Service";
    EXPECT_EQ(card.keychainFailure(), qtr("Kalitlar ombori ishlamayapti: kirish ma'lumotlari saqlanmaydi."));
    EXPECT_GE(changed.size(), 1);

    // The note is worded in the language of the moment, not the one of the failure.
    Settings settings;
    // Uzbek comes last, so the loop leaves the process in that language. Its row carries no text
    // because the expected wording is taken from qtr() after the switch.
    for (const auto& [language, text] :
         {std::pair{AppLanguage::ru, u"Связка ключей недоступна: данные входа не сохраняются."_qs},
          std::pair{AppLanguage::en, u"The keychain isn't available: sign-in details won't be kept."_qs},
          std::pair{AppLanguage::uz, QString()}}) {
        // Cleared in each round, so that every language switch has to announce itself with a
        // signal of its own.
        changed.clear();
        setCurrentAppLanguage(settings, language);
        // Uzbek is shown in the new letters.
        EXPECT_EQ(card.keychainFailure(),
                  text.isEmpty() ? qtr("Kalitlar ombori ishlamayapti: kirish ma'lumotlari saqlanmaydi.") : text);
        EXPECT_GE(changed.size(), 1) << rawValue(language);
    }
}

TEST(ProfileEdit, NameLimitAndWhatTheSaveSends)
{
    FakeAccountClient client;
    AccountInfo info = account();
    info.displayName = u"Abdurashidxon Karimov uly"_qs; // 25 characters
    client.accountValue = info;
    ProfileEditController edit(client);
    edit.appeared();
    // The first word's 13 letters, a space and "Karimo" make 20, the limit; the rest is cut.
    EXPECT_EQ(edit.name(), u"Abdurashidxon Karimo"_qs);
    edit.setName(u"👨‍👩‍👧👨‍👩‍👧👨‍👩‍👧 ali vali karimov xyz"_qs);
    // A family emoji is three people and two joiners, eight UTF-16 units, yet counts as one. Three
    // of them and the 17 characters of " ali vali karimov" make 20, so " xyz" is dropped.
    EXPECT_EQ(edit.name(), u"👨‍👩‍👧👨‍👩‍👧👨‍👩‍👧 ali vali karimov"_qs) << "grapheme clusters count as one";

    // Loads the account's name again over the text typed above. Its shortened form differs from
    // the 25 characters the account holds, so save() sends it as a change.
    edit.appeared();
    edit.save();
    EXPECT_EQ(client.sentDisplayName, u"Abdurashidxon Karimo"_qs);
    EXPECT_FALSE(client.sentAvatar);
    EXPECT_TRUE(edit.waiting());
    EXPECT_FALSE(edit.canSave());

    QSignalSpy dismissed(&edit, &ProfileEditController::dismissRequested);
    client.finishSave(u"refused"_qs);
    // The editor acts on the outcome in a later turn of the event loop, so the checks must come
    // after this. A refusal keeps the editor open.
    QCoreApplication::processEvents();
    EXPECT_FALSE(edit.waiting());
    EXPECT_EQ(edit.errorText(), u"refused"_qs);
    EXPECT_TRUE(dismissed.isEmpty());

    client.accountValue->displayName = u"Ali"_qs;
    // Trimming comes before the comparison: this equals the account's "Ali" and so is no change.
    edit.setName(u"  Ali\t"_qs);
    edit.removeAvatar();
    edit.save();
    EXPECT_FALSE(client.sentDisplayName) << "unchanged name is left out";
    // A blank avatar is a value and asks for removal; an absent one, as in the first save, leaves
    // the picture alone.
    EXPECT_EQ(client.sentAvatar, QString());
    client.finishSave(std::nullopt);
    EXPECT_TRUE(dismissed.isEmpty()) << "the outcome is read once the client's turn is over";
    QCoreApplication::processEvents();
    EXPECT_EQ(dismissed.size(), 1);

    edit.setName(u" \t "_qs);
    EXPECT_FALSE(edit.canSave());
}

TEST(ProfileEdit, PictureErrorsAndTheCrop)
{
    FakeAccountClient client;
    client.accountValue = account();
    client.accountValue->avatar = u"old"_qs;
    ProfileEditController edit(client);
    edit.pickPicture("no picture");
    EXPECT_EQ(edit.errorText(), qtr("Rasmni o'qib bo'lmadi."));
    EXPECT_FALSE(edit.cropping());

    QImage image(1600, 900, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    edit.pickPicture(png);
    EXPECT_TRUE(edit.cropping());
    EXPECT_TRUE(edit.errorText().isEmpty());
    // Cancelling a crop leaves no new avatar behind, so the account's own picture is shown again.
    edit.cancelCrop();
    EXPECT_FALSE(edit.cropping());
    EXPECT_FALSE(edit.newAvatar());
    EXPECT_EQ(edit.shownAvatar(), u"old"_qs);

    edit.removeAvatar();
    EXPECT_TRUE(edit.shownAvatar().isEmpty());
    edit.pickPicture(png);
    ASSERT_TRUE(edit.cropState());
    edit.cropState()->sliderSet(6);
    // Zoom 6 takes a sixth of the shorter side: 900 / 6 = 150. The square stays centred, so x is
    // (1600 - 150) / 2 = 725 and y is (900 - 150) / 2 = 375.
    EXPECT_EQ(edit.cropState()->cropRect(), QRect(725, 375, 150, 150));
    edit.cut();
    ASSERT_TRUE(edit.newAvatar());
    // Tells a cut picture from the blank value left by the removal above, which the cut has to
    // replace.
    EXPECT_FALSE(edit.newAvatar()->isEmpty());
    EXPECT_LE(edit.newAvatar()->size(), 38000);
    EXPECT_FALSE(edit.cropping());
    EXPECT_FALSE(edit.cropState());
}

TEST(ProfileEdit, ChosenFilesAreDecodedOffTheMainThreadAndOnlyPhotosAreTaken)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file object ends with the call, which closes the file and writes out buffered bytes, so
    // pickFile() later reads it whole.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // A drawing that declares a huge canvas: any vector reader would render it for seconds.
    const QString svg = write(u"big.svg"_qs, "<svg xmlns='http://www.w3.org/2000/svg' width='60000' height='60000'>"
                                             "<circle cx='30000' cy='30000' r='29000'/></svg>");
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(image);
    const QString photo = write(u"photo.jpg"_qs, jpeg);

    FakeAccountClient client;
    client.accountValue = account();
    ProfileEditController edit(client);
    edit.pickFile(svg);
    EXPECT_FALSE(edit.cropping()) << "nothing is decoded on the caller's thread";
    // The refusal comes back through the event loop, so it can't be seen until the loop runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !edit.errorText().isEmpty(); }, 30000));
    EXPECT_FALSE(edit.cropping());

    // Two picks in a row: the later one is shown, whatever finishes first.
    edit.pickFile(photo);
    // The event loop doesn't run between these calls, so no result is handled before the last
    // pick. If the drawing's refusal were still taken, its error would show over the photo.
    edit.pickFile(svg);
    edit.pickFile(photo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit.cropping(); }, 30000));
    EXPECT_TRUE(edit.errorText().isEmpty());
    // Gives the two earlier picks time to report after the last one has opened the crop.
    QTest::qWait(50);
    EXPECT_TRUE(edit.errorText().isEmpty()) << "an earlier pick finishing late changes nothing";
}
