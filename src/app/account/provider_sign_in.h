#pragma once

#include "app/account/sign_in_failure.h"
#include "protocol/account_info.h"

#include <QObject>

namespace tolvera {

// One attempt at a provider sign-in in the system browser; ends with exactly one of the two
// signals. A new attempt takes a new object.
class ProviderSignIn : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void start() = 0;
    // The user gave up: ends the attempt as cancelled and stops listening for the browser.
    virtual void cancel() = 0;
    [[nodiscard]] virtual bool isRunning() const = 0;

signals:
    void succeeded(const tolvera::AuthRequest& request);
    void failed(const tolvera::SignInFailure& failure);
};

} // namespace tolvera
