// Headless test binary: every test process gets its own sandboxed home.
#include <gtest/gtest.h>

#include "sandbox.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    trovel::test::Sandbox sandbox;
    return RUN_ALL_TESTS();
}
