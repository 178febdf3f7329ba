// The sandbox keeps every test away from the real home.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "sandbox.h"

TEST(Sandbox, EnvironmentPointsInside) {
    const auto& root = trovel::test::Sandbox::Current().Root().string();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "HV_DEVICE_SIM_ROOT"}) {
        const char* value = std::getenv(name);
        ASSERT_NE(value, nullptr) << name;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: the root found later in the value still fails.
        EXPECT_EQ(std::string(value).rfind(root, 0), 0u) << name << "=" << value;
    }
    EXPECT_EQ(std::getenv("HV_DEVICE_SIM_ROOT"), trovel::test::Sandbox::Current().DeviceRoot());
}
