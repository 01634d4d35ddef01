/*
 * Exercises the power management library against simulated registers, frame counts and display
 * controls, without the link threads running. The fixture puts registers, callback lists and
 * screens into a known state before each test, and checks afterwards that the link ring is empty.
 * Sleep and exit order is observed through list nodes that log their name and the frame they ran
 * in. The two wrapped functions stand in for quitting and machine reset, so a test can go on after
 * a power-off and examine what was left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gx/gx_disp.h"
#include "os/os_irq.h"
#include "os/os_tick.h"
#include "pm/pm.h"
#include "hw/sim_hw.h"
#include "hw/sim_pxi.h"

namespace {

// Thrown in place of a machine reset, so control leaves the function that asked for it and comes
// back to the test.
struct ResetCalled {};
int sQuits;
std::string sResetFrom;
std::vector<std::string> sCalls;

void Frames(int n) {
  for (int i = 0; i < n; i++) OS_WaitIrq(1, OS_IE_V_BLANK);
}

// A callback entry whose arg points back to its own Node, which is how a list walk gets from an
// entry to its name. A copied Node would still point at the original.
struct Node {
  PMGenericCallbackInfo info;
  std::string name;
  u32 frameSeen;
};

void Note(void *arg) {
  Node *n = (Node *)arg;
  n->frameSeen = OS_GetVBlankCount();
  sCalls.push_back(n->name);
}

// The arg can only be filled in once the Node has its address. The caller deletes the Node.
Node *MakeNode(const char *name) {
  Node *n = new Node{{Note, nullptr, 0, nullptr}, name, 0};
  n->info.arg = n;
  return n;
}

// Starting from 0xFFFF makes an answer that was never written differ from a register holding 0.
u16 Reg(u32 index) {
  u16 v = 0xFFFF;
  EXPECT_EQ(PM_SendUtilityCommand(PM_UTIL_READ_REGISTER, (u16)index, &v), PM_RESULT_SUCCESS);
  return v;
}

class Pm : public ::testing::Test {
 protected:
  void SetUp() override {
    SIM_pxiInit();  // no threads: anything sent would stay on the ring
    PM_Init();
    // The lists are global and tests delete their nodes while still linked, so without this the
    // next test would walk freed memory.
    PMi_PreSleepCallbackList = PMi_PostSleepCallbackList = nullptr;
    PMi_PreExitCallbackList = PMi_PostExitCallbackList = nullptr;
    // Both backlights start lit, which the Backlights test relies on.
    PMi_PortPmicReg[0] = PMIC_CTL_BACKLIGHT_0 | PMIC_CTL_BACKLIGHT_1;
    sQuits = 0;
    sResetFrom.clear();
    sCalls.clear();
    ScreensOn();
  }
  // No thread empties the ring, so a single word sent during the test would still be found here.
  void TearDown() override { EXPECT_EQ(SIM_queue_read(pxiQueuePtr), nullptr) << "nothing goes over the link"; }
  static void ScreensOn() {
    // A previous test may have ended with the screens off. Switching on is refused up to and
    // including seven frames after switching off, hence the wait of eight.
    if (PM_GetLCDPower()) return;
    Frames(8);
    ASSERT_TRUE(PM_SetLCDPower(PM_LCD_POWER_ON));
  }
};

}  // namespace

// The linker's wrap option routes calls to SIM_Quit here. Unlike a real quit this returns, so the
// calling code runs on to its end.
extern "C" void __wrap_SIM_Quit(int status) {
  EXPECT_EQ(status, 0);
  sQuits++;
}
// The mangled name is that of PORT_ResetSystem(int, const char *). It must not return, so it
// throws. A null name becomes "?" because a std::string cannot be built from null.
extern "C" [[noreturn]] void __wrap__Z16PORT_ResetSystemiPKc(int, const char *from) {
  sResetFrom = from ? from : "?";
  throw ResetCalled{};
}

TEST_F(Pm, TheChipAnswersFromItsRegisters) {
  struct Status {
    u16 argument, answer;
  } statuses[] = {{0, 0}, {1, 5}, {2, 1}, {4, 1}, {8, 0}, {3, 0}};
  for (const Status &s : statuses) {
    u16 a = 0xFFFF;
    EXPECT_EQ(PM_SendUtilityCommand(PM_UTIL_GET_STATUS, s.argument, &a), PM_RESULT_SUCCESS);
    EXPECT_EQ(a, s.answer) << "status " << s.argument;
  }
  for (u16 amp : {0, 1}) {
    PMi_PortPmicReg[2] = amp;
    u16 a = 0xFFFF;
    PM_SendUtilityCommand(PM_UTIL_GET_STATUS, PM_UTIL_PARAM_AMP, &a);
    EXPECT_EQ(a, amp);
  }
  // The argument packs the register index in the high byte and the value in the low byte: 0x05AB
  // stores 0xAB in register 5.
  EXPECT_EQ(PM_SendUtilityCommand(PM_UTIL_WRITE_REGISTER, 0x05AB, nullptr), PM_RESULT_SUCCESS);
  EXPECT_EQ(Reg(5), 0xAB);
  EXPECT_EQ(Reg(13), 0xAB) << "indexes are masked with 7";
  PM_SendUtilityCommand(PM_UTIL_WRITE_REGISTER, 0x0FFF, nullptr);  // index 15 & 7 = 7, low byte
  EXPECT_EQ(PMi_PortPmicReg[7], 0xFF);
  // A first word without the utility tag changes nothing and answers 0.
  EXPECT_EQ(PMi_PortAnswer(0x02000000 | (97 << 8) | PM_UTIL_WRITE_REGISTER, 0x01010000 | 0x0512), 0);
  // Had the untagged word been obeyed, register 5 would now hold 0x12.
  EXPECT_EQ(PMi_PortPmicReg[5], 0xAB);

  // The outputs start at 7 so that an untouched one can be told from an answer.
  PMBattery low = 7;
  EXPECT_EQ(PM_GetBattery(&low), PM_RESULT_SUCCESS);
  EXPECT_EQ(low, PM_BATTERY_HIGH);
  PMBatteryLevel level = 7;
  BOOL ac = 7;
  EXPECT_EQ(PM_GetBatteryLevel(&level), PM_RESULT_ERROR);
  EXPECT_EQ(PM_GetACAdapter(&ac), PM_RESULT_ERROR);
  EXPECT_EQ(level, 7u);
}

TEST_F(Pm, RequestsEndBeforeTheCallReturns) {
  // Static because the callback is passed as a plain function pointer, so its lambda cannot
  // capture. They are cleared on each run for the same reason.
  static u32 calls, nested;
  calls = nested = 0;
  auto done = [](u32 result, void *arg) {
    EXPECT_EQ(result, PM_RESULT_SUCCESS);
    EXPECT_EQ(arg, &calls);
    calls++;
    // The busy flag is already clear: a request from the callback goes on.
    nested = PM_SendUtilityCommand(PM_UTIL_SET_AMPGAIN, 1, nullptr) == PM_RESULT_SUCCESS;
  };
  u16 answer = 0;
  EXPECT_EQ(PM_SendUtilityCommandAsync(PM_UTIL_GET_STATUS, 1, &answer, done, &calls), PM_RESULT_SUCCESS);
  EXPECT_EQ(calls, 1u);
  EXPECT_EQ(nested, 1u);
  EXPECT_EQ(answer, 5);
  EXPECT_EQ(PM_SetBackLightAsync(PM_LCD_ALL, PM_BACKLIGHT_ON, done, &calls), PM_RESULT_SUCCESS);
  EXPECT_EQ(calls, 2u);
}

TEST_F(Pm, ScreensRefuseOnWithinSevenFramesOfOff) {
  EXPECT_TRUE(PM_SetLCDPower(PM_LCD_POWER_OFF));
  EXPECT_EQ(PM_GetLCDPower(), 0u);
  EXPECT_FALSE(PM_SetLCDPower(PM_LCD_POWER_ON));
  EXPECT_EQ(PM_GetLCDPower(), 0u);
  // The limit is inclusive: frame 7 still refuses and frame 8 accepts.
  Frames(7);
  EXPECT_FALSE(PM_SetLCDPower(PM_LCD_POWER_ON));
  Frames(1);
  EXPECT_TRUE(PM_SetLCDPower(PM_LCD_POWER_ON));
  EXPECT_EQ(PM_GetLCDPower(), 1u);
  EXPECT_EQ(GXi_Reg16(GX_REG_POWCNT) & 1, 1);
}

TEST_F(Pm, TheAmplifierWaitsForTheScreens) {
  ASSERT_EQ(PM_SetAmp(PM_AMP_OFF), PM_RESULT_SUCCESS);
  EXPECT_EQ(PMi_PortPmicReg[2], 0);
  PM_SetLCDPower(PM_LCD_POWER_OFF);
  // The request succeeds and is only remembered. The register follows when the screens come on.
  EXPECT_EQ(PM_SetAmp(PM_AMP_ON), PM_RESULT_SUCCESS);
  EXPECT_EQ(PMi_PortPmicReg[2], 0) << "nothing is sent while the screens are off";
  static int completions;
  completions = 0;
  EXPECT_EQ(PM_SetAmpAsync(PM_AMP_ON, [](u32 r, void *) { completions += r == PM_RESULT_SUCCESS; }, nullptr),
            PM_RESULT_SUCCESS);
  EXPECT_EQ(completions, 1) << "an asynchronous caller still hears the end";
  EXPECT_EQ(PMi_PortPmicReg[2], 0);
  Frames(8);
  ASSERT_TRUE(PM_SetLCDPower(PM_LCD_POWER_ON));
  EXPECT_EQ(PMi_PortPmicReg[2], 1);
  PMAmpSwitch amp = 9;
  EXPECT_EQ(PM_GetAmp(&amp), PM_RESULT_SUCCESS);
  EXPECT_EQ(amp, PM_AMP_ON);
  // Switching the screens off turns the amplifier off but remembers "on".
  PM_SetLCDPower(PM_LCD_POWER_OFF);
  EXPECT_EQ(PMi_PortPmicReg[2], 0);
  Frames(8);
  PM_SetLCDPower(PM_LCD_POWER_ON);
  EXPECT_EQ(PMi_PortPmicReg[2], 1);
}

TEST_F(Pm, Backlights) {
  // Target 3 and switch value 2 are both out of range and are turned down before anything is sent.
  EXPECT_EQ(PM_SetBackLight(3, PM_BACKLIGHT_ON), PM_INVALID_COMMAND);
  EXPECT_EQ(PM_SetBackLight(PM_LCD_TOP, 2), PM_INVALID_COMMAND);
  EXPECT_EQ(PM_SetBackLight(PM_LCD_ALL, PM_BACKLIGHT_OFF), PM_RESULT_SUCCESS);
  PMBackLightSwitch top = 9, bottom = 9;
  EXPECT_EQ(PM_GetBackLight(&top, &bottom), PM_RESULT_SUCCESS);
  EXPECT_EQ(top, PM_BACKLIGHT_ON) << "the switch commands leave register 0 alone";
  EXPECT_EQ(bottom, PM_BACKLIGHT_ON);
  // The high byte is 0, so this writes register 0 and leaves just the second backlight bit set:
  // top reads off, bottom reads on.
  PM_SendUtilityCommand(PM_UTIL_WRITE_REGISTER, PMIC_CTL_BACKLIGHT_1, nullptr);
  // Either output may be null when just one screen is of interest.
  EXPECT_EQ(PM_GetBackLight(&top, nullptr), PM_RESULT_SUCCESS);
  EXPECT_EQ(PM_GetBackLight(nullptr, &bottom), PM_RESULT_SUCCESS);
  EXPECT_EQ(top, PM_BACKLIGHT_OFF);
  EXPECT_EQ(bottom, PM_BACKLIGHT_ON);
}

TEST_F(Pm, CallbackListsKeepPriorityThenInsertionOrder) {
  Node *a = MakeNode("a10"), *b = MakeNode("b10"), *c = MakeNode("c5"), *head = MakeNode("head"),
       *tail = MakeNode("tail"), *gone = MakeNode("gone");
  PMi_InsertPreSleepCallbackEx(&a->info, 10);
  PMi_InsertPreSleepCallbackEx(&b->info, 10);
  // A lower number goes nearer the front, so 5 passes both 10s, while b stays behind a because
  // equal priorities keep their order of insertion.
  PMi_InsertPreSleepCallbackEx(&c->info, 5);
  PM_PrependPreSleepCallback(&head->info);
  PM_AppendPreSleepCallback(&tail->info);
  PM_AppendPreSleepCallback(&gone->info);
  PM_DeletePreSleepCallback(&gone->info);
  PM_DeletePreSleepCallback(&gone->info);  // not there: nothing happens
  std::vector<std::string> order;
  for (PMGenericCallbackInfo *p = PMi_PreSleepCallbackList; p; p = p->next) order.push_back(((Node *)p->arg)->name);
  EXPECT_EQ(order, (std::vector<std::string>{"head", "c5", "a10", "b10", "tail"}));

  Node *x = MakeNode("x"), *y = MakeNode("y");
  PM_AppendPreExitCallback(&x->info);
  PM_AppendPreExitCallback(&y->info);
  EXPECT_EQ(PMi_PreExitCallbackList, &x->info);
  EXPECT_EQ(x->info.next, &y->info);
  // Appending gives priority 255, and y still lands behind x, which has the same value.
  EXPECT_EQ(y->info.priority, 255);
  for (Node *n : {a, b, c, head, tail, gone, x, y}) delete n;
}

TEST_F(Pm, SleepBlanksTheDisplaysOverThreeFramesAndRestoresThem) {
  Node *pre1 = MakeNode("pre1"), *pre2 = MakeNode("pre2"), *post = MakeNode("post");
  PM_AppendPreSleepCallback(&pre1->info);
  PM_AppendPreSleepCallback(&pre2->info);
  PM_AppendPostSleepCallback(&post->info);
  GXi_DispCnt(0) = 0x00010123;
  GXi_DispCnt(GX_REG_SUB) = 0x00010045;
  // Interrupt enable gets a known value to compare after waking, and no request is pending that
  // could look like a removed card.
  SIM_Write<u32>(s_ioreg9, OS_REG_IE, 0x1);
  SIM_Write<u32>(s_ioreg9, OS_REG_IF, 0);
  u32 before = OS_GetVBlankCount();

  PM_GoSleepMode(PM_TRIGGER_COVER_OPEN | PM_TRIGGER_CARD, 0, 0);

  EXPECT_EQ(sCalls, (std::vector<std::string>{"pre1", "pre2", "post"}));
  // The pre-sleep callbacks run before the first frame passes, the post-sleep one after all three,
  // so each sees the frame count on its side of the sleep.
  EXPECT_EQ(pre2->frameSeen, before);
  EXPECT_EQ(post->frameSeen, before + 3);
  EXPECT_EQ(OS_GetVBlankCount(), before + 3);
  EXPECT_EQ(GXi_DispCnt(0), 0x00010123u);
  EXPECT_EQ(GXi_DispCnt(GX_REG_SUB), 0x00010045u);
  EXPECT_EQ(PM_GetLCDPower(), 1u);
  EXPECT_EQ(SIM_Read<u32>(s_ioreg9, OS_REG_IE), 0x1u);
  EXPECT_EQ(sQuits, 0);
  for (Node *n : {pre1, pre2, post}) delete n;
}

TEST_F(Pm, SleepWithTheScreensOffLeavesThemOff) {
  // Sleep must bring back the state it found, not simply switch the screens on.
  PM_SetLCDPower(PM_LCD_POWER_OFF);
  GXi_DispCnt(0) = 0x00010000;
  PM_GoSleepMode(PM_TRIGGER_COVER_OPEN, 0, 0);
  EXPECT_EQ(PM_GetLCDPower(), 0u);
  EXPECT_EQ(GXi_DispCnt(0), 0x00010000u);
}

TEST_F(Pm, ACardPulledOutDuringSleepPowersOff) {
  GXi_DispCnt(0) = 0x00010000;
  // Request bit 0x100000 is what a pulled card raises. It is set before the call, so waking finds
  // it, and cleared afterwards to keep it from later tests.
  SIM_Write<u32>(s_ioreg9, OS_REG_IF, 0x100000);
  PM_GoSleepMode(PM_TRIGGER_CARD, 0, 0);
  SIM_Write<u32>(s_ioreg9, OS_REG_IF, 0);
  EXPECT_EQ(sQuits, 1);
  EXPECT_EQ(PM_GetExitFactor(), PM_EXIT_FACTOR_USER);
  EXPECT_EQ(GXi_DispCnt(0), 0u) << "the displays are not restored";
  EXPECT_EQ(PM_GetLCDPower(), 1u) << "the screens go on before the power goes off";
}

TEST_F(Pm, ExitEndsInTheHostsQuitPath) {
  Node *post = MakeNode("post");
  PMi_InsertPostExitCallbackEx(&post->info, 0);
  GXi_DispCnt(0) = 0x00010000;
  GXi_DispCnt(GX_REG_SUB) = 0x00010000;
  // Starts at 0, so the 0x8000 read below can only come from the exit path.
  SIM_Write<u16>(s_ioreg9, 0x204, 0);
  u32 before = OS_GetVBlankCount();
  PM_ReadyToExit();
  EXPECT_EQ(sCalls, std::vector<std::string>{"post"});
  // The post-exit callback runs before the three frames that blank the displays.
  EXPECT_EQ(post->frameSeen, before);
  EXPECT_EQ(OS_GetVBlankCount(), before + 3);
  EXPECT_EQ(GXi_DispCnt(0) & 0x30000, 0u);
  EXPECT_EQ(GXi_DispCnt(GX_REG_SUB) & 0x10000, 0u);
  EXPECT_EQ(SIM_Read<u16>(s_ioreg9, 0x204), 0x8000);
  EXPECT_EQ(sQuits, 1);
  EXPECT_TRUE(sResetFrom.empty());
  // The exit path left the displays off, and the fixture's set-up does not call this.
  GX_DispOn();
  delete post;
}

TEST_F(Pm, HardwareResetEndsInTheMachineReset) {
  // The throw unwinds out of the library at the reset call, so nothing after that call runs and no
  // quit is counted.
  EXPECT_THROW(PM_ForceToResetHardware(), ResetCalled);
  EXPECT_EQ(sResetFrom, "PM_ForceToResetHardware");
  EXPECT_EQ(PM_GetExitFactor(), PM_EXIT_FACTOR_USER);
  EXPECT_EQ(sQuits, 0);
  GX_DispOn();
}

TEST_F(Pm, PowerOffRightAfterScreensOffDoesNotHang) {
  // No frames pass in between, so the power-off meets the refusal to switch the screens on and has
  // to wait it out before it can finish.
  PM_SetLCDPower(PM_LCD_POWER_OFF);
  EXPECT_EQ(PM_ForceToPowerOff(), PM_RESULT_SUCCESS);
  EXPECT_EQ(PM_GetLCDPower(), 1u);
  EXPECT_EQ(sQuits, 1);
}

TEST_F(Pm, TheResetLockIsTakenOnce) {
  Node *pre = MakeNode("pre");
  PM_AppendPreExitCallback(&pre->info);
  EXPECT_TRUE(PMi_TryLockForReset());
  EXPECT_FALSE(PMi_TryLockForReset());
  // The lock is already held from above, so neither the pre-exit callback nor the quit path runs.
  PMi_ProceedToExit(PM_EXIT_FACTOR_PWSW);  // locked: nothing happens
  EXPECT_TRUE(sCalls.empty());
  EXPECT_EQ(sQuits, 0);
  PM_SetAutoExit(FALSE);
  EXPECT_FALSE(PM_GetAutoExit());
  PM_SetAutoExit(TRUE);
  delete pre;
}
