// The host's services that the SDK calls, and the host core's calls into
// the front end and the pilot. The SDK defines each name below as a call
// through the installed HostServices record, which main fills before the
// game starts (a test program installs what it needs); the host's bodies
// sit under host-side names. This is all of the host the SDK sees.
#pragma once
#include <cstddef>
#include "base/qz_types.h"
#include "fnd/fnd_heap.h"
#include "os/os_sync.h"
#include "os/os_thread.h"

// Every reset of the engines comes here; `from` names the place of the call
// (null: unknown). Does not return.
[[noreturn]] void PORT_ResetSystem(int parameter, const char *from);

// A game thread stopped for good (OS_Terminate); `line` is the line written
// about it. The host prints the stack and shows the line where the user
// looks; a run no one watches (the pilot, an exit frame, a test program) ends
// here with a failure status. On the thread that draws the window the window
// goes on being drawn, with the line, until it is closed; on any other
// thread it returns, and the thread halts.
void PORT_Terminated(const char *line);

// Blocking sleeps of game threads: each gives up the game lock while it
// waits and takes it back after.
void PORT_Sleep(u32 ms);
void PORT_SleepThread(OS_ThreadQueue *queue);
void PORT_LockMutex(OS_Mutex *mutex);
// 1 on a message; 0 at once on an empty (full) queue without OS_MESSAGE_BLOCK.
int PORT_ReceiveMessage(OS_MessageQueue *queue, OSMessage *msg, s32 flags);
int PORT_SendMessage(OS_MessageQueue *queue, OSMessage msg, s32 flags);

// Game threads on the host's pool. The stack arguments are not used.
OS_Thread *PORT_CreateThread(OS_Thread *thread, void (*func)(void *), void *arg, void *stack, u32 stackSize,
                             u32 prio);
void PORT_WakeupThreadDirect(OS_Thread *thread);

// The wireless library's answers are interrupts on the handheld: they run
// between the game's steps, never during one. The link's delivery thread
// takes the game lock around each, so that one runs only where every game
// thread has given the lock up (its frame wait, its sleeps and blocking
// waits). Recursive on the thread that holds it.
void PORT_IrqLock(void);
void PORT_IrqUnlock(void);
// A host step that waits for those answers on a game thread gives up the
// thread's holds of the game lock meanwhile (the former depth), and takes
// them back after; 0 gives back nothing.
int PORT_GameRelease(void);
void PORT_GameReacquire(int depth);

// The heap checker's hooks around the middleware's expanded heaps.
// -1 until first read, then 0 (off), 1 (the heap in use is walked before each
// operation) or 2 (every registered heap is).
extern i32 PORT_HeapCheckLevel;

// Reads the level once and announces it.
void PORT_HeapCheckInit(void);
// The checker's recursive lock; the expanded-heap wrappers hold it around
// every operation while the checker is on.
void PORT_HeapCheckLock(void);
void PORT_HeapCheckUnlock(void);
// Maps heap handles to the engine's own heap numbers in reports (negative:
// unknown).
void PORT_HeapCheckSetNamer(i32 (*namer)(FndHeapHandle heap));

// Hooks, called with the lock held.
void PORT_HeapCheckCreated(FndHeapHandle heap);
void PORT_HeapCheckDestroyed(FndHeapHandle heap);
void PORT_HeapCheckBefore(FndHeapHandle heap);
void PORT_HeapCheckAllocated(FndHeapHandle heap, void *memBlock, u32 asked, void *caller);
void PORT_HeapCheckResized(FndHeapHandle heap, void *memBlock, u32 asked, u32 result);
void PORT_HeapCheckBeforeFree(FndHeapHandle heap, void *memBlock, void *caller);

// Gives the calling thread its own alternate signal stack, freed when the
// thread ends, so that a stack overflow on it still reports and the crash
// report can walk its stack. Every host thread the SDK starts calls it first.
void PORT_SignalStackThread(void);
// The current edition's sound heap (null and 0 when it has none): sound
// data is read only inside it.
void PORT_SoundHeap(u8 **base, u32 *size);

// The host's settings record.
// The console's owner settings, laid out as the OS reads them from the
// system area (little-endian, 128 bytes).
struct SIM_OwnerBlock {
  u8 Version;
  u8 Reserved1;
  u8 Owner_FavoriteColor;      // bits 0-3; bits 4-7 kept
  u8 Owner_BirthdayMonth;
  u8 Owner_BirthdayDay;
  u8 Reserved5;
  u16 Owner_Nickname[10];      // UTF-16
  u16 Owner_NicknameLength;
  u16 Owner_Comment[26];
  u16 Owner_CommentLength;
  u8 Alarm_Hour;
  u8 Alarm_Minute;
  u8 Alarm_Second;
  u8 Reserved85;
  u16 Alarm_Flags;             // bits 0-6 days of the week, bit 7 enabled
  u16 TP_RawX1;
  u16 TP_RawY1;
  u8 TP_dx1;
  u8 TP_dy1;
  u16 TP_RawX2;
  u16 TP_RawY2;
  u8 TP_dx2;
  u8 TP_dy2;
  u8 Reserved100[4];
  u16 Option_Flags;            // SIM_OPT_* below
  u8 Option_Timezone;
  u8 Option_RTCClockAdjust;
  u8 Reserved108[4];
  s64 Option_RTCOffset;
  u8 Reserved120[8];
};

enum : u16 {
  SIM_ALARM_DAYS = 0x7F,
  SIM_ALARM_ENABLED = 1 << 7,
  SIM_OPT_LANGUAGE = 0x7,
  SIM_OPT_ZUPLCD = 1 << 3,
  SIM_OPT_PULLOUT_CARD = 1 << 4,
  SIM_OPT_PULLOUT_CTRDG = 1 << 5,
  SIM_OPT_AUTOBOOT = 1 << 6,
  SIM_OPT_FAVORITE_COLOR_SET = 1 << 11,
  SIM_OPT_TP_CALIBRATED = 1 << 12,
  SIM_OPT_LANGUAGE_SET = 1 << 13,
  SIM_OPT_RTC_SET = 1 << 14,
  SIM_OPT_NICKNAME_SET = 1 << 15,
};

static_assert(sizeof(SIM_OwnerBlock) == 128);
static_assert(offsetof(SIM_OwnerBlock, Owner_Nickname) == 6);
static_assert(offsetof(SIM_OwnerBlock, Owner_NicknameLength) == 26);
static_assert(offsetof(SIM_OwnerBlock, Owner_Comment) == 28);
static_assert(offsetof(SIM_OwnerBlock, Owner_CommentLength) == 80);
static_assert(offsetof(SIM_OwnerBlock, Alarm_Hour) == 82);
static_assert(offsetof(SIM_OwnerBlock, Alarm_Flags) == 86);
static_assert(offsetof(SIM_OwnerBlock, TP_RawX1) == 88);
static_assert(offsetof(SIM_OwnerBlock, TP_dx1) == 92);
static_assert(offsetof(SIM_OwnerBlock, TP_RawX2) == 94);
static_assert(offsetof(SIM_OwnerBlock, TP_dx2) == 98);
static_assert(offsetof(SIM_OwnerBlock, Option_Flags) == 104);
static_assert(offsetof(SIM_OwnerBlock, Option_Timezone) == 106);
static_assert(offsetof(SIM_OwnerBlock, Option_RTCClockAdjust) == 107);
static_assert(offsetof(SIM_OwnerBlock, Option_RTCOffset) == 112);

struct SIM_Config {
  u32 WindowWidth, WindowHeight;   // 0: not set
  u8 FullScreen;
  u8 IntegerScale;
  u8 MasterVolume;                 // 0-127
  u32 ScreenLayout;                // 0 vertical, 1 horizontal, 2 large
  u32 SwapScreens;
  u8 VsyncInterval;
  u8 FrameRateRestore;             // frame-rate code 0-2
  u8 ShowInputPanel, ShowMetrics, ShowMenuBar;
  u8 MetricsRefresh;               // 0.25 s, 0.5 s, 1 s
  u8 GraphPeriod;                  // 15, 30, 60, 120 s
  u8 FullscreenMenuBar;            // 0 auto-hide, 1 always
  u8 UiScale;                      // 0 automatic, else 50-255 %
  u8 Renderer;                     // 0 auto, 1 vcore, 2 GPU
  u8 Sound;                        // 1 acore, 0 libqvt
  u8 Resolution;                   // 1-8
  u8 Antialiasing;                 // 1 off, 2 4 samples, 3 SMAA, 4 edges, 5 lite
  u8 Dot, Line, Edge;
  u8 FrameSkip;                    // 255 automatic
  u8 GameSpeed;                    // 1-4
  u8 SoundQuality;                 // 0 exact, 1 enhanced
  u8 MusicNormalSpeed;
  u8 FrameRate;                    // 0 60, 1 120, 2 monitor, 3 unlimited
  u8 SmoothMotion;
  u8 TextureSmoothing;             // 0 off, 1 bilinear, 2 mipmaps
  u8 Filter2D;                     // 0 off, 1 scale2x, 2 mmpx
  u8 Fog, Color, Renderer3D;
  u8 PerfExperiments;              // low 4 bits
  u8 Overlay, OverlayCorner, OverlayDetail, HideTouchWithController, Haptics;
  u8 FastForwardSpeed;             // 2-4, 5 maximum
  u8 TextSpeed;                    // "game", "faster", "fastest", "instant"
  u8 FadeSpeed;                    // "1", "2", "4", "instant"
  u8 WalkSpeed, RunSpeed, SurfSpeed, SaveSpeed;  // 1, 2 or 4
  u8 BattleSpeed;                  // 1-4
  u32 AudioRate;                   // 0: not set
  u8 PresentSkip;
  u8 Present;                      // 1 metal, 0 OpenGL
  u8 MacAddr[6];
  i32 AKey, BKey, XKey, YKey, UpKey, DownKey, LeftKey, RightKey;  // SDL key codes
  i32 LKey, RKey, StartKey, SelectKey;
  i32 GUIKey;
  i32 FrameCapToggleKey;
  i32 FrameCapKey;
  i32 JoyAxisDeadzone;
  // Controller inputs: -1 none; a button; 0x10000 + hat direction (1 up,
  // 2 right, 4 down, 8 left); 0x20000 / 0x40000 + axis, positive / negative.
  i32 AJoyKey, BJoyKey, XJoyKey, YJoyKey, UpJoyKey, DownJoyKey, LeftJoyKey, RightJoyKey;
  i32 LJoyKey, RJoyKey, StartJoyKey, SelectJoyKey;
  SIM_OwnerBlock Owner;
  char ServerIp[16];               // at most 15 characters
};

// The live record; the front end reaches it through SIM_GetConfigPtr.
extern SIM_Config s_SIM_config;
SIM_Config *SIM_GetConfigPtr(void);
// Copies the owner block into the simulated system area, where the OS reads
// it.
void SIM_Config_SetOSNVRAMConfig(SIM_Config *cfg);

// While set, writing the settings file does nothing.
extern int s_SIM_configNoSave;
// The settings file's writer (through a temporary file).
void SIM_Config_SaveConfigFile(SIM_Config *cfg);
void SIM_Config_LoadDefaults(SIM_Config *cfg);
// Where the settings file is read and written.
extern char qzport_sim_config_path[1100];
// Leaving a game from the interface: the launcher wish for the next start.
void PORT_SetLauncherWanted(int on);

extern "C" {
// Closes the audio and WAV capture files before exit.
void qzport_quit_flush(void);
// When the scripted keys lifted a touch finger (ns), 0 when they did not.
u64 qzport_keys_touch_ns(int finger);
// A test harness's forced touch (low byte x, next byte y); 0 normally.
extern u32 qzport_touch_force;
// The system-load sampler's frame notice, its GPU-lag mean and timer wishes.
int qzport_sys_frame(void);
int qzport_sys_want_gpu(void);
void qzport_sys_fence(double ms);
// The system monitor's GPU passes of a frame and its display lines.
double qzport_sys_gpu_add(double ms);
void qzport_sys_gpu_end(void);
void qzport_sys_line(int kind, char *text, unsigned size);
// Marks the threads' statistics for a benchmark's comparison.
void qzport_sys_threads_mark(void);
// Save first (states 0 idle, 1 asked, 2 saved, 3 not saved, 4 saving) and
// the game's restart triggers, for the interface's leaving dialogs.
int qzport_save_first_possible(void);
int qzport_save_first(int thenGames);
int qzport_save_first_state(void);
void qzport_save_first_cancel(void);
void qzport_press_restart(void);
void qzport_press_games(void);
// The diagnostic recorder's state for the recording badge: 0 idle, -1
// settling, -2 writing, else the seconds left.
int qzport_diagrec_left(void);
// Starts a recording of that many seconds (1 when started).
int qzport_diagrec_start(double seconds, void (*done)(const char *path));
// Writes a recording in progress before a quit, or waits for its write.
void qzport_diagrec_flush(void);
// The launcher window's file drop.
void qzport_launcher_drop(const char *path);
}

// The front end's audio device, as the sound commands and the link step
// call it (the host frame, the capture's asks and the quit are declared by
// their callers: hw/sim_frame.h, hw/vcap.h, the power manager).
extern "C" {
// The audio device lock, recursive.
void SIM_Audio_Lock(void);
void SIM_Audio_Unlock(void);
u64 SIM_Audio_NowCycle(void);
int SIM_Audio_FrameClock(void);
void SIM_Audio_WaitPump(int spins);
u64 SIM_Audio_WavFrames(void);
void SIM_Audio_SlotMusic(int slot, int music);
}

// The front end's network link, as the radio side calls it. Before the link
// is made (and with none) a scan finds nothing, a join and a send fail, a
// disconnection leaves no one and the rest do nothing.
extern "C" {
u8 SIM_Net_GetAID(void);
void SIM_Net_SetGameInfo(u32 ggid, u32 tgid, const void *info, u32 length);
void SIM_Net_SetMPState(u32 state);
// What a parent's beacons announce besides its game information: the
// attribute bits and the MP sizes. Sent with the next game information.
void SIM_Net_SetBeaconParams(u8 attribute, u16 parentMaxSize, u16 childMaxSize);
int SIM_Net_Scan(void *descBuffer);
int SIM_Net_JoinMP(const u8 *bssid, const u8 *ssid);
int SIM_Net_DisconnectMP(u16 aidBitmap, u16 *disconnected);
int SIM_Net_SendMPData(u16 aidBitmap, u8 port, const void *data, u32 length);
// The infrared link's messages to its partner (the host side sends to its
// clients, a client to the host): 1 when one went out. 1 on the link's host
// side.
int SIM_Net_SendIrc(const void *message, u32 length);
int SIM_Net_IsHost(void);
}

// The front end's extraction dialog, which the file system opens when the
// ROM's data tree is missing: the user chooses an image and its files are
// extracted into the working folder; returns when that is done.
void SIM_ShowRomExtractionDialog(void);

// The touch panel's sample log (front end): 1 when the sample is touched.
struct TP_Point;
extern "C" int SIM_TouchSampled(const TP_Point *sample);

// The record the names above call through. An entry left unset ends the
// program with one line naming it.
struct HostServices {
  // Threads, locks and resets.
  void (*ResetSystem)(int parameter, const char *from);
  void (*Terminated)(const char *line);
  void (*Sleep)(u32 ms);
  void (*SleepThread)(OS_ThreadQueue *queue);
  void (*LockMutex)(OS_Mutex *mutex);
  int (*ReceiveMessage)(OS_MessageQueue *queue, OSMessage *msg, s32 flags);
  int (*SendMessage)(OS_MessageQueue *queue, OSMessage msg, s32 flags);
  OS_Thread *(*CreateThread)(OS_Thread *thread, void (*func)(void *), void *arg, void *stack, u32 stackSize,
                             u32 prio);
  void (*WakeupThreadDirect)(OS_Thread *thread);
  void (*IrqLock)(void);
  void (*IrqUnlock)(void);
  int (*GameRelease)(void);
  void (*GameReacquire)(int depth);
  void (*SignalStackThread)(void);
  void (*SoundHeap)(u8 **base, u32 *size);
  // The heap checker.
  void (*HeapCheckInit)(void);
  void (*HeapCheckLock)(void);
  void (*HeapCheckUnlock)(void);
  void (*HeapCheckSetNamer)(i32 (*namer)(FndHeapHandle heap));
  void (*HeapCheckCreated)(FndHeapHandle heap);
  void (*HeapCheckDestroyed)(FndHeapHandle heap);
  void (*HeapCheckBefore)(FndHeapHandle heap);
  void (*HeapCheckAllocated)(FndHeapHandle heap, void *memBlock, u32 asked, void *caller);
  void (*HeapCheckResized)(FndHeapHandle heap, void *memBlock, u32 asked, u32 result);
  void (*HeapCheckBeforeFree)(FndHeapHandle heap, void *memBlock, void *caller);
  // The settings and the interface's wishes.
  void (*ConfigSave)(SIM_Config *cfg);
  void (*ConfigDefaults)(SIM_Config *cfg);
  void (*SetLauncherWanted)(int on);
  void (*QuitFlush)(void);
  u64 (*KeysTouchNs)(int finger);
  int (*SaveFirstPossible)(void);
  int (*SaveFirst)(int thenGames);
  int (*SaveFirstState)(void);
  void (*SaveFirstCancel)(void);
  void (*PressRestart)(void);
  void (*PressGames)(void);
  // The system-load sampler.
  int (*SysFrame)(void);
  int (*SysWantGpu)(void);
  void (*SysFence)(double ms);
  double (*SysGpuAdd)(double ms);
  void (*SysGpuEnd)(void);
  void (*SysLine)(int kind, char *text, unsigned size);
  void (*SysThreadsMark)(void);
  // The front end: the diagnostic recorder, the launcher window's file drop.
  int (*DiagRecLeft)(void);
  int (*DiagRecStart)(double seconds, void (*done)(const char *path));
  void (*DiagRecFlush)(void);
  void (*LauncherDrop)(const char *path);
  // The host core's calls up: the sound bridge and its capture, the
  // launcher window, the pilot's frame.
  void (*SoundLock)(void);
  void (*SoundUnlock)(void);
  void (*SoundReset)(void);
  void (*SoundCaptureClose)(void);
  void (*SoundWavClose)(void);
  void (*RunLauncher)(void);
  void (*PilotVBlank)(void);
  // The front end called by the SDK and the machine: the host frame and the
  // V-count register (hw/sim_frame.h), the window's GL and renderer and the
  // build stamp for the capture (hw/vcap.h), the audio device, the quit.
  void (*FramePreVBlank)(void);
  int (*FrameRender)(void *arg);
  void (*FramePostVBlank)(void);
  u16 *(*VCountReg)(void);
  void (*VCountPin)(int line);
  int (*HasFrameRenderer)(void);
  int (*FrameRendererActive)(void);
  const char *(*BuildStamp)(void);
  void *(*GLGetProc)(const char *name);
  void (*AudioLock)(void);
  void (*AudioUnlock)(void);
  u64 (*AudioNowCycle)(void);
  int (*AudioFrameClock)(void);
  void (*AudioWaitPump)(int spins);
  u64 (*AudioWavFrames)(void);
  void (*AudioSlotMusic)(int slot, int music);
  void (*Quit)(int status);
  void (*RomExtractionDialog)(void);
  // The network link, for the radio side.
  u8 (*NetGetAID)(void);
  void (*NetSetGameInfo)(u32 ggid, u32 tgid, const void *info, u32 length);
  void (*NetSetMPState)(u32 state);
  void (*NetSetBeaconParams)(u8 attribute, u16 parentMaxSize, u16 childMaxSize);
  int (*NetScan)(void *descBuffer);
  int (*NetJoinMP)(const u8 *bssid, const u8 *ssid);
  int (*NetDisconnectMP)(u16 aidBitmap, u16 *disconnected);
  int (*NetSendMPData)(u16 aidBitmap, u8 port, const void *data, u32 length);
  int (*NetSendIrc)(const void *message, u32 length);
  int (*NetIsHost)(void);
  // The front end called by the touch panel (its sample log), the host core
  // (the machine's extra memories and the front end's reset, the soft-reset
  // keys, the battle's speed class, what the settings file keeps of the
  // layout and the speed, the interface's settings by key), the diagnostics
  // (the window in the background, the present rate and path), the driver
  // choice (the window's GL hooks) and the pilot (a named shot).
  int (*TouchSampled)(const TP_Point *sample);
  int (*MachineExtra)(void **bases, size_t *sizes, int count);
  void (*ResetHost)(void);
  void (*PadExtSet)(u32 mask, int on);
  int (*SetBattle)(int flag);
  void (*TouchKeptSettings)(SIM_Config *copy);
  u8 (*SpeedForFile)(u8 speed);
  int (*UISettingGet)(const char *key);
  int (*InBackground)(void);
  float (*PresentRate)(void);
  int (*PresentMetal)(void);
  void (*SetGLHooks)(void (*pre)(bool softwareWanted), void (*post)(void));
  void (*ShotRequest)(const char *name);
  // The front end called by the host core when the game stopped for good
  // (the window shows the line; on the window's thread it never returns).
  void (*ShowHalt)(const char *line);
};

// Copies the record in; called before any game thread runs.
void PORT_InstallHostServices(const HostServices &services);
// The record installed (every entry null before the first install).
const HostServices &PORT_HostServices(void);
// Prints that the named service is not installed and aborts.
[[noreturn]] void PORT_HostServiceMissing(const char *name);
// An entry of the installed record, checked: PORT_HostEntry(&HostServices::Sleep, "Sleep")(ms).
template <class F> F PORT_HostEntry(F HostServices::*entry, const char *name) {
  F f = PORT_HostServices().*entry;
  if (!f) PORT_HostServiceMissing(name);
  return f;
}
