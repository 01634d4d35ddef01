// The creature index application: the field menu's call runs it to its end
// over the kit's saved index; each start mode opens its screen; the species
// lists, the last species and the hidden first regional entry; the habitat
// area files, held to their buffer and their 30 entries, and the list and
// summary built from them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "battle_game_fixture.h"
#include "game_system_fixture.h"
#include "kit_field_process.h"
#include "m2_kit.h"
#include "m2/arc.h"
#include "m2/event_work.h"
#include "m2/fade.h"
#include "m2/field_proc_link.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "hid_frames.h"
#include "m2/proc.h"
#include "m2/text_rnd.h"
#include "m2/save_control.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_habitat.h"
#include "m2/wipe.h"
#include "voskzuv_fixture.h"

namespace voskzuv_test {

using namespace QZ_NS;

constexpr u32 kRowFlag = 2300, kRowZone = 100;

using m2test::LoadKitIndex;
using m2test::Seen;
using m2test::SetMode;
using m2test::Unseen;
using m2test::UseIndexFiles;

class VoskzuvIndex : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    m2test::KitFieldTest::UseKitFieldArchives();
    UseIndexFiles();
    gd_ = GSYS_GetGameData(&sys_);
    LoadKitIndex(gd_);
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    QJL_HeapCreateChild(1, VOSKZUV_HEAP, VOSKZUV_HEAP_SIZE);
  }
  void TearDown() override {
    if (mgr_) QJL_ProcMgrFree(mgr_);
    if (QJL_HeapStatusCheck(VOSKZUV_HEAP)) QJL_HeapDelete(VOSKZUV_HEAP);
    GameSystemTest::TearDown();
  }
  VoskZuvSave *Index() { return GameData_GetVoskzuv(gd_); }
  VoskzuvHabitatSave *Habitat() { return SaveControl_GetVoskzuvHabitatSave(GameData_GetSaveControl(gd_)); }
  EventWork *Events() { return GameData_GetEventWork(gd_); }
  // The index's own process, started as the field starts it; its heap made
  // by its own Init.
  void Start(u16 mode) {
    QJL_HeapDelete(VOSKZUV_HEAP);
    param_ = {gd_, Index(), GetGameDataPlayerInfo(gd_), mode, 7};
    mgr_ = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr_, -1, &VOSKZUV_PROC_FUNCTIONS, &param_);
    QJL_ProcMgrUpdate(mgr_);  // Init
  }
  VoskzuvWork *Work() { return mgr_ && mgr_->current ? (VoskzuvWork *)mgr_->current->work : nullptr; }
  // Frames until the index has ended, X pressed now and then to close the
  // list screen; false when it never did.
  bool RunOut() {
    for (int n = 0; n < m2test::kBattleFrames; n++) {
      m2test::HoldKeys(n % 8 == 7 ? (u32)KEY_X : 0u);
      GCTX_HIDUpdate();
      if (!QJL_ProcMgrUpdate(mgr_)) return true;
      QJL_WipeMain();
      QJL_VBlankUpdate();
    }
    return false;
  }
  GameData *gd_ = nullptr;
  VoskzuvParam param_{};
  QJL_ProcMgr *mgr_ = nullptr;
};

// Each start mode's first screen; every road ends with the stand-in screens'
// close, and the index leaves no heap behind.
TEST_F(VoskzuvIndex, EachStartModeOpensItsScreenAndTheIndexEnds) {
  struct Case {
    u16 start;
    u32 rawMode;
    bool nothingSeen;
    u32 state, page;
    u32 queued;  // the state whose screen runs after the first frame
  } cases[] = {
      {0, 1, false, 1, 0, 2},    // the cover
      {1, 1, false, 3, 0, 4},    // the list
      {1, 2, false, 11, 0, 12},  // habitat mode: the area list
      {1, 3, false, 3, 0, 4},    // a mode past 2 reads as regional
      {2, 1, false, 5, 1, 6},    {3, 1, false, 5, 2, 6}, {4, 1, false, 5, 3, 6}, {5, 1, false, 5, 4, 6},
      {3, 1, true, 5, 2, 4},     // nothing seen: the list instead of the detail
      {6, 1, false, 7, 0, 8},    {7, 1, false, 11, 0, 12}, {8, 1, false, 9, 0, 10}, {9, 1, false, 7, 0, 8},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.start << " mode " << c.rawMode << (c.nothingSeen ? " unseen" : ""));
    LoadKitIndex(gd_);
    SetMode(Index(), c.rawMode);
    if (c.nothingSeen) Unseen(Index());
    Start(c.start);
    ASSERT_NE(Work(), nullptr);
    EXPECT_EQ(Work()->state, c.state);
    if (c.page) {
      EXPECT_EQ(Work()->detailPage, c.page);
    }
    for (int n = 0; n < 3 && Work()->state != 0; n++) QJL_ProcMgrUpdate(mgr_);
    EXPECT_EQ(Work()->state, 0u) << "a screen was started";
    EXPECT_EQ(Work()->nextState, c.queued);
    ASSERT_TRUE(RunOut());
    EXPECT_EQ(param_.exitToField, 1u) << "the stand-in screens close the index";
    EXPECT_FALSE(QJL_HeapStatusCheck(VOSKZUV_HEAP));
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
    QJL_HeapCreateChild(1, VOSKZUV_HEAP, VOSKZUV_HEAP_SIZE);
  }
}

// The regional list screen starts at the list's second entry until species
// 494 is met; the national one and a met 494 show the whole list; an empty
// list stays empty rather than one short.
TEST_F(VoskzuvIndex, TheFirstRegionalEntryStaysHiddenUntilItsSpeciesIsMet) {
  struct Case {
    const char *name;
    u32 mode;
    bool seen494, nothingSeen;
    u32 skipped;
  } cases[] = {
      {"regional", 0, false, false, 1},
      {"regional with 494 seen", 0, true, false, 0},
      {"national", 1, false, false, 0},
      {"regional, nothing seen", 0, false, true, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    LoadKitIndex(gd_);
    SetMode(Index(), c.mode);
    if (c.nothingSeen) Unseen(Index());
    if (c.seen494) Seen(Index(), 494);
    Start(1);
    QJL_ProcMgrUpdate(mgr_);  // the list state
    auto *p = (VoskzuvListParam *)Work()->subParam;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->list, Work()->list + c.skipped);
    EXPECT_EQ((u32)p->count, (u32)Work()->listCount - c.skipped);
    EXPECT_EQ(p->voskzuv, Index());
    ASSERT_TRUE(RunOut());
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
    QJL_HeapCreateChild(1, VOSKZUV_HEAP, VOSKZUV_HEAP_SIZE);
  }
}

// The lists: national is 1-649 and ends at the last species met; the
// regional order keeps only species the number table numbers (the kit's 1
// and 2 among 494, 700 and 0), in room for the table's count of 3.
TEST_F(VoskzuvIndex, ListsEndAtTheLastSpeciesMet) {
  u16 *list = nullptr;
  EXPECT_EQ(VoskzuvSearchEngine_LoadList(TRUE, VOSKZUV_HEAP, &list), 3u);
  EXPECT_EQ(std::vector<u16>(list, list + 3), (std::vector<u16>{1, 2, 0}));
  QJL_HeapFree(list);
  struct Case {
    const char *name;
    u32 mode;
    std::vector<u32> seen;
    u16 count;
  } cases[] = {
      {"national, the kit's 1-10", 1, {}, 10},
      {"national, 649 met", 1, {649}, 649},
      {"regional, nothing met", 0, {}, 0},
      {"regional, only the last regional species", 0, {2}, 2},
      {"regional, only the first", 0, {1}, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    LoadKitIndex(gd_);
    SetMode(Index(), c.mode);
    if (c.mode == 0) Unseen(Index());
    for (u32 s : c.seen) Seen(Index(), s);
    EXPECT_EQ(VoskzuvCommon_CreateList(Index(), &list, VOSKZUV_HEAP), c.count);
    QJL_HeapFree(list);
  }
}

// The last species is kept when it is a met species among the shown
// entries; otherwise the first met one takes its place.
TEST_F(VoskzuvIndex, TheLastSpeciesIsAMetSpeciesOfTheShownList) {
  const u16 list[] = {20, 3, 7, 30, 9};
  struct Case {
    u32 last, count, expected;
  } cases[] = {{7, 5, 7}, {20, 5, 3}, {9, 3, 3}, {0, 5, 3}, {600, 1, 600}};
  for (const Case &c : cases) {
    VoskZuv_SetLastSpecies(Index(), c.last);
    VoskzuvCommon_SelectSeen(Index(), list, c.count);
    EXPECT_EQ(VoskZuv_GetLastSpecies(Index()), c.expected) << c.last << " of " << c.count;
  }
}

// A 1,200-byte member claiming 40 records: read up to its buffer, 30
// entries, every one a whole record; a zone no row names reads file 24.
TEST_F(VoskzuvIndex, AnOversizedAreaFileGivesThirtyEntries) {
  QJL_ArcTool *a = QJL_ArcSysCreateFileHandle(VOSKZUV_ARC_HABITAT, VOSKZUV_HEAP);
  ASSERT_EQ(QJL_ArcToolGetDataLength(a, 3), 1200u);
  VoskzuvAreaFile file;
  VoskzuvCommon_ReadAreaFile(a, 3, &file);
  EXPECT_EQ(file.bytes[8] | file.bytes[9] << 8, 30);
  QJL_ArcToolFree(a);
  EXPECT_EQ(VoskzuvCommon_GetAreaFile(kRowZone + 56), 3u);
  EXPECT_EQ(VoskzuvCommon_GetAreaFile(5000), 24u);

  EventWork_FlagSet(Events(), kRowFlag + 56);
  VoskzuvHabitatSave_SetZone(Habitat(), kRowZone + 56);
  auto *p = (VoskzuvHabitatParam *)QJL_HeapAlloc(VOSKZUV_HEAP, sizeof(VoskzuvHabitatParam), TRUE);
  p->gameData = gd_;
  VoskzuvCommon_BuildHabitatList(Habitat(), p, TRUE);
  EXPECT_EQ(p->areaCount, 1u);
  EXPECT_EQ(p->areas[0].zone, kRowZone + 56);
  EXPECT_EQ(p->areas[0].habitatClass, 9u);
  for (u32 i = 0; i < VOSKZUV_HABITAT_ENTRIES; i++) {
    EXPECT_EQ(p->areas[0].entries[i].species, i % 10 + 1) << i;
    EXPECT_EQ(p->areas[0].entries[i].present[0], 1) << i;
  }
  EXPECT_EQ(p->areas[0].typeState[0], 1u) << "5-10 are seen, not caught";

  // One area asked for in a zone no row names: one area, none filled.
  std::memset(p, 0, sizeof *p);
  p->gameData = gd_;
  VoskzuvHabitatSave_SetZone(Habitat(), 5000);
  VoskzuvCommon_BuildHabitatList(Habitat(), p, TRUE);
  EXPECT_EQ(p->areaCount, 1u);
  EXPECT_EQ(p->areas[0].zone, 0u);
  QJL_HeapFree(p);
}

// Rows 0-5 known: files 0 and 1 are shown, file 2 (type 2 only) waits for
// its flag. File 0's type 0 is all caught (a stamp due, or the caught
// stamp once recorded); file 1's type 0 is all seen, its type 1 not.
TEST_F(VoskzuvIndex, TheSummaryMarksEachTypeByWhatIsMetAndRecorded) {
  for (u32 r = 0; r < 6; r++) EventWork_FlagSet(Events(), kRowFlag + r);
  VoskzuvHabitatSave_SetHabitatField(Habitat(), 3, 0, 2);
  VoskzuvHabitatSave_SetHabitatField(Habitat(), 1, 0, 1);
  auto *p = (VoskzuvAreaListParam *)QJL_HeapAlloc(VOSKZUV_HEAP, sizeof(VoskzuvAreaListParam), TRUE);
  p->gameData = gd_;
  VoskzuvCommon_BuildHabitatSummary(Habitat(), p);
  EXPECT_EQ(p->areaCount, 4u);
  struct Row {
    u16 zone;
    u32 state[3], mark[3];
  } rows[] = {
      {kRowZone + 0, {2, 2, 2}, {1, 4, 4}},
      {kRowZone + 1, {1, 0, 2}, {3, 4, 4}},
      {kRowZone + 3, {2, 2, 2}, {2, 4, 4}},
      {kRowZone + 4, {1, 0, 2}, {1, 4, 4}},
  };
  for (u32 i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    const VoskzuvAreaSummary &s = p->rows[i];
    EXPECT_EQ(s.zone, rows[i].zone);
    for (u32 t = 0; t < 3; t++) {
      EXPECT_EQ(s.typeState[t], rows[i].state[t]) << t;
      EXPECT_EQ(s.markKind[t], rows[i].mark[t]) << t;
      EXPECT_EQ(s.typeUnlocked[t], t == 0 ? 1u : 0u) << t;
    }
  }
  EXPECT_EQ(p->rows[4].zone, 0u);
  EventWork_FlagSet(Events(), VOSKZUV_FLAG_HABITAT_TYPE2);
  std::memset(p, 0, sizeof *p);
  p->gameData = gd_;
  VoskzuvCommon_BuildHabitatSummary(Habitat(), p);
  EXPECT_EQ(p->areaCount, 6u) << "type 2 unlocked shows file 2";
  QJL_HeapFree(p);
}

// The habitat screen's zone, type and season pick the species: file 1's
// type 0 has species 4 all year and 5 in season 1 only (the type is
// seasonal); type 1's species 11 is not met.
TEST_F(VoskzuvIndex, AnAreasSpeciesFollowTheSeasonAndType) {
  struct Case {
    u32 type, season;
    std::vector<u16> species;
  } cases[] = {{0, 0, {4}}, {0, 1, {4, 5}}, {1, 0, {}}, {2, 3, {}}};
  VoskzuvHabitatSave_SetZone(Habitat(), kRowZone + 1);
  for (const Case &c : cases) {
    VoskzuvHabitatSave_SetType(Habitat(), c.type);
    VoskzuvHabitatSave_SetSeason(Habitat(), c.season);
    u16 *list = nullptr;
    const u16 n = VoskzuvCommon_LoadHabitatSpecies(Index(), Habitat(), &list, VOSKZUV_HEAP);
    EXPECT_EQ(std::vector<u16>(list, list + n), c.species) << c.type << "/" << c.season;
    QJL_HeapFree(list);
  }
}

// The glow pulses from 1 at its start to 15 half a cycle on.
TEST_F(VoskzuvIndex, TheGlowRunsFromOneToFifteen) {
  u16 angle;
  s32 value;
  VoskzuvCommon_StartGlow(&angle, &value);
  EXPECT_EQ(value, 1);
  for (int i = 0; i < 32; i++) VoskzuvCommon_StepGlow(&angle, &value);
  EXPECT_EQ(angle, 0u);
  EXPECT_EQ(value, 15);
  for (int i = 0; i < 32; i++) VoskzuvCommon_StepGlow(&angle, &value);
  EXPECT_EQ(value, 1);
}

// Row 1 of the field's application list over the kit's saved index: the
// cover opens, the list shows, its close ends the index and the menu with it.
class VoskzuvFromTheField : public m2test::KitFieldProcess {
 protected:
  void Tick() {
    m2test::HoldKeys(++frames_ % 8 == 0 ? (u32)KEY_X : 0u);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
  }
  int frames_ = 0;
};

TEST_F(VoskzuvFromTheField, TheFieldMenusCallRunsTheIndexToItsClose) {
  UseIndexFiles();
  QJL_TextRndInitColorIndexLUT();
  QJL_TextRndInit(0);
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  GameData *gd = GSYS_GetGameData(&sys_);
  LoadKitIndex(gd);
  VoskZuv_SetLastSpecies(GameData_GetVoskzuv(gd), 30);  // not met: the first met species comes instead
  FieldProcLinkParam r{};
  r.system = &sys_;
  r.field = field;
  r.firstApp = FPL_APP_VOSKZUV;
  r.argument = -1;
  r.outcome = -1;
  GSYS_SetNowEvent(&sys_, EventFieldAppCall_Create(&r, GAMESYS_EVENT_HEAP));
  bool opened = false;
  for (int f = 0; GSYS_CheckNowEvent(&sys_) && f < m2test::kBattleFrames; f++) {
    Tick();
    opened = opened || QJL_HeapStatusCheck(VOSKZUV_HEAP);
  }
  ASSERT_FALSE(GSYS_CheckNowEvent(&sys_)) << "the call never ended";
  EXPECT_TRUE(opened);
  EXPECT_FALSE(QJL_HeapStatusCheck(VOSKZUV_HEAP));
  EXPECT_EQ(r.outcome, FPL_RESULT_CLOSE_MENU);
  EXPECT_EQ(VoskZuv_GetLastSpecies(GameData_GetVoskzuv(gd)), 1u);
  EXPECT_EQ(VoskzuvHabitatSave_GetType(SaveControl_GetVoskzuvHabitatSave(GameData_GetSaveControl(gd))), 0u);
}

}  // namespace voskzuv_test
