// The save through the game's own start-up and loop: from an erased
// save.bin a new game; saves in one call into mirror B, then A with all
// boxes, then B with the one box that changed; reloads by the host's entry;
// a damaged newest save falling back to the older mirror; a save one step a
// pass, and one cancelled after its boxes; the kit's saved game read
// through every block's own operations and saved back the same.
#include <cstring>
#include <vector>

#include "card/card.h"
#include "card/card_backup.h"
#include "rtc/rtc.h"
#include "xnc/xnc_offline.h"

#include "e/battle_recording.h"
#include "e/coins_card.h"
#include "e/extra_chunks.h"
#include "e/fashion_data.h"
#include "e/friend_groups.h"
#include "e/friend_roster.h"
#include "e/fruit_drinks.h"
#include "e/notice_plaza.h"
#include "e/safari_zone.h"
#include "e/wifi_history.h"
#include "e/frontier_save.h"
#include "e/game_stats.h"
#include "e/hall_of_fame.h"
#include "e/heap.h"
#include "e/dozaduvuro_save.h"
#include "e/follow_vren.h"
#include "e/kiblet.h"
#include "e/mail_msg.h"
#include "e/migrated_voskel.h"
#include "e/mystery_gift.h"
#include "e/photo_album.h"
#include "e/trainer_house.h"
#include "e/map_markings.h"
#include "e/recorded_voice.h"
#include "e/roamers.h"
#include "e/seal_case.h"
#include "e/sound_voice.h"
#include "e/string_util.h"
#include "e/voskgear_save.h"
#include "e/voskwalker.h"
#include "e/main.h"
#include "e/player_data.h"
#include "e/save_misc.h"
#include "e/voskzuv.h"
#include "e/overlay_manager.h"
#include "e/port.h"
#include "e/save_data.h"
#include "e/system.h"
#include "e/party.h"
#include "ekit.h"
#include "save_fixture.h"
#include "whole_game_fill.h"

using namespace QZ_NS;
using etest::Bytes;

namespace etest {
extern u32 gAsserts;
}

namespace e_save_milestone_test {

// The test's own CRC-16 (polynomial 0x1021 from 0xFFFF, bit by bit).
u16 Crc(const u8 *p, size_t n) {
  // The result for no bytes at all is 0xFFFF. Each byte enters at the top half and the bits leave
  // from the top, with no reversal at the end.
  u16 crc = 0xFFFF;
  while (n--) {
    crc ^= (u16)(*p++ << 8);
    for (int i = 0; i < 8; i++) crc = (u16)(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  return crc;
}

// Little-endian, with at + 3 inside the buffer. The top byte is cast before its shift, as a value
// of 0x80 or more would not fit an int.
u32 Word(const Bytes &b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (u32)b[at + 3] << 24; }

// The range is half open, to not included, and an empty range counts as erased.
bool AllErased(const Bytes &b, size_t from, size_t to) {
  for (size_t i = from; i < to; i++)
    if (b[i] != 0xFF) return false;
  return true;
}


// Actions are plain functions without arguments or captures, so their results reach the cases
// through globals such as this one.
s32 sResult;

// Built on ETest and not SaveTest: here the game's own start-up makes the save object and the
// heaps, and each case then works through passes of the main loop.
class SaveMilestone : public etest::ETest {
 protected:
  void SetUp() override {
    ETest::SetUp();
    CARD_Enable(TRUE);
    // Put in place before the start-up, which already opens save.bin and creates it when it is
    // missing.
    CARDi_PortOpenSave = etest::CountingOpen;
    VantorStartUp();
    RegisterMainOverlay(-1, &etest::gActionApp);
    etest::gAppAction = nullptr;
    // One pass without an action brings the application up, so that Pass can rely on its action
    // being run in the very next pass.
    MainLoopPass();
  }
  void TearDown() override {
    CARDi_PortOpenSave = std::fopen;
    ETest::TearDown();
  }
  // One pass running `action`; the save writes it made.
  static int Pass(void (*action)()) {
    // The count starts at 0 for each pass, so the result holds only the writes of this one action.
    // An action that needs several passes needs several calls.
    etest::gSaveWrites = 0;
    etest::gAppAction = action;
    MainLoopPass();
    EXPECT_EQ(etest::gAppAction, nullptr) << "the application ran";
    return etest::gSaveWrites;
  }
  static void SaveNormal() { sResult = SaveGameNormal(SaveData_Get()); }
};

TEST_F(SaveMilestone, FromAnErasedSaveThroughThreeSavesAndAFallBack) {
  SaveData *save = SaveData_Get();
  // The loop's arguments hold the same object, so this pointer stays good for the whole case,
  // through reloads as well.
  ASSERT_EQ(save, gMainLoop.args.saveData);
  EXPECT_EQ(Save_GetStatusFlags(save), 0u);
  EXPECT_TRUE(Save_IsNewGame(save));
  EXPECT_FALSE(Save_FileExists(save));
  EXPECT_EQ(etest::ReadSave(), romfix::FSaveErased());

  // The first save: four footers erased, then mirror B whole.
  EXPECT_EQ(Pass(SaveNormal), 4 + 2 + 18 + 2);
  EXPECT_EQ(sResult, SAVE_WRITE_SAVED);
  Bytes file = etest::ReadSave();
  ASSERT_EQ(file.size(), 0x80000u);
  const struct {
    // A footer is the last 16 bytes of its slot: 0x40000 + 0xF628 - 16 = 0x4F618, and 0x4F700 +
    // 0x12310 - 16 = 0x61A00.
    u32 footer, start, size;
  } kSlots[2] = {{0x4F618, 0x40000, 0xF628}, {0x61A00, 0x4F700, 0x12310}};
  for (u32 s = 0; s < 2; s++) {
    const u32 f = kSlots[s].footer;
    EXPECT_EQ(Word(file, f), 1u) << s;
    EXPECT_EQ(Word(file, f + 4), kSlots[s].size) << s;
    EXPECT_EQ(Word(file, f + 8), 0x20060623u) << s;
    EXPECT_EQ(file[f + 12] | file[f + 13] << 8, (int)s) << s;
    // The checksum covers the slot without its footer, hence the size less 16.
    EXPECT_EQ(file[f + 14] | file[f + 15] << 8, Crc(file.data() + kSlots[s].start, kSlots[s].size - 16)) << s;
  }
  EXPECT_EQ(Bytes(file.begin() + 0x4F700, file.begin() + 0x4F700 + 18 * 4096),
            Bytes(save->dynamicRegion + 0xF700, save->dynamicRegion + 0xF700 + 18 * 4096));
  EXPECT_TRUE(AllErased(file, 0, 0x40000)) << "mirror A and the first extra sectors";
  // A mirror takes 16 + 19 = 35 sectors, so mirror B ends at 0x40000 + 0x23000 = 0x63000.
  EXPECT_TRUE(AllErased(file, 0x63000, 0x80000)) << "the second extra sectors";
  EXPECT_EQ(save->curMirror, 1);

  // The host's reload: the save just written, the same image.
  const Bytes image(save->dynamicRegion, save->dynamicRegion + SAVE_IMAGE_SIZE);
  VazSaveReload();
  EXPECT_EQ(Save_GetStatusFlags(save), 0u);
  EXPECT_TRUE(Save_FileExists(save));
  EXPECT_FALSE(Save_IsNewGame(save));
  EXPECT_EQ(save->saveNo, 1u);
  // Compared without the footers: slot 0's data ends at 0xF618, and slot 1's at 0xF700 + 74496 =
  // 0x21A00.
  EXPECT_EQ(Bytes(save->dynamicRegion, save->dynamicRegion + 0xF618), Bytes(image.begin(), image.begin() + 0xF618));
  EXPECT_EQ(Bytes(save->dynamicRegion + 0xF700, save->dynamicRegion + 0x21A00),
            Bytes(image.begin() + 0xF700, image.begin() + 0x21A00));

  // The second: mirror A, all boxes (never written there).
  EXPECT_EQ(Pass(SaveNormal), 2 + 18 + 2);
  file = etest::ReadSave();
  const auto l = etest::KitSaveLayout();
  u32 saveNo = 0;
  // The check answers with a text for what is wrong, so an empty one means a good slot, and it
  // hands back the save number from the footer.
  EXPECT_EQ(romfix::ESaveCheckSlot(file, l, 0, 1, &saveNo), "");
  EXPECT_EQ(saveNo, 2u);

  // The third, box 4 changed: only it goes into mirror B.
  std::memset(save->dynamicRegion + 0xF700 + 4 * 4096, 0x44, 200);
  // Bit 4 marks box 4 as changed. The save goes by this mask, so without it the new bytes would
  // not be among the boxes written.
  save->dynamicRegion[0xF700 + 73732] = 0x10;
  EXPECT_EQ(Pass(SaveNormal), 2 + 1 + 2);
  file = etest::ReadSave();
  EXPECT_EQ(file[0x4F700 + 4 * 4096 + 199], 0x44);
  EXPECT_EQ(file[0xF700 + 4 * 4096], 0x00) << "mirror A's box 4 as before";
  EXPECT_EQ(romfix::ESaveCheckSlot(file, l, 1, 1, &saveNo), "");
  EXPECT_EQ(saveNo, 3u);

  // Mirror B's slot-1 footer cut: the reload takes mirror A and says so.
  std::memset(file.data() + 0x61A00, 0xFF, 16);
  // Without its footer slot 1 of mirror B no longer belongs to a save, though its data and the
  // whole of slot 0 are still there.
  etest::WriteSave(file);
  VazSaveReload();
  EXPECT_EQ(save->curMirror, 0);
  EXPECT_EQ(save->saveNo, 2u);
  EXPECT_EQ(Save_GetStatusFlags(save), (u32)SAVE_STATUS_OLDER_MIRROR);
  EXPECT_EQ(save->dynamicRegion[0xF700 + 4 * 4096], 0x00);
}

// The results of the steps in order, one for each pass; a case clears it before a new save.
std::vector<s32> sSteps;
void Prepare() { Save_PrepareForAsyncWrite(SaveData_Get(), 2); }
void Step() { sSteps.push_back(Save_WriteFileAsync(SaveData_Get())); }
void Cancel() { Save_Cancel(SaveData_Get()); }

TEST_F(SaveMilestone, AStepSaveOneStepAPassAndOneCancelledAfterItsBoxes) {
  SaveData *save = SaveData_Get();
  // A finished save first, so that mirror B is current and the stepped save goes to mirror A,
  // where no box has been written and all 18 are due.
  Pass(SaveNormal);  // mirror B
  Pass(Prepare);
  sSteps.clear();
  while (sSteps.size() < 60 && (sSteps.empty() || sSteps.back() < SAVE_WRITE_SAVED)) Pass(Step);
  // Slot 0, the start of slot 1, two steps a box (its write, then the turn
  // to the next), the rest, the footer.
  std::vector<s32> expect(1 + 1 + 2 * 18, SAVE_WRITE_IN_PROGRESS);
  // 38 steps in progress come before this, so the whole save takes 40 passes, well under the 60 at
  // which the loop gives up.
  expect.push_back(SAVE_WRITE_LAST_FOOTER);
  expect.push_back(SAVE_WRITE_SAVED);
  EXPECT_EQ(sSteps, expect);
  EXPECT_EQ(save->curMirror, 0);
  EXPECT_EQ(save->saveNo, 2u);
  EXPECT_EQ(gSystem.sleepDisableFlags & 1, 0);

  // Taken after the finished save to mirror A, so the save begun next goes to mirror B, which
  // still holds the first save.
  const Bytes before = etest::ReadSave();
  Pass(Prepare);
  sSteps.clear();
  while (sSteps.size() < 60 && (sSteps.empty() || sSteps.back() == SAVE_WRITE_IN_PROGRESS)) Pass(Step);
  // The loop stops at the first other result, with only the last footer still to write. That is
  // the latest moment at which a save can be cancelled.
  EXPECT_EQ(sSteps.back(), SAVE_WRITE_LAST_FOOTER) << "the boxes and the rest written";
  // Bit 0 keeps the console from sleeping while a save is under way. Both the last step and a
  // cancel must clear it.
  EXPECT_EQ(gSystem.sleepDisableFlags & 1, 1);
  Pass(Cancel);
  EXPECT_EQ(save->saveNo, 2u);
  EXPECT_EQ(save->curMirror, 0);
  EXPECT_EQ(gSystem.sleepDisableFlags & 1, 0);
  const Bytes after = etest::ReadSave();
  EXPECT_EQ(Bytes(after.begin() + 0x61A00, after.begin() + 0x61A10), Bytes(before.begin() + 0x61A00, before.begin() + 0x61A10))
      << "slot 1's footer never written";
  VazSaveReload();
  // Mirror B got no new footer for slot 1, so it can't pass as the newer save, and mirror A with
  // number 2 is taken.
  EXPECT_EQ(save->saveNo, 2u);
  EXPECT_EQ(save->curMirror, 0);
}

// ---------------------------------------------------------------- the blocks and the keyed chunks

void CountTrades() {
  // Raises statistic 114 three times, which must be read back as 3 after the reload.
  for (int i = 0; i < 3; i++) GameStats_Inc(Save_GameStats_Get(SaveData_Get()), 114);
}
void MakeChunks() { Save_WipeExtraChunks(SaveData_Get()); }
u32 sTag;
void WriteHall() {
  // The buffer has 16 bytes more than the record for the footer. The write puts the new key into
  // its first four bytes, and these are kept as the tag by which a later read is recognised.
  Bytes records(2976 + 16, 0x21);
  sResult = (s32)sub_02027158(SaveData_Get(), records.data());
  std::memcpy(&sTag, records.data(), 4);
}
u32 sReadResult, sReadTag;
void ReadHall() {
  // The read gives a block from heap 3 that the caller has to free. Its first word is the key of
  // the copy that was chosen.
  u8 *b = static_cast<u8 *>(sub_02027144(SaveData_Get(), 3, &sReadResult));
  std::memcpy(&sReadTag, b, 4);
  Heap_Free(b);
}
u32 KeyNow() {
  u32 k, p;
  u8 m;
  // Of what the main save records for the chunk only the current key is returned; the other two
  // values are dropped.
  sub_0202AC38(Save_Misc_Get(SaveData_Get()), 1, &k, &p, &m);
  return k;
}

TEST_F(SaveMilestone, ANewGamesBlocksComeBackAndAKeyedChunkGoesWithItsMainSave) {
  SaveData *save = SaveData_Get();
  EXPECT_EQ(*Save_PlayerData_GetOptionsAddr(save), 0x0001);
  EXPECT_EQ(PlayerProfile_GetLanguage(Save_PlayerData_GetProfile(save)), 2u);
  EXPECT_EQ(Save_Voskzuv_Get(save)->magic, 0xBEEFCAFEu);
  // Points into the image itself, so it shows the counters as the last save left them and, later,
  // as the reload brought them back.
  const u8 *stats = reinterpret_cast<const u8 *>(Save_GameStats_Get(save));
  const u32 block16 = etest::KitSaveLayout().blockOffset[16];
  Pass(CountTrades);
  Pass(SaveNormal);
  // Taken straight from the image after the save. The getter undoes the scrambling, so a plain 3
  // is seen only through it.
  const Bytes scrambled(stats, stats + 448);
  const Bytes image(save->dynamicRegion, save->dynamicRegion + 0xF618);
  VazSaveReload();
  EXPECT_EQ(Bytes(save->dynamicRegion, save->dynamicRegion + 0xF618), image) << "every block of slot 0 as saved";
  const Bytes saved = etest::ReadSave();
  // The first save goes to mirror B, at 0x40000, and the block keeps its image offset inside the
  // mirror.
  EXPECT_EQ(Bytes(saved.begin() + 0x40000 + block16, saved.begin() + 0x40000 + block16 + 448), scrambled)
      << "the counters lie scrambled in save.bin";
  EXPECT_EQ(GameStats_GetCapped(Save_GameStats_Get(save), 114), 3u);

  // The chunks made once (a script would), the first keyed write saved
  // with its record; the second written, the power then lost.
  Pass(MakeChunks);
  Pass(WriteHall);
  EXPECT_EQ(sResult, 2);
  // The key the chunk bears must be the one that the main save's record holds, as the record
  // decides which copy is read.
  const u32 k1 = sTag;
  EXPECT_EQ(KeyNow(), k1);
  Pass(SaveNormal);
  // This key is in the chunk and in memory only. The reload stands for the loss of power, and the
  // record goes back to k1.
  Pass(WriteHall);
  EXPECT_NE(sTag, k1);
  VazSaveReload();
  EXPECT_EQ(Save_GetStatusFlags(save), 0u);
  EXPECT_EQ(KeyNow(), k1) << "the main save holds the old record";
  // The other copy is newer and intact, but its key is not the recorded one, so the read must pass
  // it over.
  Pass(ReadHall);
  EXPECT_EQ(sReadResult, 1u);
  EXPECT_EQ(sReadTag, k1) << "the newest copy the record names, in the second copy";
  // Again from there: the next key into the first copy and saved, one
  // more lost.
  Pass(WriteHall);
  // The copies take turns, so this write replaces the lost one and leaves the copy with k1 alone
  // until the main save holds the new record.
  const u32 k3 = sTag;
  Pass(SaveNormal);
  Pass(WriteHall);
  VazSaveReload();
  EXPECT_EQ(Save_GetStatusFlags(save), 0u);
  Pass(ReadHall);
  EXPECT_EQ(sReadResult, 1u);
  EXPECT_EQ(sReadTag, k3) << "in the first copy";
  const Bytes file = etest::ReadSave();
  // Both copies are still whole at the end: the one not chosen was passed over for its key and not
  // for any damage.
  EXPECT_TRUE(romfix::FSaveExtraValid(file, 38, 0, 1, 2976));
  EXPECT_TRUE(romfix::FSaveExtraValid(file, 38, 1, 1, 2976));
}

// ---------------------------------------------------------------- the facilities' resident copy

void WinStreak() {
  FrontierSave *f = Save_Frontier_GetStatic(SaveData_Get());
  // 12000 is above the limit and is stored as 9999.
  sub_02031108(f, 7, FRONTIER_NO_FRIEND, 12000);
  sub_0202D488(Save_FrontierData_Get(SaveData_Get()), 3);
}
void LoseStreak() { sub_02031108(Save_Frontier_GetStatic(SaveData_Get()), 7, FRONTIER_NO_FRIEND, 0); }

TEST_F(SaveMilestone, TheFacilitiesChangesAreSavedFromTheirResidentCopy) {
  SaveData *save = SaveData_Get();
  // Taken once and used again after the reload: the resident copy stays where it is and only its
  // contents are replaced.
  const FrontierSave *f = Save_Frontier_GetStatic(save);
  Pass(WinStreak);
  Pass(SaveNormal);
  EXPECT_EQ(sResult, 2);
  const Bytes file = etest::ReadSave();
  const u32 at = etest::KitSaveLayout().blockOffset[19];
  const u32 base = 0x40000;  // the first save: mirror B
  // The statistics are two bytes each from the block's start, so number 7 lies at 14. The save has
  // to copy the resident copy into the image first, or the old value would be here.
  EXPECT_EQ(file[base + at + 14] | file[base + at + 15] << 8, 9999) << "statistic 7 in save.bin";
  EXPECT_EQ(file[base + at + 2388 + 3], 2) << "the tower rank";
  // A change not saved is gone after a reset.
  Pass(LoseStreak);
  EXPECT_EQ(FrontierSave_GetStat(Save_Frontier_GetStatic(save), 7, FRONTIER_NO_FRIEND), 0);
  // The reload fills the resident copy from the save again, so the 0 just set is lost and 9999 is
  // back.
  VazSaveReload();
  EXPECT_EQ(FrontierSave_GetStat(Save_Frontier_GetStatic(save), 7, FRONTIER_NO_FRIEND), 9999);
  EXPECT_EQ(f->tower.rank, 2);
}

// ---------------------------------------------------------------- the battle hall's records and the hall of fame

u32 sStreak, sSpecies, sCarried, sStatus, sWriteStatus;
void Carry() {
  FrontierSave *f = Save_Frontier_GetStatic(SaveData_Get());
  // The carry takes its input from the statistics: 34 holds the streak and 36 the species it was
  // made with. Both are set first, and the result goes into list 2 of the records.
  sub_02031108(f, 34, FRONTIER_NO_FRIEND, (u16)sStreak);
  sub_02031108(f, 36, FRONTIER_NO_FRIEND, (u16)sSpecies);
  sCarried = sub_020313C4(SaveData_Get(), 34, 36, FRONTIER_NO_FRIEND, 2, 3, &sStatus, &sWriteStatus);
}
u32 sBest, sOther;
void ReadBest() {
  u32 status;
  BattleHallRecords *r = sub_020312C4(SaveData_Get(), 3, &status);
  // 0xDEAD stands for a failed read. It is above the limit of 9999, so it can't be mistaken for a
  // streak.
  sBest = status == 1 ? sub_020312E0(SaveData_Get(), r, 2, sSpecies) : 0xDEAD;
  sOther = status == 1 ? sub_020312E0(SaveData_Get(), r, 0, 7) : 0xDEAD;
  Heap_Free(r);
}
void PutOther() {
  u32 status;
  BattleHallRecords *r = sub_020312C4(SaveData_Get(), 3, &status);
  // Writes species 7 of list 0 directly, without the statistics, so that an entry exists which the
  // carry never touches.
  sub_0203132C(r, 0, 7, 55);
  sub_02027158(SaveData_Get(), r);
  Heap_Free(r);
}

TEST_F(SaveMilestone, TheHallsBestStreaksCarryOverFromTheStatistics) {
  // The species stays 25 for the whole case; only the streak changes between the carries.
  sStreak = 120, sSpecies = 25;
  Pass(Carry);
  EXPECT_FALSE(sCarried) << "no extra chunks yet";
  EXPECT_EQ(sWriteStatus, 2u);
  Pass(MakeChunks);
  Pass(ReadBest);
  EXPECT_EQ(sBest, 0u) << "a fresh record";
  Pass(Carry);
  EXPECT_TRUE(sCarried);
  EXPECT_EQ(sStatus, 1u);
  EXPECT_EQ(sWriteStatus, 2u) << "the chunk and the save written";
  Pass(ReadBest);
  EXPECT_EQ(sBest, 120u);
  // A lower streak keeps the best and still writes, as it differs.
  sStreak = 80;
  Pass(Carry);
  EXPECT_TRUE(sCarried);
  Pass(ReadBest);
  EXPECT_EQ(sBest, 120u);
  // The carry compares with the stored best, still 120, and not with the 80 carried last, so there
  // is nothing to write.
  sStreak = 120;
  Pass(Carry);
  EXPECT_FALSE(sCarried) << "the same streak writes nothing";

  // Both copies of the chunk damaged: the carry starts from a fresh record,
  // so the entry it did not raise comes back 0 rather than what failed.
  Pass(PutOther);
  Pass(ReadBest);
  EXPECT_EQ(sOther, 55u);
  Bytes file = etest::ReadSave();
  // The same byte in sector 38 of both halves, one for each copy, so neither passes its checksum
  // and the read has no other copy to turn to.
  for (u32 half : {0u, 0x40000u}) file[half + 38 * 0x1000 + 20] ^= 0xFF;
  etest::WriteSave(file);
  // Lower than the old best of 120, so that 90 can only come back if the record really started
  // again.
  sStreak = 90;
  Pass(Carry);
  EXPECT_EQ(sStatus, 2u) << "the read failed";
  EXPECT_TRUE(sCarried);
  Pass(ReadBest);
  EXPECT_EQ(sBest, 90u);
  EXPECT_EQ(sOther, 0u);
}

TEST_F(SaveMilestone, TheHallsRecordsCapTheirValuesAndTables) {
  Pass(MakeChunks);
  std::vector<u8> buffer(2976 + 16);
  BattleHallRecords *r = reinterpret_cast<BattleHallRecords *>(buffer.data());
  sub_020312AC(r);
  EXPECT_EQ(r->key, 0xFFFFFFFFu);
  SaveData *save = SaveData_Get();
  // Set past the limit by hand, so the answer shows that the limit also holds for a value already
  // in the record.
  r->best[1][4] = 10000;
  EXPECT_EQ(sub_02031378(save, r, 1, 4, 5), 9999);
  // 70000 - 65536 = 4464. The cut to sixteen bits comes before the limit, or the answer would be
  // 9999. 494 is the last species with an entry.
  EXPECT_EQ(sub_0203132C(r, 0, 494, 70000), 4464) << "the value as a u16";
  EXPECT_EQ(sub_0203132C(r, 0, 1, 12000), 9999);
  const u32 before = etest::gAsserts;
  // The lists are 0 to 2. Both the write and the read of list 3 raise an assert and answer 0.
  EXPECT_EQ(sub_0203132C(r, 3, 0, 1), 0);
  EXPECT_EQ(sub_020312E0(save, r, 3, 0), 0);
  EXPECT_EQ(etest::gAsserts, before + 2);
  EXPECT_EQ(sub_0203132C(r, 2, 495, 1), 0) << "a species past the table";
  // The field still reads 0, so the refused species 495 wrote nothing here. That refusal raises no
  // assert, as the count below shows.
  EXPECT_EQ(r->zero, 0);
  sCarried = sub_020313C4(save, 70, 36, FRONTIER_NO_FRIEND, 0, 3, &sStatus, &sWriteStatus);
  EXPECT_EQ(etest::gAsserts, before + 3) << "a streak statistic of 70 goes on";
  EXPECT_FALSE(sub_020313C4(save, 34, 36, 5, 0, 3, &sStatus, &sWriteStatus)) << "a friend's statistic";
}

u32 sHofRecords, sHofNext, sHofNewest, sHofSlots, sHofResult;
RTC_Date sHofDate;
void EnterTheHall() {
  u32 result;
  // A block comes back even when the read fails, so it has to be freed in either case.
  HallOfFame *hof = static_cast<HallOfFame *>(LoadHallOfFame(SaveData_Get(), 3, &result));
  if (result != 1) Save_HOF_Init(hof);  // none yet: the game clear starts one
  for (u32 n = 0; n < 31; n++) {
    // The last entry, n = 30, has the month 1 + 30 % 12 = 7 and the day 31, and the case looks for
    // that date. 31 entries are one more than the ring holds.
    const RTC_Date date = {10, 1 + n % 12, 1 + n, 0};
    Save_HOF_RecordParty(hof, SaveArray_Party_Get(SaveData_Get()), &date);
  }
  sHofResult = SaveHallOfFame(SaveData_Get(), hof);
  Heap_Free(hof);
}
void ViewTheHall() {
  u32 result;
  HallOfFame *hof = static_cast<HallOfFame *>(LoadHallOfFame(SaveData_Get(), 3, &result));
  // Index 0 is the newest entry. Its number, its creatures and its date are read through the same
  // index.
  sHofRecords = Save_HOF_GetNumRecords(hof);
  sHofNext = hof->next;
  sHofNewest = Save_HOF_TranslateRecordIdx(hof, 0);
  sHofSlots = Save_HOF_RecordCountVrens(hof, 0);
  Save_HOF_GetClearDate(hof, 0, &sHofDate);
  Heap_Free(hof);
}

TEST_F(SaveMilestone, TheHallOfFameKeepsTheLastThirtyEntries) {
  // Never written: erased bytes, whose ring position reads nothing.
  Pass(ViewTheHall);
  EXPECT_EQ(sHofSlots, 0u);
  EXPECT_EQ(sHofNewest, 0u);
  Pass(EnterTheHall);
  EXPECT_EQ(sHofResult, 2u);
  VazSaveReload();
  Pass(ViewTheHall);
  // The 31st entry took the place of the first, so 30 remain, the next place is 31 - 30 = 1 and
  // the newest is number 31.
  EXPECT_EQ(sHofRecords, 30u);
  EXPECT_EQ(sHofNext, 1u);
  EXPECT_EQ(sHofNewest, 31u);
  EXPECT_EQ(sHofSlots, 0u) << "the party as its stand-in answers: empty";
  EXPECT_EQ(sHofDate.day, 31u);
  EXPECT_EQ(sHofDate.month, 7u);
  EXPECT_EQ(sHofDate.week, 0u);
}

TEST(HallOfFame, TheTotalStopsAndDamagedRingsReadNothing) {
  std::vector<u8> bytes(sizeof(HallOfFame));
  HallOfFame *hof = reinterpret_cast<HallOfFame *>(bytes.data());
  // At a total of 9999 nothing more is recorded: the place, the entry and the total all stay, and
  // the null party is never needed.
  hof->total = 9999;
  hof->next = 4;
  const RTC_Date date = {9, 9, 9, 0};
  Save_HOF_RecordParty(hof, nullptr, &date);
  EXPECT_EQ(hof->total, 9999u);
  EXPECT_EQ(hof->next, 4u);
  EXPECT_EQ(hof->entries[4].day, 0);
  // The newest entry is number 9999, so the one four before it is 9995.
  EXPECT_EQ(Save_HOF_TranslateRecordIdx(hof, 4), 9995u);
  // The next place is 4, so the newest entry lies at 3.
  hof->entries[3].party[0].species = 25;
  hof->entries[3].party[1].species = 26;
  EXPECT_EQ(Save_HOF_RecordCountVrens(hof, 0), 2u);
  // 4 - 1 - 4 = -1 wraps to the end of the ring, where the entry is empty.
  EXPECT_EQ(Save_HOF_RecordCountVrens(hof, 4), 0u) << "ring index 29";
  const u32 before = etest::gAsserts;
  // 30 is one past the last place of the ring, as in a damaged record. Reads must then leave the
  // caller's data alone and answer 0.
  hof->next = 30;
  EXPECT_EQ(Save_HOF_RecordCountVrens(hof, 0), 0u);
  RTC_Date out = {1, 2, 3, 4};
  Save_HOF_GetClearDate(hof, 0, &out);
  EXPECT_EQ(out.year, 1u);
  hof->next = 4;
  EXPECT_EQ(Save_HOF_TranslateRecordIdx(hof, 30), 0u);
  HOFDisplayVren v = {};
  Save_HOF_GetVrenStatsByIndexPair(hof, 0, 6, &v);
  EXPECT_EQ(v.species, 0);
  Save_HOF_GetVrenStatsByIndexPair(hof, 0, 1, &v);
  EXPECT_EQ(v.species, 26);
  // Four calls above are refused, and three of them raise an assert.
  EXPECT_EQ(etest::gAsserts, before + 3);
}

// ---------------------------------------------------------------- the whole game

u16 sRecStep, sRecSubStep;
u32 sRecWrite;
void FillEveryBlock() { etest::FillEveryBlock(); }
// One step a pass. The two counters carry the position from one pass to the next, so they start at
// 0 and nothing else may change them in between.
void FinishRecording() { sRecWrite = sub_0202FE14(SaveData_Get(), 1, 5, 0, &sRecStep, &sRecSubStep); }
u32 sChunks;
void EnterHall() { sChunks = etest::EnterHallOfFame(); }

TEST_F(SaveMilestone, EveryBlockOfTheGameSavedAndReadBack) {
  SaveData *save = SaveData_Get();
  // The chunks have to exist first, as the hall of fame and the recording are written into them.
  Pass(MakeChunks);
  Pass(FillEveryBlock);
  Pass(EnterHall);
  EXPECT_EQ(sChunks, 2u);
  sRecStep = sRecSubStep = 0;
  // Ends on either final result, 2 or 3, or after 200 passes, so a step that never ends fails the
  // case instead of hanging it.
  for (u32 n = 0; n < 200 && sRecWrite != 2 && sRecWrite != 3; n++) Pass(FinishRecording);
  ASSERT_EQ(sRecWrite, 2u) << "the recording and the main save after it";
  sub_0202FC24();
  // Taken after the save has finished, so it is the image that went into save.bin.
  const Bytes image(save->dynamicRegion, save->dynamicRegion + 0xF618);
  VazSaveReload();
  EXPECT_EQ(Bytes(save->dynamicRegion, save->dynamicRegion + 0xF618), image) << "every block of slot 0 as saved";
  const u32 before = etest::gAsserts;
  // These blocks carry a checksum of their own in a trailer, which must still match after the
  // load.
  for (u32 id : {23u, 24u, 26u, 27u, 30u, 31u}) EXPECT_TRUE(SaveSubstruct_AssertCRC(id)) << "block " << id;
  EXPECT_EQ(etest::gAsserts, before);
  // The resident copies lie outside the image, so the comparison above says nothing about them and
  // they are read on their own.
  EXPECT_EQ(FrontierSave_GetStat(Save_Frontier_GetStatic(save), 3, FRONTIER_NO_FRIEND), 321) << "the resident copies";
  EXPECT_EQ(sub_0202C090(sub_0202C6F4(save), 0, 1), 2u);
  EXPECT_EQ(Save_Rankings_Get(save)->boards[0][0].value, 400u);
  EXPECT_TRUE(sub_0202B9EC(Save_FashionData_Get(save), 1));
  EXPECT_EQ(*Save_PlayerData_GetCoinsAddr(save), 4990);
  EXPECT_EQ(sub_02031CE8(Save_SkabrubelBox_Get(save)), 3) << "the blend done over 150 steps";
  u32 status;
  EXPECT_TRUE(sub_0202FD28(save, 3, &status, 0)) << "the recording validates";
  Pass(ViewTheHall);
  EXPECT_EQ(sHofRecords, 1u);
  EXPECT_EQ(SaveVoskgear_IsNumberRegistered(SaveData_Voskgear_Get(save), 12), 1) << "after the first caller";
  EXPECT_TRUE(MapMarkingsSaveArray_EntryIsValid(SaveVoskgear_GetMapMarkingsArray(SaveData_Voskgear_Get(save)), 3));
  const Bytes file = etest::ReadSave();
  // The data sizes without footers, in chunk order. Both copies of each must be whole, including
  // those of the chunks that were written only when they were made.
  const u32 chunkSizes[6] = {10928, 2976, 7504, 7504, 7504, 7504};
  for (u32 chunk = 0; chunk < 6; chunk++)
    for (u32 copy = 0; copy < 2; copy++)
      EXPECT_TRUE(romfix::FSaveExtraValid(file, ekit::kExtraChunkSectors[chunk], copy, (u16)chunk, chunkSizes[chunk]))
          << "chunk " << chunk << ", copy " << copy;
  // A byte flipped inside the stored recording, its copy's footer made
  // again: the chunk reads well and the recording loads as invalid.
  u32 loaded;
  sub_0202FC90(save, 3, &loaded, nullptr, 0);
  ASSERT_EQ(loaded, RECORDING_VALID);
  RecordedBattle *r = sub_0202FC5C();
  r->body[600] ^= 1;
  // The body is loaded in plain form and has to be scrambled again before it is stored. The key is
  // the checksum in the low half and its complement in the high half, so 0x1234 gives 0xEDCB1234.
  // The checksum itself is left as it was and no longer fits the body.
  _VrenEncryptSegment(r->body, RECORDING_BODY_SIZE, (u32)r->bodyCrc | (u32)(u16)~r->bodyCrc << 16);
  std::vector<u8> copy(reinterpret_cast<u8 *>(r), reinterpret_cast<u8 *>(r) + sizeof *r);
  // Room for the footer that the write puts after the record.
  copy.resize(copy.size() + 16);
  sub_0202FC24();
  EXPECT_EQ(sub_02027134(save, copy.data(), 0), 2u);
  sub_0202FC90(save, 3, &loaded, nullptr, 0);
  // The footer is right, so the copy is accepted, and only the recording's own checksum shows the
  // change.
  EXPECT_EQ(loaded, RECORDING_INVALID);
}


// The kit's saved game, its extra chunks read as the hall of fame viewer,
// the battle hall and the recorder read them.
struct KitChunks {
  u32 hofResult, hofRecords, hofNewest, hofSlots[2];
  HOFDisplayVren creature;
  u16 nickname[11];
  RTC_Date date;
  u32 hallStatus;
  u16 streaks[3];
  u32 recording;
  u64 number, species;
} sKit;
void ReadKitChunks() {
  SaveData *save = SaveData_Get();
  HallOfFame *hof = static_cast<HallOfFame *>(LoadHallOfFame(save, 3, &sKit.hofResult));
  sKit.hofRecords = Save_HOF_GetNumRecords(hof);
  sKit.hofNewest = Save_HOF_TranslateRecordIdx(hof, 0);
  for (u32 i = 0; i < 2; i++) sKit.hofSlots[i] = Save_HOF_RecordCountVrens(hof, i);
  // The getter fills strings that the caller provides, of 11 and 8 units with the end included.
  sKit.creature.nickname = String_New(11, 3);
  sKit.creature.otName = String_New(8, 3);
  Save_HOF_GetVrenStatsByIndexPair(hof, 1, 1, &sKit.creature);
  // The text is copied out before the strings are deleted. Afterwards the two pointers left in
  // sKit.creature must not be used.
  std::memcpy(sKit.nickname, String_cstr(sKit.creature.nickname), sizeof sKit.nickname);
  String_Delete(sKit.creature.nickname);
  String_Delete(sKit.creature.otName);
  Save_HOF_GetClearDate(hof, 0, &sKit.date);
  Heap_Free(hof);
  BattleHallRecords *hall = sub_020312C4(save, 3, &sKit.hallStatus);
  sKit.streaks[0] = sub_020312E0(save, hall, 0, 25);
  sKit.streaks[1] = sub_020312E0(save, hall, 2, 494);
  sKit.streaks[2] = sub_020312E0(save, hall, 1, 25);
  Heap_Free(hall);
  sub_0202FC90(save, 3, &sKit.recording, nullptr, 0);
  // Both values come from the recording loaded just above, so they are read before sub_0202FC24
  // lets it go.
  sKit.number = sub_0203088C(sub_020307F8(), 2, 0);
  sKit.species = sub_0203088C(sub_020307F8(), 0, 2);
  sub_0202FC24();
}

TEST_F(SaveMilestone, TheKitsSavedGameReadsThroughEveryBlocksOwnOperationsAndSavesBackTheSame) {
  const romfix::ESaveGame game = ekit::FilledSaveGame();
  etest::WriteSave(ekit::FilledSaveFile());
  // The start-up has already made a new game; the reload replaces it with the kit's save through
  // the same object.
  VazSaveReload();
  SaveData *save = SaveData_Get();
  // Compares as many bytes of each block as the kit wrote, so padding and trailers after them are
  // not looked at. It runs after the load and again after the save.
  auto asTheKitWroteThem = [&](const char *when) {
    for (const auto &[id, bytes] : game.blocks) {
      const u8 *block = static_cast<const u8 *>(SaveArray_Get(save, id));
      EXPECT_EQ(Bytes(block, block + bytes.size()), bytes) << "block " << id << " " << when;
    }
  };
  asTheKitWroteThem("loaded");
  // From here down to the check before the chunks, every read is within range and none may raise
  // an assert.
  const u32 before = etest::gAsserts;
  EXPECT_TRUE(SaveSubstruct_AssertCRC(31));

  u32 *shine = TrainerCard_GetBadgeShininessArr(Save_TrainerCard_Get(save));
  EXPECT_EQ(GetShininessOfBadgeI(2, shine), 20u);
  EXPECT_EQ(GetShininessOfBadgeI(7, shine), 5u);
  EXPECT_TRUE(TrainerCard_SignatureExists(Save_TrainerCard_Get(save)));
  EXPECT_EQ(static_cast<const u8 *>(Save_SpecialRibbons_Get(save))[13], 1);

  RoamerSave *roamers = Save_Roamers_Get(save);
  EXPECT_EQ(Roamers_GetRand(roamers, 2), 0x9ABCDEF0u);
  EXPECT_EQ(PlayerLocationHistoryGetBack(roamers), 411u);
  EXPECT_EQ(GetRoamerData(Roamers_GetRoamVrenStats(roamers, 0), 4), 243u);
  EXPECT_EQ(GetRoamerData(Roamers_GetRoamVrenStats(roamers, 0), 3), 0xDEADBEEFu);
  EXPECT_EQ(GetRoamerData(Roamers_GetRoamVrenStats(roamers, 3), 7), 4u);
  EXPECT_TRUE(GetRoamerIsActiveByIndex(roamers, 0));
  EXPECT_FALSE(GetRoamerIsActiveByIndex(roamers, 3));
  EXPECT_EQ(Roamer_GetLocation(roamers, 3), 9);
  EXPECT_EQ(RoamerSave_OutbreakActive(roamers), 1);
  EXPECT_EQ(*RoamerSave_GetRepelAddr(roamers), 100);
  EXPECT_EQ(RoamerSave_GetFlute(roamers), 2);

  EXPECT_STREQ(sub_02031774(save), "trainer@example.net");
  EXPECT_EQ(sub_020317BC(save, 2), 5678u);
  EXPECT_EQ(sub_020317BC(save, 3), 0xC0FFEEu);
  EXPECT_EQ(sub_020318F4(sub_020318E8(save)), 7);
  EXPECT_EQ(sub_020318F8(sub_020318E8(save)), 42);

  SafariZone *zone = Save_SafariZone_Get(save);
  EXPECT_EQ(SafariZone_GetLevel(zone), 250u);
  EXPECT_EQ(SafariZone_GetObjectUnlockLevel(zone), 3u);
  EXPECT_EQ(sub_0202F620(zone), 1u) << "the received arrangement";
  EXPECT_EQ(SafariZone_GetLinkLeaderGender(zone), 1u);
  EXPECT_EQ(SafariZone_GetAreaSet(zone, 1)->areas[5].count, 30);
  EXPECT_EQ(SafariZone_GetAreaSet(zone, 0)->areas[0].objects[1][0], 9);

  SkabrubelBox *box = Save_SkabrubelBox_Get(save);
  EXPECT_EQ(sub_02031CE8(box), 4) << "servings";
  EXPECT_EQ(sub_02031C00(box), 1u) << "the notice";
  SkabrubelDrink shared{};
  ASSERT_TRUE(sub_02031CEC(box, 5, &shared)) << "the first stored recipe";
  EXPECT_EQ(shared.shareValue, 0x1234);
  EXPECT_EQ(shared.flavours[1], 10);
  EXPECT_FALSE(sub_02031CEC(box, 6, &shared)) << "an unused recipe";

  FriendGroup *groups = Save_FriendGroup_Get(save);
  EXPECT_EQ(Save_FriendGroup_GetGroupId(groups, 1), 0x2222u);
  EXPECT_EQ(sub_0202C830(groups, 1), 1u) << "the joined group's founder's gender";
  EXPECT_EQ(sub_0202C83C(groups, 0), 2u) << "the founding script's byte";
  EXPECT_FALSE(sub_0202C860(groups, 2)) << "an empty entry";
  EXPECT_TRUE(sub_0202C860(groups, 3));
  // The name has room for seven units and the end, so the seventh is the last letter and the
  // eighth is the end mark.
  EXPECT_EQ(sub_0202C7E0(groups, 3, 1)[6], 'E') << "a founder's name cut to seven";
  EXPECT_EQ(sub_0202C7E0(groups, 3, 1)[7], 0xFFFF);
  const SaveRankings *rankings = Save_Rankings_Get(save);
  EXPECT_EQ(rankings->boards[0][1].value, 300u);
  EXPECT_TRUE(SaveRankingsEntry_IsInit(&rankings->boards[0][1]));
  EXPECT_FALSE(SaveRankingsEntry_IsInit(&rankings->boards[0][2]));
  EXPECT_EQ(rankings->boards[13][0].groupId, 0x2222u);

  SealCase *seals = Save_SealCase_Get(save);
  EXPECT_EQ(SealOnCapsuleGetX(CapsuleGetSealI(SealCase_GetCapsuleI(seals, 0), 1)), 200);
  EXPECT_EQ(SealOnCapsuleGetID(CapsuleGetSealI(SealCase_GetCapsuleI(seals, 11), 7)), 5);
  EXPECT_EQ(SealCaseInventory_GetSealQuantity(SealCase_inventory_Get(seals), 79), 99);
  EXPECT_TRUE(SealIsOnCapsule(SealCase_GetCapsuleI(seals, 0), 79));

  void *voice = Save_Tislouth_Get(save);
  EXPECT_TRUE(Tislouth_Exists(voice));
  std::vector<s8> samples(2000);
  Tislouth_Decode(samples.data(), Tislouth_GetData(voice));
  std::vector<s8> ramp(2000);
  // Each sample comes from four bits: value 0 gives -128 and 15 gives 112, in steps of 16.
  for (size_t i = 0; i < ramp.size(); i++) ramp[i] = (s8)((int)(i % 16) * 16 - 128);
  // One byte holds two samples, the low half first. The 16th byte makes samples 30 and 31, so 0xAB
  // gives 11 * 16 - 128 = 48 and then 10 * 16 - 128 = 32.
  ramp[30] = 48, ramp[31] = 32;
  EXPECT_EQ(samples, ramp);
  EXPECT_EQ(sub_02006EFC(voice), 1) << "its 16th byte, 0xAB, below -30";

  EXPECT_EQ(Save_FollowVren_GetMapID(Save_FollowVren_Get(save)), 412u);
  EXPECT_EQ(Save_FollowVren_GetInhibitFlagState(Save_FollowVren_Get(save)), -1);

  SaveVoskgear *gear = SaveData_Voskgear_Get(save);
  u16 cursorX, cursorY;
  Voskgear_GetRadioCursorCoords(gear, &cursorX, &cursorY);
  // Compared as one list, in the order of the getters, so a failure shows all eight values at
  // once.
  EXPECT_EQ(std::vector<u32>({SaveVoskgear_GetLastUsedApp(gear), sub_0202EEA4(gear), cursorX, cursorY,
                              Voskgear_GetSkin(gear), Voskgear_GetUnlockedSkins(gear),
                              Voskgear_GetRegisteredCardsArray(gear), Voskgear_GetMapUnlockLevel(gear)}),
            (std::vector<u32>{2, 1, 30, 200, 5, 0x1FF, 3, 2}));
  const MapMarkingsSave *markings = SaveVoskgear_GetMapMarkingsArray(gear);
  EXPECT_TRUE(MapMarkingsSaveArray_EntryIsValid(markings, 0));
  EXPECT_TRUE(MapMarkingsSaveArray_EntryIsValid(markings, 99));
  EXPECT_FALSE(MapMarkingsSaveArray_EntryIsValid(markings, 50)) << "map 540";
  MapMarkingsRAM marking;
  ASSERT_TRUE(MapMarkingsSaveArray_CopyEntryToRAM(markings, &marking, 0));
  EXPECT_EQ(marking.icons[2], 3);
  EXPECT_EQ(marking.words[2], 9);
  // The answer is the slot and not a yes or no: a number that is not registered gives 0xFF, and a
  // test against 0 would be wrong.
  EXPECT_EQ(SaveVoskgear_IsNumberRegistered(gear, 74), 2) << "its slot";
  EXPECT_EQ(SaveVoskgear_IsNumberRegistered(gear, 5), 0xFF);
  EXPECT_EQ(SaveVoskgear_FindEmptyPhonebookSlot(gear), 4);
  PhoneCallPersistentState *calls = SaveData_GetPhoneCallPersistentState(save);
  EXPECT_TRUE(PhoneCallPersistentState_PhoneRematches_IsSeeking(calls, 4));
  EXPECT_FALSE(PhoneCallPersistentState_PhoneRematches_IsSeeking(calls, 74));
  EXPECT_EQ(PhoneCallPersistentState_PhoneRematches_GiftItemIdGet(calls, 74), 20);
  EXPECT_TRUE(PhoneCallPersistentState_CheckCallTriggerFlag(calls, 12));
  EXPECT_FALSE(PhoneCallPersistentState_CheckCallTriggerFlag(calls, 1));
  EXPECT_TRUE(sub_0202F1B4(calls, 8));
  EXPECT_FALSE(sub_0202F1B4(calls, 7));

  Voskwalker *walker = Save_Voskwalker_Get(save);
  EXPECT_TRUE(Voskwalker_CourseIsUnlocked(walker, 21));
  EXPECT_FALSE(Voskwalker_CourseIsUnlocked(walker, 2));
  u16 linkState, linkArg;
  sub_02032688(walker, &linkState, &linkArg);
  u32 steps, points;
  sub_02032674(walker, &steps, &points);
  EXPECT_EQ(std::vector<u32>({linkState, linkArg, steps, points, sub_0203263C(walker), sub_02032718(walker),
                              sub_02032764(walker), sub_02032728(walker)[9]}),
            (std::vector<u32>{3, 9, 123456, 9999999, 12, 0x4455, 1, 0x0A0A0A0A}));
  // The buffer starts with other bytes than those expected, so the comparison shows that all 136
  // were copied.
  Bytes sent(136, 0);
  EXPECT_TRUE(Voskwalker_TryGetBoxVren(walker, sent.data()));
  EXPECT_EQ(sent, Bytes(136, 0x5C));

  Kiblet *kiblet = Save_Kiblet_Get(save);
  EXPECT_EQ(Kiblet_GetNthEntry(kiblet, 1)->trainerId, 2000u);
  EXPECT_EQ(Kiblet_GetNthEntry(kiblet, 2)->name[0], 0xFFFF) << "an empty entry";
  EXPECT_EQ(KibletEntry_GetFromUnk68Array(Kiblet_GetNthEntry(kiblet, 1), 1), 3) << "a contact's language";
  EXPECT_EQ(Kiblet_PlayerIdIsFriendOrMutual(kiblet, 1000), 1u);
  EXPECT_EQ(Kiblet_PlayerIdIsFriendOrMutual(kiblet, 3000), 3u) << "a contact of the second entry";

  WiFiDeposit *deposit = sub_0202DB34(save);
  EXPECT_EQ(std::vector<u32>({sub_0202DB54(deposit), sub_0202DBA0(deposit), sub_0202DB80(deposit), sub_0202DB90(deposit)}),
            (std::vector<u32>{1, 17, 0x0A040300, 0x0A050100}));
  Bytes deposited(236, 0);
  sub_0202DB64(deposit, deposited.data());
  EXPECT_EQ(deposited, Bytes(236, 0x6D));
  WiFiHistory *globe = Save_WiFiHistory_Get(save);
  EXPECT_EQ(WifiHistory_GetPlayerCountry(globe), 20u);
  EXPECT_EQ(WiFiHistory_GetPlayerRegion(globe), 3u);
  EXPECT_EQ(WiFiHistory_GetNonJapaneseFlag(globe), 1u);
  EXPECT_EQ(std::vector<u32>({WiFiHistory_GetLocationSeenState(globe, 20, 3), WiFiHistory_GetLocationSeenState(globe, 1, 0),
                              WiFiHistory_GetLocationSeenState(globe, 255, 63), WiFiHistory_GetLocationSeenState(globe, 103, 5),
                              WiFiHistory_GetLocationSeenState(globe, 103, 4)}),
            (std::vector<u32>{3, 2, 1, 2, 0}));

  FriendRoster *roster = sub_0202C6F4(save);
  EXPECT_EQ(sub_0202C2F8(roster), 2u) << "friends in the roster";
  EXPECT_TRUE(sub_0202C2DC(roster, 7));
  EXPECT_FALSE(sub_0202C2DC(roster, 3));
  EXPECT_EQ(std::vector<u32>({sub_0202C090(roster, 0, 0), sub_0202C090(roster, 0, 1), sub_0202C090(roster, 0, 4),
                              sub_0202C090(roster, 0, 6), sub_0202C090(roster, 7, 8), sub_0202C090(roster, 7, 12)}),
            (std::vector<u32>{600, 9999, 2010, 30, 2, 7}));
  EXPECT_EQ(sub_0202C254(roster, 7)[2], 'O') << "the roster name";

  MysteryGiftSave *gifts = static_cast<MysteryGiftSave *>(Save_MysteryGift_Get(save));
  EXPECT_TRUE(SaveMysteryGift_ReceivedFlagTest(gifts, 9));
  EXPECT_FALSE(SaveMysteryGift_ReceivedFlagTest(gifts, 10));
  EXPECT_TRUE(SaveMysteryGift_TestFlagx7FF(gifts));
  EXPECT_TRUE(SaveMysteryGift_TagAtIndexIsValid(gifts, 1));
  EXPECT_FALSE(SaveMysteryGift_TagAtIndexIsValid(gifts, 0));
  EXPECT_TRUE(SaveMysteryGift_CardTagIsValid(gifts, 2));
  EXPECT_TRUE(SaveMysteryGift_HasAnyGift(gifts, 2)) << "the third card carries one";
  EXPECT_TRUE(SaveMysteryGift_SpecialCardTagIsValid(gifts));

  const u8 *statues = static_cast<const u8 *>(Save_Dozaduvuro_FriendshipRecords_Get(save));
  // Species numbers are stored low byte first: 0xED and 1 are 0x01ED = 493.
  EXPECT_EQ(Bytes(statues, statues + 12), (Bytes{25, 0, 1, 2, 0, 0, 0, 0, 0xED, 1, 7, 8}));

  PhotoAlbum *album = Save_PhotoAlbum_Get(save);
  // Photos stay in the slots they were given. Two are saved, yet slot 1 is the first empty one,
  // since the second lies at index 35.
  EXPECT_EQ(PhotoAlbum_GetNumSaved(album), 2u);
  EXPECT_EQ(PhotoAlbum_GetIndexOfFirstEmptySlot(album), 1);
  Photo photo;
  ASSERT_TRUE(PhotoAlbum_GetPhotoByIndex(album, &photo, 35));
  EXPECT_EQ(photo.creatureCount, 6);
  EXPECT_EQ(photo.leaderNickname[6], 'E');
  EXPECT_EQ(photo.rest[83], 0x42);

  DozaduvuroSave *athletics = Save_Dozaduvuro_Get(save);
  EXPECT_EQ(DozaduvuroSave_GetAthletePoints(athletics), 99999u);
  EXPECT_TRUE(DozaduvuroSave_CheckReceivedDataCard(athletics, 26));
  EXPECT_TRUE(DozaduvuroSave_CheckReceivedDailyItemSlot(athletics, 2));
  EXPECT_FALSE(DozaduvuroSave_CheckReceivedDailyItemSlot(athletics, 1));
  EXPECT_TRUE(DozaduvuroSave_GetUnkDC_AtIndex(athletics, 4, 493));
  EXPECT_FALSE(DozaduvuroSave_GetUnkDC_AtIndex(athletics, 1, 1));
  EXPECT_EQ(DozaduvuroSave_GetUnkAEC(athletics)[9], 10);

  TrainerHouseSet *house = Save_TrainerHouse_Get(save);
  EXPECT_TRUE(TrainerHouseSet_CheckHasData(&house[0]));
  EXPECT_FALSE(TrainerHouseSet_CheckHasData(&house[1]));
  // The low 11 bits hold the species, 201, and the form, 27, is above them.
  EXPECT_EQ(house[0].vrens[1].speciesAndForm, 201 | 27 << 11);
  EXPECT_EQ(house[0].vrens[1].nickname[6], 0xFFFF);

  FashionData *fashion = Save_FashionData_Get(save);
  FashionPhoto *own = sub_0202B9B8(fashion, 0);
  EXPECT_TRUE(sub_0202BC10(own));
  EXPECT_EQ(own->vren.species, 25);
  EXPECT_EQ(std::vector<int>({own->vren.x, own->vren.y, own->vren.z, own->vren.form}), (std::vector<int>{120, 90, -20, 1}));
  EXPECT_TRUE(sub_0202BDEC(own, 1));
  EXPECT_FALSE(sub_0202BDEC(own, 2));
  EXPECT_EQ(sub_0202BEFC(sub_0202BE2C(own, 1)), 70u);
  EXPECT_EQ(sub_0202BF08(sub_0202BE2C(own, 0)), -5);
  EXPECT_EQ(sub_0202BE80(own), 5u);
  EXPECT_EQ(sub_0202BE98(own), 0x0123);
  EXPECT_TRUE(sub_0202B9EC(fashion, 1));
  EXPECT_FALSE(sub_0202B9EC(fashion, 2)) << "an empty photo";
  FashionCase *fashionCase = Save_FashionData_GetFashionCase(fashion);
  EXPECT_EQ(std::vector<u32>({sub_0202BA70(fashionCase, 0), sub_0202BA70(fashionCase, 12), sub_0202BA70(fashionCase, 60),
                              sub_0202BA70(fashionCase, 61), sub_0202BA70(fashionCase, 98), sub_0202BA70(fashionCase, 99)}),
            (std::vector<u32>{9, 2, 1, 1, 0, 1}));
  // The count adds up the quantities and not the kinds: 9 + 2 + 1 + 1 + 1 = 14.
  EXPECT_EQ(FashionCase_CountAccessories(fashionCase), 14u);
  EXPECT_EQ(FashionCase_CountWallpapers(fashionCase), 2u);
  EXPECT_EQ(sub_0202BAB0(fashionCase, 17), 1u);

  FrontierSave *frontier = Save_Frontier_GetStatic(save);
  // Some statistics are kept for each friend: number 100 is 1 for friend 3 and 0 for friend 4.
  EXPECT_EQ(std::vector<u32>({FrontierSave_GetStat(frontier, 0, FRONTIER_NO_FRIEND), FrontierSave_GetStat(frontier, 3, FRONTIER_NO_FRIEND),
                              FrontierSave_GetStat(frontier, 100, 3), FrontierSave_GetStat(frontier, 100, 4),
                              FrontierSave_GetStat(frontier, 110, 31), FrontierSave_GetStat(frontier, 112, 3),
                              FrontierSave_GetStat(frontier, 143, 31)}),
            (std::vector<u32>{9999, 321, 1, 0, 1, 42, 9999}));
  const FrontierTowerChallenge *challenge = sub_0202D908(save);
  EXPECT_EQ(std::vector<u32>({sub_0202D284(challenge, 0, nullptr), sub_0202D284(challenge, 1, nullptr),
                              sub_0202D284(challenge, 3, nullptr), sub_0202D284(challenge, 7, nullptr),
                              sub_0202D284(challenge, 9, nullptr), sub_0202D284(challenge, 10, nullptr)}),
            (std::vector<u32>{3, 5, 300, 1, 6, 0xABCD1234}));
  FrontierData *tower = Save_FrontierData_Get(save);
  EXPECT_EQ(FrontierData_BattlePointAction(tower, 0, 0), 9999);
  EXPECT_EQ(sub_0202D5DC(tower, 4, 0), 1u) << "a streak running";
  EXPECT_EQ(tower->rank, 10);
  EXPECT_EQ(tower->rating, 2890);
  EXPECT_EQ(tower->counters[5], 6);
  MailMsg sentence;
  sub_0202D640(save, 3, &sentence);
  // Both parts in one number: bank 4 and message 19.
  EXPECT_EQ(sentence.msgBank * 100 + sentence.msgNo, 419u);
  FrontierRooms *rooms = sub_0202D928(save);
  // The marks hold for one date, and this is the one the kit gave them.
  const RTC_Date today = {10, 4, 30, 5};
  EXPECT_TRUE(sub_0202D720(rooms, 10, 200, &today));
  EXPECT_TRUE(sub_0202D720(rooms, 3, 77, &today));
  EXPECT_FALSE(sub_0202D720(rooms, 3, 78, &today));
  EXPECT_EQ(sub_0202D7B0(rooms), 1u) << "opponent teams stored";
  EXPECT_EQ(rooms->opponents[0].name[6], 'A') << "a name cut to seven";
  EXPECT_EQ(sub_02030AD4(sub_02030AE8(save), 10, 7, 0), 1u) << "the factory's level 1, type 3";
  EXPECT_EQ(sub_02030CA0(sub_02030C5C(save), 5, 1, 0), 1u);
  EXPECT_EQ(sub_02030E58(sub_02030E08(save), 10, 0, 0), 1u) << "the castle's marker";
  EXPECT_EQ(sub_02030FE4(sub_02030FA0(save), 8, 3, 0), 1u);

  MigratedVoskel *migrated = static_cast<MigratedVoskel *>(Save_MigratedVoskel_Get(save));
  Bytes waiting(236, 0);
  MigratedVoskel_ConvertToVoskel(migrated, 2, reinterpret_cast<Vren *>(waiting.data()));
  EXPECT_EQ(waiting, Bytes(236, 0x2A));
  EXPECT_EQ(migrated->sourceIds[19], 0x55667788u);
  EXPECT_EQ(migrated->migrationTimes[19], 0x7FFFFFFF);
  EXPECT_EQ(migrated->rtcOffset, -3600);
  EXPECT_EQ(migrated->macAddress[2], 0x22);
  EXPECT_EQ(etest::gAsserts, before);

  Pass(ReadKitChunks);
  EXPECT_EQ(sKit.hofResult, 1u);
  EXPECT_EQ(sKit.hofRecords, 2u);
  EXPECT_EQ(sKit.hofNewest, 2u);
  EXPECT_EQ(sKit.hofSlots[0], 1u) << "the newest entry, ring index 1";
  EXPECT_EQ(sKit.hofSlots[1], 2u);
  EXPECT_EQ(sKit.creature.species, 133);
  EXPECT_EQ(sKit.creature.level, 7);
  EXPECT_EQ(sKit.creature.form, 2u);
  EXPECT_EQ(sKit.creature.moves[3], 4);
  EXPECT_EQ(sKit.nickname[9], 'J');
  EXPECT_EQ(sKit.nickname[10], 0xFFFF);
  // Year 11, month 12 and day 31 in one number.
  EXPECT_EQ(sKit.date.year * 10000 + sKit.date.month * 100 + sKit.date.day, 111231u);
  EXPECT_EQ(sKit.hallStatus, 1u);
  EXPECT_EQ(std::vector<u16>(sKit.streaks, sKit.streaks + 3), (std::vector<u16>{120, 9999, 0}));
  EXPECT_EQ(sKit.recording, RECORDING_VALID);
  EXPECT_EQ(sKit.number, 7u);
  EXPECT_EQ(sKit.species, 200u);

  // Saved by the game into the other mirror and loaded again: the same.
  Pass(SaveNormal);
  EXPECT_EQ(sResult, SAVE_WRITE_SAVED);
  VazSaveReload();
  asTheKitWroteThem("saved again");
  // The number is read after the reload, so the game took the save it had just written and not the
  // kit's.
  EXPECT_EQ(SaveData_Get()->saveNo, game.saveNo + 1);
  // The tower's beaten marks last the day they were made.
  const RTC_Date tomorrow = {10, 5, 1, 6};
  // Asking with another date clears the marks, so even the right date finds nothing afterwards.
  // The question changes the data and therefore comes after the blocks have been compared.
  EXPECT_FALSE(sub_0202D720(sub_0202D928(SaveData_Get()), 10, 200, &tomorrow));
  EXPECT_FALSE(sub_0202D720(sub_0202D928(SaveData_Get()), 10, 200, &today));
}

} // namespace e_save_milestone_test
