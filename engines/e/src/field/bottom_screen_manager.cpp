/*
 * Runs what the lower screen shows in the field, choosing one of six sets of hooks by the field
 * system's bottomScreenKind. Kinds 1 and 3 start a manager, a system task that hosts one
 * application at a time and, when asked, fades out, tears the old one down and starts the next.
 * Ending takes two calls: FieldSystem_EndBottomScreen begins the teardown, then
 * FieldSystem_IsBottomScreenDone must be polled until TRUE, since for the managed and direct
 * applications it also unloads the overlay and clears the pointers. The other functions pass
 * requests and data to the running application and do nothing when there is none.
 */
#include "e/bottom_screen_manager.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/overlay_manager.h"
#include "e/rom_table.h"
#include "e/screen_fade.h"
#include "e/sys_task.h"
#include "e/system.h"

namespace QZ_NS {

// Indexed by application id like kApplications, so both tables must keep the same order. An entry
// of -1 means that the application has no overlay of its own to load.
QZ_MACHDATA s32 sBottomScreenAppOverlays[BOTTOM_SCREEN_APPLICATIONS];
VAZ_ROM_TABLE("bottom_screen_manager_sBottomScreenAppOverlays", sBottomScreenAppOverlays, "s32")

namespace {

enum : u32 {
  OVERLAY_MODE = OVERLAY_LOAD_ASYNC_WAITED,
  FADE_PATTERN = FADE_MODE_SUB_ONLY,
  FADE_OUT = 0,
  FADE_IN = 1,
  FADE_STEPS = 2,
  MANAGER_HEAP = HEAP_FIELD_MAP,
  NO_OVERLAY = (u32)-1,
};

// One row of the applications: how it starts, is torn down and tells it
// has gone (its overlay is the ROM's).
struct Application {
  BottomScreenAppCreate create;
  BottomScreenAppDestroy destroy;
  BottomScreenAppIsDone isDone;
};

QZ_MACHDATA constinit Application kApplications[BOTTOM_SCREEN_APPLICATIONS] = {
    {ov27_02259F80, ov27_0225A19C, ov27_0225A2C8}, {ov30_0225D520, ov30_0225D64C, ov30_0225D6FC},
    {ov31_0225D520, ov31_0225D710, ov31_0225D758}, {ov27_0225C250, ov27_0225C398, ov27_0225C418},
    {ov28_0225D520, ov28_0225D5EC, ov28_0225D624}, {ov29_0225D520, ov29_0225D5EC, ov29_0225D61C},
    {ov32_0225D520, ov32_0225D5CC, ov32_0225D608}, {ov33_0225D520, ov33_0225D5A8, ov33_0225D5CC},
    {ov01_021F6B88, ov01_021F6BA0, ov01_021F6BAC},
};

// bottomScreenSlot is shared: the photo viewer keeps its task there too. The kind is checked so
// that another task's data isn't read as a manager.
BottomScreenManager *Manager(FieldSystem *fs) {
  auto *task = static_cast<SysTask *>(fs->bottomScreenSlot);
  if (!task || (fs->bottomScreenKind != 1 && fs->bottomScreenKind != 3)) return nullptr;
  return static_cast<BottomScreenManager *>(SysTask_GetData(task));
}

// Null between the old application's end and the next one's creation. Unlike RunningApp it doesn't
// ask for the ready state, so it still finds an application that is fading.
BottomScreenAppWork *RunningWork(FieldSystem *fs) {
  BottomScreenManager *m = Manager(fs);
  return m && m->application ? static_cast<BottomScreenAppWork *>(SysTask_GetData(m->application)) : nullptr;
}

// The running application's task when it is `app` (another's work is
// not the one asked of), else none.
SysTask *RunningApp(FieldSystem *fs, u32 app) {
  BottomScreenManager *m = Manager(fs);
  return m && m->current == app && m->state == BOTTOM_SCREEN_READY ? m->application : nullptr;
}

// The ids the manager keeps are the table's; anything else (a saved id
// from an old save) runs the main touch menu.
u8 CheckedApp(u32 app) {
  // Ids index both tables unchecked elsewhere, so each one coming from outside passes through here
  // before the manager keeps it.
  if (app < BOTTOM_SCREEN_APPLICATIONS) return (u8)app;
  std::fprintf(stderr, "qzport: vaz: bottom-screen application %u is none of the %u; the main menu runs\n", app,
               (unsigned)BOTTOM_SCREEN_APPLICATIONS);
  return BOTTOM_SCREEN_MAIN_MENU;
}

void LoadAppOverlay(u8 app) {
  if ((u32)sBottomScreenAppOverlays[app] != NO_OVERLAY) HandleLoadOverlay(sBottomScreenAppOverlays[app], OVERLAY_MODE);
}

void UnloadAppOverlay(u8 app) {
  if ((u32)sBottomScreenAppOverlays[app] != NO_OVERLAY) UnloadOverlayByID(sBottomScreenAppOverlays[app]);
}

void CreateCurrent(BottomScreenManager *m) {
  FieldSystem *fs = m->fieldSystem;
  // The overlay has to be in memory before the call below, which may jump into it.
  LoadAppOverlay(m->current);
  m->application = kApplications[m->current].create(fs->bgConfig, fs->bottomScreenState, fs, m->param);
}

// Does one state per call. A switch goes from asked through 3 (fading out), 4 (destroy), 5 (wait
// until gone), 6 (create, the default case) and 7 (fading in) back to ready.
void ManagerStep(SysTask *, void *data) {
  auto *m = static_cast<BottomScreenManager *>(data);
  BgConfig *bg = m->fieldSystem->bgConfig;
  switch (m->state) {
  case BOTTOM_SCREEN_CREATING:
    CreateCurrent(m);
    m->state = BOTTOM_SCREEN_READY;
    break;
  case BOTTOM_SCREEN_READY: break;
  case BOTTOM_SCREEN_SWITCH_ASKED:
    BeginNormalPaletteFade(FADE_PATTERN, FADE_OUT, FADE_OUT, FADE_COLOR_BLACK, FADE_STEPS, 1, MANAGER_HEAP);
    m->state = 3;
    break;
  case 3:
  case 7:
    if (!IsPaletteFadeFinished()) break;
    // Both fades wait in the same place: after the fade out the old application is destroyed,
    // after the fade in the new one is ready.
    m->state = m->state == 3 ? (u8)4 : (u8)BOTTOM_SCREEN_READY;
    break;
  case 4:
    kApplications[m->current].destroy(bg, m->application);
    m->state = 5;
    break;
  case 5:
    // Destroying may take several frames, so the application is asked on each call until it has
    // gone.
    if (!kApplications[m->current].isDone(bg, m)) break;
    // Unloading waits for isDone, whose code may lie in that overlay, and must come before
    // `current` changes, or the wrong overlay would be unloaded.
    UnloadAppOverlay(m->current);
    m->application = nullptr;
    m->current = m->requested;
    m->state = 6;
    break;
  default:
    // The new application is built while the screen is still black, and the fade in starts after
    // it.
    CreateCurrent(m);
    BeginNormalPaletteFade(FADE_PATTERN, FADE_IN, FADE_IN, FADE_COLOR_BLACK, FADE_STEPS, 1, MANAGER_HEAP);
    m->state = 7;
    break;
  }
}

// Kinds 1 and 3: the manager, starting with the saved application.
void StartManager(FieldSystem *fs) {
  HandleLoadOverlay(BOTTOM_SCREEN_MANAGER_OVERLAY, OVERLAY_MODE);
  SysTask *task = CreateSysTaskAndEnvironment(ManagerStep, sizeof(BottomScreenManager),
                                              BOTTOM_SCREEN_MANAGER_PRIORITY, MANAGER_HEAP);
  fs->bottomScreenSlot = task;
  // Without a task the slot stays null, so Manager() finds nothing and requests are ignored.
  // ManagerDone still unloads the manager's overlay.
  if (!task) return;
  auto *m = static_cast<BottomScreenManager *>(SysTask_GetData(task));
  m->current = CheckedApp(fs->bottomScreenAppId);
  m->fieldSystem = fs;
}

void EndManager(FieldSystem *fs) {
  BottomScreenManager *m = Manager(fs);
  if (m) kApplications[m->current].destroy(fs->bgConfig, m->application);
}

BOOL ManagerDone(FieldSystem *fs) {
  BottomScreenManager *m = Manager(fs);
  if (m) {
    // As in a switch, the application must report that it has gone before its overlay and the
    // manager's task are released.
    if (!kApplications[m->current].isDone(fs->bgConfig, m)) return FALSE;
    UnloadAppOverlay(m->current);
    DestroySysTaskAndEnvironment(static_cast<SysTask *>(fs->bottomScreenSlot));
  }
  fs->bottomScreenSlot = nullptr;
  UnloadOverlayByID(BOTTOM_SCREEN_MANAGER_OVERLAY);
  return TRUE;
}

// Kind 4: application 1 without the manager.
void StartDirect(FieldSystem *fs) {
  HandleLoadOverlay(BOTTOM_SCREEN_MANAGER_OVERLAY, OVERLAY_MODE);
  // Kept in directApplication instead of the slot, so the functions that look for a manager find
  // none for this kind.
  fs->directApplication = kApplications[BOTTOM_SCREEN_SAVE].create(fs->bgConfig, fs->bottomScreenState, fs, nullptr);
}

void EndDirect(FieldSystem *fs) { kApplications[BOTTOM_SCREEN_SAVE].destroy(fs->bgConfig, fs->directApplication); }

BOOL DirectDone(FieldSystem *fs) {
  if (!kApplications[BOTTOM_SCREEN_SAVE].isDone(fs->bgConfig, nullptr)) return FALSE;
  fs->directApplication = nullptr;
  UnloadOverlayByID(BOTTOM_SCREEN_MANAGER_OVERLAY);
  return TRUE;
}

// Kind 6: the photo viewer.
void StartPhoto(FieldSystem *fs) {
  HandleLoadOverlay(BOTTOM_SCREEN_PHOTO_OVERLAY, OVERLAY_MODE);
  fs->bottomScreenSlot = FieldSystem_CreateViewPhotoTask(fs);
}

void EndPhoto(FieldSystem *fs) {
  // The whole teardown happens in this one call, which is why the kind's isDone hook is simply
  // Done.
  FieldSystem_DestroyViewPhotoTask(fs);
  fs->bottomScreenSlot = nullptr;
  UnloadOverlayByID(BOTTOM_SCREEN_PHOTO_OVERLAY);
}

void Nothing(FieldSystem *) {}
BOOL Done(FieldSystem *) { return TRUE; }
void KindFiveStart(FieldSystem *fs) { sub_0203DB6C(fs); }
void KindFiveEnd(FieldSystem *fs) { sub_0203DB70(fs); }

// isRunning may be null and is tested before use; init, end and isDone are called untested, so
// each row must fill them.
struct Hooks {
  void (*init)(FieldSystem *);
  BOOL (*isRunning)(FieldSystem *);
  void (*end)(FieldSystem *);
  BOOL (*isDone)(FieldSystem *);
};

// Row n serves kind n + 1. Kind 2 has nothing to start or end, and Done reports it finished at
// once.
QZ_MACHDATA constinit Hooks ov01_022066DC[BOTTOM_SCREEN_KINDS] = {
    {StartManager, nullptr, EndManager, ManagerDone}, {Nothing, nullptr, Nothing, Done},
    {StartManager, nullptr, EndManager, ManagerDone}, {StartDirect, nullptr, EndDirect, DirectDone},
    {KindFiveStart, nullptr, KindFiveEnd, sub_0203DB74}, {StartPhoto, nullptr, EndPhoto, Done},
};

// The kind's hooks; none (a failed check) for a kind outside 1-6.
const Hooks *ov01_021EAF00(FieldSystem *fs) {
  const u32 kind = fs->bottomScreenKind;
  if (kind >= 1 && kind <= BOTTOM_SCREEN_KINDS) return &ov01_022066DC[kind - 1];
  QJX_AssertFail();
  std::fprintf(stderr, "qzport: vaz: bottom-screen kind %u is none of 1-6; the lower screen stays as it is\n", kind);
  return nullptr;
}

} // namespace

void FieldSystem_InitBottomScreen(FieldSystem *fs) {
  if (const Hooks *h = ov01_021EAF00(fs)) h->init(fs);
}

BOOL FieldSystem_IsBottomScreenRunningDummy(FieldSystem *fs) {
  const Hooks *h = ov01_021EAF00(fs);
  // With isRunning null in all six rows, this returns TRUE for each kind.
  return h && h->isRunning ? h->isRunning(fs) : TRUE;
}

void FieldSystem_EndBottomScreen(FieldSystem *fs) {
  if (const Hooks *h = ov01_021EAF00(fs)) h->end(fs);
}

BOOL FieldSystem_IsBottomScreenDone(FieldSystem *fs) {
  const Hooks *h = ov01_021EAF00(fs);
  // An unknown kind counts as done, so a caller that polls isn't left waiting.
  return h ? h->isDone(fs) : TRUE;
}

void ov01_021F6A9C(FieldSystem *fs, u32 app, void *param) {
  BottomScreenManager *m = Manager(fs);
  // A request made while the application is being created or switched is dropped without notice.
  // So `requested` and `param` can't change under a switch already going on.
  if (!m || m->state != BOTTOM_SCREEN_READY) return;
  m->state = BOTTOM_SCREEN_SWITCH_ASKED;
  m->requested = CheckedApp(app);
  m->param = param;
}

u32 ov01_021F6B00(FieldSystem *fs) {
  const BottomScreenManager *m = Manager(fs);
  // 0 is also a valid application id, so the result alone doesn't tell whether a manager exists.
  return m ? m->current : 0;
}

u32 ov01_021F6B10(FieldSystem *fs) {
  const BottomScreenManager *m = Manager(fs);
  return m ? m->state : 0;
}

u32 ov01_021F6AEC(FieldSystem *fs) {
  const BottomScreenAppWork *w = RunningWork(fs);
  return w ? w->command : 0;
}

BottomScreenAppWork *ov01_021F6ABC(FieldSystem *fs, u32 app, u32 value, void *data) {
  if (app != ov01_021F6B00(fs)) QJX_AssertFail();
  BottomScreenAppWork *w = RunningWork(fs);
  if (!w) return nullptr;
  // Written into the application's own work, where ov01_021F6AEC reads the command back.
  w->command = value;
  w->data = data;
  return w;
}

void **ov01_021F6B20(FieldSystem *fs) {
  BottomScreenAppWork *w = RunningWork(fs);
  // The address points into the application's work, so it is good only while that application
  // exists.
  return w ? &w->menu : nullptr;
}

void ov01_021F6B34(FieldSystem *fs, void *listCallback, void *menu) {
  if (SysTask *menuApp = RunningApp(fs, BOTTOM_SCREEN_COMMAND_MENU)) ov27_0225C41C(menuApp, listCallback, menu);
}

void ov01_021F6B50(FieldSystem *fs) {
  if (SysTask *mainMenu = RunningApp(fs, BOTTOM_SCREEN_MAIN_MENU)) ov27_0225A2CC(mainMenu);
}

void ov01_021F6B64(FieldSystem *fs, u32 mode) {
  if (mode != 1 && mode != 2) QJX_AssertFail();
  if (SysTask *mainMenu = RunningApp(fs, BOTTOM_SCREEN_MAIN_MENU)) ov27_0225A2EC(mainMenu, mode);
}

void ov01_021F6830(FieldSystem *fs, u32 event, u32 flag) {
  if (fs->mapData && fs->mapData->bottomScreenPanel) ov35_02259D80(fs->mapData->bottomScreenPanel, event, flag);
}

SysTask *ov01_021F6B88(BgConfig *, u8 *, FieldSystem *fs, void *) {
  fs->application8 = ov34_0225D7A8(fs);
  return fs->application8;
}

void ov01_021F6BA0(BgConfig *, SysTask *application) { ov34_0225D87C(application); }
// Reports gone at once, so a switch away from this application leaves state 5 on its first check.
BOOL ov01_021F6BAC(BgConfig *, BottomScreenManager *) { return TRUE; }

} // namespace QZ_NS
