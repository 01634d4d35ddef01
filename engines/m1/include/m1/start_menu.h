// The boot sequence process: the boot screens, the three parts of the
// demo and the title, one after another, for ever; and the port's boot
// step, which can continue the save at once when the host asks for it.
#pragma once
#include "base/qz_types.h"
#include "m1/proc.h"

namespace QZ_NS {

enum : u32 { BOOT_OVERLAY = 88, DEMO_OVERLAY = 179, DEMO_PARTS = 3 };

// Given to the demo process: its part (0-2) and the skip byte it sets
// when the player cuts the demo short.
struct BootDemoParam {
  u16 part;
  u8 started;
  u8 skip;
};

extern BootDemoParam start_menu_sDemoParam;
extern u32 start_menu_sBootParam;

int StartMenuEventInit(QJL_Proc *proc, int *seq, void *param, void *work);
int StartMenuEventTick(QJL_Proc *proc, int *seq, void *param, void *work);
int StartMenuEventEnd(QJL_Proc *proc, int *seq, void *param, void *work);
int PortBootTick(QJL_Proc *proc, int *seq, void *param, void *work);

} // namespace QZ_NS
