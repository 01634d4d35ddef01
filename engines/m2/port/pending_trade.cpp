// Least forms of the services of trade, the trade station and mail that the
// built units call, one per operation. Each does nothing, or the least its
// callers rely on, until its own subsystem is built (its definition there then
// replaces the entry here).

#include "base/machine_mem.h"

#include "m2/proc.h"
#include "m2/event_irc.h"
#include "m2/field_proc_link.h"
#include "m2/scrcmd_proc.h"
#include "m2/event_wifi.h"
#include "m2/event_wifi_club.h"
#include "m2/title.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_views.h"
#include "m2/voskel_trade_band.h"
#include "m2/voskeltrade_nego.h"
#include "pending_procs.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the online events' neighbours

// Stands in for the trade negotiation: it reports that a new login is needed.
QZ_MACHDATA PROC_FUNCTIONS QXTNEGO_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};

QZ_MACHDATA PROC_FUNCTIONS WORLDTRADE_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};

// ---------------------------------------------------------------- the trade application's screens and scenes

// Stands in for the infrared trade scene: it ends at once and the application fades out.
void VoskelTradeIrcDemo_Start(VoskelTradeWork *work) { VoskelTrade_FadeOutToEnd(work); }
// Stands in for the trade station's deposit scene: it ends at once and the application fades out.
void VoskelTradeDemoCommon_Start(VoskelTradeWork *work) { VoskelTrade_FadeOutToEnd(work); }
// Stands in for the trade station's receive scene: it ends at once and the application fades out.
void VoskelTradeDemoDown_Start(VoskelTradeWork *work) { VoskelTrade_FadeOutToEnd(work); }
// Stands in for the trade station's full scene: it ends at once and the application fades out.
void VoskelTradeDemoMiddle_Start(VoskelTradeWork *work) { VoskelTrade_FadeOutToEnd(work); }
// Stands in for Vosktrade3D_Init3DScene: nothing drawn or changed.
void Vosktrade3D_Init3DScene(VoskelTradeWork *) {}
// Stands in for Vosktrade3D_AddUnitAndInit: nothing drawn or changed.
void Vosktrade3D_AddUnitAndInit(VoskelTradeWork *, s32) {}
// Stands in for Vosktrade3D_Update3DScene: nothing drawn or changed.
void Vosktrade3D_Update3DScene(VoskelTradeWork *) {}
// Stands in for Vosktrade3D_Delete3DScene: nothing drawn or changed.
void Vosktrade3D_Delete3DScene(VoskelTradeWork *) {}
// Stands in for Vosktrade3D_RemoveCurrentUnit: nothing drawn or changed.
void Vosktrade3D_RemoveCurrentUnit(VoskelTradeWork *) {}
// Stands in for Vosktrade3D_AddVoskelMcssPlain: nothing drawn or changed.
void Vosktrade3D_AddVoskelMcssPlain(VoskelTradeWork *, u32, u32, PartyVsk *, BOOL) {}
// Stands in for Vosktrade3D_AddVoskelMcss: no sprite is made.
void Vosktrade3D_AddVoskelMcss(VoskelTradeWork *, u32, u32, PartyVsk *, BOOL) {}
// Stands in for Vosktrade3D_AddVoskelMcssFlipped: nothing drawn or changed.
void Vosktrade3D_AddVoskelMcssFlipped(VoskelTradeWork *, u32, u32, PartyVsk *, BOOL, BOOL) {}
// Stands in for Vosktrade3D_DeleteMcssSlot: nothing drawn or changed.
void Vosktrade3D_DeleteMcssSlot(VoskelTradeWork *, u32) {}

// ---------------------------------------------------------------- what the band's input and the choice call


// ---------------------------------------------------------------- what the negotiation asks of the screens, cards and choice


} // namespace QZ_NS
