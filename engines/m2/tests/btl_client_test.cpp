// The battle client's core: which procedure answers each adapter command for
// each client kind, the dummy reply, the quit and the forced quit, and the
// item shooter's energy.
#include <vector>

#include "battle_game_fixture.h"
#include "btl_client_fixture.h"
#include "btlv_view_rig.h"
#include "btl_server_support.h"
#include "hid_frames.h"

namespace btl_client_test {

using namespace QZ_NS;

const m2test::KitStats kStats{40, 20, 20, 20, 20, 20};
// The reply of a command that no procedure takes for the client's kind: four zero bytes.
const std::vector<u8> kDummy{0, 0, 0, 0};

class Client : public m2test::BattleClientCase {};

// The two player rows go through the view's pages and may take many frames. The other rows keep
// the default of one frame, so the dummy reply has to come from the first BattleClient_Main after
// the command.
TEST_F(Client, EachCommandIsAnsweredByItsKindsProcedureElseWithTheDummyReplyAtOnce) {
  BattleVren *lead = AddOwn(0, 1, kStats, 40);
  AddOwn(6, 1, kStats, 40);
  const u16 move = MoveGetID(lead, 0);
  ASSERT_NE(move, 0);
  // A single battle's move page leaves the target to the server (6, none).
  const u32 fight = BTL_ACTION_FIGHT | 6u << 4 | (u32)move << 7;
  // The reply is the word with its low byte first. The action takes bits 0-3, the target starts at
  // bit 4 (6 gives 0x60) and the move at bit 7, so the move's lowest bit still falls in the first
  // byte.
  const u8 word[4] = {(u8)fight, (u8)(fight >> 8), (u8)(fight >> 16), (u8)(fight >> 24)};
  struct Case {
    const char *what;
    u32 client, kind, command;
    std::vector<u8> reply;
    int frames = 1;  // the frame it came in, or as many as the choice takes
  } cases[] = {
      {"the player chooses its lead's first move", 0, CLIENT_KIND_PLAYER, ACMD_SELECT_ACTION, {word, word + 4},
       m2test::kBattleFrames},
      {"the player answers the use-next question with one byte", 0, CLIENT_KIND_PLAYER, ACMD_CONFIRM_USE_NEXT, {0},
       m2test::kBattleFrames},
      {"an AI has no server command loop", 1, CLIENT_KIND_AI, ACMD_SERVER_CMD, kDummy},
      {"an AI shows no view", 1, CLIENT_KIND_AI, ACMD_SETUP_VIEW, kDummy},
      {"an AI plays no end", 1, CLIENT_KIND_AI, ACMD_EXIT_TRAINER, kDummy},
      {"an AI answers no use-next question", 1, CLIENT_KIND_AI, ACMD_CONFIRM_USE_NEXT, kDummy},
      {"a command without a row", 0, CLIENT_KIND_PLAYER, 40, kDummy},
      {"the playback without a view sets up at once", 0, CLIENT_KIND_RECPLAY, ACMD_SETUP_VIEW, kDummy},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets a client of its own, so no command or reply is left over from the row before.
    BattleClient *client = MakeClient(c.client, c.kind);
    // The player chooses and answers on its view's pages.
    m2test::ViewRig view;
    if (c.kind == CLIENT_KIND_PLAYER && (c.command == ACMD_SELECT_ACTION || c.command == ACMD_CONFIRM_USE_NEXT)) {
      m2test::ViewRig::UseScreens();
      m2test::QuietInput();
      view.Make(work_.get(), client);
      m2test::QueuePage(0, {1});  // fight
      m2test::QueuePage(1, {0});  // the first move
    }
    Send(client, c.command);
    std::vector<u8> reply;
    // Replied is asked before each frame, so the loop stops once the answer is there and c.frames
    // is only the limit. It is asked again below because the last frame's reply comes after the
    // loop's last look.
    for (int frame = 0; frame < c.frames && !Replied(client, &reply); frame++) {
      EXPECT_FALSE(BattleClient_Main(client));
      view.Frame();
    }
    ASSERT_TRUE(Replied(client, &reply)) << "answered within " << c.frames << " frames";
    EXPECT_EQ(reply, c.reply);
    // The view was made with the client, so it is dropped before the client is deleted.
    view.Drop();
    BattleClient_Delete(client);
    // The client was deleted by hand, so its entry leaves the fixture's list too; otherwise the
    // list would keep a pointer to freed memory.
    clients_.pop_back();
  }
}

// The data is a count of four bytes, low byte first, and then the ids: {2, 0, 0, 0, 1, 3, ...}
// gives count 2 and first id 1. Where the data stops short, the cleared list shows through, with
// count 0 and id 4.
TEST_F(Client, TheQuitTakesOnlyTheBytesReceivedAndEndsTheClientForcedOrNot) {
  struct Case {
    const char *what;
    std::vector<u8> data;
    bool forced;
    s32 count;
    u8 firstId;
  } cases[] = {
      {"a whole list", {2, 0, 0, 0, 1, 3, 4, 4}, false, 2, 1},
      {"three bytes change the count's low bytes only", {1, 0, 0}, false, 1, 4},
      {"an empty quit leaves the cleared list", {}, false, 0, 4},
      {"a quit after the forced quit still ends it", {1, 0, 0, 0, 0}, true, 1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    BattleClient *client = MakeClient(0, CLIENT_KIND_PLAYER);
    // The flag is up before the quit arrives, yet the quit is still read, answered and its list
    // kept.
    if (c.forced) BattleClient_SetForceQuit(client);
    Send(client, ACMD_QUIT, c.data);
    EXPECT_TRUE(BattleClient_Main(client));
    std::vector<u8> reply;
    ASSERT_TRUE(Replied(client, &reply));
    EXPECT_EQ(reply, kDummy);
    // Starting from zeros, a first id of 4 can only have come from the client.
    BtlClientIDList list{};
    BattleClient_GetClientIDList(client, &list);
    EXPECT_EQ(list.count, c.count);
    EXPECT_EQ(list.ids[0], c.firstId);
    EXPECT_TRUE(BattleClient_Main(client)) << "it stays finished";
    BattleClient_Delete(client);
    clients_.pop_back();
  }
}

TEST_F(Client, AForcedQuitEndsAnIdleClientAndAClientWithNothingReceivedWaits) {
  BattleClient *client = MakeClient(0, CLIENT_KIND_PLAYER);
  for (int frame = 0; frame < 3; frame++) EXPECT_FALSE(BattleClient_Main(client)) << "nothing came";
  // No command is sent here, so the flag alone must turn the next call's result to TRUE.
  BattleClient_SetForceQuit(client);
  EXPECT_TRUE(BattleClient_Main(client));
}

TEST_F(Client, ShooterEnergyStopsAtFourteen) {
  BattleClient *client = MakeClient(0, CLIENT_KIND_PLAYER);
  BattleClient_AddShooterEnergy(client, 13);
  EXPECT_EQ(BattleClient_GetShooterEnergy(client), 13);
  // 13 + 3 would be 16; the sum is cut to 14, and the addition is not refused.
  BattleClient_AddShooterEnergy(client, 3);
  EXPECT_EQ(BattleClient_GetShooterEnergy(client), 14);
  BattleClient_AddShooterEnergy(client, 200);
  EXPECT_EQ(BattleClient_GetShooterEnergy(client), 14);
}

} // namespace btl_client_test
