/*
 * Reads the build's provider settings and holds the text and address checks applied to sign-in
 * input.
 */
#include "app/account/provider_settings.h"

#include "app/account/account_build_config.h"

#include <QHostAddress>

namespace tolvera {

GoogleSignInSettings GoogleSignInSettings::fromBuild()
{
    return {QString::fromUtf8(TOLVERA_GOOGLE_CLIENT_ID), QUrl(QString::fromUtf8(TOLVERA_GOOGLE_AUTH_ENDPOINT)),
            QUrl(QString::fromUtf8(TOLVERA_GOOGLE_TOKEN_ENDPOINT))};
}

TelegramSignInSettings TelegramSignInSettings::fromBuild()
{
    return {QString::fromUtf8(TOLVERA_TELEGRAM_LOGIN_URL)};
}

QString ProviderEndpoints::trimmed(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Separator_Space also covers the no-break space, but not line breaks: " Ali\n" becomes
    // "Ali\n".
    auto blank = [&](qsizetype i) { return text[i] == u'\t' || text[i].category() == QChar::Separator_Space; };
    while (begin < end && blank(begin))
        ++begin;
    while (end > begin && blank(end - 1))
        --end;
    return text.mid(begin, end - begin);
}

bool ProviderEndpoints::isSecurePage(const QUrl& url)
{
    return url.isValid() && url.scheme() == u"https" && !url.host().isEmpty() && url.userInfo().isEmpty();
}

bool ProviderEndpoints::isSecretEndpoint(const QUrl& url)
{
    if (isSecurePage(url))
        return true;
    return url.isValid() && url.scheme() == u"http" && url.userInfo().isEmpty()
        && QHostAddress(url.host()).isLoopback();
}

} // namespace tolvera
