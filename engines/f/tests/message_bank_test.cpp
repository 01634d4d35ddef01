// Message banks through both loaders: entries read back descrambled and
// leave the bank as it was, the entry past the count, entries whose table
// or text lies outside the member, the raw read bounded by its buffer, a
// missing archive, and the kit's creature names.
#include <cstring>
#include <vector>

#include "testsupport/capture.h"

#include "f/heap.h"
#include "f/message_bank.h"
#include "text_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;
using ftest::TextTest;

namespace f_message_bank_test {

// Builds a small scrambled message bank, writes it out as an archive and reads it back through
// MessageLoader in both modes, which must give the same results. The fixture writes a good archive
// before each test; tests of damage or absence replace or delete that file before they open a
// loader. Two kinds of failure are kept apart: an entry number equal to the count raises an
// assert, while a damaged bank puts a line on stderr. Strings handed back by the loaders belong to
// the caller, who frees them as well as the loader.
enum : u32 { ARCHIVE = 26 };

class MessageBanks : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    // Entries 0 and 2 hold the same text on purpose, so their stored bytes can differ only through
    // the scrambling. Entry 1 is empty, and entry 3 has codes after an end code.
    texts_ = {Codes("HELLO"), {}, Codes("HELLO"), {'A', 0xFFFF, 'B'}};
    // Kept as the reference: one test compares the loaded bytes with it, another damages copies of
    // it.
    bank_ = romfix::FMessageBank(texts_, 0xBEEF);
    WriteArchive(ARCHIVE, {bank_});
  }
  std::vector<std::vector<u16>> texts_;
  romfix::Bytes bank_;
};

TEST_F(MessageBanks, BothLoadersReadEveryEntryAndLeaveTheBankAsItWas) {
  for (u32 mode : {MESSAGE_LOADER_BANK_HANDLE, MESSAGE_LOADER_NARC_HANDLE}) {
    SCOPED_TRACE(mode);
    MessageLoader *loader = MessageLoader_Init(mode, ARCHIVE, 0, 0);
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(MessageLoader_MessageCount(loader), 4u);
    // The second pass would read garbage if the first had descrambled the loaded bytes in place.
    for (int pass = 0; pass < 2; pass++) {
      String *hello = MessageLoader_GetNewString(loader, 0);
      EXPECT_EQ(Codes(hello), Codes("HELLO"));
      EXPECT_EQ(hello->maxSize, 6u);  // the entry's length, its end code counted
      String_Free(hello);
    }
    // One string serves three entries in turn, so a read has to replace what the last one left
    // rather than add to it.
    String *s = String_Init(16, 0);
    MessageLoader_GetString(loader, 1, s);
    EXPECT_EQ(String_Length(s), 0u);
    MessageLoader_GetString(loader, 3, s);  // an end code inside ends it early
    EXPECT_EQ(Codes(s), std::vector<u16>{'A'});
    MessageLoader_GetString(loader, 2, s);
    EXPECT_EQ(Codes(s), Codes("HELLO"));
    String_Free(s);
    // By now five reads have gone through this loader, and the comparison takes in the header and
    // table as well as the texts.
    if (mode == MESSAGE_LOADER_BANK_HANDLE) {
      EXPECT_EQ(std::memcmp(loader->bank, bank_.data(), bank_.size()), 0);
    }
    MessageLoader_Free(loader);
  }
  // The same text under entries 0 and 2 is stored differently.
  EXPECT_NE(std::memcmp(&bank_[4 + 4 * 8], &bank_[4 + 4 * 8 + 12 + 2], 12), 0);
  EXPECT_EQ(gAsserts, 0u);
  MessageLoader_Free(nullptr);
}

TEST_F(MessageBanks, TheEntryAtTheCountReadsEmptyAfterTheCheck) {
  for (u32 mode : {MESSAGE_LOADER_BANK_HANDLE, MESSAGE_LOADER_NARC_HANDLE}) {
    SCOPED_TRACE(mode);
    // Reset for each mode, because the total of 3 checked below is one assert for each of this
    // mode's three reads.
    gAsserts = 0;
    MessageLoader *loader = MessageLoader_Init(mode, ARCHIVE, 0, 0);
    // Four entries are numbered 0 to 3, so 4 is the first number past the end.
    String *n = MessageLoader_GetNewString(loader, 4);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->maxSize, 4u);
    EXPECT_EQ(n->size, 0u);
    String *s = Of(Codes("OLD"));
    MessageLoader_GetString(loader, 4, s);
    EXPECT_EQ(s->size, 0u);
    u16 buf[4] = {7, 7, 7, 7};
    // Unlike a read from a damaged bank, which puts 0xFFFF in the first code, this one leaves the
    // buffer alone.
    MessageLoader_Get(loader, 4, buf, 4);
    EXPECT_EQ(buf[0], 7u);  // nothing copied
    EXPECT_EQ(gAsserts, 3u);
    String_Free(n);
    String_Free(s);
    MessageLoader_Free(loader);
  }
}

TEST_F(MessageBanks, RawReadsStopAtTheBuffersEndAndAreEnded) {
  // The size counts codes with the end code included: 3 leaves room for H, E and the end, while 8
  // is more than the six codes the entry has.
  struct Case {
    u32 size;
    std::vector<u16> want;
  } cases[] = {
      {1, {0xFFFF}},
      {3, {'H', 'E', 0xFFFF}},
      {6, {'H', 'E', 'L', 'L', 'O', 0xFFFF}},
      {8, {'H', 'E', 'L', 'L', 'O', 0xFFFF}},
  };
  for (u32 mode : {MESSAGE_LOADER_BANK_HANDLE, MESSAGE_LOADER_NARC_HANDLE}) {
    MessageLoader *loader = MessageLoader_Init(mode, ARCHIVE, 0, 0);
    for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", size " << c.size);
      // The two spare codes lie beyond the size given to the loader, so an overrun lands in memory
      // the test owns and can check.
      std::vector<u16> buf(c.size + 2, 0x1234);
      MessageLoader_Get(loader, 0, buf.data(), c.size);
      EXPECT_EQ(std::vector<u16>(buf.begin(), buf.begin() + c.want.size()), c.want);
      EXPECT_EQ(buf[c.size], 0x1234);  // past the buffer: untouched
    }
    MessageLoader_Free(loader);
  }
}

// Stored words are XORed with the mask; flipping a high bit of a stored
// word flips it in the unmasked value, so these push offsets and lengths
// outside the member.
TEST_F(MessageBanks, EntriesOutsideTheMemberReadEmptyWithALine) {
  romfix::Bytes farOffset = bank_, farLength = bank_, shortTable = bank_;
  // After the 4-byte header an entry's record is a 32-bit offset, then a 32-bit length. This is
  // the top byte of entry 0's offset, so the offset grows by 0x10000000.
  farOffset[4 + 3] ^= 0x10;
  // Byte 2 of entry 0's length: 6 codes become 6 + 0x10000 = 65542.
  farLength[4 + 4 + 2] ^= 0x01;
  shortTable.resize(4 + 8);  // the count says 4, the table holds 1
  // The last member has two bytes, fewer than the 4-byte header needs.
  WriteArchive(ARCHIVE, {farOffset, farLength, shortTable, romfix::Bytes{1, 0}});
  // Bank 2 is asked for entry 2, whose record would start at byte 4 + 2 * 8 = 20 of a 12-byte
  // member.
  struct Case {
    u32 bank, entry;
    const char *why;
  } cases[] = {
      {0, 0, "the text runs past the bank"},
      {1, 0, "the text runs past the bank"},
      {2, 2, "the entry table runs past the bank"},
      {3, 0, "the bank is shorter than its header"},
  };
  for (u32 mode : {MESSAGE_LOADER_BANK_HANDLE, MESSAGE_LOADER_NARC_HANDLE}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", bank " << c.bank);
      MessageLoader *loader = MessageLoader_Init(mode, ARCHIVE, c.bank, 0);
      ASSERT_NE(loader, nullptr);
      // The capture spans all three reads, so the search below shows that the line was written at
      // least once, not once per read.
      CaptureStderr();
      String *n = MessageLoader_GetNewString(loader, c.entry);
      String *s = Of(Codes("OLD"));
      MessageLoader_GetString(loader, c.entry, s);
      u16 buf[4] = {7, 7, 7, 7};
      MessageLoader_Get(loader, c.entry, buf, 4);
      const std::string err = CapturedStderr();
      ASSERT_NE(n, nullptr);
      EXPECT_EQ(n->size, 0u);
      EXPECT_EQ(s->size, 0u);
      EXPECT_EQ(buf[0], 0xFFFF);
      const std::string names =
          "archive 26, bank " + std::to_string(c.bank) + ", entry " + std::to_string(c.entry) + ": ";
      EXPECT_NE(err.find(names + c.why), std::string::npos) << err;
      String_Free(n);
      String_Free(s);
      MessageLoader_Free(loader);
    }
  }
  // The second entry of the short-length bank is still good.
  MessageLoader *loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, ARCHIVE, 1, 0);
  // Entry 2 has its own record at bytes 20 to 27, which the change to entry 0's length did not
  // touch.
  String *s = MessageLoader_GetNewString(loader, 2);
  EXPECT_EQ(Codes(s), Codes("HELLO"));
  String_Free(s);
  MessageLoader_Free(loader);
}

TEST_F(MessageBanks, AMissingArchiveGivesNoLoaderAndEmptyStrings) {
  std::filesystem::remove(PathOf(ARCHIVE));
  // A failed open must give back whatever it took, so the free size has to match after both
  // attempts.
  const u32 before = HeapExp_FndGetTotalFreeSize(0);
  EXPECT_EQ(MessageLoader_Init(MESSAGE_LOADER_BANK_HANDLE, ARCHIVE, 0, 0), nullptr);
  EXPECT_EQ(MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, ARCHIVE, 0, 0), nullptr);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), before);
  String *s = MessageBank_GetNewStringFromVARC(ARCHIVE, 0, 0, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->maxSize, 4u);
  EXPECT_EQ(s->size, 0u);
  String_Free(s);
  EXPECT_EQ(MessageUtil_SpeciesName(1, 0), nullptr);
}

TEST_F(MessageBanks, TheKitsCreatureAndMoveNamesReadBack) {
  // SetUp has already written the test's own archive at this path, so it goes before the kit's
  // file is used there.
  std::filesystem::remove(PathOf(ARCHIVE));
  UseKitFile(PathOf(ARCHIVE).c_str());
  u16 name[11];
  // The 11 is the buffer's size in codes, and the end code has to fit within it.
  MessageLoader_GetSpeciesName(fkit::kSpeciesForms, 0, name, 11);
  std::vector<u16> want = fkit::KitSpeciesName(fkit::kSpeciesForms);
  want.push_back(0xFFFF);
  EXPECT_EQ(std::vector<u16>(name, name + want.size()), want);
  String *species = MessageUtil_SpeciesName(fkit::kSpeciesMixed, 0);
  EXPECT_EQ(Codes(species), fkit::KitSpeciesName(fkit::kSpeciesMixed));
  String *move = MessageUtil_MoveName(33, 0);
  // The room is 16 codes, not the 7 that six codes and their end would take.
  EXPECT_EQ(move->maxSize, 16u);
  EXPECT_EQ(Codes(move), Codes("MOVE33"));
  String_Free(species);
  String_Free(move);
}

}  // namespace f_message_bank_test
