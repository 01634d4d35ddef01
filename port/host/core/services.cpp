/*
 * Fills the host-services table with the host core's functions, so that code holding a
 * HostServices reaches them through its members and needn't name the Host_ bodies.
 * PORT_FillCoreServices sets just the fields it lists and leaves the rest as they were. A new core
 * service therefore needs both a declaration and an assignment here. The table belongs to the
 * caller, and no state is kept.
 */
#include "core/services.h"

#include "core/testrun.h"
#include "core/threads.h"

// The bodies, under their host-side names.
void Host_PORT_ResetSystem(int parameter, const char *from);
// These declarations are written out by hand and must follow their definitions. With C++ linkage a
// changed parameter list fails at link time, but a changed return type doesn't.
void Host_PORT_Sleep(u32 ms);
void Host_PORT_SleepThread(OS_ThreadQueue *queue);
void Host_PORT_LockMutex(OS_Mutex *mutex);
int Host_PORT_ReceiveMessage(OS_MessageQueue *queue, OSMessage *msg, s32 flags);
int Host_PORT_SendMessage(OS_MessageQueue *queue, OSMessage msg, s32 flags);
OS_Thread *Host_PORT_CreateThread(OS_Thread *thread, void (*func)(void *), void *arg, void *stack, u32 stackSize,
                                  u32 prio);
void Host_PORT_WakeupThreadDirect(OS_Thread *thread);
void Host_PORT_SoundHeap(u8 **base, u32 *size);
void Host_SIM_Config_SaveConfigFile(SIM_Config *cfg);
void Host_SIM_Config_LoadDefaults(SIM_Config *cfg);
void Host_PORT_SetLauncherWanted(int on);
u64 Host_qzport_keys_touch_ns(int finger);
extern "C" {
// The linkage must match the bodies: reset.cpp defines the quit and press functions inside extern
// "C". Such symbols carry no parameter types, so a mismatched argument list would still link.
void Host_qzport_quit_flush(void);
void Host_qzport_press_restart(void);
void Host_qzport_press_games(void);
int Host_qzport_save_first_possible(void);
int Host_qzport_save_first(int thenGames);
int Host_qzport_save_first_state(void);
void Host_qzport_save_first_cancel(void);
}

void PORT_FillCoreServices(HostServices &s) {
  s.ResetSystem = Host_PORT_ResetSystem;
  s.Terminated = Host_PORT_Terminated;
  s.Sleep = Host_PORT_Sleep;
  s.SleepThread = Host_PORT_SleepThread;
  s.LockMutex = Host_PORT_LockMutex;
  s.ReceiveMessage = Host_PORT_ReceiveMessage;
  s.SendMessage = Host_PORT_SendMessage;
  s.CreateThread = Host_PORT_CreateThread;
  s.WakeupThreadDirect = Host_PORT_WakeupThreadDirect;
  s.IrqLock = PORT_GameLock;
  s.IrqUnlock = PORT_GameUnlock;
  s.GameRelease = ReleaseAll;
  // A step taken without the lock takes nothing back: on a pool thread a
  // take of no holds would still wait for its turn.
  s.GameReacquire = [](int depth) {
    if (depth > 0) Reacquire(depth);
  };
  s.SoundHeap = Host_PORT_SoundHeap;
  s.ConfigSave = Host_SIM_Config_SaveConfigFile;
  s.ConfigDefaults = Host_SIM_Config_LoadDefaults;
  s.SetLauncherWanted = Host_PORT_SetLauncherWanted;
  s.QuitFlush = Host_qzport_quit_flush;
  s.KeysTouchNs = Host_qzport_keys_touch_ns;
  s.SaveFirstPossible = Host_qzport_save_first_possible;
  s.SaveFirst = Host_qzport_save_first;
  s.SaveFirstState = Host_qzport_save_first_state;
  s.SaveFirstCancel = Host_qzport_save_first_cancel;
  s.PressRestart = Host_qzport_press_restart;
  s.PressGames = Host_qzport_press_games;
}
