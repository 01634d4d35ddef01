// The downloaded tournaments' records and slots: which records of a
// downloaded file are taken, the detail pages' entries, storing a record
// into a slot through the extra block's save and reading the slots back,
// and the cursor over occupied slots.
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "m2_test.h"
#include "kit_zaln_download.h"

#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/t_download.h"
#include "m2/vsk.h"
#include "m2/voskzuv.h"
#include "m2/zaln_system.h"

namespace t_download_save_test {
namespace {

namespace qz = QZ_NS;
using Record = std::vector<uint8_t>;

// A record this edition (Morvane 2) may use.
m2kit::ZalnDownload TDownloadGood(uint16_t id) {
  m2kit::ZalnDownload d;
  // The single-fault cases below start from these values: kinds 1 and 2 are taken and 0 and 3
  // refused, and state 1 is refused.
  d.editionKind = 1;
  d.state = 2;
  d.id = id;
  d.title = u"Cup";
  d.species = {1, 4, 7, 649};
  d.items = {0, 17, 607};
  d.move = 33;
  return d;
}

// Owns the game data and at most one work record at a time. Tests swap works with NewWork while
// gd_ stays, so what one work stores can be read back by the next.
class TDownloadSave : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    StartWithCreatureData();
    gd_ = StartGameData();
    sys_.gameData = gd_;
    param_.gameSystem = &sys_;
    param_.mode = 1;
  }
  void TearDown() override {
    // The work goes first, because it reaches the game data through param_ and sys_.
    FreeWork();
    qz::GameData_Free(gd_);
    M2Test::TearDown();
  }
  // Replaces the current work. Only a pointer into the file is kept, so the caller's vector has to
  // outlive the loading; null stands for no received file.
  qz::TDownloadWork *NewWork(const std::vector<uint8_t> *file) {
    FreeWork();
    param_.received = file ? file->data() : nullptr;
    w_ = new qz::TDownloadWork{};
    w_->heap = 7;
    w_->param = &param_;
    // -1 means no slot is occupied. The zero left by the value initialization would name slot 0.
    w_->highestSlot = -1;
    return w_;
  }
  void FreeWork() {
    if (!w_) return;
    // The array has two parts with separate clean-up: FreeSaved handles the saved slots, and the
    // loop frees the received records from TDOWNLOAD_RECEIVED_AT on.
    qz::TDownloadSave_FreeSaved(w_);
    for (u32 i = qz::TDOWNLOAD_RECEIVED_AT; i < qz::TDOWNLOAD_TOURNAMENTS; i++)
      if (w_->tournaments[i]) qz::QJL_HeapFree(w_->tournaments[i]);
    delete w_;
    w_ = nullptr;
  }
  // Runs one store to its end: index counts the received records from 0, slot is the target 0-2. A
  // fatal assertion in here leaves only this helper, and the calling test goes on.
  void Store(s32 index, s32 slot) {
    qz::TDownloadSave_StartSave(w_, index, slot);
    // Shows that the request was accepted. Without this check an ignored request could end the
    // loop at once and look like a finished store.
    ASSERT_TRUE(w_->slotFlags & qz::TDOWNLOAD_SLOT_SAVING);
    int n = 0;
    while (qz::TDownloadSave_UpdateSave(w_) && n < 100000) n++;
    // The cap turns a save that never ends into a failed test instead of a hang.
    ASSERT_LT(n, 100000);
  }
  // Marks a species as caught by way of a temporary creature, which this helper has to free
  // itself.
  void Catch(u16 species) {
    qz::PartyVsk *c = qz::VoskParty_NewTempVsk(species, 5, 1, 7);
    qz::addVskToZuv(qz::GameData_GetVoskzuv(gd_), qz::VoskParty_GetBoxVsk(c));
    qz::QJL_HeapFree(c);
  }
  qz::GameData *gd_ = nullptr;
  qz::GameSystem sys_{};
  qz::ZalnDownloadParam param_{};
  qz::TDownloadWork *w_ = nullptr;
};

TEST_F(TDownloadSave, OnlyUsableRecordsOfTheFileAreTakenInFileOrder) {
  struct Case {
    const char *name;
    void (*change)(m2kit::ZalnDownload &);
    const char *line;  // empty when the record is taken
  } cases[] = {
      {"Morvane 2 only", [](m2kit::ZalnDownload &) {}, ""},
      {"both editions", [](m2kit::ZalnDownload &d) { d.editionKind = 2; }, ""},
      {"Lunvane 2 only", [](m2kit::ZalnDownload &d) { d.editionKind = 0; }, "edition kind"},
      {"kind 3", [](m2kit::ZalnDownload &d) { d.editionKind = 3; }, "edition kind"},
      {"id 0", [](m2kit::ZalnDownload &d) { d.id = 0; }, "id is 0"},
      {"state 1", [](m2kit::ZalnDownload &d) { d.state = 1; }, "state"},
      {"checksum off", [](m2kit::ZalnDownload &d) { d.crcOk = false; }, "checksum"},
      {"checksum's upper half", [](m2kit::ZalnDownload &d) { d.crcHigh = 1; }, "checksum"},
      {"species 650", [](m2kit::ZalnDownload &d) { d.species.push_back(650); }, "species"},
      // A move outside the table is kept: the record only lists no move.
      {"move 560", [](m2kit::ZalnDownload &d) { d.move = 560; }, ""},
      {"move -1", [](m2kit::ZalnDownload &d) { d.move = -1; }, ""},
  };
  std::vector<Record> records;
  std::vector<uint16_t> takenIds;
  for (size_t i = 0; i < std::size(cases); i++) {
    // The id records the place in the file. Cases 0, 1, 9 and 10 are taken, so the received places
    // must hold 100, 101, 109 and 110 with no gaps.
    m2kit::ZalnDownload d = TDownloadGood((uint16_t)(100 + i));
    cases[i].change(d);
    records.push_back(m2kit::ZalnDownloadRecord(d));
    if (!*cases[i].line) takenIds.push_back((uint16_t)(100 + i));
  }
  const std::vector<uint8_t> file = m2kit::ZalnDownloadFile(records);
  NewWork(&file);
  testing::internal::CaptureStderr();
  const u32 count = qz::TDownloadSave_LoadDownloaded(w_);
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(count, takenIds.size());
  for (size_t i = 0; i < takenIds.size(); i++) {
    u16 id;
    // The id is two bytes at offset 8 of the raw record; copying it out avoids relying on the
    // record's alignment.
    std::memcpy(&id, w_->tournaments[qz::TDOWNLOAD_RECEIVED_AT + i] + 8, 2);
    EXPECT_EQ(id, takenIds[i]);
  }
  for (size_t i = 0; i < std::size(cases); i++) {
    SCOPED_TRACE(cases[i].name);
    // The message counts places in the file, not places taken. The colon keeps number 1 from
    // matching the line of number 10.
    const std::string at = "downloaded tournament " + std::to_string(i) + ": ";
    const size_t found = err.find(at);
    EXPECT_EQ(found != std::string::npos, *cases[i].line != 0) << err;
    if (found != std::string::npos) {
      EXPECT_NE(err.find(cases[i].line, found), std::string::npos) << err;
    }
  }
  // The twelfth, empty place says nothing.
  EXPECT_EQ(err.find("tournament 11:"), std::string::npos);
}

TEST_F(TDownloadSave, TheDetailEntriesListCaughtSpeciesItemsAndAMoveInRange) {
  for (u16 s : {4, 649}) Catch(s);
  NewWork(nullptr);
  Record r = m2kit::ZalnDownloadRecord(TDownloadGood(1));
  // Tab 0 lists only caught species: of 1, 4, 7 and 649 that leaves 4 and 649. Positions count
  // from 1, and one past the end, here 3, reads 0.
  EXPECT_EQ(qz::TDownloadSave_CountEntries(w_, r.data(), 0), 2u);
  EXPECT_EQ(qz::TDownloadSave_GetEntry(w_, r.data(), 0, 1), 4u);
  EXPECT_EQ(qz::TDownloadSave_GetEntry(w_, r.data(), 0, 2), 649u);
  EXPECT_EQ(qz::TDownloadSave_GetEntry(w_, r.data(), 0, 3), 0u);
  // All three items count, item 0 included, so position 3 gives 607.
  EXPECT_EQ(qz::TDownloadSave_CountEntries(w_, r.data(), 1), 3u);
  EXPECT_EQ(qz::TDownloadSave_GetEntry(w_, r.data(), 1, 3), 607u);
  EXPECT_EQ(qz::TDownloadSave_CountEntries(w_, r.data(), 3), 0u);
  struct MoveCase {
    int16_t move;
    u32 count;
  } moves[] = {{0, 0}, {1, 1}, {559, 1}, {560, 0}, {-5, 0}};
  for (const MoveCase &m : moves) {
    m2kit::ZalnDownload d = TDownloadGood(1);
    d.move = m.move;
    r = m2kit::ZalnDownloadRecord(d);
    EXPECT_EQ(qz::TDownloadSave_CountEntries(w_, r.data(), 2), m.count) << m.move;
    // Position 7 is far past the single entry, yet the move still comes back: a move in 1-559 is
    // returned whatever the position, and otherwise the result is 0.
    EXPECT_EQ(qz::TDownloadSave_GetEntry(w_, r.data(), 2, 7), m.count ? (u32)m.move : 0u) << m.move;
  }
}

// Two received records of one tournament: once the first is stored the
// second counts as saved. The slots then read back from the save.
TEST_F(TDownloadSave, AStoredRecordReadsBackFromItsSlot) {
  m2kit::ZalnDownload other = TDownloadGood(9);
  other.title = u"Other";
  const std::vector<uint8_t> file = m2kit::ZalnDownloadFile(
      {m2kit::ZalnDownloadRecord(TDownloadGood(7)), m2kit::ZalnDownloadRecord(TDownloadGood(7)),
       m2kit::ZalnDownloadRecord(other)});
  NewWork(&file);
  EXPECT_EQ(qz::TDownloadSave_LoadSaved(w_), 0u);
  // Loading does not drop duplicates, so both records with id 7 are taken.
  ASSERT_EQ(qz::TDownloadSave_LoadDownloaded(w_), 3u);
  EXPECT_EQ(qz::TDownloadSave_FindFreeSlot(w_), 0);
  EXPECT_EQ(qz::TDownloadSave_FindSlot(w_, FALSE), -1);
  EXPECT_FALSE(qz::TDownloadSave_IsSaved(w_, 1));
  Store(0, 0);
  EXPECT_TRUE(qz::TDownloadSave_IsSaved(w_, 1));
  EXPECT_FALSE(qz::TDownloadSave_IsSaved(w_, 2));
  Store(2, 2);
  // Slot bits start at bit 4: slot 0 gives 0x10 and slot 2 gives 0x40. The exact match also shows
  // that the saving bit is cleared again.
  EXPECT_EQ(w_->slotFlags, 0x50u);
  EXPECT_EQ(w_->highestSlot, 2);
  EXPECT_EQ(w_->storedCount, 2u);
  EXPECT_EQ(qz::TDownloadSave_FindFreeSlot(w_), 1);
  // A store asked for while one runs is ignored.
  qz::TDownloadSave_StartSave(w_, 1, 1);
  // Had this second request been accepted, savingSlot would be 0 and slot 0 would be overwritten.
  qz::TDownloadSave_StartSave(w_, 2, 0);
  EXPECT_EQ(w_->savingSlot, 1);
  while (qz::TDownloadSave_UpdateSave(w_)) {
  }
  EXPECT_EQ(qz::TDownloadSave_FindFreeSlot(w_), -1);

  // The old work and its records are freed here, so what follows can come only from the save in
  // gd_.
  NewWork(nullptr);
  EXPECT_EQ(qz::TDownloadSave_LoadSaved(w_), 3u);
  EXPECT_EQ(w_->slotFlags, 0x70u);
  EXPECT_EQ(w_->highestSlot, 2);
  EXPECT_EQ(std::memcmp(w_->tournaments[2], m2kit::ZalnDownloadRecord(other).data(), qz::TOURNAMENT_RECORD_SIZE), 0);
  u16 id;
  std::memcpy(&id, w_->tournaments[1] + 8, 2);
  // Slot 1 holds id 7 from received record 1; the ignored request would have brought record 2 with
  // id 9.
  EXPECT_EQ(id, 7u);
}

TEST_F(TDownloadSave, TheCursorMovesOverOccupiedSlotsOnly) {
  NewWork(nullptr);
  struct Case {
    u32 occupied;  // slot bits 0-2
    BOOL down;
    s32 from, to;
  } cases[] = {
      {0b101, TRUE, 0, 2}, {0b101, FALSE, 2, 0}, {0b111, TRUE, 0, 1}, {0b111, FALSE, 2, 1},
      {0b001, TRUE, 0, 0}, {0b100, FALSE, 2, 2}, {0b011, TRUE, 1, 1}, {0b110, FALSE, 1, 1},
      {0b111, TRUE, 2, 2}, {0b111, FALSE, 0, 0}, {0b111, TRUE, -1, -1}, {0b111, FALSE, 3, 3},
  };
  for (const Case &c : cases) {
    // The flags are set by hand, with no records behind them. Down from slot 0 with 0b101 skips
    // the empty slot 1 and lands on 2; with no occupied slot further on, or a start outside 0-2,
    // the cursor stays put.
    w_->slotFlags = c.occupied << qz::TDOWNLOAD_SLOT_OCCUPIED_SHIFT;
    EXPECT_EQ(qz::TDownloadSave_NextSlot(w_, c.down, c.from), c.to)
        << "slots " << c.occupied << (c.down ? " down from " : " up from ") << c.from;
  }
  w_->slotFlags = 0b010 << qz::TDOWNLOAD_SLOT_OCCUPIED_SHIFT;
  EXPECT_EQ(qz::TDownloadSave_FindSlot(w_, FALSE), 1);
  EXPECT_EQ(qz::TDownloadSave_FindSlot(w_, TRUE), 0);
}

// The kit's file: records 0 (both editions) and 1 (Morvane 2) are taken;
// record 0 stored into slot 0 reads back.
TEST_F(TDownloadSave, TheKitsFileGivesItsTwoUsableRecords) {
  std::ifstream f(m2test::Kit("/KXCO-tournaments.bin"), std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(f)), {});
  // A missing kit file reads as an empty vector. Stopping here matters because the work gets a
  // bare pointer without a length.
  ASSERT_EQ(file.size(), (size_t)qz::TOURNAMENT_FILE_SIZE);
  NewWork(&file);
  testing::internal::CaptureStderr();
  ASSERT_EQ(qz::TDownloadSave_LoadDownloaded(w_), 2u);
  testing::internal::GetCapturedStderr();
  Store(0, qz::TDownloadSave_FindFreeSlot(w_));
  NewWork(nullptr);
  EXPECT_EQ(qz::TDownloadSave_LoadSaved(w_), 1u);
  // Record 0 lies at the start of the file, so the slot is compared with the file's first bytes.
  EXPECT_EQ(std::memcmp(w_->tournaments[0], file.data(), qz::TOURNAMENT_RECORD_SIZE), 0);
}

// A store whose write fails leaves the slot empty and says so.
TEST_F(TDownloadSave, AFailedStoreClaimsNoSlot) {
  const std::vector<uint8_t> file = m2kit::ZalnDownloadFile({m2kit::ZalnDownloadRecord(TDownloadGood(3))});
  NewWork(&file);
  ASSERT_EQ(qz::TDownloadSave_LoadDownloaded(w_), 1u);
  // A backup system without the game's error screens, so the failure returns.
  qz::svsys = nullptr;
  qz::mainBackupSystemInit(7, nullptr, nullptr);
  m2test::gCardResult = 6;
  testing::internal::CaptureStderr();
  // The failure shows up in the work's fields, not in the loop: UpdateSave still reports an end,
  // so Store returns normally.
  Store(0, 1);
  const std::string err = testing::internal::GetCapturedStderr();
  m2test::gCardResult = 0;
  EXPECT_EQ(w_->saveFailed, 1u);
  // Zero means that the saving bit is gone as well as the slot bits, which leaves the work ready
  // for another store.
  EXPECT_EQ(w_->slotFlags, 0u);
  EXPECT_EQ(w_->highestSlot, -1);
  EXPECT_FALSE(qz::TDownloadSave_IsSaved(w_, 0));
  EXPECT_NE(err.find("could not be stored in slot 1"), std::string::npos) << err;
  Store(0, 1);  // the card works again
  // The new attempt clears the earlier failure, and slot 1 now shows as 0x10 << 1 = 0x20.
  EXPECT_EQ(w_->saveFailed, 0u);
  EXPECT_EQ(w_->slotFlags, 0x20u);
}

} // namespace
} // namespace t_download_save_test
