#include "app/shell/desktop_file_dialogs.h"

#include "common/desktop_portal.h"

#include <QGuiApplication>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformtheme.h>
#include <QtGui/qpa/qplatformthemefactory_p.h>

#include <utility>

namespace tolvera {

namespace {
// The portal theme wraps the theme Qt chose for this desktop and adds the portal's dialogs; what the
// application read from the old one (fonts, palette, hints) it copied. A dialog opened before the
// portal replied keeps Qt's own.
void installPortalTheme()
{
    if (QPlatformTheme* portalTheme = QPlatformThemeFactory::create(QStringLiteral("xdgdesktopportal")))
        delete std::exchange(QGuiApplicationPrivate::platform_theme, portalTheme);
}
} // namespace

void useDesktopFileDialogs(DesktopPortal& portal)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME"))
        return;
    if (portal.replied()) {
        installPortalTheme();
        return;
    }
    QObject::connect(&portal, &DesktopPortal::repliedChanged, qApp, installPortalTheme, Qt::SingleShotConnection);
}

} // namespace tolvera
