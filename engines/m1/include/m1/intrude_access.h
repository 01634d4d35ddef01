// What the field asks of the cross-game link: whether its work is usable,
// whose world the player is in, that world's edition and season, the hub
// panel's link icon, and a few of the link work's flags.
#pragma once
#include "base/qz_types.h"
#include "m1/strbuf.h"

namespace QZ_NS {

struct GameCommSys;
struct GameData;
struct GSYS;
struct PlayerInfo;

enum : u32 {
  INTRUDE_VERSION_LUNVANE = 20,
  INTRUDE_VERSION_MORVANE = 21,
  INTRUDE_MEMBERS = 3,
  INTRUDE_RECORD_BYTES = 40,
  INTRUDE_JOINABLE_ZONES = 61,
  // Sized when the visitor town's exchange is built.
  INTRUDE_TRADE_BYTES = 64,
};

// The session record: the active session event, first of the member records.
struct IntrudeSession {
  u8 targetNetId;
  u8 active;
  u8 rest[INTRUDE_RECORD_BYTES - 2];
};

// The cross-game session's work, as far as the field reads it.
struct IntrudeCommWork {
  u8 netId;
  u8 memberCount;
  u16 memberIndex;  // low 3 bits
  u8 phase;
  u8 iconFlags;  // bit 2: icon seen; bits 4-5: event requests
  u8 pad6[2];
  u32 requestFlags;  // top bit: a request waits
  u8 endFlags;       // bit 6: the session ends
  u8 zoneFlags;      // bits 2-3: zone notices
  u8 pad14[2];
  IntrudeSession session;
  u8 members[INTRUDE_MEMBERS][INTRUDE_RECORD_BYTES];
  u16 memberStatus[INTRUDE_MEMBERS];  // bit 5: flagged
  u8 trade[INTRUDE_TRADE_BYTES];
};

IntrudeCommWork *Intrude_GetCommWork(GameCommSys *comm);
BOOL Intrude_CanBootGameComm(GSYS *gsys);
u32 Intrude_GetMyNetID(GameCommSys *comm);
PlayerInfo *Intrude_GetPlayerInfo(GameData *gd, u32 netId);
u8 *Intrude_GetPowerRecord(GameData *gd, u32 netId);
u32 Intrude_GetVisitedNetID(GameData *gd);
u32 getGameOrigin(GameCommSys *comm);
u32 getSeasonFromPlayerData(GameCommSys *comm);
u32 Intrude_ResolveEditionVersion(u32 version, u32 trainerId);
u32 Intrude_GetVisitedWorldKind(GameCommSys *comm, GameData *gd);
u32 getVisitedWorldMode(GameCommSys *comm, GameData *gd);
BOOL Intrude_IsJoinableZone(u32 zone);
BOOL Intrude_IsStoryUnlocked(GameData *gd);
u32 Intrude_GetLinkStatus(GameCommSys *comm);
u32 Intrude_GetPanelIconState(GameCommSys *comm);
void Intrude_SetIconSeen(GameCommSys *comm);
BOOL Intrude_IsNeighbourOwnWorld(GameCommSys *comm, GameData *gd, u32 direction);
BOOL Intrude_ConsumeEventRequest(IntrudeCommWork *work, u32 mask, u32 ignored);
BOOL Intrude_IsRequestPending(const IntrudeCommWork *work);
u32 Intrude_CountFlaggedMembers(GameCommSys *comm);
BOOL Intrude_GetVisitedPlayerName(GameCommSys *comm, QJL_StrBuf *out);
BOOL Intrude_IsSessionEndPending(GameCommSys *comm);
void Intrude_OnZoneChange(GameCommSys *comm);
u8 *Intrude_GetMemberRecord(IntrudeCommWork *work, u32 index);
u8 Intrude_GetSessionPhase(const IntrudeCommWork *work);
u8 *Intrude_GetTradeBlock(IntrudeCommWork *work);

}  // namespace QZ_NS
