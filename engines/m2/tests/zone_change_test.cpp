// The zone change hooks over a game's data: flash mark, event flags, the
// hidden items growing back, the ruins' step counter and the boulders; and
// the hidden items' script numbers.
#include <set>
#include <vector>

#include "m2_test.h"
#include "m2/encount.h"
#include "m2/field_status.h"
#include "m2/game_data.h"
#include "m2/ovl.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/zone_change.h"
#include "m2/fieldmap.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// While a case of this file runs, the flags cleared, the zone answers and
// the counters reset are seen here.
struct Seen {
  bool on = false;
  u8 respawnMark = 0;
  u32 flashFlags = 0;
  std::vector<u32> flagsReset;
  std::vector<u32> ruinsCounter;   // values set
  std::vector<u32> boulders;       // zone * 10 + slot
  // Save pointers, pushed in the same call as boulders, so index i in both describes one reset.
  std::vector<void *> boulderSave;
} gSeen;

} // namespace

// Another program's cases may take the resets for themselves.
void (*gEventFlagResetSeen)(u32 flag) = nullptr;

extern "C" {
// The names are spelled already mangled and sit inside extern "C", so the compiler leaves them as
// they are and the linker can pair __real_ and __wrap_ with the wrapped symbol.
#define REAL(ret, name, ...) ret __real_##name(__VA_ARGS__)
REAL(u8 *, _ZN3kav19EventWork_FlagResetEPNS_9EventWorkEj, EventWork *, u32);
REAL(u8, _ZN3kav34EventWork_GetHiddenItemRespawnFlagEPNS_9EventWorkE, EventWork *);
REAL(u32, _ZN3kav17GetZoneFlashFlagsEj, u32);
REAL(BOOL, _ZN3kav24IsZoneZaredivRuinsInsideEj, u32);
REAL(void, _ZN3kav37PlayerSave_SetZaredivRuinsStepCounterEPvt, void *, u16);
REAL(void, _ZN3kav33ResetStrengthRockSaveDataPositionEPvjj, void *, u32, u32);

u8 *__wrap__ZN3kav19EventWork_FlagResetEPNS_9EventWorkEj(EventWork *w, u32 flag) {
  // The hook is asked before gSeen.on, so it gets the reset even while this file's recording is
  // on, and flagsReset then stays empty.
  if (gEventFlagResetSeen) {
    gEventFlagResetSeen(flag);
    return nullptr;
  }
  if (!gSeen.on) return __real__ZN3kav19EventWork_FlagResetEPNS_9EventWorkEj(w, flag);
  gSeen.flagsReset.push_back(flag);
  // The flag is recorded but not cleared in the event work, so a case can run the same hook
  // repeatedly from the same state.
  return nullptr;
}
u8 __wrap__ZN3kav34EventWork_GetHiddenItemRespawnFlagEPNS_9EventWorkE(EventWork *w) {
  return gSeen.on ? gSeen.respawnMark : __real__ZN3kav34EventWork_GetHiddenItemRespawnFlagEPNS_9EventWorkE(w);
}
u32 __wrap__ZN3kav17GetZoneFlashFlagsEj(u32 zone) {
  return gSeen.on ? gSeen.flashFlags : __real__ZN3kav17GetZoneFlashFlagsEj(zone);
}
BOOL __wrap__ZN3kav24IsZoneZaredivRuinsInsideEj(u32 zone) {
  // Zone 300 stands for the inside of the ruins while recording and every other zone for the
  // outside, whatever the real zone list says.
  return gSeen.on ? zone == 300 : __real__ZN3kav24IsZoneZaredivRuinsInsideEj(zone);
}
void __wrap__ZN3kav37PlayerSave_SetZaredivRuinsStepCounterEPvt(void *block, u16 steps) {
  if (!gSeen.on) return __real__ZN3kav37PlayerSave_SetZaredivRuinsStepCounterEPvt(block, steps);
  gSeen.ruinsCounter.push_back(steps);
}
void __wrap__ZN3kav33ResetStrengthRockSaveDataPositionEPvjj(void *save, u32 zone, u32 slot) {
  if (!gSeen.on) return __real__ZN3kav33ResetStrengthRockSaveDataPositionEPvjj(save, zone, slot);
  gSeen.boulders.push_back(zone * 10 + slot);
  gSeen.boulderSave.push_back(save);
}
}

namespace {

class ZoneChange : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    // The record is emptied and switched on before the game data exists, so resets made during
    // creation are recorded too. A case that needs a clean list clears it itself.
    gSeen = Seen{};
    gSeen.on = true;
    QJL_OvlManagerInit(0, 20, 4, 4);
    mainBackupSystemInit(0, nullptr, nullptr);
    save_ = SaveControl_Create(0);
    gd_ = GameData_Create(0);
  }
  void TearDown() override {
    GameData_Free(gd_);
    SaveControl_Free();
    // Switched off only after both frees, so resets made while freeing still land in the record
    // and not in the real functions.
    gSeen.on = false;
    M2Test::TearDown();
  }
  // The hidden-item flags among those cleared.
  static std::vector<u32> ItemFlags() {
    std::vector<u32> f;
    // Separates item flags from ZONE_CHANGE_FLAG, which a map change clears as well. There is no
    // upper bound, so a flag above the item table would count too.
    for (u32 flag : gSeen.flagsReset)
      if (flag >= HIDDEN_ITEM_FLAG_BASE) f.push_back(flag);
    return f;
  }
  SaveControl *save_ = nullptr;
  GameData *gd_ = nullptr;
};

TEST_F(ZoneChange, HiddenItemScriptsAndTheirFlags) {
  // Scripts 8000 to 8799 give item script - 8000, and those outside it give item 0. The flag is
  // 2820 + 2 * item + 1, so item 1 has 2823 and item 212 has 3245.
  const struct {
    u32 script, item, flag;
  } cases[] = {{7999, 0, 2821}, {8000, 0, 2821}, {8001, 1, 2823}, {8212, 212, 2820 + 425},
               {8213, 213, 0},  // past the table: no flag
               {8799, 799, 0},  {8800, 0, 2821}};
  for (const auto &c : cases) {
    EXPECT_EQ(GetHiddenItemNoBySCRID(c.script), c.item) << c.script;
    EXPECT_EQ(GetHiddenItemEventFlagNoBySCRID(c.script), c.flag) << c.script;
  }
  u32 count = 0;
  // The table holds the flag relative to the base: item 5 has 2 * 5 + 1 = 11. With 213 entries the
  // last item is 212, which is why script 8213 above has no flag.
  EXPECT_EQ(GetHiddenItems(&count)[5].flag, 11);
  EXPECT_EQ(count, 213u);
}

TEST_F(ZoneChange, HiddenItemsGrowBackOnlyWithTheMarkAndOnlyTheRespawnableOnes) {
  EventWork *work = GameData_GetEventWork(gd_);
  EXPECT_FALSE(TryClearRepeatableHiddenItemFlags(work));
  EXPECT_TRUE(gSeen.flagsReset.empty());

  gSeen.respawnMark = 1;
  std::set<u32> back;
  const int rounds = 40;
  size_t total = 0;
  for (int i = 0; i < rounds; i++) {
    // Emptied each round so that total adds up single rounds, while back gathers the distinct
    // flags over all of them.
    gSeen.flagsReset.clear();
    EXPECT_TRUE(TryClearRepeatableHiddenItemFlags(work));
    for (u32 flag : gSeen.flagsReset) {
      // Undoes the flag formula: flag 2827 gives index 7 and item (7 - 1) / 2 = 3. The odd check
      // is an ASSERT because an even index would make that item number meaningless.
      const u32 index = flag - HIDDEN_ITEM_FLAG_BASE;
      ASSERT_EQ(index % 2, 1u) << flag;
      EXPECT_EQ((index - 1) / 2 % 3, 0u) << "item " << (index - 1) / 2 << " has no respawn byte";
      back.insert(flag);
    }
    total += gSeen.flagsReset.size();
  }
  // 71 respawnable items at 20 in 100: about 14 a round.
  EXPECT_GT(total, 71u * rounds / 10);
  // The expected total is 71 * 40 * 0.2 = 568, and the limits of 284 and 852 are wide enough for
  // chance not to fail the case.
  EXPECT_LT(total, 71u * rounds * 3 / 10);
  // An item misses all 40 rounds with a chance of 0.8^40, about 1 in 7500, so nearly all 71 should
  // turn up. Drawing the same few items every round would fail here.
  EXPECT_GT(back.size(), 60u);
}

TEST_F(ZoneChange, AMapChangeResetsFlashFlagItemsAndTheRuinsCounter) {
  FieldStatus *fs = GameData_GetFieldStatus(gd_);
  const struct {
    u32 flash, zone;
    u8 flashKept;
    bool ruinsReset;
  } cases[] = {{0, 20, 0, true}, {1, 20, 1, true}, {2, 300, 1, false}, {4, 300, 0, false}};
  for (const auto &c : cases) {
    gSeen.flashFlags = c.flash;
    gSeen.flagsReset.clear();
    gSeen.ruinsCounter.clear();
    // Set again on each pass, since the pass before may have cleared it. Flash values 1 and 2 keep
    // the mark; 0 and 4 drop it.
    FieldStatus_SetFlashUsed(fs, 1);
    ZoneChange_OnMapChange(gd_, c.zone);
    EXPECT_EQ(FieldStatus_CheckFlashUsed(fs), c.flashKept) << c.flash;
    EXPECT_EQ(gSeen.flagsReset, std::vector<u32>{ZONE_CHANGE_FLAG}) << c.flash;  // no mark: no items back
    // The braces make a list of one value, 0, so outside the ruins exactly one reset to zero is
    // wanted, and inside no call at all.
    EXPECT_EQ(gSeen.ruinsCounter, c.ruinsReset ? std::vector<u32>{0} : std::vector<u32>{}) << c.zone;
  }
  gSeen.respawnMark = 1;
  gSeen.flagsReset.clear();
  // With 71 items at 20 in 100, five changes without a single item back are practically
  // impossible.
  for (int i = 0; i < 5; i++) ZoneChange_OnMapChange(gd_, 20);
  EXPECT_FALSE(ItemFlags().empty());
}

TEST_F(ZoneChange, WarpsAwayPutTheBouldersBackAndClearThePhenomenonSteps) {
  using Hook = void (*)(GameData *);
  for (Hook hook : {ZoneChange_OnFly, ZoneChange_OnTeleport, ZoneChange_OnEscape, ZoneChange_OnBlackout}) {
    gSeen.boulders.clear();
    gSeen.boulderSave.clear();
    // A non-zero start shows that the hook itself wrote the 0. It is set again for each of the
    // four hooks.
    GameData_GetEncountState(gd_)->phenomenonSteps = 12;
    hook(gd_);
    EXPECT_EQ(GameData_GetEncountState(gd_)->phenomenonSteps, 0u);
    // Zone 485, slots 0 to 3, once each and in this order.
    EXPECT_EQ(gSeen.boulders, (std::vector<u32>{4850, 4851, 4852, 4853}));
    EXPECT_EQ(gSeen.boulderSave[0], SaveControl_GetBlockPtr(save_, 51));
  }
  // A seamless swap clears the flag and takes the new ground's terrain.
  gSeen.flagsReset.clear();
  GameData_GetEncountState(gd_)->steps = 30;
  Field field{};  // a field with no encounter system and no player
  ZoneChange_OnSeamless(gd_, &field);
  // The respawn mark is still 0 here, so the exact list also shows that no hidden item came along.
  EXPECT_EQ(gSeen.flagsReset, std::vector<u32>{ZONE_CHANGE_FLAG});
  EXPECT_EQ(GameData_GetEncountState(gd_)->steps, 0u);
}

} // namespace
