// The sound archive: opening, lookups by number, member files, the host
// address table, and archives whose tables and records are damaged.
#include <filesystem>
#include <fstream>

#include "qvssnd_tests.h"

using namespace qvssndtest;
using romfix::Bytes;
using romfix::SndArcSpec;

// Every read the library makes of a file, by length.
std::vector<s32> gReads;
// With the linker's wrap option, calls to FS_ReadFile land in the __wrap_ function, and the
// __real_ name reaches the original.
extern "C" s32 __real_FS_ReadFile(FS_File *file, void *buffer, s32 length);
extern "C" s32 __wrap_FS_ReadFile(FS_File *file, void *buffer, s32 length) {
  // Notes the length asked for, before the read, so a read that fails or comes up short is listed
  // too.
  gReads.push_back(length);
  return __real_FS_ReadFile(file, buffer, length);
}

namespace {

using Arc = Lib;

// Adds to the small archive the two things the lookups need: a sequence number without a record,
// and a file of known size and content. File 3 is the last one, so 4 is the first number out of
// range.
SndArcSpec Spec() {
  SndArcSpec s = SmallSpec(Notes(0, 48));
  s.seqs.push_back({});
  s.seqs.back().absent = true;  // sequence 1 has no record
  s.files.push_back(romfix::Noise(3, 1300));  // file 3
  return s;
}

TEST_F(Arc, LookupsByNumber) {
  ASSERT_TRUE(Open(Spec()));
  EXPECT_EQ(QVS_SndArcGetCurrent(), &arc);
  const QVS_SndArcSeqInfo *seq = QVS_SndArcGetSeqInfo(0);
  ASSERT_NE(seq, nullptr);
  EXPECT_EQ(seq->fileId, 0u);
  EXPECT_EQ(seq->param.volume, 100);
  // The parameters start 4 bytes into the record, right after the file number.
  EXPECT_EQ((const u8 *)QVS_SndArcGetSeqParam(0), (const u8 *)seq + 4);
  // Three different reasons for null: 1 has no record, 2 is past the count and -1 is below it.
  for (int n : {1, 2, -1}) EXPECT_EQ(QVS_SndArcGetSeqInfo(n), nullptr) << n;
  ASSERT_NE(QVS_SndArcGetBankInfo(0), nullptr);
  EXPECT_EQ(QVS_SndArcGetBankInfo(0)->waveArcNo[0], 0);
  EXPECT_EQ(QVS_SndArcGetWaveArcInfo(0)->word, 2u);
  EXPECT_EQ(QVS_SndArcGetPlayerInfo(0)->seqMax, 1);
  EXPECT_EQ(QVS_SndArcGetPlayerInfo(1), nullptr);
  EXPECT_EQ(QVS_SndArcGetGroupInfo(0), nullptr);
  EXPECT_EQ(QVS_SndArcGetStrmInfo(0), nullptr);
  EXPECT_EQ(QVS_SndArcGetFileSize(3), 1300u);
  // An unknown file gives size 0 and offset 0, not an error code.
  EXPECT_EQ(QVS_SndArcGetFileSize(4), 0u);
  EXPECT_EQ(QVS_SndArcGetFileOffset(4), 0u);
  EXPECT_EQ(QVS_SndArcGetFileOffset(3) % 32, 0u);
}

TEST_F(Arc, ReadsInPiecesOfTheLoadBlockSize) {
  ASSERT_TRUE(Open(Spec()));
  std::vector<u8> out(1400);
  // Only 1300 - 1290 = 10 bytes are left, so a request for 100 is cut to 10. A read at the very
  // end gives 0, while an unknown file gives -1.
  EXPECT_EQ(QVS_SndArcReadFile(3, out.data(), 100, 1290), 10);
  EXPECT_EQ(std::memcmp(out.data(), romfix::Noise(3, 1300).data() + 1290, 10), 0);
  EXPECT_EQ(QVS_SndArcReadFile(3, out.data(), 100, 1300), 0);
  EXPECT_EQ(QVS_SndArcReadFile(4, out.data(), 100, 0), -1);
  QVS_SndArcSetLoadBlockSize(512);
  // Drops the reads made by the opening and by the calls above, leaving only those of the next
  // call.
  gReads.clear();
  EXPECT_EQ(QVS_SndArcReadFile(3, out.data(), 1300, 0), 1300);
  // 1300 bytes in pieces of at most 512: two full ones and the remaining 276.
  EXPECT_EQ(gReads, (std::vector<s32>{512, 512, 276}));
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 1300), romfix::Noise(3, 1300));
}

TEST_F(Arc, FileAddressesAndTheFifthArchive) {
  ASSERT_TRUE(Open(Spec()));
  int x = 0;
  QVS_SndArcSetFileAddress(3, &x);
  EXPECT_EQ(QVS_SndArcGetFileAddress(3), &x);
  // The game's side sees 1 for a bound address, not the host pointer, and 0 once it is cleared.
  EXPECT_EQ(QVS_SndArcGetFileAddress_game(3), 1u);
  QVS_SndArcSetFileAddress(3, nullptr);
  EXPECT_EQ(QVS_SndArcGetFileAddress(3), nullptr);
  EXPECT_EQ(QVS_SndArcGetFileAddress_game(3), 0u);
  QVS_SndArcSetFileAddress(4, &x);        // not below the file count: ignored
  QVS_SndArcSetFileAddress_game(4, 1);
  EXPECT_EQ(QVS_SndArcGetFileAddress(4), nullptr);
  QVS_SndArcSetFileAddress(0, &x);
  // Four more archives with addresses: the first one's binding goes.
  QVS_SndArc more[4];
  // Each successful init makes its archive the current one, so the address set next belongs to
  // that archive and not to the first.
  for (QVS_SndArc &a : more) {
    ASSERT_TRUE(QVS_SndArcInit(&a, "snd.sdat", heap, FALSE));
    QVS_SndArcSetFileAddress(0, &a);
    EXPECT_EQ(QVS_SndArcGetFileAddress(0), &a);
  }
  QVS_SndArcSetCurrent(&more[0]);
  EXPECT_EQ(QVS_SndArcGetFileAddress(0), &more[0]);
  QVS_SndArcSetCurrent(&arc);
  // The first archive's own table still says bound, but the host pointer behind it has been given
  // up, so the lookup must not return the old one.
  EXPECT_EQ(QVS_SndArcGetFileAddress_game(0), 1u);
  EXPECT_NE(QVS_SndArcGetFileAddress(0), &x) << "the oldest binding was kept";
}

// The archive is opened after the heap state was saved, so its tables belong to level 1. Loading
// that state frees them, and the archive must drop its pointers: lookups then give null or 0, and
// reads give -1.
TEST_F(Arc, ATableBlockFreedWithItsLevel) {
  ASSERT_EQ(QVS_SndHeapSaveState(heap), 1);
  ASSERT_TRUE(Open(Spec()));
  ASSERT_TRUE(QVS_SndHeapLoadState(heap, 1));
  EXPECT_EQ(arc.info, nullptr);
  EXPECT_EQ(arc.fat, nullptr);
  EXPECT_EQ(QVS_SndArcGetSeqInfo(0), nullptr);
  EXPECT_EQ(QVS_SndArcGetFileSize(0), 0u);
  std::vector<u8> out(16);
  EXPECT_EQ(QVS_SndArcReadFile(0, out.data(), 16, 0), -1);
}

TEST_F(Arc, OpeningFailuresKeepTheCurrentArchive) {
  ASSERT_TRUE(Open(Spec()));
  const Bytes whole = romfix::SndArchive(Spec());
  // Taken from the undamaged image, so that the cuts fall where intended: 8 bytes into the info
  // block and 20 bytes into the FAT.
  const u32 infoAt = Word(whole.data(), romfix::kSndArcInfoOffset);
  const u32 fatAt = Word(whole.data(), romfix::kSndArcFatOffset);
  struct Case {
    const char *what;
    size_t keep;
  } cases[] = {{"empty", 0}, {"a short header", 47}, {"a short info block", infoAt + 8}, {"a short FAT", fatAt + 20}};
  for (const Case &c : cases) {
    ASSERT_TRUE(romfix::WriteFile("cut.sdat", Bytes(whole.begin(), whole.begin() + (long)c.keep)));
    QVS_SndArc other{};
    EXPECT_FALSE(QVS_SndArcInit(&other, "cut.sdat", heap, FALSE)) << c.what;
    // A failed open must not replace the current archive, so this is checked after every cut.
    EXPECT_EQ(QVS_SndArcGetCurrent(), &arc) << c.what;
  }
  QVS_SndArc other{};
  EXPECT_FALSE(QVS_SndArcInit(&other, "missing.sdat", heap, FALSE));
  // A full heap.
  alignas(32) static u8 small[512];
  // 512 bytes are enough to create the heap but not to hold the archive's tables, so the init has
  // to fail part way.
  QVS_SndHeap tiny = QVS_SndHeapCreate(small, sizeof small);
  ASSERT_NE(tiny, nullptr);
  EXPECT_FALSE(QVS_SndArcInit(&other, "snd.sdat", tiny, FALSE));
  QVS_FndDestroyFrmHeap(tiny->frmHeap);
  EXPECT_EQ(QVS_SndArcGetCurrent(), &arc);
  // No heap: open, without tables.
  EXPECT_TRUE(QVS_SndArcInit(&other, "snd.sdat", nullptr, FALSE));
  EXPECT_EQ(other.info, nullptr);
  // The open succeeded, yet an archive without tables does not become the current one.
  EXPECT_EQ(QVS_SndArcGetCurrent(), &arc);
}

TEST_F(Arc, TheSymbolBlockOnlyWhenAsked) {
  SndArcSpec s = Spec();
  s.symbols = {'S', 'Y', 'M', 'B', 1, 2, 3, 4};
  ASSERT_TRUE(romfix::WriteFile("sym.sdat", romfix::SndArchive(s)));
  ASSERT_TRUE(QVS_SndArcInit(&arc, "sym.sdat", heap, FALSE));
  EXPECT_EQ(arc.symbols, nullptr);
  // Opens the same file again into the same structure; only the last argument differs, so the
  // symbols come from that alone.
  ASSERT_TRUE(QVS_SndArcInit(&arc, "sym.sdat", heap, TRUE));
  ASSERT_NE(arc.symbols, nullptr);
  EXPECT_EQ(std::memcmp(arc.symbols, "SYMB", 4), 0);
}

TEST_F(Arc, AnImageInMemory) {
  const Bytes image = romfix::SndArchive(Spec());
  std::vector<u8> copy(image);
  QVS_SndArcInitOnMemory(&arc, copy.data());
  EXPECT_EQ(QVS_SndArcGetCurrent(), &arc);
  EXPECT_EQ(arc.fileOpen, 0);
  // Nothing is loaded here: each file's address is the image's start plus its offset, so the image
  // must outlive the archive's use.
  EXPECT_EQ((u8 *)QVS_SndArcGetFileAddress(3), copy.data() + QVS_SndArcGetFileOffset(3));
  ASSERT_NE(QVS_SndArcGetSeqInfo(0), nullptr);
}

TEST_F(Arc, SequenceArchiveRecords) {
  // The second record's offset of 0xFFFFFFFF marks it as absent. Number 2 is past the two records
  // and -1 is below them, and all three give null.
  const Bytes f = romfix::SndSeqArcFile({0xFF}, {{0, 0}, {0xFFFFFFFFu, 0}});
  EXPECT_NE(QVSi_SndSeqArcGetSeqInfo(f.data(), 0), nullptr);
  EXPECT_EQ(QVSi_SndSeqArcGetSeqInfo(f.data(), 1), nullptr);
  EXPECT_EQ(QVSi_SndSeqArcGetSeqInfo(f.data(), 2), nullptr);
  EXPECT_EQ(QVSi_SndSeqArcGetSeqInfo(f.data(), -1), nullptr);
}

// Damaged offsets, counts and sizes give null, 0 or a failure code, and
// nothing is read outside the blocks.
TEST_F(Arc, DamagedArchives) {
  const Bytes good = romfix::SndArchive(Spec());
  const u32 infoAt = Word(good.data(), romfix::kSndArcInfoOffset);
  const u32 infoSize = Word(good.data(), romfix::kSndArcInfoOffset + 4);
  // Offsets inside the info block count from the block's start. The word at 8 leads to the
  // sequence table, which holds a count and then one offset for each record, so record 0's offset
  // is 4 bytes in.
  const u32 seqTable = Word(good.data(), infoAt + 8);
  const u32 seqRecord = Word(good.data(), infoAt + seqTable + 4);
  auto open = [&](const Bytes &b) {
    return romfix::WriteFile("bad.sdat", b) && QVS_SndArcInit(&arc, "bad.sdat", heap, FALSE);
  };
  {
    Bytes b = good;  // the sequence table past the info block
    romfix::Put32(b, infoAt + 8, infoSize + 64);
    ASSERT_TRUE(open(b));
    EXPECT_EQ(QVS_SndArcGetSeqInfo(0), nullptr);
  }
  {
    Bytes b = good;  // a record straddling the block's end
    // The record starts inside the block, 6 bytes before its end, so checking only its start would
    // accept it.
    romfix::Put32(b, infoAt + seqTable + 4, infoSize - 6);
    ASSERT_TRUE(open(b));
    EXPECT_EQ(QVS_SndArcGetSeqInfo(0), nullptr);
    EXPECT_EQ(QVS_SndArcLoadSeq(0, heap), FALSE);
  }
  {
    Bytes b = good;  // a count far past the table
    // This count times 4 bytes is exactly 2 to the 32nd, which is 0 in 32-bit arithmetic. Entry
    // 0x3FFFFFFF wraps in the same way, so a bounds check done in 32 bits would let it through.
    romfix::Put32(b, infoAt + seqTable, 0x40000000);
    ASSERT_TRUE(open(b));
    EXPECT_EQ(QVS_SndArcGetSeqInfo(0x3FFFFFFF), nullptr);
  }
  {
    Bytes b = good;  // player 40
    // The parameters begin 4 bytes into the record, and byte 5 of them is the player number.
    // Loading does not depend on it, so only the start fails, and the handle stays empty.
    b[infoAt + seqRecord + 4 + 5] = 40;
    ASSERT_TRUE(open(b));
    ASSERT_TRUE(QVS_SndArcLoadSeq(0, heap));
    QVS_SndHandle h;
    QVS_SndHandleInit(&h);
    EXPECT_FALSE(QVS_SndArcPlayerStartSeq(&h, 0));
    EXPECT_FALSE(QVS_SndHandleIsValid(&h));
  }
  {
    Bytes b = good;  // a file count past the FAT
    const u32 fatAt = Word(good.data(), romfix::kSndArcFatOffset);
    // The count claims far more files than the FAT holds: number 100 must give 0, while file 3,
    // which is really there, is still found.
    romfix::Put32(b, fatAt + 8, 0x10000000);
    ASSERT_TRUE(open(b));
    EXPECT_EQ(QVS_SndArcGetFileSize(100), 0u);
    EXPECT_NE(QVS_SndArcGetFileSize(3), 0u);
  }
}

}  // namespace
