/*
 * Builds the sentence for a failure from its kind and provider; the detail appears only for a
 * plain failure.
 */
#include "app/account/sign_in_failure.h"

#include "common/language.h"

namespace tolvera {

std::optional<QString> SignInFailure::description(SignInProvider provider) const
{
    const bool google = provider == SignInProvider::google;
    switch (kind) {
    case Kind::cancelled:
        return std::nullopt;
    case Kind::notConfigured:
        return google ? qtr("Google bilan kirish hali sozlanmagan: ilovaga Google Client ID kerak.")
                      : qtr("Telegram bilan kirish hali sozlanmagan: serverga Telegram bot kerak.");
    case Kind::failed:
        // Leaves the switch for the shared return below. With no default case, a newly added kind
        // would land there too.
        break;
    }
    return google ? qtr("Google bilan kirib bo'lmadi: {0}", detail) : qtr("Telegram bilan kirib bo'lmadi: {0}", detail);
}

} // namespace tolvera
