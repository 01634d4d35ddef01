// The lower screen while the overworld runs: the four hooks the field map
// calls as it sets up and tears down, by the field system's bottom-screen
// kind, and the manager that runs one lower-screen application at a time,
// switches them behind a fade and passes commands to the running one.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BgConfig;
struct FieldSystem;
struct SysTask;

enum : u32 {
  BOTTOM_SCREEN_KINDS = 6,
  BOTTOM_SCREEN_APPLICATIONS = 9,
  BOTTOM_SCREEN_MAIN_MENU = 0,
  BOTTOM_SCREEN_SAVE = 1,
  BOTTOM_SCREEN_MART = 2,
  BOTTOM_SCREEN_COMMAND_MENU = 3,
  BOTTOM_SCREEN_APP_8 = 8,
  // The manager's states: 1 runs the current application and takes requests.
  BOTTOM_SCREEN_CREATING = 0,
  BOTTOM_SCREEN_READY = 1,
  BOTTOM_SCREEN_SWITCH_ASKED = 2,
  BOTTOM_SCREEN_MANAGER_OVERLAY = 27,
  BOTTOM_SCREEN_PHOTO_OVERLAY = 19,
  BOTTOM_SCREEN_MANAGER_PRIORITY = 10,
};

// The manager's work: the application that runs (or is being created),
// its step, the one asked for next, its task and the parameter the next
// creation takes.
struct BottomScreenManager {
  u8 current;
  u8 state;
  u8 requested;
  SysTask *application;
  FieldSystem *fieldSystem;
  void *param;
};

// What every application's work starts with: its command and result word
// and where it writes an answer; the menu handle slot comes after.
struct BottomScreenAppWork {
  u32 command;
  void *data;
  void *menu;
};

typedef SysTask *(*BottomScreenAppCreate)(BgConfig *bg, u8 *lowerScreenState, FieldSystem *fs, void *param);
typedef void (*BottomScreenAppDestroy)(BgConfig *bg, SysTask *application);
typedef BOOL (*BottomScreenAppIsDone)(BgConfig *bg, BottomScreenManager *manager);

// The ROM's overlay of each application (-1: none to load).
extern s32 sBottomScreenAppOverlays[BOTTOM_SCREEN_APPLICATIONS];

// The hooks; a kind outside 1-6 is a failed check and does nothing (done
// at once).
void FieldSystem_InitBottomScreen(FieldSystem *fs);
BOOL FieldSystem_IsBottomScreenRunningDummy(FieldSystem *fs);
void FieldSystem_EndBottomScreen(FieldSystem *fs);
BOOL FieldSystem_IsBottomScreenDone(FieldSystem *fs);

// The manager's requests and queries; with no manager running they change
// nothing and answer 0. A switch is taken only while it is ready (state 1):
void ov01_021F6A9C(FieldSystem *fs, u32 app, void *param);
// The current application and the manager's state:
u32 ov01_021F6B00(FieldSystem *fs);
u32 ov01_021F6B10(FieldSystem *fs);
// The running application's command and result word; a command and where
// its answer goes written to it (`app` must be the current one); its menu
// handle slot:
u32 ov01_021F6AEC(FieldSystem *fs);
BottomScreenAppWork *ov01_021F6ABC(FieldSystem *fs, u32 app, u32 value, void *data);
void **ov01_021F6B20(FieldSystem *fs);
// A list callback and menu for the command menu; the main touch menu's
// button shown pressed, and its mode (1 or 2); each only to that
// application while it runs:
void ov01_021F6B34(FieldSystem *fs, void *listCallback, void *menu);
void ov01_021F6B50(FieldSystem *fs);
void ov01_021F6B64(FieldSystem *fs, u32 mode);
// The field's events told to the lower screen's menu listener, when there is one.
void ov01_021F6830(FieldSystem *fs, u32 event, u32 flag);

// The lower-screen applications and their partners, from the overlays:
// each one's create, destroy and is-done.
#define VAZ_BOTTOM_SCREEN_APP(create, destroy, isDone)                                  \
  SysTask *create(BgConfig *bg, u8 *lowerScreenState, FieldSystem *fs, void *param); \
  void destroy(BgConfig *bg, SysTask *application);                                  \
  BOOL isDone(BgConfig *bg, BottomScreenManager *manager);
VAZ_BOTTOM_SCREEN_APP(ov27_02259F80, ov27_0225A19C, ov27_0225A2C8)
VAZ_BOTTOM_SCREEN_APP(ov30_0225D520, ov30_0225D64C, ov30_0225D6FC)
VAZ_BOTTOM_SCREEN_APP(ov31_0225D520, ov31_0225D710, ov31_0225D758)
VAZ_BOTTOM_SCREEN_APP(ov27_0225C250, ov27_0225C398, ov27_0225C418)
VAZ_BOTTOM_SCREEN_APP(ov28_0225D520, ov28_0225D5EC, ov28_0225D624)
VAZ_BOTTOM_SCREEN_APP(ov29_0225D520, ov29_0225D5EC, ov29_0225D61C)
VAZ_BOTTOM_SCREEN_APP(ov32_0225D520, ov32_0225D5CC, ov32_0225D608)
VAZ_BOTTOM_SCREEN_APP(ov33_0225D520, ov33_0225D5A8, ov33_0225D5CC)
// Application 8: overlay 34's, its handle kept in the field system.
VAZ_BOTTOM_SCREEN_APP(ov01_021F6B88, ov01_021F6BA0, ov01_021F6BAC)
#undef VAZ_BOTTOM_SCREEN_APP
// Overlay 34's application behind application 8:
SysTask *ov34_0225D7A8(FieldSystem *fs);
void ov34_0225D87C(SysTask *application);
// What the command menu and the main touch menu take from the manager:
void ov27_0225C41C(SysTask *menuApplication, void *listCallback, void *menu);
void ov27_0225A2CC(SysTask *mainMenu);
void ov27_0225A2EC(SysTask *mainMenu, u32 mode);
// The menu listener; the photo viewer of kind 6:
void ov35_02259D80(void *listener, u32 event, u32 flag);
SysTask *FieldSystem_CreateViewPhotoTask(FieldSystem *fs);
void FieldSystem_DestroyViewPhotoTask(FieldSystem *fs);
// Kind 5's own: the field system back, and done.
FieldSystem *sub_0203DB6C(FieldSystem *fs);
FieldSystem *sub_0203DB70(FieldSystem *fs);
BOOL sub_0203DB74(FieldSystem *fs);

} // namespace QZ_NS
