// The column of large labelled buttons on the lower screen, and the single
// free-standing button of the same look, with their shared resources.
#pragma once
#include "base/qz_types.h"
#include "m2/bmpwin.h"
#include "m2/font.h"
#include "m2/heap.h"
#include "m2/print_queue.h"
#include "m2/strbuf.h"

namespace QZ_NS {

enum : s32 { APPTASKMENU_PLAIN = 0, APPTASKMENU_BACK = 1 };

struct AppTaskMenuRes {
  u8 bgFrame;
  u8 palette;  // active slot; palette + 1 is the inactive one
  QJL_Font *font;
  PrintQueue *printQueue;
  void *frameFile;
  const u8 *frameChars;  // 32 bytes a character
  u32 frameBytes;
};

struct AppTaskMenuItem {
  QJL_StrBuf *label;
  u16 colour;
  s32 type;
};

struct AppTaskMenuInit {
  u32 heapId;
  u8 itemCount;
  AppTaskMenuItem *items;
  u32 anchorBottomRight;
  u8 x, y, width, height;
};

struct AppTaskMenu {
  u8 cursor;
  u8 decided;
  u16 pulseAngle;
  u16 pulseColour;
  s32 textPending;
  s32 flashCount;
  s32 locked;
  s32 flashSpeed;
  BmpWin **windows;
  AppTaskMenuItem *items;
  AppTaskMenuInit init;
  AppTaskMenuRes *res;
  u8 *touchTable;
  u8 left, top;
};

struct AppTaskMenuWin {
  BmpWin *window;
  s32 flashing;
  s32 textPending;
  u16 flashCount;
  u16 flashSpeed;
  u16 pulseAngle;
  u16 pulseColour;
  AppTaskMenuRes *res;
  u16 colourA, colourB;
};

AppTaskMenuRes *AppTaskMenuRes_Create(u8 bgFrame, u8 palette, QJL_Font *font, PrintQueue *printQueue, HeapID heapId);
void AppTaskMenuRes_Free(AppTaskMenuRes *res);

// Null when the entries' windows don't fit the layer's character space.
AppTaskMenu *AppTaskMenu_Create(const AppTaskMenuInit *init, AppTaskMenuRes *res);
AppTaskMenu *AppTaskMenu_CreateFastFlash(const AppTaskMenuInit *init, AppTaskMenuRes *res);
void AppTaskMenu_Update(AppTaskMenu *menu);
BOOL AppTaskMenu_IsDecided(const AppTaskMenu *menu);
u8 AppTaskMenu_GetCursorPos(const AppTaskMenu *menu);
BOOL AppTaskMenu_IsFlashFinished(const AppTaskMenu *menu);
void AppTaskMenu_SetCursorPos(AppTaskMenu *menu, u8 pos);
void AppTaskMenu_SetCursorActive(AppTaskMenu *menu, BOOL active);
void AppTaskMenu_SetLocked(AppTaskMenu *menu, BOOL locked);
void AppTaskMenu_UpdateText(AppTaskMenu *menu);
void AppTaskMenu_Free(AppTaskMenu *menu);
void AppTaskMenu_DrawFrame(AppTaskMenuRes *res, BmpWin *window, s32 type);

// A button whose window doesn't fit its layer's characters has no window:
// it shows nothing and is never touched, but its blink still counts.
AppTaskMenuWin *AppTaskMenuWin_Create(AppTaskMenuRes *res, const AppTaskMenuItem *item, u8 x, u8 y, u8 width,
                                      HeapID heapId);
AppTaskMenuWin *AppTaskMenuWin_CreateEx(AppTaskMenuRes *res, const AppTaskMenuItem *item, u8 x, u8 y, u8 width,
                                        u8 height, BOOL fast, BOOL centre, HeapID heapId);
AppTaskMenuWin *AppTaskMenuWin_CreateExNoChar(AppTaskMenuRes *res, const AppTaskMenuItem *item, u8 x, u8 y,
                                              u8 width, u8 height, BOOL fast, BOOL centre, HeapID heapId);
void AppTaskMenuWin_Update(AppTaskMenuWin *win);
void AppTaskMenuWin_SetActive(AppTaskMenuWin *win, BOOL active);
void AppTaskMenuWin_SetFlashing(AppTaskMenuWin *win, BOOL flag);
BOOL AppTaskMenuWin_IsFlashing(const AppTaskMenuWin *win);
BOOL AppTaskMenuWin_IsFlashFinished(const AppTaskMenuWin *win);
void AppTaskMenuWin_ResetFlash(AppTaskMenuWin *win);
BOOL AppTaskMenuWin_IsUpdatingText(const AppTaskMenuWin *win);
void AppTaskMenuWin_SetPalette(AppTaskMenuWin *win, AppTaskMenuRes *res, u8 palette, u16 colourA, u16 colourB);
BOOL AppTaskMenuWin_IsTouched(const AppTaskMenuWin *win);
void AppTaskMenuWin_ClearScreen(AppTaskMenuWin *win);
void AppTaskMenuWin_FlushMap(AppTaskMenuWin *win);
void AppTaskMenuWin_Free(AppTaskMenuWin *win);
void AppTaskMenuWin_FreeKeepScreen(AppTaskMenuWin *win);

} // namespace QZ_NS
