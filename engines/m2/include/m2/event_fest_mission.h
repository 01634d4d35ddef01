// The festival mission's field events: start (host or join), refusal,
// information, mission over, retire and disconnect, and the one-message
// sub-event they share.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/link_festival.h"

namespace QZ_NS {

struct GameEvent;
struct GameSystem;
struct MsgBGPrinter;
struct QJL_MsgData;

// The start event's parameter: the record, then 0 hosting or 1 joining.
struct FestMissionStartParam {
  FestMissionConfig config;
  u32 join;
  u32 unused;
};
static_assert(sizeof(FestMissionStartParam) == 52 && offsetof(FestMissionStartParam, join) == 44, "start");

// The refusal event's parameter: the record and the reason (1-3) at 48.
struct FestMissionRefusalParam {
  FestMissionConfig config;
  u32 ignored;
  u32 reason;
};
static_assert(sizeof(FestMissionRefusalParam) == 52 && offsetof(FestMissionRefusalParam, reason) == 48, "refusal");

enum : u32 {
  FEST_EVENT_OVERLAY = 157,
  FEST_EVENT_END_RETIRE = 0,
  FEST_EVENT_END_DISCONNECT = 1,
};

GameEvent *EventFestMissionStart_Create(GameSystem *system, void *param);
GameEvent *EventFestMissionMessage_Create(GameSystem *system, void *param);
GameEvent *EventFestMissionInfo_Create(GameSystem *system, void *config);
GameEvent *EventFestMissionMenu_Create(GameSystem *system, void *field);
GameEvent *EventFestMissionRetire_Create(GameSystem *system, void *unused);
GameEvent *EventFestMissionDisconnect_Create(GameSystem *system, void *unused);
void FestMissionMsg_Call(GameSystem *system, GameEvent *parent, MsgBGPrinter *printer, QJL_MsgData *msg, u32 number,
                         BOOL wait);
void FestMissionMsg_CallNoWait(GameSystem *system, GameEvent *parent, MsgBGPrinter *printer, QJL_MsgData *msg,
                               u32 number);

} // namespace QZ_NS
