// The touch screen's button lists: a column of framed one-line buttons
// worked by keys and by touch, whose chosen button flashes and whose active
// frame pulses; single buttons with the same look; and the frame tiles,
// palettes, font and queue they share.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_data.h"
#include "m1/bmpwin.h"
#include "m1/heap.h"
#include "m1/strbuf.h"

namespace QZ_NS {

// Declares two kinds of touch screen control, the list AppTaskMenu and the single button
// AppTaskMenuWin, which both draw through a shared AppTaskMenuRes. The resources are created
// first, passed to each control and freed after the last control that points at them. A setup
// describes a list, its update call advances it, and the caller then polls for the decision and
// the end of the flash. Single buttons have no cursor: the caller sets them active or flashing and
// asks whether they are touched.
struct PrintQueue;
struct QJL_Font;

enum : u32 {
  APP_TASK_MENU_PLAIN = 0,
  APP_TASK_MENU_BACK = 1,
  APP_TASK_MENU_FRAME_CHARS = 32,
  APP_TASK_MENU_PALETTES = 31,
};

struct AppTaskMenuRes {
  u8 layer;
  // Both looks must fit in the layer's sixteen palettes, so p is at most 14; p = 4 uses 4 and 5.
  u8 palette;  // p the active look, p + 1 the inactive one
  G2dCharacterData *frame;
  void *frameFile;
  // The font and the queue come from the caller of AppTaskMenuRes_Create and must stay valid while
  // controls still print with them.
  QJL_Font *font;
  PrintQueue *queue;
};

struct AppTaskMenuItem {
  QJL_StrBuf *text;
  u16 colour;
  u32 type;  // plain, back, or an icon
};

struct AppTaskMenuSetup {
  HeapID heap;
  u32 count;
  const AppTaskMenuItem *items;
  // With the bottom-right anchor the column grows upward: one more button of the default height
  // moves the first button up 3 tiles and leaves the last in place.
  u32 anchor;  // 0: (x, y) the first button's top-left; else the column's bottom-right
  u8 x, y;
  u8 width, height;  // 0: 13 and 3 tiles
};

// Holds its own count, anchor and placement and no pointer to the setup structure.
struct AppTaskMenu {
  u8 cursor;
  u16 phase;
  u16 pulse;
  u8 textPending;
  u32 locked;
  u32 speed;
  BmpWin **windows;
  u8 decided;
  u8 flash;
  AppTaskMenuItem *items;
  u16 heap;
  u32 count;
  u32 anchor;
  u8 x, y, width, height;
  AppTaskMenuRes *res;
};

struct AppTaskMenuWin {
  BmpWin *window;
  u8 textPending;
  u32 flashing;
  u8 flash;
  u8 speed;
  u16 phase;
  u16 pulse;
  AppTaskMenuRes *res;
  u16 from, to;
};

extern char app_task_menu_sFileName[32];

AppTaskMenuRes *AppTaskMenuRes_Create(u8 layer, u8 palette, QJL_Font *font, PrintQueue *queue, HeapID heap);
void AppTaskMenuRes_Free(AppTaskMenuRes *res);

AppTaskMenu *AppTaskMenu_Create(const AppTaskMenuSetup *setup, AppTaskMenuRes *res);
AppTaskMenu *AppTaskMenu_CreateFastFlash(const AppTaskMenuSetup *setup, AppTaskMenuRes *res);
void AppTaskMenu_Update(AppTaskMenu *menu);
// The decision comes before the flash has run, so a caller that wants the flash seen to its end
// waits for AppTaskMenu_IsFlashFinished instead.
BOOL AppTaskMenu_IsDecided(const AppTaskMenu *menu);
BOOL AppTaskMenu_IsFlashFinished(const AppTaskMenu *menu);
u8 AppTaskMenu_GetCursorPos(const AppTaskMenu *menu);
void AppTaskMenu_SetCursorPos(AppTaskMenu *menu, u8 position);
void AppTaskMenu_SetCursorActive(AppTaskMenu *menu, u8 active);
void AppTaskMenu_SetLocked(AppTaskMenu *menu, u32 locked);
void AppTaskMenu_Free(AppTaskMenu *menu);
void AppTaskMenu_CreateWindows(AppTaskMenu *menu);
void AppTaskMenu_DrawFrame(BmpWin *window, const AppTaskMenuRes *res, u32 type);
void AppTaskMenu_SetWindowActive(BmpWin *window, const AppTaskMenuRes *res, u8 active);
void AppTaskMenu_UpdateKeys(AppTaskMenu *menu);
void AppTaskMenu_UpdateTouch(AppTaskMenu *menu);

AppTaskMenuWin *AppTaskMenuWin_CreateCore(AppTaskMenuRes *res, const AppTaskMenuItem *item, u8 x, u8 y, u8 width,
                                          u8 height, u8 speed, BOOL centred, HeapID heap);
AppTaskMenuWin *AppTaskMenuWin_CreateEx(AppTaskMenuRes *res, const AppTaskMenuItem *item, u8 x, u8 y, u8 width,
                                        u8 height, u8 speed, BOOL centred, HeapID heap);
AppTaskMenuWin *AppTaskMenuWin_CreateExNoChar(AppTaskMenuRes *res, const AppTaskMenuItem *item, u8 x, u8 y,
                                              u8 width, u8 height, u8 speed, BOOL centred, HeapID heap);
// Takes no height, speed or centring; a button that needs its own values for these goes through
// AppTaskMenuWin_CreateEx.
AppTaskMenuWin *AppTaskMenuWin_Create(AppTaskMenuRes *res, const AppTaskMenuItem *item, u8 x, u8 y, u8 width,
                                      HeapID heap);
void AppTaskMenuWin_Update(AppTaskMenuWin *button);
void AppTaskMenuWin_SetActive(AppTaskMenuWin *button, u8 active);
void AppTaskMenuWin_SetFlashing(AppTaskMenuWin *button);
BOOL AppTaskMenuWin_IsFlashing(const AppTaskMenuWin *button);
void AppTaskMenuWin_ResetFlash(AppTaskMenuWin *button);
BOOL AppTaskMenuWin_IsFlashFinished(const AppTaskMenuWin *button);
BOOL AppTaskMenuWin_IsUpdatingText(const AppTaskMenuWin *button);
BOOL AppTaskMenuWin_IsTouched(const AppTaskMenuWin *button);
void AppTaskMenuWin_SetPalette(AppTaskMenuWin *button, AppTaskMenuRes *res, u8 palette, u16 from, u16 to);
void AppTaskMenuWin_ClearScreen(AppTaskMenuWin *button);
void AppTaskMenuWin_FlushMap(AppTaskMenuWin *button);
// This and the two variants below each end a button's life, so call just one of them per button
// and drop the pointer afterwards.
void AppTaskMenuWin_Free(AppTaskMenuWin *button);
void AppTaskMenuWin_FreeKeepScreen(AppTaskMenuWin *button);
void AppTaskMenuWin_FreeCore(AppTaskMenuWin *button);

} // namespace QZ_NS
