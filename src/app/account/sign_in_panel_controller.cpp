/*
 * Collects the form fields and turns them into sign-ins on the client, by provider, e-mail or
 * guest. Each way in passes configureServer() first, which clears the panel's old error and gives
 * the client its address and player name. Provider attempts run on their own and hand a request to
 * the client only on success. Edits emit formChanged, which also saves the draft once keepDraft()
 * has named one; stateChanged covers errors, busy state and canSubmit.
 */
#include "app/account/sign_in_panel_controller.h"

#include "common/form_drafts.h"
#include "common/language.h"
#include "common/settings.h"
#include "common/text.h"
#include "protocol/usernames.h"
#include "protocol/visible_text.h"

namespace tolvera {

SignInPanelController::SignInPanelController(AccountClient& client, Settings& settings, ServerAddressRule serverRule,
                                             ProviderFactory providers, QObject* parent)
    : QObject(parent), m_client(client), m_settings(settings), m_serverRule(std::move(serverRule)),
      m_providers(std::move(providers))
{
    // Busy state and the server's error live in the client, so its changes are passed on for
    // isSigningIn, errorText and canSubmit to be read again.
    connect(&m_client, &AccountClient::stateChanged, this, &SignInPanelController::stateChanged);
    connect(this, &SignInPanelController::formChanged, this, &SignInPanelController::storeDraft);
    // Signed in: nothing typed here is needed any more, the password least of all.
    connect(&m_client, &AccountClient::stateChanged, this, [this] {
        if (!m_draftForm.isEmpty() && m_client.account())
            FormDrafts::clear(m_draftForm);
    });
}

SignInPanelController::~SignInPanelController()
{
    // Released rather than cleared, because another panel may take the same form up.
    if (!m_draftForm.isEmpty())
        FormDrafts::release(m_draftForm);
}

void SignInPanelController::keepDraft(const QString& form)
{
    // The first non-empty form name stays for the panel's lifetime; later calls do nothing.
    if (!m_draftForm.isEmpty() || form.isEmpty())
        return;
    m_draftForm = form;
    const QVariantMap draft = FormDrafts::claim(form);
    // With nothing to restore, the fields as they stand become the draft.
    if (draft.isEmpty() || m_client.account()) {
        storeDraft();
        return;
    }
    // The members are set directly, not through the setters: each setter emits formChanged, which
    // would store a half-restored form. The single signal after them stores the complete one.
    m_server = draft.value(QStringLiteral("server")).toString();
    m_showsEmail = draft.value(QStringLiteral("showsEmail")).toBool();
    m_emailMode = EmailMode(draft.value(QStringLiteral("emailMode")).toInt());
    m_name = draft.value(QStringLiteral("name")).toString();
    m_username = draft.value(QStringLiteral("username")).toString();
    m_email = draft.value(QStringLiteral("email")).toString();
    m_password = draft.value(QStringLiteral("password")).toString();
    emit formChanged();
    emit stateChanged();
}

void SignInPanelController::storeDraft()
{
    // Runs on every formChanged, including those before keepDraft(), when there is no form to
    // store under.
    if (m_draftForm.isEmpty())
        return;
    FormDrafts::set(m_draftForm, {{QStringLiteral("server"), m_server},
                                  {QStringLiteral("showsEmail"), m_showsEmail},
                                  {QStringLiteral("emailMode"), int(m_emailMode)},
                                  {QStringLiteral("name"), m_name},
                                  {QStringLiteral("username"), m_username},
                                  {QStringLiteral("email"), m_email},
                                  {QStringLiteral("password"), m_password}});
}

// An unchanged value returns early, so a two-way binding does not loop. Both signals are needed:
// formChanged announces the field and saves the draft, while stateChanged makes canSubmit, which
// reads the e-mail, password and username, be evaluated again.
#define TOLVERA_FORM_SETTER(Setter, member)                                                                           \
    void SignInPanelController::Setter(const QString& value)                                                         \
    {                                                                                                                 \
        if (member == value)                                                                                          \
            return;                                                                                                   \
        member = value;                                                                                               \
        emit formChanged();                                                                                           \
        emit stateChanged();                                                                                          \
    }
TOLVERA_FORM_SETTER(setServer, m_server)
TOLVERA_FORM_SETTER(setName, m_name)
TOLVERA_FORM_SETTER(setUsername, m_username)
TOLVERA_FORM_SETTER(setEmail, m_email)
TOLVERA_FORM_SETTER(setPassword, m_password)
#undef TOLVERA_FORM_SETTER

void SignInPanelController::setShowsEmail(bool shows)
{
    // No stateChanged here, since canSubmit does not depend on whether the e-mail form is open.
    if (shows == m_showsEmail)
        return;
    m_showsEmail = shows;
    emit formChanged();
}

void SignInPanelController::setEmailMode(EmailMode mode)
{
    if (mode == m_emailMode)
        return;
    m_emailMode = mode;
    emit formChanged();
    emit stateChanged();
}

QString SignInPanelController::errorText() const
{
    // The panel's error hides the client's until the next attempt clears it.
    if (m_localError)
        return *m_localError;
    return m_client.authError().value_or(QString());
}

bool SignInPanelController::canSubmit() const
{
    if (m_client.isSigningIn() || m_email.isEmpty() || m_password.isEmpty())
        return false;
    // Login needs only e-mail and password; registration also needs a username that is not blank,
    // so "  " keeps the button off. Password length and the username's form are checked later, in
    // submitEmail(), where they can give a message.
    return m_emailMode == EmailMode::login || !trimSpacesAndTabs(m_username).isEmpty();
}

QString SignInPanelController::onlinePlayerName(const QString& typed)
{
    const QString trimmed = trimSpacesAndTabs(typed);
    return trimmed.isEmpty() ? qtr("O'yinchi") : trimmed;
}

QString SignInPanelController::savedName() const
{
    return m_settings.text(QString::fromLatin1(savedNameKey), QString());
}

QString SignInPanelController::playerName() const
{
    // A typed " ab " gives "ab". A blank field falls back to the saved name, and when that is
    // blank too onlinePlayerName() supplies the default.
    const QString typed = trimSpacesAndTabs(m_name);
    return typed.isEmpty() ? onlinePlayerName(savedName()) : typed;
}

void SignInPanelController::appeared()
{
    // Keeps a name already typed or restored from a draft.
    if (m_name.isEmpty())
        setName(savedName());
}

void SignInPanelController::setLocalError(std::optional<QString> error)
{
    if (error == m_localError)
        return;
    m_localError = std::move(error);
    emit stateChanged();
}

bool SignInPanelController::configureServer()
{
    setLocalError(std::nullopt);
    // A panel made without a rule refuses every address, just as a rule that returns none does.
    const std::optional<QUrl> url = m_serverRule ? m_serverRule(m_server) : std::nullopt;
    if (!url) {
        setLocalError(qtr("Server manzili noto'g'ri. Masalan: ws://192.168.1.10:8765"));
        return false;
    }
    m_client.configure(*url, onlinePlayerName(playerName()));
    return true;
}

void SignInPanelController::startProvider(SignInProvider provider)
{
    setLocalError(std::nullopt);
    if (!configureServer())
        return;
    // One browser attempt per panel: a new one ends the one before, closing its listener.
    if (m_attempt) {
        // Disconnected before cancel(), which may report a failure at once; the old attempt's end
        // must not reach this panel while a new one starts.
        m_attempt->disconnect(this);
        m_attempt->cancel();
        m_attempt->deleteLater();
    }
    m_attempt = m_providers(provider, this);
    if (!m_attempt)
        return;
    ProviderSignIn* attempt = m_attempt;
    // Both handlers are connected before start(), because an attempt can fail inside it, as
    // Telegram does when no login page is set. The attempt is deleted later rather than now, since
    // it is still emitting.
    connect(attempt, &ProviderSignIn::succeeded, this, [this, attempt](const AuthRequest& request) {
        attempt->deleteLater();
        // The name is read on success, so an edit made while the browser was open counts.
        m_client.signIn(request, playerName());
    });
    connect(attempt, &ProviderSignIn::failed, this, [this, attempt, provider](const SignInFailure& failure) {
        attempt->deleteLater();
        // A cancel has no description, so it leaves the error line as it was.
        if (auto text = failure.description(provider))
            setLocalError(std::move(text));
    });
    attempt->start();
    emit stateChanged();
}

void SignInPanelController::submitEmail()
{
    if (m_client.isSigningIn() || !configureServer())
        return;
    const bool registering = m_emailMode == EmailMode::registration;
    if (registering) {
        // Counted in visible characters, so 7 are refused and 8 pass. Login skips both checks and
        // leaves the verdict to the server.
        if (visibleLength(m_password) < 8) {
            setLocalError(qtr("Parol kamida 8 belgidan iborat bo'lsin."));
            return;
        }
        const auto username = Usernames::validated(m_username);
        if (!username) {
            setLocalError(qtr(stdstr(Usernames::rule)));
            return;
        }
        // Saved only after the checks pass, so a refused form does not change the remembered name.
        // The request then carries the validated username, not the typed text.
        m_settings.setText(QString::fromLatin1(savedNameKey), playerName());
        m_client.signIn(AuthRequest(AuthRequest::EmailRegister{m_email, m_password, *username}), playerName());
        return;
    }
    m_client.signIn(AuthRequest(AuthRequest::EmailLogin{m_email, m_password}), playerName());
}

void SignInPanelController::continueAsGuest()
{
    if (configureServer())
        m_client.signInAsGuest(playerName());
}

void SignInPanelController::back()
{
    // The handlers stay connected here: the cancel reaches them but shows no text.
    if (m_attempt) {
        m_attempt->cancel();
        m_attempt->deleteLater();
    }
    m_client.cancelSignIn();
    m_client.disconnect();
    // Leaving on purpose drops the draft, unlike the destructor, so the typed password is not kept
    // for the next panel.
    if (!m_draftForm.isEmpty())
        FormDrafts::clear(m_draftForm);
    emit backRequested();
}

} // namespace tolvera

#include "moc_sign_in_panel_controller.cpp"
