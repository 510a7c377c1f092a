/*
 * Takes a typed user name through a local check to the online client and reports the outcome to
 * QML through change signals. save() only sends the name; for a new one, done() comes later, when
 * the account change reaches accountChanged(). Both sides share m_seenUsername, the last name
 * known from the account, to tell a real name change from other account updates.
 */
#include "app/social/username_sheet_controller.h"

#include "app/social/social_rows.h"
#include "common/language.h"
#include "common/text.h"
#include "protocol/usernames.h"

namespace tolvera {

UsernameSheetController::UsernameSheetController(QObject* parent) : OnlineClientController(parent)
{
}

void UsernameSheetController::attach(OnlineClient& client)
{
    connect(&client, &OnlineClient::accountChanged, this, &UsernameSheetController::accountChanged);
    connect(&client, &OnlineClient::usernameErrorChanged, this, &UsernameSheetController::errorTextChanged);
    connect(&client, &OnlineClient::isSavingUsernameChanged, this, [this] {
        emit isSavingChanged();
        emit canSaveChanged();
    });
    // Reads through m_client, so that must already be set here. Without this starting value, the
    // first unrelated account update would look like a new name and emit done().
    m_seenUsername = accountUsername();
}

void UsernameSheetController::clientReplaced()
{
    // These values are read from m_client, so a swap changes them without any signal from the
    // client itself.
    emit errorTextChanged();
    emit isSavingChanged();
    emit canSaveChanged();
}

void UsernameSheetController::setRequired(bool value)
{
    if (m_required == value)
        return;
    m_required = value;
    emit requiredChanged();
}

void UsernameSheetController::setUsername(const QString& text)
{
    if (m_username == text)
        return;
    m_username = text;
    emit usernameChanged();
    emit canSaveChanged();
}

QString UsernameSheetController::explanation() const
{
    return m_required ? qtr("Do'stlaringiz sizni username orqali topadi va taklif yuboradi. Davom etish uchun o'zingizga username tanlang.")
                      : qtr("Do'stlaringiz sizni shu nom orqali topadi. Uni istalgan payt o'zgartirishingiz mumkin.");
}

QString UsernameSheetController::prompt() const
{
    return qtr("masalan: aziz_2008");
}

QString UsernameSheetController::ruleText() const
{
    return qstr(Localizer::translate(stdstr(Usernames::rule)));
}

QString UsernameSheetController::errorText() const
{
    if (!m_localError.isEmpty())
        return m_localError;
    return m_client ? m_client->usernameError().value_or(QString()) : QString();
}

bool UsernameSheetController::canSave() const
{
    // Tests only for emptiness: two spaces give false, while a name that breaks the rule gives
    // true and is refused in save().
    return !isSaving() && !trimmedOfBlanks(m_username).isEmpty();
}

std::optional<QString> UsernameSheetController::accountUsername() const
{
    return m_client && m_client->account() ? m_client->account()->username : std::nullopt;
}

void UsernameSheetController::didAppear()
{
    // Text already typed survives a second appearance.
    if (m_username.isEmpty())
        setUsername(accountUsername().value_or(QString()));
}

void UsernameSheetController::setLocalError(const QString& text)
{
    if (m_localError == text)
        return;
    m_localError = text;
    emit errorTextChanged();
}

void UsernameSheetController::save()
{
    if (!m_client || isSaving())
        return;
    const auto accepted = Usernames::validated(m_username);
    // Clearing the old refusal also lets errorText() show the client's error again.
    setLocalError(accepted ? QString() : ruleText());
    if (!accepted)
        return;
    // An unchanged name must finish here, as accountChanged() ignores equal names.
    if (accountUsername() == accepted) {
        emit done();
        return;
    }
    m_client->setUsername(*accepted);
}

void UsernameSheetController::cancel()
{
    if (!m_required)
        emit done();
}

void UsernameSheetController::signOut()
{
    if (m_required && m_client)
        m_client->signOut();
}

void UsernameSheetController::accountChanged()
{
    const auto current = accountUsername();
    if (current == m_seenUsername)
        return;
    // A lost name is stored too, so going from "ali" to none and back to "ali" emits done().
    m_seenUsername = current;
    if (current)
        emit done();
}

} // namespace tolvera

#include "moc_username_sheet_controller.cpp"
