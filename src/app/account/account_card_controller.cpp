/*
 * Turns the client's optional account and connection state into the strings and flags the account
 * card shows. The getters that describe the account ask the client afresh on each call and fall
 * back to an empty string or a prompt when there is no account, so they hold no copy that could go
 * stale. The only state kept here is whether the country picker is open. Client changes and picker
 * changes both reach the view through the one changed() signal.
 */
#include "app/account/account_card_controller.h"

#include "app/rules/country_list.h"
#include "common/language.h"
#include "protocol/country_codes.h"

namespace tolvera {

AccountCardController::AccountCardController(AccountClient& client, QObject* parent)
    : QObject(parent), m_client(client)
{
    // Forwarding signal to signal is enough because every property names changed() as its
    // notifier, so one client change makes the view read all of them again.
    connect(&m_client, &AccountClient::stateChanged, this, &AccountCardController::changed);
}

QString AccountCardController::subtitle() const
{
    if (!hasAccount())
        return qtr("Multiplayer uchun");
    return m_client.isConnected() ? qtr("Serverga ulangan") : qtr("Server bilan aloqa yo'q");
}

QString AccountCardController::hint() const
{
    if (hasAccount())
        return {};
    if (m_client.hasSavedSignIn())
        return qtr("Hisobingiz eslab qolingan: O'ynash → Onlayn'ga kirganingizda ulanadi.");
    return qtr("Hali kirmagansiz. O'ynash → Onlayn o'ynash bo'limida Google, Telegram, email yoki mehmon sifatida kiring.");
}

QString AccountCardController::displayName() const
{
    const auto account = m_client.account();
    return account ? account->displayName : QString();
}

QString AccountCardController::avatar() const
{
    const auto account = m_client.account();
    return account ? account->avatar.value_or(QString()) : QString();
}

QString AccountCardController::methodLabel() const
{
    const auto account = m_client.account();
    if (!account)
        return {};
    // A known address wins over the method's name: a Google account with an e-mail shows the
    // address, and one with a missing or empty e-mail shows "Google orqali".
    if (account->email && !account->email->isEmpty())
        return *account->email;
    switch (account->method) {
    case AuthMethod::apple:
        return qtr("Apple orqali");
    case AuthMethod::google:
        return qtr("Google orqali");
    case AuthMethod::telegram:
        return qtr("Telegram orqali");
    case AuthMethod::email:
        return qtr("Email orqali");
    case AuthMethod::guest:
        break;
    }
    return qtr("Mehmon hisob");
}

QString AccountCardController::methodMark() const
{
    const auto account = m_client.account();
    if (!account)
        return {};
    // The enum value is the index into the name list, so the two must keep the same order;
    // reordering one alone would give an account another method's icon.
    return qstr(wireNames(AuthMethod{})[std::size_t(account->method)]);
}

bool AccountCardController::showsUsernameRow() const
{
    const auto account = m_client.account();
    return account && account->method != AuthMethod::guest;
}

QString AccountCardController::usernameText() const
{
    const auto account = m_client.account();
    // An account without a username and no account at all both get the same prompt.
    if (account && account->username)
        return u'@' + *account->username;
    return qtr("Username tanlanmagan");
}

QString AccountCardController::usernameAction() const
{
    const auto account = m_client.account();
    return account && account->username ? qtr("O'zgartirish") : qtr("Tanlash");
}

QString AccountCardController::countryFlag() const
{
    const auto account = m_client.account();
    return account ? CountryCodes::flag(account->country).value_or(QString()) : QString();
}

QString AccountCardController::countryText() const
{
    const auto account = m_client.account();
    if (account && account->country)
        return CountryList::name(*account->country);
    return qtr("Mamlakat tanlanmagan");
}

void AccountCardController::setPickingCountry(bool picking)
{
    // The early return keeps changed() silent when nothing changed, for instance when a country is
    // applied while the picker is already closed.
    if (picking == m_pickingCountry)
        return;
    m_pickingCountry = picking;
    emit changed();
}

void AccountCardController::applyCountry(const QString& code)
{
    m_client.setCountry(code);
    setPickingCountry(false);
}

} // namespace tolvera

#include "moc_account_card_controller.cpp"
