#pragma once

#include "app/account/account_client.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// The "Onlayn hisob" card: what it shows of the client's account and connection, and its actions.
// Names, e-mail, user name and country name are outside text for the view (plain text).
class AccountCardController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created with its client by the account page")
    Q_PROPERTY(bool hasAccount READ hasAccount NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    Q_PROPERTY(bool showsForgetSignIn READ showsForgetSignIn NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString avatar READ avatar NOTIFY changed)
    Q_PROPERTY(QString methodLabel READ methodLabel NOTIFY changed)
    Q_PROPERTY(QString methodMark READ methodMark NOTIFY changed)
    Q_PROPERTY(bool showsUsernameRow READ showsUsernameRow NOTIFY changed)
    Q_PROPERTY(QString usernameText READ usernameText NOTIFY changed)
    Q_PROPERTY(QString usernameAction READ usernameAction NOTIFY changed)
    Q_PROPERTY(QString countryFlag READ countryFlag NOTIFY changed)
    Q_PROPERTY(QString countryText READ countryText NOTIFY changed)
    Q_PROPERTY(bool pickingCountry READ pickingCountry WRITE setPickingCountry NOTIFY changed)
    Q_PROPERTY(QString keychainFailure READ keychainFailure NOTIFY changed)
public:
    explicit AccountCardController(AccountClient& client, QObject* parent = nullptr);

    [[nodiscard]] bool hasAccount() const { return m_client.account().has_value(); }
    [[nodiscard]] QString subtitle() const;
    // Without an account: the remembered-sign-in or the not-signed-in hint.
    [[nodiscard]] QString hint() const;
    // Without an account but with a stored sign-in: "Chiqish" forgets it.
    [[nodiscard]] bool showsForgetSignIn() const { return !hasAccount() && m_client.hasSavedSignIn(); }
    [[nodiscard]] QString displayName() const;
    // The account's picture text, empty without one.
    [[nodiscard]] QString avatar() const;
    [[nodiscard]] QString methodLabel() const;
    // The icon key of the sign-in method: "apple", "google", "telegram", "email", "guest".
    [[nodiscard]] QString methodMark() const;
    [[nodiscard]] bool showsUsernameRow() const;
    [[nodiscard]] QString usernameText() const;
    [[nodiscard]] QString usernameAction() const;
    [[nodiscard]] QString countryFlag() const;
    [[nodiscard]] QString countryText() const;
    [[nodiscard]] bool pickingCountry() const { return m_pickingCountry; }
    // The keychain's word that the sign-in will not be kept after the app quits; empty while it works.
    [[nodiscard]] QString keychainFailure() const { return m_client.keychainFailure(); }
    void setPickingCountry(bool picking);

    // The country sheet's pick: sends the code and closes the sheet; the row changes when the
    // server sends the updated account.
    Q_INVOKABLE void applyCountry(const QString& code);
    Q_INVOKABLE void signOut() { m_client.signOut(); }
    // The confirmed deletion; nothing changes until the server confirms it.
    Q_INVOKABLE void deleteAccount() { m_client.deleteAccount(); }

signals:
    void changed();

private:
    AccountClient& m_client;
    bool m_pickingCountry = false;
};

} // namespace tolvera
