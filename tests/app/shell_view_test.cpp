#include "app/shell/app_services.h"
#include "common/settings.h"
#include "support/view_harness.h"

#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Tolvera_DesignNativePlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_AppPlugin)

using namespace tolvera;
using tolvera::test::ViewHarness;

TEST(ShellViewTest, KitComponentsLoad)
{
    ViewHarness harness(QSize(400, 300));
    for (const char* type : {"Avatar", "AppLogo", "PrimaryButton", "ChessLoader", "BoardThemeGrid", "GoogleLogo",
                             "TelegramLogo", "LanguagePicker", "Toggle", "Card", "StatPill"}) {
        EXPECT_NE(harness.loadType("Tolvera.Design", type), nullptr) << type;
        harness.checkWarnings();
    }
}

TEST(ShellViewTest, WindowContentLoads)
{
    ViewHarness harness(QSize(1440, 900));
    QQuickItem* view = harness.load("import QtQuick\nimport Tolvera.App\nShellView { shell: AppShell {} }\n");
    ASSERT_NE(view, nullptr);
}
