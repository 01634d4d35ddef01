// Strings, packed strings, control commands and the message files of the
// kit's message archive, with damaged files reading empty.
#include <cstring>
#include <vector>

#include "base/qz_sanitize.h"
#include "testsupport/capture.h"
#include "m2_test.h"
#include "romfix/romfix.h"
#include "m2/msgdata.h"
#include "m2/strbuf.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// A path's position here is the archive number the tests pass: 2 is the archive copied from the
// kit, 0 the damaged one that a test writes itself.
const char *const kPaths[] = {"a/0/0/0", "a/0/0/1", "a/0/0/2"};

// Goes by the stored length, so the terminator is left out; Ascii leaves it out too, and the two
// can be compared directly.
std::vector<u16> Chars(const QJL_StrBuf *b) { return std::vector<u16>(b->chars, b->chars + b->length); }
std::vector<u16> Ascii(const char *s) { return std::vector<u16>(s, s + std::strlen(s)); }

class Strings : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
  }
  // The capacity must count the terminator as well: "xy" needs at least 3.
  QJL_StrBuf *Make(u32 capacity, const char *text) {
    QJL_StrBuf *b = QJL_StrBufCreate(capacity, 0);
    std::vector<u16> t = Ascii(text);
    // The load gets a bare pointer without a length, so the text has to carry its own end.
    t.push_back(CHAR_EOM);
    QJL_StrBufLoadString(b, t.data());
    return b;
  }
};

TEST_F(Strings, CapacitiesBoundEveryCopy) {
  QJL_StrBuf *one = QJL_StrBufCreate(1, 0);
  // The single place of a capacity of 1 belongs to the terminator, so even one character is
  // refused.
  QJL_StrBufAppend(one, 'A');
  EXPECT_EQ(one->length, 0);
  QJL_StrBuf *src = Make(8, "ABCDE");
  QJL_StrBufLoadString(one, src->chars);
  EXPECT_EQ(one->length, 0);
  EXPECT_EQ(one->chars[0], CHAR_EOM);
  QJL_StrBuf *five = Make(5, "xy");
  QJL_StrBufCopy(five, src);  // length 5 = capacity: unchanged
  EXPECT_EQ(Chars(five), Ascii("xy"));
  // Six is the smallest capacity that takes the five letters and their terminator.
  QJL_StrBuf *six = QJL_StrBufCreate(6, 0);
  QJL_StrBufCopy(six, src);
  EXPECT_EQ(Chars(six), Ascii("ABCDE"));
  EXPECT_TRUE(QJL_StrBufCmp(six, src));
  QJL_StrBufConcat(six, five);  // 5 + 2 + 1 > 6
  EXPECT_EQ(six->length, 5);
  QJL_StrBuf *clone = QJL_StrBufClone(src, 0);
  // A clone is sized from the text, 5 + 1 = 6, and not from the source's capacity of 8.
  EXPECT_EQ(clone->capacity, 6);
  QJL_StrBufInsertTerminator(clone, 2);
  EXPECT_EQ(Chars(clone), Ascii("AB"));
  QJL_StrBufInsertTerminator(clone, 2);  // not below the length: nothing
  EXPECT_EQ(clone->length, 2);
}

TEST_F(Strings, FixedFieldsKeepTheirTerminator) {
  u16 field[8];
  // No place holds a terminator, so the load has to put one over the last character: 8 places give
  // a length of 7.
  for (u16 &c : field) c = 'N';
  QJL_StrBuf *b = QJL_StrBufCreate(10, 0);
  QJL_StrBufLoadFixedString(b, field, 8);
  EXPECT_EQ(b->length, 7);
  EXPECT_EQ(b->chars[7], CHAR_EOM);
  QJL_StrBuf *small = QJL_StrBufCreate(4, 0);
  QJL_StrBufLoadFixedString(small, field, 8);  // capacity below count: nothing
  EXPECT_EQ(small->length, 0);
  // Ones differ from the terminator, so a place that was not written would show.
  u16 out[4] = {1, 1, 1, 1};
  u16 shortSrc[] = {'a', CHAR_EOM};
  // The source comes first and the destination second.
  wcharsncpy(shortSrc, out, 4);
  EXPECT_EQ(out[1], CHAR_EOM);
  EXPECT_EQ(out[3], CHAR_EOM);  // always the last place too
  EXPECT_TRUE(wcharscmp(out, shortSrc));
  // The buffer holds seven characters but the field has 4 places: three are stored and the last
  // takes the terminator.
  QJL_StrBufStoreString(b, out, 4);
  EXPECT_EQ(out[2], 'N');
  EXPECT_EQ(out[3], CHAR_EOM);
  u16 raw[] = {'p', 'q', CHAR_EOM};
  // The count of 3 includes the terminator, so the length becomes 2.
  QJL_StrBufCopyString(small, raw, 3);
  EXPECT_EQ(Chars(small), Ascii("pq"));
  QJL_StrBufCopyString(small, raw, 5);  // more than the capacity
  EXPECT_EQ(small->length, 2);
}

TEST_F(Strings, AccentBlindComparisonAndASecondFree) {
  QJL_StrBuf *a = QJL_StrBufCreate(8, 0), *b = QJL_StrBufCreate(8, 0);
  for (u16 c : {0xE9, 0x4C, 0x100}) QJL_StrBufAppend(a, c);  // é L
  for (u16 c : {0x45, 0x6C, 0x100}) QJL_StrBufAppend(b, c);  // E l
  // Case is dropped along with accents: é matches E and L matches l, while 0x100 is the same on
  // both sides.
  EXPECT_TRUE(QJL_StrBufCmpIgnoreAccents(a, b));
  EXPECT_FALSE(QJL_StrBufCmp(a, b));
  // A longer string is unequal even when everything before its extra character matches.
  QJL_StrBufAppend(b, 'x');
  EXPECT_FALSE(QJL_StrBufCmpIgnoreAccents(a, b));
  EXPECT_EQ(QJL_StrCharRemoveAccents(0xC6), 0xC6);  // none in the table
  EXPECT_EQ(QJL_StrCharRemoveAccents(0x1E9), 0x1E9);
  // Taken before the first free, so a final count of one less shows that the second free released
  // nothing.
  u32 before = QJL_HeapGetAllocationCount(0);
  QJL_StrBufFree(a);
  QzOpen(a, &a->checkWord + 1);  // the second free reads the check word the first left
  EXPECT_FALSE(QJL_StrBufIsValid(a));
  QJL_StrBufFree(a);  // the check word is gone: nothing
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), before - 1);
}

// Packs 9-bit codes after the mark, least significant bit first.
QJL_StrBuf *Packed(const std::vector<u32> &codes) {
  // The bits are rounded up to whole words, with one zero word to spare: 7 codes are 63 bits, (63
  // + 15) / 16 = 4, plus 1 makes 5.
  std::vector<u16> words((codes.size() * 9 + 15) / 16 + 1, 0);
  // Code k starts at bit 9k and may cross into the next word: code 1 puts 7 bits in word 0 and 2
  // in word 1.
  for (size_t k = 0; k < codes.size(); k++)
    for (u32 bit = 0; bit < 9; bit++)
      if (codes[k] >> bit & 1) words[(k * 9 + bit) / 16] |= (u16)(1u << ((k * 9 + bit) % 16));
  // The two extra places are for the mark and the terminator.
  QJL_StrBuf *b = QJL_StrBufCreate((u32)words.size() + 2, 0);
  QJL_StrBufAppend(b, CHAR_PACKED);
  for (u16 w : words) QJL_StrBufAppend(b, w);
  return b;
}

TEST_F(Strings, PackedStringsDecodeNineBitCodes) {
  QJL_StrBuf *dst = QJL_StrBufCreate(16, 0);
  // Codes such as 'H' stand for themselves, 0x101 becomes 0x3011 and 0x132 becomes a question
  // mark. 0x1FF ends the text, so X and Y are not read.
  QJL_StrBufUncompress(dst, Packed({'H', 0x101, 0x132, 'i', 0x1FF, 'X', 'Y'}));
  EXPECT_EQ(Chars(dst), (std::vector<u16>{'H', 0x3011, 0x3F, 'i'}));
  QJL_StrBuf *empty = QJL_StrBufCreate(4, 0);
  empty->chars[0] = CHAR_PACKED;  // length 0 is never packed
  QJL_StrBufUncompress(dst, empty);
  EXPECT_EQ(dst->length, 4);
  QJL_StrBuf *plain = Make(4, "ok");
  // Text without the mark is appended as it is, after what the destination already holds: 4 + 2 =
  // 6.
  QJL_StrBufUncompress(dst, plain);
  EXPECT_EQ(dst->length, 6);
}

TEST_F(Strings, ControlCommandsAndWordSetPlaceholders) {
  QJL_StrBuf *b = QJL_StrBufCreate(40, 0);
  // The first parameter of a word set command is its slot, so slot3 names slot 3 and carries 7 as
  // a second parameter. The colour command's parameter is no slot.
  u16 slot0[] = {0}, slot3[] = {3, 7}, colour[] = {1};
  QJL_StrBufAppend(b, 'a');
  QJL_StrCmdBuild(b, 1, 0, 1, slot0);
  QJL_StrBufAppend(b, CHAR_CR);
  QJL_StrCmdBuild(b, 0xFF, 0, 1, colour);
  QJL_StrBufAppend(b, CHAR_CR);
  QJL_StrCmdBuild(b, 2, 5, 2, slot3);
  // The command of category 0xFF is not counted, which leaves the first and the last.
  EXPECT_EQ(QJL_StrCmdGetWordSetCommandCount(b), 2u);
  // Two line breaks stand before the command for slot 3. A slot that isn't found also gives 0, the
  // same answer as a slot on the first line.
  EXPECT_EQ(QJL_StrCmdCountLinesUntilWordSetIndex(b, 3), 2);
  EXPECT_EQ(QJL_StrCmdCountLinesUntilWordSetIndex(b, 9), 0);
  const u16 *cmd = b->chars + 1;
  EXPECT_EQ(QJL_StrCmdGetCommandCategory(cmd), 1u);
  // A command takes three places plus its parameters, so one parameter makes 4. The commands
  // therefore start at 1, 6 and 11, with a line break at 5 and 10.
  EXPECT_EQ(QJL_StrCmdSkipCommand(cmd), cmd + 4);
  // The first place holds 'a', which is no command: the category reads 255 and skipping doesn't
  // move the pointer.
  EXPECT_EQ(QJL_StrCmdGetCommandCategory(b->chars), 255u);
  EXPECT_EQ(QJL_StrCmdSkipCommand(b->chars), b->chars);
  EXPECT_EQ(QJL_WordSetGetCommandParameter(b->chars + 11, 1), 7);
  EXPECT_EQ(QJL_StrCmdGetCommandIndex(b->chars + 11), 5u);
}

class Messages : public Strings {
 protected:
  void SetUp() override {
    Strings::SetUp();
    std::filesystem::create_directories("a/0/0");
    std::filesystem::copy_file(m2test::Kit("/game/KXCO/a/0/0/2"), "a/0/0/2");
    QJL_ArcSysInit(kPaths, 3);
  }
};

TEST_F(Messages, BothModesDecodeInTheChosenLanguage) {
  for (u32 mode : {MSG_LOAD_STREAMED, MSG_LOAD_PRELOADED}) {
    // The default language outlives a message file, so each pass has to undo the 1 that the pass
    // before it set.
    QJL_MsgDataSetDefaultLangID(0);
    QJL_MsgData *m = QJL_MsgSysLoadData(mode, 2, 0, 0);
    EXPECT_EQ(QJL_MsgDataGetLineCount(m), 5u);
    QJL_StrBuf *b = QJL_MsgDataLoadStrbufNew(m, 0);
    EXPECT_EQ(Chars(b), Ascii("Hello")) << mode;
    QJL_MsgDataLoadStrbuf(m, 1, b);
    EXPECT_EQ(Chars(b), (std::vector<u16>{'H', CHAR_CR, 'I'}));
    QJL_MsgDataLoadStrbuf(m, 2, b);  // only the terminator
    EXPECT_EQ(b->length, 0);
    QJL_MsgDataSetDefaultLangID(1);  // the second read comes from the other block
    QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(m, 0);
    EXPECT_EQ(Chars(s), Ascii("Salut")) << mode;
    QJL_MsgDataLoadStrbuf(m, 9, s);  // past the count
    EXPECT_EQ(s->length, 0);
    QJL_StrBuf *small = QJL_StrBufCreate(3, 0);
    QJL_MsgDataLoadStrbuf(m, 0, small);  // too small: left empty
    EXPECT_EQ(small->length, 0);
    u16 raw[11];
    // Ten digits and the terminator fill the 11 places exactly.
    QJL_MsgDataLoadRawStr(m, 4, raw, 11);
    EXPECT_EQ(std::vector<u16>(raw, raw + 10), Ascii("9876543210"));
    EXPECT_EQ(raw[10], CHAR_EOM);
    QJL_MsgDataFree(m);
    // One language: a default of 1 reads language 0.
    QJL_MsgData *one = QJL_MsgSysLoadData(mode, 2, 1, 0);
    QJL_StrBuf *o = QJL_MsgDataLoadStrbufNew(one, 1);
    EXPECT_EQ(Chars(o), Ascii("One"));
    QJL_MsgDataFree(one);
  }
  // Puts the shared default back for the cases that run after this one.
  QJL_MsgDataSetDefaultLangID(0);
}

TEST_F(Messages, EqualTextsAreStoredDifferently) {
  std::vector<u8> file(QJL_ArcSysGetDataLength(2, 0));
  QJL_ArcSysRead(file.data(), 2, 0);
  QJL_MsgData *m = QJL_MsgDataCreateFromHandle(file.data(), 0);
  const u8 *block = m->block;
  u32 at0, at3;
  std::memcpy(&at0, block + 4, 4);
  // Entries of 8 bytes follow a 4-byte head, and each begins with its text's offset from the
  // block. Entry 3 is therefore at 4 + 3 * 8 = 28.
  std::memcpy(&at3, block + 4 + 24, 4);
  // Ten bytes are the five stored characters. They differ although both entries decode to the same
  // text, so stored bytes can't stand in for a comparison of decoded strings.
  EXPECT_NE(std::memcmp(block + at0, block + at3, 10), 0);
  QJL_StrBuf *a = QJL_MsgDataLoadStrbufNew(m, 0), *b = QJL_MsgDataLoadStrbufNew(m, 3);
  EXPECT_TRUE(QJL_StrBufCmp(a, b));
  QJL_MsgDataFree(m);
}

TEST_F(Messages, DamagedFilesReadEmptyAndAreNamedOnce) {
  std::vector<u8> good(QJL_ArcSysGetDataLength(2, 0));
  QJL_ArcSysRead(good.data(), 2, 0);
  std::vector<u8> pastEnd = good;
  romfix::Put32(pastEnd, 12 + 0, 0x7000);  // language 0's block far past the end
  std::vector<u8> longText = good;
  u32 block;
  std::memcpy(&block, good.data() + 12, 4);
  // Past the 4-byte head and entry 0's 4-byte offset comes its length, whose low byte is raised
  // here.
  longText[block + 8] = 0xFF;  // message 0 claims 255 characters
  // Six bytes end before the block offset at byte 12.
  romfix::Bytes truncated(good.begin(), good.begin() + 6);
  ASSERT_TRUE(romfix::WriteFile("a/0/0/0", romfix::Varc({pastEnd, longText, truncated})));
  CaptureStderr();
  // Members 0 to 2 are the three damaged files in the order they were written; 7 is past the end
  // of the archive.
  for (u32 member : {0u, 1u, 2u, 7u})
    for (u32 mode : {MSG_LOAD_STREAMED, MSG_LOAD_PRELOADED}) {
      QJL_MsgData *m = QJL_MsgSysLoadData(mode, 0, member, 0);
      QJL_StrBuf *b = QJL_MsgDataLoadStrbufNew(m, 0);
      EXPECT_EQ(b->length, 0) << member << " " << mode;
      QJL_MsgDataLoadStrbuf(m, 0, b);
      u16 raw[4] = {1, 1, 1, 1};
      QJL_MsgDataLoadRawStr(m, 0, raw, 4);
      EXPECT_EQ(raw[0], CHAR_EOM);
      // Only message 0's length was changed, so message 1 still gives its three characters: H, a
      // line break and I.
      if (member == 1) {
        QJL_StrBuf *other = QJL_MsgDataLoadStrbufNew(m, 1);  // its other messages still read
        EXPECT_EQ(other->length, 3);
      }
      QJL_MsgDataFree(m);
    }
  std::string err = CapturedStderr();
  EXPECT_NE(err.find("message file 1 of archive 0: a text runs past its end"), std::string::npos) << err;
  size_t lines = 0;
  for (size_t at = err.find("message file 1 of archive 0"); at != std::string::npos;
       at = err.find("message file 1 of archive 0", at + 1))
    lines++;
  // Message 0 is read three times in each opening, yet reported once. The two modes make two
  // openings, hence 2 lines and not 6.
  EXPECT_EQ(lines, 2u) << err;  // once for each opening
}

} // namespace
