// The player's side of the kit's double battle from the field, through the
// real party list and battle bag on the lower screen: a switch as the
// lead's action, a ball refused for the second creature and a potion used
// on a reserve in its place, both front creatures fainted and replaced with
// a placement taken back, and the potion gone from the save's bag after.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle_game_fixture.h"
#include "btl_kit_party.h"
#include "btl_server_support.h"
#include "hid_frames.h"
#include "kit_field_process.h"
#include "m2/b_bag.h"
#include "m2/b_plist.h"
#include "m2/bag_save.h"
#include "m2/btl_action.h"
#include "m2/btl_condition.h"
#include "m2/btl_setup.h"
#include "m2/brightness.h"
#include "m2/btl_svflow.h"
#include "m2/btlv_core.h"
#include "m2/btlv_effect.h"
#include "m2/event_battle.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/palette_fade.h"
#include "m2/pass_power.h"
#include "m2/player_info.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/trainer_data.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsk_met.h"
#include "m2/wipe.h"

extern bool gFadeSet;
extern BOOL gFading;

namespace QZ_NS {
extern u8 gBPlistReal;
extern BPlistSetup *gBPlistStarted;
extern u8 gBBagReal;
extern BtlvBagParam *gBBagStarted;
extern u8 gBtlPlayerReplies[0x800];
extern u32 gBtlPlayerRepliesLength;
} // namespace QZ_NS

namespace battle_bag_plist_e2e_test {

using namespace QZ_NS;

constexpr u32 kTrainer = 12;  // the kit's double trainer
constexpr u16 kPotion = 621, kBall = 625;
constexpr u32 kCommandPage = 0, kTargetPage = 2;
constexpr s32 kCommandBag = 2, kCommandParty = 3;

// One input for the application on the lower screen: a touch, or a key.
struct Step {
  bool list;  // the party list's, else the bag's
  int x, y;   // x < 0: the key instead
  u32 key = 0;
};
// The party list's cursor places are bands of 16 rows.
Step List(u32 pos) { return {true, 64, (int)(16 * pos + 8)}; }
Step Bag(int x, int y) { return {false, x, y}; }
Step BagKey(u32 key) { return {false, -1, 0, key}; }

// A reply the player's client sent.
struct Reply {
  bool action;  // an action selection's
  std::vector<u32> words;
};
std::vector<Reply> Replies() {
  std::vector<Reply> out;
  for (u32 at = 0; at + 2 <= gBtlPlayerRepliesLength;) {
    const u32 n = gBtlPlayerReplies[at + 1];
    Reply r{gBtlPlayerReplies[at] != 0, {}};
    for (u32 i = 0; i + 4 <= n; i += 4) {
      const u8 *p = gBtlPlayerReplies + at + 2 + i;
      r.words.push_back(p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24);
    }
    out.push_back(r);
    at += 2 + n;
  }
  return out;
}

void *LiveWork(const void *setup) {
  QJL_TCBMgr *mgr = setup ? BtlvEffect_GetTCBManager() : nullptr;
  if (!mgr) return nullptr;
  for (QJL_TCB *t = mgr->sentinel.next; t && t != &mgr->sentinel; t = t->next)
    if (t->work && *(void **)t->work == setup) return t->work;
  return nullptr;
}

bool ListWaits(const BPlistWork *w) {
  switch (w->state) {
  case BPLIST_ST_PARTY: case BPLIST_ST_SELECTED: case BPLIST_ST_SUMMARY: case BPLIST_ST_MOVES:
  case BPLIST_ST_MOVE_INFO: case BPLIST_ST_POSITION: case BPLIST_ST_FORGET: case BPLIST_ST_CONFIRM:
  case BPLIST_ST_PP_RESTORE: case BPLIST_ST_MOVE_INFO_ONLY: case BPLIST_ST_WAIT_MSG_KEY:
    return !w->buttonAnm.running && !(w->fade && PaletteFade_GetActiveMask(w->fade));
  default: return false;
  }
}
bool BagWaits(const BBagWork *w) {
  return !w->anm.running && (w->state == BBAG_ST_POCKET_PAGE || w->state == BBAG_ST_ITEM_PAGE ||
                             w->state == BBAG_ST_USE_PAGE || w->state == BBAG_ST_WAIT_MESSAGE_KEY);
}

// What the run saw of the applications.
struct Seen {
  std::vector<u32> listModes;         // each list's mode as it opened
  std::vector<u32> bagMessages;       // each message the bag waited on
  std::vector<std::vector<u16>> hp;   // the list's snapshot of HP by party slot, as each opened
  std::vector<u8> placement[2];       // the mode 2 list's chosen slots after each placement and undo
  size_t stepsDone = 0;
};

class BagAndListInBattle : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    for (const char *a : {"a/0/0/2", "a/0/1/6", "a/0/1/7", "a/0/1/8", "a/0/1/9", "a/0/2/1", "a/0/2/4", "a/3/0/2",
                          "a/0/8/9", "a/0/9/0", "a/0/9/1", "a/0/9/2", "a/0/1/1", "a/0/2/3", "a/1/6/9", "a/0/0/7",
                          "a/0/0/3", "a/0/0/5", "a/0/2/5", "a/0/8/2", "a/0/8/7", "a/0/9/8", "a/0/9/9", "a/2/2/8"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QVL_PersonalInit(0);
    PassPower_Init();
    QJL_TextRndInit(0);
    m2test::StartMusicStack();
    gFadeSet = true;
    gFading = FALSE;
    gBPlistReal = 1;
    gBBagReal = 1;
  }
  void TearDown() override {
    gBPlistReal = 0;
    gBBagReal = 0;
    gFadeSet = false;
    KitFieldProcess::TearDown();
  }
  std::string trace_;
  // The player's four: the kit's lead and partner, the partner at 1 HP and
  // poisoned; a worn reserve; a reserve at 1 HP and poisoned. Each poisoned
  // one falls in the turn it stands in front, hit or not.
  void Party(GameData *gd) {
    VoskParty *party = GameData_GetParty(gd);
    m2test::FillKitBattleParty(party);
    for (u16 species : {1, 3}) {
      PartyVsk *c = VoskParty_NewVsk(species, 15, 1, 0, 0, 0);
      VoskParty_SetMove(c, 280, 0);
      VoskParty_AddVsk(party, c);
      QJL_HeapFree(c);
    }
    const u16 name[] = {0x101, 0x102, 0xFFFF};
    copyTrainerName(GetGameDataPlayerInfo(gd), name);
    for (u32 i = 0; i < VoskParty_GetVskCount(party); i++)
      VoskParty_SetupMetData(VoskParty_GetVsk(party, i), 0, GetGameDataPlayerInfo(gd), 0, 0);
    const u32 one = 1, worn = 3;
    for (u32 slot : {1u, 3u}) {
      VoskParty_SetParam(VoskParty_GetVsk(party, slot), 160, &one);
      VoskParty_SetStatusCond(VoskParty_GetVsk(party, slot), COND_POISON);
    }
    VoskParty_SetParam(VoskParty_GetVsk(party, 2), 160, &worn);
  }
  // The trainer's battle as a field script calls it, the steps given to the
  // applications as each waits for input; A reads on through the messages
  // and fights once the first `chosen` steps are done (the turn's choices,
  // made before anything prints). False when it took every frame.
  bool Fight(Field *field, const std::vector<Step> &steps, size_t chosen, Seen *seen) {
    GameData *gd = GSYS_GetGameData(&sys_);
    Party(gd);
    const u32 kind = TrainerData_GetParam(kTrainer, 2);
    GameEvent *event = EventTrainerBattleCall_Create(&sys_, field, kind, 0, kTrainer, kTrainer, 0);
    EXPECT_EQ(((BattleCallWork *)GameEvent_GetData(event))->setup->battleStyle, (u32)BTL_STYLE_DOUBLE);
    m2test::QueuePage(kCommandPage, {kCommandParty, kCommandBag, kCommandBag});
    m2test::QueuePage(kTargetPage, {3, 3, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    gBtlClientLogLength = 0;
    gBtlPlayerRepliesLength = 0;
    GSYS_SetNowEvent(&sys_, event);
    BPlistSetup *lastList = nullptr;
    BtlvBagParam *lastBag = nullptr;
    bool listWasLive = false;
    u32 lastMessage = 0;
    int wait = 0;  // frames before the next step may land
    int frames = 0;
    for (; GSYS_CheckNowEvent(&sys_) && frames < m2test::kBattleFrames; frames++) {
      lastList = gBPlistStarted;
      lastBag = gBBagStarted;
      BPlistWork *list = (BPlistWork *)LiveWork(lastList);
      if (list && !listWasLive) seen->listModes.push_back(lastList->listType);
      listWasLive = list != nullptr;
      BBagWork *bag = (BBagWork *)LiveWork(lastBag);
      if (list && list->initialised && seen->hp.size() < seen->listModes.size()) {
        std::vector<u16> hp(BPLIST_SLOTS);
        for (u32 i = 0; i < BPLIST_SLOTS; i++) hp[i] = list->slots[i].hp;
        seen->hp.push_back(hp);
      }
      if (list && list->setup->listType == BPLIST_MODE_FAINTED)
        for (u32 i = 0; i < 2; i++)
          if (seen->placement[i].empty() || seen->placement[i].back() != list->setup->results[i])
            seen->placement[i].push_back(list->setup->results[i]);
      if (bag && bag->state == BBAG_ST_WAIT_MESSAGE_KEY && bag->usedMessage != lastMessage)
        seen->bagMessages.push_back(lastMessage = bag->usedMessage);
      if (bag && bag->state != BBAG_ST_WAIT_MESSAGE_KEY) lastMessage = 0;
      // A setup is read only while its work runs: once the work has ended the
      // battle takes its answer and frees it.
      const bool open = list || bag;
      u32 keys = 0;
      int x = -1, y = 0;
      if (wait > 0) {
        wait--;
      } else if (seen->stepsDone < steps.size()) {
        const Step &s = steps[seen->stepsDone];
        const bool ready = s.list ? list && ListWaits(list) : bag && BagWaits(bag);
        if (ready) {
          trace_ += "step " + std::to_string(seen->stepsDone) + " at frame " + std::to_string(frames) + " state " +
                    std::to_string(s.list ? list->state : bag->state) + "\n";
          if (s.x >= 0) x = s.x, y = s.y;
          keys = s.key;
          seen->stepsDone++;
          wait = 2;
        }
      }
      if (!open && seen->stepsDone >= chosen && frames % 2) keys = KEY_A;
      m2test::HoldKeys(keys);
      m2test::TouchAt(x, y);
      GCTX_HIDUpdate();
      GSYS_Update(&sys_);
      BrightnessController_Update();
      QJL_WipeMain();
      QJL_VBlankUpdate();
    }
    m2test::TouchAt(-1, 0);
    if (frames >= m2test::kBattleFrames) {
      BPlistWork *list = (BPlistWork *)LiveWork(lastList);
      BBagWork *bag = (BBagWork *)LiveWork(lastBag);
      std::fprintf(stderr, "stuck: steps %zu, lists %zu, list %p state %u, bag %p state %u\n", seen->stepsDone,
                   seen->listModes.size(), (void *)list, list ? list->state : 0, (void *)bag, bag ? bag->state : 0);
    }
    return frames < m2test::kBattleFrames;
  }
};

// Turn 1: the lead switches for the poisoned reserve in slot 3 through the
// list (its action word a change to party index 3); the second creature's
// ball is refused (message 51) and it backs out, then gives the potion from
// pocket 0 to the worn reserve in slot 2 (its HP 20 up when the next list
// opens). Both poisoned ones fall that turn: the fainted list (mode 2)
// places slot 2 in front, takes it back, then places it second, and the
// lead (in slot 3 since the switch) takes the place left. The battle runs
// to its end, and the save's bag holds one potion less and every ball.
TEST_F(BagAndListInBattle, SwitchBallPotionAndFaintedPlacementWithUndo) {
  GameData *gd = GSYS_GetGameData(&sys_);
  BagSaveData *save = GameData_GetBag(gd);
  ASSERT_TRUE(BagSave_AddItem(save, kPotion, 3));
  ASSERT_TRUE(BagSave_AddItem(save, kBall, 5));
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  const std::vector<Step> steps = {
      // the lead: slot 3, Switch
      List(3), List(BPLIST_SEL_SWITCH),
      // the second: the ball pocket, its ball, Use; the message; Back three times
      Bag(192, 40), Bag(64, 32), Bag(104, 172), BagKey(KEY_A), Bag(236, 172), Bag(236, 172), Bag(236, 172),
      // then pocket 0, the potion, Use, and slot 2 on the list
      Bag(64, 40), Bag(64, 32), Bag(104, 172), List(2),
      // fainted: slot 2 to the first place, undone, to the second; then slot 3 takes the one left
      List(2), List(BPLIST_SEL_SWITCH), List(0), List(BPLIST_POS_BACK), List(2), List(BPLIST_SEL_SWITCH), List(1),
      List(3), List(BPLIST_SEL_SWITCH)};
  Seen seen;
  const bool ended = Fight(field, steps, 13, &seen);
  std::string log;
  for (const Reply &r : Replies()) {
    log += r.action ? "action" : "other";
    for (u32 w : r.words)
      log += " " + std::to_string(w & 15) + "/" + std::to_string(w >> 4 & 7) + "/" + std::to_string(w >> 7);
    log += "\n";
  }
  SCOPED_TRACE(log + trace_);
  ASSERT_TRUE(ended);
  EXPECT_EQ(seen.stepsDone, steps.size());
  ASSERT_GE(seen.listModes.size(), 3u);
  EXPECT_EQ(std::vector<u32>(seen.listModes.begin(), seen.listModes.begin() + 3),
            (std::vector<u32>{BPLIST_MODE_SELECT, BPLIST_MODE_ITEM, BPLIST_MODE_FAINTED}));
  EXPECT_EQ(seen.bagMessages, std::vector<u32>{BBAG_MSG_NOT_FIRST});
  // Turn 1's actions: the lead's change to party index 3, the second's
  // potion for party index 2.
  std::vector<Reply> actions, changes;
  for (const Reply &r : Replies()) {
    if (r.action) actions.push_back(r);
    else if (!r.words.empty() && (r.words[0] & 15) == BTL_ACTION_SWITCH) changes.push_back(r);
  }
  ASSERT_FALSE(actions.empty());
  EXPECT_EQ(actions[0].words,
            (std::vector<u32>{m2test::SwitchWord(0, 3), BTL_ACTION_ITEM | 2u << 4 | (u32)kPotion << 7}));
  // The fainted list's places: slot 2 to the first, taken back; then slot 2
  // to the second and slot 3 to the first, sent as two changes.
  EXPECT_EQ(seen.placement[0], (std::vector<u8>{BPLIST_RESULT_NONE, 2, BPLIST_RESULT_NONE, 3}));
  EXPECT_EQ(seen.placement[1], (std::vector<u8>{BPLIST_RESULT_NONE, 2}));
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes[0].words, (std::vector<u32>{m2test::SwitchWord(0, 3), m2test::SwitchWord(1, 2)}));
  // the potion healed slot 2 before the fainted list opened
  ASSERT_GE(seen.hp.size(), 3u);
  EXPECT_EQ(seen.hp[0][2], 3);
  EXPECT_EQ(seen.hp[2][2], 23);
  EXPECT_EQ(BagSave_GetItemCountByID(save, kPotion), 2u);
  EXPECT_EQ(BagSave_GetItemCountByID(save, kBall), 5u);
  Field *back = GSYS_GetField(&sys_);
  ASSERT_NE(back, nullptr);
  Leave(back);
}

} // namespace battle_bag_plist_e2e_test
