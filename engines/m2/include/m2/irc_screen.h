// What the compatibility checker's menu and games share: their layers from
// the ROM's set-up tables, their text, the millisecond clock they time taps
// with, and a window that keeps the message it shows.
#pragma once
#include "base/qz_types.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/tcb.h"
#include "m2/font.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/wordset.h"

namespace QZ_NS {

struct CompatibleIrcProfile;
struct QJL_StrBuf;

enum : u32 { IRC_SCREEN_NO_MESSAGE = 0xFFFFFFFF };

struct IrcScreenText {
  QJL_Font *font;
  PrintQueue *queue;
  QJL_MsgData *msg;
  QJL_WordSet *words;
};

// A window: the message it shows (none: IRC_SCREEN_NO_MESSAGE), whether the
// peer's name went into it, and its printing-pending flag. An opened window
// also draws the message into its bitmap and sends it once it is printed.
struct IrcScreenWindow {
  u32 message;
  u32 named;
  u32 pending;
  u32 prints;
  BmpWin *window;
  QJL_StrBuf *buf;
  IrcScreenText *text;
  u16 colour;
  u8 fill;
  u8 centred;
};

// The layers and the cell actors a screen set up; what it made it frees.
struct IrcScreenGraphics {
  const u32 *layers;
  u32 layerCount;
  ClActUnit *unit;
  u32 ownsBgSys, ownsActors;
  QJL_TCB *vblank;
  s32 objRes[3];    // palette, characters, cells and animations; -1 when not loaded
  u32 frameChars;   // the window frame's dynamic characters (size << 16 | first tile)
  u32 frameLayer;
};

u32 IrcScreen_NowMs(void);
u64 IrcScreen_NowMs64(void);
void IrcScreen_SetUp(IrcScreenGraphics *g, const QJL_BGSysVRAMBanks *banks, const QJL_BGSysLCDConfig *lcd,
                     const u32 *layers, const u32 *modes, const QJL_BGSysHeader *setups, u32 count, u32 actors,
                     HeapID heap);
void IrcScreen_Free(IrcScreenGraphics *g);
void IrcScreen_LoadBG(QJL_ArcTool *arc, u32 chars, u32 screen, u32 layer, HeapID heap);
void IrcScreen_LoadObjects(IrcScreenGraphics *g, QJL_ArcTool *arc, u32 palette, u32 chars, u32 cells, u32 anims,
                           u32 vram, HeapID heap);
ClActor *IrcScreen_AddActor(IrcScreenGraphics *g, s16 x, s16 y, u16 sequence, u8 bgPriority, u32 vram, HeapID heap);
void IrcScreen_LoadFrame(IrcScreenGraphics *g, QJL_ArcTool *arc, u32 file, u32 layer, HeapID heap);
void IrcScreen_OpenWindow(IrcScreenWindow *window, IrcScreenText *text, u32 layer, u8 x, u8 y, u8 width, u8 height,
                          u8 palette, u8 fill, u16 colour, BOOL centred, HeapID heap);
void IrcScreen_DrawFrame(const IrcScreenWindow *window, const IrcScreenGraphics *g, u8 palette);
void IrcScreen_CloseWindow(IrcScreenWindow *window);
void IrcScreen_TextInit(IrcScreenText *text, u32 messageFile, HeapID heap);
void IrcScreen_TextFree(IrcScreenText *text);
void IrcScreen_Print(IrcScreenWindow *window, u32 message);
void IrcScreen_PrintNamed(IrcScreenWindow *window, IrcScreenText *text, const CompatibleIrcProfile *peer,
                          u32 message);
void IrcScreen_Flush(IrcScreenText *text, IrcScreenWindow *const *windows, u32 count);

} // namespace QZ_NS
