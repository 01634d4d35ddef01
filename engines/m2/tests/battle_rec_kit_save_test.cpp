// The kit's saved game with its recordings: the own and the saved slots
// load through the real save, the recorder's list shows their owners, and
// the kit's recorded battle, loaded from a saved slot into a replay's setup,
// plays through the battle process to the same command packets, hits and
// result as the battle fought live from the same seed.
#include <cstring>
#include <filesystem>
#include <vector>

#include "battle_game_fixture.h"
#include "battle_seed_pin.h"
#include "btl_kit_party.h"
#include "btl_server_support.h"
#include "hid_frames.h"
#include "kit_battle_rec.h"
#include "m2/battle_rec.h"
#include "m2/battle_rec_tool.h"
#include "m2/br_main.h"
#include "m2/btl_main.h"
#include "m2/btl_setup.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_met.h"

using namespace QZ_NS;

namespace battle_rec_kit_save_test {

struct KitSaveBattle {
  s32 result;
  std::vector<std::vector<u8>> packets;
  std::vector<u32> hits;  // every HP loss (target, amount) the player's client was sent
};

class KitSavedRecordings : public m2test::BattleGameTest {
 protected:
  void SetUp() override {
    BattleGameTest::SetUp();
    for (const char *a : {"a/0/0/2", "a/0/1/6", "a/0/1/7", "a/0/1/8", "a/0/1/9", "a/0/2/1", "a/0/2/4", "a/3/0/2",
                          "a/0/8/9", "a/0/9/0", "a/0/9/1", "a/0/9/2", "a/0/1/1", "a/0/2/3", "a/0/6/5", "a/0/6/6"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    // The kit's saved game in place of the fresh one.
    GameData_Free(gd_);
    SaveControl_Free();
    std::filesystem::copy_file(m2test::Kit("/KXCO-saved.bin"), "save.bin",
                               std::filesystem::copy_options::overwrite_existing);
    save_ = SaveControl_Create(0);
    gd_ = GameData_Create(0);
    BattleRec_Init(0);
  }
  void TearDown() override {
    m2test::gPin = false;
    freeVSPlayerBlkClearPtr();
    BattleGameTest::TearDown();
  }
  KitSaveBattle Fight(BtlSetup *setup) {
    static PROC_FUNCTIONS procs = {BtlMain_ProcInit, BtlMain_ProcMain, BtlMain_ProcExit};
    gBtlClientLogLength = 0;
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr, -1, &procs, setup);
    int frames = 0;
    do {
      m2test::HoldKeys(frames % 2 ? (u32)KEY_A : 0u);
      GCTX_HIDUpdate();
      QJL_FadeUpdate();
    } while (m2test::ProcessFrame(mgr) != 0 && ++frames < 6000);
    QJL_ProcMgrFree(mgr);
    EXPECT_LT(frames, 6000) << "the battle ends";
    KitSaveBattle b{setup->result, {}, {}};
    for (const m2test::SentCmd &c : m2test::PlayerClientLog()) {
      if (c.cmd != SVCMD_SERVER_QUEUE) continue;
      b.packets.push_back(c.data);
      for (const m2test::ServerCmd &q : m2test::DecodeServerCmds(c.data.data(), (u32)c.data.size()))
        if (q.cmd == 1 && q.args.size() == 2) b.hits.insert(b.hits.end(), q.args.begin(), q.args.end());
    }
    return b;
  }
  SaveControl *save_ = nullptr;
};

TEST_F(KitSavedRecordings, TheOwnAndSavedSlotsLoadAndTheRecorderListsTheirOwners) {
  const std::vector<m2kit::Recording> kit = m2kit::KitSavedRecordings();
  EXPECT_EQ(SaveControl_GetErrors(save_), 0u);
  for (u32 slot = 0; slot < 4; slot++) {
    SCOPED_TRACE(slot);
    u32 result = 0;
    EXPECT_EQ(BattleRec_IsSlotValid(save_, 0, &result, slot), slot < kit.size());
    if (slot >= kit.size()) continue;
    BattleRec_LoadToCurrent(save_, 0, &result, slot);
    ASSERT_EQ(result, (u32)BATTLE_REC_LOAD_OK);
    const BattleRecHeader *h = BattleRec_GetHeader();
    EXPECT_EQ(BattleRec_GetHeaderValue(h, 4, 0), kit[slot].number);
    EXPECT_EQ(BattleRec_GetHeaderValue(h, 5, 0), kit[slot].secure);
    EXPECT_EQ(BattleRec_GetHeaderValue(h, 2, 0), kit[slot].value);
    // Two sides: the kit party's species, then the trainer's from place 6.
    EXPECT_EQ(BattleRec_GetHeaderValue(h, 0, 0), 1u);
    EXPECT_EQ(BattleRec_GetHeaderValue(h, 0, 1), 3u);
    EXPECT_EQ(BattleRec_GetHeaderValue(h, 0, 2), 0u);
    EXPECT_EQ(BattleRec_GetHeaderValue(h, 0, 6), 29u);
  }
  BrRecordInfo info{};
  QJL_HeapCreateChild(1, BR_MAIN_HEAP, 0x12000);
  BrCore_LoadRecordInfo(&info, FALSE, gd_, BR_MAIN_HEAP);
  EXPECT_EQ(std::vector<u32>(info.present, info.present + 4), (std::vector<u32>{1, 1, 1, 0}));
  ASSERT_NE(info.name[1], nullptr);
  const u16 *name = QJL_StrBufGetStringPtr(info.name[1]);
  EXPECT_EQ(std::vector<u16>(name, name + QJL_StrBufGetCharCount(info.name[1])), (std::vector<u16>{0x141, 0x142, 0x143}));
  EXPECT_EQ(info.sex[2], 1u);
  EXPECT_EQ(info.videoNumber[1], 123456789012ull);
  for (QJL_StrBuf *s : info.name)
    if (s) QJL_StrBufFree(s);
}

TEST_F(KitSavedRecordings, ASavedRecordingReplaysTheKitsBattleAsItWasFought) {
  const m2kit::Recording kit = m2kit::KitRecordedBattle();
  // The slot's setup as a replay loads it.
  const auto load = [&](u32 slot) -> BtlSetup * {
    u32 loaded = 0;
    BattleRec_LoadToCurrent(save_, 0, &loaded, slot);
    EXPECT_EQ(loaded, (u32)BATTLE_REC_LOAD_OK);
    BtlSetup *s = BtlSetup_Create(0);
    BtlSetup_InitForRecord(s, gd_, 0);
    EXPECT_TRUE(BattleRecTool_LoadSetup(s, 0, 0));
    return s;
  };
  const auto release = [](BtlSetup *s) {  // as the recorder's replay frees it
    QJL_HeapFree(s->recBuffer);
    s->recBuffer = nullptr;
    BtlSetup_FreeForRecord(s);
    BtlSetup_Free(s);
  };
  // Fought live from the recorded setup and seed, the player choosing move
  // 280 each turn (the trainer's creatures know only 281): the battle
  // records what the kit wrote.
  BtlSetup *live = load(0);
  live->recPlay = 0;
  m2test::gPin = true;
  std::memcpy(&m2test::gPinned, kit.seed, sizeof kit.seed);
  for (u32 t = 0; t < 12; t++) m2test::QueueReply(0, {m2test::FightWord(m2kit::kRecMoveOwn, 1)});
  const KitSaveBattle fought = Fight(live);
  m2test::gPin = false;
  ASSERT_EQ(fought.result, BTL_RES_WIN);
  ASSERT_GE(fought.hits.size(), 6u) << "three turns of hits";
  EXPECT_EQ(std::vector<u8>(live->recBuffer, live->recBuffer + live->recLength), kit.input);
  EXPECT_EQ(std::memcmp(live->randomState, kit.seed, sizeof kit.seed), 0);
  release(live);

  // Replayed from the own slot and a saved one: the same battle.
  for (u32 slot : {0u, 1u}) {
    SCOPED_TRACE(slot);
    BtlSetup *replay = load(slot);
    ASSERT_EQ(replay->recPlay, 1u);
    const KitSaveBattle played = Fight(replay);
    EXPECT_EQ(played.hits, fought.hits);
    ASSERT_EQ(played.packets.size(), fought.packets.size());
    for (u32 i = 0; i < played.packets.size(); i++) EXPECT_EQ(played.packets[i], fought.packets[i]) << "packet " << i;
    release(replay);
  }
}

}  // namespace battle_rec_kit_save_test
