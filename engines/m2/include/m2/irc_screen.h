// What the compatibility checker's menu and games share: their layers from
// the ROM's set-up tables, their text, the millisecond clock they time taps
// with, and a window that keeps the message it shows.
#pragma once
#include "base/qz_types.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/wordset.h"

namespace QZ_NS {

struct CompatibleIrcProfile;

enum : u32 { IRC_SCREEN_NO_MESSAGE = 0xFFFFFFFF };

struct IrcScreenText {
  QJL_Font *font;
  PrintQueue *queue;
  QJL_MsgData *msg;
  QJL_WordSet *words;
};

// A window: the message it shows (none: IRC_SCREEN_NO_MESSAGE), whether the
// peer's name went into it, and its printing-pending flag.
struct IrcScreenWindow {
  u32 message;
  u32 named;
  u32 pending;
  u32 prints;
};

// The layers and the cell actors a screen set up; what it made it frees.
struct IrcScreenGraphics {
  const u32 *layers;
  u32 layerCount;
  ClActUnit *unit;
  u32 ownsBgSys, ownsActors;
};

u32 IrcScreen_NowMs(void);
u64 IrcScreen_NowMs64(void);
void IrcScreen_SetUp(IrcScreenGraphics *g, const QJL_BGSysVRAMBanks *banks, const QJL_BGSysLCDConfig *lcd,
                     const u32 *layers, const u32 *modes, const QJL_BGSysHeader *setups, u32 count, u32 actors,
                     HeapID heap);
void IrcScreen_Free(IrcScreenGraphics *g);
void IrcScreen_TextInit(IrcScreenText *text, u32 messageFile, HeapID heap);
void IrcScreen_TextFree(IrcScreenText *text);
void IrcScreen_Print(IrcScreenWindow *window, u32 message);
void IrcScreen_PrintNamed(IrcScreenWindow *window, IrcScreenText *text, const CompatibleIrcProfile *peer,
                          u32 message);
void IrcScreen_Flush(IrcScreenText *text, IrcScreenWindow *const *windows, u32 count);

} // namespace QZ_NS
