// The count of other trainers on the continued game: the command starts
// the event under the script, which waits while it walks the party, the
// trays two a frame and the battle box.
#include <functional>
#include <vector>

#include "m1_field_run.h"
#include "m1_test.h"
#include "m1/battle_box.h"
#include "m1/box_save.h"
#include "m1/count_trainers.h"
#include "m1/event_work.h"
#include "m1/field_event_check.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/gift_save.h"
#include "m1/player_info.h"
#include "m1/script_work.h"
#include "m1/vm.h"
#include "m1/vsk.h"

using namespace QZ_NS;

namespace m1_count_trainers_test {

constexpr u16 kAnswerVar = 0x4010;
constexpr u32 kOwn = 0;  // stands for the player's own id

enum Where { PARTY, TRAY, BATTLE_BOX };
struct Held {
  Where where;
  s32 tray, slot;
  u32 trainer;  // kOwn for the player's
  bool egg;
};

class CountTrainersRun : public m1test::FieldRunTest {
 protected:
  struct Outcome {
    int answer = -1;
    int answeredOn = -1;  // the main frame that wrote it, from 1
    bool scriptWaited = true;
  };
  static PartyVsk Creature(u32 trainer, bool egg) {
    PartyVsk p;
    VoskParty_CreateVsk(&p, 1, 5, trainer, 0, 0x2000);
    if (egg) VoskParty_SetParam(&p, 76, 1);
    return p;
  }
  // The party holds only what `held` puts there; the answer as the script
  // variable took it.
  static Outcome Run(const std::vector<Held> &held) {
    Outcome out;
    GSYS *system = nullptr;
    GameEvent *script = nullptr;
    int frames = 0;
    bool ended = false;
    ContinueIntoTheField(
        [&](GSYS *gsys) {
          system = gsys;
          GameData *gd = GSYS_GetGameData(gsys);
          const u32 own = getIDAsUInt((const PlayerInfo *)GetGameDataPlayerInfo(gd));
          auto *party = (VoskParty *)GameData_GetParty(gd);
          s32 members = 0;
          for (const Held &h : held) members += h.where == PARTY;
          party->count = 0;
          // A save with every tray open.
          while (BoxSaveAccessor_GetAvailableBoxCount(GameData_GetBoxSaveAccessor(gd)) < BOX_COUNT)
            BoxSaveAccessor_UnlockMoreBoxes(GameData_GetBoxSaveAccessor(gd));
          for (const Held &h : held) {
            const PartyVsk v = Creature(h.trainer == kOwn ? own : h.trainer, h.egg);
            if (h.where == PARTY) copyVskIntoPartyBlk(party, party->count, &v);
            else if (h.where == TRAY) BoxSaveAccessor_SetVsk(GameData_GetBoxSaveAccessor(gd), h.tray, h.slot, &v.box);
            else copyVskIntoBattleBox(getBattleBox(GameData_GetSaveControl(gd)), 0, (u32)h.slot, &v.box);
          }
          EXPECT_EQ(party->count, members);
          u16 *var = EventWork_GetWkPtr(GameData_GetEventWork(gd), kAnswerVar);
          *var = 0xFFFF;
          // The command with its operand, as the script would run it.
          Field *field = (Field *)GSYS_GetField(gsys);
          script = EventScriptCall_Create(gsys, 0, nullptr, Field_GetHeapID(field));
          GSYS_SetNowEvent(gsys, script);
          static u8 code[2];
          code[0] = (u8)kAnswerVar, code[1] = (u8)(kAnswerVar >> 8);
          const VMInitParam init{8, 8, {}, nullptr, 0, {}};
          VM *vm = VM_Create(Field_GetHeapID(field), &init);
          VM_LoadScript(vm, code);
          VM_SetScriptBounds(vm, code, sizeof code);
          FieldScriptEnv env{EventScriptCall_GetWork(script)};
          EXPECT_EQ(Scrcmd_Enceff_StartCountOtherOtIdsTask(vm, &env), 1u);
          VM_Free(vm);
        },
        0,
        [&] {
          if (!system || ended) return ended;
          if (frames > 0) {
            const u16 v = *EventWork_GetWkPtr(GameData_GetEventWork(GSYS_GetGameData(system)), kAnswerVar);
            const bool counting = m1test::InEventChain(system, CountTrainersEvent_Callback);
            // Events run on the first of the two passes of a main frame.
            if (v != 0xFFFF && out.answer < 0) out.answer = v, out.answeredOn = (frames + 1) / 2;
            // The script's event is under the count while it runs.
            if (counting && GSYS_GetNowEvent(system) && !GameEvent_GetReturnEvent(GSYS_GetNowEvent(system)))
              out.scriptWaited = false;
            if (!GSYS_GetNowEvent(system)) return ended = true;
          }
          return ++frames > 200;
        });
    EXPECT_TRUE(ended);
    return out;
  }
};

TEST_F(CountTrainersRun, OnlyThePlayersOwnGivesNothing) {
  const Outcome o = Run({{PARTY, 0, 0, kOwn, false}, {TRAY, 3, 7, kOwn, false}, {BATTLE_BOX, 0, 2, kOwn, false}});
  EXPECT_EQ(o.answer, 0);
  EXPECT_TRUE(o.scriptWaited);
}

// Eggs in the party and boxes don't count, an egg in the battle box does;
// an id counts once; tray 23 is the last, the battle box the frame after.
TEST_F(CountTrainersRun, DistinctForeignTrainersEverywhere) {
  const Outcome o = Run({
      {PARTY, 0, 0, 101, false},
      {PARTY, 0, 1, 102, true},
      {PARTY, 0, 2, kOwn, false},
      {TRAY, 0, 0, 101, false},
      {TRAY, 0, 1, 103, false},
      {TRAY, 5, 10, 104, true},
      {TRAY, 23, 29, 105, false},
      {BATTLE_BOX, 0, 0, 106, true},
      {BATTLE_BOX, 0, 5, kOwn, false},
  });
  EXPECT_EQ(o.answer, 4);  // 101, 103, 105, 106
  // The party, twelve frames of two trays, then the battle box.
  EXPECT_EQ(o.answeredOn, 1 + 12 + 1);
  EXPECT_TRUE(o.scriptWaited);
}

TEST_F(CountTrainersRun, FiftyStopsTheScanEarly) {
  std::vector<Held> held;
  for (s32 i = 0; i < 60; i++) held.push_back({TRAY, i / 30, i % 30, 1000u + (u32)i, false});
  const Outcome o = Run(held);
  EXPECT_EQ(o.answer, 50);
  EXPECT_EQ(o.answeredOn, 2);  // with trays 0 and 1
}

TEST(TrainerIdList, AddsForeignIdsOnceUpToFifty) {
  TrainerIdList list{};
  EXPECT_FALSE(TrainerIdList_AddForeignId(7, 7, &list));
  EXPECT_TRUE(TrainerIdList_AddForeignId(7, 8, &list));
  EXPECT_FALSE(TrainerIdList_AddForeignId(7, 8, &list));
  for (u32 id = 100; list.count < (s32)TRAINER_ID_LIST_MAX; id++) EXPECT_TRUE(TrainerIdList_AddUniqueId(id, &list));
  EXPECT_FALSE(TrainerIdList_AddUniqueId(5000, &list));
  EXPECT_EQ(list.count, (s32)TRAINER_ID_LIST_MAX);
}

}  // namespace m1_count_trainers_test
