// The compatibility checker's menu: two buttons (connect, ranking), the bar
// to leave, hearts rising for the trainers met, and the whole connection
// sequence of the link up to the start of the games.
#pragma once
#include "base/qz_types.h"
#include "m2/bmn.h"
#include "m2/irc_app_bar.h"
#include "m2/irc_compatible.h"
#include "m2/irc_screen.h"
#include "m2/proc.h"

namespace QZ_NS {

struct IrcCompatMenuWork;

enum : u32 {
  IRC_COMPAT_MENU_HEAP = 59,
  IRC_COMPAT_MENU_HEAP_SIZE = 262144,
  IRC_COMPAT_MENU_BUTTONS = 2,
  IRC_COMPAT_MENU_HEARTS = 30,
  IRC_COMPAT_MENU_LAYERS = 8,
  IRC_COMPAT_MENU_NONE = 2,
};

// One button's definition: label message, x, y, width, height (tiles), palette.
struct IrcCompatMenuButtonDef {
  u16 message, x, y, width, height, palette;
};

struct IrcCompatMenuEase {
  s32 value, start, end, step, frame, frames;
};

struct IrcCompatMenuHeart {
  s32 endX, endY, startX, startY, frame, frames;
  s32 animation;  // the cell animation: 13 for a male trainer, 12 otherwise
  s32 x, y;
  ClActor *actor;  // none when the pictures did not load
};

struct IrcCompatMenuHearts {
  IrcCompatMenuHeart hearts[IRC_COMPAT_MENU_HEARTS];
  u16 counter, moving, count;
};

struct IrcCompatMenuButtons {
  QJL_BMN *manager;
  u8 rects[IRC_COMPAT_MENU_BUTTONS * 4 + 4];
  u32 count;
  const IrcCompatMenuButtonDef *defs;
  u32 layer;
  u16 last, pressed, state, flash;
  u32 enabled;
  u32 touched;  // the manager reported a touch this update
  u32 palettes[IRC_COMPAT_MENU_BUTTONS];  // the palette each button's rectangle shows
  BmpWin *labels[IRC_COMPAT_MENU_BUTTONS];
};

typedef void (*IrcCompatMenuStep)(IrcCompatMenuWork *work, u16 *seq);

struct IrcCompatMenuWork {
  IrcScreenText text;
  IrcScreenWindow main;
  IrcCompatMenuButtons buttons;
  IrcCompatMenuEase ease;
  u32 scrolling;
  IrcCompatMenuHearts hearts;
  IrcAppBar *bar;
  IrcScreenWindow title;
  IrcCompatMenuStep step;
  u16 stepSeq;
  u16 frameCounter;
  u32 done;
  IrcCompatMenuParam *param;
  u32 startTime, selection, elapsed, secondCounter, connecting;
  IrcScreenGraphics graphics;
  u32 emblemAnimating;
  ClActor *emblem;
};

extern IrcCompatMenuButtonDef sIrcCompatMenuButtonDefs[IRC_COMPAT_MENU_BUTTONS];

int IrcCompatMenu_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int IrcCompatMenu_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int IrcCompatMenu_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
void IrcCompatMenu_SetStep(IrcCompatMenuWork *work, IrcCompatMenuStep step);
void IrcCompatMenu_StepMenu(IrcCompatMenuWork *work, u16 *seq);
void IrcCompatMenu_StepConnect(IrcCompatMenuWork *work, u16 *seq);
void IrcCompatMenu_StepPeerStarted(IrcCompatMenuWork *work, u16 *seq);
void IrcCompatMenu_StepReturn(IrcCompatMenuWork *work, u16 *seq);
void IrcCompatMenu_StepCancel(IrcCompatMenuWork *work, u16 *seq);
void IrcCompatMenu_StepFinish(IrcCompatMenuWork *work, u16 *seq);

void IrcCompatMenuButtons_Init(IrcCompatMenuButtons *buttons, u32 layer, const IrcCompatMenuButtonDef *defs, u32 count,
                               HeapID heap);
void IrcCompatMenuButtons_DrawLabels(IrcCompatMenuButtons *buttons, IrcScreenText *text, HeapID heap);
void IrcCompatMenuButtons_Free(IrcCompatMenuButtons *buttons);
void IrcCompatMenuButtons_Update(IrcCompatMenuButtons *buttons);
void IrcCompatMenuButtons_Reset(IrcCompatMenuButtons *buttons);
BOOL IrcCompatMenuButtons_IsTouched(const IrcCompatMenuButtons *buttons);
s32 IrcCompatMenuButtons_GetResult(const IrcCompatMenuButtons *buttons);

void IrcCompatMenuHearts_Init(IrcCompatMenuHearts *hearts, GameSystem *gameSystem);
void IrcCompatMenuHearts_Update(IrcCompatMenuHearts *hearts);
void IrcCompatMenuHearts_CreateActors(IrcCompatMenuHearts *hearts, IrcScreenGraphics *graphics, HeapID heap);
void IrcCompatMenuHeart_Reset(IrcCompatMenuHeart *heart);
void IrcCompatMenuHeart_Update(IrcCompatMenuHeart *heart);

void IrcCompatMenuEase_Start(IrcCompatMenuEase *ease, s32 start, s32 end, s32 frames);
BOOL IrcCompatMenuEase_Update(IrcCompatMenuEase *ease);
void IrcCompatMenuScroll_Update(IrcCompatMenuWork *work);

} // namespace QZ_NS
