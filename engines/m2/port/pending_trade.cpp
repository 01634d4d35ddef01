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
#include "m2/world_trade_upload.h"
#include "m2/key.h"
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
// Stands in for WorldTrade_Title_Init.
int WorldTrade_Title_Init(WorldTradeWork *work, int step) { return WorldTradeScreenStarts(work, step); }
// Stands in for WorldTrade_Title_Main.
int WorldTrade_Title_Main(WorldTradeWork *work, int step) { return WorldTradeScreenLeaves(work, step); }
// Stands in for WorldTrade_Title_End.
int WorldTrade_Title_End(WorldTradeWork *work, int step) { return WorldTradeScreenEnds(work, step); }
// Stands in for WorldTrade_Box_Init.
int WorldTrade_Box_Init(WorldTradeWork *work, int step) { return WorldTradeScreenStarts(work, step); }
// Stands in for WorldTrade_Box_Main.
int WorldTrade_Box_Main(WorldTradeWork *work, int step) { return WorldTradeScreenLeaves(work, step); }
// Stands in for WorldTrade_Box_End.
int WorldTrade_Box_End(WorldTradeWork *work, int step) { return WorldTradeScreenEnds(work, step); }
// Stands in for WorldTrade_Deposit_Init.
int WorldTrade_Deposit_Init(WorldTradeWork *work, int step) { return WorldTradeScreenStarts(work, step); }
// Stands in for WorldTrade_Deposit_Main.
int WorldTrade_Deposit_Main(WorldTradeWork *work, int step) { return WorldTradeScreenLeaves(work, step); }
// Stands in for WorldTrade_Deposit_End.
int WorldTrade_Deposit_End(WorldTradeWork *work, int step) { return WorldTradeScreenEnds(work, step); }
// The sub screen's layers, figures and markers, and the wireless icon.
// Stands in for WorldTrade_SubLcdBgInit.
void WorldTrade_SubLcdBgInit(WorldTradeWork *, s32, u32) {}
// Stands in for WorldTrade_SubLcdBgExit.
void WorldTrade_SubLcdBgExit(WorldTradeWork *) {}
// Stands in for WorldTrade_SubLcdExplainPut.
void WorldTrade_SubLcdExplainPut(WorldTradeWork *, u32) {}
// Stands in for WorldTrade_SubLcdMatchObjAppear.
void WorldTrade_SubLcdMatchObjAppear(WorldTradeWork *, s32, u32) {}
// Stands in for WorldTrade_SubLcdMatchObjHide.
void WorldTrade_SubLcdMatchObjHide(WorldTradeWork *) {}
// Stands in for WorldTrade_SubLcdObjHitCheck.
s32 WorldTrade_SubLcdObjHitCheck(s32) { return -1; }
// Stands in for WorldTrade_SetPartnerCursorPos.
void WorldTrade_SetPartnerCursorPos(WorldTradeWork *, s32, s32) {}
// Stands in for WorldTrade_SetPartnerExchangePos.
void WorldTrade_SetPartnerExchangePos(WorldTradeWork *) {}
// Stands in for WorldTrade_SetPartnerExchangePosIsReturns.
void WorldTrade_SetPartnerExchangePosIsReturns(WorldTradeWork *) {}
// Stands in for WorldTrade_TouchWinYesNoMake.
void WorldTrade_TouchWinYesNoMake(WorldTradeWork *, u32, u32, u32, u32) {}
// Stands in for WorldTrade_TouchWinYesNoMakeEx.
void WorldTrade_TouchWinYesNoMakeEx(WorldTradeWork *, u32, u32, u32, u32, u32) {}
// Stands in for WorldTrade_TouchSwMain.
u32 WorldTrade_TouchSwMain(WorldTradeWork *) {
  const u32 keys = GCTX_HIDGetPressedKeys();
  return keys & KEY_A ? 1 : keys & KEY_B ? 2 : 0;
}
// Stands in for WorldTrade_TouchWinYesNoDel.
void WorldTrade_TouchWinYesNoDel(WorldTradeWork *) {}
// Stands in for WorldTrade_SelBoxInit.
void WorldTrade_SelBoxInit(WorldTradeWork *, u32, u32, u32) {}
// Stands in for WorldTrade_SelBoxMain.
s32 WorldTrade_SelBoxMain(WorldTradeWork *) {
  const u32 keys = GCTX_HIDGetPressedKeys();
  return keys & KEY_A ? 1 : keys & KEY_B ? 2 : -1;
}
// Stands in for WorldTrade_SelBoxEnd.
void WorldTrade_SelBoxEnd(WorldTradeWork *) {}
// Stands in for WorldTrade_SexPrint.
void WorldTrade_SexPrint(BmpWin *, QJL_MsgData *, u32, u32, s32, u32, u16, WorldTradePrintWork *) {}
// Stands in for WorldTrade_Input_Start.
void WorldTrade_Input_Start(WorldTradeInput *, u32) {}
// Stands in for WorldTrade_Input_Main.
s32 WorldTrade_Input_Main(WorldTradeInput *) { return -2; }
// Stands in for WorldTrade_Input_Exit.
void WorldTrade_Input_Exit(WorldTradeInput *) {}
// Stands in for WorldTrade_WifiIconAdd.
void WorldTrade_WifiIconAdd(void) {}

} // namespace QZ_NS
