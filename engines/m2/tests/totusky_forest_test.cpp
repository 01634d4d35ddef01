// The forest behind the linked hub on an open field: the hub's gates, the
// area warp's arrival, the creatures placed in an area, a creature built
// from its symbol word, and whether the warp into the hub may start.
#include <string>
#include <vector>

#include "game_system_fixture.h"
#include "qvssnd/qvssnd_testing.h"
#include "m2_test.h"
#include "m2/arc.h"
#include "m2/bag_save.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/survey_save.h"
#include "m2/key.h"
#include "m2/vsk_data.h"
#include "m2/field_actor.h"
#include "m2/field_events.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/player_info.h"
#include "m2/scrcmd_totusky_forest.h"
#include "m2/script_event.h"
#include "m2/services.h"
#include "m2/symbol_map.h"
#include "m2/totusky_forest.h"
#include "m2/snd.h"
#include "m2/vsk.h"
#include "m2/wipe.h"
#include "m2/vsc.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_registration.h"
#include "m2/zone_data.h"

void PORT_GameLock(void);
void PORT_GameUnlock(void);

using namespace QZ_NS;

namespace {

constexpr u16 kZone = 4;  // a kit zone whose field opens and allows the hub warp

class Forest : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    gd_ = GSYS_GetGameData(&sys_);
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    for (const char *a : {"a/0/1/2", "a/0/1/3"}) UseKitArchive(a);
    FreeZoneDataSystem();
    InitZoneDataSystem(GAMESYS_HEAP);
    GSYS_GetPlayerState(&sys_)->zoneId = kZone;
    LoadFieldGlueOverlay();
  }
  void TearDown() override {
    GSYS_GetPlayerState(&sys_)->zoneId = kZone;
    if (Field *field = GSYS_GetField(&sys_)) Run(CreateFieldCloseEvent(&sys_, field));
    GameSystemTest::TearDown();
  }
  int Run(GameEvent *event, int max = 600) {
    GSYS_SetNowEvent(&sys_, event);
    for (int n = 0; n < max; n++) {
      if (!GSYS_CheckNowEvent(&sys_)) return n;
      GSYS_Update(&sys_);
      QJL_WipeMain();
      QJL_FadeUpdate();
    }
    return GSYS_CheckNowEvent(&sys_) ? -1 : max;
  }
  Field *Open() {
    if (Run(EventFieldOpen_Create(&sys_)) < 0) return nullptr;
    return GSYS_GetField(&sys_);
  }
  FieldPlayer *Player() { return Field_GetPlayer(GSYS_GetField(&sys_)); }
  GameData *gd_ = nullptr;
};

// Only in the hub; the script tile is the gate's exact centre, the warp band
// two tiles wide from it on the gate's front row.
TEST_F(Forest, TheHubGatesStartTheScriptOrTheWarpIntoTheForest) {
  ASSERT_NE(Open(), nullptr);
  enum Want { NONE, SCRIPT, WARP };
  struct Case {
    u16 zone;
    s32 x, z;
    Want want;
  } cases[] = {
      {279, 0x1F8000, 0x2C8000, SCRIPT},
      {279, 0x9F8000, 0x2C8000, SCRIPT},   // the third gate
      {279, 0x1F9000, 0x2C8000, NONE},     // off the centre
      {279, 0x5F8000 + 0x10000, 0x158000, WARP},
      {279, 0x5F8000 + 0x20000, 0x158000, NONE},  // past the band
      {279, 0x5F8000 - 1, 0x158000, NONE},
      {kZone, 0x1F8000, 0x2C8000, NONE},
  };
  for (const Case &c : cases) {
    GSYS_GetPlayerState(&sys_)->zoneId = c.zone;
    const VEC_Vec at{c.x, 0, c.z};
    FieldPlayer_SetWPos(Player(), &at);
    GameEvent *e = CheckTessariForestFirstWarpEvent(GSYS_GetField(&sys_), &sys_, Player());
    ASSERT_EQ(e != nullptr, c.want != NONE) << std::hex << c.x;
    if (!e) continue;
    if (c.want == WARP) {
      ASSERT_EQ(e->callback, EventTotuskyForestWarp_Callback);
      const TotuskyForestWarpWork *w = (const TotuskyForestWarpWork *)GameEvent_GetData(e);
      EXPECT_EQ(w->pos.x, sWarpPos.x + 0x10000) << "the offset into the band is kept";
      EXPECT_EQ(w->area, FOREST_ENTRANCE_AREA);
      EXPECT_EQ(w->playSound, 1);
    } else {
      EXPECT_NE(e->callback, EventTotuskyForestWarp_Callback);
    }
    GameEvent_Free(e);
  }
}

TEST_F(Forest, AnAreaWarpArrivesAtTheFarSideAndDirectionNineStaysSilent) {
  const VEC_Vec at{0x100000, 0x8000, 0x120000};
  struct Case {
    u32 dir;
    s32 x, z;
  } cases[] = {{0, 0x100000, 0x188000}, {1, 0x100000, 0x98000}, {2, 0x1A8000, 0x120000},
               {3, 0x58000, 0x120000}, {9, 0x100000, 0x120000}};
  for (const Case &c : cases) {
    VEC_Vec out;
    GetTotuskyForestArrivalPos(&at, c.dir, &out);
    EXPECT_EQ(out.x, c.x) << c.dir;
    EXPECT_EQ(out.z, c.z) << c.dir;
    EXPECT_EQ(out.y, at.y);
  }
  GameEvent *e = EventTotuskyForestWarp_CreateToAnother(&sys_, 9, 6);
  const TotuskyForestWarpWork *w = (const TotuskyForestWarpWork *)GameEvent_GetData(e);
  EXPECT_EQ(w->playSound, 0);
  EXPECT_EQ(w->direction, 9);
  EXPECT_EQ(w->area, 6);
  GameEvent_Free(e);
}

// An upper-row area holds ten creatures whatever the list says; no creature
// stands on the player's cell; each carries its save slot and symbol word.
TEST_F(Forest, AnAreasCreaturesArePlacedAroundThePlayer) {
  ASSERT_NE(Open(), nullptr);
  FldActSys *actors = Field_GetActorSystem(GSYS_GetField(&sys_));
  s32 px, py, pz;
  const VEC_Vec on{(sVoskelPositions1[0].x << 16) + 0x8000, 0, (sVoskelPositions1[0].z << 16) + 0x8000};
  FieldPlayer_SetWPos(Player(), &on);
  SetActorGPos(FieldPlayer_GetActor(Player()), sVoskelPositions1[0].x, 0, sVoskelPositions1[0].z, 1);
  FieldPlayer_GetGPos(Player(), &px, &py, &pz);
  for (int round = 0; round < 8; round++) {
    SymbolVoskelList list{};
    for (u32 i = 0; i < 20; i++) list.values[i] = 1u << 29 | (100 + i);
    TotuskyForest_SpawnAllVoskel(GSYS_GetField(&sys_), 20, &list, 20, 2);
    u32 placed = 0;
    for (u32 id = 0; id < 20; id++) {
      FieldActor *a = FindFieldActor(actors, id);
      if (!a) continue;
      placed++;
      EXPECT_LT(id, 10u);
      EXPECT_FALSE(GetGPosX(a) == px && GetGPosZ(a) == pz) << "round " << round << " creature " << id;
      EXPECT_LE(std::abs(GetGPosX(a) - sVoskelPositions1[id].x), 1);
      EXPECT_LE(std::abs(GetGPosZ(a) - sVoskelPositions1[id].z), 1);
      EXPECT_EQ(GetActorUserParam0(a), (s32)(20 + id));
      u32 word = 0;
      GetTotuskyForestActorParamBits(&word, a);
      EXPECT_EQ(word, list.values[id]);
      DeleteActor(a);
    }
    EXPECT_EQ(placed, 10u);
  }
}

// The level comes from the forest's table; a move is taught; a species past
// the table builds nothing.
TEST_F(Forest, ACreatureIsBuiltFromItsSymbolWord) {
  for (const char *a : {"a/0/1/6", "a/0/1/7", "a/0/1/8", "a/0/2/1", "a/2/2/3"}) UseKitArchive(a);
  QVL_PersonalInit(0);
  const u32 word = 2u << 23 | 33u << 11 | 4;
  PartyVsk *c = TotuskyForest_CreateSymbolVren(GAMESYS_HEAP, gd_, word);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(VoskParty_GetParam(c, 5, nullptr), 4u);
  EXPECT_EQ(VoskParty_GetParam(c, 158, nullptr), 15u) << "the forest level";
  EXPECT_EQ(VoskParty_GetParam(c, 7, nullptr), getIDAsUInt(GetGameDataPlayerInfo(gd_)));
  bool taught = false;
  for (u32 m = 0; m < 4; m++) taught |= VoskParty_GetParam(c, 54 + m, nullptr) == 33;
  EXPECT_TRUE(taught);
  QJL_HeapFree(c);
  EXPECT_EQ(TotuskyForest_CreateSymbolVren(GAMESYS_HEAP, gd_, 1500), nullptr);
}

TEST_F(Forest, TheHubWarpIsRefusedByTheZoneOrWhileSurfing) {
  UseKitArchive("a/0/4/7");  // the model infos
  ASSERT_NE(Open(), nullptr);
  EXPECT_TRUE(EventTessariWarpIn_CheckAllowed(&sys_));
  GSYS_GetPlayerState(&sys_)->zoneId = 5;
  EXPECT_FALSE(EventTessariWarpIn_CheckAllowed(&sys_)) << "the zone does not enable it";
  GSYS_GetPlayerState(&sys_)->zoneId = kZone;
  GSYS_GetPlayerState(&sys_)->exState = 2;
  EXPECT_FALSE(EventTessariWarpIn_CheckAllowed(&sys_)) << "surfing";
  GSYS_GetPlayerState(&sys_)->exState = 0;
  // A person whose collision box covers the player's cell: its x to x + width,
  // and from its z back by its height.
  EventData *ed = GameData_GetEventData(gd_);
  PersonEntity person = sVoskelNPC;
  PersonEntity *p = &person;
  p->form = 0;
  p->objCode = 360;  // a one-cell collision box
  PersonEntity *savedPersons = ed->persons;
  const u16 savedCount = ed->personCount;
  ed->persons = p;
  ed->personCount = 1;
  s32 x, y, z;
  FieldPlayer_GetGPos(Player(), &x, &y, &z);
  struct Case {
    s32 dx, dz;
    bool allowed;
  } cases[] = {{0, 0, false}, {1, 0, true}, {0, -1, true}, {0, 1, true}};
  // The actor system was made before the archives' paths were known.
  FldActSys *actors = Field_GetActorSystem(GSYS_GetField(&sys_));
  if (actors->mdlArc) QJL_ArcToolFree(actors->mdlArc);
  actors->mdlArc = QJL_ArcSysCreateFileHandle(47, actors->heapId);
  for (const Case &c : cases) {
    p->x = (u16)(x - c.dx);
    p->z = (u16)(z - c.dz);
    EXPECT_EQ(EventTessariWarpIn_CheckAllowed(&sys_), c.allowed) << c.dx << " " << c.dz;
  }
  ed->persons = savedPersons;
  ed->personCount = savedCount;
}

} // namespace

namespace {

int gCaught = 0;
int Catches(QJL_Proc *, int *, void *param, void *) {
  ((VscWork *)param)->caught = VSC_JOINED;
  gCaught++;
  return 1;
}
int StepEnds(QJL_Proc *, int *, void *, void *) { return 1; }
int gForestRegistered = 0;
int ForestRegisters(QJL_Proc *, int *, void *, void *) {
  gForestRegistered++;
  return 1;
}

// A catch of the creature of this word with the saved forest holding
// species 4 with move 33: the result variable, or 99 when the catch did not
// run. The catch item is lent for the catch only.
class ForestCatch : public Forest {
 protected:
  u16 CatchWith(u32 word) {
    for (const char *a : {"a/0/1/6", "a/0/1/7", "a/0/1/8", "a/0/2/1", "a/2/2/3"}) UseKitArchive(a);
    QVL_PersonalInit(0);
    VSC_PROC_FUNCTIONS = {Catches, StepEnds, StepEnds};
    // The index screen's own run has its cases: here it answers "no nickname".
    VOSKZUV_REGISTRATION_PROC_FUNCTIONS = {ForestRegisters, StepEnds, StepEnds};
    gCaught = 0;
    gForestRegistered = 0;
    EXPECT_TRUE(qvssndtest::UseRunner());  // the catch plays its music
    UseKitArchive("snd/sound.bin");
    PORT_GameLock();
    QJL_SndInit();
    u16 result = 99;
    if (Open()) {
      SaveControl *save = GameData_GetSaveControl(gd_);
      SymbolSave_AddVoskel(getAreaNPCData(save), 4, 33, 0, 0, 0, 0);
      QJL_HIDInit(0, 0);
      SaveControl_StartSave(save);
      for (u32 n = 0; n < 10000; n++) {
        const u32 r = SaveControl_ContinueSave(save);
        if (r == SAVE_STEP_DONE || r == SAVE_STEP_FAILED) break;
      }
      VoskParty *party = GameData_GetParty(gd_);
      const u32 members = VoskParty_GetVskCount(party);
      if (PartyVsk *creature = TotuskyForest_CreateSymbolVren(FOREST_HEAP, gd_, word)) {
        // The last music wait may outlast the case: its music is not this case's.
        Run(EventTotuskyForestBattleCall_Create(&sys_, GSYS_GetField(&sys_), creature, word, &result, FOREST_HEAP));
        for (GameEvent *e = GSYS_GetNowEvent(&sys_); e;) {
          GameEvent *up = e->returnEvent;
          GameEvent_Free(e);
          e = up;
        }
        GSYS_SetNowEvent(&sys_, nullptr);
        EXPECT_EQ(gCaught, 1);
        EXPECT_EQ(BagSave_GetItemCountByID(GameData_GetBag(gd_), FOREST_CATCH_ITEM), 0u);
        EXPECT_NE(GSYS_GetField(&sys_), nullptr) << "the field is open again";
        // The return after the catch: a counted catch joins the party, registered once.
        const u32 joined = result == 1 ? 1 : 0;
        EXPECT_EQ(VoskParty_GetVskCount(party), members + joined);
        EXPECT_EQ(gForestRegistered, (int)joined);
        if (joined) {
          EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(party, members), 5, nullptr), word & 0x7FF);
        }
        EXPECT_EQ(VoskZuv_IsCaught(GameData_GetVoskzuv(gd_), word & 0x7FF), (BOOL)joined);
      }
    }
    StopLoadThread();
    PORT_GameUnlock();
    qvssndtest::UseDriver();
    return result;
  }
};

TEST_F(ForestCatch, TheWholeWordSavedCounts) { EXPECT_EQ(CatchWith(33u << 11 | 4), 1); }
TEST_F(ForestCatch, TheSpeciesSavedWithAnotherMoveDoesNotCount) { EXPECT_EQ(CatchWith(34u << 11 | 4), 0); }
TEST_F(ForestCatch, ASpeciesNotSavedDoesNotCount) { EXPECT_EQ(CatchWith(33u << 11 | 7), 0); }

} // namespace
