// The root process before a game system exists: boot screens, the intro
// demo twice and the title, round again; or straight to the continue
// screen when the host skips the menus and a usable save exists.
#pragma once
#include "base/qz_types.h"
#include "m2/proc.h"

namespace QZ_NS {

enum : u32 {
  START_MENU_OVERLAY = 162,
  CDEMO_OVERLAY = 264,
  CDEMO_SECOND = 2,
  CONTINUE_PARAM_PLAIN = 1,
  CONTINUE_PARAM_HUB = 2,
};

struct CDemoParam {
  u16 demo;
  u8 first;
  u8 second;
};

extern PROC_FUNCTIONS EVENT_TITLE_FUNCS;
extern u32 sBootScreensParam;
extern CDemoParam sCDemoParam;

int StartMenuEventInit(QJL_Proc *proc, int *seq, void *param, void *work);
int StartMenuEventTick(QJL_Proc *proc, int *seq, void *param, void *work);
int StartMenuEventEnd(QJL_Proc *proc, int *seq, void *param, void *work);
BOOL StartMenuEvent_PortSkip(void);

// ---- services of other units the start-up calls
extern PROC_FUNCTIONS BOOT_SCREENS_PROC_FUNCTIONS;
extern PROC_FUNCTIONS CDEMO_PROC_FUNCTIONS;
extern PROC_FUNCTIONS TITLE_PROC_FUNCTIONS;
extern PROC_FUNCTIONS CONTINUE_PROC_FUNCTIONS;

} // namespace QZ_NS
