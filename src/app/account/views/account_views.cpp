/*
 * Hands QML the account controllers, built over the client, settings and server address that
 * AppServices holds. The QML engine calls create() and gets the one process-wide instance, whose
 * factory methods then build a new controller per call, parented to the view item passed in.
 * Initials and draft calls go straight to shared helpers and keep no state here.
 */
#include "app/account/views/account_views.h"

#include "app/account/avatar_image.h"
#include "app/account/provider_sign_in_factory.h"
#include "app/rules/online_rules.h"
#include "app/services/app_services.h"
#include "common/clock.h"
#include "common/form_drafts.h"

#include <QJSEngine>

namespace tolvera {

namespace {

// Pins the object to C++ ownership, so the JavaScript garbage collector never deletes it, even
// when a caller passes a null owner.
template <typename T>
T* forQml(T* object)
{
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

} // namespace

AccountViews::AccountViews()
    : m_push(new PushRegistrar(QDBusConnection::sessionBus(), this)),
      m_providers(std::make_unique<ProviderSignInFactory>(AppServices::clock()))
{
}

AccountViews::~AccountViews() = default;

AccountViews& AccountViews::instance()
{
    // Allocated once and never deleted, so no destructor runs during static teardown and later
    // engines get the same object.
    static AccountViews* views = new AccountViews();
    return *views;
}

AccountViews* AccountViews::create(QQmlEngine*, QJSEngine*)
{
    return forQml(&instance());
}

SignInPanelController* AccountViews::newSignInPanel(QObject* owner)
{
    // The provider callback captures this, which holds because the instance outlives every panel.
    auto* panel = new SignInPanelController(
        AppServices::accountClient(), AppServices::settings(), [](const QString& typed) { return onlineServerUrl(typed); },
        [this](SignInProvider provider, QObject* parent) { return m_providers->create(provider, parent); }, owner);
    panel->setServer(AppServices::serverUrl().toString());
    return forQml(panel);
}

AccountCardController* AccountViews::newAccountCard(QObject* owner)
{
    return forQml(new AccountCardController(AppServices::accountClient(), owner));
}

ProfileEditController* AccountViews::newProfileEditor(QObject* owner)
{
    return forQml(new ProfileEditController(AppServices::accountClient(), owner));
}

QString AccountViews::initials(const QString& displayName) const
{
    return AvatarImage::initials(displayName);
}

bool AccountViews::hasDraft(const QString& form) const
{
    return FormDrafts::isHeld(form);
}

void AccountViews::clearDraft(const QString& form)
{
    FormDrafts::clear(form);
}

} // namespace tolvera

#include "moc_account_views.cpp"
