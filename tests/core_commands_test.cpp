// The command core: Calculate, Open, Save and Export as the window and the
// batch tool drive them.

#include <gtest/gtest.h>

#include "core/commands.h"

namespace kerunda {
namespace {

TEST(CommandCore, StartsWithTheDefaultTable) {
  TCommandCore core('.');
  EXPECT_EQ(core.Lines().size(), 14u);
  EXPECT_FALSE(core.Results().has_value());
}

}  // namespace
}  // namespace kerunda
