#pragma once

#include "app/account/account_card_controller.h"
#include "app/account/profile_edit_controller.h"
#include "app/account/push_registrar.h"
#include "app/account/sign_in_panel_controller.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

namespace tolvera {

class ProviderSignInFactory;

// What the account views need from C++: their controllers built over the app's online client and
// settings, the notification registrar, and the avatar helpers. One per process.
class AccountViews : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(tolvera::PushRegistrar* push READ push CONSTANT)
public:
    static AccountViews* create(QQmlEngine* engine, QJSEngine* scriptEngine);
    [[nodiscard]] static AccountViews& instance();
    ~AccountViews() override;

    [[nodiscard]] PushRegistrar* push() { return m_push; }

    // Controllers owned by the given view item, which goes before the client does.
    Q_INVOKABLE tolvera::SignInPanelController* newSignInPanel(QObject* owner);
    Q_INVOKABLE tolvera::AccountCardController* newAccountCard(QObject* owner);
    Q_INVOKABLE tolvera::ProfileEditController* newProfileEditor(QObject* owner);

    Q_INVOKABLE QString initials(const QString& displayName) const;
    // A chosen file's path on this machine; empty for anything else.
    Q_INVOKABLE QString localPath(const QUrl& url) const { return url.isLocalFile() ? url.toLocalFile() : QString(); }
    // A form open in a view that a layout change is taking away (see FormDrafts).
    Q_INVOKABLE bool hasDraft(const QString& form) const;
    Q_INVOKABLE void clearDraft(const QString& form);

private:
    AccountViews();

    PushRegistrar* m_push;
    std::unique_ptr<ProviderSignInFactory> m_providers;
};

} // namespace tolvera
