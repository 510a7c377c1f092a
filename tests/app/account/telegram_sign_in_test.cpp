/*
 * Tests the Telegram sign-in that runs through a browser page and a callback to a local address.
 * Starting an attempt opens a login URL carrying a state and a redirect_uri; the tests play the
 * browser by fetching that redirect with a query of their own, and the outcome arrives as a
 * succeeded or failed signal. Parsing of the callback and decoding of the login data are also
 * tested directly, without a listener. Time comes from a virtual clock, so the timeout needs no
 * real waiting.
 */
#include "app/account/telegram_sign_in.h"

#include "common/language.h"
#include "provider_fixture.h"
#include "support/virtual_clock.h"

#include <QSignalSpy>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace tolvera;
using tolvera::test::browserGet;
using Fields = TelegramSignIn::Fields;
using Outcome = std::variant<Fields, SignInFailure>;

namespace {

// The clock and browser are declared before signIn because it is built with them, and the spies
// after it because they attach to it. The helpers read the first opened URL, so they are useful
// only once start() has been called.
struct TelegramFixture {
    test::VirtualClock clock;
    test::FakeBrowser browser;
    TelegramSignIn signIn{{u"  https://login.invalid/tg?bot=x "_qs}, browser, clock};
    QSignalSpy succeeded{&signIn, &TelegramSignIn::succeeded};
    QSignalSpy failed{&signIn, &TelegramSignIn::failed};

    QUrlQuery page() const { return QUrlQuery(browser.opened.value(0)); }
    QUrl redirect(const QString& query) const
    {
        // The redirect is a URL inside another URL's query, so it has to be fully decoded before
        // it can be used as an address.
        QUrl url(page().queryItemValue(u"redirect_uri"_qs, QUrl::FullyDecoded));
        url.setQuery(query);
        return url;
    }
    QString state() const { return page().queryItemValue(u"state"_qs); }
    // value(0) gives a default instead of failing when no signal came, so tests assert the count
    // before trusting this.
    SignInFailure failure() const { return failed.value(0).value(0).value<SignInFailure>(); }
};

// Builds the URL-safe form without padding: the two bytes {} become e30 rather than e30=.
QString base64url(const QByteArray& json)
{
    return QString::fromLatin1(json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

TEST(TelegramSignIn, LoginPageCallbackWithThisAttemptsStateGivesTheFields)
{
    TelegramFixture f;
    f.signIn.start();
    ASSERT_EQ(f.browser.opened.size(), 1);
    EXPECT_EQ(f.browser.opened[0].host(), u"login.invalid"_qs);
    // The configured page has a query of its own, bot=x, which must survive the parameters added
    // to it.
    EXPECT_EQ(f.page().queryItemValue(u"bot"_qs), u"x"_qs);
    EXPECT_EQ(f.state().size(), 24);
    EXPECT_EQ(QUrl(f.page().queryItemValue(u"redirect_uri"_qs, QUrl::FullyDecoded)).host(), u"127.0.0.1"_qs);

    // Numbers must come out as plain text, 123456789 without an exponent and 1.5 with its
    // fraction, and the extra field x must be kept.
    const QString d = base64url(R"({"id":123456789,"first_name":"Ali","auth_date":1700000000,"hash":"00ff","x":1.5})");
    EXPECT_TRUE(browserGet(f.redirect(u"state="_qs + f.state() + u"&d="_qs + d)).startsWith("HTTP/1.1 200"));
    ASSERT_EQ(f.succeeded.size(), 1);
    const auto request = f.succeeded[0][0].value<AuthRequest>();
    ASSERT_TRUE(std::holds_alternative<AuthRequest::Telegram>(request.value));
    EXPECT_EQ(std::get<AuthRequest::Telegram>(request.value).fields,
              (Fields{{u"id"_qs, u"123456789"_qs}, {u"first_name"_qs, u"Ali"_qs}, {u"auth_date"_qs, u"1700000000"_qs},
                      {u"hash"_qs, u"00ff"_qs}, {u"x"_qs, u"1.5"_qs}}));
}

TEST(TelegramSignIn, ForgedCallbacksAreRefused)
{
    const QString d = base64url(R"({"id":"1"})");
    // The login data is the same readable one each time, so the state alone, absent, wrong or
    // without a value, causes the refusal.
    for (const QString& query : {u"d="_qs + d, u"state=forged&d="_qs + d, u"state&d="_qs + d}) {
        TelegramFixture f;
        f.signIn.start();
        browserGet(f.redirect(query));
        ASSERT_EQ(f.failed.size(), 1) << qPrintable(query);
        EXPECT_EQ(f.failure(), SignInFailure::failed(u"javob noto'g'ri"_qs));
        EXPECT_TRUE(f.succeeded.isEmpty());
    }

    // Nothing listens before an attempt starts or after it ended.
    TelegramFixture g;
    g.signIn.start();
    // The address is taken while the attempt runs, so it has the right state and port; the empty
    // reply after cancel shows that nothing listens there any more.
    const QUrl redirect = g.redirect(u"state="_qs + g.state() + u"&d="_qs + d);
    g.signIn.cancel();
    EXPECT_TRUE(browserGet(redirect).isEmpty());
    EXPECT_TRUE(g.succeeded.isEmpty());
}

TEST(TelegramSignIn, CallbackTable)
{
    const QString ok = base64url(R"({"id":"7"})");
    struct Row {
        QString query;
        Outcome expected;
    };
    // An error with a value wins over good login data, while an error key without one is ignored.
    // Login data that is absent or has no value is refused.
    const Row rows[] = {
        {u"state=S&error=access_denied&d="_qs + ok, SignInFailure::failed(u"access_denied"_qs)},
        {u"state=S&error&d="_qs + ok, Fields{{u"id"_qs, u"7"_qs}}},
        {u"state=S"_qs, SignInFailure::failed(u"javob noto'g'ri"_qs)},
        {u"state=S&d"_qs, SignInFailure::failed(u"javob noto'g'ri"_qs)},
    };
    for (const Row& row : rows) {
        // This address is only parsed, never contacted; S is the state the callback is expected to
        // carry.
        QUrl url(u"http://127.0.0.1:1/"_qs);
        url.setQuery(row.query);
        EXPECT_EQ(TelegramSignIn::readCallback(url, u"S"_qs), row.expected) << qPrintable(row.query);
    }
}

TEST(TelegramSignIn, LoginDataDecodingWithCaps)
{
    const Outcome unreadable = SignInFailure::failed(u"javob o'qilmadi"_qs);
    const QByteArray json = R"({"a":"?>?","n":"0042"})"; // "?>?" puts "+" and "/" into base64
    // The bytes ?>? become Pz4/ here and Pz4_ in the URL-safe form. The decoder must accept both
    // alphabets, with padding and without.
    const QString standard = QString::fromLatin1(json.toBase64());
    ASSERT_TRUE(standard.contains(u'+') || standard.contains(u'/'));
    const Fields fields{{u"a"_qs, u"?>?"_qs}, {u"n"_qs, u"0042"_qs}};
    EXPECT_EQ(TelegramSignIn::decodeLoginData(standard), Outcome(fields));
    EXPECT_EQ(TelegramSignIn::decodeLoginData(base64url(json)), Outcome(fields));
    // These texts are 2, 7, 8 and 9 bytes long, which leaves out 1, 2, 1 and 0 padding characters.
    for (const char* j : {"{}", "{\"a\":1}", "{\"ab\":1}", "{\"abc\":1}"}) { // every padding length
        const auto outcome = TelegramSignIn::decodeLoginData(base64url(j));
        EXPECT_TRUE(std::holds_alternative<Fields>(outcome)) << j;
    }
    EXPECT_EQ(TelegramSignIn::decodeLoginData(base64url("{}")), Outcome(Fields{}));

    QByteArray many = "{";
    // The loop includes maxFields itself, so the object has one field more than allowed. The comma
    // is written from the second field on.
    for (int i = 0; i <= TelegramSignIn::maxFields; ++i)
        many += (i ? ",\"k" : "\"k") + QByteArray::number(i) + "\":1";
    many += "}";
    // The first three are valid JSON but not objects. Then come a character after the padding
    // (e30= alone would be {}), one outside the alphabet, too many fields, too much data and text
    // that is not ASCII.
    for (const QString& bad : {base64url("[1]"), base64url("\"text\""), base64url("12"), u"e30=A"_qs, u"e3*="_qs,
                               base64url(many), QString(TelegramSignIn::maxDataLength + 4, u'A'), u"ÿÿÿÿ"_qs})
        EXPECT_EQ(TelegramSignIn::decodeLoginData(bad), unreadable) << qPrintable(bad.left(40));
}

TEST(TelegramSignIn, OnlyAnHttpsLoginPageIsConfigured)
{
    EXPECT_TRUE(TelegramSignIn::loginUrl(u"\thttps://login.invalid/a "_qs));
    // Besides blank settings, this refuses other schemes, an address without a host and one that
    // carries a user name and password.
    for (const QString& setting : {u""_qs, u"   "_qs, u"http://login.invalid/"_qs, u"tolvera://x"_qs,
                                   u"https:///nohost"_qs, u"https://user:pw@login.invalid/"_qs}) {
        EXPECT_FALSE(TelegramSignIn::loginUrl(setting)) << qPrintable(setting);
    }
    test::VirtualClock clock;
    test::FakeBrowser browser;
    TelegramSignIn signIn({u"http://login.invalid/"_qs}, browser, clock);
    QSignalSpy failed(&signIn, &TelegramSignIn::failed);
    signIn.start();
    // No event loop runs between start() and this check, so the failure has to be emitted from
    // within start() itself.
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0][0].value<SignInFailure>(), SignInFailure::notConfigured());
    EXPECT_EQ(failed[0][0].value<SignInFailure>().description(SignInProvider::telegram),
              qtr("Telegram bilan kirish hali sozlanmagan: serverga Telegram bot kerak."));
    EXPECT_TRUE(browser.opened.isEmpty());
}

TEST(TelegramSignIn, StalledLoginPageEndsAsCancelled)
{
    TelegramFixture f;
    f.signIn.start();
    // One millisecond short of the limit nothing may happen; the next millisecond reaches it
    // exactly and ends the attempt. It counts as cancelled, not as an error.
    f.clock.advance(TelegramSignIn::redirectTimeout - Millis(1));
    EXPECT_TRUE(f.failed.isEmpty());
    f.clock.advance(Millis(1));
    ASSERT_EQ(f.failed.size(), 1);
    EXPECT_EQ(f.failure(), SignInFailure::cancelled());
    EXPECT_FALSE(f.signIn.isRunning());
}
