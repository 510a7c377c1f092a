/*
 * Signs a user in through the browser with the OAuth authorization code flow and PKCE. Starting
 * opens a loopback listener, sends the browser to the provider and waits; the redirect yields a
 * code, the code is posted to the token endpoint, and the ID token from the reply is passed on in
 * a success signal. One timer covers both waits in turn. Success, failure and cancelling all end
 * in finish, which shuts down the listener, timer and reply and reports one outcome.
 */
#include "app/account/google_sign_in.h"

#include "app/account/browser_launcher.h"
#include "app/account/loopback_redirect_listener.h"
#include "app/account/pkce.h"
#include "app/account/query_items.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace tolvera {

namespace {

// A provider's own error text is shown as it stands, but never at any length.
QString shortDetail(const QString& text)
{
    return text.left(200);
}

} // namespace

GoogleSignIn::GoogleSignIn(GoogleSignInSettings settings, BrowserLauncher& browser, QNetworkAccessManager& network,
                           Clock& clock, QObject* parent)
    : ProviderSignIn(parent), m_settings(std::move(settings)), m_browser(browser), m_network(network),
      m_listener(new LoopbackRedirectListener(this)), m_timer(clock.createTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_listener, &LoopbackRedirectListener::redirected, this, &GoogleSignIn::redirected);
}

GoogleSignIn::~GoogleSignIn()
{
    if (m_reply)
        m_reply->abort();
}

void GoogleSignIn::start()
{
    if (m_running)
        return;
    // Set before the checks, because finish does nothing unless an attempt is running.
    m_running = true;
    m_clientId = ProviderEndpoints::trimmed(m_settings.clientId);
    if (m_clientId.isEmpty() || !ProviderEndpoints::isSecurePage(m_settings.authorizationEndpoint)
        || !ProviderEndpoints::isSecretEndpoint(m_settings.tokenEndpoint)) {
        finish(SignInFailure::notConfigured());
        return;
    }
    // The redirect address is read from the listener, so it has to be listening first.
    if (!m_listener->listen()) {
        finish(SignInFailure::failed(u"oyna ochilmadi"_qs));
        return;
    }
    m_redirectUri = m_listener->redirectUrl().toString();
    // Both are new for each attempt. The browser carries only the challenge made from the
    // verifier; the verifier itself goes out with the code, which lets the provider tie the two
    // requests together.
    m_verifier = Pkce::randomString(Pkce::verifierLength);
    m_state = Pkce::randomString(Pkce::stateLength);

    const QByteArray query = formBody({{u"client_id"_qs, m_clientId},
                                       {u"redirect_uri"_qs, m_redirectUri},
                                       {u"response_type"_qs, u"code"_qs},
                                       {u"scope"_qs, u"openid email profile"_qs},
                                       {u"code_challenge"_qs, Pkce::codeChallenge(m_verifier)},
                                       {u"code_challenge_method"_qs, u"S256"_qs},
                                       {u"state"_qs, m_state},
                                       {u"prompt"_qs, u"select_account"_qs}});
    m_authorizationUrl = m_settings.authorizationEndpoint;
    m_authorizationUrl.setQuery(QString::fromLatin1(query));

    // A browser that never comes back must not keep the port open for ever.
    m_timer->disconnect(this);
    connect(m_timer, &ClockTimer::timeout, this, [this] { finish(SignInFailure::cancelled()); });
    m_timer->start(redirectTimeout);
    if (!m_browser.open(m_authorizationUrl))
        finish(SignInFailure::failed(u"oyna ochilmadi"_qs));
}

void GoogleSignIn::cancel()
{
    if (m_running)
        finish(SignInFailure::cancelled());
}

std::variant<QString, SignInFailure> GoogleSignIn::readCallback(const QUrl& callback, const QString& state)
{
    if (const auto error = firstQueryItem(callback, u"error"_qs); error && error->hasValue) {
        if (error->value == u"access_denied")
            return SignInFailure::cancelled();
        return SignInFailure::failed(shortDetail(error->value));
    }
    const auto given = firstQueryItem(callback, u"state"_qs);
    // The state must come back exactly as sent. An empty expected state is refused too, otherwise
    // an empty value in the callback would match it.
    if (state.isEmpty() || !given || !given->hasValue || given->value != state)
        return SignInFailure::failed(u"javob noto'g'ri"_qs);
    const auto code = firstQueryItem(callback, u"code"_qs);
    if (!code || !code->hasValue)
        return SignInFailure::failed(u"javob noto'g'ri"_qs);
    return code->value;
}

std::variant<QString, SignInFailure> GoogleSignIn::readTokenReply(const QByteArray& body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return SignInFailure::failed(u"javob o'qilmadi"_qs);
    const QJsonObject reply = document.object();
    // A string ID token wins even when the reply also has error members.
    if (const QJsonValue token = reply.value(u"id_token"); token.isString())
        return token.toString();
    // The description is preferred, being the text meant for people; the bare error code is the
    // fallback.
    for (const auto key : {u"error_description", u"error"}) {
        if (const QJsonValue text = reply.value(key); text.isString())
            return SignInFailure::failed(shortDetail(text.toString()));
    }
    return SignInFailure::failed(u"token yo'q"_qs);
}

QByteArray GoogleSignIn::formBody(const QList<std::pair<QString, QString>>& fields)
{
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        // Names and values are both encoded, so an & or = inside one cannot split a field; the
        // scope above becomes openid%20email%20profile. The result is plain ASCII and serves both
        // as URL query and as form body.
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

void GoogleSignIn::redirected(const QUrl& url)
{
    if (!m_running)
        return;
    auto code = readCallback(url, m_state);
    if (auto* failure = std::get_if<SignInFailure>(&code)) {
        finish(*failure);
        return;
    }
    exchange(std::get<QString>(code));
}

void GoogleSignIn::exchange(const QString& code)
{
    QNetworkRequest request(m_settings.tokenEndpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/x-www-form-urlencoded"_qs);
    // The code and verifier go only to the configured endpoint, never on to a redirect target.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // OAuth expects the same redirect address here as in the first request, which is why it was
    // stored.
    const QByteArray body = formBody({{u"code"_qs, code},
                                      {u"client_id"_qs, m_clientId},
                                      {u"code_verifier"_qs, m_verifier},
                                      {u"redirect_uri"_qs, m_redirectUri},
                                      {u"grant_type"_qs, u"authorization_code"_qs}});
    m_reply = m_network.post(request, body);
    connect(m_reply, &QNetworkReply::finished, this, &GoogleSignIn::tokenReplyFinished);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received > maxTokenReplyBytes)
            finish(SignInFailure::failed(u"javob o'qilmadi"_qs));
    });
    // The timer still holds the cancel handler from the browser wait. Left connected, it would run
    // first and report a slow token reply as cancelled.
    m_timer->disconnect(this);
    connect(m_timer, &ClockTimer::timeout, this, [this] { finish(SignInFailure::failed(u"javob kelmadi"_qs)); });
    m_timer->start(tokenTimeout);
}

void GoogleSignIn::tokenReplyFinished()
{
    if (!m_running || !m_reply)
        return;
    QNetworkReply* reply = m_reply;
    const QNetworkReply::NetworkError error = reply->error();
    // Qt numbers network and proxy errors below ContentAccessDenied and HTTP-level ones from there
    // on. A reply with status 400 therefore still reaches the parser, since its JSON body can name
    // the reason.
    const bool transportFailure = error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
    if (transportFailure) {
        finish(SignInFailure::failed(shortDetail(reply->errorString())));
        return;
    }
    finish(readTokenReply(reply->read(maxTokenReplyBytes + 1)));
}

void GoogleSignIn::finish(std::variant<QString, SignInFailure> outcome)
{
    if (!m_running)
        return;
    m_running = false;
    m_timer->stop();
    m_listener->close();
    if (m_reply) {
        // Disconnected first, since abort makes a running reply emit finished. Deletion is
        // deferred because this may be running inside one of the reply's own signals.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    m_verifier.clear();
    m_state.clear();
    // Signalled last, with the attempt already closed, so a handler that asks for a new start is
    // not turned away.
    if (auto* token = std::get_if<QString>(&outcome))
        emit succeeded(AuthRequest(AuthRequest::Google{*token}));
    else
        emit failed(std::get<SignInFailure>(outcome));
}

} // namespace tolvera

#include "moc_google_sign_in.cpp"
