/*
 * Hands the address to the desktop's own handler through Qt.
 */
#include "app/account/browser_launcher.h"

#include <QDesktopServices>

namespace tolvera {

bool DesktopBrowserLauncher::open(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace tolvera
