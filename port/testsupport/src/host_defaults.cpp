#include "testsupport/host_defaults.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "hw/g3sim.h"
#include "hw/sim_frame.h"
#include "hw/sim_hw.h"
#include "os/os_alarm.h"
#include "os/os_irq.h"
#include "os/os_sync.h"
#include "os/os_thread.h"
#include "tp/tp.h"

namespace {
std::atomic<int> sVCountPin{-1};
std::recursive_mutex sAudioLock;
} // namespace

TestHostCalls &TestHost(void) {
  static TestHostCalls calls;
  return calls;
}

HostServices TestHostServices(void) {
  HostServices s{};
  s.Sleep = [](u32 ms) {
    TestHost().sleeps++;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  };
  s.SignalStackThread = [] {};
  // Threads are the SDK's own, with no game lock to give up around a wait:
  // a test program has no game that holds one.
  s.SleepThread = [](OS_ThreadQueue *queue) { OS_SleepThread(queue); };
  s.LockMutex = [](OS_Mutex *mutex) { OS_LockMutex(mutex); };
  s.ReceiveMessage = [](OS_MessageQueue *queue, OSMessage *msg, s32 flags) {
    return OS_ReceiveMessage(queue, msg, flags);
  };
  s.SendMessage = [](OS_MessageQueue *queue, OSMessage msg, s32 flags) { return OS_SendMessage(queue, msg, flags); };
  s.CreateThread = [](OS_Thread *thread, void (*func)(void *), void *arg, void *stack, u32 stackSize, u32 prio) {
    OS_CreateThreadDebug(thread, func, arg, stack, stackSize, prio, "test thread", __FILE__, __LINE__);
    return thread;
  };
  s.WakeupThreadDirect = [](OS_Thread *thread) { OS_WakeupThreadDirect(thread); };
  // No game lock: the link's answers run as they come.
  s.IrqLock = [] {};
  s.IrqUnlock = [] {};
  s.GameRelease = [] { return 0; };
  s.GameReacquire = [](int) {};
  s.SoundHeap = [](u8 **base, u32 *size) {
    *base = nullptr;
    *size = 0;
  };
  s.HeapCheckInit = [] { __atomic_store_n(&PORT_HeapCheckLevel, 0, __ATOMIC_RELEASE); };
  s.HeapCheckLock = [] {};
  s.HeapCheckUnlock = [] {};
  s.HeapCheckSetNamer = [](i32 (*)(FndHeapHandle)) {};
  s.HeapCheckCreated = [](FndHeapHandle) {};
  s.HeapCheckDestroyed = [](FndHeapHandle) {};
  s.HeapCheckBefore = [](FndHeapHandle) {};
  s.HeapCheckAllocated = [](FndHeapHandle, void *, u32, void *) {};
  s.HeapCheckResized = [](FndHeapHandle, void *, u32, u32) {};
  s.HeapCheckBeforeFree = [](FndHeapHandle, void *, void *) {};
  s.ConfigSave = [](SIM_Config *) {};
  // No settings file and no one's defaults: an empty record.
  s.ConfigDefaults = [](SIM_Config *cfg) { *cfg = SIM_Config{}; };
  s.SetLauncherWanted = [](int) {};
  s.QuitFlush = [] {};
  s.KeysTouchNs = [](int) -> u64 { return 0; };
  s.SaveFirstPossible = [] { return 0; };
  s.SaveFirst = [](int) { return 0; };
  s.SaveFirstState = [] { return 0; };
  s.SaveFirstCancel = [] {};
  s.PressRestart = [] {};
  s.PressGames = [] {};
  s.SysFrame = [] {
    TestHost().frames++;
    return 0;
  };
  s.SysWantGpu = [] { return 0; };
  s.SysFence = [](double) { TestHost().fences++; };
  s.SysGpuAdd = [](double ms) { return ms; };
  s.SysGpuEnd = [] { TestHost().gpuEnds++; };
  s.SysLine = [](int, char *text, unsigned size) {
    if (size) text[0] = 0;
  };
  s.SysThreadsMark = [] {};
  s.DiagRecLeft = [] { return 0; };
  s.DiagRecStart = [](double, void (*)(const char *)) { return 0; };
  s.DiagRecFlush = [] {};
  s.LauncherDrop = [](const char *) {};
  s.SoundLock = [] {};
  s.SoundUnlock = [] {};
  s.SoundReset = [] {};
  s.SoundCaptureClose = [] {};
  s.SoundWavClose = [] {};
  s.PilotVBlank = [] {};
  // The host frame without a window: the line and blank handlers run, the
  // blank is flagged and counted, the pinned alarms fire and the frame's
  // buffer swap is taken.
  s.FramePreVBlank = [] {};
  s.FrameRender = [](void *) {
    TestHost().vblanks++;
    OS_IRQTable[1]();
    OS_IRQTable[0]();
    OS_SetIrqCheckFlag(OS_IE_V_BLANK);
    __atomic_fetch_add((u32 *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_VBLANK_COUNT), 1u, __ATOMIC_ACQ_REL);
    return 0;
  };
  s.FramePostVBlank = [] {
    OSi_PinnedAlarmsRun();
    if (G3SIM_SwapBuffersCalledThisFrame()) G3SIM_ResetSwapBuffersCall();
  };
  // The V-count register reads the line a test pins, else what was last in it.
  s.VCountReg = [] {
    u16 *reg = (u16 *)(s_ioreg9 + SIM_REG_VCOUNT);
    if (const int pin = sVCountPin.load(); pin >= 0) *reg = (u16)pin;
    return reg;
  };
  s.VCountPin = [](int line) { sVCountPin.store(line); };
  s.HasFrameRenderer = [] { return 0; };
  s.FrameRendererActive = [] { return 0; };
  s.BuildStamp = [] { return ""; };
  s.GLGetProc = [](const char *) -> void * { return nullptr; };
  s.AudioLock = [] { sAudioLock.lock(); };
  s.AudioUnlock = [] { sAudioLock.unlock(); };
  s.AudioNowCycle = []() -> u64 { return 0; };
  s.AudioFrameClock = [] { return 0; };
  s.AudioWaitPump = [](int) {};
  s.AudioWavFrames = []() -> u64 { return 0; };
  s.AudioSlotMusic = [](int, int) {};
  // No network link: what the link does before it is made.
  s.NetGetAID = []() -> u8 { return 0; };
  s.NetSetGameInfo = [](u32, u32, const void *, u32) {};
  s.NetSetMPState = [](u32) {};
  s.NetSetBeaconParams = [](u8, u16, u16) {};
  s.NetScan = [](void *) { return 0; };
  s.NetJoinMP = [](const u8 *, const u8 *) { return 0; };
  s.NetDisconnectMP = [](u16, u16 *disconnected) {
    if (disconnected) *disconnected = 0;
    return 1;
  };
  s.NetSendMPData = [](u16, u8, const void *, u32) { return 0; };
  s.NetSendIrc = [](const void *, u32) { return 0; };
  s.NetIsHost = [] { return 0; };
  // No window and no interface: the touch log only answers, the machine has
  // no extra memories, nothing is in the background or presented, the
  // settings file keeps what it is given and every setting key is unknown.
  s.TouchSampled = [](const TP_Point *sample) { return sample->touch != 0 ? 1 : 0; };
  s.MachineExtra = [](void **, size_t *, int) { return 0; };
  s.ResetHost = [] {};
  s.PadExtSet = [](u32, int) {};
  s.SetBattle = [](int flag) { return flag ? 1 : 0; };
  s.TouchKeptSettings = [](SIM_Config *) {};
  s.SpeedForFile = [](u8 speed) { return speed; };
  s.UISettingGet = [](const char *) { return -1; };
  s.InBackground = [] { return 0; };
  s.PresentRate = [] { return 0.0f; };
  s.PresentMetal = [] { return 0; };
  s.SetGLHooks = [](void (*)(bool), void (*)(void)) {};
  s.ShotRequest = [](const char *) {};
  // No one watches a test program: a game that stops for good ends it,
  // unless the case asked for the halt.
  s.Terminated = [](const char *) {
    TestHost().stops++;
    if (TestHost().haltOnStop) return;
    std::fprintf(stderr, "qzport: the game stopped for good in a test program: it ends with status 3\n");
    std::fflush(nullptr);
    std::_Exit(3);
  };
  s.ShowHalt = [](const char *) {};
  return s;
}

void InstallTestHostServices(void) { PORT_InstallHostServices(TestHostServices()); }
