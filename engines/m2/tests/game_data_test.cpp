// Trainer records, the trainer data block and the game data over the real
// main save image: a new game saved one step a frame, then checked and
// loaded back.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "launcher/launcher_core.h"
#include "m2_test.h"
#include "host/ovl.h"
#include "m2/ovl.h"
#include "romfix/romfix.h"
#include "m2/game_data.h"
#include "m2/gift_save.h"
#include "m2/key_data_save.h"
#include "m2/musical_save.h"
#include "m2/subway_save.h"
#include "m2/survey_save.h"
#include "m2/backup.h"
#include "m2/key.h"
#include "m2/player_info.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {
// Stays -1 until the wrapper below has run, so a read that never happened can be told from one
// made with the overlay out (0).
int gOutsideOvlLoaded = -1;
// Each of the two wrappers below adds one, so a full copy shows as 2 and a skipped one as 0. The
// tests zero it just before GameData_Create.
int gMirrorLoads;  // the first and the last of the copies from the save
}  // namespace

// The __real_ and __wrap_ prefixes belong to the linker's --wrap option: calls to the mangled
// symbol land in __wrap_, and __real_ reaches the function itself. The mangled text encodes the
// parameter types, so a changed signature needs new names here too.
extern "C" void __real__ZN3kav27SaveControl_LoadPlayerStateEPNS_11SaveControlEPNS_11PlayerStateE(SaveControl *,
                                                                                                  PlayerState *);
extern "C" void __wrap__ZN3kav27SaveControl_LoadPlayerStateEPNS_11SaveControlEPNS_11PlayerStateE(SaveControl *save,
                                                                                                  PlayerState *state) {
  gMirrorLoads++;
  __real__ZN3kav27SaveControl_LoadPlayerStateEPNS_11SaveControlEPNS_11PlayerStateE(save, state);
}
extern "C" void __real__ZN3kav19RuderEdazuSave_LoadEPvPh(void *, u8 *);
extern "C" void __wrap__ZN3kav19RuderEdazuSave_LoadEPvPh(void *block, u8 *copy) {
  gMirrorLoads++;
  __real__ZN3kav19RuderEdazuSave_LoadEPvPh(block, copy);
}

// Whether the outside stores' overlay is in when they are read.
int m2test::gOutsideLoads;
// While this is false the wrapper below hands back null instead of reading the stores. The overlay
// check and the load count are still taken.
bool m2test::gOutsideReads;
extern "C" SaveOutside *__real__ZN3kav16SaveOutside_LoadEt(HeapID);
// The overlay state has to be sampled during the call: the first test finds overlay 331 out again
// once the control has been made.
extern "C" SaveOutside *__wrap__ZN3kav16SaveOutside_LoadEt(HeapID heap) {
  gOutsideOvlLoaded = PortOvl_IsLoaded(331);
  m2test::gOutsideLoads++;
  return m2test::gOutsideReads ? __real__ZN3kav16SaveOutside_LoadEt(heap) : nullptr;
}

namespace {

// Heap 7 holds the save control and the small objects of the tests. Heap 3 is made in SetUp as a
// child of heap 1 and holds the GameData.
constexpr HeapID kHeap = 7, kGameHeap = 3;

void NoError(int) {}

// A file that cannot be opened gives an empty vector, which the size check in the reload test
// would catch.
romfix::Bytes ReadSave() {
  std::ifstream f("save.bin", std::ios::binary);
  return romfix::Bytes(std::istreambuf_iterator<char>(f), {});
}

// Each case starts with its own save control, game heap and seeded generator under a fixed clock.
// A case that frees the control must put a new one in save_ before it ends, since TearDown frees
// one again.
class GameDataTest : public M2Test {
 protected:
  void SetUp() override {
    // A save stamps the trainer data block (27) with the clock's minute: one
    // instant for every save of a case, so a block changes only by what the
    // case did, however long the case takes.
    const char *clock = std::getenv("QZPORT_BENCH_CLOCK");
    // The text is copied because the setenv below may invalidate the pointer getenv returned. The
    // optional keeps an unset variable apart from one set to an empty text, so TearDown can
    // restore either.
    savedClock_ = clock ? std::optional<std::string>(clock) : std::nullopt;
    setenv("QZPORT_BENCH_CLOCK", "2010-09-18T12:00:30", 1);
    M2Test::SetUp();
    Heaps();
    QJL_HeapCreateChild(1, kGameHeap, 0xC000);
    QJL_HIDInit(0, 0);
    QJL_OvlManagerInit(0, 20, 4, 4);  // the outside stores load their overlay
    initTableArea(0);  // a new save's day care block draws its egg seed
    mainBackupSystemInit(kHeap, NoError, NoError);
    // This comes after the heaps, the overlay manager, the seed table and the backup system,
    // because making the control already loads an overlay and may draw for a new save.
    save_ = SaveControl_Create(kHeap);
    sWork = &frame_;  // the generator the draws use
    // A fixed seed makes the draws the same on each run.
    MATH_InitRand32(&frame_.lc, 1);
  }
  void TearDown() override {
    SaveControl_Free();
    // sWork points into this fixture object, which the test framework destroys after the case, so
    // it must not outlive it.
    sWork = nullptr;
    M2Test::TearDown();
    if (savedClock_) setenv("QZPORT_BENCH_CLOCK", savedClock_->c_str(), 1);
    else unsetenv("QZPORT_BENCH_CLOCK");
  }
  std::optional<std::string> savedClock_;
  // Saves to the end through the game data, one step a frame.
  static u32 SaveAll(GameData *gd, u32 *frames);
  // Block sizes in id order, taken from the live table, the form the romfix checks take them in.
  std::vector<uint32_t> Sizes() const {
    std::vector<uint32_t> sizes;
    for (u32 i = 0; i < SAVE_BLOCK_COUNT; i++) sizes.push_back(getSizeOfSaveBlockData(save_->main->table, i));
    return sizes;
  }
  SaveControl *save_ = nullptr;
  QJL_FrameWork frame_{};
};

// Runs a started save to its end, one step a frame.
template <typename Step>
u32 ToEnd(Step step) {
  u32 r = 0;
  // The n == 0 test forces the first step whatever value 0 means as a result. After that the two
  // unfinished results keep the loop going and any other ends it. The limit of 10000 turns a save
  // that never ends into a failed comparison with SAVE_STEP_DONE instead of a hang.
  for (u32 n = 0; n < 10000 && (r == SAVE_STEP_CONTINUE || r == SAVE_STEP_HEAD_WRITTEN || n == 0); n++) r = step();
  return r;
}
u32 GameDataTest::SaveAll(GameData *gd, u32 *frames) {
  GameData_StartSave(gd);
  *frames = 0;
  // The comma counts the step before taking it, so the last step is included in *frames.
  return ToEnd([&] { return ++*frames, GameData_UpdateSave(gd); });
}
// Saves through the control alone. No GameData takes part, so the blocks are written as the test
// left them.
u32 SaveMain(SaveControl *save) {
  SaveControl_StartSave(save);
  return ToEnd([&] { return SaveControl_ContinueSave(save); });
}

TEST_F(GameDataTest, TheOutsideStoresAreReadInsideTheirOverlay) {
  // The value was left by SetUp, when the control was created. Together with the next check it
  // shows that the overlay was loaded for the read and unloaded after it.
  EXPECT_EQ(gOutsideOvlLoaded, 1);  // when the fixture's control was made
  EXPECT_FALSE(PortOvl_IsLoaded(331));
}

TEST_F(GameDataTest, PlayerInfoNamesAndIds) {
  PlayerInfo *p = PlayerInfo_Create(kHeap);
  EXPECT_EQ(PlayerInfo_GetSize(), 32u);
  EXPECT_EQ(PlayerInfo_GetVersion(p), 23u);  // this test program runs Morvane 2
  EXPECT_EQ(TrainerInfo_GetRegion(p), 2u);
  EXPECT_TRUE(PlayerInfo_IsNameEmpty(p));
  const u16 end = QJL_StrBufGetTerminator();
  // Nine characters go in and seven come out in the second case. The third has exactly seven, the
  // longest name that fits whole.
  struct Case {
    std::vector<u16> in;
    std::vector<u16> want;
  } cases[] = {
      {{1, 2, 3, end}, {1, 2, 3, end}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, end}, {1, 2, 3, 4, 5, 6, 7, end}},  // 7 kept and the terminator
      {{1, 2, 3, 4, 5, 6, 7, end}, {1, 2, 3, 4, 5, 6, 7, end}},
  };
  for (const Case &c : cases) {
    copyTrainerName(p, c.in.data());
    // want includes the terminator, so this loop also checks where the name ends. The character
    // count below leaves it out, hence the minus one.
    for (size_t i = 0; i < c.want.size(); i++) EXPECT_EQ(GetPlayerName(p)[i], c.want[i]) << i;
    QJL_StrBuf *text = copyTrainerNameToNewStrbuf(p, kHeap);
    EXPECT_EQ(QJL_StrBufGetCharCount(text), c.want.size() - 1);
    PlayerInfo q{};
    copyTrainerNameFromStrbuf(&q, text);
    // Two bytes for each u16, up to and including the terminator: a name of seven characters
    // compares 16 bytes. What follows the terminator is not compared.
    EXPECT_EQ(std::memcmp(q.name, p->name, 2 * c.want.size()), 0);
    QJL_StrBufFree(text);
  }
  EXPECT_FALSE(PlayerInfo_IsNameEmpty(p));
  PlayerInfo_InitProfileId(p, 77);
  PlayerInfo_InitProfileId(p, 99);  // the first stays
  EXPECT_EQ(PlayerInfo_GetProfileId(p), 77u);
  setIDAsUInt(p, 0xDEADBEEF);
  EXPECT_EQ(getTrainerID(p), 0xDEADBEEFu);
  PlayerInfo_SetCountryAndProvince(p, 9, 4);
  EXPECT_EQ(RuderEdazuVisitor_GetCountry(p), 9u);
  EXPECT_EQ(RuderEdazuVisitor_GetProvince(p), 4u);
  QJL_HeapFree(p);
}

TEST_F(GameDataTest, UnionViewsReadTheRomTable) {
  EXPECT_EQ(UnionView_GetTrainerType(3), 63u);
  EXPECT_EQ(UnionView_GetClassNameId(15), 115u);
  EXPECT_EQ(UnionView_GetTrainerClass(0), 40u);
  EXPECT_EQ(UnionView_GetTrainerType(16), 11u);
  EXPECT_EQ(UnionView_GetTrainerClass(200), 2u);
  EXPECT_EQ(UnionView_GetClassNameId(16), 2u);
  EXPECT_EQ(UnionView_FindTrainerType(70), 10u);
  EXPECT_EQ(UnionView_FindTrainerClass(55), 15u);
  EXPECT_EQ(UnionView_FindTrainerType(1), 0u);
}

TEST_F(GameDataTest, TheTrainerDataBlockKeepsFlagsMarkersAndCounts) {
  auto *b = (TrainerDataBlock *)getTrainerDataBlkAddress(save_);
  EXPECT_EQ(b, SaveControl_GetBlockPtr(save_, 27));
  EXPECT_EQ(getSizeofTrainerData(), 176u);
  EXPECT_EQ(SaveControl_GetPlayerInfo(save_), &b->player);
  EXPECT_EQ(SaveControl_GetPlayerInfo(save_)->version, 23u);  // the new game's defaults
  EXPECT_EQ((u8 *)SaveControl_GetPlayTime(save_), (u8 *)b + 36);
  TrainerDataSave_SetIntroSave(save_);
  EXPECT_TRUE(TrainerDataSave_IsIntroSave(save_));
  TrainerDataSave_ClearIntroSave(save_);
  EXPECT_FALSE(TrainerDataSave_IsIntroSave(save_));
  // A marker is set only when it equals 0xC21E. The near misses are the value one above it, the
  // same two bytes swapped, and all bits clear or set, so a test for non-zero would fail here.
  for (u16 v : {0x0000, 0xC21F, 0x1EC2, 0xFFFF}) {
    b->markers[4] = v;
    EXPECT_FALSE(TrainerDataSave_IsMarkerSet(save_, 4)) << v;
  }
  TrainerDataSave_SetMarker(save_, 4);
  EXPECT_EQ(b->markers[4], 0xC21E);
  EXPECT_TRUE(TrainerDataSave_IsMarkerSet(save_, 4));
  TrainerDataSave_ClearMarker(save_, 4);
  EXPECT_EQ(b->markers[4], 0);
  // The getter returns a pointer into the block, so callers change the count in place.
  EXPECT_EQ(TrainerDataSave_GetExtraSaveCount(save_, 20), &b->saveCounts[20]);
  // Ids past the table touch nothing of the block.
  TrainerDataSave_SetMarker(save_, 21);
  // The last valid id is 20. Setting 21 is ignored, and asking for it reads as not set.
  EXPECT_FALSE(TrainerDataSave_IsMarkerSet(save_, 21));
  *TrainerDataSave_GetExtraSaveCount(save_, 21) = 5;
  // For id 21 the getter still returns a pointer that can be written through, and the 5 stored
  // above must not land in this field.
  EXPECT_EQ(b->reserved2, 0);
}

TEST_F(GameDataTest, ANewGameReadsNoMirroredBlocks) {
  auto *b = (TrainerDataBlock *)getTrainerDataBlkAddress(save_);
  ASSERT_EQ(SaveControl_GetStatus(save_), 1u);
  // Changed before GameData_Create, so finding 1234 in the game data later proves that creation
  // copied the player info from the block.
  b->player.id = 1234;
  gMirrorLoads = 0;
  GameData *gd = GameData_Create(kGameHeap);
  EXPECT_EQ(gMirrorLoads, 0);  // a new game: no block is read into the mirrors
  // The player info is copied at creation; the status-1 load skips the rest.
  EXPECT_EQ(GetGameDataPlayerInfo(gd)->id, 1234u);
  EXPECT_EQ(GameData_GetPlayerState(gd)->objCode, 0xFFFF);
  EXPECT_EQ(GameData_GetPlayerStateByNetID(gd, 0)->objCode, 0xFFFF);
  EXPECT_EQ(GameData_GetMedalBoxCursor(gd), 0xFFu);
  EXPECT_EQ(GameData_GetLensFlareEntry(gd), 67u);
  // The party, the event work and the next zone are pointers into the save blocks, not copies, so
  // a write through them changes the save image at once.
  EXPECT_EQ((u8 *)GameData_GetParty(gd), (u8 *)SaveControl_GetBlockPtr(save_, 26));
  EXPECT_EQ((u8 *)GameData_GetEventWork(gd), (u8 *)getConstDataBlock(save_));
  EXPECT_EQ((u8 *)GameData_GetNextZone(gd), (u8 *)SaveControl_GetBlockPtr(save_, 28) + 56);
  // Setting the warp-out location sets the current one: they are one record.
  u8 spawn[28];
  // Bytes 1 to 28 are all different and none is zero, so a short or shifted copy would show.
  for (u8 i = 0; i < 28; i++) spawn[i] = i + 1;
  SetGameDataOutboundWarpRememberInfo(gd, (ZoneSpawnInfo *)spawn);
  EXPECT_EQ(std::memcmp(GetGameDataNowSpawnZone(gd), spawn, 28), 0);
  GameData_Free(gd);
}

TEST_F(GameDataTest, TheReturnLocationAndPartnersByNetId) {
  GameData *gd = GameData_Create(kGameHeap);
  // Without the city key Morvane 2 returns to 15 for either of the two cities.
  struct Case {
    u16 stored, read;
  } cases[] = {{15, 15}, {16, 15}, {7, 7}, {0xFFFF, 0xFFFF}};
  // 15 and 16 are the two cities and both read as 15. The values 7 and 0xFFFF show that other
  // locations pass through unchanged.
  for (const Case &c : cases) {
    SetCurrentTeleportOrDeathZone(gd, c.stored);
    EXPECT_EQ(GetReturnLocationIdx(gd), c.read) << c.stored;
  }
  EXPECT_EQ(GameData_GetPlayerStateByNetID(gd, 2), &gd->players[2]);
  EXPECT_EQ(GameData_GetPlayerStateByNetID(gd, 9), GameData_GetPlayerState(gd));  // past the table: the player's own
  EXPECT_EQ(GameData_GetPlayerInfoByNetID(gd, 1), &gd->players[1].info);
  GameData_Free(gd);
}

TEST_F(GameDataTest, CountersSkipFramesAndRequests) {
  GameData *gd = GameData_Create(kGameHeap);
  // The counter stops at 99. Had it wrapped at 100, 120 steps would have left 20.
  for (int i = 0; i < 120; i++) GameData_IncCounter(gd);
  EXPECT_EQ(GameData_GetCounter(gd), 99u);
  GameData_ResetCounter(gd);
  EXPECT_EQ(GameData_GetCounter(gd), 0u);
  // Off: 0 and the counter stays; on: 0, 1, 2 ...
  for (int i = 0; i < 3; i++) EXPECT_EQ(GameData_Is30FPSSkipFrame(gd), 0u);
  GameData_Set30FPSMode(gd, TRUE);
  // The call itself advances the counter: it returns the old value and then adds one. Calling it
  // twice in a frame would therefore count two frames.
  for (u32 i = 0; i < 4; i++) EXPECT_EQ(GameData_Is30FPSSkipFrame(gd), i);
  GameData_SetHaloxPowerRequest(gd, 3);
  // Saving moves the request aside and leaves 0 in its place, and restoring brings the 3 back.
  GameData_SaveHaloxPowerRequest(gd);
  EXPECT_EQ(GameData_GetHaloxPowerRequest(gd), 0u);
  GameData_RestoreHaloxPowerRequest(gd);
  EXPECT_EQ(GameData_GetHaloxPowerRequest(gd), 3u);
  EXPECT_FALSE(GameData_IsHaloxOn(gd));
  GameData_SetHaloxOn(gd, TRUE);
  EXPECT_TRUE(GameData_IsHaloxOn(gd));
  GameData_Free(gd);
}

TEST_F(GameDataTest, TheSecretCallZonesDifferUnlessThePicksCannot) {
  GameData *gd = GameData_Create(kGameHeap);
  const u32 *z = gd->secretCallZones;
  for (u16 v : sPickValues) EXPECT_NE(v, 0u);
  // Creation picks the three zones from sPickValues and draws again while two of them are equal.
  EXPECT_TRUE(z[0] != z[1] && z[1] != z[2] && z[0] != z[2]);
  for (u32 i = 0; i < 3; i++) EXPECT_TRUE(GameData_IsSecretCallZone(gd, z[i]));
  GameData_Free(gd);
  // All fifteen values equal: after 102 draws the three stay equal.
  for (u16 &v : sPickValues) v = 42;
  // With equal values no redraw can separate the zones, so creation returns only because the
  // number of draws is limited.
  gd = GameData_Create(kGameHeap);
  for (u32 z42 : gd->secretCallZones) EXPECT_EQ(z42, 42u);
  GameData_Free(gd);
}

TEST_F(GameDataTest, NoStepIsTakenWhileTheSoundLibraryLoads) {
  GameData *gd = GameData_Create(kGameHeap);
  GameData_StartSave(gd);
  // The test sets the thread state by hand. While it is not terminated, GameData_UpdateSave
  // answers CONTINUE without writing, yet events stay paused because the save has been started.
  g_QJLSndThread.state = OS_THREAD_STATE_READY;  // the loader runs
  for (int i = 0; i < 5; i++) EXPECT_EQ(GameData_UpdateSave(gd), (u32)SAVE_STEP_CONTINUE);
  EXPECT_EQ(SaveControl_GetBytesWritten(save_), 0u);
  EXPECT_TRUE(GameData_CheckEventsPaused(gd));
  // Must come before ToEnd, which would otherwise use up its 10000 steps and return CONTINUE.
  g_QJLSndThread.state = OS_THREAD_STATE_TERMINATED;
  u32 frames = 0;
  EXPECT_EQ(ToEnd([&] { return ++frames, GameData_UpdateSave(gd); }), (u32)SAVE_STEP_DONE);
  EXPECT_GT(SaveControl_GetBytesWritten(save_), 0u);
  GameData_Free(gd);
}

TEST_F(GameDataTest, CancelAfterTheEndChangesNothing) {
  GameData *gd = GameData_Create(kGameHeap);
  GameData_CancelSave(gd);  // none running
  EXPECT_FALSE(GameData_CheckEventsPaused(gd));
  GameData_StartSave(gd);
  EXPECT_TRUE(GameData_CheckEventsPaused(gd));
  // A running save also blocks the soft reset, under the value 2. Both the cancel and the normal
  // end have to lift it, or the reset would stay blocked.
  EXPECT_TRUE(GCTX_HIDIsSoftResetBlocked(2));
  GameData_CancelSave(gd);
  EXPECT_FALSE(GameData_CheckEventsPaused(gd));
  EXPECT_FALSE(GCTX_HIDIsSoftResetBlocked(2));
  u32 frames = 0;
  ASSERT_EQ(SaveAll(gd, &frames), SAVE_STEP_DONE);
  EXPECT_FALSE(GameData_CheckEventsPaused(gd));
  // The save has already finished, so this late cancel must leave the status at 0, a valid save,
  // and must not bring the reset block back.
  GameData_CancelSave(gd);
  EXPECT_EQ(SaveControl_GetStatus(save_), 0u);
  EXPECT_FALSE(GCTX_HIDIsSoftResetBlocked(2));
  GameData_Free(gd);
}

TEST_F(GameDataTest, TheIntroSaveFlagDecidesWhatASaveLeaves) {
  struct Case {
    const char *name;
    bool before;   // set before the save starts
    bool during;   // set by the intro sequence while it runs
    u32 status;    // after the save
    u32 reloaded;  // status of a fresh control over the file
  } cases[] = {
      {"a plain save", false, false, 0, 0},
      {"set before: the start clears it", true, false, 0, 0},
      {"set while saving: the save counts as none", false, true, 1, 1},
  };
  for (const Case &c : cases) {
    // Starts each case from a new game, so the status and flag the case before left in the file do
    // not carry over.
    SaveControl_InitNewGame(save_);
    if (c.before) TrainerDataSave_SetIntroSave(save_);
    SaveControl_StartSave(save_);
    // The start clears the flag in each case, so only one set after this point can reach the end
    // of the save. In the third case the steps still end in DONE, but the status is 1.
    EXPECT_FALSE(TrainerDataSave_IsIntroSave(save_)) << c.name;
    if (c.during) TrainerDataSave_SetIntroSave(save_);
    u32 r = ToEnd([&] { return SaveControl_ContinueSave(save_); });
    EXPECT_EQ(r, (u32)SAVE_STEP_DONE) << c.name;
    EXPECT_EQ(SaveControl_GetStatus(save_), c.status) << c.name;
    SaveControl_Free();
    // A new control reads save.bin again, which shows that the outcome is stored in the file and
    // not just held in memory.
    save_ = SaveControl_Create(kHeap);
    EXPECT_EQ(SaveControl_GetStatus(save_), c.reloaded) << c.name;
  }
  // A cancelled save puts a flag it cleared back.
  TrainerDataSave_SetIntroSave(save_);
  SaveControl_StartSave(save_);
  // One step is taken so that the cancel interrupts a save already under way.
  SaveControl_ContinueSave(save_);
  SaveControl_CancelSave(save_);
  EXPECT_TRUE(TrainerDataSave_IsIntroSave(save_));
  EXPECT_EQ(getLockIDStatus(), 0u);  // no write holds the card
  TrainerDataSave_ClearIntroSave(save_);
  EXPECT_EQ(SaveMain(save_), (u32)SAVE_STEP_DONE);  // and the next save runs
}

TEST_F(GameDataTest, AnExtraImageWithAStaleCountIsReportedAndItsMarkerCleared) {
  constexpr u32 kId = 20;
  SaveControl_InitExtraBlock(save_, kId, kHeap, nullptr, 0);
  // Sixteen marked bytes. The check after the reload looks at index 15, the last of them.
  std::memset(getAddressOfExtraSaveBlk(save_, kId, 0), 0x3C, 16);
  SaveControl_StartExtraSave(save_, kId);
  u32 r = ToEnd([&] { return SaveControl_ContinueExtraSave(save_, kId); });
  ASSERT_EQ(r, (u32)SAVE_STEP_DONE);
  // The extra block's memory is given back after each use, before the same id is loaded again.
  freeIntermediateSaveExtraBlksAfterLoad(save_, kId);
  EXPECT_TRUE(TrainerDataSave_IsMarkerSet(save_, kId));
  SaveControl_Free();
  save_ = SaveControl_Create(kHeap);
  EXPECT_EQ(SaveControl_GetErrors(save_), 0u);  // the count matches
  EXPECT_EQ(SaveControl_LoadExtraBlock(save_, kId, kHeap, nullptr, 0), (u32)SAVE_LOAD_OK);
  EXPECT_EQ(((u8 *)getAddressOfExtraSaveBlk(save_, kId, 0))[15], 0x3C);
  freeIntermediateSaveExtraBlksAfterLoad(save_, kId);
  *TrainerDataSave_GetExtraSaveCount(save_, kId) += 1;  // a main image newer than its extra image
  // Saves the main image alone, so it holds a count one higher than the extra image on the card.
  ASSERT_EQ(SaveMain(save_), (u32)SAVE_STEP_DONE);
  SaveControl_Free();
  save_ = SaveControl_Create(kHeap);
  // The error bit is the id plus 2: id 20 gives bit 22, or 0x400000.
  EXPECT_EQ(SaveControl_GetErrors(save_), 1u << (kId + 2));
  EXPECT_TRUE(TrainerDataSave_IsMarkerSet(save_, kId));
  // Creating the control only reports the mismatch and leaves the marker set. The reload is what
  // clears it.
  SaveControl_Reload(save_);
  EXPECT_FALSE(TrainerDataSave_IsMarkerSet(save_, kId));
}

TEST_F(GameDataTest, TheKitsSavedGameLoads) {
  // The control made in SetUp has already read the old save.bin, so it is dropped before the file
  // is replaced and a new one reads the kit's.
  SaveControl_Free();
  std::filesystem::copy_file(m2test::Kit("/KXCO-saved.bin"), "save.bin", std::filesystem::copy_options::overwrite_existing);
  save_ = SaveControl_Create(kHeap);
  EXPECT_EQ(SaveControl_GetStatus(save_), 0u);
  EXPECT_EQ(SaveControl_GetErrors(save_), 0u);
  EXPECT_EQ(PlayerInfo_GetVersion(SaveControl_GetPlayerInfo(save_)), 23u);
  char message[256] = "";
  EXPECT_EQ(LC_CheckSaveFile(LC_GameByCode("KXCO"), "save.bin", message, sizeof message), 0) << message;
}

// A new game saved through the game data, one step a frame: both copies
// are whole, the launcher accepts the file and a reload gives the blocks back.
TEST_F(GameDataTest, ANewGameSavedThroughTheGameDataReloads) {
  SaveControl_InitNewGame(save_);
  PlayerInfo *info = SaveControl_GetPlayerInfo(save_);
  const u16 end = QJL_StrBufGetTerminator();
  const u16 name[] = {0x41, 0x42, end};
  copyTrainerName(info, name);
  setIDAsUInt(info, 0x12345678);
  // The name and the id are set before this call because creation takes its copy of the player
  // info from the block.
  GameData *gd = GameData_Create(kGameHeap);
  std::memset(SaveControl_GetBlockPtr(save_, 45), 0x6B, 32);
  const VEC_Vec pos = {0x10000, 0, 0x30000};
  // The position goes into the game data's own player state, not into a save block. Finding it
  // after the reload proves that the save wrote the state back.
  PlayerState_SetWPos(GameData_GetPlayerState(gd), &pos);
  u32 frames = 0;
  ASSERT_EQ(SaveAll(gd, &frames), SAVE_STEP_DONE);
  // 0x25FA4 is 155,556 bytes, and divided by 2048 that gives 75, so the save must take at least 76
  // steps. A save done in one go would fail here.
  EXPECT_GT(frames, 0x25FA4u / 2048);  // about 2,048 card bytes a frame
  romfix::Bytes file = ReadSave();
  ASSERT_EQ(file.size(), 524288u);
  const std::vector<uint32_t> sizes = Sizes();
  ASSERT_EQ(romfix::SaveUsed(sizes), 0x25FA4u);
  // The two copies start at 0 and 0x26000, which is the used size 0x25FA4 rounded up to the next
  // 0x1000.
  for (u32 at : {0u, 0x26000u}) {
    // Each copy ends in a footer with its size 12 bytes before the end and the magic number 8
    // bytes before it. For the second copy the size is at 0x4BF98.
    EXPECT_EQ(romfix::Get32(file, at + 0x25FA4 - 12), 0x25FA4u) << at;
    EXPECT_EQ(romfix::Get32(file, at + 0x25FA4 - 8), 0x31053527u) << at;
    romfix::Bytes copy(file.begin() + at, file.begin() + at + 0x25FA4);
    EXPECT_EQ(romfix::CheckSaveCopy(copy, sizes, 0x31053527), "") << at;
  }
  const LC_Game *row = LC_GameByCode("KXCO");
  ASSERT_NE(row, nullptr);
  char message[256] = "";
  EXPECT_EQ(LC_CheckSaveFile(row, "save.bin", message, sizeof message), 0) << message;
  std::vector<romfix::Bytes> blocks;
  for (u32 i = 0; i < SAVE_BLOCK_COUNT; i++) {
    // Taken after the save, since saving itself updates blocks such as the clock's minute, and
    // copied out because the pointers end with the control freed below.
    u8 *p = (u8 *)SaveControl_GetBlockPtr(save_, i);
    blocks.emplace_back(p, p + sizes[i]);
  }
  GameData_Free(gd);
  SaveControl_Free();
  save_ = SaveControl_Create(kHeap);
  ASSERT_EQ(SaveControl_GetStatus(save_), 0u);
  for (u32 i = 0; i < SAVE_BLOCK_COUNT; i++) {
    u8 *p = (u8 *)SaveControl_GetBlockPtr(save_, i);
    EXPECT_EQ(romfix::Bytes(p, p + sizes[i]), blocks[i]) << "block " << i;
  }
  gMirrorLoads = 0;
  GameData *again = GameData_Create(kGameHeap);
  EXPECT_EQ(gMirrorLoads, 2);  // a loaded game copies the blocks in
  EXPECT_EQ(getTrainerID(GetGameDataPlayerInfo(again)), 0x12345678u);
  EXPECT_EQ(GetPlayerName(GetGameDataPlayerInfo(again))[1], 0x42);
  EXPECT_EQ(PlayerState_GetWPos(GameData_GetPlayerState(again))->z, 0x30000);  // through the location block
  GameData_Free(again);
}

// One change in each of five side blocks comes back after a save and a
// reload, and no other block's slot in save.bin changes.
TEST_F(GameDataTest, SideBlockChangesComeBackAndLeaveTheOtherSlots) {
  SaveControl_InitNewGame(save_);
  GameData *gd = GameData_Create(kGameHeap);
  u32 frames = 0;
  // A first full save gives a baseline with both copies on the card. With the clock fixed, the
  // second save can then differ only by the five changes below.
  ASSERT_EQ(SaveAll(gd, &frames), SAVE_STEP_DONE);
  const romfix::Bytes before = ReadSave();

  MysteryGiftSave *gifts = mysteryGiftBlock(save_, 0, kHeap);
  MysteryGiftSave_SetIdReceived(gifts, 700);
  MysteryGiftSave_Free(gifts);
  // Added through the game data's pointer and read back at the end straight from block 57, so both
  // must lead to the same record.
  BSubwayScoreData_AddBattlePoints((BSubwayScoreData *)GameData_GetBSubwayScoreData(gd), 42);
  MusicalSave_AddProp(getAddressOfMusicalDataInfo(save_), 99);
  SurveySave_AddTodayCount(SurveySave_Get(save_), 4, 3);
  KeyInfo_UnlockKey(getKeyInfoSaveBlk(save_), 1);
  ASSERT_EQ(SaveAll(gd, &frames), SAVE_STEP_DONE);
  const romfix::Bytes after = ReadSave();
  GameData_Free(gd);

  const u32 changed[] = {34, 42, 57, 61, 69};
  const SaveTable *table = save_->main->table;
  for (u32 i = 0; i < SAVE_BLOCK_COUNT; i++) {
    const bool mine = std::find(std::begin(changed), std::end(changed), i) != std::end(changed);
    const u32 start = getStartOffsetOfSaveBlockDataInSave(table, i);
    // A slot runs up to the start of the next block, so bytes between a block's data and that
    // start are compared too. The last block has no next one and is compared over its own size.
    const u32 end = i + 1 < SAVE_BLOCK_COUNT ? getStartOffsetOfSaveBlockDataInSave(table, i + 1)
                                             : start + getSizeOfSaveBlockData(table, i);
    // Counts the copies, 0 to 2, in which the slot is the same before and after. An untouched
    // block must match in both, while a changed one passes as soon as one copy differs.
    u32 same = 0;
    for (u32 copy : {0u, 0x26000u})
      same += std::equal(before.begin() + copy + start, before.begin() + copy + end, after.begin() + copy + start);
    if (mine) EXPECT_LT(same, 2u) << "block " << i;
    else EXPECT_EQ(same, 2u) << "block " << i;
  }

  SaveControl_Free();
  // The values below are read through a new control over the file, so none of them can come from
  // memory left by the changes above.
  save_ = SaveControl_Create(kHeap);
  ASSERT_EQ(SaveControl_GetStatus(save_), 0u);
  gifts = mysteryGiftBlock(save_, 0, kHeap);
  EXPECT_TRUE(MysteryGiftSave_IsIdReceived(gifts, 700));
  MysteryGiftSave_Free(gifts);
  EXPECT_EQ(BSubwayScoreData_GetBattlePoints((BSubwayScoreData *)SaveControl_GetBlockPtr(save_, 57)), 42u);
  EXPECT_TRUE(MusicalSave_HasProp(getAddressOfMusicalDataInfo(save_), 99));
  EXPECT_EQ(SurveySave_GetTodayCount(SurveySave_Get(save_), 4), 3u);
  EXPECT_TRUE(KeyInfo_IsKeyUnlocked(getKeyInfoSaveBlk(save_), 1));
}

}  // namespace
