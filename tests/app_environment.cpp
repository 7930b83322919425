/*
 * Registering from a namespace-scope initializer puts Qt's setup ahead of the tests.
 */
#include "tests/app_support.h"

namespace {
[[maybe_unused]] const ::testing::Environment* const kQt =
    ::testing::AddGlobalTestEnvironment(new kerunda::testing::QtEnvironment);
}
