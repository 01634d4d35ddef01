// The save-status notice's order of messages, the fatal screens' messages
// and their endless wait, and the link failure's screen: it ends the link,
// waits for A, resets, and a failure inside it returns at once.
#include "f/error_screens.h"

#include <utility>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_hw.h"

#include "f/message_bank.h"
#include "f/system.h"
#include "f_frames.h"
#include "system_fixture.h"

using namespace QZ_NS;

namespace ftest {
// The messages fetched while a case watches: {bank, entry}.
bool gWatchMessages = false;
std::vector<std::pair<u32, u32>> gMessages;
}  // namespace ftest

extern "C" void __real__ZN3kov23MessageLoader_GetStringEPNS_13MessageLoaderEjPNS_6StringE(MessageLoader *, u32,
                                                                                         String *);
extern "C" void __wrap__ZN3kov23MessageLoader_GetStringEPNS_13MessageLoaderEjPNS_6StringE(MessageLoader *loader,
                                                                                         u32 entry, String *dest) {
  if (ftest::gWatchMessages) ftest::gMessages.emplace_back(loader->bankId, entry);
  __real__ZN3kov23MessageLoader_GetStringEPNS_13MessageLoaderEjPNS_6StringE(loader, entry, dest);
}

namespace f_error_screens_test {

using Messages = std::vector<std::pair<u32, u32>>;

TEST(SaveStatusNotice, EachPairShowsItsWorseCaseOnlyMainDataFirst) {
  const struct {
    u32 bits;
    std::vector<u32> messages;
  } rows[] = {
      {0, {}},
      {SAVE_STATUS_MAIN_ONE | SAVE_STATUS_MAIN_BOTH, {1}},
      {SAVE_STATUS_EXTRA_ONE | SAVE_STATUS_EXTRA_BOTH, {5}},
      {SAVE_STATUS_RECORDINGS_ONE | SAVE_STATUS_RECORDINGS_BOTH, {3}},
      {SAVE_STATUS_RECORDINGS_ONE | SAVE_STATUS_EXTRA_ONE | SAVE_STATUS_MAIN_ONE, {0, 4, 2}},
      {SAVE_STATUS_RECORDINGS_BOTH | SAVE_STATUS_MAIN_BOTH | SAVE_STATUS_EXTRA_ONE, {1, 4, 3}},
      // Bits past the six mean nothing.
      {0xC0, {}},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.bits);
    u32 bits = row.bits;
    std::vector<u32> shown;
    for (u32 m; (m = SaveStatusNotice_NextMessage(&bits)) != SAVE_STATUS_NO_MESSAGE;) shown.push_back(m);
    EXPECT_EQ(shown, row.messages);
  }
}

class ErrorScreen : public ftest::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    UseKitFile("a/0/2/6");
    ftest::gFrames = 0;
    ftest::gMessages.clear();
    ftest::gWatchMessages = true;
  }
  void TearDown() override {
    ftest::gWatchMessages = false;
    ftest::gFrameHook = nullptr;
    SystemTest::TearDown();
  }
  static u16 MainBackdrop() { return ((const u16 *)s_HW_BG_PLTT)[0]; }
  static u16 SubBackdrop() { return ((const u16 *)s_HW_DB_BG_PLTT)[0]; }
};

TEST_F(ErrorScreen, TheFatalScreensShowTheirMessageAndWaitForFramesForever) {
  const struct {
    const char *name;
    void (*show)();
    std::pair<u32, u32> message;
  } rows[] = {
      {"no backup", [] { sub_0209A74C(0); }, {5, 0}},
      {"cartridge removed", [] { ErrorScreen_CartridgeRemoved(1); }, {5, 1}},
      {"write failed, code 0", [] { ErrorScreen_BackupWriteFailed(1, 0); }, {6, 1}},
      {"write failed, code 1", [] { ErrorScreen_BackupWriteFailed(1, 1); }, {6, 0}},
      {"write failed, code 7", [] { ErrorScreen_BackupWriteFailed(1, 7); }, {6, 0}},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    ftest::gMessages.clear();
    ftest::gFrames = 0;
    ftest::gFrameHook = [](u32 frame) {
      if (frame == 120) throw ftest::Stop{};
    };
    EXPECT_THROW(row.show(), ftest::Stop);
    EXPECT_EQ(ftest::gMessages, Messages{row.message});
    EXPECT_EQ(MainBackdrop(), 0x6C21);
    EXPECT_EQ(SubBackdrop(), 0x6C21);
    // The main engine on the top screen, with no windows.
    EXPECT_EQ(gSystem.mainScreenOnBottom, 0);
    EXPECT_EQ(GXi_DispCnt(0) >> 13 & 7, 0u);
  }
}

TEST_F(ErrorScreen, TheLinkFailureScreenWaitsForAThenResetsAndANestedCallReturns) {
  bool nestedReturned = false;
  ftest::gFrameHook = [&](u32 frame) {
    if (frame == 2) {
      // A failure while the screen is up comes straight back.
      ErrorMessageReset_PrintErrorAndReset();
      nestedReturned = true;
    }
    Press(frame >= 30 ? (u32)PAD_BUTTON_A : 0u);
    if (frame > 100) throw ftest::Stop{};
  };
  std::string from;
  try {
    ErrorMessageReset_PrintErrorAndReset();
  } catch (const ftest::Reset &r) {
    from = r.from;
  }
  EXPECT_EQ(from, "ErrorMessageReset_PrintErrorAndReset");
  EXPECT_TRUE(nestedReturned);
  // A is read after the frame it goes down in.
  EXPECT_EQ(ftest::gFrames, 30u);
  EXPECT_EQ(ftest::gMessages, (Messages{{214, 3}}));
}

}  // namespace f_error_screens_test
