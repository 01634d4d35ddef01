// The hidden groves' commands over the kit's grove files: what a grove
// holds, filling and emptying, its actor, the warps, and a festival mission
// that takes the grove over.
#include <set>
#include <vector>

#include "m2_test.h"
#include "scrcmd_fix.h"
#include "m2/misc_save.h"
#include "m2/event_mapchange.h"
#include "m2/event_work.h"
#include "m2/fes_gimmick.h"
#include "m2/field_actor.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/hidden_grove.h"
#include "m2/hollow_rival.h"
#include "m2/link_festival.h"
#include "m2/save_control.h"
#include "m2/scrcmd.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/zone_data.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace scrcmd_hollow_test {

// Each case fills a grove through the set command or the save functions, optionally puts a
// festival mission over it, runs a command or steps a warp event, and checks the result. Most
// state sits in the game data's grove block: one packed word per grove and the number of the
// current grove, which the read, reset and actor commands work on. A mission entry overrides the
// grove only in certain states, so several cases change its two marks one at a time.
constexpr u16 kVar = 0x8000;

// StartScriptRun comes last in the setup because it builds on the heaps and archives made before
// it. Cases without a mission leave gimmick_ null, and the teardown allows for that.
class GroveCmds : public m2test::ScriptCommandTest {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    for (const char *a : {"a/2/7/3", "a/2/0/8", "a/0/4/7"}) UseKitArchive(a);
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    QJL_HeapCreateChild(1, 21, 0x4000);
    StartScriptRun();
  }
  void TearDown() override {
    // Undoes Mission from the inside out: first the gimmick, then the field pointer, then the
    // festival, all before EndScriptRun frees the game data and the save.
    if (gimmick_) FesGimmick_Free(gimmick_);
    GSYS_SetField(&sys_, nullptr);
    if (sys_.festival) FreeLinkFestival(sys_.festival);
    sys_.festival = nullptr;
    EndScriptRun();
    M2Test::TearDown();
  }
  // A festival grove mission running on the field: its first entry names
  // `grove` (picked as given, not yet active), nine others groves past the
  // map's.
  RivalSelectEntry *Mission(u8 grove, u8 sex, bool picked, u16 species, u8 form) {
    sys_.festival = CreateLinkFestival(GAMESYS_EVENT_HEAP, &sys_);
    // The configuration is cleared and filled before FesGimmick_Create runs, and only after that
    // is missionWork used as the array of grove entries.
    FestMissionConfig *c = GetFestMissionCfg(sys_.festival);
    ClearFesMissionCfg(c);
    c->mission = 3 | 5u << 10 | 1u << 20;  // a hidden-area mission, value 1
    c->kind[0] = FES_KIND_HOLLOW;
    gimmick_ = FesGimmick_Create(&sys_, &standInField_, GAMESYS_EVENT_HEAP);
    standInField_.fesGimmick = gimmick_;
    GSYS_SetField(&sys_, &standInField_);
    auto *e = (RivalSelectEntry *)gimmick_->missionWork;
    e[0] = RivalSelectEntry{grove, sex, (u8)picked, 0, species, form, 0};
    // The fillers are told apart by number: entry 1 names grove 31 and species 601, entry 2 grove
    // 32 and species 602. None starts picked, so at most entry 0 holds the pick.
    for (u8 i = 1; i < HOLLOW_MISSION_ENTRIES; i++) e[i] = RivalSelectEntry{(u8)(30 + i), 0, 0, 0, (u16)(600 + i), 0, 0};
    return e;
  }
  // Reads the gimmick's entries directly, so Mission must have run first.
  u32 PickedCount() const {
    u32 n = 0;
    for (u32 i = 0; i < HOLLOW_MISSION_ENTRIES; i++) n += ((const RivalSelectEntry *)gimmick_->missionWork)[i].picked;
    return n;
  }
  FesGimmick *gimmick_ = nullptr;
  MiscBlock *Groves() { return (MiscBlock *)getHollow_RivalData(GameData_GetSaveControl(gd_)); }
  // Fills grove `grove` as the set command does and makes it the current one.
  void Fill(u16 grove, u16 slot, u16 group, u16 female) {
    // The set command writes the grove's word but does not change which grove is current, hence
    // the separate call after it.
    Run(Scrcmd_DazozaDodeve_DazozaDodeveSet, {grove, slot, group, female});
    setHollowNum(Groves(), grove);
  }
  // The variable is preloaded with 0xBEEF so that a selector which writes nothing can be told from
  // one that writes 0. The grove read is whichever one is current.
  u16 Param(u16 selector) {
    *ScriptWork_GetLocalWork(work_, kVar) = 0xBEEF;
    Run(Scrcmd_DazozaDodeve_DazozaDodeveGetParam, {selector, kVar});
    return *ScriptWork_GetLocalWork(work_, kVar);
  }
};

TEST_F(GroveCmds, SetPacksTheGroveWord) {
  Run(Scrcmd_DazozaDodeve_DazozaDodeveSet, {4, 0x1F, 0xF, 1});
  // Slot 0x1F keeps its low four bits, 15, and group 0xF its low three, 7. The word is 1 + 30 +
  // 224 = 0xFF, with the sex value in the upper byte at 0.
  EXPECT_EQ(Groves()->hollows[4], 1 | 15 << 1 | 7 << 5) << "slot and group cut to their bits, sex value 0";
  Run(Scrcmd_DazozaDodeve_DazozaDodeveSet, {4, 3, 2, 2});
  // 1 + 6 + 64 gives 0x47 and the sex value 100 fills the upper byte, so the word is 0x6447. The
  // second set replaces the first one's bits rather than adding to them.
  EXPECT_EQ(Groves()->hollows[4], 1 | 3 << 1 | 2 << 5 | 100 << 8) << "anything but 1 is not female";
  Run(Scrcmd_DazozaDodeve_DazozaDodeveSet, {20, 3, 2, 1});  // past the groves: nothing
  EXPECT_EQ(Groves()->hollowNum, 0);
}

TEST_F(GroveCmds, ParamsOfTheCurrentGroveFromItsFile) {
  // A female operand of 1 stores sex value 0, and 0 stores 100. Selector 3 gives 1 when the stored
  // value is below the group's threshold: 100 < 101 gives 1, 100 < 50 gives 0, and 0 < 0 gives 0,
  // so threshold 0 never yields a female. Reads beyond a file's data give 0 instead of failing.
  struct Case {
    u16 grove, slot, group, female, selector, want;
  } cases[] = {
      {0, 0, 0, 1, 0, 25},  {0, 0, 2, 1, 0, 3},   {0, 1, 0, 1, 0, 591},  // this edition's records
      {0, 0, 2, 0, 2, 1},   {0, 0, 0, 0, 2, 0},                          // forms
      {0, 0, 0, 1, 3, 1},   {0, 0, 0, 0, 3, 0},                          // threshold 1: only sex value 0
      {0, 0, 1, 0, 3, 1},   {0, 0, 3, 0, 3, 0},                          // thresholds 101 and 50 for value 100
      {0, 0, 2, 1, 3, 0},                                                // threshold 0: never
      {0, 0, 1, 0, 1, 20},  {0, 0, 2, 0, 1, 9},                          // bound not above the lowest level
      {0, 3, 2, 0, 4, 502}, {0, 10, 3, 0, 4, 715}, {0, 2, 0, 0, 4, 0},   // items: slots 3-10 only
      {0, 10, 7, 0, 4, 0},                                               // an entry past the file
      {0, 7, 1, 0, 5, 701}, {0, 10, 3, 0, 5, 715}, {0, 6, 0, 0, 5, 0},   // hidden items: slots 7-10 only
      {0, 2, 0, 0, 6, 1},   {0, 0, 0, 0, 6, 0},                          // slot 2 holds a hidden item
      {5, 0, 0, 0, 7, 5},
      {1, 0, 0, 1, 0, 25},  {1, 0, 0, 1, 3, 1},   {1, 1, 0, 1, 0, 0},    // a file cut after 100 bytes
      {1, 3, 0, 0, 4, 0},
      {2, 10, 3, 0, 4, 715}, {2, 0, 1, 0, 0, 29},                        // a long file: its first 220 bytes
  };
  for (const Case &c : cases) {
    // The set command rewrites the whole word, so no row depends on the one before it.
    Fill(c.grove, c.slot, c.group, c.female);
    EXPECT_EQ(Param(c.selector), c.want) << "grove " << c.grove << " slot " << c.slot << " group " << c.group
                                         << " selector " << c.selector;
  }
}

TEST_F(GroveCmds, LevelsAreDrawnFromTheLowestUpToBelowTheBound) {
  Fill(0, 0, 0, 0);
  std::set<u16> seen;
  // With five equally likely levels, the chance that 200 draws miss a given one is 0.8 to the
  // power 200, far too small to make the case fail by luck. The set also catches a draw of 15 or
  // more.
  for (int i = 0; i < 200; i++) seen.insert(Param(1));
  EXPECT_EQ(seen, (std::set<u16>{10, 11, 12, 13, 14}));
}

TEST_F(GroveCmds, AnEmptyGroveOrOneWithoutAFileAndUnknownSelectors) {
  // No set command has run, so grove 3 still has its new-game word.
  setHollowNum(Groves(), 3);
  EXPECT_EQ(Param(6), 0) << "empty: kind 0";
  // Unknown selectors leave the result variable as it was, so a script must not count on a 0 from
  // them.
  EXPECT_EQ(Param(8), 0xBEEF);
  EXPECT_EQ(Param(255), 0xBEEF);
  setHollowNum(Groves(), 200);
  EXPECT_EQ(Param(0), 0);
  EXPECT_EQ(Param(1), 0);
  EXPECT_EQ(Param(4), 0);
  // The number is stored and given back unclipped even though no grove data stands behind it; the
  // reads above fall back to 0.
  EXPECT_EQ(Param(7), 200);
}

TEST_F(GroveCmds, ResetEmptiesOnlyTheCurrentGrove) {
  Fill(6, 4, 3, 1);
  // Kept before grove 2 becomes current, to show later that the reset did not reach grove 6.
  const u16 filled = Groves()->hollows[6];
  Fill(2, 1, 1, 1);
  Run(Scrcmd_DazozaDodeve_DazozaDodeveReset);
  // The filled word was 1 + 2 + 32 = 35. Only the lowest bit is cleared, which leaves 34, so slot
  // and group survive the reset.
  EXPECT_EQ(Groves()->hollows[2], 1 << 1 | 1 << 5) << "its other bits stay";
  EXPECT_EQ(Groves()->hollows[6], filled);
}

TEST_F(GroveCmds, AMissionHoldingTheGroveShowsItsCreature) {
  Fill(4, 2, 1, 0);  // the grove's own slot holds a hidden item
  RivalSelectEntry *e = Mission(4, 1, false, 600, 2);
  // Named but not picked: the grove's own values.
  EXPECT_EQ(Param(6), 1);
  // 8 is the species of the grove's own group, well apart from the mission's 600, so the two
  // sources cannot be confused.
  EXPECT_EQ(Param(0), 8);
  Run(Scrcmd_DazozaDodeve_DazozaDodeveReset);
  EXPECT_FALSE(isHollowFilled(Groves(), 4));
  EXPECT_EQ(PickedCount(), 0u) << "nothing reselected";
  // Picked but not yet entered: still the grove's own.
  Fill(4, 2, 1, 0);
  e[0].picked = 1;
  EXPECT_EQ(Param(0), 8);
  // Both marks are needed: with picked alone the read above still gave 8, and with active added it
  // gives 600.
  e[0].active = 1;
  struct Case {
    u16 selector, want;
  } cases[] = {{0, 600}, {1, 34}, {2, 2}, {3, 1}, {6, 0}, {7, 4}};
  // Selector 6 drops from 1 to 0 because the mission's creature stands in for the hidden item of
  // slot 2. Selector 7 still gives the grove's number.
  for (const Case &c : cases) EXPECT_EQ(Param(c.selector), c.want) << c.selector;
  Fill(4, 7, 1, 0);
  EXPECT_EQ(Param(5), 701) << "items are the grove's own";
  Run(Scrcmd_DazozaDodeve_DazozaDodeveReset);
  EXPECT_TRUE(isHollowFilled(Groves(), 4)) << "the mission moves on instead";
  EXPECT_EQ(e[0].picked, 0) << "another entry takes the pick";
  // Entry 0 lost its pick and the count is still 1, so the pick moved to one of the other nine
  // entries and was not just dropped.
  EXPECT_EQ(PickedCount(), 1u);
}

// Adds what the actor commands need: the game data's actor system attached without a real field,
// and a subwork through which the environment reaches it.
class GroveActors : public GroveCmds {
 protected:
  void SetUp() override {
    GroveCmds::SetUp();
    actors_ = GameData_GetActorSystem(gd_);
    FldActSys_AttachField(actors_, 0, gd_, nullptr, nullptr, nullptr, nullptr);
    sub_.actorSys = actors_;
    env_->subwork = &sub_;
    flags_ = GameData_GetEventWork(gd_);
  }
  void TearDown() override {
    // The subwork is a member of the fixture, not a heap block, so it is detached before the base
    // teardown frees the environment.
    env_->subwork = nullptr;
    GroveCmds::TearDown();
  }
  // Looks the actor up by its fixed id, so an actor left from an earlier run would be found too.
  // Delete it before calling this again.
  FieldActor *Create() {
    Run(Scrcmd_DazozaDodeve_DazozaDodeveCreateEvents);
    return FindFieldActor(actors_, HOLLOW_ACTOR_ID);
  }
  FldActSys *actors_ = nullptr;
  ScriptSubwork sub_{};
  EventWork *flags_ = nullptr;
};

TEST_F(GroveActors, TheSlotsKindChoosesTheActorAndTheItemFlag) {
  struct Case {
    u16 slot, group, sexValue;
    bool filled;
    int objCode;  // -1: no actor
    u16 script;
    bool flagBefore, flagAfter;
  } cases[] = {
      {0, 1, 100, true, 4101, 1, true, false},   // species 29, female below threshold 101
      {0, 1, 101, true, 8195, 1, false, false},  // male
      {0, 0, 0, true, 4100, 1, true, false},     // species 25
      {0, 3, 0, true, 110, 1, true, false},      // species 590 looks like an item ball
      {1, 0, 0, true, 110, 2, true, false},      // item ball
      {2, 0, 0, true, -1, 0, false, true},       // hidden item
      {2, 0, 0, false, -1, 0, true, true},       // empty: the flag is left alone
      {2, 0, 0, false, -1, 0, false, false},
  };
  for (const Case &c : cases) {
    Fill(9, c.slot, c.group, 0);
    // Written directly because the set command can store only 0 or 100, while the male row needs
    // 101: 100 is below the threshold 101 and 101 is not.
    setHollowGender(Groves(), 9, c.sexValue);
    setHollowStatus(Groves(), 9, c.filled);
    // The two empty rows differ only in this starting state and must both keep it. Rows with a
    // creature or an item ball must end with the flag clear, the hidden item row with it set.
    if (c.flagBefore)
      EventWork_FlagSet(flags_, HOLLOW_ITEM_FLAG);
    else
      EventWork_FlagReset(flags_, HOLLOW_ITEM_FLAG);
    FieldActor *a = Create();
    EXPECT_EQ((bool)EventWork_FlagGet(flags_, HOLLOW_ITEM_FLAG), c.flagAfter) << c.slot << "/" << c.group;
    if (c.objCode < 0) {
      EXPECT_EQ(a, nullptr) << c.slot;
      continue;
    }
    ASSERT_NE(a, nullptr) << c.slot;
    EXPECT_EQ(FldAct_GetObjCode(a), c.objCode) << c.slot << "/" << c.group << "/" << c.sexValue;
    EXPECT_EQ(FldAct_GetSCRID(a), c.script);
    EXPECT_EQ(GetGPosX(a), 15);
    EXPECT_EQ(GetGPosZ(a), 12);
    EXPECT_EQ(GetActorFaceDir(a), 1u);
    EXPECT_EQ(GetActorZoneID(a), HOLLOW_ZONE);
    // This flag is set only on the mission's creature; the next case expects it there.
    EXPECT_FALSE(CheckActorMovementFlag(a, 0x100000));
    // The next row creates an actor under the same id, and the rows without an actor expect the
    // lookup to find none.
    DeleteActor(a);
  }
}

TEST_F(GroveActors, AMissionGroveShowsTheMissionCreatureOnlyWhenPicked) {
  Fill(3, 2, 0, 0);  // hidden item of its own
  RivalSelectEntry *e = Mission(3, 1, false, 29, 0);
  e[0].active = 1;
  EventWork_FlagSet(flags_, HOLLOW_ITEM_FLAG);
  EXPECT_EQ(Create(), nullptr);
  // An entry that is active but not picked hides the grove's own item as well: slot 2 would set
  // the flag in a plain grove, but here it is cleared.
  EXPECT_FALSE(EventWork_FlagGet(flags_, HOLLOW_ITEM_FLAG));
  e[0].picked = 1;
  EventWork_FlagSet(flags_, HOLLOW_ITEM_FLAG);
  FieldActor *a = Create();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(FldAct_GetObjCode(a), 4101) << "the entry's species and sex";
  EXPECT_EQ(FldAct_GetSCRID(a), 1);
  EXPECT_TRUE(CheckActorMovementFlag(a, 0x100000));
  EXPECT_FALSE(EventWork_FlagGet(flags_, HOLLOW_ITEM_FLAG));
}

// Runs an event's step and gives the event it chained, if any.
GameEvent *Step(GameSystem *sys, GameEvent *event, BOOL *ended = nullptr) {
  // An event chains another by replacing the system's current event. The chained one is handed
  // back without being run and the outer event is made current again, so the caller can step it
  // further and must free what it gets.
  GSYS_SetNowEvent(sys, event);
  const BOOL end = event->callback(event, &event->seq, event->work);
  if (ended) *ended = end;
  GameEvent *now = GSYS_GetNowEvent(sys);
  if (now == event) return nullptr;
  GSYS_SetNowEvent(sys, event);
  return now;
}

// Valid only for the map change event, which both warps chain on their second step; the fades
// carry other data.
const MapChangeParam *ChangeOf(GameEvent *e) { return (const MapChangeParam *)GameEvent_GetData(e); }

TEST_F(GroveActors, WarpInStoresTheGroveAndChangesToTheGroveMap) {
  const RivalSelectEntry *e = Mission(7, 0, true, 29, 0);
  GameEvent *in = EventDazozaDodeveWarpIn_Create(&sys_, 7);
  GameEvent *fade = Step(&sys_, in);
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(getHollowNum(Groves()), 7u);
  // The entry was picked but inactive until now, so the first step is what lets the mission's
  // creature replace the grove's own.
  EXPECT_EQ(e[0].active, 1) << "entering makes the mission's grove active";
  EXPECT_EQ(e[1].active, 0);
  EXPECT_TRUE(CheckMMSysFlag(actors_, FLDACTSYS_MOVE_DISABLED));
  GameEvent_Free(fade);
  GameEvent *change = Step(&sys_, in);
  ASSERT_NE(change, nullptr);
  EXPECT_EQ(ChangeOf(change)->dest.zone, HOLLOW_ZONE);
  EXPECT_EQ(ChangeOf(change)->dest.direction, ConvDirToWarpDir(0)) << "facing up";
  // 15 cells of 0x10000 plus half a cell, 1015808 in all, which is the middle of cell 15. The
  // creature's actor stands in the same column, at row 12 against 27 here.
  EXPECT_EQ(ChangeOf(change)->dest.pos.x, (15 << 16) + 0x8000);
  EXPECT_EQ(ChangeOf(change)->dest.pos.y, 0x8000);
  EXPECT_EQ(ChangeOf(change)->dest.pos.z, (27 << 16) + 0x8000);
  GameEvent_Free(change);
  GameEvent *fadeIn = Step(&sys_, in);
  ASSERT_NE(fadeIn, nullptr);
  GameEvent_Free(fadeIn);
  BOOL ended = FALSE;
  EXPECT_EQ(Step(&sys_, in, &ended), nullptr);
  EXPECT_TRUE(ended);
  // Movement was locked in the first step and is released only in the last, so an event dropped
  // halfway would leave the actors locked.
  EXPECT_FALSE(CheckMMSysFlag(actors_, FLDACTSYS_MOVE_DISABLED));
  GameEvent_Free(in);
  GSYS_SetNowEvent(&sys_, nullptr);
}

TEST_F(GroveActors, WarpOutReturnsToTheCurrentGrovesEntrance) {
  struct Case {
    u8 grove;
    u16 zone;
    s32 x, y, z;
  } cases[] = {
      {3, 103, (3 << 16) + 0x8000, 0x8000, (6 << 16) + 0x8000},
      {25, 0, 0x8000, 0x8000, 0x8000},  // a grove past the table: its "none"
  };
  for (const Case &c : cases) {
    // Only the current number is set; the way out does not need the grove to be filled.
    setHollowNum(Groves(), c.grove);
    GameEvent *out = EventDazozaDodeveWarpOut_Create(&sys_);
    GameEvent_Free(Step(&sys_, out));
    EXPECT_TRUE(CheckMMSysFlag(actors_, FLDACTSYS_MOVE_DISABLED));
    GameEvent *change = Step(&sys_, out);
    ASSERT_NE(change, nullptr);
    // Grove 3 leads to zone 103 at the middle of cell 3, 6. Number 25 has no entrance of its own
    // and gives zone 0 and cell 0, 0.
    EXPECT_EQ(ChangeOf(change)->dest.zone, c.zone);
    EXPECT_EQ(ChangeOf(change)->dest.direction, ConvDirToWarpDir(1)) << "facing down";
    EXPECT_EQ(ChangeOf(change)->dest.pos.x, c.x);
    EXPECT_EQ(ChangeOf(change)->dest.pos.y, c.y);
    EXPECT_EQ(ChangeOf(change)->dest.pos.z, c.z);
    GameEvent_Free(change);
    GameEvent_Free(Step(&sys_, out));
    BOOL ended = FALSE;
    Step(&sys_, out, &ended);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(CheckMMSysFlag(actors_, FLDACTSYS_MOVE_DISABLED));
    EXPECT_EQ(getHollowNum(Groves()), c.grove) << "only the warp in changes the current grove";
    GameEvent_Free(out);
    // Step leaves the event it ran as the current one, so the pointer is cleared once that event
    // has been freed.
    GSYS_SetNowEvent(&sys_, nullptr);
  }
}

} // namespace scrcmd_hollow_test
