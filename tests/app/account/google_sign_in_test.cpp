/*
 * Runs the Google sign-in against a fake browser, a local token endpoint and a virtual clock.
 * start() opens the provider's page, the test then plays the browser and requests the redirect
 * address with a code, and the sign-in trades that code for an ID token. An attempt ends in
 * succeeded or failed, which the fixture's spies record. The two parsing steps, the redirect's
 * query and the token reply, are also tested alone with tables. The last test covers the random
 * texts and challenges that tie the page to the token request.
 */
#include "app/account/google_sign_in.h"

#include "app/account/pkce.h"
#include "common/language.h"
#include "provider_fixture.h"
#include "support/virtual_clock.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace tolvera;
using tolvera::test::browserGet;

namespace {

// The order of the members matters: signIn is given the browser, network and clock, so they are
// built before it and destroyed after it, and the spies attach to it last. The endpoint is already
// listening when its address is read. The blanks around the client id are there to be trimmed.
struct GoogleFixture {
    test::VirtualClock clock;
    test::FakeBrowser browser;
    test::TokenEndpoint endpoint;
    QNetworkAccessManager network;
    GoogleSignIn signIn{{u" \tclient-1.apps \t"_qs, QUrl(u"https://auth.invalid/o/oauth2/v2/auth"_qs), endpoint.url()},
                        browser, network, clock};
    QSignalSpy succeeded{&signIn, &GoogleSignIn::succeeded};
    QSignalSpy failed{&signIn, &GoogleSignIn::failed};

    // value(0) gives an empty URL when no page was opened, so a failed start shows up as a failed
    // check and not as a crash.
    QUrlQuery page() const { return QUrlQuery(browser.opened.value(0)); }
    QUrl redirect(const QString& query) const
    {
        // The redirect address, port included, is known only from the opened page, where it is
        // percent-encoded inside the query. Only its query is replaced.
        QUrl url(page().queryItemValue(u"redirect_uri"_qs, QUrl::FullyDecoded));
        url.setQuery(query);
        return url;
    }
    QString state() const { return page().queryItemValue(u"state"_qs); }
    // Without a recorded signal this is a default-made value, so tests check the spy's count
    // first.
    SignInFailure failure() const { return failed.value(0).value(0).value<SignInFailure>(); }
};

// The answer may have come while the test's browser was still reading the page.
bool signalled(QSignalSpy& spy)
{
    return !spy.isEmpty() || spy.wait(5000);
}

QMap<QString, QString> form(const QByteArray& request)
{
    QMap<QString, QString> fields;
    // The endpoint stores whole requests, so the body starts after the blank line, 4 bytes past
    // its beginning.
    const QByteArray body = request.mid(request.indexOf("\r\n\r\n") + 4);
    for (const QByteArray& pair : body.split('&'))
        fields.insert(QUrl::fromPercentEncoding(pair.left(pair.indexOf('='))),
                      QUrl::fromPercentEncoding(pair.mid(pair.indexOf('=') + 1)));
    return fields;
}

} // namespace

TEST(GoogleSignIn, CodeFlowEndsWithTheIdTokenOnly)
{
    GoogleFixture f;
    f.endpoint.status = 400; // the reply body alone decides
    f.signIn.start();
    ASSERT_EQ(f.browser.opened.size(), 1);
    const QUrlQuery page = f.page();
    EXPECT_EQ(page.queryItemValue(u"client_id"_qs), u"client-1.apps"_qs);
    EXPECT_EQ(page.queryItemValue(u"response_type"_qs), u"code"_qs);
    EXPECT_EQ(page.queryItemValue(u"scope"_qs, QUrl::FullyDecoded), u"openid email profile"_qs);
    EXPECT_EQ(page.queryItemValue(u"code_challenge_method"_qs), u"S256"_qs);
    EXPECT_EQ(page.queryItemValue(u"prompt"_qs), u"select_account"_qs);
    EXPECT_EQ(f.state().size(), 24);
    const QString challenge = page.queryItemValue(u"code_challenge"_qs);
    // A SHA-256 digest has 32 bytes, or 256 bits; at 6 bits a character and without padding that
    // makes 43.
    EXPECT_EQ(challenge.size(), 43);
    const QUrl redirectUri(page.queryItemValue(u"redirect_uri"_qs, QUrl::FullyDecoded));
    EXPECT_EQ(redirectUri.host(), u"127.0.0.1"_qs);
    EXPECT_EQ(redirectUri.path(), u"/"_qs);

    // The browser asks for the icon first; that does not end the attempt.
    EXPECT_TRUE(browserGet(f.redirect({}).resolved(QUrl(u"/favicon.ico"_qs))).startsWith("HTTP/1.1 404"));
    // The code holds a bare "+" and an encoded one, and both mean a plus sign: 4/a+b+c. The token
    // request must encode them all, giving 4%2Fa%2Bb%2Bc, because form bodies read a bare "+" as a
    // space.
    const QByteArray answer = browserGet(f.redirect(u"state="_qs + f.state() + u"&code=4/a+b%2Bc"_qs));
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200")) << answer.constData();
    ASSERT_TRUE(signalled(f.succeeded));
    const auto request = f.succeeded.value(0).value(0).value<AuthRequest>();
    ASSERT_TRUE(std::holds_alternative<AuthRequest::Google>(request.value));
    EXPECT_EQ(std::get<AuthRequest::Google>(request.value).idToken, u"id-token-1"_qs);

    ASSERT_EQ(f.endpoint.requests.size(), 1);
    const QByteArray raw = f.endpoint.requests[0];
    EXPECT_TRUE(raw.contains("code=4%2Fa%2Bb%2Bc&")) << "a \"+\" must not reach the server as a space";
    EXPECT_TRUE(raw.toLower().contains("content-type: application/x-www-form-urlencoded"));
    const auto fields = form(raw);
    EXPECT_EQ(fields.value(u"client_id"_qs), u"client-1.apps"_qs);
    EXPECT_EQ(fields.value(u"grant_type"_qs), u"authorization_code"_qs);
    // The provider compares this with the address the page was opened with, so the two must be the
    // same text.
    EXPECT_EQ(fields.value(u"redirect_uri"_qs), redirectUri.toString());
    EXPECT_EQ(fields.value(u"code_verifier"_qs).size(), 64);
    // Hashing the verifier sent now must give the challenge shown on the page earlier, which
    // proves that both came from the same attempt.
    EXPECT_EQ(Pkce::codeChallenge(fields.value(u"code_verifier"_qs)), challenge);
    EXPECT_FALSE(fields.contains(u"client_secret"_qs));
    EXPECT_TRUE(browserGet(f.redirect(u"state=x&code=y"_qs)).isEmpty()) << "the listener is one-shot";
}

TEST(GoogleSignIn, CallbackTable)
{
    const QString s = u"S"_qs;
    struct Case {
        const char* query;
        std::variant<QString, SignInFailure> expected;
    };
    // The rows fix the order of the rules. An error with a value wins over a code, while a bare
    // "error" is ignored. Of repeated states the first counts, so S then T passes and T then S
    // does not. "code=" is an empty code and is returned, but "code" without "=" counts as
    // missing.
    const Case cases[] = {
        {"error=access_denied&state=S&code=c", SignInFailure::cancelled()},
        {"error=server_error&state=S&code=c", SignInFailure::failed(u"server_error"_qs)},
        {"error&state=S&code=c", u"c"_qs},
        {"state=S&code=", u""_qs},
        {"state=S&state=T&code=c", u"c"_qs},
        {"state=T&state=S&code=c", SignInFailure::failed(u"javob noto'g'ri"_qs)},
        {"state&code=c", SignInFailure::failed(u"javob noto'g'ri"_qs)},
        {"code=c", SignInFailure::failed(u"javob noto'g'ri"_qs)},
        {"state=S", SignInFailure::failed(u"javob noto'g'ri"_qs)},
        {"state=S&code", SignInFailure::failed(u"javob noto'g'ri"_qs)},
        {"", SignInFailure::failed(u"javob noto'g'ri"_qs)},
    };
    for (const Case& c : cases) {
        QUrl url(u"http://127.0.0.1:1/"_qs);
        url.setQuery(QString::fromLatin1(c.query));
        EXPECT_EQ(GoogleSignIn::readCallback(url, s), c.expected) << c.query;
    }
    // An empty expected state must not match an empty one in the address, or a redirect without
    // any state could pass.
    EXPECT_EQ(GoogleSignIn::readCallback(QUrl(u"http://127.0.0.1:1/?state=&code=c"_qs), QString()),
              (std::variant<QString, SignInFailure>(SignInFailure::failed(u"javob noto'g'ri"_qs))));
}

TEST(GoogleSignIn, TokenReplyTable)
{
    using R = std::variant<QString, SignInFailure>;
    // A token wins even when an error stands beside it. Without one, the description is preferred
    // to the bare error code, and a token that isn't a string counts as absent.
    EXPECT_EQ(GoogleSignIn::readTokenReply(R"({"id_token":"t","error":"x"})"), R(u"t"_qs));
    EXPECT_EQ(GoogleSignIn::readTokenReply(R"({"error":"invalid_grant"})"), R(SignInFailure::failed(u"invalid_grant"_qs)));
    EXPECT_EQ(GoogleSignIn::readTokenReply(R"({"error":"e","error_description":"Bad code"})"),
              R(SignInFailure::failed(u"Bad code"_qs)));
    EXPECT_EQ(GoogleSignIn::readTokenReply(R"({"id_token":5})"), R(SignInFailure::failed(u"token yo'q"_qs)));
    // The last text is valid JSON, but only an object can be read as a reply.
    for (const char* unreadable : {"[]", "<html>oops</html>", "", "\"t\""})
        EXPECT_EQ(GoogleSignIn::readTokenReply(unreadable), R(SignInFailure::failed(u"javob o'qilmadi"_qs))) << unreadable;
}

TEST(GoogleSignIn, ErrorAnswersFromTheEndpointFailWithTheirText)
{
    GoogleFixture f;
    f.endpoint.status = 400;
    f.endpoint.body = R"({"error":"invalid_grant","error_description":"Code was already redeemed."})";
    f.signIn.start();
    // The answer to the browser is not used here; the call matters because it delivers the code
    // and so sets off the token request.
    browserGet(f.redirect(u"state="_qs + f.state() + u"&code=c"_qs));
    ASSERT_TRUE(signalled(f.failed));
    EXPECT_EQ(f.failure(), SignInFailure::failed(u"Code was already redeemed."_qs));
    EXPECT_TRUE(f.succeeded.isEmpty());
}

TEST(GoogleSignIn, WrongStateEndsWithoutAskingForTokens)
{
    GoogleFixture f;
    f.signIn.start();
    browserGet(f.redirect(u"state=forged&code=c"_qs));
    // No waiting is needed: browserGet() runs the event loop, and a wrong state fails while the
    // redirect is being handled, before any token request.
    ASSERT_EQ(f.failed.size(), 1);
    EXPECT_EQ(f.failure(), SignInFailure::failed(u"javob noto'g'ri"_qs));
    EXPECT_TRUE(f.endpoint.requests.isEmpty());
}

TEST(GoogleSignIn, UserCancelAndProviderRefusalShowNothing)
{
    GoogleFixture f;
    f.signIn.start();
    const QUrl redirect = f.redirect(u"state=x"_qs);
    f.signIn.cancel();
    ASSERT_EQ(f.failed.size(), 1);
    EXPECT_EQ(f.failure(), SignInFailure::cancelled());
    // A cancelled attempt has no description, so there is no message to show to someone who
    // stopped it on purpose.
    EXPECT_FALSE(f.failure().description(SignInProvider::google));
    EXPECT_TRUE(browserGet(redirect).isEmpty()) << "a cancelled attempt stops listening";

    GoogleFixture g;
    g.signIn.start();
    // A refusal on the provider's page ends just as the user's own cancel does.
    browserGet(g.redirect(u"error=access_denied&state="_qs + g.state()));
    ASSERT_EQ(g.failed.size(), 1);
    EXPECT_EQ(g.failure(), SignInFailure::cancelled());
}

TEST(GoogleSignIn, StalledProviderTimesOutOnTheClock)
{
    GoogleFixture f;
    f.endpoint.stalled = true;
    f.signIn.start();
    browserGet(f.redirect(u"state="_qs + f.state() + u"&code=c"_qs));
    (void)QTest::qWaitFor([&] { return !f.endpoint.requests.isEmpty(); }, 30000);
    // The request travels over a real socket in real time, while the timeout runs on the virtual
    // clock. The request must have arrived before the clock is moved, or the test would time a
    // different step.
    ASSERT_EQ(f.endpoint.requests.size(), 1);
    // One millisecond short of the limit nothing may happen; the next one ends the attempt.
    f.clock.advance(GoogleSignIn::tokenTimeout - Millis(1));
    EXPECT_TRUE(f.failed.isEmpty());
    f.clock.advance(Millis(1));
    ASSERT_EQ(f.failed.size(), 1);
    EXPECT_EQ(f.failure(), SignInFailure::failed(u"javob kelmadi"_qs));

    GoogleFixture g;
    g.signIn.start();
    // Nobody came back from the browser, so running out of time here counts as a cancel and not as
    // a failure.
    g.clock.advance(GoogleSignIn::redirectTimeout);
    ASSERT_EQ(g.failed.size(), 1);
    EXPECT_EQ(g.failure(), SignInFailure::cancelled());
}

TEST(GoogleSignIn, UnconfiguredOrBrowserlessAttemptsFailAtOnce)
{
    struct Case {
        QString clientId;
        QUrl auth;
        QUrl token;
    };
    const QUrl auth(u"https://auth.invalid/o/oauth2/v2/auth"_qs);
    const QUrl token(u"https://auth.invalid/token"_qs);
    // A client id that is empty or only blanks leaves the sign-in unconfigured, and so does a
    // plain http address for either the page or the tokens. The fixture's own endpoint is plain
    // http too but works, as it is on 127.0.0.1.
    for (const Case& c : {Case{u" \t "_qs, auth, token}, Case{QString(), auth, token},
                          Case{u"id"_qs, QUrl(u"http://auth.invalid/auth"_qs), token},
                          Case{u"id"_qs, auth, QUrl(u"http://auth.invalid/token"_qs)}}) {
        test::VirtualClock clock;
        test::FakeBrowser browser;
        QNetworkAccessManager network;
        GoogleSignIn signIn({c.clientId, c.auth, c.token}, browser, network, clock);
        QSignalSpy failed(&signIn, &GoogleSignIn::failed);
        signIn.start();
        // The failure arrives inside start(), before the event loop runs, and no page has been
        // opened.
        ASSERT_EQ(failed.size(), 1);
        EXPECT_EQ(failed[0][0].value<SignInFailure>(), SignInFailure::notConfigured());
        EXPECT_TRUE(browser.opened.isEmpty());
    }

    GoogleFixture f;
    // The fake browser still records the page but reports that it could not open it, which must
    // end the attempt at once instead of waiting for a redirect.
    f.browser.works = false;
    f.signIn.start();
    ASSERT_EQ(f.failed.size(), 1);
    EXPECT_EQ(f.failure(), SignInFailure::failed(u"oyna ochilmadi"_qs));
    EXPECT_EQ(f.failure().description(SignInProvider::google), qtr("Google bilan kirib bo'lmadi: {0}", u"oyna ochilmadi"_qs));
}

TEST(Pkce, RandomTextsAndChallenge)
{
    const QString a = Pkce::randomString(64);
    EXPECT_EQ(a.size(), 64);
    // Two draws of 64 characters being equal is too unlikely to matter, so a match means the text
    // isn't random.
    EXPECT_NE(a, Pkce::randomString(64));
    for (const QChar c : a)
        EXPECT_TRUE(Pkce::alphabet.contains(c));
    // RFC 7636, appendix B.
    EXPECT_EQ(Pkce::codeChallenge(u"dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"_qs),
              u"E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"_qs);
}
