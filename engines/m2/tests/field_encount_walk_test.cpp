// Wild encounters through the running field: the player walks the kit's
// grass patch with the generator pinned, the rate rises as its
// configuration says, and the seeded roll starts a wild battle with the
// slot's creature worked out by hand; a repel above every slot or a zone
// without grass rows gives none.
#include <cstring>

#include "kit_field_process.h"
#include "m2/btl_setup.h"
#include "m2/encount.h"
#include "m2/encount_save.h"
#include "m2/event_battle.h"
#include "m2/field_encount.h"
#include "m2/field_player.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/pass_power.h"
#include "m2/save_control.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace m2test {
extern bool gQuietRing;  // the ringtone stop a new event makes waits for no sound driver
}

namespace field_encount_walk_test {

using namespace QZ_NS;

class GrassWalk : public m2test::KitFieldProcess {
 protected:
  // The kit's creature data, and the encounter tables opened again now that
  // they are here.
  void SetUp() override {
    KitFieldProcess::SetUp();
    for (const char *a : {"a/0/0/2", "a/0/1/6", "a/0/1/7", "a/0/1/8", "a/0/2/1", "a/0/2/4", "a/3/0/2"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QVL_PersonalInit(0);
    if (!std::filesystem::exists("a/1/2/7")) UseKitArchive("a/1/2/7");
    EventData *ed = GameData_GetEventData(GSYS_GetGameData(&sys_));
    QJL_ArcToolFree(ed->encounterArc);
    ed->encounterArc = QJL_ArcSysCreateFileHandle(127, GAMESYS_HEAP);
    PassPower_Init();
    m2test::gQuietRing = true;
  }
  void TearDown() override {
    m2test::gQuietRing = false;
    KitFieldProcess::TearDown();
  }
  // Zone 0 with the player on the patch's west end (8, 20), facing east.
  Field *EnterOnThePatch() {
    FieldMapControl_LoadZone(&sys_, 0);
    ZoneSpawnInfo request{};
    request.kind = 1;
    request.zone = 0;
    request.direction = 3;
    request.pos = {(8 << 16) + (8 << 12), 0, (20 << 16) + (8 << 12)};
    FieldMapControl_InitSpawn(&sys_, &request);
    LoadFieldGlueOverlay();
    EXPECT_LT(Run(EventFieldOpen_Create(&sys_)), 100);
    return GSYS_GetField(&sys_);
  }
  // The lead: species 1 at level 10 with an ability that sets no flag (so
  // the manager draws once for it on every check).
  void AddLead(u32 level = 10) {
    PartyVsk *lead = VoskParty_NewVsk(1, (u16)level, 1, 0, 0, 0);
    const u32 ability = 3;
    VoskParty_SetParam(lead, 10, &ability);
    VoskParty_AddVsk(GameData_GetParty(GSYS_GetGameData(&sys_)), lead);
    QJL_HeapFree(lead);
  }
  s32 X() {
    s32 x, y, z;
    FieldPlayer_GetGPos(Field_GetPlayer(GSYS_GetField(&sys_)), &x, &y, &z);
    return x;
  }
  // Walks one tile in the direction; false when an event took over first.
  // Pinned, every frame draws from the same seed.
  bool StepTo(u32 key, s32 toX, bool pinned = false) {
    for (int f = 0; f < 60; f++) {
      m2test::HoldKeys(key);
      GCTX_HIDUpdate();
      if (pinned) PortGame_PinLC();
      GSYS_Update(&sys_);
      if (GSYS_CheckNowEvent(&sys_)) return false;
      if (X() == toX) break;
    }
    m2test::HoldKeys(0);
    // The step's checks run when the walk ends.
    for (int f = 0; f < 40; f++) {
      GCTX_HIDUpdate();
      if (pinned) PortGame_PinLC();
      GSYS_Update(&sys_);
      if (GSYS_CheckNowEvent(&sys_)) return false;
    }
    return true;
  }
  // Back and forth along the patch's row (columns 8-11) until a battle
  // starts; the steps.
  int WalkUntilBattle(int most) {
    s32 x = X(), dx = x < 11 ? 1 : -1;
    for (int step = 1; step <= most; step++) {
      if (x + dx < 8 || x + dx > 11) dx = -dx;
      x += dx;
      if (!StepTo(dx > 0 ? KEY_RIGHT : KEY_LEFT, x)) return step;
    }
    return 0;
  }
  // The wild battle call, under the battle call it has started.
  WildBattleCallWork *Battle() {
    for (GameEvent *e = GSYS_GetNowEvent(&sys_); e; e = e->returnEvent)
      if (e->callback == EventWildBattleCall_Callback) return (WildBattleCallWork *)e->work;
    return nullptr;
  }
};

// Configuration 1 of the kit: two grace steps, then +40 every second
// counted step up to 100 (a turn at the patch's end counts too). The
// generator is pinned on every frame, so each check draws 11, 71, 78, 80 (of
// 100): the lead's ability, a roll that passes at rate 81 and no lower,
// slot 5 of the row 20 20 10 10 10 10 5 5 4 4 1 1 (species 292 at 8-9) and
// level 8 + 80 % 2.
TEST_F(GrassWalk, TheSeededRollMeetsTheSlotsCreatureOnceTheRateReachesIt) {
  Field *field = EnterOnThePatch();
  ASSERT_NE(field, nullptr);
  AddLead();
  ASSERT_TRUE(EncSys_IsActive(Field_GetEncountSystem(field), 1)) << "zone 0's grass table";
  EncountState *state = GameData_GetEncountState(GSYS_GetGameData(&sys_));
  auto rateAt = [](u32 steps) -> u32 { return steps <= 3 ? 1 : steps <= 5 ? 41 : steps <= 7 ? 81 : 100; };
  s32 x = X(), dx = 1;
  u32 lastRate = 0;
  WildBattleCallWork *w = nullptr;
  for (int step = 0; step < 40 && !w; step++) {
    if (x + dx < 8 || x + dx > 11) dx = -dx;
    x += dx;
    if (!StepTo(dx > 0 ? KEY_RIGHT : KEY_LEFT, x, true)) {
      w = Battle();
      ASSERT_NE(w, nullptr) << "a wild battle call";
      break;
    }
    EXPECT_EQ(state->rate, rateAt(state->steps)) << "after " << state->steps << " counted steps";
    lastRate = state->rate;
  }
  ASSERT_NE(w, nullptr) << "a battle within 40 steps";
  EXPECT_EQ(lastRate, 41u) << "met on the first check at rate 81";
  VoskParty *foes = BtlSetup_GetParty(w->setup, 1);
  ASSERT_NE(foes, nullptr);
  ASSERT_EQ(VoskParty_GetVskCount(foes), 1u);
  PartyVsk *foe = VoskParty_GetVsk(foes, 0);
  EXPECT_EQ(VoskParty_GetParam(foe, 5, nullptr), 292u);
  EXPECT_EQ(VoskParty_GetLevel(foe), 8u);
  EXPECT_EQ(w->setup->battleType, 0u);
  EXPECT_EQ(w->kind, 0u);
  // The state starts again on the player's cell.
  EXPECT_EQ(state->steps, 0u);
  EXPECT_EQ(state->rate, 1);
  EXPECT_EQ(state->gridX, (u16)X());
  EXPECT_EQ(state->gridZ, 20);
}

TEST_F(GrassWalk, ARepelAboveEverySlotOrAZoneWithoutGrassRowsMeetsNothing) {
  for (int variant = 0; variant < 2; variant++) {
    SCOPED_TRACE(variant == 0 ? "a repel above every slot" : "no grass rows");
    Field *field = EnterOnThePatch();
    ASSERT_NE(field, nullptr);
    GameData *gd = GSYS_GetGameData(&sys_);
    if (variant == 0) {
      AddLead(20);  // above the highest slot, 15
      EncountSave_SetRepelSteps(SaveControl_GetEncountSave(GameData_GetSaveControl(gd)), 200);
    } else {
      AddLead();
      Field_GetEncountSystem(field)->table->kinds[ENC_TYPE_GRASS] = 0;
    }
    PortGame_PinLC();
    EXPECT_EQ(WalkUntilBattle(24), 0) << "no battle in 24 steps";
    EncountState *state = GameData_GetEncountState(gd);
    if (variant == 0) {
      EXPECT_GT(state->steps, 20u) << "the steps still count";
      EXPECT_EQ(state->rate, 100);
    }
    Leave(field);
    VoskParty_Init(GameData_GetParty(gd));
  }
}

} // namespace field_encount_walk_test
