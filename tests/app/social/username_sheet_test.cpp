/*
 * Drives the user name sheet's controller with a real client and server, without any screen. A
 * save either ends on the spot, with the rule's text or with done for an unchanged name, or goes
 * through the client and ends on the server's answer or the client's time-out. The tests follow
 * these paths in the required and the optional mode.
 */
#include "app/social/username_sheet_controller.h"
#include "common/language.h"
#include "common/text.h"
#include "protocol/usernames.h"
#include "social_test_support.h"

#include <QSignalSpy>

namespace tolvera::test {
namespace {

class UsernameSheetTest : public SocialServerTest {
protected:
    // The client and the mode are in place before didAppear opens the sheet. Tests keep the sheet
    // in a local, so it is gone before TearDown destroys the client.
    std::unique_ptr<UsernameSheetController> sheetFor(OnlineClient* client, bool required)
    {
        auto sheet = std::make_unique<UsernameSheetController>();
        sheet->setClient(client);
        sheet->setRequired(required);
        sheet->didAppear();
        return sheet;
    }
    [[nodiscard]] static QString ruleText() { return qstr(Localizer::translate(stdstr(Usernames::rule))); }
};

TEST_F(UsernameSheetTest, RequiredModeChoosesANameOrSignsOut)
{
    Player& nameless = registered(QStringLiteral("Nameless"), {});
    auto sheet = sheetFor(nameless, true);
    QSignalSpy done(sheet.get(), &UsernameSheetController::done);
    EXPECT_TRUE(sheet->username().isEmpty());
    EXPECT_FALSE(sheet->canSave());
    sheet->cancel(); // no cancelling a required sheet
    EXPECT_TRUE(done.isEmpty());

    // Too short, a leading digit, a hyphen, and 21 letters: each is refused inside save(), so the
    // error is there without a wait and the client has nothing under way.
    for (const QString& typed : {QStringLiteral("ab"), QStringLiteral("1abc"), QStringLiteral("abc-def"),
                                 QString(21, u'a')}) {
        sheet->setUsername(typed);
        sheet->save();
        EXPECT_EQ(sheet->errorText(), ruleText()) << typed.toStdString();
        EXPECT_FALSE(nameless->isSavingUsername());
    }

    // One leading "@" and surrounding blanks go; the letter case stays.
    sheet->setUsername(QStringLiteral("  @New_Name "));
    sheet->save();
    EXPECT_TRUE(sheet->errorText().isEmpty());
    // The event loop has not run since save(), so the answer cannot have arrived yet.
    EXPECT_TRUE(sheet->isSaving());
    EXPECT_FALSE(sheet->canSave());
    ASSERT_TRUE(waitFor([&] { return done.size() == 1; }));
    EXPECT_EQ(nameless->account()->username, QStringLiteral("New_Name"));
    EXPECT_FALSE(sheet->isSaving());

    Player& other = registered(QStringLiteral("Other"), {});
    auto leaving = sheetFor(other, true);
    leaving->signOut();
    // The account goes within signOut() itself, so no wait is needed.
    EXPECT_FALSE(other->account());
}

TEST_F(UsernameSheetTest, OptionalModeStartsFromTheCurrentName)
{
    Player& alice = registered(QStringLiteral("Alice"), QStringLiteral("alice"));
    // Bob is there just to hold the name that Alice asks for below.
    registered(QStringLiteral("Bob"), QStringLiteral("bob"));
    auto sheet = sheetFor(alice, false);
    // The count runs through the whole test: 1 after the unchanged save, still 1 after the
    // refusal, 2 after the new letter case, 3 after cancel.
    QSignalSpy done(sheet.get(), &UsernameSheetController::done);
    EXPECT_EQ(sheet->username(), QStringLiteral("alice"));
    EXPECT_EQ(sheet->explanation(),
              qtr("Do'stlaringiz sizni shu nom orqali topadi. Uni istalgan payt o'zgartirishingiz mumkin."));

    // Unchanged: done, nothing sent.
    sheet->save();
    EXPECT_EQ(done.size(), 1);
    EXPECT_FALSE(alice->isSavingUsername());

    // A name someone else holds: the server's refusal shows in place and the sheet stays.
    sheet->setUsername(QStringLiteral("BOB"));
    sheet->save();
    // "BOB" is refused because of "bob": letter case does not make a name free.
    ASSERT_TRUE(waitFor([&] { return !sheet->isSaving(); }));
    EXPECT_FALSE(sheet->errorText().isEmpty());
    EXPECT_EQ(sheet->errorText(), *alice->usernameError());
    EXPECT_EQ(done.size(), 1);

    // Another letter case of one's own name is a change, and is sent.
    sheet->setUsername(QStringLiteral("Alice"));
    sheet->save();
    ASSERT_TRUE(waitFor([&] { return done.size() == 2; }));
    EXPECT_EQ(alice->account()->username, QStringLiteral("Alice"));
    EXPECT_TRUE(sheet->errorText().isEmpty());

    // Unlike in the required mode, cancel closes the sheet here.
    sheet->cancel();
    EXPECT_EQ(done.size(), 3);
}

TEST_F(UsernameSheetTest, NoAnswerEndsTheSaveWithTheClientsTimeOut)
{
    Player& alice = registered(QStringLiteral("Alice"), QStringLiteral("alice"));
    auto sheet = sheetFor(alice, false);
    ServerFaults faults;
    faults.silent = true;
    // Silenced after the sign-in, since registered() waits for the server's answers.
    server.setFaults(faults);
    sheet->setUsername(QStringLiteral("alice_2"));
    sheet->save();
    EXPECT_TRUE(sheet->isSaving());
    // The watchdog fires inside advance(), so the checks follow without a wait.
    clock.advance(OnlineClient::saveWatchdog);
    EXPECT_FALSE(sheet->isSaving());
    EXPECT_EQ(sheet->errorText(), qtr("Server javob bermadi. Keyinroq urinib ko'ring."));
}

} // namespace
} // namespace tolvera::test
