// The loop through the engine's own start-up: the intro queued on overlay
// 60 and stepped once a pass, two frame waits a pass and one when the first
// half overran a frame, and the soft-reset keys held back by a lock.
#include "card/card.h"
#include "hw/sim_hw.h"
#include "os/os_irq.h"

#include "gx/gx_disp.h"
#include "host/options.h"

#include "e_test.h"
#include "e/port.h"
#include "e/main.h"
#include "e/overlay_manager.h"
#include "e/msg_data.h"
#include "e/string_util.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "ekit.h"

#include <filesystem>
#include <vector>

namespace {
int sWaits;
// Set: the first wait ends the entry (it never returns by itself).
bool sStopAtWait;
struct Stop {};
}

// The host's frame left out: each wait counts as one vertical blank.
extern "C" int __wrap__Z15PortVaz_WaitIrqij(int, OSIrqMask) {
  if (sStopAtWait) throw Stop{};
  sWaits++;
  QZ_NS::gSystem.vBlanksSinceWait++;
  return 1;
}

using namespace QZ_NS;

namespace e_loop_test {

using etest::Press;

class Loop : public etest::ETest {
 protected:
  void SetUp() override {
    ETest::SetUp();
    CARD_Enable(TRUE);
    VantorStartUp();
    sWaits = 0;
  }
};

TEST_F(Loop, TheIntroRunsOnOverlay60WithTwoWaitsAPass) {
  EXPECT_EQ(gMainLoop.pendingOverlay, 60);
  EXPECT_EQ(gMainLoop.args.resetKind, 0);
  EXPECT_EQ(gMainLoop.args.first, -1);
  for (int pass = 0; pass < 3; pass++) MainLoopPass();
  EXPECT_EQ(gMainLoop.loadedOverlay, 60);
  EXPECT_TRUE(PortOvl_IsLoaded(60));
  EXPECT_NE(gMainLoop.manager, nullptr);
  EXPECT_EQ(sWaits, 6);
  EXPECT_EQ(gSystem.frameCounter, 6u);
  EXPECT_EQ(gSystem.vBlanksSinceWait, 0u);
}

// A vertical blank that came during the first half (the interrupt counted
// it): the pass waits once.
void Overrun(SysTask *, void *) { gSystem.vBlanksSinceWait++; }

TEST_F(Loop, APassWhoseFirstHalfOverranWaitsOnce) {
  SysTask_CreateOnMainQueue(Overrun, nullptr, 0);
  MainLoopPass();
  EXPECT_EQ(sWaits, 1);
  EXPECT_EQ(gSystem.frameCounter, 1u);
}

// The keys of the soft reset do nothing while a lock bit is set.
TEST_F(Loop, TheSoftResetKeysWaitForTheLocks) {
  sub_0201A728(8);  // a save being written
  Press(PAD_BUTTON_L | PAD_BUTTON_R | PAD_BUTTON_START | PAD_BUTTON_SELECT);
  for (int pass = 0; pass < 3; pass++) MainLoopPass();
  EXPECT_EQ(sWaits, 6);
  EXPECT_EQ(gMainLoop.loadedOverlay, 60);
}

// A test application: its first pass reads a species name on demand and
// a text of a bank held whole, formats a number after it, and ends.
std::vector<u16> sTextRead;
u32 sFreeAtInit;

BOOL AppInit(OverlayManager *, u32 *) {
  sFreeAtInit = HeapExp_FndGetTotalFreeSize(0);
  return TRUE;
}
BOOL AppMain(OverlayManager *, u32 *) {
  String *name = GetSpeciesName(3, 0);
  MsgData *bank = NewMsgDataFromVarc(MSGDATA_LOAD_WHOLE, MSG_ARCHIVE, 0, 0);
  String *text = NewString_ReadMsgData(bank, 0), *number = String_New(8, 0), *all = String_New(32, 0);
  String16_FormatInteger(number, -42, 3, FORMAT_ZEROES, 1);
  String_Cat(all, name);
  String_Cat(all, text);
  String_Cat(all, number);
  sTextRead.assign(String_cstr(all), String_cstr(all) + String_GetLength(all));
  for (String *s : {name, text, number, all}) String_Delete(s);
  DestroyMsgData(bank);
  return TRUE;
}
BOOL AppExit(OverlayManager *, u32 *) {
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), sFreeAtInit) << "the application left blocks in heap 0";
  return TRUE;
}
OverlayManagerTemplate sTextApp = {AppInit, AppMain, AppExit, -1};

TEST_F(Loop, AnApplicationReadsBanksAndFormatsThroughTheLoop) {
  const std::string path = ekit::ArchivePath(ekit::kMessageArchive);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::filesystem::copy_file(etest::Kit("/game/KXFE/") + path, path);
  sTextRead.clear();
  RegisterMainOverlay(-1, &sTextApp);
  for (int pass = 0; pass < 4; pass++) MainLoopPass();
  std::vector<u16> expect = ekit::KitName(ekit::kSpeciesBank, 3);
  const std::vector<u16> word = ekit::KitBank0()[0];
  expect.insert(expect.end(), word.begin(), word.end());
  for (u16 c : {0x01BE, 0x0121, 0x0125, 0x0123}) expect.push_back(c);  // -042 in the second digit set
  EXPECT_EQ(sTextRead, expect);
  EXPECT_EQ(gMainLoop.manager, nullptr) << "the application ended";
}

// Each entry stores its edition, the DMA channel and the music players'
// mask unless one is given, then comes up to its first frame wait.
using Entry = etest::ETest;

TEST_F(Entry, EachEntryStoresItsEditionAndKeepsAGivenMask) {
  const struct {
    void (*entry)(void);
    const char *given;
    u32 edition;
    const char *label, *mask;
  } kCases[] = {{VazMain, nullptr, 7, "VAZ", "82"}, {KyvMain, nullptr, 8, "KYV", "82"}, {KyvMain, "3", 8, "KYV", "3"}};
  for (const auto &c : kCases) {
    // The machine as the program started, as after a reset: the threads the
    // last entry started end first.
    SIM_PxiQuiesce();
    SIM_OsStopThreads();
    SIM_OsStopAlarms();
    MachineMemoryTest::SetUp();
    SIM_OsMarkSnapshot();
    PortOvl_Reset();
    Press(0);  // the key registers are machine memory too
    QzOptionSet("QZPORT_MUSICPLAYERS", c.given);
    GXi_DmaId = 0;
    CARD_Enable(TRUE);
    sStopAtWait = true;
    EXPECT_THROW(c.entry(), Stop);
    sStopAtWait = false;
    EXPECT_EQ(PortGame_Edition(), c.edition);
    EXPECT_STREQ(PortGame_Label(), c.label);
    EXPECT_EQ(GXi_DmaId, 3);
    EXPECT_STREQ(QzOptionText("QZPORT_MUSICPLAYERS"), c.mask);
    EXPECT_EQ(gMainLoop.loadedOverlay, 60);
  }
  QzOptionSet("QZPORT_MUSICPLAYERS", nullptr);
}

} // namespace e_loop_test
