// The extra chunks: the ROM's rows checked, chunk 0 read from the newer
// copy and written to both, the keyed chunks' alternating writes and the
// read's seven cases against the key record, and the check at load.
#include <cstring>
#include <string>

#include "os/os_reset.h"
#include "romfix/fsavefix.h"
#include "testsupport/capture.h"
#include "testsupport/kit_tests.h"

#include "e/extra_chunks.h"
#include "e/heap.h"
#include "e/math_util.h"
#include "e/save_misc.h"
#include "save_fixture.h"

using namespace QZ_NS;
using etest::Bytes;

namespace e_extra_chunks_test {

// Payload sizes in bytes, without the 16-byte footer that a write needs room for.
constexpr u32 kHall = 10928, kBattleHall = 2976, kRecording = 7504;

// A keyed chunk carries its key in its first word, and the save's misc block records the current
// key, the previous key and the copy last written. The helpers set up either side, so a case can
// make the two disagree.
class ExtraChunks : public etest::NewSaveTest {
 protected:
  // The fill byte tells later which copy was read; the key overwrites the first four bytes, so
  // `size` must be at least 4.
  static Bytes Payload(u32 size, u32 key, u8 fill) {
    Bytes b(size, fill);
    std::memcpy(b.data(), &key, 4);
    return b;
  }
  // Both copies of a keyed chunk with their tags (or a broken copy).
  void PutKeyed(u32 chunk, u32 size, bool validA, u32 tagA, bool validB, u32 tagB) {
    // The whole file is read, patched and written back, so other chunks keep their contents. Both
    // copies get the same counter, 1, which leaves only tags and validity to choose between them.
    Bytes file = etest::ReadSave();
    const u32 sector = ekit::kExtraChunkSectors[chunk];
    romfix::FSavePutExtra(&file, sector, 0, (u16)chunk, Payload(size, tagA, 0xA0), 1, validA);
    romfix::FSavePutExtra(&file, sector, 1, (u16)chunk, Payload(size, tagB, 0xB0), 1, validB);
    etest::WriteSave(file);
  }
  void Record(u32 chunk, u32 k, u32 p, u8 m) { sub_0202AC60(Save_Misc_Get(save_), chunk, k, p, m); }
  void Expect(u32 chunk, u32 k, u32 p, u8 m, const char *what) {
    u32 key, prev;
    u8 mirror;
    sub_0202AC38(Save_Misc_Get(save_), chunk, &key, &prev, &mirror);
    EXPECT_EQ(key, k) << what;
    EXPECT_EQ(prev, p) << what;
    EXPECT_EQ(mirror, m) << what;
  }
};

TEST_F(ExtraChunks, ABadSectorInTheRomsRowsStopsTheGame) {
  // Sector 34 is one below the lowest allowed. Row 5's 7504 bytes need two 4096-byte sectors, so a
  // start at 63 runs into 64. The hall of fame's 10928 bytes take three sectors, 35 to 37, so row
  // 1 at 37 lands on its last.
  const struct {
    const char *name;
    u32 row, sector;
    const char *line;
  } kCases[] = {
      {"below the image's end", 0, 34, "row 0 lies outside sectors 35-63"},
      {"past the half", 5, 63, "row 5 lies outside sectors 35-63"},
      {"on the hall of fame", 1, 37, "row 1 overlaps another"},
  };
  for (const auto &c : kCases) {
    const u32 before = gExtraSaveChunkHeaders[c.row].sector;
    gExtraSaveChunkHeaders[c.row].sector = c.sector;
    CaptureStderr();
    EXPECT_STOPS(ExtraChunks_CheckTable());
    EXPECT_NE(CapturedStderr().find(std::string("the extra chunk table's ") + c.line), std::string::npos) << c.name;
    // The table is global: a bad row left in place would spoil the next case and the final check,
    // which must return normally.
    gExtraSaveChunkHeaders[c.row].sector = before;
  }
  ExtraChunks_CheckTable();
}

TEST_F(ExtraChunks, TheHallOfFameFromAFreshMediumToBothCopies) {
  u32 result = 0;
  u8 *hall = static_cast<u8 *>(LoadHallOfFame(save_, 3, &result));
  ASSERT_NE(hall, nullptr);
  // On loading, 2 means no valid copy was found; a buffer still comes back, and the caller frees
  // it.
  EXPECT_EQ(result, 2u);
  EXPECT_EQ(save_->extraChunkMirror, 0u);
  EXPECT_EQ(save_->extraChunkSaveNo, 0u);
  std::memset(hall, 0x5A, kHall);
  EXPECT_EQ(SaveHallOfFame(save_, hall), 2u);
  Bytes file = etest::ReadSave();
  // Unlike a keyed chunk, the hall of fame goes to both copies in one save, each with the loaded
  // number 0 plus one.
  for (u32 copy = 0; copy < 2; copy++) {
    u32 counter = 0;
    EXPECT_TRUE(romfix::FSaveExtraValid(file, 35, copy, 0, kHall, &counter)) << copy;
    EXPECT_EQ(counter, 1u) << copy;
  }
  // The first copy newer: it is read, and the next write takes the second
  // first with the number after it.
  romfix::FSavePutExtra(&file, 35, 0, 0, Bytes(kHall, 0x11), 9);
  etest::WriteSave(file);
  Heap_Free(hall);
  hall = static_cast<u8 *>(LoadHallOfFame(save_, 3, &result));
  EXPECT_EQ(result, 1u);
  EXPECT_EQ(hall[100], 0x11);
  EXPECT_EQ(save_->extraChunkMirror, 0u);
  EXPECT_EQ(save_->extraChunkSaveNo, 9u);
  // A damaged first copy: the second, older one is taken.
  file[35 * 4096 + 50] ^= 1;
  // One flipped bit is enough to fail the first copy's check. The second still holds the 0x5A
  // bytes saved earlier with counter 1, and the result stays 1 although older data is returned.
  etest::WriteSave(file);
  Heap_Free(hall);
  hall = static_cast<u8 *>(LoadHallOfFame(save_, 3, &result));
  EXPECT_EQ(result, 1u);
  EXPECT_EQ(hall[100], 0x5A);
  EXPECT_EQ(save_->extraChunkMirror, 1u);
  Heap_Free(hall);
}

TEST_F(ExtraChunks, AKeyedWriteGoesToOneCopyWithTheNextKey) {
  Bytes payload = Payload(kBattleHall + 16, 0, 0x33);  // room for the footer
  EXPECT_EQ(sub_02027158(save_, payload.data()), 2u);
  // A fresh record's key is 0xFFFFFFFF, and each write's key is PRandom of the one before.
  const u32 key = PRandom(0xFFFFFFFF);
  // The mirror went from 0 to 1, so this write went to the second copy and left the first without
  // valid data.
  Expect(1, key, 0xFFFFFFFF, 1, "the first write from a fresh record");
  Bytes file = etest::ReadSave();
  EXPECT_FALSE(romfix::FSaveExtraValid(file, 38, 0, 1, kBattleHall));
  EXPECT_TRUE(romfix::FSaveExtraValid(file, 38, 1, 1, kBattleHall));
  // Second copies lie 64 sectors after the first, so chunk 1's is at sector 102. The write
  // replaced the zero key that Payload had put there.
  EXPECT_EQ(std::memcmp(file.data() + (38 + 64) * 4096, &key, 4), 0) << "the key stamped first";
  EXPECT_EQ(sub_02027158(save_, payload.data()), 2u);
  Expect(1, PRandom(key), key, 0, "the second write");
  file = etest::ReadSave();
  EXPECT_TRUE(romfix::FSaveExtraValid(file, 38, 0, 1, kBattleHall));
  u32 result = 0;
  u8 *read = static_cast<u8 *>(sub_02027144(save_, 3, &result));
  EXPECT_EQ(result, 1u);
  u32 tag;
  std::memcpy(&tag, read, 4);
  EXPECT_EQ(tag, PRandom(key));
  Heap_Free(read);
}

TEST_F(ExtraChunks, AMirrorBytePastOneNamesTheSecondCopyAndTheWritesAlternate) {
  Bytes payload = Payload(kBattleHall + 16, 0, 0x33);
  // 0x9C counts as 1, so the next write goes to copy 0 and stores a plain 0; flipping the lowest
  // bit would give 0x9D instead.
  Record(1, 0x10, 0x20, 0x9C);
  sub_02027158(save_, payload.data());
  Expect(1, PRandom(0x10), 0x10, 0, "into the first copy");
  sub_02027158(save_, payload.data());
  Expect(1, PRandom(PRandom(0x10)), PRandom(0x10), 1, "then the second");
}

TEST_F(ExtraChunks, TheKeyedReadsCasesAgainstTheRecord) {
  // K is the record's current key, P its previous one, and X matches neither.
  const u32 K = 0x1111, P = 0x2222, X = 0x9999;
  // A copy tagged K wins; failing that, one tagged P is taken and both recorded keys become P. In
  // case 4 the first copy's X is unknown to the record, so the second copy, tagged P, is returned
  // and the record becomes P, P, 1. With neither tag known, the record is reset to no key, yet
  // this is not reported as a repair.
  const struct {
    const char *name;
    bool validA;
    u32 tagA;
    bool validB;
    u32 tagB;
    u8 mirror;
    u32 result;
    bool repaired;
    u8 fill;  // of the copy returned
    u32 k, p;
    u8 m;
  } kCases[] = {
      {"1: the first alone", true, K, false, 0, 1, 1, true, 0xA0, K, P, 0},
      {"2: the second alone", false, 0, true, K, 0, 1, true, 0xB0, K, P, 1},
      {"3: the newest in the first", true, K, true, P, 0, 1, false, 0xA0, K, P, 0},
      {"4: power lost before the main save", true, X, true, P, 0, 1, true, 0xB0, P, P, 1},
      {"5: the newest in the second", true, P, true, K, 1, 1, false, 0xB0, K, P, 1},
      {"6: fallen back to the first", true, P, true, X, 1, 1, true, 0xA0, P, P, 0},
      {"7: neither tag known", true, X, true, X + 1, 0, 2, false, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0},
      {"7: both broken", false, K, false, K, 0, 2, false, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0},
  };
  for (const auto &c : kCases) {
    PutKeyed(3, kRecording, c.validA, c.tagA, c.validB, c.tagB);
    Record(3, K, P, c.mirror);
    u32 result = 0;
    // 2 is neither TRUE nor FALSE, so a flag left unwritten fails the comparison.
    BOOL repaired = 2;
    u8 *b = static_cast<u8 *>(sub_020284A4(save_, 3, 3, &result, &repaired));
    ASSERT_NE(b, nullptr) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(repaired, c.repaired) << c.name;
    // A fill of 0 marks the rows where no copy was found, so there are no contents to compare.
    if (c.fill) {
      EXPECT_EQ(b[100], c.fill) << c.name;
    }
    Expect(3, c.k, c.p, c.m, c.name);
    Heap_Free(b);
    // Read again: a chunk found stays found.
    b = static_cast<u8 *>(sub_020284A4(save_, 3, 3, &result, &repaired));
    // The first read already brought the record in line with the copies: after case 4 it says P in
    // the second copy, which is what the file holds. Case 7 still gives 2.
    EXPECT_EQ(result, c.result) << c.name << ", read again";
    EXPECT_FALSE(repaired) << c.name << ", read again";
    Heap_Free(b);
  }
  u32 result = 0;
  // Recordings are numbered 0 to 3, in chunks 2 to 5, so 4 is the first number refused.
  EXPECT_EQ(sub_0202711C(save_, 3, &result, 4), nullptr) << "no fifth recording";
}

TEST_F(ExtraChunks, TheCheckAtLoadAndTheChunksMadeOnce) {
  u32 r = 0, q = 0;
  Save_CheckFrontierData(save_, &r, &q);
  EXPECT_EQ(r, 1u);
  EXPECT_EQ(q, 1u);
  Save_WipeExtraChunks(save_);
  EXPECT_TRUE(Save_CheckExtraChunksExist(save_));
  Bytes file = etest::ReadSave();
  // Chunk 0 is left out of the loop because the wipe makes only the keyed chunks.
  for (u32 chunk = 1; chunk < 6; chunk++) EXPECT_TRUE(romfix::FSaveExtraValid(file, ekit::kExtraChunkSectors[chunk], 0, (u16)chunk, chunk == 1 ? kBattleHall : kRecording)) << chunk;
  EXPECT_FALSE(romfix::FSaveExtraValid(file, 35, 0, 0, kHall)) << "the hall of fame untouched";
  EXPECT_EQ(file[(38 + 64) * 4096], 0xFF) << "the fresh record's first word says no key";
  // Chunk 1 lost, recording 1 restored from its previous key, the others
  // without keys.
  PutKeyed(1, kBattleHall, true, 5, true, 6);
  // Tags 5 and 6 match neither 7 nor 8, so no copy of chunk 1 can be used.
  Record(1, 7, 8, 0);
  PutKeyed(3, kRecording, true, 0x40, true, 0x99);
  // The first copy's 0x40 is the previous key and the second's 0x99 is unknown, so the read falls
  // back to the first copy, as in case 6 above.
  Record(3, 0x50, 0x40, 1);
  Save_CheckFrontierData(save_, &r, &q);
  EXPECT_EQ(r, 3u);
  EXPECT_EQ(q, 2u);
  // The chunks already exist, so a second wipe must write nothing. Comparing the whole file also
  // shows that the copies placed above survive.
  const Bytes before = etest::ReadSave();
  Save_WipeExtraChunks(save_);
  EXPECT_EQ(etest::ReadSave(), before) << "made only once";
}

} // namespace e_extra_chunks_test
