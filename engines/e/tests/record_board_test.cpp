// The athletics record boards through command 743 on the kit's continued
// game: the board's rows drawn once (a gated row hidden until its data
// card), the time and the caps, the keys that close it and those that
// don't, everything freed when the script goes on.
#include <algorithm>
#include <vector>

#include "e/dozaduvuro_save.h"
#include "e/font.h"
#include "e/heap.h"
#include "e/record_board.h"
#include "e/string_util.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_record_board_test {

class RecordBoard : public etest::ScriptCommands {
 protected:
  void SetUp() override {
    ScriptCommands::SetUp();
    etest::CopyKitArchives({ekit::kMessageArchive, ekit::kFontArchive});
    // The start-up found no font archive: the font is read again.
    FontID_Release(0);
    FontID_Alloc(0, 3);
    athletics_ = Save_Dozaduvuro_Get(fs_->saveData);
    words_ = DozaduvuroSave_GetUnkB00(athletics_);
  }
  // Board `board` opened by the script and drawn; its work.
  RecordBoardWork *Open(u16 board) {
    free4_ = HeapExp_FndGetTotalFreeSize(4), free11_ = HeapExp_FndGetTotalFreeSize(11);
    Start(Script().Cmd("743", {board}).Cmd("End"));
    for (u32 i = 0; i < 20; i++) {
      etest::Press(0);
      MainLoopPass();
      if (fs_->task && fs_->task->func == RecordBoard_Task) {
        auto *work = static_cast<RecordBoardWork *>(fs_->task->env);
        if (work->state == 1) return work;
      }
    }
    ADD_FAILURE() << "the board never opened";
    return nullptr;
  }
  bool StillOpen() { return fs_->task && fs_->task->func == RecordBoard_Task; }
  void ExpectClosedAndFreed() {
    EXPECT_TRUE(UntilIdle(60)) << "the script never went on";
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), free4_);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(11), free11_);
  }
  // The pixels of row `row`'s band (two tile rows from y 16 row + 8).
  static std::vector<u8> Band(const RecordBoardWork *work, u32 row) {
    const Window &w = work->window;
    const u8 *p = static_cast<const u8 *>(w.pixelBuffer);
    const size_t from = (size_t)(2 * row + 1) * w.width * 32;
    return std::vector<u8>(p + from, p + from + (size_t)2 * w.width * 32);
  }
  static std::vector<u16> Text(const String *s) {
    const u16 *c = String_cstr(s);
    return std::vector<u16>(c, c + s->length);
  }
  static std::vector<u16> Digits(s32 value, u32 digits, u32 mode) {
    String *s = String_New(16, 4);
    String16_FormatInteger(s, value, digits, mode, 1);
    std::vector<u16> t = Text(s);
    String_Delete(s);
    return t;
  }
  // Bank 277's time: minutes, the kit's letter C, seconds.
  static std::vector<u16> Time(s32 minutes, s32 seconds) {
    std::vector<u16> t = Digits(minutes, 3, FORMAT_SPACES), s = Digits(seconds, 2, FORMAT_ZEROES);
    t.push_back((u16)(ekit::kLetterA + 2));
    t.insert(t.end(), s.begin(), s.end());
    return t;
  }
  DozaduvuroSave *athletics_ = nullptr;
  u32 *words_ = nullptr;
  u32 free4_ = 0, free11_ = 0;
};

TEST_F(RecordBoard, RecordValuesComeFromTheirWords) {
  u32 words[29];
  for (u32 i = 0; i < 29; i++) words[i] = 1000 + 7 * i;
  const u32 expected[29] = {1, 2, 3, 4, 0, 27, 14, 15, 16, 0, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 5, 11, 7, 9, 12, 13, 8, 6, 10};
  for (u32 r = 0; r < 29; r++)
    if (r != 4) {
      EXPECT_EQ(RecordBoard_GetRecordValue(words, r), words[expected[r]]) << "record " << r;
    }
  u32 sum = 0;
  for (u32 w = 17; w <= 26; w++) sum += words[w];
  EXPECT_EQ(RecordBoard_GetRecordValue(words, 4), sum) << "the sum of records 10-19";
  EXPECT_EQ(RecordBoard_GetRecordValue(words, 29), 0u);
  EXPECT_EQ(RecordBoard_GetRecordValue(words, 500), 0u);
}

// Board 0's row 3 waits for data card 1: hidden, then its name and value
// once the card is in; the other rows the same both times. Record 9's
// 3725 seconds read 62 minutes and 05 seconds.
TEST_F(RecordBoard, GatedRowHiddenUntilItsCardAndTheTime) {
  words_[0] = 3725;
  RecordBoardWork *work = Open(0);
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(Text(work->timeText), Time(62, 5));
  const std::vector<u8> hidden = Band(work, ekit::kRecordBoardGatedRecord), first = Band(work, 0);
  const std::vector<u8> blank(hidden.size(), 0xFF);
  EXPECT_NE(hidden, blank) << "the hidden row is drawn";
  EXPECT_NE(first, blank);
  etest::PassPressingA();
  ExpectClosedAndFreed();

  DozaduvuroSave_SetReceivedDataCard(athletics_, ekit::kRecordBoardGateCard);
  work = Open(0);
  ASSERT_NE(work, nullptr);
  EXPECT_NE(Band(work, ekit::kRecordBoardGatedRecord), hidden);
  EXPECT_EQ(Band(work, 0), first);
  etest::PassPressingA();
  ExpectClosedAndFreed();
}

// 60000 seconds or more show 999 minutes; values from 9999999 show 9999999
// (board 1's last row is record 19, word 26).
TEST_F(RecordBoard, ValuesAreCapped) {
  words_[0] = 60000 + 59;
  RecordBoardWork *work = Open(0);
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(Text(work->timeText), Time(999, 59));
  etest::PassPressingA();
  ExpectClosedAndFreed();
  words_[26] = 12345678;
  work = Open(1);
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(Text(work->timeText), Digits(9999999, 7, FORMAT_SPACES));
  etest::PassPressingA();
  ExpectClosedAndFreed();
}

// X or a direction switches to keys and leaves the board up; B closes it
// with its sound; a new touch closes it and switches to touch.
TEST_F(RecordBoard, ClosingKeysAndTouch) {
  auto &heard = e_field_system_test::sSoundsHeard;
  fs_->menuInputState = 1;
  ASSERT_NE(Open(2), nullptr);
  heard.clear();
  for (u32 key : {(u32)PAD_BUTTON_X, (u32)PAD_KEY_LEFT}) {
    etest::Press(0);
    MainLoopPass();
    etest::Press(key);
    MainLoopPass();
    MainLoopPass();
    EXPECT_TRUE(StillOpen());
    EXPECT_EQ(fs_->menuInputState, 0u);
  }
  EXPECT_TRUE(heard.empty());
  etest::Press(0);
  MainLoopPass();
  etest::Press(PAD_BUTTON_B);
  MainLoopPass();
  etest::Press(0);
  ExpectClosedAndFreed();
  EXPECT_EQ(heard, (std::vector<u16>{1501}));

  ASSERT_NE(Open(2), nullptr);
  etest::Touch(100, 100);
  MainLoopPass();
  etest::Touch(-1, 0);
  ExpectClosedAndFreed();
  EXPECT_EQ(fs_->menuInputState, 1u);
}

} // namespace e_record_board_test
