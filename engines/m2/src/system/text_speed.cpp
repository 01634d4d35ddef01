// Text speed: the player's option, made faster still by the host's own
// "textspeed" setting.
#include "m2/text_speed.h"

#include "host/speed.h"

#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/main.h"
#include "m2/services.h"

namespace QZ_NS {

// Turns the text speed option into a wait, where a lower number means faster text, and runs the
// animated icon shown while a text waits. The _game functions give the option's own value, and
// their namesakes pass it through the host's setting. An icon owns a small window and its frame
// pictures. It is stepped by a task of either list or by direct calls to WaitIcon_Main, and
// WaitIcon_Free undoes each of these arrangements.
static constexpr s8 sTextSpeedWaits[TEXT_SPEED_OPTIONS] = {3, 1, -2, -4, 6};
// By the host's setting 1-3 (0 leaves the speed alone).
static constexpr s8 kPortWaits[4] = {0, -4, -8, -127};

// Takes the lower of the two waits, so the setting never slows text down: setting 1 turns a wait
// of 3 into -4 but leaves -8 alone.
s32 PortTextWait(s32 speed) {
  int s = SIM_UISettingGet("textspeed");
  if (s < 1 || s > 3) return speed;
  return speed < kPortWaits[s] ? speed : kPortWaits[s];
}

// Any option from 4 up gets the last entry, a wait of 6, which also serves as the step slower than
// option 0.
s32 TextSpeed_GetWait_game(u32 option) { return sTextSpeedWaits[option < 4 ? option : 4]; }

static u32 CurrentOption(void) {
  return Config_GetTextSpeed(SaveControl_GetBlockPtr(SaveControl_GetInstance(), OPTIONS_BLOCK));
}

s32 TextSpeed_GetCurrentWait_game(void) { return TextSpeed_GetWait_game(CurrentOption()); }

// Options 0 to 2 use the entry after their own, so option 1 goes from 1 to -2. Option 3 has
// nothing faster and keeps its wait.
s32 TextSpeed_GetFasterWait_game(void) {
  u32 o = CurrentOption();
  return TextSpeed_GetWait_game(o <= 2 ? o + 1 : o);
}

s32 TextSpeed_GetSlowerWait_game(void) {
  u32 o = CurrentOption();
  return TextSpeed_GetWait_game(o == 0 ? 4 : o <= 2 ? o - 1 : o);
}

s32 TextSpeed_GetWait(u32 option) { return PortTextWait(TextSpeed_GetWait_game(option)); }
s32 TextSpeed_GetCurrentWait(void) { return PortTextWait(TextSpeed_GetCurrentWait_game()); }
s32 TextSpeed_GetFasterWait(void) { return PortTextWait(TextSpeed_GetFasterWait_game()); }
s32 TextSpeed_GetSlowerWait(void) { return PortTextWait(TextSpeed_GetSlowerWait_game()); }

// ---- the waiting icon

static void Set(WaitIcon *icon, BmpWin *owner, u8 fillColour, u8 frameWait) {
  // The icon covers the owner's lower right corner, two tiles each way: an owner at (2, 19) of
  // size 27 x 4 puts it at (27, 21).
  icon->window = BmpWin_CreateDynamic(owner->bgFrame, (u8)(owner->posX + owner->sizeX - 2),
                                      (u8)(owner->posY + owner->sizeY - 2), 2, 2, owner->palette, TRUE);
  icon->fillColour = fillColour;
  icon->frameWait = frameWait;
  // With no countdown left, the first WaitIcon_Main call draws at once.
  icon->countdown = 0;
  icon->frame = (u8)QJL_RandomLC(WAIT_ICON_FRAMES);
  icon->active = TRUE;
  BmpWin_FlushMap(icon->window);
  QJL_BGSysQueueScrLoad(owner->bgFrame);
}

static void LoadFrames(WaitIcon *icon, HeapID heap) {
  icon->heapId = heap;
  icon->frames = QJL_G2DIOLoadBitmap(WAIT_ICON_ARCHIVE, 0, TRUE, heap);
}

static void Tick(QJL_TCB *, void *work) { WaitIcon_Main((WaitIcon *)work); }
static void TickEx(QJL_TCBEx *, void *work) { WaitIcon_Main((WaitIcon *)work); }

WaitIcon *WaitIcon_Alloc(HeapID heap) {
  WaitIcon *icon = (WaitIcon *)QJL_HeapAlloc(heap, sizeof(WaitIcon), TRUE);
  LoadFrames(icon, heap);
  return icon;
}

// Expects an icon from WaitIcon_Alloc, which has already loaded the frames.
void WaitIcon_Start(WaitIcon *icon, QJL_TCBMgr *tasks, BmpWin *window, u8 fillColour, u8 frameWait) {
  Set(icon, window, fillColour, frameWait);
  icon->task = QJL_TCBMgrAddTask(tasks, Tick, icon, 0);
}

// Without a task manager nothing steps the icon, so the caller has to call WaitIcon_Main itself.
WaitIcon *WaitIcon_Create(QJL_TCBMgr *tasks, BmpWin *window, u8 fillColour, u8 frameWait, HeapID heap) {
  WaitIcon *icon = WaitIcon_Alloc(heap);
  Set(icon, window, fillColour, frameWait);
  if (tasks) icon->task = QJL_TCBMgrAddTask(tasks, Tick, icon, 0);
  return icon;
}

WaitIcon *WaitIcon_CreateTCBEx(QJL_TCBExMgr *tasks, BmpWin *window, u8 fillColour, u8 frameWait, HeapID heap) {
  QJL_TCBEx *task = QJL_TCBExMgrAddTask(tasks, TickEx, sizeof(WaitIcon), 0);
  WaitIcon *icon = (WaitIcon *)QJL_TCBExGetData(task);
  *icon = WaitIcon{};
  // Set only after the clearing, which would wipe it. The icon lives in the task's work area, and
  // WaitIcon_Free tells that from a heap icon by this pointer.
  icon->taskEx = task;
  LoadFrames(icon, heap);
  Set(icon, window, fillColour, frameWait);
  return icon;
}

void WaitIcon_Main(WaitIcon *icon) {
  if (!icon->active) return;
  // A frameWait of 4 skips four calls, so a new frame is drawn on every fifth.
  if (icon->countdown) {
    icon->countdown--;
    return;
  }
  QJL_Bitmap *b = icon->window->bitmap;
  QJL_BitmapFill(b, icon->fillColour);
  // The frames lie below one another, 16 rows each, so frame 3 starts at row 48.
  QJL_BitmapCopyArea(icon->frames, b, 0, (u16)(icon->frame * 16), 0, 0, 16, 16, 0);
  BmpWin_FlushChar(icon->window);
  icon->countdown = icon->frameWait;
  icon->frame = (u8)((icon->frame + 1) % WAIT_ICON_FRAMES);
}

// The window goes with the icon also when no task ran it: an icon made
// without a task manager still has one.
void WaitIcon_Free(WaitIcon *icon) {
  icon->active = FALSE;
  if (icon->window) {
    QJL_BitmapFill(icon->window->bitmap, icon->fillColour);
    BmpWin_FlushChar(icon->window);
    BmpWin_Free(icon->window);
    icon->window = nullptr;
  }
  QJL_BitmapFree(icon->frames);
  if (icon->taskEx) {
    // Ending the task gives up the icon's own memory, perhaps at once, so nothing may touch the
    // icon afterwards and it must not go to QJL_HeapFree.
    QJL_TCBExRequestEnd(icon->taskEx);
    return;
  }
  // The task holds a pointer to the icon, so it has to go before the memory does.
  if (icon->task) QJL_TCBRemove(icon->task);
  QJL_HeapFree(icon);
}

} // namespace QZ_NS
