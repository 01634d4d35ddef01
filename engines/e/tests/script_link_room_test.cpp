// The link room's questions of the save run as map A's script on the kit's
// continued game: the online profile and the friends the roster holds.
#include "e/friend_roster.h"
#include "e/services.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_script_link_room_test {

constexpr u16 kA = 0x4080;

class ScriptLinkRoom : public etest::ScriptCommands {};

TEST_F(ScriptLinkRoom, ProfileAndFriendsHeld) {
  FriendRoster *roster = sub_0202C6F4(fs_->saveData);
  ASSERT_NE(roster, nullptr);
  Run(Script().Cmd("564", {kA}).Cmd("565", {(u16)(kA + 1)}).Cmd("End"));
  EXPECT_EQ(Var(kA), sub_0203A05C(fs_->saveData) ? 1 : 0);
  const u16 held = Var(kA + 1);
  EXPECT_GT(held, 0) << "the kit's save holds friends";
  EXPECT_EQ(held, sub_0202C2F8(roster));
  sub_0202C338(roster, 0);
  Run(Script().Cmd("565", {kA}).Cmd("End"));
  EXPECT_EQ(Var(kA), held - 1) << "one friend deleted";
}

} // namespace e_script_link_room_test
