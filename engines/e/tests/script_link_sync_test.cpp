// The commands of scripts run on linked games, on the kit's continued game
// with no link: the link work exists only between 234 and 235 (a second
// 234 refused, 235 alone nothing), the synchronisation commands neither ask
// nor wait, and 236 clears its variable.
#include <gtest/gtest.h>

#include <string>

#include "e/heap.h"
#include "script_commands.h"

using namespace QZ_NS;

namespace e_script_link_sync_test {
int sPointsAsked = 0;
}

extern "C" {
void __real__ZN3vaz12sub_02037AC0Eh(u8 point);
void __wrap__ZN3vaz12sub_02037AC0Eh(u8 point) {
  e_script_link_sync_test::sPointsAsked++;
  __real__ZN3vaz12sub_02037AC0Eh(point);
}
}

namespace {

constexpr u16 kCleared = 0x4062;

class LinkSync : public etest::ScriptCommands {};

TEST_F(LinkSync, TheWorkPairsAndUnlinkedPointsNeitherAskNorWait) {
  e_script_link_sync_test::sPointsAsked = 0;
  SetVar(kCleared, 77);
  const u32 freeBefore = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  testing::internal::CaptureStderr();
  Run(ekit::Script()
          .Cmd("235", {0})
          .Cmd("234", {1, 2, 3, 4})
          .Cmd("234", {1, 2, 3, 4})
          .Cmd("232", {7})
          .Cmd("233", {7})
          .Cmd("236", {kCleared})
          .Cmd("237")
          .Cmd("235", {0})
          .Cmd("End"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("command 234 made the link work again; refused"), std::string::npos) << err;
  EXPECT_EQ(Var(kCleared), 0);
  EXPECT_EQ(e_script_link_sync_test::sPointsAsked, 0) << "no point asked for without a link";
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), freeBefore) << "heap 20 went back into the field's heap";
}

} // namespace
