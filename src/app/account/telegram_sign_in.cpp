/*
 * Signs in through a web page in the user's browser that redirects to a local listener. start()
 * opens the listener, adds its address and a random state to the page's URL, and launches the
 * browser. The redirect goes through readCallback() and decodeLoginData(), which turn it into text
 * fields or a failure. Success, error, cancel and timeout all end in finish(), which reports once
 * per attempt and leaves the object ready for another start().
 */
#include "app/account/telegram_sign_in.h"

#include "app/account/browser_launcher.h"
#include "app/account/loopback_redirect_listener.h"
#include "app/account/pkce.h"
#include "app/account/query_items.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <cmath>

namespace tolvera {

namespace {

// Flattens a JSON value to text, as the fields hold only strings.
QString memberText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Whole numbers below 2^53 in size are exact in a double and print as plain digits, so
        // 1700000000 does not turn into exponent form. Others get up to 17 significant digits,
        // enough to read the same double back; 1.5 stays "1.5".
        if (std::trunc(number) == number && std::abs(number) < 9007199254740992.0)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 17);
    }
    if (value.isBool())
        return value.toBool() ? u"true"_qs : u"false"_qs;
    if (value.isNull())
        return u"null"_qs;
    // Only arrays and objects are left here; they become compact JSON.
    const QJsonDocument nested = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return QString::fromUtf8(nested.toJson(QJsonDocument::Compact));
}

} // namespace

TelegramSignIn::TelegramSignIn(TelegramSignInSettings settings, BrowserLauncher& browser, Clock& clock,
                               QObject* parent)
    : ProviderSignIn(parent), m_settings(std::move(settings)), m_browser(browser),
      m_listener(new LoopbackRedirectListener(this)), m_timer(clock.createTimer(this))
{
    m_timer->setSingleShot(true);
    // Running out of time counts as a cancel, so a user who simply closed the browser page sees no
    // error.
    connect(m_timer, &ClockTimer::timeout, this, [this] { finish(SignInFailure::cancelled()); });
    connect(m_listener, &LoopbackRedirectListener::redirected, this, &TelegramSignIn::redirected);
}

std::optional<QUrl> TelegramSignIn::loginUrl(const QString& setting)
{
    const QString text = ProviderEndpoints::trimmed(setting);
    if (text.isEmpty())
        return std::nullopt;
    // Strict parsing refuses a malformed setting instead of repairing it; start() reports any
    // refusal here as not configured.
    const QUrl url(text, QUrl::StrictMode);
    if (!ProviderEndpoints::isSecurePage(url))
        return std::nullopt;
    return url;
}

void TelegramSignIn::start()
{
    if (m_running)
        return;
    // Set before the first check, because finish() ignores calls while nothing is running and the
    // early failures below would be lost.
    m_running = true;
    const auto page = loginUrl(m_settings.loginUrl);
    if (!page) {
        finish(SignInFailure::notConfigured());
        return;
    }
    // Opened before the browser, so the page is never given a return address nobody listens on.
    if (!m_listener->listen()) {
        finish(SignInFailure::failed(u"oyna ochilmadi"_qs));
        return;
    }
    m_state = Pkce::randomString(Pkce::stateLength);
    m_pageUrl = *page;
    QUrlQuery query(m_pageUrl);
    // Items of these names already in the configured URL are removed, so the page gets one of
    // each, ours. Its other query items stay.
    query.removeAllQueryItems(u"redirect_uri"_qs);
    query.removeAllQueryItems(u"state"_qs);
    query.addQueryItem(u"redirect_uri"_qs, m_listener->redirectUrl().toString());
    query.addQueryItem(u"state"_qs, m_state);
    m_pageUrl.setQuery(query);
    // Started before the launch, so that a failed launch goes through finish() and stops it again.
    m_timer->start(redirectTimeout);
    if (!m_browser.open(m_pageUrl))
        finish(SignInFailure::failed(u"oyna ochilmadi"_qs));
}

void TelegramSignIn::cancel()
{
    if (m_running)
        finish(SignInFailure::cancelled());
}

std::variant<TelegramSignIn::Fields, SignInFailure> TelegramSignIn::readCallback(const QUrl& callback,
                                                                                  const QString& state)
{
    const auto given = firstQueryItem(callback, u"state"_qs);
    // The state is compared before anything else is read, so a callback that does not belong to
    // this attempt cannot even supply an error text. An empty expected state matches nothing.
    if (state.isEmpty() || !given || !given->hasValue || given->value != state)
        return SignInFailure::failed(u"javob noto'g'ri"_qs);
    // A bare "error" without "=" is passed over. The text is cut to 200 characters, as it ends up
    // in the panel's error line.
    if (const auto error = firstQueryItem(callback, u"error"_qs); error && error->hasValue)
        return SignInFailure::failed(error->value.left(200));
    const auto data = firstQueryItem(callback, u"d"_qs);
    if (!data || !data->hasValue)
        return SignInFailure::failed(u"javob noto'g'ri"_qs);
    return decodeLoginData(data->value);
}

std::variant<TelegramSignIn::Fields, SignInFailure> TelegramSignIn::decodeLoginData(const QString& data)
{
    const SignInFailure unreadable = SignInFailure::failed(u"javob o'qilmadi"_qs);
    // The length is limited before any decoding work is done; exactly maxDataLength characters
    // still pass.
    if (data.size() > maxDataLength)
        return unreadable;
    QString base64 = data;
    // Accepts both base64 alphabets by mapping the URL one to the standard one, then restores
    // dropped padding: 10 characters get two "=" to reach 12.
    base64.replace(u'-', u'+').replace(u'_', u'/');
    while (base64.size() % 4 != 0)
        base64.append(u'=');
    for (const QChar c : base64) {
        // Checked before toLatin1(), which cannot represent every character.
        if (c.unicode() > 0x7f)
            return unreadable;
    }
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return unreadable;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(decoded.decoded, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return unreadable;
    const QJsonObject object = document.object();
    if (object.size() > maxFields)
        return unreadable;
    Fields fields;
    for (auto it = object.begin(); it != object.end(); ++it)
        fields.insert(it.key(), memberText(it.value()));
    return fields;
}

void TelegramSignIn::redirected(const QUrl& url)
{
    // A redirect after the attempt has ended is ignored. The state is compared before finish()
    // clears it.
    if (m_running)
        finish(readCallback(url, m_state));
}

void TelegramSignIn::finish(std::variant<Fields, SignInFailure> outcome)
{
    if (!m_running)
        return;
    // Everything is reset before the signal goes out, so a handler may call start() again, and a
    // second finish() for the same attempt does nothing.
    m_running = false;
    m_timer->stop();
    m_listener->close();
    m_state.clear();
    if (auto* fields = std::get_if<Fields>(&outcome))
        emit succeeded(AuthRequest(AuthRequest::Telegram{*fields}));
    else
        emit failed(std::get<SignInFailure>(outcome));
}

} // namespace tolvera

#include "moc_telegram_sign_in.cpp"
