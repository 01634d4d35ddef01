// The SDK's side of the host services: each name calls through the record
// main installed. The settings record and the few flags the SDK reads live
// here, below the host that fills them.
#include "host/host_services.h"

#include "hw/sim_frame.h"
#include "hw/sim_hw.h"
#include "hw/vcap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Forwards the SDK's host calls through one table of function pointers, sServices, which
// PORT_InstallHostServices fills. Each forwarder looks its entry up at the moment of the call
// through HOST, so an unset entry goes unnoticed at installation and ends the program at its first
// use. Most forwarders only pass arguments and results on; the two that must not return abort if
// the host's function does. The variables and the owner-block copy work without the table and can
// be used before it is installed.
i32 PORT_HeapCheckLevel = -1;
// Starts as all zeros, not as the defaults; those come from SIM_Config_LoadDefaults.
SIM_Config s_SIM_config;
int s_SIM_configNoSave;
// Relative to the working folder until replaced. A replacement must fit in 1100 bytes with its
// terminating zero.
char qzport_sim_config_path[1100] = "./sim_config.ini";
extern "C" {
u32 qzport_touch_force;
}

SIM_Config *SIM_GetConfigPtr(void) { return &s_SIM_config; }

// A raw copy of the 128-byte block, so the field layout asserted in the header is the format the
// OS reads. Later changes to the record do not reach the system area until this is called again.
void SIM_Config_SetOSNVRAMConfig(SIM_Config *c) {
  std::memcpy(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_OWNER, &c->Owner, sizeof c->Owner);
}

namespace {

// Written once, before any game thread starts; read without a lock after.
HostServices sServices;

// F is deduced from the entry, so the caller gets a pointer of the exact type and can call it at
// once. PORT_HostServiceMissing never returns, so the value handed back is never null.
template <class F> F Need(F f, const char *name) {
  if (!f) PORT_HostServiceMissing(name);
  return f;
}

} // namespace

// HOST(Sleep)(ms) becomes Need(sServices.Sleep, "Sleep")(ms): the entry's name is also the text
// printed when it is unset.
#define HOST(entry) Need(sServices.entry, #entry)

// Replaces the whole record. Entries left null in a second install are lost even if the first one
// had set them.
void PORT_InstallHostServices(const HostServices &services) { sServices = services; }
// Refers to the live record, not a copy, so a later install shows through it.
const HostServices &PORT_HostServices(void) { return sServices; }

void PORT_HostServiceMissing(const char *name) {
  std::fprintf(stderr, "qzport: the host service %s is not installed\n", name);
  // abort does not flush streams, so the message is pushed out first.
  std::fflush(stderr);
  std::abort();
}

void PORT_ResetSystem(int parameter, const char *from) {
  HOST(ResetSystem)(parameter, from);
  // The function is declared noreturn, so falling off its end would be undefined behaviour; the
  // abort covers a host function that comes back.
  std::abort();  // a reset never comes back
}
// No abort here, unlike the reset: off the window's thread the host's function returns and the
// caller halts the thread itself.
void PORT_Terminated(const char *line) { HOST(Terminated)(line); }
void PORT_Sleep(u32 ms) { HOST(Sleep)(ms); }
void PORT_SleepThread(OS_ThreadQueue *queue) { HOST(SleepThread)(queue); }
void PORT_LockMutex(OS_Mutex *mutex) { HOST(LockMutex)(mutex); }
int PORT_ReceiveMessage(OS_MessageQueue *queue, OSMessage *msg, s32 flags) {
  return HOST(ReceiveMessage)(queue, msg, flags);
}
int PORT_SendMessage(OS_MessageQueue *queue, OSMessage msg, s32 flags) { return HOST(SendMessage)(queue, msg, flags); }
OS_Thread *PORT_CreateThread(OS_Thread *thread, void (*func)(void *), void *arg, void *stack, u32 stackSize,
                             u32 prio) {
  return HOST(CreateThread)(thread, func, arg, stack, stackSize, prio);
}
void PORT_WakeupThreadDirect(OS_Thread *thread) { HOST(WakeupThreadDirect)(thread); }
void PORT_IrqLock(void) { HOST(IrqLock)(); }
void PORT_IrqUnlock(void) { HOST(IrqUnlock)(); }
// The result must be kept and given to PORT_GameReacquire, which restores that many holds of the
// lock.
int PORT_GameRelease(void) { return HOST(GameRelease)(); }
void PORT_GameReacquire(int depth) { HOST(GameReacquire)(depth); }
void PORT_SignalStackThread(void) { HOST(SignalStackThread)(); }
void PORT_SoundHeap(u8 **base, u32 *size) { HOST(SoundHeap)(base, size); }

void PORT_HeapCheckInit(void) { HOST(HeapCheckInit)(); }
void PORT_HeapCheckLock(void) { HOST(HeapCheckLock)(); }
void PORT_HeapCheckUnlock(void) { HOST(HeapCheckUnlock)(); }
void PORT_HeapCheckSetNamer(i32 (*namer)(FndHeapHandle heap)) { HOST(HeapCheckSetNamer)(namer); }
void PORT_HeapCheckCreated(FndHeapHandle heap) { HOST(HeapCheckCreated)(heap); }
void PORT_HeapCheckDestroyed(FndHeapHandle heap) { HOST(HeapCheckDestroyed)(heap); }
void PORT_HeapCheckBefore(FndHeapHandle heap) { HOST(HeapCheckBefore)(heap); }
// The caller argument is passed through as given; this layer does not work out the call site
// itself.
void PORT_HeapCheckAllocated(FndHeapHandle heap, void *memBlock, u32 asked, void *caller) {
  HOST(HeapCheckAllocated)(heap, memBlock, asked, caller);
}
void PORT_HeapCheckResized(FndHeapHandle heap, void *memBlock, u32 asked, u32 result) {
  HOST(HeapCheckResized)(heap, memBlock, asked, result);
}
void PORT_HeapCheckBeforeFree(FndHeapHandle heap, void *memBlock, void *caller) {
  HOST(HeapCheckBeforeFree)(heap, memBlock, caller);
}

// Forwards even while s_SIM_configNoSave is set; the flag is not read at this level.
void SIM_Config_SaveConfigFile(SIM_Config *cfg) { HOST(ConfigSave)(cfg); }
void SIM_Config_LoadDefaults(SIM_Config *cfg) { HOST(ConfigDefaults)(cfg); }
void PORT_SetLauncherWanted(int on) { HOST(SetLauncherWanted)(on); }

extern "C" {
// C linkage, to match the header's declarations; a definition with C++ linkage would conflict with
// them.
void qzport_quit_flush(void) { HOST(QuitFlush)(); }
u64 qzport_keys_touch_ns(int finger) { return HOST(KeysTouchNs)(finger); }
int qzport_sys_frame(void) { return HOST(SysFrame)(); }
int qzport_sys_want_gpu(void) { return HOST(SysWantGpu)(); }
void qzport_sys_fence(double ms) { HOST(SysFence)(ms); }
double qzport_sys_gpu_add(double ms) { return HOST(SysGpuAdd)(ms); }
void qzport_sys_gpu_end(void) { HOST(SysGpuEnd)(); }
void qzport_sys_line(int kind, char *text, unsigned size) { HOST(SysLine)(kind, text, size); }
void qzport_sys_threads_mark(void) { HOST(SysThreadsMark)(); }
int qzport_save_first_possible(void) { return HOST(SaveFirstPossible)(); }
int qzport_save_first(int thenGames) { return HOST(SaveFirst)(thenGames); }
int qzport_save_first_state(void) { return HOST(SaveFirstState)(); }
void qzport_save_first_cancel(void) { HOST(SaveFirstCancel)(); }
void qzport_press_restart(void) { HOST(PressRestart)(); }
void qzport_press_games(void) { HOST(PressGames)(); }
int qzport_diagrec_left(void) { return HOST(DiagRecLeft)(); }
// done is only handed on here; this function neither calls nor keeps it.
int qzport_diagrec_start(double seconds, void (*done)(const char *path)) { return HOST(DiagRecStart)(seconds, done); }
void qzport_diagrec_flush(void) { HOST(DiagRecFlush)(); }
void qzport_launcher_drop(const char *path) { HOST(LauncherDrop)(path); }
}

extern "C" {
// Entry names differ from the function names in this group. A missing SIM_Render, for example, is
// reported as FrameRender, so search the record for the printed name.
void SIM_PreRenderVBlank(void) { HOST(FramePreVBlank)(); }
int SIM_Render(void *arg) { return HOST(FrameRender)(arg); }
void SIM_PostRenderVBlank(void) { HOST(FramePostVBlank)(); }
u16 *SIM_GetVCountReg(void) { return HOST(VCountReg)(); }
void SIM_VCountPin(int line) { HOST(VCountPin)(line); }
// Even this question needs its entry: with none installed it aborts rather than answering 0.
int SIM_HasFrameRenderer(void) { return HOST(HasFrameRenderer)(); }
int SIM_FrameRendererActive(void) { return HOST(FrameRendererActive)(); }
const char *SIM_GetLibqvtGitHash(void) { return HOST(BuildStamp)(); }
void *SIM_GLGetProc(const char *name) { return HOST(GLGetProc)(name); }
void SIM_Audio_Lock(void) { HOST(AudioLock)(); }
void SIM_Audio_Unlock(void) { HOST(AudioUnlock)(); }
u64 SIM_Audio_NowCycle(void) { return HOST(AudioNowCycle)(); }
int SIM_Audio_FrameClock(void) { return HOST(AudioFrameClock)(); }
void SIM_Audio_WaitPump(int spins) { HOST(AudioWaitPump)(spins); }
u64 SIM_Audio_WavFrames(void) { return HOST(AudioWavFrames)(); }
void SIM_Audio_SlotMusic(int slot, int music) { HOST(AudioSlotMusic)(slot, music); }
// The power manager's quit; it never comes back.
void SIM_Quit(int status) {
  HOST(Quit)(status);
  // Reached only if the host's quit returns, so callers can rely on not coming back.
  std::abort();
}
}

// Outside the extern "C" blocks because the header declares it with C++ linkage.
void SIM_ShowRomExtractionDialog(void) { HOST(RomExtractionDialog)(); }

extern "C" {
// The harmless answers given before a link exists come from the host's functions. A null entry
// still aborts, so a program without a network has to install these too if it calls them.
u8 SIM_Net_GetAID(void) { return HOST(NetGetAID)(); }
void SIM_Net_SetGameInfo(u32 ggid, u32 tgid, const void *info, u32 length) {
  HOST(NetSetGameInfo)(ggid, tgid, info, length);
}
void SIM_Net_SetMPState(u32 state) { HOST(NetSetMPState)(state); }
void SIM_Net_SetBeaconParams(u8 attribute, u16 parentMaxSize, u16 childMaxSize) {
  HOST(NetSetBeaconParams)(attribute, parentMaxSize, childMaxSize);
}
int SIM_Net_Scan(void *descBuffer) { return HOST(NetScan)(descBuffer); }
int SIM_Net_JoinMP(const u8 *bssid, const u8 *ssid) { return HOST(NetJoinMP)(bssid, ssid); }
int SIM_Net_DisconnectMP(u16 aidBitmap, u16 *disconnected) { return HOST(NetDisconnectMP)(aidBitmap, disconnected); }
int SIM_Net_SendMPData(u16 aidBitmap, u8 port, const void *data, u32 length) {
  return HOST(NetSendMPData)(aidBitmap, port, data, length);
}
int SIM_Net_SendIrc(const void *message, u32 length) { return HOST(NetSendIrc)(message, length); }
int SIM_Net_IsHost(void) { return HOST(NetIsHost)(); }
}

// TP_Point is only forward-declared in the header, which is enough because just the pointer is
// passed on.
extern "C" int SIM_TouchSampled(const TP_Point *sample) { return HOST(TouchSampled)(sample); }
