// The medal box's process: it opens only on a box holding a medal to show,
// runs the sequence its number selects (any other number ends it), stores
// the favourites on every exit that had a work and leaves no heap or
// overlay behind. From the field's application call, a box without medals
// ends at once and hands the menu back.
#include <cstring>
#include <filesystem>
#include <vector>

#include "host/ovl.h"

#include "m2/fade.h"
#include "m2/field_proc_link.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/medal_box.h"
#include "m2/medal_box_app.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/wipe.h"

#include "battle_game_fixture.h"
#include "game_system_fixture.h"
#include "kit_field_process.h"
#include "m2_test.h"

namespace medal_box_proc_test {

using namespace QZ_NS;

std::vector<GameData *> gFavouritesSaved;

}  // namespace medal_box_proc_test

extern "C" void __real__ZN3kav28MedalBoxDataSys_SaveFavoriteEPNS_15MedalBoxDataSysEPNS_8GameDataE(QZ_NS::MedalBoxDataSys *, QZ_NS::GameData *);
extern "C" void __wrap__ZN3kav28MedalBoxDataSys_SaveFavoriteEPNS_15MedalBoxDataSysEPNS_8GameDataE(QZ_NS::MedalBoxDataSys *sys, QZ_NS::GameData *gd) {
  medal_box_proc_test::gFavouritesSaved.push_back(gd);
  __real__ZN3kav28MedalBoxDataSys_SaveFavoriteEPNS_15MedalBoxDataSysEPNS_8GameDataE(sys, gd);
}

namespace medal_box_proc_test {

enum : u32 {
  STATE = 1u << 16,
  DATED = 26 | 12 << 7 | 1 << 11,  // 26-12-01
};

class MedalBoxProcess : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    gFavouritesSaved.clear();
  }
  void TearDown() override {
    if (mgr_) QJL_ProcMgrFree(mgr_);
    m2test::gSounds.clear();  // the box's sounds stay with its cases
    GameSystemTest::TearDown();
  }
  MedalBox *Box() { return SaveControl_GetMedalBox(GameData_GetSaveControl(GSYS_GetGameData(&sys_))); }
  // The box holding just these medal records, from medal 0 on.
  void Fill(const std::vector<u32> &records) {
    MedalBox_Init(Box());
    for (size_t i = 0; i < records.size(); i++) Box()->medals[i] = records[i];
  }
  void Start() {
    param_ = {GSYS_GetGameData(&sys_), -1, {}};
    mgr_ = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr_, -1, &MEDALBOX_PROC_FUNCTIONS, &param_);
  }
  bool Frame() {
    const bool on = QJL_ProcMgrUpdate(mgr_) != 0;
    QJL_FadeUpdate();  // as the main loop does after the game's frame
    return on;
  }
  MedalBoxAppWork *Work() { return mgr_->current ? (MedalBoxAppWork *)mgr_->current->work : nullptr; }
  // Frames until the process has ended; the count, or -1 when it did not.
  int RunOut(int limit = 10) {
    for (int n = 1; n <= limit; n++)
      if (!Frame()) return n;
    return -1;
  }
  MedalBoxParam param_{};
  QJL_ProcMgr *mgr_ = nullptr;
};

// Only a medal received, held from the start or earned with a date opens
// the box; hinted and undated earned medals have never been met.
TEST_F(MedalBoxProcess, OnlyAMedalToShowOpensTheBoxAndItsWorkIsFreedOnExit) {
  struct Case {
    const char *name;
    std::vector<u32> records;
    bool opens;
  } cases[] = {
      {"empty", {}, false},
      {"hinted", {1 * STATE | 1u << 19}, false},
      {"earned without a date", {3 * STATE}, false},
      {"hinted and undated", {1 * STATE, 0, 3 * STATE, 1 * STATE}, false},
      {"held from the start", {2 * STATE}, true},
      {"earned with a date", {3 * STATE | DATED}, true},
      {"received, past unmet ones", {1 * STATE, 3 * STATE, 0, 4 * STATE | DATED}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Fill(c.records);
    gFavouritesSaved.clear();
    const u32 free = QJL_HeapGetFreeSize(1);
    Start();
    ASSERT_TRUE(Frame());  // init
    EXPECT_EQ(Work() != nullptr, c.opens);
    EXPECT_EQ(QJL_HeapStatusCheck(MEDALBOX_HEAP) != 0, c.opens);
    EXPECT_TRUE(PortOvl_IsLoaded(MEDALBOX_OVERLAY));
    if (c.opens) {
      EXPECT_EQ(Work()->heapId, MEDALBOX_HEAP);
      EXPECT_EQ(Work()->param, &param_);
    }
    // The first frame of main ends it: with no medals at once, with medals
    // through a sequence number past the table.
    if (c.opens) Work()->seq = MEDALBOX_SEQUENCES;
    EXPECT_EQ(RunOut(), 2);
    EXPECT_EQ(gFavouritesSaved, c.opens ? std::vector<GameData *>{param_.gameData} : std::vector<GameData *>{});
    EXPECT_FALSE(QJL_HeapStatusCheck(MEDALBOX_HEAP));
    EXPECT_FALSE(PortOvl_IsLoaded(MEDALBOX_OVERLAY));
    EXPECT_EQ(QJL_HeapGetFreeSize(1), free) << "heap 1 back as it was";
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
  }
}

// Every sequence number runs its step and a number outside the table ends
// the process without one; each way out stores the favourites once, also
// when the box emptied while it was open.
TEST_F(MedalBoxProcess, EveryWayOutStoresTheFavouritesOnce) {
  struct Case {
    const char *name;
    s32 seq;
    bool emptied;
    s32 close;
    bool quick;  // ends on the first frame
  } cases[] = {
      {"return", MEDALBOX_SEQ_RETURN, false, 0, false},
      {"exit", MEDALBOX_SEQ_EXIT, false, 1, false},
      {"past the table", MEDALBOX_SEQUENCES, false, -1, true},
      {"negative", -1, false, -1, true},
      {"box emptied", MEDALBOX_SEQ_MAIN, true, -1, true},
      {"box emptied during the explanation", MEDALBOX_SEQ_MANUAL, true, -1, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Fill({4 * STATE | DATED});
    gFavouritesSaved.clear();
    Start();
    ASSERT_TRUE(Frame());
    ASSERT_NE(Work(), nullptr);
    Work()->seq = c.seq;
    if (c.emptied) Fill({});
    const int frames = RunOut(m2test::kBattleFrames);
    if (c.quick) EXPECT_EQ(frames, 2);
    else EXPECT_GT(frames, 2);
    EXPECT_EQ(param_.exitChoice, c.close);
    EXPECT_EQ(gFavouritesSaved.size(), 1u);
    EXPECT_FALSE(QJL_HeapStatusCheck(MEDALBOX_HEAP));
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
  }
}

// The medal box opened by the field's application call on the kit's zone.
class MedalBoxFromTheField : public m2test::KitFieldProcess {
 protected:
  void Tick() {
    m2test::HoldKeys(0);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
  }
};

TEST_F(MedalBoxFromTheField, ABoxWithoutMedalsEndsAtOnceAndTheMenuComesBack) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  GameData *gd = GSYS_GetGameData(&sys_);
  MedalBox_Init(SaveControl_GetMedalBox(GameData_GetSaveControl(gd)));
  gFavouritesSaved.clear();
  FieldProcLinkParam r{};
  r.system = &sys_;
  r.field = field;
  r.firstApp = FPL_APP_MEDALBOX;
  r.argument = -1;
  r.outcome = -1;
  GSYS_SetNowEvent(&sys_, EventFieldAppCall_Create(&r, GAMESYS_EVENT_HEAP));
  bool opened = false;
  int frames = 0;
  for (; GSYS_CheckNowEvent(&sys_) && frames < 400; frames++) {
    Tick();
    opened = opened || QJL_HeapStatusCheck(MEDALBOX_HEAP);
  }
  ASSERT_FALSE(GSYS_CheckNowEvent(&sys_)) << "the call never ended";
  EXPECT_FALSE(opened) << "a box without medals makes no heap";
  EXPECT_TRUE(gFavouritesSaved.empty());
  EXPECT_FALSE(PortOvl_IsLoaded(MEDALBOX_OVERLAY));
  EXPECT_EQ(r.outcome, FPL_RESULT_BACK_TO_MENU);
  ASSERT_NE(GSYS_GetField(&sys_), nullptr) << "the field is open again";
  Leave(GSYS_GetField(&sys_));
}

// The kit's saved box holds four medals to show among two never met, one of
// them the favourite.
class KitSavedMedals : public m2test::M2Test {};

TEST_F(KitSavedMedals, TheSavedBoxShowsFourMedalsAndAFavourite) {
  Heaps();
  QJL_HIDInit(0, 0);
  QJL_OvlManagerInit(0, 20, 4, 4);
  initTableArea(0);
  mainBackupSystemInit(
      7, [](int) {}, [](int) {});
  std::filesystem::copy_file(m2test::Kit("/KXCO-saved.bin"), "save.bin",
                             std::filesystem::copy_options::overwrite_existing);
  SaveControl *save = SaveControl_Create(7);
  ASSERT_EQ(SaveControl_GetErrors(save), 0u);
  const MedalBox *box = SaveControl_GetMedalBox(save);
  EXPECT_EQ(MedalBox_GetObtainedCount(box, 1), 4u);
  EXPECT_EQ(MedalBox_GetObtainedCount(box, 0), 2u);
  EXPECT_EQ(MedalBox_GetMedalStatus(box, 7), (u32)MEDAL_HINTED);
  EXPECT_EQ(MedalBox_GetMedalStatus(box, 9), (u32)MEDAL_EARNED);
  EXPECT_TRUE(MedalBox_IsMedalSpecial(box, 12));
  EXPECT_EQ(MedalBox_GetLastMedal(box), 3u);
  SaveControl_Free();
}

}  // namespace medal_box_proc_test
