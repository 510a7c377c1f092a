#pragma once

#include "app/social/online_client_controller.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// Choosing or changing the user name friends find the player by. Required mode: no cancel, and
// signing out instead; the sheet ends when the account gains a user name.
class UsernameSheetController : public OnlineClientController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool required READ required WRITE setRequired NOTIFY requiredChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString explanation READ explanation NOTIFY requiredChanged)
    Q_PROPERTY(QString prompt READ prompt CONSTANT)
    Q_PROPERTY(QString ruleText READ ruleText CONSTANT)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY canSaveChanged)

public:
    explicit UsernameSheetController(QObject* parent = nullptr);

    [[nodiscard]] bool required() const { return m_required; }
    void setRequired(bool value);
    [[nodiscard]] const QString& username() const { return m_username; }
    void setUsername(const QString& text);
    [[nodiscard]] QString explanation() const;
    [[nodiscard]] QString prompt() const;
    [[nodiscard]] QString ruleText() const;
    // The sheet's own refusal, else the server's; empty when neither.
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] bool isSaving() const { return m_client && m_client->isSavingUsername(); }
    [[nodiscard]] bool canSave() const;

    // The sheet came on screen: start from the current user name.
    Q_INVOKABLE void didAppear();
    Q_INVOKABLE void save();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void signOut();

signals:
    void requiredChanged();
    void usernameChanged();
    void errorTextChanged();
    void isSavingChanged();
    void canSaveChanged();
    void done();

protected:
    void attach(OnlineClient& client) override;
    void clientReplaced() override;

private:
    void setLocalError(const QString& text);
    void accountChanged();
    [[nodiscard]] std::optional<QString> accountUsername() const;

    bool m_required = false;
    QString m_username;
    QString m_localError;
    std::optional<QString> m_seenUsername;
};

} // namespace tolvera
