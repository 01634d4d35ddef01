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
#include "m2/voskel_trade_demo.h"
#include "m2/voskel_trade_views.h"
#include "m2/voskel_trade_band.h"
#include "m2/voskeltrade_nego.h"
#include "m2/world_trade.h"
#include "pending_procs.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the online events' neighbours


// ---------------------------------------------------------------- the trade application's screens and scenes


// ---------------------------------------------------------------- what the band's input and the choice call


// ---------------------------------------------------------------- what the negotiation asks of the screens, cards and choice



// ---------------------------------------------------------------- the trade station's screens

// Each screen stands in as one that leaves at once through the logout.
static int WorldTradeScreenStarts(WorldTradeWork *, int) { return 1; }
static int WorldTradeScreenLeaves(WorldTradeWork *work, int) {
  WorldTrade_SubProcessChange(work, WT_SUB_ENTER, WT_MODE_LOGOUT);
  return WT_SEQ_END;
}
static int WorldTradeScreenEnds(WorldTradeWork *work, int) {
  WorldTrade_SubProcessUpdate(work);
  return WT_STEP_INIT;
}
// Stands in for WorldTrade_MyVosk_Init.
int WorldTrade_MyVosk_Init(WorldTradeWork *work, int step) { return WorldTradeScreenStarts(work, step); }
// Stands in for WorldTrade_MyVosk_Main.
int WorldTrade_MyVosk_Main(WorldTradeWork *work, int step) { return WorldTradeScreenLeaves(work, step); }
// Stands in for WorldTrade_MyVosk_End.
int WorldTrade_MyVosk_End(WorldTradeWork *work, int step) { return WorldTradeScreenEnds(work, step); }
// Stands in for WorldTrade_Partner_Init.
int WorldTrade_Partner_Init(WorldTradeWork *work, int step) { return WorldTradeScreenStarts(work, step); }
// Stands in for WorldTrade_Partner_Main.
int WorldTrade_Partner_Main(WorldTradeWork *work, int step) { return WorldTradeScreenLeaves(work, step); }
// Stands in for WorldTrade_Partner_End.
int WorldTrade_Partner_End(WorldTradeWork *work, int step) { return WorldTradeScreenEnds(work, step); }
// Stands in for WorldTrade_Search_Init.
int WorldTrade_Search_Init(WorldTradeWork *work, int step) { return WorldTradeScreenStarts(work, step); }
// Stands in for WorldTrade_Search_Main.
int WorldTrade_Search_Main(WorldTradeWork *work, int step) { return WorldTradeScreenLeaves(work, step); }
// Stands in for WorldTrade_Search_End.
int WorldTrade_Search_End(WorldTradeWork *work, int step) { return WorldTradeScreenEnds(work, step); }
// Stands in for WorldTrade_Upload_Init.
int WorldTrade_Upload_Init(WorldTradeWork *work, int step) { return WorldTradeScreenStarts(work, step); }
// Stands in for WorldTrade_Upload_Main.
int WorldTrade_Upload_Main(WorldTradeWork *work, int step) { return WorldTradeScreenLeaves(work, step); }
// Stands in for WorldTrade_Upload_End.
int WorldTrade_Upload_End(WorldTradeWork *work, int step) { return WorldTradeScreenEnds(work, step); }
// Stands in for WorldTrade_Status_Init.
int WorldTrade_Status_Init(WorldTradeWork *work, int step) { return WorldTradeScreenStarts(work, step); }
// Stands in for WorldTrade_Status_Main.
int WorldTrade_Status_Main(WorldTradeWork *work, int step) { return WorldTradeScreenLeaves(work, step); }
// Stands in for WorldTrade_Status_End.
int WorldTrade_Status_End(WorldTradeWork *work, int step) { return WorldTradeScreenEnds(work, step); }
// Stands in for WorldTrade_Demo_Init.
int WorldTrade_Demo_Init(WorldTradeWork *work, int step) { return WorldTradeScreenStarts(work, step); }
// Stands in for WorldTrade_Demo_Main.
int WorldTrade_Demo_Main(WorldTradeWork *work, int step) { return WorldTradeScreenLeaves(work, step); }
// Stands in for WorldTrade_Demo_End.
int WorldTrade_Demo_End(WorldTradeWork *work, int step) { return WorldTradeScreenEnds(work, step); }

} // namespace QZ_NS
