// The message banks of the kit's archive 27 in both modes: every entry read
// alike as a new String, into a String and into a sized array; the count's
// edge, banks whose table or texts don't fit the member, a control cut off
// by the end, the name shortcuts and the control walkers.
#include <filesystem>
#include <string>
#include <vector>

#include "e_test.h"
#include "romfix/fmsgfix.h"
#include "romfix/romfix.h"
#include "testsupport/capture.h"
#include "e/heap.h"
#include "e/msg_data.h"
#include "e/string_util.h"
#include "ekit.h"

using namespace QZ_NS;
using Codes = std::vector<u16>;

namespace e_msg_test {

// Message banks are opened in each load mode, read through the three forms (new String, existing
// String, sized array) and compared with the kit's texts or with the exact line on stderr. The
// fixture puts a private copy of the archive where the loader looks, and a test may replace it
// with banks it builds itself. Handles and Strings belong to the test, which must free them before
// TearDown compares heap 0's free size. The control walkers at the end work on plain arrays and
// need no bank.
const u32 kModes[] = {MSGDATA_LOAD_WHOLE, MSGDATA_LOAD_LAZY};

class Banks : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    std::filesystem::create_directories(std::filesystem::path(Path()).parent_path());
    // copy_file makes no directories and fails if the target exists, so the parent is created
    // first and each test must start without an archive there.
    std::filesystem::copy_file(etest::Kit("/game/KXFE/") + Path(), Path());
    // Measured after the base SetUp, so only blocks the test itself leaves behind make the
    // difference.
    free_ = HeapExp_FndGetTotalFreeSize(0);
  }
  void TearDown() override {
    // Compared before the base TearDown, while the heaps are still as the test left them.
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), free_) << "blocks left in heap 0";
    HeapTest::TearDown();
  }
  static std::string Path() { return ekit::ArchivePath(ekit::kMessageArchive); }
  // Archive 27 holding only these banks.
  static void Write(const std::vector<romfix::Bytes> &banks) { ASSERT_TRUE(romfix::WriteFile(Path(), romfix::Varc(banks))); }
  u32 free_ = 0;
};

Codes Text(const String *s) {
  const u16 *c = String_cstr(s);
  // Copies `length` codes, so the end code is not part of what the tests compare.
  return Codes(c, c + s->length);
}

// What each of bank 0's texts reads as: the cut control dropped.
std::vector<Codes> Bank0Reads() {
  std::vector<Codes> texts = ekit::KitBank0();
  // Entry 3 has two codes ahead of its cut control, and only those are read.
  texts[3].resize(2);
  return texts;
}

TEST_F(Banks, BothModesReadEveryEntryAlikeInEveryForm) {
  const std::vector<Codes> expect = Bank0Reads();
  for (u32 mode : kModes) {
    MsgData *m = NewMsgDataFromVarc(mode, ekit::kMessageArchive, 0, 0);
    ASSERT_NE(m, nullptr) << mode;
    EXPECT_EQ(MsgDataGetCount(m), expect.size());
    // One String serves each entry in turn, so a read that appended instead of replacing would
    // show up at the second entry.
    String *into = String_New(16, 0);
    for (u32 i = 0; i < expect.size(); i++) {
      String *s = NewString_ReadMsgData(m, i);
      EXPECT_EQ(Text(s), expect[i]) << "mode " << mode << " entry " << i;
      // Compared with the stored text, not the expected one: entry 3 reads as two codes, yet its
      // capacity still covers the cut control.
      EXPECT_EQ(s->capacity, ekit::KitBank0()[i].size() + 1) << "the entry's length, the end code included";
      String_Delete(s);
      ReadMsgDataIntoString(m, i, into);
      EXPECT_EQ(Text(into), expect[i]) << "mode " << mode << " entry " << i;
      u16 array[16];
      ReadMsgDataIntoU16Array(m, i, array, 16);
      EXPECT_EQ(Codes(array, array + StringLength(array)), expect[i]) << "mode " << mode << " entry " << i;
    }
    String_Delete(into);
    DestroyMsgData(m);
  }
}

TEST_F(Banks, PastTheCountIsReportedAndReadsNothing) {
  for (u32 mode : kModes)
    for (u32 bank : {0u, 1u}) {
      MsgData *m = NewMsgDataFromVarc(mode, ekit::kMessageArchive, bank, 0);
      // Bank 1 is empty, so even entry 0 is past its count.
      const u32 count = bank == 0 ? 5 : 0;
      EXPECT_EQ(MsgDataGetCount(m), count);
      String *into = String_New(8, 0);
      // A code put in beforehand, so a length of 0 afterwards proves the String was emptied.
      String_AddChar(into, 9);
      u16 array[4] = {7, 7, 7, 7};
      CaptureStderr();
      String *s = NewString_ReadMsgData(m, count);
      ReadMsgDataIntoString(m, count, into);
      ReadMsgDataIntoU16Array(m, count, array, 4);
      const std::string line = "qzport: vaz: archive 27, bank " + std::to_string(bank) + ": entry " +
                               std::to_string(count) + " past the count " + std::to_string(count) + "\n";
      EXPECT_EQ(CapturedStderr(), line + line + line);
      // A refused read still returns a String, which the caller has to delete.
      EXPECT_EQ(s->capacity, 4);
      EXPECT_EQ(s->length, 0);
      EXPECT_EQ(into->length, 0);
      // Unlike a damaged entry, which writes an end code, this leaves the array as it was, so a
      // caller can't count on finding an end in it.
      EXPECT_EQ(array[0], 7) << "an array is left untouched";
      String_Delete(s);
      String_Delete(into);
      DestroyMsgData(m);
    }
}

TEST_F(Banks, AnArrayHoldsNoMoreThanItsSizeAndEndsInside) {
  for (u32 mode : kModes) {
    MsgData *m = NewMsgDataFromVarc(mode, ekit::kMessageArchive, 0, 0);
    struct Case {
      u32 entry, size;
      Codes expect;
    };
    // The size counts the end code. Entry 2's control takes five codes, so with 0x12B before it
    // and the end after it 7 is the least that holds it; at 6 it is dropped whole rather than
    // split. Size 7 then loses only the last 0x12C.
    const Case cases[] = {
        {0, 3, {0x12B, 0x12C, CHAR_END}},
        {0, 1, {CHAR_END}},
        {2, 4, {0x12B, CHAR_END}},  // the control no longer fits: dropped
        {2, 6, {0x12B, CHAR_END}},
        {2, 7, {0x12B, CHAR_CONTROL, 0x0100, 2, 2, 0, CHAR_END}},
        {2, 8, {0x12B, CHAR_CONTROL, 0x0100, 2, 2, 0, 0x12C, CHAR_END}},
    };
    for (const Case &c : cases) {
      u16 array[10];
      for (u16 &a : array) a = 0xA5A5;
      ReadMsgDataIntoU16Array(m, c.entry, array, c.size);
      EXPECT_EQ(Codes(array, array + c.expect.size()), c.expect) << "mode " << mode << " size " << c.size;
      // Starts at the size, not at the expected text's end: codes between the two are not checked.
      for (u32 i = c.size; i < 10; i++) ASSERT_EQ(array[i], 0xA5A5) << "written past the size " << c.size;
    }
    DestroyMsgData(m);
  }
  // The species shortcut is sized too.
  u16 name[3] = {0, 0, 0xA5A5};
  // Size 2 leaves room for one code and the end, and the third element guards against writing on.
  GetSpeciesNameIntoArray(5, 0, name, 2);
  EXPECT_EQ(Codes(name, name + 3), (Codes{ekit::KitName(ekit::kSpeciesBank, 5)[0], CHAR_END, 0xA5A5}));
}

// A bank's bytes with entry 0's length word made `length` (the mask undone).
romfix::Bytes WithLength(romfix::Bytes bank, u32 length) {
  // Bytes 2 and 3 hold the key, and entry 0's mask is the key times 0x2FD5, cut to 16 bits and
  // repeated in both halves. With key 1 the mask is 0x2FD52FD5, so length 4 is stored as
  // 0x2FD52FD1. Other entries are not handled.
  const u16 key = (u16)(bank[2] | bank[3] << 8), k = (u16)(key * 0x2FD5u);
  const u32 word = length ^ ((u32)k << 16 | k);
  for (u32 i = 0; i < 4; i++) bank[8 + i] = (u8)(word >> (8 * i));
  return bank;
}

TEST_F(Banks, ABankWhoseTableOrTextsDontFitReadsEmpty) {
  const romfix::Bytes good = romfix::FMessageBank({{0x12B, 0x12C}});
  // Eight bytes keep the header and entry 0's offset but lose its length word, which starts at
  // byte 8.
  romfix::Bytes tableCut(good.begin(), good.begin() + 8);
  romfix::Bytes offsetPast = good;
  // The offset is masked by XOR, so flipping this bit in the stored byte flips the same bit of the
  // real offset and moves it by 64.
  offsetPast[4] ^= 0x40;
  struct Case {
    const char *name;
    romfix::Bytes bank;
    const char *why;
  };
  const Case cases[] = {
      {"header cut", {1, 0}, "the bank is shorter than its header"},
      {"table cut", tableCut, "the entry table runs past the bank"},
      {"offset past the end", offsetPast, "the text runs past the bank"},
      {"length past the end", WithLength(good, 4), "the text runs past the bank"},
  };
  for (const Case &c : cases) {
    // An ASSERT inside Write ends only Write, so a failed write is recorded but this loop goes on.
    Write({c.bank});
    for (u32 mode : kModes) {
      MsgData *m = NewMsgDataFromVarc(mode, ekit::kMessageArchive, 0, 0);
      // A damaged bank still opens in both modes; the fault is reported by each read, hence three
      // equal lines below.
      ASSERT_NE(m, nullptr) << c.name;
      String *into = String_New(8, 0);
      String_AddChar(into, 9);
      u16 array[4] = {7, 7, 7, 7};
      CaptureStderr();
      String *s = NewString_ReadMsgData(m, 0);
      ReadMsgDataIntoString(m, 0, into);
      ReadMsgDataIntoU16Array(m, 0, array, 4);
      const std::string line = std::string("qzport: vaz: archive 27, bank 0, entry 0: ") + c.why + "; read as the empty text\n";
      EXPECT_EQ(CapturedStderr(), line + line + line) << c.name << " mode " << mode;
      EXPECT_EQ(s->length + into->length, 0) << c.name;
      EXPECT_EQ(array[0], CHAR_END) << c.name;
      String_Delete(s);
      String_Delete(into);
      DestroyMsgData(m);
    }
  }
  // A text without its end code ends at its last code.
  Write({WithLength(good, 2)});
  // The last place is kept for the end code: length 2 covers 0x12B and 0x12C, and only 0x12B comes
  // out. The good bank's length is 3.
  for (u32 mode : kModes) {
    MsgData *m = NewMsgDataFromVarc(mode, ekit::kMessageArchive, 0, 0);
    String *s = NewString_ReadMsgData(m, 0);
    EXPECT_EQ(Text(s), Codes{0x12B}) << mode;
    String_Delete(s);
    DestroyMsgData(m);
  }
}

TEST_F(Banks, NamesAndTheOneCallForms) {
  for (u32 n : {0u, 3u, ekit::kSpeciesNames - 1}) {
    String *s = GetSpeciesName(n, 0);
    EXPECT_EQ(Text(s), ekit::KitName(ekit::kSpeciesBank, n)) << n;
    String_Delete(s);
  }
  String *move = GetMoveName(ekit::kMoveNames - 1, 0);
  EXPECT_EQ(move->capacity, 16);
  EXPECT_EQ(Text(move), ekit::KitName(ekit::kMoveBank, ekit::kMoveNames - 1));
  String_Delete(move);
  // The one-call forms open and close the bank themselves, so a handle they kept would show in
  // TearDown's heap check.
  String *s = ReadMsgData_NewVarc_NewString(ekit::kMessageArchive, 0, 4, 0);
  EXPECT_EQ(Text(s), ekit::KitBank0()[4]);
  String_Delete(s);
  String *into = String_New(8, 0);
  ReadMsgData_NewVarc_ExistingString(ekit::kMessageArchive, 0, 0, 0, into);
  EXPECT_EQ(Text(into), ekit::KitBank0()[0]);
  // An archive that isn't there: nothing, or an empty String of capacity 4.
  CaptureStderr();
  // `into` still holds entry 0 from the read above, and must keep it when the archive can't be
  // opened.
  ReadMsgData_NewVarc_ExistingString(5, 0, 0, 0, into);
  s = ReadMsgData_NewVarc_NewString(5, 0, 0, 0);
  EXPECT_EQ(NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, 5, 0, 0), nullptr);
  // Ends the capture and drops the text; the wording for an absent archive is not checked.
  CapturedStderr();
  EXPECT_EQ(Text(into), ekit::KitBank0()[0]);
  EXPECT_EQ(s->capacity, 4);
  EXPECT_EQ(s->length, 0);
  String_Delete(s);
  String_Delete(into);
}

TEST_F(Banks, ControlWalkers) {
  // A control is its marker, a code, an argument count and the arguments. Two arguments make 3 + 2
  // = 5 codes, so skipping lands on 0x12B, and field 1 is 12.
  const u16 text[] = {CHAR_CONTROL, 0x0100, 2, 11, 12, 0x12B, CHAR_END};
  EXPECT_EQ(MsgArray_SkipControlCode(text), text + 5);
  EXPECT_EQ(MsgArray_GetControlCode(text), 0x0100);
  EXPECT_EQ(MsgArray_ControlCodeGetField(text, 1), 12);
  struct Case {
    u16 code;
    BOOL strVar;
  };
  // The high byte decides: 1, 3, 4 and 0x34 are string variables here whatever the low byte, while
  // 0, 2, 0x35 and 0xFF are not.
  const Case cases[] = {{0x0100, TRUE}, {0x03FF, TRUE}, {0x0401, TRUE}, {0x3400, TRUE},
                        {0x0200, FALSE}, {0x0000, FALSE}, {0x3500, FALSE}, {0xFF01, FALSE}};
  for (const Case &c : cases) {
    const u16 control[] = {CHAR_CONTROL, c.code, 0, CHAR_END};
    EXPECT_EQ(MsgArray_ControlCodeIsStrVar(control), c.strVar) << c.code;
  }
  CaptureStderr();
  // On an ordinary code the pointer comes back unchanged, so a loop relying on this call alone to
  // advance would stand still.
  EXPECT_EQ(MsgArray_SkipControlCode(text + 5), text + 5);
  // Fields count from 0, so 2 is one past the last. Read without the check it would give the 0x12B
  // that follows the control.
  EXPECT_EQ(MsgArray_ControlCodeGetField(text, 2), 0);
  EXPECT_EQ(CapturedStderr(), "qzport: vaz: message: 0x012B is not a control sequence\n"
                              "qzport: vaz: message: argument 2 of a control with 2\n");
}

} // namespace e_msg_test
