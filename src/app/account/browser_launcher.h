#pragma once

#include <QUrl>

namespace tolvera {

// Opens a provider's page in the user's browser; tests stand in for the browser.
class BrowserLauncher {
public:
    virtual ~BrowserLauncher() = default;
    // False when no browser could be asked to open the page.
    virtual bool open(const QUrl& url) = 0;
};

class DesktopBrowserLauncher final : public BrowserLauncher {
public:
    bool open(const QUrl& url) override;
};

} // namespace tolvera
