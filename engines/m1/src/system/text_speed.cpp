// Text speed, read from the options of the save control the start-up
// registered, and the wait icon.
#include "m1/text_speed.h"

#include "host/asset.h"
#include "host/speed.h"
#include "base/machine_mem.h"

#include "m1/bg_sys.h"
#include "m1/bitmap.h"
#include "m1/halox_save.h"
#include "m1/main.h"
#include "m1/services.h"
#include "m1/survey_save.h"

namespace QZ_NS {

// Turns the text speed option into a wait and animates a small icon in the corner of a text
// window. The functions ending in _game give the table's value, and their plain counterparts pass
// it through the host setting. The icon is driven by a task or by direct calls to WaitIcon_Main;
// how it was made decides who owns its memory, which WaitIcon_Free tells from its task fields.
QZ_MACHDATA static char sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "text_speed_sFileName", sFileName, "u8")
// By option; 4, the slowest, also for any option of 5 or more.
QZ_MACHDATA s8 text_speed_sTextSpeedWaits[TEXT_SPEED_OPTIONS];
QZ_ASSET(QZ_GAME_CODE, "text_speed_sTextSpeedWaits", text_speed_sTextSpeedWaits, "s8")
// By the host's "textspeed" setting 1-3 (0 leaves the speed alone).
QZ_MACHDATA static s8 sPortTextWaits[4] = {0, -4, -8, -127};

s32 PortTextWait(s32 speed) {
  const int s = SIM_UISettingGet("textspeed");
  if (s < 1 || s > 3) return speed;
  // Takes the lower value, so the setting can only lower the wait: setting 2 turns 1 into -4 but
  // leaves -8 alone.
  return speed < sPortTextWaits[s] ? speed : sPortTextWaits[s];
}

s32 TextSpeed_GetWait_game(u32 option) { return text_speed_sTextSpeedWaits[option < 5 ? option : 4]; }

static u32 Option(void) {
  SaveControl *save = PortMainSaveArea();
  // Without a registered save the option counts as 0.
  return save ? Config_GetTextSpeed((const Config *)getTrainerDataBlkAddress(save)) : 0;
}

s32 TextSpeed_GetCurrentWait_game(void) { return TextSpeed_GetWait_game(Option()); }

s32 TextSpeed_GetFasterWait_game(void) {
  const u32 o = Option();
  // Options 0, 1 and 2 step to 1, 2 and 3; higher ones stay.
  return TextSpeed_GetWait_game(o <= 2 ? o + 1 : o);
}

s32 TextSpeed_GetSlowerWait_game(void) {
  const u32 o = Option();
  // Option 0 steps to 4, 1 and 2 step down by one, and 3 and above stay.
  return TextSpeed_GetWait_game(o == 0 ? 4 : o <= 2 ? o - 1 : o);
}

s32 TextSpeed_GetWait(u32 option) { return PortTextWait(TextSpeed_GetWait_game(option)); }
s32 TextSpeed_GetCurrentWait(void) { return PortTextWait(TextSpeed_GetCurrentWait_game()); }
s32 TextSpeed_GetFasterWait(void) { return PortTextWait(TextSpeed_GetFasterWait_game()); }
s32 TextSpeed_GetSlowerWait(void) { return PortTextWait(TextSpeed_GetSlowerWait_game()); }

// ---- the wait icon

static void WaitIcon_Init(WaitIcon *icon, BmpWin *owner, u8 fillColour, u8 wait, HeapID heap, bool load) {
  icon->heapId = (u16)heap;
  icon->fillColour = fillColour;
  icon->wait = wait;
  icon->counter = 0;
  icon->frame = (u8)QJL_RandomLC(WAIT_ICON_FRAMES);
  // WaitIcon_Start passes false because WaitIcon_Alloc has already loaded the frames; a second
  // load would lose the first bitmap.
  if (load) icon->frames = QJL_G2DIOLoadBitmap(WAIT_ICON_ARCHIVE, 0, TRUE, heap);
  // Covers the owner's bottom right 2 by 2 tiles: an owner at x 2 with width 27 puts the icon at x
  // 27.
  icon->window = BmpWin_CreateDynamic(owner->layer, (u8)(owner->x + owner->width - 2),
                                      (u8)(owner->y + owner->height - 2), 2, 2, owner->palette, TRUE);
  icon->active = 1;
  if (!icon->window) return;
  BmpWin_FlushMap(icon->window);
  QJL_BGSysQueueScrLoad(owner->layer);
}

static void WaitIcon_TCBFunc(QJL_TCB *, void *work) { WaitIcon_Main((WaitIcon *)work); }
static void WaitIcon_TCBExFunc(QJL_TCBEx *, void *work) { WaitIcon_Main((WaitIcon *)work); }

WaitIcon *WaitIcon_Alloc(HeapID heap) {
  WaitIcon *icon = (WaitIcon *)QJL_HeapAllocate(heap, sizeof(WaitIcon), TRUE, sFileName, __LINE__);
  icon->heapId = (u16)heap;
  icon->frames = QJL_G2DIOLoadBitmap(WAIT_ICON_ARCHIVE, 0, TRUE, heap);
  return icon;
}

void WaitIcon_Start(WaitIcon *icon, QJL_TCBMgr *tasks, BmpWin *window, u8 fillColour, u8 wait) {
  WaitIcon_Init(icon, window, fillColour, wait, icon->heapId, false);
  icon->task = QJL_TCBMgrAddTask(tasks, WaitIcon_TCBFunc, icon, 0);
}

WaitIcon *WaitIcon_Create(QJL_TCBMgr *tasks, BmpWin *window, u8 fillColour, u8 wait, HeapID heap) {
  WaitIcon *icon = (WaitIcon *)QJL_HeapAllocate(heap, sizeof(WaitIcon), TRUE, sFileName, __LINE__);
  WaitIcon_Init(icon, window, fillColour, wait, heap, true);
  // Without a task manager no task calls WaitIcon_Main, so the caller must do so for the icon to
  // appear and move.
  if (tasks) icon->task = QJL_TCBMgrAddTask(tasks, WaitIcon_TCBFunc, icon, 0);
  return icon;
}

WaitIcon *WaitIcon_CreateTCBEx(QJL_TCBExMgr *tasks, BmpWin *window, u8 fillColour, u8 wait, HeapID heap) {
  QJL_TCBEx *task = QJL_TCBExMgrAddTask(tasks, WaitIcon_TCBExFunc, sizeof(WaitIcon), 0);
  if (!task) return nullptr;
  // The icon lives in the task's own work area, so it has no separate allocation and ends with the
  // task.
  WaitIcon *icon = (WaitIcon *)QJL_TCBExGetData(task);
  *icon = WaitIcon{};
  icon->taskEx = task;
  WaitIcon_Init(icon, window, fillColour, wait, heap, true);
  return icon;
}

void WaitIcon_Main(WaitIcon *icon) {
  if (!icon->active || !icon->window) return;
  // The counter is reloaded after each drawing, so a wait of 3 draws on calls 1, 5 and 9.
  if (icon->counter) {
    icon->counter--;
    return;
  }
  QJL_Bitmap *b = BmpWin_GetBitmap(icon->window);
  QJL_BitmapFill(b, icon->fillColour);
  // The frames stand one below the other, 16 pixels each: frame 2 starts at y 32.
  QJL_BitmapCopyArea(icon->frames, b, 0, (u16)(icon->frame * 16), 0, 0, 16, 16, 0);
  BmpWin_FlushChar(icon->window);
  icon->counter = icon->wait;
  icon->frame = (u8)(icon->frame < WAIT_ICON_FRAMES - 1 ? icon->frame + 1 : 0);
}

// The window goes with the icon whenever it has one: an icon made without
// a task system has a window too.
void WaitIcon_Free(WaitIcon *icon) {
  icon->active = 0;
  if (icon->window) {
    // Wipes the icon from the screen while its window still exists.
    QJL_BitmapFill(BmpWin_GetBitmap(icon->window), icon->fillColour);
    BmpWin_FlushChar(icon->window);
    BmpWin_Free(icon->window);
    icon->window = nullptr;
  }
  QJL_BitmapFree(icon->frames);
  icon->frames = nullptr;
  if (icon->taskEx) {
    // Must be the last use of the icon: if its task isn't the one running, the memory goes back at
    // once. From its own callback the removal waits for the return.
    QJL_TCBExRequestEnd(icon->taskEx);
    return;
  }
  // The task goes before the memory, since it holds a pointer to the icon.
  if (icon->task) QJL_TCBRemove(icon->task);
  QJL_HeapFree(icon);
}

} // namespace QZ_NS
