// Backup access: identifying the card, the write's result codes and the
// lock held until the write is done.
#include <filesystem>
#include <vector>

#include "m2_test.h"
#include "m2/backup.h"

using namespace QZ_NS;
using m2test::M2Test;

// Runs backup writes against a card whose result code the tests choose, recording which error
// kinds reach the callback. The wrapped getter and the cases share this one variable.
u32 m2test::gCardResult;

namespace {

u32 &gResultCode = m2test::gCardResult;
extern "C" u32 __wrap_CARD_GetResultCode(void) { return gResultCode; }

std::vector<int> gCalls;
void Record(int kind) { gCalls.push_back(kind); }

class Backup : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    gResultCode = 0;
    gCalls.clear();
  }
};

TEST_F(Backup, TheCardIsTheFourMegabitFlash) {
  EXPECT_TRUE(identifyGameCardBackup());
  EXPECT_EQ(std::filesystem::file_size("save.bin"), 524288u);
}

TEST_F(Backup, ResultCodesOfAWrite) {
  ASSERT_TRUE(identifyGameCardBackup());
  const u8 data[4] = {1, 2, 3, 4};
  struct Case {
    u32 code;
    BOOL success;
    std::vector<int> calls;
  } cases[] = {{0, TRUE, {}}, {6, FALSE, {1}}, {1, FALSE, {0}}};
  for (const Case &c : cases) {
    gResultCode = c.code;
    gCalls.clear();
    s32 id = startWriteFlash(0x100, data, sizeof data, Record);
    // 2 is neither TRUE nor FALSE, so a result that was never stored shows up.
    BOOL success = 2;
    // TRUE here means the write is over, even a failed one; success carries the outcome.
    EXPECT_TRUE(finishBackupGetResult(id, &success, Record)) << c.code;
    EXPECT_EQ(success, c.success) << c.code;
    EXPECT_EQ(gCalls, c.calls) << c.code;
    EXPECT_EQ(gBackupBusy, 0);
  }
  // The last case left code 1, which would fail this write too.
  gResultCode = 0;
  EXPECT_TRUE(writeFlashWaitSuccess(0x200, data, sizeof data, Record));
  u8 back[4] = {};
  EXPECT_TRUE(readFlashWaitSuccess(0x200, back, sizeof back, Record));
  EXPECT_EQ(std::vector<u8>(back, back + 4), std::vector<u8>(data, data + 4));
}

TEST_F(Backup, FinishingBeforeTheWriteIsDoneKeepsTheLock) {
  // Poses as a write still running: lock taken, done flag clear, no write started.
  gBackupBusy = 1;
  gBackupWriteDone = 0;
  BOOL success = 2;
  EXPECT_FALSE(finishBackupGetResult(0, &success, Record));
  EXPECT_EQ(success, 2);
  EXPECT_EQ(gBackupBusy, 1);
  EXPECT_TRUE(gCalls.empty());
}

} // namespace
