// Aligned printing, fractions centred on their separator, and the prefix
// search over a message file.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "m2_test.h"
#include "m2_text.h"
#include "romfix/romfix.h"
#include "m2/print_align.h"
#include "m2/wordset.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// The printing tests draw the same text twice, once through the aligned or fraction call and once
// through PrintWindow_Print at coordinates worked out in the test, then compare the pixels of the
// two windows. FractionArchives installs the archive table, so it has to run before a font is
// created. Prints only queue up; Drawn runs the queue until it is empty and copies the pixels out.
// The prefix search needs none of this and reads a message file built in memory.
class PrintAlign : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    m2test::TextLayerZero();
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
  }
  void TearDown() override {
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
    M2Test::TearDown();
  }
  // Archive 2 holds the fraction messages at 266; archive 23 the kit's font.
  void FractionArchives(const std::vector<u16> &separator) {
    // 267 members make index 266 the last one; those before it stay empty.
    std::vector<romfix::Bytes> members(267);
    const std::vector<u16> number = {CHAR_CMD, 0x0100, 1, 0};
    members[266] = romfix::MessageFile({{separator, number, number}});
    std::filesystem::create_directories("a/0/0");
    std::filesystem::create_directories("a/0/2");
    ASSERT_TRUE(romfix::WriteFile("a/0/0/2", romfix::Varc(members)));
    // Without options copy_file fails if the target exists, so this works once per test directory.
    std::filesystem::copy_file(m2test::Kit("/game/KXCO/a/0/2/3"), "a/0/2/3");
    // Static, so the table is still valid after this function returns, while the font is loaded.
    static const char *paths[24];
    for (u32 i = 0; i < 24; i++) paths[i] = i == 23 ? "a/0/2/3" : i == 2 ? "a/0/0/2" : "a/0/0/0";
    QJL_ArcSysInit(paths, 24);
  }
  QJL_StrBuf *Text(const std::vector<u16> &chars) {
    // The extra room keeps the size above zero for an empty text too. The caller frees the buffer.
    QJL_StrBuf *b = QJL_StrBufCreate((u32)chars.size() + 2, 0);
    for (u16 c : chars) QJL_StrBufAppend(b, c);
    return b;
  }
  std::vector<u8> Drawn(PrintQueue *q, BmpWin *w) {
    while (!PrintQueue_IsEmpty(q)) PrintQueue_Main(q);
    const QJL_Bitmap *b = w->bitmap;
    // Two pixels share a byte, hence the half: 128 by 16 pixels give 1024 bytes.
    std::vector<u8> v(b->pixels, b->pixels + b->width * b->height / 2);
    // Two blank windows would compare equal and pass, so blank pixels fail here.
    EXPECT_NE(std::vector<u8>(v.size(), 0), v) << "something is drawn";
    return v;
  }
};

TEST_F(PrintAlign, AlignsOnX) {
  FractionArchives({'/'});
  QJL_Font *font = QJL_FontCreate(23, 0, FONT_CACHED, FALSE, 0);
  PrintQueue *q = PrintQueue_CreateDefault(0);
  BmpWin *a = BmpWin_CreateDynamic(0, 0, 0, 16, 2, 0, FALSE);
  BmpWin *b = BmpWin_CreateDynamic(0, 0, 2, 16, 2, 0, FALSE);
  PrintWindow pa, pb;
  PrintWindow_Init(&pa, a);
  PrintWindow_Init(&pb, b);
  QJL_StrBuf *t = Text({'H', 'A', 'H'});  // 6 + 7 + 6 = 19 wide
  const s32 w = (s32)QJL_FontGetBlockWidth(t, font, 0);
  for (u32 align : {ALIGN_LEFT, ALIGN_RIGHT, ALIGN_CENTRE}) {
    // The windows are reused for each alignment, so the previous round's text has to go first.
    std::memset(a->bitmap->pixels, 0, 16 * 16 * 8 / 2);
    std::memset(b->bitmap->pixels, 0, 16 * 16 * 8 / 2);
    PrintStrAligned(&pa, q, 60, 0, t, font, 0x440, align);
    EXPECT_TRUE(pa.pending);
    // With w = 19, right starts at 41 and centre at 60 - 9 = 51; the halving drops the odd pixel.
    const s32 at = align == ALIGN_LEFT ? 60 : align == ALIGN_RIGHT ? 60 - w : 60 - w / 2;
    PrintWindow_Print(&pb, q, at, 0, t, font, 0x440);
    // Both prints share the queue, so whichever call runs first draws both windows.
    EXPECT_EQ(Drawn(q, a), Drawn(q, b)) << "align " << align;
  }
  QJL_StrBufFree(t);
  BmpWin_Free(a);
  BmpWin_Free(b);
  PrintQueue_Free(q);
  QJL_FontFree(font);
}

TEST_F(PrintAlign, FractionCentresOnAnOddSeparator) {
  const std::vector<u16> sep = {'H', 'A'};  // 13 pixels: odd
  FractionArchives(sep);
  QJL_Font *font = QJL_FontCreate(23, 0, FONT_CACHED, FALSE, 0);
  PrintQueue *q = PrintQueue_CreateDefault(0);
  BmpWin *a = BmpWin_CreateDynamic(0, 0, 0, 20, 2, 0, FALSE);
  BmpWin *b = BmpWin_CreateDynamic(0, 0, 2, 20, 2, 0, FALSE);
  PrintWindow pa, pb;
  PrintWindow_Init(&pa, a);
  PrintWindow_Init(&pb, b);
  // Taken after the windows and queue exist, so only what PrintFraction itself leaves behind would
  // show.
  const u32 free = QJL_HeapGetFreeSize(0);
  PrintFraction(&pa, q, font, 80, 0, 0x440, 12, 345, 0);
  EXPECT_EQ(QJL_HeapGetFreeSize(0), free) << "everything opened is freed";

  QJL_StrBuf *s = Text(sep);
  const s32 w = (s32)QJL_FontGetBlockWidth(s, font, 0);
  ASSERT_EQ(w % 2, 1);
  QJL_StrBuf *n = QJL_StrBufCreate(10, 0), *d = QJL_StrBufCreate(10, 0);
  QJL_WordSetFormatNumber(n, 12, 8, NUMBER_LEFT, TRUE);
  QJL_WordSetFormatNumber(d, 345, 8, NUMBER_LEFT, TRUE);
  // For w = 13 the edge is 80 - 6 = 74, the same as 80 - w / 2. The numerator ends at 74 and the
  // denominator starts at 87. An even width would pull the two formulas a pixel apart, hence the
  // odd check above.
  const s32 edge = 80 - (w - 1) / 2;
  PrintWindow_Print(&pb, q, 80 - w / 2, 0, s, font, 0x440);
  PrintWindow_Print(&pb, q, edge - (s32)QJL_FontGetBlockWidth(n, font, 0), 0, n, font, 0x440);
  PrintWindow_Print(&pb, q, edge + w, 0, d, font, 0x440);
  EXPECT_EQ(Drawn(q, a), Drawn(q, b));
  for (QJL_StrBuf *x : {s, n, d}) QJL_StrBufFree(x);
  BmpWin_Free(a);
  BmpWin_Free(b);
  PrintQueue_Free(q);
  QJL_FontFree(font);
}

TEST_F(PrintAlign, SearchesByPrefix) {
  romfix::Bytes image = romfix::MessageFile({{{'A', 'B', 'C'}, {'A'}, {'A', 'B'}, {'B', 'A'}, {'A', 'B', 'A'}}});
  QJL_MsgData *msg = QJL_MsgDataCreateFromHandle(image.data(), 0);
  QJL_MsgData *files[] = {msg};
  MsgSearch *s = MsgSearch_Create(files, 1, 0);
  MsgSearchResult r[4];
  struct Case {
    std::vector<u16> prefix;
    u32 max;
    std::vector<u32> found;
  } cases[] = {
      {{'A', 'B'}, 4, {0, 2, 4}},  // "A" is shorter than the prefix and never matches
      {{'A'}, 2, {0, 1}},          // more matches than room
      {{}, 4, {}},                 // an empty prefix finds nothing
      {{'a'}, 4, {}},              // no case folding
  };
  for (const Case &c : cases) {
    QJL_StrBuf *p = Text(c.prefix);
    // The end of the range, 99, lies well past the five messages, so the search also has to stop
    // at the file's end.
    EXPECT_EQ(MsgSearch_Find(s, 0, 99, p, r, c.max), c.found.size());
    // Slots up to max that got no match must read MSGSEARCH_NONE; this also catches leftovers from
    // the previous case, since r is reused.
    for (u32 i = 0; i < c.max; i++) {
      const bool hit = i < c.found.size();
      EXPECT_EQ(r[i].fileIndex, hit ? 0u : MSGSEARCH_NONE) << i;
      EXPECT_EQ(r[i].msgIndex, hit ? c.found[i] : MSGSEARCH_NONE) << i;
    }
    QJL_StrBufFree(p);
  }
  MsgSearch_Free(s);
  QJL_MsgDataFree(msg);
}

}  // namespace
