#pragma once

#include "app/account/account_client.h"
#include "app/account/provider_sign_in.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace tolvera {

class Settings;

// The sign-in panel's state and rules: the server address, the player name, the provider attempts
// (Google, Telegram), the e-mail form and the guest sign-in. Busy state and the server's answer
// belong to the client; the panel keeps only its own error. No Apple button on this platform.
class SignInPanelController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created with its client by the embedding view")
    Q_PROPERTY(QString server READ server WRITE setServer NOTIFY formChanged)
    Q_PROPERTY(bool showsEmail READ showsEmail WRITE setShowsEmail NOTIFY formChanged)
    Q_PROPERTY(EmailMode emailMode READ emailMode WRITE setEmailMode NOTIFY formChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY formChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY formChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY formChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY formChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool isSigningIn READ isSigningIn NOTIFY stateChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY stateChanged)
public:
    enum class EmailMode { login, registration };
    Q_ENUM(EmailMode)

    // Turns a typed server address into the game server's web-socket address, or refuses it.
    using ServerAddressRule = std::function<std::optional<QUrl>(const QString&)>;
    // Makes a fresh provider attempt owned by the given parent.
    using ProviderFactory = std::function<ProviderSignIn*(SignInProvider, QObject* parent)>;

    static constexpr auto savedNameKey = "online.name";

    SignInPanelController(AccountClient& client, Settings& settings, ServerAddressRule serverRule,
                          ProviderFactory providers, QObject* parent = nullptr);
    ~SignInPanelController() override;

    [[nodiscard]] const QString& server() const { return m_server; }
    void setServer(const QString& server);
    [[nodiscard]] bool showsEmail() const { return m_showsEmail; }
    void setShowsEmail(bool shows);
    [[nodiscard]] EmailMode emailMode() const { return m_emailMode; }
    void setEmailMode(EmailMode mode);
    [[nodiscard]] const QString& name() const { return m_name; }
    void setName(const QString& name);
    [[nodiscard]] const QString& username() const { return m_username; }
    void setUsername(const QString& username);
    [[nodiscard]] const QString& email() const { return m_email; }
    void setEmail(const QString& email);
    [[nodiscard]] const QString& password() const { return m_password; }
    void setPassword(const QString& password);

    // The panel's own error, else the client's sign-in error, else empty.
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] const std::optional<QString>& localError() const { return m_localError; }
    [[nodiscard]] bool isSigningIn() const { return m_client.isSigningIn(); }
    [[nodiscard]] bool canSubmit() const;
    [[nodiscard]] bool isProviderRunning() const { return m_attempt && m_attempt->isRunning(); }

    // The typed name, else the remembered one, else the localised default.
    [[nodiscard]] QString playerName() const;

    // The panel came on screen: an empty name takes the remembered one.
    Q_INVOKABLE void appeared();
    // The form outlives this panel under `form` (another arrangement of the same screen takes it
    // up) until the panel is left or an account arrives.
    Q_INVOKABLE void keepDraft(const QString& form);
    Q_INVOKABLE bool configureServer();
    Q_INVOKABLE void signInWithGoogle() { startProvider(SignInProvider::google); }
    Q_INVOKABLE void signInWithTelegram() { startProvider(SignInProvider::telegram); }
    Q_INVOKABLE void submitEmail();
    Q_INVOKABLE void continueAsGuest();
    // Leaves the panel: a provider attempt ends, the client stops signing in and disconnects.
    Q_INVOKABLE void back();

    // Spaces and tabs trimmed; the localised "O'yinchi" when nothing is left.
    [[nodiscard]] static QString onlinePlayerName(const QString& typed);

signals:
    void formChanged();
    void stateChanged();
    void backRequested();

private:
    void startProvider(SignInProvider provider);
    void setLocalError(std::optional<QString> error);
    [[nodiscard]] QString savedName() const;
    void storeDraft();

    AccountClient& m_client;
    Settings& m_settings;
    ServerAddressRule m_serverRule;
    ProviderFactory m_providers;
    QPointer<ProviderSignIn> m_attempt;
    QString m_server;
    bool m_showsEmail = false;
    EmailMode m_emailMode = EmailMode::registration;
    QString m_name;
    QString m_username;
    QString m_email;
    QString m_password;
    std::optional<QString> m_localError;
    QString m_draftForm;
};

} // namespace tolvera
