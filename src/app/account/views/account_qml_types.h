/*
 * Registers the account classes with the QML type system through small gadget structs that hold
 * nothing but registration macros, each pointing at one class. Five of the six are uncreatable:
 * QML can name the type and use its properties, but must get the object from C++, and the quoted
 * text is the error shown when it tries to build one.
 */
#pragma once

#include "app/account/account_card_controller.h"
#include "app/account/avatar_crop_state.h"
#include "app/account/country_picker_model.h"
#include "app/account/profile_edit_controller.h"
#include "app/account/push_registrar.h"
#include "app/account/sign_in_panel_controller.h"

#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// The account controllers as types of Tolvera.App; AccountViews builds the ones that need the client.
struct SignInPanelControllerForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::SignInPanelController)
    QML_NAMED_ELEMENT(SignInPanelController)
    QML_UNCREATABLE("AccountViews builds the sign-in panel")
};

struct AccountCardControllerForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::AccountCardController)
    QML_NAMED_ELEMENT(AccountCardController)
    QML_UNCREATABLE("AccountViews builds the account card")
};

struct ProfileEditControllerForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::ProfileEditController)
    QML_NAMED_ELEMENT(ProfileEditController)
    QML_UNCREATABLE("AccountViews builds the profile editor")
};

struct AvatarCropStateForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::AvatarCropState)
    QML_NAMED_ELEMENT(AvatarCropState)
    QML_UNCREATABLE("The profile editor owns the crop state")
};

struct CountryPickerModelForeign {
    // Without an uncreatable mark QML may declare this model itself, so the class has to stay
    // default-constructible.
    Q_GADGET
    QML_FOREIGN(tolvera::CountryPickerModel)
    QML_NAMED_ELEMENT(CountryPickerModel)
};

struct PushRegistrarForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::PushRegistrar)
    QML_NAMED_ELEMENT(PushRegistrar)
    QML_UNCREATABLE("AccountViews owns the registrar")
};

} // namespace tolvera
