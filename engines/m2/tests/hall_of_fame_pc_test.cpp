// The hall-of-fame viewer over records put into the save: pages of teams
// with wrap, the game data's own team, empty records left out, the zoom
// into a creature and the ring's turns, a one-creature team that never
// turns, the sex marks, leaving by X and B, and records no game wrote.
#include <cstring>
#include <filesystem>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"

#include "m2/arc.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/hall_of_fame.h"
#include "m2/hall_of_fame_pc.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/services.h"
#include "m2/text_rnd.h"
#include "m2/wipe.h"

namespace hall_of_fame_pc_test {

using namespace QZ_NS;
using m2test::gSounds;

constexpr u32 kExtraHallOfFame = 8;

// A creature of a record as the save keeps it.
HallOfFameVoskel Creature(u16 species, u32 sex, u8 level = 5) {
  HallOfFameVoskel v{};
  v.species = species;
  v.level = level;
  v.formSex = (u8)(sex << 6);
  v.personality = 0x100;
  v.trainerId = 0x2222;
  v.nickname[0] = 'N';
  v.nickname[1] = 0xFFFF;
  v.trainerName[0] = 0xFFFF;
  return v;
}

class HallOfFamePC : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    for (const char *a : {"a/0/0/2", "a/0/2/3", "a/0/8/2", "a/0/0/4", "a/2/1/0", "a/0/5/0"}) UseKitArchive(a);
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    gd_ = GSYS_GetGameData(&sys_);
    records_ = new HallOfFameSave;
    HallOfFameSave_Init(records_);
  }
  void TearDown() override {
    if (mgr_) QJL_ProcMgrFree(mgr_);
    delete records_;
    GameSystemTest::TearDown();
  }
  // Team `i` of the ring (0 the oldest slot) and its date.
  void Team(u32 i, std::vector<HallOfFameVoskel> members, u8 day = 1) {
    HallOfFameTeam &t = records_->teams[i];
    std::memset(&t, 0, sizeof t);
    for (size_t k = 0; k < members.size() && k < 6; k++) t.members[k] = members[k];
    t.year = 12;
    t.month = 4;
    t.day = day;
  }
  // The records written into extra image 8 as the game saves it.
  void SaveRecords(u32 next, u32 entries) {
    records_->next = next;
    records_->entries = entries;
    SaveControl *save = GameData_GetSaveControl(gd_);
    SaveControl_OpenExtraBlock(save, kExtraHallOfFame, 0);
    std::memcpy(getAddressOfExtraSaveBlk(save, kExtraHallOfFame, 0), records_, sizeof *records_);
    GameData_StartSaveBlock(gd_, kExtraHallOfFame);
    u32 r = SAVE_STEP_CONTINUE;
    for (int i = 0; i < 100000 && r != SAVE_STEP_DONE && r != SAVE_STEP_FAILED; i++)
      r = GameData_UpdateSaveBlock(gd_, kExtraHallOfFame);
    ASSERT_EQ(r, (u32)SAVE_STEP_DONE);
    freeIntermediateSaveExtraBlksAfterLoad(save, kExtraHallOfFame);
  }
  void Open(u16 source) {
    param_ = {gd_, source, 7};
    mgr_ = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr_, -1, &HALL_OF_FAME_PC_PROC_FUNCTIONS, &param_);
    for (int i = 0; i < 40; i++) Frame();
    ASSERT_TRUE(running_);
    ASSERT_EQ(W()->seq, (u32)HOFPC_SEQ_PAGE_MAIN);
    gSounds.clear();
  }
  HallOfFamePCWork *W() { return (HallOfFamePCWork *)mgr_->current->work; }
  bool Frame(u32 keys = 0, int x = -1, int y = 0) {
    m2test::HoldKeys(keys);
    m2test::TouchAt(x, y);
    GCTX_HIDUpdate();
    running_ = QJL_ProcMgrUpdate(mgr_) != 0;
    QJL_WipeMain();
    QJL_VBlankUpdate();
    return running_;
  }
  // A key or touch, then frames until the viewer waits for input again.
  void Press(u32 keys, int x = -1, int y = 0) {
    Frame(keys, x, y);
    for (int i = 0; i < 80 && running_; i++) {
      if (!Frame()) break;
      if (W()->seq == HOFPC_SEQ_PAGE_MAIN || W()->seq == HOFPC_SEQ_VOSK_MAIN) break;
    }
  }
  void Close(u32 keys, u16 result) {
    Press(keys);
    for (int i = 0; i < 80 && running_; i++) Frame();
    EXPECT_FALSE(running_);
    EXPECT_EQ(param_.result, result);
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
  }
  u32 Base() { return HallOfFamePCObj_GetVoskBase(W()); }
  // Pixels of colour `c` in the information window's bitmap.
  u32 InfoPixels(u8 c) {
    const QJL_Bitmap *b = BmpWin_GetBitmap(W()->infoWindow.window);
    u32 n = 0;
    const u32 bytes = (u32)b->width * b->height / 2;
    for (u32 i = 0; i < bytes; i++) n += (b->pixels[i] & 15) == c ? 1 : 0, n += (b->pixels[i] >> 4) == c ? 1 : 0;
    return n;
  }

  GameData *gd_ = nullptr;
  HallOfFameSave *records_ = nullptr;
  HallOfFamePCParam param_{};
  QJL_ProcMgr *mgr_ = nullptr;
  bool running_ = false;
};

TEST_F(HallOfFamePC, SavedRecordsArePagedNewestFirstWithWrapAndEmptyOnesLeftOut) {
  // Slots 0-2 entered in turn; the twelve records after them are empty.
  Team(0, {Creature(2, 0)}, 1);
  Team(1, {Creature(2, 0), Creature(2, 0)}, 2);
  Team(2, {Creature(2, 0), Creature(2, 0), Creature(2, 0)}, 4);
  ASSERT_NO_FATAL_FAILURE(SaveRecords(3, 3));
  ASSERT_NO_FATAL_FAILURE(Open(1));
  EXPECT_EQ(W()->pageCount, 3u);
  struct Page {
    u32 count, entry, day;
  } pages[] = {{3, 3, 4}, {2, 2, 2}, {1, 1, 1}};
  for (u32 p = 0; p < 3; p++) {
    SCOPED_TRACE(p);
    EXPECT_EQ(W()->teams[p].count, pages[p].count);
    EXPECT_EQ(W()->teams[p].entryNumber, pages[p].entry);
    EXPECT_EQ(W()->teams[p].day, pages[p].day);
  }
  EXPECT_TRUE(W()->actors[HOFPC_OBJ_ARROW_LEFT] && ClActor_IsVisible(W()->actors[HOFPC_OBJ_ARROW_LEFT]));
  // Right, right, right (wraps to the first), then left (wraps to the last);
  // each load goes into the set not shown and frees the other.
  const struct {
    u32 key;
    s8 page;
  } steps[] = {{KEY_RIGHT, 1}, {KEY_RIGHT, 2}, {KEY_RIGHT, 0}, {KEY_LEFT, 2}};
  u32 base = Base();
  for (const auto &s : steps) {
    Press(s.key);
    EXPECT_EQ(W()->page, s.page);
    EXPECT_EQ(W()->cur, 0);
    EXPECT_NE(Base(), base) << "the other sprite set";
    base = Base();
    const u32 other = base == 0 ? 6 : 0;
    for (u32 i = 0; i < 6; i++) {
      EXPECT_EQ(W()->actors[other + i], nullptr);
      EXPECT_EQ(W()->charRes[other + i], -1);
      EXPECT_EQ(W()->actors[base + i] != nullptr, i < W()->teams[s.page].count) << i;
    }
  }
  EXPECT_EQ(gSounds, (std::vector<u16>{1355, 1355, 1355, 1355}));
  Close(KEY_X, 1);
}

TEST_F(HallOfFamePC, TheGameDataTeamIsOnePageWithoutArrowsOrEntryNumber) {
  HallOfFameTeam *own = (HallOfFameTeam *)GameData_GetHallOfFameTeam(gd_);
  std::memset(own, 0, sizeof *own);
  own->members[0] = Creature(2, 0, 40);
  own->members[1] = Creature(2, 0, 41);
  own->year = 11;
  ASSERT_NO_FATAL_FAILURE(Open(0));
  EXPECT_EQ(W()->pageCount, 1u);
  EXPECT_EQ(W()->teams[0].count, 2u);
  EXPECT_EQ(W()->teams[0].entryNumber, 0u);
  EXPECT_FALSE(ClActor_IsVisible(W()->actors[HOFPC_OBJ_ARROW_LEFT]));
  EXPECT_FALSE(ClActor_IsVisible(W()->actors[HOFPC_OBJ_ARROW_RIGHT]));
  ASSERT_NE(W()->pageOam, nullptr);
  EXPECT_FALSE(BmpOam_ActorGetDrawEnable(W()->pageOam));
  Press(KEY_RIGHT);
  Press(KEY_LEFT);
  EXPECT_EQ(W()->page, 0);
  EXPECT_TRUE(gSounds.empty()) << "one page: the arrows do nothing";
  Close(KEY_B, 0);
}

TEST_F(HallOfFamePC, NoRecordsAtAllShowAnEmptyPageThatCannotZoom) {
  ASSERT_NO_FATAL_FAILURE(Open(1));
  EXPECT_EQ(W()->pageCount, 0u);
  Press(KEY_A);
  Press(KEY_RIGHT);
  EXPECT_EQ(W()->seq, (u32)HOFPC_SEQ_PAGE_MAIN);
  EXPECT_TRUE(gSounds.empty());
  Close(KEY_B, 0);
}

TEST_F(HallOfFamePC, ZoomingInTurnsTheRingTowardTheTouchedCreature) {
  Team(0, {Creature(2, 0), Creature(2, 0), Creature(2, 0), Creature(2, 0)});
  ASSERT_NO_FATAL_FAILURE(SaveRecords(1, 1));
  ASSERT_NO_FATAL_FAILURE(Open(1));
  // A zooms into the creature in front without turning; the others darken.
  Press(KEY_A);
  EXPECT_EQ(W()->seq, (u32)HOFPC_SEQ_VOSK_MAIN);
  EXPECT_EQ(W()->cur, 0);
  EXPECT_EQ(W()->fadeLevel[0], 0);
  for (u32 i = 1; i < 4; i++) EXPECT_EQ(W()->fadeLevel[i], 10) << i;
  // Right turns one step: creature 3 comes to the front (angle 90) and
  // creature 0 goes where creature 1 stood.
  const s16 at1 = W()->angle[1];
  Press(KEY_RIGHT);
  EXPECT_EQ(W()->seq, (u32)HOFPC_SEQ_VOSK_MAIN);
  EXPECT_EQ(W()->cur, 3);
  EXPECT_EQ(W()->angle[3], 90);
  EXPECT_EQ(W()->angle[0], at1);
  EXPECT_EQ(W()->fadeLevel[3], 0);
  EXPECT_EQ(W()->fadeLevel[0], 10);
  // In the creature view the leave button's rectangle does nothing; a
  // touch on creature 1 (on the screen's right, angle 270... now 0) turns to it.
  Press(0, 220, 180);
  EXPECT_EQ(W()->cur, 3);
  s16 x = 0, y = 0;
  HallOfFamePCObj_GetPos(W(), Base() + 1, &x, &y);
  Press(0, x, y);
  EXPECT_EQ(W()->cur, 1);
  EXPECT_EQ(W()->angle[1], 90);
  // The front creature is drawn in front of all.
  EXPECT_EQ(ClActor_GetPriority(W()->actors[Base() + 1]), 0);
  EXPECT_EQ(gSounds, (std::vector<u16>{1356, 1403, 1403}));
  // B goes back to the page view with every creature lit, then B leaves.
  Press(KEY_B);
  EXPECT_EQ(W()->seq, (u32)HOFPC_SEQ_PAGE_MAIN);
  for (u32 i = 0; i < 4; i++) EXPECT_EQ(W()->fadeLevel[i], 0) << i;
  Close(KEY_B, 0);
}

TEST_F(HallOfFamePC, AOneCreatureTeamNeverTurns) {
  Team(0, {Creature(29, 1)});
  ASSERT_NO_FATAL_FAILURE(SaveRecords(1, 1));
  ASSERT_NO_FATAL_FAILURE(Open(1));
  Press(KEY_A);
  ASSERT_EQ(W()->seq, (u32)HOFPC_SEQ_VOSK_MAIN);
  for (u32 key : {KEY_LEFT, KEY_RIGHT, KEY_L, KEY_R}) {
    Press(key);
    EXPECT_EQ(W()->seq, (u32)HOFPC_SEQ_VOSK_MAIN);
    EXPECT_EQ(W()->cur, 0);
  }
  EXPECT_EQ(gSounds, std::vector<u16>{1356});
  Press(KEY_B);
  Close(KEY_X, 1);
}

TEST_F(HallOfFamePC, TheSexMarkFollowsTheSexButNotForTheOneSexSpecies) {
  struct Case {
    u16 species;
    u32 sex;
    bool male, female;
  } cases[] = {{2, 0, true, false}, {2, 1, false, true}, {3, 2, false, false},
               {32, 0, false, false}, {29, 1, false, false}, {32, 1, false, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.species << " sex " << c.sex);
    HallOfFameTeam *own = (HallOfFameTeam *)GameData_GetHallOfFameTeam(gd_);
    std::memset(own, 0, sizeof *own);
    own->members[0] = Creature(c.species, c.sex);
    ASSERT_NO_FATAL_FAILURE(Open(0));
    Press(KEY_A);
    for (int i = 0; i < 5; i++) Frame();
    EXPECT_EQ(InfoPixels(3) > 0, c.male);    // the male mark's letters
    EXPECT_EQ(InfoPixels(5) > 0, c.female);  // the female mark's
    EXPECT_GT(InfoPixels(1), 0u) << "the name and the lines";
    Press(KEY_B);
    Close(KEY_B, 0);
  }
}

TEST_F(HallOfFamePC, SixteenEntriesShowFifteenPagesAndAFullTeamSix) {
  for (u32 i = 0; i < 15; i++)
    Team(i, {Creature(2, 0), Creature(2, 0), Creature(2, 0), Creature(2, 0), Creature(2, 0), Creature(2, 0)},
         (u8)(i + 1));
  ASSERT_NO_FATAL_FAILURE(SaveRecords(1, 16));
  ASSERT_NO_FATAL_FAILURE(Open(1));
  EXPECT_EQ(W()->pageCount, 15u);
  EXPECT_EQ(W()->teams[0].entryNumber, 16u);
  EXPECT_EQ(W()->teams[14].entryNumber, 2u);
  EXPECT_EQ(W()->teams[0].count, 6u);
  // The full ring turns all the way round and back to the front.
  Press(KEY_A);
  for (u32 i = 0; i < 6; i++) Press(KEY_LEFT);
  EXPECT_EQ(W()->cur, 0);
  EXPECT_EQ(W()->angle[0], 90);
  Press(KEY_B);
  Close(KEY_X, 1);
}

TEST_F(HallOfFamePC, ASpeciesPastTheTablesShowsNoSpriteAndStillZooms) {
  Team(0, {Creature(60000, 0), Creature(2, 0)});
  ASSERT_NO_FATAL_FAILURE(SaveRecords(1, 1));
  ASSERT_NO_FATAL_FAILURE(Open(1));
  EXPECT_EQ(W()->actors[Base()], nullptr);
  EXPECT_NE(W()->actors[Base() + 1], nullptr);
  Press(KEY_A);
  EXPECT_EQ(W()->seq, (u32)HOFPC_SEQ_VOSK_MAIN);
  Press(KEY_RIGHT);
  EXPECT_EQ(W()->cur, 1);
  Press(KEY_B);
  Close(KEY_B, 0);
}

// The kit's saved game holds three records, the middle one of a single
// creature, read through the save's own loading.
TEST_F(HallOfFamePC, TheKitsSavedGameHoldsThreeRecords) {
  std::filesystem::copy_file(m2test::Kit("/KXCO-saved.bin"), "save.bin", std::filesystem::copy_options::overwrite_existing);
  SaveControl_Reload(GameData_GetSaveControl(gd_));
  ASSERT_NO_FATAL_FAILURE(Open(1));
  EXPECT_EQ(W()->pageCount, 3u);
  const u32 counts[3] = {6, 1, 2};
  for (u32 p = 0; p < 3; p++) {
    EXPECT_EQ(W()->teams[p].count, counts[p]) << p;
    EXPECT_EQ(W()->teams[p].entryNumber, 3 - p) << p;
  }
  EXPECT_EQ(W()->teams[1].members[0].species, 29);
  Close(KEY_B, 0);
}

}  // namespace hall_of_fame_pc_test
