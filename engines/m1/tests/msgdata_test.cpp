// Message files: the kit's one- and two-language files preloaded and
// streamed, the language followed between reads, and files whose numbers
// point outside read empty and are named once.
#include <string>
#include <vector>

#include "testsupport/capture.h"
#include "m1_test.h"
#include "m1kit.h"
#include "romfix/kitfix.h"
#include "m1/msgdata.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_msgdata_test {

// Each case opens a message file, pulls texts out through Read or the raw calls, and compares them
// with Codes, whose lists carry no terminator. Text therefore checks this terminator separately
// before dropping it.
constexpr u16 EOM = 0xFFFF;

// The cast to u8 keeps a char above 0x7F from being sign-extended when it widens to a u16 code.
std::vector<u16> Codes(const char *text) {
  std::vector<u16> c;
  for (const char *p = text; *p; p++) c.push_back((u8)*p);
  return c;
}

class MsgData : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    UseKitArchive(romfix::ArchivePath(m1kit::kMessageArchive).c_str());
    // Static storage keeps the strings and the pointer table alive after SetUp returns, since each
    // path points into its string in names.
    static std::string names[12];
    static const char *paths[12];
    for (u32 n = 0; n < 12; n++) paths[n] = (names[n] = romfix::ArchivePath(n)).c_str();
    QJL_ArcSysInit(paths, 12);
    // Cases switch the language and may end on 1, so each one starts from 0 again.
    QJL_MsgDataSetDefaultLangID(0);
  }
  // The expectation proves that length stops right at the terminator; the returned codes leave it
  // out.
  static std::vector<u16> Text(const QJL_StrBuf *b) {
    EXPECT_EQ(b->chars[b->length], EOM);
    return std::vector<u16>(b->chars, b->chars + b->length);
  }
  // Frees its buffer before returning, so a case that counts allocations at its end sees only what
  // the message data left behind. The 64 cells include the terminator.
  static std::vector<u16> Read(QJL_MsgData *m, u32 n) {
    QJL_StrBuf *b = QJL_StrBufCreate(64, 0);
    QJL_MsgDataLoadStrbuf(m, n, b);
    std::vector<u16> t = Text(b);
    QJL_StrBufFree(b);
    return t;
  }
  // A message file of its own as member 0 of archive 10.
  static void OwnFile(const romfix::Bytes &file) {
    // The directories are the digits of the archive number: 10 is 0/1/0. A failed ASSERT_TRUE here
    // leaves only this helper, and the calling test runs on.
    std::filesystem::create_directories("a/0/1");
    ASSERT_TRUE(romfix::WriteFile("a/0/1/0", romfix::Varc({file})));
  }
  static constexpr ARCID M = m1kit::kMessageArchive;
};

TEST_F(MsgData, BothWaysReadTheKitsMessagesInTheDefaultLanguage) {
  for (u32 mode : {MSG_LOAD_STREAMED, MSG_LOAD_PRELOADED}) {
    // Set anew for each mode, before either file is loaded, so both modes start from the same
    // language.
    QJL_MsgDataSetDefaultLangID(1);
    QJL_MsgData *one = QJL_MsgSysLoadData(mode, M, m1kit::kOneLanguageMessages, 0);
    EXPECT_EQ(QJL_MsgDataGetLineCount(one), 4u);
    EXPECT_EQ(Read(one, 0), Codes("HELLO")) << mode;  // one language serves language 0
    EXPECT_EQ(Read(one, 1), Codes("")) << mode;
    EXPECT_EQ(Read(one, 2), Codes("AB")) << mode;  // cut at the stored terminator
    EXPECT_EQ(Read(one, 4), Codes("")) << mode;    // number N
    QJL_MsgData *two = QJL_MsgSysLoadData(mode, M, m1kit::kTwoLanguageMessages, 0);
    EXPECT_EQ(Read(two, 1), Codes("NUIT")) << mode;
    QJL_MsgDataSetDefaultLangID(0);  // followed at the next read
    EXPECT_EQ(Read(two, 1), Codes("NIGHT")) << mode;
    QJL_MsgDataSetDefaultLangID(1);
    EXPECT_EQ(Read(two, 0), Codes("MATIN")) << mode;
    QJL_MsgDataFree(one);
    QJL_MsgDataFree(two);
    EXPECT_EQ(QJL_HeapGetAllocationCount(0), 0);
  }
}

TEST_F(MsgData, NewBuffersHoldTheMessageExactlyAndRawReadsStopAtTheirMaximum) {
  QJL_MsgData *m = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, M, m1kit::kOneLanguageMessages, 0);
  QJL_StrBuf *b = QJL_MsgDataLoadStrbufNew(m, 3);
  EXPECT_EQ(b->capacity, Codes("A LONGER LINE OF TEXT").size() + 1);
  EXPECT_EQ(Text(b), Codes("A LONGER LINE OF TEXT"));
  // Five codes and a terminator fill all six cells; the ones would show a cell that was never
  // written.
  u16 raw[6] = {1, 1, 1, 1, 1, 1};
  EXPECT_EQ(QJL_MsgDataLoadRawStr(m, 3, raw, 5), raw);
  std::vector<u16> five = Codes("A LON");
  five.push_back(EOM);
  EXPECT_EQ(std::vector<u16>(raw, raw + 6), five);
  // HELLO is exactly five codes, so nothing is cut: the maximum counts codes and leaves the
  // terminator out.
  QJL_MsgDataLoadRawStr(m, 0, raw, 5);
  EXPECT_EQ(std::vector<u16>(raw, raw + 6), (std::vector<u16>{'H', 'E', 'L', 'L', 'O', EOM}));
  QJL_StrBufFree(b);
  QJL_MsgDataFree(m);
}

TEST_F(MsgData, AFileInMemoryReadsAsTheArchivesMember) {
  const romfix::Bytes file = romfix::MessageFile(m1kit::KitMessages(m1kit::kTwoLanguageMessages), romfix::M1MessageKey());
  // Declared ahead of the message data and still in scope when that is freed, so the bytes stay
  // valid for every read.
  romfix::Bytes copy = file;
  QJL_MsgDataSetDefaultLangID(1);
  QJL_MsgData *m = QJL_MsgDataCreateFromHandle(copy.data(), 0);
  EXPECT_EQ(Read(m, 0), Codes("MATIN"));
  QJL_MsgDataSetDefaultLangID(0);
  EXPECT_EQ(Read(m, 0), Codes("MORNING"));
  QJL_MsgDataFree(m);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), 0);
}

// Files whose numbers point outside the member or the preload buffer: the
// texts read empty, nothing past the file is touched, and one line names
// the file however often it is read.
TEST_F(MsgData, NumbersOutsideTheFileReadEmptyAndTheFileIsNamedOnce) {
  const romfix::Bytes good = romfix::MessageFile({{Codes("ONE"), Codes("TWO")}}, romfix::M1MessageKey());
  // One number to spoil: its byte offset in the file, the new value and its width in bytes.
  struct Case {
    const char *what;
    size_t at;
    u32 value;
    int width;
    const char *preloaded, *streamed;  // the line, or none when message 0 reads
  };
  // The offset of the first language's block, read from the header; two cases spoil numbers inside
  // that block.
  const u32 block = romfix::Get32(good, 12);
  const Case cases[] = {
      {"largest block below the block", 4, 8, 4, "a language block runs past its end", nullptr},
      {"largest block past the file", 4, 0x10000, 4, "its largest block is bigger than the file", nullptr},
      {"block size past the file", block, 0x1000, 4, "a language block runs past its end", nullptr},
      {"message count past the entries", 2, 40, 2, nullptr, nullptr},
      {"text past the block", block + 4, 0x4000, 4, "a text runs past its end", "a text runs past its end"},
      {"language offset past the file", 12, 0x8000, 4, "a language block lies past its end",
       "an entry lies past its end"},
      {"languages past the header", 0, 900, 2, "its header runs past its end", "its header runs past its end"},
  };
  for (const Case &c : cases) {
    for (u32 mode : {MSG_LOAD_PRELOADED, MSG_LOAD_STREAMED}) {
      // Starts from the good file each time, so just one number is wrong. Two-byte values go in
      // low byte first: 900 is 0x384, stored as 84 03.
      romfix::Bytes bad = good;
      if (c.width == 4) romfix::Put32(bad, c.at, c.value);
      else bad[c.at] = (u8)c.value, bad[c.at + 1] = (u8)(c.value >> 8);
      OwnFile(bad);
      const char *line = mode == MSG_LOAD_PRELOADED ? c.preloaded : c.streamed;
      // Message 39 lies past the entries of every file with 40 messages.
      const char *late = mode == MSG_LOAD_PRELOADED ? "an entry lies past its block" : "an entry lies past its end";
      // With the count raised to 40, message 0 still reads, but message 39 passes the count and
      // its entry lies outside, so a line is expected after all.
      if (c.at == 2) line = late;
      // Capturing starts before the load, because a preloaded file can be reported there, and ends
      // after four reads, so a repeated line would break the exact comparison below.
      CaptureStderr();
      QJL_MsgData *m = QJL_MsgSysLoadData(mode, 10, 0, 0);
      const std::vector<u16> first = Read(m, 0), again = Read(m, 0);
      QJL_StrBuf *fresh = QJL_MsgDataLoadStrbufNew(m, 39);
      u16 raw[4] = {1, 1, 1, 1};
      QJL_MsgDataLoadRawStr(m, 39, raw, 3);
      const std::string err = CapturedStderr();
      // Taken from the case again, not from line, which the message count case has replaced
      // although its message 0 reads.
      const bool reads = (mode == MSG_LOAD_PRELOADED ? c.preloaded : c.streamed) == nullptr;
      EXPECT_EQ(first, reads ? Codes("ONE") : Codes("")) << c.what << " " << mode;
      EXPECT_EQ(again, first) << c.what << " " << mode;
      EXPECT_EQ(err, line ? std::string("qzport: message file 0 of archive 10: ") + line + "; its texts read empty\n"
                          : std::string())
          << c.what << " " << mode;
      EXPECT_EQ(fresh->length, 0) << c.what;
      EXPECT_EQ(raw[0], EOM) << c.what;
      QJL_StrBufFree(fresh);
      QJL_MsgDataFree(m);
      EXPECT_EQ(QJL_HeapGetAllocationCount(0), 0) << c.what;
    }
  }
}

TEST_F(MsgData, ADestinationTooSmallForTheMessageStaysEmpty) {
  QJL_MsgData *m = QJL_MsgSysLoadData(MSG_LOAD_PRELOADED, M, m1kit::kOneLanguageMessages, 0);
  QJL_StrBuf *b = QJL_StrBufCreate(5, 0);  // "HELLO" needs 6 cells
  // Puts something in the buffer first, so an empty result shows that the failed load cleared it
  // and did not merely leave it alone.
  QJL_StrBufAppend(b, 'Q');
  QJL_MsgDataLoadStrbuf(m, 0, b);
  EXPECT_EQ(Text(b), Codes(""));
  QJL_StrBufFree(b);
  QJL_MsgDataFree(m);
}

TEST_F(MsgData, AMissingMemberIsNoMessageFile) {
  CaptureStderr();
  QJL_MsgData *m = QJL_MsgSysLoadData(MSG_LOAD_PRELOADED, M, 7, 0);
  const std::string err = CapturedStderr();
  EXPECT_NE(err.find("qzport: message file 7 of archive 2: it is missing or empty"), std::string::npos) << err;
  // What the load returned still works as message data with no lines: it can be counted, read and
  // freed.
  EXPECT_EQ(QJL_MsgDataGetLineCount(m), 0u);
  EXPECT_EQ(Read(m, 0), Codes(""));
  QJL_MsgDataFree(m);
}

} // namespace m1_msgdata_test
