// In-game trades with the characters of the field: the trade record, the
// offered creature and the event that runs the trade demo.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/scrcmd_voskel_misc.h"
#include "m2/voskel_trade.h"

namespace QZ_NS {

struct GameData;
struct GameSystem;
struct GameEvent;
struct PartyVsk;
struct PlayerInfo;
struct QJL_StrBuf;

enum : u32 { TRADE_RECORD_VALUES = 27, TRADE_RECORD_SIZE = TRADE_RECORD_VALUES * 4 };

QJL_StrBuf *FieldTradeInput_LoadName(HeapID heap, u32 message);
const s32 *FieldTradeInput_GetRecord(FieldTradeInput *trade);
PartyVsk *FieldTradeInput_GetVsk(FieldTradeInput *trade);
PlayerInfo *FieldTradeInput_GetPartner(FieldTradeInput *trade);
void FieldTradeInput_DumpTradeData(FieldTradeInput *trade);
void EventFieldTrade_CreateVsk(GameData *gd, HeapID heap, PartyVsk *creature, const s32 *record);
void EventFieldTrade_DebugLogVsk(PartyVsk *creature);
BOOL EventFieldTrade_Callback(GameEvent *event, int *state, void *work);

} // namespace QZ_NS
