// Command 808 on the kit's continued game: the battle gets the set a
// variable holds or the number itself, with the battle's overlay loaded
// only for the call.
#include <vector>

#include "e/overlay_manager.h"
#include "e/trainer_house.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_trainer_house_command_test {

struct Started {
  s32 set;
  bool overlayLoaded;
};
std::vector<Started> sStarted;

} // namespace e_trainer_house_command_test

extern "C" void __wrap__ZN3vaz24TrainerHouse_StartBattleEPNS_11FieldSystemEi(FieldSystem *, s32 set) {
  // A loaded overlay leaves no room for itself a second time.
  e_trainer_house_command_test::sStarted.push_back({set, CanOverlayBeLoaded(25) == FALSE});
}

namespace e_trainer_house_command_test {

class TrainerHouseCommand : public etest::ScriptCommands {};

TEST_F(TrainerHouseCommand, TheSetIsAVariablesValueOrTheNumberItself) {
  constexpr u16 kSet = 0x4080;
  SetVar(kSet, 3);
  sStarted.clear();
  Run(Script().Cmd("808", {kSet}).Cmd("808", {10}).Cmd("End"));
  ASSERT_EQ(sStarted.size(), 2u);
  EXPECT_EQ(sStarted[0].set, 3) << "the variable's value";
  EXPECT_EQ(sStarted[1].set, 10) << "the built-in set";
  EXPECT_TRUE(sStarted[0].overlayLoaded && sStarted[1].overlayLoaded) << "the set-up's overlay is there for the call";
  EXPECT_TRUE(CanOverlayBeLoaded(25)) << "and gone after it";
}

} // namespace e_trainer_house_command_test
