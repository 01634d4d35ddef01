// Battle recordings: a recorded set-up finished into a slot of save.bin and
// loaded back for playback; the header's slots for each battle kind; the
// checks on stored and downloaded images (one damaged part at a time);
// inputs, counts, modes and header values at their limits.
#include <cstring>
#include <filesystem>
#include <tuple>
#include <vector>

#include "f/battle_recording.h"
#include "f/heap.h"
#include "f/misc_save_block.h"
#include "f/party.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/save_extra.h"
#include "f/system.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::Bytes;
using ftest::VoskelTest;
using ftest::gAsserts;

namespace f_battle_recording_test {

// Slot n of the recordings has the save area EXTRA_RECORDING_FIRST + n, so the recording calls
// given kRecSlot and the helpers that use kRecArea must be changed together.
constexpr u32 kRecHeap = 0, kRecSlot = 1, kRecArea = EXTRA_RECORDING_FIRST + kRecSlot;

// A battle set-up with its records: parties of the given species per
// battler (an egg as species 0x8000 | species).
struct RecSetup {
  // The set-up points into this same object, at info and options, so a RecSetup has to stay in
  // place and outlive the calls given &dto. Loading a recording writes through these pointers,
  // which is why the tests read the results from out.info and out.options.
  FieldBattleDTO dto = {};
  TrainerInfo info[BATTLERS_MAX] = {};
  Options options = 0;
  std::vector<Party *> parties;
  ~RecSetup() {
    // The vector owns the parties; the DTO holds the same pointers without owning them.
    for (Party *p : parties) Heap_Free(p);
  }
};

// Gives each test an erased save and carries a recording through its life. Fill builds the set-up
// a test records or an empty one to load into, Finish steps the saving of the current recording to
// its end, and Stored reads the resulting image from save.bin. Store writes an image, often an
// altered one, back under a matching key, and Load brings it into memory and reports its state.
// The recording itself is global, not held here, so TearDown frees one that a test leaves.
class BattleRecordingTest : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    ASSERT_TRUE(Heap_Create(0, RECORDING_HEAP_GUARD, 0x1000));
    WriteSave(romfix::FSaveErased());
    // The erased file has to be written before this reads the save, and the extra areas are set up
    // from the save it returns.
    save_ = SaveData_Init();
    SaveDataExtra_Init(save_);
    gAsserts = 0;
  }
  void TearDown() override {
    if (BattleRecording_Exists()) BattleRecording_Free();
    VoskelTest::TearDown();
  }
  void Fill(RecSetup *s, const std::vector<std::vector<u32>> &species) {
    // Battlers beyond the given species still get an empty party and a zeroed TrainerInfo.
    // Fill(&out, {}) therefore gives a loader valid places to write to for every battler.
    for (u32 i = 0; i < BATTLERS_MAX; i++) {
      Party *p = Party_New(kRecHeap);
      s->parties.push_back(p);
      s->dto.parties[i] = p, s->dto.trainerInfo[i] = &s->info[i];
      if (i >= species.size()) continue;
      TrainerInfo_Init(&s->info[i]);
      s->info[i].id = 0x1000 + i;
      for (u32 sp : species[i]) {
        Voskel z;
        // Bit 15 is only the egg mark: 0x8001 makes species 1 and sets the egg flag afterwards.
        // The whole word goes into the last argument, so an egg and a hatched creature of one
        // species differ there (0x00A130C1 and 0x00A0B0C1).
        Make(&z, sp & 0x7FFF, 20 + i, 0x00A0B0C0 + sp);
        if (sp & 0x8000) Set<u8>(&z, VOSKEL_VALUE_IS_EGG, 1);
        // Not zero, so that the replay test can see the capsule cleared in the loaded party.
        Set<u8>(&z, VOSKEL_VALUE_BALL_CAPSULE_ID, 3);
        Party_AddVoskel(p, &z);
      }
    }
    s->dto.options = &s->options;
    s->dto.battleType = 0;
    s->dto.seed = 0xC0FFEE;
    for (u32 w = 0; w < BATTLE_SETUP_WORDS; w++) s->dto.setupWords[w] = 100 + w;
    s->dto.recordRanks[0] = 0, s->dto.recordRanks[1] = 17;
  }
  // Finishes the current recording into the slot, frame by frame.
  s32 Finish(u32 mode, u32 value, u32 slot = kRecSlot) {
    // Both must live across the calls: each call takes the save one step further from the state
    // the last one left. A save that hasn't ended after 200 calls gives -1 instead of looping on.
    u16 state = 0, result = 0;
    for (int frame = 0; frame < 200; frame++) {
      const s32 r = sub_0202F41C(save_, mode, value, slot, &state, &result);
      if (r == SAVE_DONE || r == SAVE_FAILED) return r;
    }
    return -1;
  }
  Bytes Stored() {
    const Bytes file = ReadSave();
    const u32 at = fkit::kExtraFirstSector[kRecArea] * romfix::kFSaveSector;
    u32 k, p;
    u8 f;
    // The save remembers which of the two copies it wrote last. f is that copy, 0 or 1, and moves
    // the base by half the save file.
    SaveDataExtra_SaveKey(save_, kRecArea, &k, &p, &f);
    const u32 base = at + f * romfix::kFSaveHalf;
    return Bytes(file.begin() + base, file.begin() + base + BATTLE_RECORDING_SIZE);
  }
  // Puts an image into the slot's first copy under the key the save remembers.
  void Store(const Bytes &image) {
    Bytes file = ReadSave();
    romfix::FSavePutExtra(&file, fkit::kExtraFirstSector[kRecArea], 0, (u16)kRecArea, image, 5);
    // Wipes the first sector of the slot's second copy, so that a good recording left there by
    // Finish can't be loaded in place of the image under test.
    std::memset(file.data() + (fkit::kExtraFirstSector[kRecArea] + 64) * romfix::kFSaveSector, 0xFF,
                romfix::kFSaveSector);
    WriteSave(file);
    u32 key;
    std::memcpy(&key, image.data(), 4);
    // The image's first four bytes are its key. The save must remember the same key and copy 0, or
    // the lookup would not lead to the image just written.
    SaveDataExtra_SetSaveKey(save_, kRecArea, key, key, 0);
  }
  u32 Load(FieldBattleDTO *setup = nullptr) {
    // 99 shows up in a comparison if the loader leaves the result unset. The call's return value
    // is true even for a damaged or unreadable slot; the verdict is in result.
    u32 result = 99;
    EXPECT_TRUE(sub_0202F298(save_, kRecHeap, &result, setup, kRecSlot));
    return result;
  }
  SaveData *save_ = nullptr;
};

TEST_F(BattleRecordingTest, ARecordedBattleIsSavedToItsSlotAndReplayedFromIt) {
  RecSetup s;
  Fill(&s, {{1, 4}, {0x8001, 4, 1}});
  // Bits 10 to 14 hold 19 and the low bits 3. Playback takes just the 19 from here and the rest
  // from the save's own options, 0x8000 | 5, so the loaded value is 0xCC05.
  s.options = (Options)(19u << 10 | 0x3);
  *SaveData_GetOptions(save_) = (u16)(0x8000 | 5);
  u32 status;
  BattleRecording_New(save_, kRecHeap, &status);
  ASSERT_TRUE(BattleRecording_Exists());
  EXPECT_EQ(BattleRecording_Get()->key, 0xFFFFFFFFu);
  // Inputs past a stream's end are refused; the first 1024 stay.
  for (u32 i = 0; i < RECORDING_STREAM_SIZE + 6; i++) sub_0202F868(1, i, (u8)(i * 7));
  EXPECT_EQ(gAsserts, 6u);
  gAsserts = 0;
  sub_0202F8AC(&s.dto);
  EXPECT_EQ(BattleRecording_Get()->body.battlerCounts[0], (u32)RECORDING_MAX_COUNT);
  EXPECT_TRUE(sub_0202FAC0());
  ASSERT_EQ(Finish(2, 12345), SAVE_DONE);
  EXPECT_EQ(gSystem.resetLock & RECORDING_RESET_LOCK, 0);

  // save.bin holds the image: the header's slots skip the egg, its CRCs pass.
  const Bytes image = Stored();
  const Bytes body = romfix::FRecordingBody(image);
  // An image is the key in bytes 0 to 3, the profile up to 131, the header up to 231, then the
  // body. Building it again from these parts must give the same bytes, which checks the CRCs as
  // well.
  const Bytes profile(image.begin() + 4, image.begin() + 132), header(image.begin() + 132, image.begin() + 232);
  u32 key;
  std::memcpy(&key, image.data(), 4);
  EXPECT_EQ(romfix::FRecordingImage(key, profile, header, body), image);
  BattleRecordingHeader h;
  std::memcpy(&h, header.data(), sizeof h);
  // Each side has six places. The egg leads battler 1's party, so place 6 stays 0 and the others
  // keep places 7 and 8; the party isn't closed up.
  const u16 kSpecies[12] = {1, 4, 0, 0, 0, 0, 0, 4, 1, 0, 0, 0};
  for (u32 i = 0; i < 12; i++) EXPECT_EQ(h.species[i], kSpecies[i]) << i;
  EXPECT_EQ(h.value, 12345);
  EXPECT_EQ(h.mode, 2);
  EXPECT_EQ(h.regulation.name[0], 0x101);  // built-in regulation 1
  EXPECT_EQ(h.marker, RECORDING_MARKER);

  // Loaded back for playback.
  BattleRecording_Free();
  RecSetup out;
  Fill(&out, {});
  out.options = 0;
  ASSERT_EQ(Load(&out.dto), (u32)RECORDING_VALID);
  // 1023 * 7 is 7161, whose low byte is 249. Had the six refused inputs been clamped onto the last
  // place, it would hold 35, from 1029 * 7.
  EXPECT_EQ(sub_0202F884(1, 1023), (u8)(1023 * 7));
  EXPECT_EQ(out.dto.seed, 0xC0FFEEu);
  EXPECT_EQ(out.dto.setupWords[9], 109u);
  EXPECT_EQ(out.dto.setupWords[10], 0u);
  EXPECT_EQ(out.dto.battleStatusMask & 0x10, 0x10u);
  // Rank 0 comes back as the maximum count, while 17 comes back as it was.
  EXPECT_EQ(out.dto.recordRanks[0], (u32)RECORDING_MAX_COUNT);
  EXPECT_EQ(out.dto.recordRanks[1], 17u);
  EXPECT_EQ(out.info[1].id, 0x1001u);
  EXPECT_EQ(out.options, (Options)(0x8000 | 19u << 10 | 5));
  // The egg is left out of the header's species only: the stored party still has all three
  // creatures, in order.
  ASSERT_EQ(Party_GetCurrentCount(out.dto.parties[1]), 3u);
  for (u32 m = 0; m < 3; m++) {
    Voskel *was = Party_GetVoskelBySlotIndex(s.dto.parties[1], (s32)m);
    Voskel *now = Party_GetVoskelBySlotIndex(out.dto.parties[1], (s32)m);
    EXPECT_EQ(Get(now, VOSKEL_VALUE_SPECIES), Get(was, VOSKEL_VALUE_SPECIES)) << m;
    EXPECT_EQ(Get(now, VOSKEL_VALUE_PERSONALITY), Get(was, VOSKEL_VALUE_PERSONALITY)) << m;
    EXPECT_EQ(Get(now, VOSKEL_VALUE_BALL_CAPSULE_ID), 0u) << m;
  }
  u32 result;
  EXPECT_TRUE(sub_0202F330(save_, kRecHeap, &result, kRecSlot));
  EXPECT_EQ(gAsserts, 0u);
}

// A card that can't be read gives an unreadable slot, not the read error
// screen, and the save keeps the slot's keys: the stored recording is
// there again once the card reads.
TEST_F(BattleRecordingTest, AnUnreadableCardKeepsTheStoredRecording) {
  RecSetup s;
  Fill(&s, {{1, 4}, {4, 1}});
  u32 status;
  BattleRecording_New(save_, kRecHeap, &status);
  ASSERT_EQ(Finish(2, 7), SAVE_DONE);
  BattleRecording_Free();
  u32 k, p, k2, p2;
  u8 f, f2;
  SaveDataExtra_SaveKey(save_, kRecArea, &k, &p, &f);
  const Bytes file = ReadSave();
  std::filesystem::remove("save.bin");
  // A directory under the save's name makes opening it as a file fail, which stands for a card
  // that can't be read.
  std::filesystem::create_directory("save.bin");
  u32 result = 99;
  // This call returns true only for a valid recording, unlike sub_0202F298 below, which returns
  // true here too and tells the failure through result alone.
  EXPECT_FALSE(sub_0202F330(save_, kRecHeap, &result, kRecSlot));
  EXPECT_EQ(result, (u32)RECORDING_UNREADABLE);
  result = 99;
  EXPECT_TRUE(sub_0202F298(save_, kRecHeap, &result, nullptr, kRecSlot));
  EXPECT_EQ(result, (u32)RECORDING_UNREADABLE);
  EXPECT_FALSE(BattleRecording_Exists());
  SaveDataExtra_SaveKey(save_, kRecArea, &k2, &p2, &f2);
  // The empty directory has to go before a file of that name can be written again.
  std::filesystem::remove("save.bin");
  WriteSave(file);
  EXPECT_EQ(std::tie(k2, p2, f2), std::tie(k, p, f));
  EXPECT_EQ(Load(), (u32)RECORDING_VALID);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(BattleRecordingTest, ADamagedOrForeignImageIsNeverReplayed) {
  RecSetup s;
  Fill(&s, {{1, 4}, {4}});
  u32 status;
  BattleRecording_New(save_, kRecHeap, &status);
  sub_0202F8AC(&s.dto);
  ASSERT_EQ(Finish(0, 1), SAVE_DONE);
  const Bytes good = Stored();
  u32 key;
  std::memcpy(&key, good.data(), 4);
  const Bytes profile(good.begin() + 4, good.begin() + 132), header(good.begin() + 132, good.begin() + 232);
  const Bytes body = romfix::FRecordingBody(good);
  // Offsets into the body. The party starts with two 16-bit words, capacity and count, and its
  // first creature follows at + 4, with the species 6 bytes in, the item at 8 and the moves from
  // 28. kMove0 + 6 is thus the fourth move.
  const size_t kParty0 = 4432, kSpecies0 = kParty0 + 4 + 6, kItem0 = kSpecies0 + 2, kMove0 = kParty0 + 4 + 28;
  enum Where { kNone, kHeader, kBody, kRaw };
  struct Case {
    const char *name;
    Where where;  // a header or body field sealed anew (a foreign image), or a raw byte flipped (damage)
    size_t at;
    u16 value;
    u32 result;
  } const kCases[] = {
      {"intact", kNone, 0, 0, RECORDING_VALID},
      {"a header byte flipped", kRaw, 132 + 5, 0, RECORDING_DAMAGED},
      {"a body byte flipped", kRaw, 232 + 40, 0, RECORDING_DAMAGED},
      {"the stored body CRC flipped", kRaw, 7500, 0, RECORDING_DAMAGED},
      {"the header's marker gone", kHeader, 72, 0, RECORDING_EMPTY},
      {"species 496", kBody, kSpecies0, 496, RECORDING_DAMAGED},
      {"species 495", kBody, kSpecies0, 495, RECORDING_VALID},
      {"item 468", kBody, kItem0, 468, RECORDING_DAMAGED},
      {"move 468", kBody, kMove0 + 6, 468, RECORDING_DAMAGED},
      {"party count 7", kBody, kParty0 + 2, 7, RECORDING_DAMAGED},
      {"party capacity 7", kBody, kParty0, 7, RECORDING_DAMAGED},
      {"battler count 321", kBody, 276 + 8, 321, RECORDING_DAMAGED},
  };
  for (const Case &c : kCases) {
    Bytes h = header, b = body;
    Bytes &field = c.where == kHeader ? h : b;
    // Low byte first: 496 is 0x01F0 and is stored as F0, 01.
    if (c.where == kHeader || c.where == kBody) field[c.at] = (u8)c.value, field[c.at + 1] = (u8)(c.value >> 8);
    // The CRCs are computed after the field is changed, so a changed field passes them and has to
    // be caught by the checks on its value. The raw flip below comes after sealing, so there the
    // CRCs no longer match.
    Bytes image = romfix::FRecordingImage(key, profile, h, b);
    if (c.where == kRaw) image[c.at] ^= 0x40;
    Store(image);
    RecSetup out;
    Fill(&out, {});
    // Fill sets 0xC0FFEE, the recorded seed, so another value is needed to tell a loaded set-up
    // from an untouched one.
    out.dto.seed = 0x5EED;
    EXPECT_EQ(Load(&out.dto), c.result) << c.name;
    EXPECT_EQ(out.dto.seed, c.result == RECORDING_VALID ? 0xC0FFEEu : 0x5EEDu) << c.name;
    u32 result;
    EXPECT_EQ(sub_0202F330(save_, kRecHeap, &result, kRecSlot), c.result == RECORDING_VALID) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
  }
  // Intact, but the save was never set up: an empty slot.
  Store(good);
  ((MiscSaveBlock *)SaveData_MiscSaveBlock(save_))->flags = 0;
  EXPECT_EQ(Load(), (u32)RECORDING_EMPTY);
  // No copy passes: the slot can't be read.
  Bytes file = ReadSave();
  // Store already wiped the second copy's first sector, so this leaves neither copy readable. The
  // flags are still 0 here, and the failed read is reported ahead of the empty state.
  std::memset(file.data() + fkit::kExtraFirstSector[kRecArea] * romfix::kFSaveSector, 0xFF, romfix::kFSaveSector);
  WriteSave(file);
  EXPECT_EQ(Load(), (u32)RECORDING_UNREADABLE);
}

TEST_F(BattleRecordingTest, TheHeaderShowsEachBattleKindsPartiesInItsOrder) {
  // Battler p's party holds species 10 + p; egg-free, one creature each.
  struct Case {
    const char *name;
    // With type 0x04 and own id 1 battler 1's party is shown first; adding 0x80 puts battler 0
    // first again. In mode 14 battlers 0 and 2 fill the first two positions and 1 and 3 the last
    // two, except in row 1, which swaps within each pair.
    u32 type, ownNetId, mode;
    u32 netIds[4];
    u16 shown[4];  // the species at the first slot of each header position
  } const kCases[] = {
      {"single", 0, 1, 0, {0, 1, 2, 3}, {10, 11, 0, 0}},
      {"keyed, own id 1", 0x04, 1, 0, {0, 1, 2, 3}, {11, 10, 0, 0}},
      {"keyed, doubled ids", 0x84, 1, 0, {0, 1, 2, 3}, {10, 11, 0, 0}},
      {"multi with doubled ids", 0x88, 0, 14, {0, 1, 2, 3}, {10, 12, 11, 13}},
      {"partner multi, row 0", 0x08, 0, 14, {0, 1, 2, 3}, {10, 12, 11, 13}},
      {"partner multi, row 1", 0x0C, 1, 14, {3, 1, 2, 0}, {11, 10, 13, 12}},
  };
  for (const Case &c : kCases) {
    RecSetup s;
    Fill(&s, {{10}, {11}, {12}, {13}});
    s.dto.battleType = c.type, s.dto.netID = (u16)c.ownNetId;
    std::memcpy(s.dto.linkPositions, c.netIds, sizeof c.netIds);
    u32 status;
    BattleRecording_New(save_, kRecHeap, &status);
    sub_0202F8AC(&s.dto);
    // The mode is first given here, and the header's layout depends on it, so the header is read
    // only after the save has ended.
    ASSERT_EQ(Finish(c.mode, 0), SAVE_DONE) << c.name;
    u32 parties, per;
    sub_0202F4C0(c.mode, &parties, &per);
    const BattleRecordingHeader *h = sub_0202FE04();
    // In mode 14 the positions start at slots 0, 3, 6 and 9. In mode 0 they start at 0 and 6, and
    // the next two, 12 and 18, lie past the 12 slots.
    const u32 slots = sizeof h->species / sizeof h->species[0];
    for (u32 pos = 0; pos < 4; pos++) {
      // Past the header's slots a position holds nothing.
      const u16 shown = pos * per < slots ? h->species[pos * per] : 0;
      EXPECT_EQ(shown, c.shown[pos]) << c.name << " " << pos;
    }
  }
}

TEST_F(BattleRecordingTest, ModesCountsAndHeaderValuesAtTheirLimits) {
  struct {
    u32 mode, parties, per;
  } const kModes[] = {{0, 2, 6}, {13, 2, 6}, {14, 4, 3}, {15, 2, 6}, {17, 4, 3}, {32, 4, 3}, {33, 2, 6}, {35, 2, 6}};
  for (const auto &m : kModes) {
    u32 parties, per;
    sub_0202F4C0(m.mode, &parties, &per);
    EXPECT_EQ(parties, m.parties) << m.mode;
    EXPECT_EQ(per, m.per) << m.mode;
  }

  BattleRecordingHeader h = {};
  h.species[3] = 493, h.species[4] = 494, h.forms[3] = 2, h.value = 10000, h.mode = 33, h.byte39 = 7;
  h.recordNumber[0] = 0x89ABCDEF, h.recordNumber[1] = 0x01234567;
  // The second argument picks the field and the third the slot. Species 493 is shown but 494 reads
  // as 0, a value of 10000 is cut to 9999, and recordNumber[1] is the high half of the 64-bit
  // number.
  EXPECT_EQ(sub_0202FE98(&h, 0, 3), 493u);
  EXPECT_EQ(sub_0202FE98(&h, 0, 4), 0u);
  EXPECT_EQ(sub_0202FE98(&h, 1, 3), 2u);
  EXPECT_EQ(sub_0202FE98(&h, 2, 0), 9999u);
  h.value = 9999, h.mode = 32;
  EXPECT_EQ(sub_0202FE98(&h, 2, 0), 9999u);
  EXPECT_EQ(sub_0202FE98(&h, 3, 0), 32u);
  EXPECT_EQ(sub_0202FE98(&h, 4, 0), 0x0123456789ABCDEFull);
  EXPECT_EQ(sub_0202FE98(&h, 5, 0), 7u);
  EXPECT_EQ(gAsserts, 0u);
  // Field 6 and slot 12 are each one past the end: both give 0 and raise one assertion.
  EXPECT_EQ(sub_0202FE98(&h, 6, 0), 0u);
  EXPECT_EQ(sub_0202FE98(&h, 0, 12), 0u);
  EXPECT_EQ(gAsserts, 2u);

  // No recording: nothing written, always eligible; saving it fails.
  EXPECT_TRUE(sub_0202FAC0());
  sub_0202F868(0, 0, 1);
  sub_0202FAA8(0, 999);
  u16 state = 0, result = 0;
  EXPECT_EQ(sub_0202F41C(save_, 0, 0, 0, &state, &result), SAVE_FAILED);
  u32 status;
  BattleRecording_New(save_, kRecHeap, &status);
  // A count at the maximum keeps the recording eligible; one more, for a single battler, makes it
  // ineligible.
  sub_0202FAA8(3, RECORDING_MAX_COUNT);
  EXPECT_TRUE(sub_0202FAC0());
  sub_0202FAA8(2, RECORDING_MAX_COUNT + 1);
  EXPECT_FALSE(sub_0202FAC0());
  gAsserts = 0;
  // Battler 4 is past the last one, 3, so the count and the input are each refused with an
  // assertion.
  sub_0202FAA8(4, 1);
  sub_0202F868(4, 0, 1);
  EXPECT_EQ(gAsserts, 2u);
}

TEST_F(BattleRecordingTest, RecordedOptionBitsOfTwentyOrMoreAreCleared) {
  // The save's own bits 10 to 14 are all set, so they would show if they weren't replaced.
  // Recorded 19 gives 0x4C21; 20 and 31 give 0x21.
  for (u32 recorded : {0u, 19u, 20u, 31u}) {
    RecSetup s;
    Fill(&s, {{1}});
    s.options = (Options)(recorded << 10);
    u32 status;
    BattleRecording_New(save_, kRecHeap, &status);
    sub_0202F8AC(&s.dto);
    *SaveData_GetOptions(save_) = 0x7C00 | 0x21;
    RecSetup out;
    Fill(&out, {});
    sub_0202FAFC(&out.dto, save_);
    EXPECT_EQ(out.options, (Options)((recorded < 20 ? recorded : 0) << 10 | 0x21)) << recorded;
  }
}

TEST_F(BattleRecordingTest, ADownloadedRecordingIsTakenOnlyWhenItPasses) {
  RecSetup s;
  Fill(&s, {{1, 4}, {4}});
  u32 status;
  BattleRecording_New(save_, kRecHeap, &status);
  sub_0202F8AC(&s.dto);
  ASSERT_EQ(Finish(0, 1), SAVE_DONE);
  const Bytes good = Stored();
  BattleRecording_New(save_, kRecHeap, &status);
  // Marks the recording now in memory, so that the refused download can be seen to have left it in
  // place.
  sub_0202F868(0, 0, 0x42);
  Bytes bad = good;
  bad[232 + 300] ^= 1;
  RecSetup out;
  Fill(&out, {});
  out.dto.seed = 0;
  // The profile, header and body are passed without the key before them. The one flipped bit lies
  // in the body, yet neither the recording in memory nor the set-up may change.
  EXPECT_FALSE(sub_0202FE20(bad.data() + 4, (const BattleRecordingHeader *)(bad.data() + 132), bad.data() + 232,
                            &out.dto, save_));
  EXPECT_EQ(sub_0202F884(0, 0), 0x42);
  EXPECT_EQ(out.dto.seed, 0u);
  EXPECT_TRUE(sub_0202FE20(good.data() + 4, (const BattleRecordingHeader *)(good.data() + 132), good.data() + 232,
                           &out.dto, save_));
  EXPECT_EQ(out.dto.seed, 0xC0FFEEu);
  EXPECT_EQ(Party_GetCurrentCount(out.dto.parties[0]), 2u);
  EXPECT_EQ(std::memcmp(sub_0202F27C(), good.data() + 4, RECORDING_PROFILE_SIZE), 0);
}

} // namespace f_battle_recording_test
