#pragma once

#include "common/settings.h"

#include <gtest/gtest.h>

namespace tolvera::test {

// For view tests of the whole shell: the player already chose to go on as a guest (the stored
// choice the shell reads), so the welcome gate stays away. Register it once per test program:
//   static auto* const guest = ::testing::AddGlobalTestEnvironment(new test::GuestChosen);
class GuestChosen : public ::testing::Environment {
public:
    void SetUp() override
    {
        Settings settings;
        settings.setBoolean(QStringLiteral("tolvera.guestChosen"), true);
        settings.sync();
    }
};

} // namespace tolvera::test
