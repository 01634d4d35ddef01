// Unpacking resource files into host records: every block kind, the cache's
// reuse and release, and the stops for bad fonts.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "fnd/fnd_reslen.h"
#include "testsupport/capture.h"
#include "g2d/g2d_anim.h"
#include "g2d_fixture.h"
#include "g2d_support.h"

using namespace g2dfix;

namespace {

// The host records in natural 64-bit alignment.
static_assert(sizeof(G2dCharacterData) == 32 && offsetof(G2dCharacterData, pRawData) == 24);
static_assert(sizeof(G2dPaletteData) == 24 && offsetof(G2dPaletteData, pRawData) == 16);
static_assert(offsetof(G2dCellDataBank, pCellDataArrayHead) == 8 && offsetof(G2dCellDataBank, pExtendedData) == 40);
// The rectangle's four s16 add 8 bytes to a cell, so a bank's cells have to be stepped through by
// the size of the bank's own form.
static_assert(sizeof(G2dCellData) == 16 && sizeof(G2dCellDataWithBR) == 24);
static_assert(sizeof(G2dAnimFrame) == 16 && offsetof(G2dAnimSequence, pAnmFrameArray) == 16);
static_assert(sizeof(G2dAnimBank) == 48 && sizeof(G2dMultiCellDataBank) == 40);
static_assert(sizeof(G2dFontInfo) == 32 && sizeof(G2dFontWidth) == 16 && sizeof(G2dFontMap) == 16);

class G2dUnpack : public ::testing::Test {
 protected:
  // Several tests compare the exact number of cached entries, so each starts from an empty cache.
  void SetUp() override { WIN_G2dResetUnpacked(); }
  void TearDown() override { WIN_G2dResetUnpacked(); }
};

TEST_F(G2dUnpack, CharacterPaletteCompressionAndScreenRecords) {
  std::vector<u8> pixels(64, 0x11);
  File f = Build({Char(2, 1, 3, 0x10, pixels), Pltt(3, 0, std::vector<u8>(64, 0x22)), Pcmp({2, 0}),
                  Scrn({1, 2, 3, 4})});
  G2dCharacterData *c;
  ASSERT_TRUE(QVS_G2dGetUnpackedCharacterData(f.data(), &c));
  EXPECT_EQ(c->H, 2);
  EXPECT_EQ(c->W, 1);
  EXPECT_EQ(c->pixelFmt, 3u);
  EXPECT_EQ(c->mappingType, 0x10u);
  EXPECT_EQ(c->szByte, 64u);
  // The pixels are not copied: the record points into the file, past 24 bytes of headers and 28
  // bytes of the block's data. The file must outlive the record.
  EXPECT_EQ((u8 *)c->pRawData, f.bytes() + 24 + 28);
  G2dPaletteData *p;
  ASSERT_TRUE(QVS_G2dGetUnpackedPaletteData(f.data(), &p));
  EXPECT_EQ(p->fmt, 3u);
  EXPECT_EQ(*(u8 *)p->pRawData, 0x22);
  G2dPaletteCompressInfo *k;
  ASSERT_TRUE(QVS_G2dGetUnpackedPaletteCompressInfo(f.data(), &k));
  EXPECT_EQ(k->numPalette, 2);
  EXPECT_EQ(k->pPlttIdxTbl[0], 2);
  EXPECT_EQ(k->pPlttIdxTbl[1], 0);
  u32 entries = WIN_G2dNumUnpacked();
  void *s;
  ASSERT_TRUE(QVS_G2dGetUnpackedScreenData(f.data(), &s));
  EXPECT_GT((u8 *)s, f.bytes());
  EXPECT_LT((u8 *)s, f.bytes() + f.size);
  EXPECT_EQ(*(u8 *)s, 1);
  // Screen data is returned as a pointer into the file, with no host record, so the cache does not
  // grow.
  EXPECT_EQ(WIN_G2dNumUnpacked(), entries);
}

TEST_F(G2dUnpack, AMissingBlockGivesFalseAndCachesNothing) {
  File f = Build({Pltt(3, 0, std::vector<u8>(32))});
  // The pointers start at 1 and not null, so the null checks below prove that the failing calls
  // wrote them.
  G2dCharacterData *c = (G2dCharacterData *)1;
  G2dCellDataBank *b = (G2dCellDataBank *)1;
  void *s = (void *)1;
  EXPECT_FALSE(QVS_G2dGetUnpackedCharacterData(f.data(), &c));
  EXPECT_FALSE(QVS_G2dGetUnpackedCellBank(f.data(), &b));
  EXPECT_FALSE(QVS_G2dGetUnpackedScreenData(f.data(), &s));
  EXPECT_EQ(c, nullptr);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(WIN_G2dNumUnpacked(), 0u);
}

TEST_F(G2dUnpack, ABlockOfSizeBelowEightEndsTheWalk) {
  File f = Build({Pltt(3, 0, std::vector<u8>(32)), Char(1, 1, 3, 0, std::vector<u8>(32))});
  // The palette block claims 4 bytes: the walk cannot step past it.
  u32 size = 4;
  // The size word follows the 4-byte kind in the block's header, which itself starts after the
  // 16-byte file header.
  std::memcpy(f.bytes() + 16 + 4, &size, 4);
  // A size below 8 does not even cover the block's own header, and a size of 0 would hold the walk
  // on the same block for ever.
  EXPECT_EQ(QVS_G2dFindBinaryBlock(f.data(), G2D_BLK_CHAR), nullptr);
  EXPECT_NE(QVS_G2dFindBinaryBlock(f.data(), G2D_BLK_PLTT), nullptr);  // a match is still found
}

TEST_F(G2dUnpack, CellBanksInBothFormsWithTransfersAndUserAttributes) {
  // Both cell layouts, without and with a bounding rectangle, have to give the same results for
  // everything else.
  for (bool br : {false, true}) {
    SCOPED_TRACE(br);
    CellBankOpts o;
    o.br = br;
    o.transfers = {{0, 128}, {128, 256}};
    o.transferMax = 256;
    o.userAttrs = {{7}, {9}};
    File f = Build({Cebk({{0x0805, {{1, 2, 3}}, {10, 20, -10, -20}}, {0x0003, {{4, 5, 6}, {7, 8, 9}}, {1, 2, 3, 4}}},
                         o)});
    G2dCellDataBank *b;
    ASSERT_TRUE(QVS_G2dGetUnpackedCellBank(f.data(), &b));
    EXPECT_EQ(b->numCells, 2);
    const G2dCellData *c1 = QVS_G2dGetCellDataByIdx(b, 1);
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(c1->numOAMAttrs, 2);
    // Each object takes three halfwords, so index 3 is the first attribute of the second object.
    EXPECT_EQ(c1->pOamAttrArray[3], 7);
    EXPECT_EQ(QVS_G2dGetCellDataByIdx(b, 2), nullptr);
    const G2dCellData *c0 = QVS_G2dGetCellDataByIdx(b, 0);
    EXPECT_TRUE(QVS_G2dCellHasBR(c0));
    EXPECT_FALSE(QVS_G2dCellHasBR(c1));
    // The low bits of the cell attribute hold the radius in units of 4: 0x0805 gives 5 * 4 = 20.
    // Bit 0x0800 is the flag tested above.
    EXPECT_EQ(QVS_G2dGetCellBoundingSphereR(c0), 20u);
    if (br) {
      // Cell 1 lacks the 0x0800 flag and still has a rectangle here, since the bank's form decides
      // the record's layout.
      const s16 *r = QVS_G2dGetCellBoundingRect(c1);
      EXPECT_EQ(r[0], 1);
      EXPECT_EQ(r[3], 4);
    }
    ASSERT_NE(b->pVramTransferData, nullptr);
    EXPECT_EQ(b->pVramTransferData->szByteMax, 256u);
    EXPECT_EQ(b->pVramTransferData->pCellTransferDataArray[1].srcDataOffset, 128u);
    EXPECT_EQ(b->pStringBank, nullptr);
    ASSERT_NE(b->pExtendedData, nullptr);
    EXPECT_EQ(b->pExtendedData->attrBank.numCells, 2);
    EXPECT_EQ(*b->pExtendedData->attrBank.pCellAttrArray[1].pAttr, 9u);
  }
}

TEST_F(G2dUnpack, AnimBankFramesInOneRunAndUserFrameAttributes) {
  File f = Build({Abnk({{0, 1, 0, {{Idx(3), 2}, {Idx(4), 5}}}, {2, 2, 1, {{IdxT(1, -3, 4), 1}}}},
                       {{{11}, {12}}, {{21}}})});
  G2dAnimBank *a;
  ASSERT_TRUE(QVS_G2dGetUnpackedAnimBank(f.data(), &a));
  EXPECT_EQ(a->numSequences, 2);
  EXPECT_EQ(a->numTotalFrames, 3);
  const G2dAnimSequence *s1 = QVS_G2dGetAnimSequenceByIdx(a, 1);
  ASSERT_NE(s1, nullptr);
  EXPECT_EQ(s1->loopStartFrameIdx, 1);
  EXPECT_EQ(s1->animPlayMode, 2u);
  EXPECT_EQ(a->pFrameArray, a->pSequenceArrayHead[0].pAnmFrameArray);
  // All sequences share one frame array. Sequence 0 has two frames, so sequence 1 starts at index
  // 2.
  EXPECT_EQ(s1->pAnmFrameArray, a->pFrameArray + 2);
  EXPECT_EQ(a->pFrameArray[1].frames, 5);
  EXPECT_EQ(*(u16 *)a->pFrameArray[1].pContent, 4);
  EXPECT_EQ(((G2dAnimDataIdx *)s1->pAnmFrameArray[0].pContent)->index, 1);
  EXPECT_EQ(QVS_G2dGetAnimSequenceByIdx(a, 2), nullptr);
  EXPECT_EQ(QVS_G2dGetUserExAnimFrmAttrValue(a, 0, 1), 12u);
  EXPECT_EQ(QVS_G2dGetUserExAnimFrmAttrValue(a, 1, 0), 21u);
  // Sequence 1 has a single frame and sequence 2 does not exist. Both give 0, which a caller
  // cannot tell from a stored attribute of 0.
  EXPECT_EQ(QVS_G2dGetUserExAnimFrmAttrValue(a, 1, 1), 0u);
  EXPECT_EQ(QVS_G2dGetUserExAnimFrmAttrValue(a, 2, 0), 0u);
}

TEST_F(G2dUnpack, EmptyBanksHaveEmptyArrays) {
  File f = Build({Abnk({}), Cebk({}), Mcbk({})});
  G2dAnimBank *a;
  ASSERT_TRUE(QVS_G2dGetUnpackedAnimBank(f.data(), &a));
  EXPECT_EQ(a->numSequences, 0);
  // An empty bank still has a frame array pointer, while an optional part that is absent is null.
  // Code that tests for frames has to use the counts.
  EXPECT_NE(a->pFrameArray, nullptr);
  EXPECT_EQ(a->pExtendedData, nullptr);
  EXPECT_EQ(QVS_G2dGetUserExAnimFrmAttrValue(a, 0, 0), 0u);
  G2dCellDataBank *c;
  ASSERT_TRUE(QVS_G2dGetUnpackedCellBank(f.data(), &c));
  EXPECT_EQ(QVS_G2dGetCellDataByIdx(c, 0), nullptr);
  EXPECT_EQ(c->pVramTransferData, nullptr);
  G2dMultiCellDataBank *m;
  ASSERT_TRUE(QVS_G2dGetUnpackedMultiCellBank(f.data(), &m));
  EXPECT_EQ(QVS_G2dGetMultiCellDataByIdx(m, 0), nullptr);
}

TEST_F(G2dUnpack, MultiCellBankNodes) {
  File f = Build({Mcbk({{1, {{0, 1, 2, 0}}}, {2, {{3, -4, 5, 0x0101}, {1, 6, 7, 0x0200}}}})});
  G2dMultiCellDataBank *m;
  ASSERT_TRUE(QVS_G2dGetUnpackedMultiCellBank(f.data(), &m));
  const G2dMultiCellData *mc = QVS_G2dGetMultiCellDataByIdx(m, 1);
  ASSERT_NE(mc, nullptr);
  EXPECT_EQ(mc->numNodes, 2);
  EXPECT_EQ(mc->numCellAnim, 2);
  EXPECT_EQ(mc->pHierDataArray[0].posX, -4);
  EXPECT_EQ(mc->pHierDataArray[1].nodeAttr, 0x0200);
  // The nodes of all multi cells lie in one array, and the first cell's nodes begin it.
  EXPECT_EQ(m->pHierarchyDataArray, QVS_G2dGetMultiCellDataByIdx(m, 0)->pHierDataArray);
}

TEST_F(G2dUnpack, TheSameFileAndKindReuseOneAddress) {
  File f = Build({Char(1, 1, 3, 0, std::vector<u8>(32))});
  G2dCharacterData *a, *b;
  QVS_G2dGetUnpackedCharacterData(f.data(), &a);
  // Offset 24 is the first byte of the block's data, after 16 bytes of file header and 8 of block
  // header.
  f.bytes()[24] = 9;  // height: a rebuild shows the file's current bytes
  QVS_G2dGetUnpackedCharacterData(f.data(), &b);
  // A second call fills the same record anew, so the pointer from the first call now shows the new
  // height too.
  EXPECT_EQ(a, b);
  EXPECT_EQ(b->H, 9);
  EXPECT_EQ(WIN_G2dNumUnpacked(), 1u);
}

TEST_F(G2dUnpack, ABiggerRebuildTakesASecondEntryAndTheFirstFitWins) {
  File x = Build({Pltt(3, 0, std::vector<u8>(32))});
  File y = Build({Cebk({{0, {{1, 2, 3}}}, {0, {{4, 5, 6}}}})});
  // Changing this count in place makes one file need a smaller or a larger record from call to
  // call.
  u8 *numCells = y.bytes() + 24;
  G2dPaletteData *p;
  QVS_G2dGetUnpackedPaletteData(x.data(), &p);
  G2dCellDataBank *small, *big, *again;
  *numCells = 1;
  QVS_G2dGetUnpackedCellBank(y.data(), &small);
  *numCells = 2;
  // Two cells do not fit the record made for one. A second entry is added and the first is kept,
  // so pointers to it stay good.
  QVS_G2dGetUnpackedCellBank(y.data(), &big);
  EXPECT_NE(small, big);
  // The palette, the small cell bank and the big one.
  EXPECT_EQ(WIN_G2dNumUnpacked(), 3u);
  *numCells = 1;
  QVS_G2dGetUnpackedCellBank(y.data(), &again);
  EXPECT_EQ(again, small);  // the first entry that fits
  // Dropping the palette moves the last entry (the big one) to the front.
  WIN_G2dFreeUnpacked(x.bytes(), x.bytes() + x.size);
  // One cell fits either record, so the result shows the search order: palette, small, big has
  // become big, small.
  QVS_G2dGetUnpackedCellBank(y.data(), &again);
  EXPECT_EQ(again, big);
  EXPECT_EQ(again->numCells, 1);
  // Both entries of this file go in one call.
  WIN_G2dFreeUnpacked(y.bytes(), y.bytes() + y.size);
  EXPECT_EQ(WIN_G2dNumUnpacked(), 0u);
  QVS_G2dGetUnpackedCellBank(y.data(), &again);
  EXPECT_EQ(WIN_G2dNumUnpacked(), 1u);
}

TEST_F(G2dUnpack, FreedRecordsStayReadableFor64Releases) {
  File f = Build({Char(3, 1, 3, 0, std::vector<u8>(32))});
  G2dCharacterData *c;
  QVS_G2dGetUnpackedCharacterData(f.data(), &c);
  // The vector moves its files as it grows. The release further down finds the entries only
  // because a moved File keeps its buffer's address.
  std::vector<File> others;
  // Together with the release of f itself, which comes first, this makes 64 releases.
  for (int i = 0; i < 63; i++) {
    others.push_back(Build({Char(1, 1, 3, 0, std::vector<u8>(32))}));
    G2dCharacterData *o;
    QVS_G2dGetUnpackedCharacterData(others.back().data(), &o);
  }
  WIN_G2dFreeUnpacked(f.bytes(), f.bytes() + f.size);
  EXPECT_EQ(WIN_G2dNumUnpacked(), 63u);
  for (File &o : others) WIN_G2dFreeUnpacked(o.bytes(), o.bytes() + o.size);
  EXPECT_EQ(WIN_G2dNumUnpacked(), 0u);
  EXPECT_EQ(c->H, 3);  // 63 further releases: still in the ring
}

TEST_F(G2dUnpack, FreeDropsOnlyEntriesInsideTheRange) {
  File f = Build({Char(1, 1, 3, 0, std::vector<u8>(32)), Pltt(3, 0, std::vector<u8>(32))});
  File g = Build({Char(1, 1, 3, 0, std::vector<u8>(32))});
  G2dCharacterData *c;
  G2dPaletteData *p;
  QVS_G2dGetUnpackedCharacterData(f.data(), &c);
  QVS_G2dGetUnpackedPaletteData(f.data(), &p);
  QVS_G2dGetUnpackedCharacterData(g.data(), &c);
  // One byte is enough: an entry is matched by the start of its file, so both records of f go and
  // only the one of g is left.
  WIN_G2dFreeUnpacked(f.bytes(), f.bytes() + 1);
  EXPECT_EQ(WIN_G2dNumUnpacked(), 1u);
  WIN_G2dFreeUnpacked(g.bytes() + 1, g.bytes() + g.size);  // the file's start lies outside
  EXPECT_EQ(WIN_G2dNumUnpacked(), 1u);
}

TEST_F(G2dUnpack, CacheGrowsPastItsFirstCapacity) {
  std::vector<File> files;
  // All files stay alive together, so every one has its own address and needs its own entry.
  for (int i = 0; i < 1030; i++) files.push_back(Build({Pltt(3, 0, std::vector<u8>(32))}));
  for (File &f : files) {
    G2dPaletteData *p;
    ASSERT_TRUE(QVS_G2dGetUnpackedPaletteData(f.data(), &p));
  }
  EXPECT_EQ(WIN_G2dNumUnpacked(), 1030u);
  WIN_G2dResetUnpacked();
  EXPECT_EQ(WIN_G2dNumUnpacked(), 0u);
}

TEST_F(G2dUnpack, FontVersionsAndChains) {
  for (u16 v : {0x0100, 0x0101, 0x0102}) {
    SCOPED_TRACE(v);
    // Built anew for each version, because unpacking can change the file's bytes.
    File f = Font(v);
    G2dFontInfo *fi;
    ASSERT_TRUE(QVSi_G2dGetUnpackedFont(f.data(), &fi));
    EXPECT_EQ(fi->lineFeed, 18);
    EXPECT_EQ(fi->defaultWidth[2], 4);
    EXPECT_EQ((u8 *)fi->pGlyph, f.bytes() + 52);
    // Version 0x0100 has this byte cleared in the file itself, while the later versions keep it.
    // Byte 6 beside it stays in all three, so the change is one byte wide.
    EXPECT_EQ(f.bytes()[52 + 7], v == 0x0100 ? 0 : 0xA7);
    EXPECT_EQ(f.bytes()[52 + 6], 0xA6);
    ASSERT_NE(fi->pWidth, nullptr);
    EXPECT_EQ(fi->pWidth->indexEnd, 1);
    EXPECT_EQ(fi->pWidth->widthTable[0], 9);
    // The chain's file offsets have become host pointers, and the last width block ends the chain
    // with null.
    ASSERT_NE(fi->pWidth->pNext, nullptr);
    EXPECT_EQ(fi->pWidth->pNext->widthTable[3], 2);
    EXPECT_EQ(fi->pWidth->pNext->pNext, nullptr);
    ASSERT_NE(fi->pMap, nullptr);
    EXPECT_EQ(fi->pMap->ccodeEnd, 0x7E);
    EXPECT_EQ(fi->pMap->mapInfo[1], 0x12);
    EXPECT_EQ(fi->pMap->pNext, nullptr);
  }
}

TEST_F(G2dUnpack, AFontFailingTheVersionRuleSaysWhyThenStops) {
  // One case has a bad version with the accepted signature, the other an accepted version with a
  // bad signature, so each half of the rule is tested alone.
  struct Case {
    u16 version;
    u32 signature;
  } cases[] = {{0x00FF, 0x56465452}, {0x0102, 0x12345678}};
  for (const Case &c : cases) {
    File f = Font(c.version, c.signature);
    G2dFontInfo *fi;
    CaptureStderr();
    // The wrapped OS_Terminate throws, so the test program survives the stop and can read what was
    // printed before it.
    EXPECT_THROW(QVSi_G2dGetUnpackedFont(f.data(), &fi), g2dtest::Terminated);
    std::string err = CapturedStderr();
    // Searching backwards from position 0 can match only at the start, so this checks the line's
    // prefix.
    EXPECT_EQ(err.rfind("qzport: 2D resources: ", 0), 0u) << err;
    char sig[16];
    std::snprintf(sig, sizeof sig, "0x%08X", c.signature);
    EXPECT_NE(err.find(sig), std::string::npos) << err;
  }
  // The lock was given back before the stop.
  File ok = Build({Char(1, 1, 3, 0, std::vector<u8>(32))});
  G2dCharacterData *c;
  // If the exception had left the lock held, this call would not get past it.
  EXPECT_TRUE(QVS_G2dGetUnpackedCharacterData(ok.data(), &c));
}

TEST_F(G2dUnpack, AValidFontWithoutItsBlockGivesFalse) {
  File f = Build({Char(1, 1, 3, 0, std::vector<u8>(32))}, 0x56465452, 0x0102);
  G2dFontInfo *fi = (G2dFontInfo *)1;
  // The signature and version pass, so the absent font block is an ordinary failure with a null
  // result and not a stop.
  EXPECT_FALSE(QVSi_G2dGetUnpackedFont(f.data(), &fi));
  EXPECT_EQ(fi, nullptr);
}

// Run under ThreadSanitizer too: one thread unpacks while another frees.
TEST_F(G2dUnpack, UnpackAgainstFreeOnTwoThreads) {
  // Declared before the thread, which reads the files through a reference and has to be joined
  // before they are destroyed.
  std::vector<File> files;
  for (int i = 0; i < 64; i++) files.push_back(Build({Abnk({{0, 2, 0, {{Idx(1), 1}}}})}));
  std::atomic<bool> stop{false};
  std::thread freer([&] {
    while (!stop.load())
      for (File &f : files) WIN_G2dFreeUnpacked(f.bytes(), f.bytes() + f.size);
  });
  for (int round = 0; round < 200; round++)
    for (File &f : files) {
      G2dAnimBank *a;
      // Only the result is checked. The other thread may release the record at once, so its
      // contents are left alone here.
      ASSERT_TRUE(QVS_G2dGetUnpackedAnimBank(f.data(), &a));
      (void)WIN_G2dNumUnpacked();
    }
  // The flag has to be set before the join, since the other thread loops until it sees it.
  stop = true;
  freer.join();
}

}  // namespace

namespace {

// Records read within their block, blocks within the file's recorded
// length: a damaged file unpacks to nothing, and one line says which.
class G2dUnpackBounds : public G2dUnpack {
 protected:
  void TearDown() override {
    // The length is recorded under the file's address, so it has to go before the buffer is freed
    // and the address used again.
    QVS_ResForgetRange(f_.data(), f_.bytes() + f_.size);
    G2dUnpack::TearDown();
  }
  void Load(File f) {
    // The file is moved into the fixture first, so that the length is recorded for the copy the
    // test goes on to use.
    f_ = std::move(f);
    QVS_ResSetLength(f_.data(), (u32)f_.size, "res.bin");
  }
  File f_;
};

// Copies bytes rather than storing through a cast pointer, so the offset needs no alignment.
void Put32(u8 *f, size_t at, u32 v) { std::memcpy(f + at, &v, 4); }
void Put16(u8 *f, size_t at, u16 v) { std::memcpy(f + at, &v, 2); }

constexpr size_t kData = 24;  // the first block's data: after the 16-byte header and its own 8

// One cell with one object, so the tests can damage single fields at known offsets from kData.
File Cells() {
  CellBankOpts o;
  o.userAttrs = {{7}};
  return Build({Cebk({{0, {{1, 2, 3}}}}, o)});
}
File Anims() { return Build({Abnk({{1, 0, 0, {{Idx(0), 4}}}})}); }
BOOL UnpackCells(void *f) {
  G2dCellDataBank *b = (G2dCellDataBank *)1;
  // Starting from 1 shows that the call sets the pointer in both outcomes: a record with TRUE and
  // null with FALSE.
  const BOOL ok = QVS_G2dGetUnpackedCellBank(f, &b);
  EXPECT_EQ(ok != 0, b != nullptr);
  return ok;
}
BOOL UnpackAnims(void *f) {
  G2dAnimBank *b = (G2dAnimBank *)1;
  const BOOL ok = QVS_G2dGetUnpackedAnimBank(f, &b);
  EXPECT_EQ(ok != 0, b != nullptr);
  return ok;
}
BOOL UnpackFont(void *f) {
  G2dFontInfo *i = (G2dFontInfo *)1;
  const BOOL ok = QVSi_G2dGetUnpackedFont(f, &i);
  EXPECT_EQ(ok != 0, i != nullptr);
  return ok;
}

TEST_F(G2dUnpackBounds, AnOffsetOrCountOutsideItsBlockOrFileUnpacksNothing) {
  // Each case names a builder for a good file, one change to its bytes, the unpacking to try and
  // the line it has to print.
  struct Case {
    const char *name;
    File (*file)();
    std::function<void(u8 *)> damage;
    BOOL (*unpack)(void *);
    const char *line;
  };
  const char *cebk = "its CEBK block's offsets or counts run outside it; not unpacked";
  const char *abnk = "its ABNK block's offsets or counts run outside it; not unpacked";
  const char *finf = "its FINF block's offsets or counts run outside it; not unpacked";
  const Case cases[] = {
      {"cell array offset", Cells, [](u8 *f) { Put32(f, kData + 4, 0x1000); }, UnpackCells, cebk},
      {"number of cells", Cells, [](u8 *f) { Put16(f, kData, 0xFFFF); }, UnpackCells, cebk},
      {"cell attribute offset", Cells, [](u8 *f) { Put32(f, kData + 20, 0x1000); }, UnpackCells, cebk},
      {"sequence offset", Anims, [](u8 *f) { Put32(f, kData + 4, 0x1000); }, UnpackAnims, abnk},
      {"frame offset", Anims, [](u8 *f) { Put32(f, kData + 8, 0x7FFFFFFF); }, UnpackAnims, abnk},
      {"number of sequences", Anims, [](u8 *f) { Put16(f, kData, 0x8000); }, UnpackAnims, abnk},
      {"block size", Cells, [](u8 *f) { Put32(f, 16 + 4, 0x1000); }, UnpackCells,
       "its CEBK block runs past its end"},
      {"first block offset", Cells, [](u8 *f) { Put16(f, 12, 0xFFFF); }, UnpackCells,
       "its blocks run past its end"},
      // The font's first width block (data at 76) and its enclosing size word.
      {"width block size", [] { return Font(0x0102); }, [](u8 *f) { Put32(f, 76 - 4, 0x1000); },
       UnpackFont, finf},
      {"width chain loop", [] { return Font(0x0102); }, [](u8 *f) { Put32(f, 96 + 4, 96); }, UnpackFont,
       finf},
      {"width chain offset", [] { return Font(0x0102); }, [](u8 *f) { Put32(f, 76 + 4, 0xFFFFFF00); },
       UnpackFont, finf},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.file());
    // The file must unpack before the damage, so the later failure comes from the damage alone.
    // This also leaves a cached record, which must not be handed out for the damaged file.
    ASSERT_TRUE(c.unpack(f_.data()));
    c.damage(f_.bytes());
    CaptureStdout();
    EXPECT_FALSE(c.unpack(f_.data()));
    EXPECT_FALSE(c.unpack(f_.data()));  // said once
    // The whole output is compared, so a second line from the second call would fail here.
    EXPECT_EQ(CapturedStdout(), "qzport: 2D file res.bin (" + std::to_string(f_.size) + " bytes): " + c.line + "\n");
    // The next turn of the loop replaces f_, so the length recorded for this buffer has to go
    // while its address is still known.
    QVS_ResForgetRange(f_.data(), f_.bytes() + f_.size);
  }
}

// A file its loader gave no length for is bounded by its header's size
// word; a word of 0 bounds nothing.
TEST_F(G2dUnpackBounds, AFileNobodyRecordedIsBoundedByItsHeaderSizeWord) {
  File f = Cells();
  // Offset 8 of the file header is the size word. No length is recorded for this file, so the word
  // is its only bound.
  std::memcpy(f.bytes() + 8, &f.size, 4);
  EXPECT_TRUE(UnpackCells(f.data()));
  const u32 shorter = 20;  // the block's header ends at 24
  std::memcpy(f.bytes() + 8, &shorter, 4);
  CaptureStdout();
  EXPECT_FALSE(UnpackCells(f.data()));
  // Only part of the line is compared, because no name was recorded for this file.
  EXPECT_NE(CapturedStdout().find("(20 bytes): its blocks run past its end"), std::string::npos);
}

}  // namespace
