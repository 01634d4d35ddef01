#include "testsupport/host_defaults.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "hw/g3sim.h"
#include "hw/sim_frame.h"
#include "hw/sim_hw.h"
#include "os/os_alarm.h"
#include "os/os_irq.h"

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
  return s;
}

void InstallTestHostServices(void) { PORT_InstallHostServices(TestHostServices()); }
