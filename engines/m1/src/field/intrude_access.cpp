// The cross-game link as the field sees it. Without the session's work
// every answer is the player's own world.
#include "m1/intrude_access.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/event_work.h"
#include "m1/field_status.h"
#include "m1/game_comm_sys.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/player_info.h"
#include "m1/qjl_net.h"
#include "m1/vm.h"

namespace QZ_NS {

namespace {

// Answers the field's questions about the cross-game link: whose world the player stands in, which
// version and season it has, and how far the session has got. Most answers start from
// Intrude_GetCommWork, which yields the shared IntrudeCommWork only while the link is usable; on
// null each caller falls back to its own neutral value. The world queries read GameData instead,
// comparing the visited net id with the player's own. Icon, zone and session flags live in the
// shared work, so what one call sets there, later calls see.
enum : u32 {
  ICON_SEEN = 0x04,
  REQUEST_SHIFT = 4,
  REQUEST_BITS = 0x30,
  REQUEST_PENDING = 0x80000000u,
  SESSION_ENDING = 0x40,
  ZONE_NOTICES = 0x0C,
  MEMBER_FLAGGED = 0x20,
  MEMBER_INDEX = 0x07,
  STORY_FLAG_A = 2431,
  STORY_FLAG_B = 2432,
  DIRECTION_BACK = 2,
  TRAINER_ID_EDITION_BIT = 1u << 16,
  LINK_NONE = 0,
  LINK_IDLE = 1,
  LINK_HOSTING = 2,
  LINK_STORY = 3,
};

GameData *DataOf(GameCommSys *comm) { return comm ? comm->gameData : nullptr; }
bool InAnotherWorld(GameData *gd) { return GameData_IsForceSeasonSync(gd) != 0; }

}  // namespace

// The zones where another player may be joined, from the ROM.
QZ_MACHDATA static u16 intrude_access_sJoinableZones[INTRUDE_JOINABLE_ZONES];
QZ_ASSET(QZ_GAME_CODE, "intrude_access_sJoinableZones", intrude_access_sJoinableZones, "u16")

IntrudeCommWork *Intrude_GetCommWork(GameCommSys *comm) {
  // The work is cast to IntrudeCommWork below, so the booted communication has to be the
  // GAMECOMM_TESSARI one. A network error or a transition under way also gives null, so callers
  // must be ready to lose the work from one call to the next.
  if (!comm || QJL_NetErrCheck() || GameCommSys_BootCheck(comm) != (BOOL)GAMECOMM_TESSARI ||
      GameCommSys_IsTransitioning(comm))
    return nullptr;
  return (IntrudeCommWork *)GameCommSys_GetWork(comm);
}

// Refuses in one case alone: the player is in another world and the communication's counter is not
// zero. Without a GameCommSys the answer is TRUE.
BOOL Intrude_CanBootGameComm(GSYS *gsys) {
  GameCommSys *comm = GSYS_GetGameCommSystem(gsys);
  if (InAnotherWorld(GSYS_GetGameData(gsys)) && comm && GameCommSys_GetCounter(comm) != 0) return FALSE;
  return TRUE;
}

// The live session's id comes first; the id kept in GameData serves when there is no usable work.
u32 Intrude_GetMyNetID(GameCommSys *comm) {
  if (const IntrudeCommWork *w = Intrude_GetCommWork(comm)) return w->netId;
  return GameData_GetNetID(DataOf(comm));
}

// The player's own record is kept apart from those looked up by net id, so the own id has to be
// tested first. Intrude_GetPowerRecord splits in the same way.
PlayerInfo *Intrude_GetPlayerInfo(GameData *gd, u32 netId) {
  if (netId == GameData_GetNetID(gd)) return (PlayerInfo *)GetGameDataPlayerInfo(gd);
  return (PlayerInfo *)GameData_GetPlayerInfoByNetID(gd, netId);
}

u8 *Intrude_GetPowerRecord(GameData *gd, u32 netId) {
  if (netId == GameData_GetNetID(gd)) return GameData_GetMyPassPowerLevels(gd);
  return GameData_GetPassPowerLevels(gd, netId);
}

u32 Intrude_GetVisitedNetID(GameData *gd) { return GameData_GetVisitNetID(gd); }

u32 getGameOrigin(GameCommSys *comm) {
  GameData *gd = DataOf(comm);
  // In another world the version is that of the visited player, so code that depends on the
  // edition follows the world and not the player's own game.
  if (!gd || !InAnotherWorld(gd)) return getGameVersion();
  return PlayerInfo_GetVersion(Intrude_GetPlayerInfo(gd, Intrude_GetVisitedNetID(gd)));
}

u32 getSeasonFromPlayerData(GameCommSys *comm) {
  GameData *gd = DataOf(comm);
  if (!gd) return 0;
  const u32 visited = Intrude_GetVisitedNetID(gd);
  // Both tests are needed: with the visited id equal to the own one, the season is still the
  // player's own.
  if (InAnotherWorld(gd) && visited != GameData_GetNetID(gd)) return GameData_GetPlayerSeason(gd, visited);
  return GameData_GetSeason(gd);
}

// A version that is already one of the two editions passes through. For any other, bit 16 of the
// trainer id decides: 0x00012345 has it set and gives INTRUDE_VERSION_LUNVANE, 0x00022345 does not
// and gives INTRUDE_VERSION_MORVANE.
u32 Intrude_ResolveEditionVersion(u32 version, u32 trainerId) {
  if (version == INTRUDE_VERSION_LUNVANE || version == INTRUDE_VERSION_MORVANE) return version;
  return trainerId & TRAINER_ID_EDITION_BIT ? INTRUDE_VERSION_LUNVANE : INTRUDE_VERSION_MORVANE;
}

u32 Intrude_GetVisitedWorldKind(GameCommSys *, GameData *gd) {
  const u32 visited = Intrude_GetVisitedNetID(gd);
  // 0 stands for the player's own world; the kinds below start at 1.
  if (!FieldStatus_GetInLinkedWorld(GameData_GetFieldStatus(gd)) || visited == GameData_GetNetID(gd)) return 0;
  const PlayerInfo *info = Intrude_GetPlayerInfo(gd, visited);
  switch (Intrude_ResolveEditionVersion(PlayerInfo_GetVersion(info), getTrainerID(info))) {
    case INTRUDE_VERSION_LUNVANE: return 1;
    case INTRUDE_VERSION_MORVANE: return 2;
    default: return 3;
  }
}

// The colour tables' name for the visited world's kind.
u32 getVisitedWorldMode(GameCommSys *comm, GameData *gd) { return Intrude_GetVisitedWorldKind(comm, gd); }

BOOL Intrude_IsJoinableZone(u32 zone) {
  for (u16 z : intrude_access_sJoinableZones)
    if (z == zone) return TRUE;
  return FALSE;
}

BOOL Intrude_IsStoryUnlocked(GameData *gd) {
  EventWork *ew = GameData_GetEventWork(gd);
  return EventWork_FlagGet(ew, STORY_FLAG_A) && EventWork_FlagGet(ew, STORY_FLAG_B);
}

// The order of the tests matters: a session aimed at the player's own net id is hosting, whatever
// the story flags say. An active session in someone else's world still reads as idle until both
// flags are set.
u32 Intrude_GetLinkStatus(GameCommSys *comm) {
  const IntrudeCommWork *w = Intrude_GetCommWork(comm);
  if (!w) return LINK_NONE;
  if (!w->session.active) return LINK_IDLE;
  if (w->session.targetNetId == w->netId) return LINK_HOSTING;
  if (Intrude_IsStoryUnlocked(DataOf(comm))) return LINK_STORY;
  return LINK_IDLE;
}

u32 Intrude_GetPanelIconState(GameCommSys *comm) {
  const IntrudeCommWork *w = Intrude_GetCommWork(comm);
  if (!w) return 0;
  // Once seen, the icon stays in state 3 and hides the link status until the bit is cleared.
  if (w->iconFlags & ICON_SEEN) return 3;
  return Intrude_GetLinkStatus(comm) == LINK_STORY ? 2 : 1;
}

void Intrude_SetIconSeen(GameCommSys *comm) {
  if (IntrudeCommWork *w = Intrude_GetCommWork(comm)) w->iconFlags |= ICON_SEEN;
}

BOOL Intrude_IsNeighbourOwnWorld(GameCommSys *comm, GameData *, u32 direction) {
  const IntrudeCommWork *w = Intrude_GetCommWork(comm);
  if (!w) return TRUE;
  // The positions form a ring from 0 to n, which is n + 1 places. With n = 2, going back from 0
  // gives 2, and going forward from 2 gives 0, since 3 passes n.
  const s32 c = w->memberIndex & MEMBER_INDEX, n = w->memberCount;
  s32 next;
  if (direction == DIRECTION_BACK) next = c == 0 ? n : c - 1;
  else next = c + 1 > n ? 0 : c + 1;
  return next == (s32)w->netId;
}

BOOL Intrude_ConsumeEventRequest(IntrudeCommWork *work, u32 mask, u32) {
  if (!(((work->iconFlags & REQUEST_BITS) >> REQUEST_SHIFT) & mask)) return FALSE;
  work->iconFlags ^= 1u << REQUEST_SHIFT;
  return TRUE;
}

// The request in bit 31 counts only until the session becomes active.
BOOL Intrude_IsRequestPending(const IntrudeCommWork *work) {
  return (work->requestFlags & REQUEST_PENDING) && !work->session.active;
}

u32 Intrude_CountFlaggedMembers(GameCommSys *comm) {
  const IntrudeCommWork *w = Intrude_GetCommWork(comm);
  if (!w || !w->session.active) return 0;
  u32 n = 0;
  for (u16 status : w->memberStatus)
    if (status & MEMBER_FLAGGED) n++;
  // An active session counts as at least one member, even when no status has the flag; 0 is left
  // to mean no session.
  return n ? n : 1;
}

// On FALSE the buffer is left untouched.
BOOL Intrude_GetVisitedPlayerName(GameCommSys *comm, QJL_StrBuf *out) {
  const IntrudeCommWork *w = Intrude_GetCommWork(comm);
  if (!w || !w->session.active) return FALSE;
  textCopy(Intrude_GetPlayerInfo(DataOf(comm), w->session.targetNetId), out);
  return TRUE;
}

// Does its own checks in place of Intrude_GetCommWork, which gives null on a network error or in a
// transition; the end of a session has to be noticed then too.
BOOL Intrude_IsSessionEndPending(GameCommSys *comm) {
  if (!comm || GameCommSys_BootCheck(comm) != (BOOL)GAMECOMM_TESSARI) return FALSE;
  const auto *w = (const IntrudeCommWork *)GameCommSys_GetWork(comm);
  return w && (w->endFlags & SESSION_ENDING) && !QJL_NetIsEnded();
}

void Intrude_OnZoneChange(GameCommSys *comm) {
  // Clears bits 2 and 3 and keeps the rest: 0x1F becomes 0x13.
  if (IntrudeCommWork *w = Intrude_GetCommWork(comm)) w->zoneFlags &= (u8)~ZONE_NOTICES;
}

// Record 0 is the session's; none past the members.
u8 *Intrude_GetMemberRecord(IntrudeCommWork *work, u32 index) {
  // The index equal to INTRUDE_MEMBERS is valid, because members are numbered from 1: index 1 is
  // members[0].
  if (index > INTRUDE_MEMBERS) return nullptr;
  return index == 0 ? (u8 *)&work->session : work->members[index - 1];
}

u8 Intrude_GetSessionPhase(const IntrudeCommWork *work) { return work->phase; }

u8 *Intrude_GetTradeBlock(IntrudeCommWork *work) { return work->trade; }

}  // namespace QZ_NS
