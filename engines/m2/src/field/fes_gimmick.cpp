// The festival gimmick: the current mission's kind, its overlay, and the
// field's hooks passed on to that kind only while a mission is set.
#include "m2/fes_gimmick.h"

#include <cstring>

#include "m2/arc.h"
#include "m2/event_work.h"
#include "m2/field_effects.h"
#include "m2/field_fest_mission.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/fldeff_oneshot.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/link_festival.h"
#include "m2/ovl.h"
#include "m2/services.h"

namespace QZ_NS {

static BOOL MissionSet(const FesGimmick *g) { return g && g->festival && getStatusOfFesMission(g->festival); }
// Gives 0 for a null gimmick or when no mission is set, so the hooks below can switch on it
// without tests of their own.
static u32 Kind(const FesGimmick *g) { return MissionSet(g) ? g->config->kind[0] : 0; }

static s32 OverlayOf(u32 kind) {
  switch (kind) {
  case FES_KIND_HOLLOW: return FES_OVERLAY_HOLLOW;
  case FES_KIND_SPARKLES: return FES_OVERLAY_SPARKLES;
  case FES_KIND_PEOPLE: return FES_OVERLAY_PEOPLE;
  default: return -1;
  }
}

// The overlay is chosen from the mission set at this moment; FesGimmick_StartMission loads none.
FesGimmick *FesGimmick_Create(GameSystem *system, Field *field, HeapID heap) {
  FesGimmick *g = (FesGimmick *)QJL_HeapAlloc(heap, sizeof(FesGimmick), TRUE);
  g->system = system;
  g->gameData = GSYS_GetGameData(system);
  g->festival = GSYS_GetLinkFestival(system);
  g->config = g->festival ? GetFestMissionCfg(g->festival) : nullptr;
  g->missionWork = g->festival ? LinkFestival_GetMissionWork(g->festival) : nullptr;
  g->field = field;
  g->eventData = GameData_GetEventData(g->gameData);
  g->eventWork = GameData_GetEventWork(g->gameData);
  g->rails = field ? Field_GetNoGridMapper(field) : nullptr;
  g->overlay = -1;
  g->heap = heap;
  // Has to follow the festival and config fields, which Kind reads.
  const s32 overlay = OverlayOf(Kind(g));
  // The overlay is recorded only after its load succeeds, and FesGimmick_Free goes by
  // overlayLoaded when it unloads.
  if (overlay >= 0 && QJL_OvlLoad(overlay)) {
    g->overlay = overlay;
    g->overlayLoaded = 1;
  }
  return g;
}

// Does not delete the sparkle object. FesGimmick_DeleteSparkles does, and must come first because
// the pointer is lost here.
void FesGimmick_Free(FesGimmick *g) {
  if (!g) return;
  if (g->overlayLoaded) QJL_OvlUnload(g->overlay);
  std::memset(g, 0, sizeof *g);
  QJL_HeapFree(g);
}

void FesGimmick_BindActorSystem(FesGimmick *g, FldActSys *actors) {
  if (!g) return;
  // Stored first, because loading the people's resource reads it from the gimmick.
  g->actors = actors;
  if (Kind(g) == FES_KIND_PEOPLE) FesMissionGimmick_LoadActorResource(g, g->missionWork);
}

// The sparkle effect starts whatever the mission, as the field's effects
// show the festival's sparkles too.
void FesGimmick_BindPlayer(FesGimmick *g, FieldEffects *effects, FieldPlayer *player) {
  if (!g) return;
  g->effects = effects;
  g->player = player;
  g->playerActor = player ? FieldPlayer_GetActor(player) : nullptr;
  g->sparkle = effects ? FldeffFesSparkle_Start(effects) : nullptr;
}

void FesGimmick_DeleteSparkles(FesGimmick *g) {
  if (!g || !g->sparkle) return;
  FieldEffects_DeleteObject(g->sparkle);
  g->sparkle = nullptr;
}

void FesGimmick_StartMission(FesGimmick *g) {
  if (!MissionSet(g)) return;
  // One block serves the sparkles, the people and the hidden areas, each with its own layout, so
  // nothing left by an earlier mission may stay to be read as another kind's data.
  if (g->missionWork) std::memset(g->missionWork, 0, FEST_MISSION_WORK_SIZE);
  switch (Kind(g)) {
  case FES_KIND_FLAGS: EventWork_FlagResetRange(g->eventWork, FES_FLAG_FIRST, FES_FLAG_LAST); break;
  case FES_KIND_HOLLOW:
    if (FesMissionHollow_IsActive(g->config)) FesMissionHollow_Setup((FesMissionHollowPerson *)g->missionWork, g->config);
    break;
  case FES_KIND_PEOPLE: {
    QJL_ArcTool *archive = QJL_ArcSysCreateFileHandle(FEST_MISSION_ARCHIVE, (HeapID)g->heap);
    FesMissionPeople_LoadSpecies(archive, g->config, (FestPeopleWork *)g->missionWork);
    if (archive) QJL_ArcToolFree(archive);
    break;
  }
  default: break;
  }
}

void FesGimmick_OnZoneEnter(FesGimmick *g) {
  switch (Kind(g)) {
  case FES_KIND_SPARKLES: FestSparkle_Show(g, g->missionWork); break;
  case FES_KIND_PEOPLE: FesMissionGimmick_RemoveBlockedPeople(g, g->missionWork); break;
  default: break;
  }
}

// Needs the mission still set, since Kind gives 0 afterwards and nothing would be cleaned up. The
// result is 1 when the sparkle or people work had candidates; hollow missions give 0.
u32 FesGimmick_EndMission(FesGimmick *g) {
  switch (Kind(g)) {
  case FES_KIND_HOLLOW: return RivalSelect_RemoveHollowActorIfMission(g);
  case FES_KIND_SPARKLES: return FestSparkle_End(g, g->missionWork);
  case FES_KIND_PEOPLE: return FesMissionGimmick_End(g, g->missionWork);
  default: return 0;
  }
}

// Kind alone is not enough: it is also 0 without a mission, so asking for kind 0 would match.
BOOL FesGimmick_IsCurrent(FesGimmick *g, u32 kind) { return MissionSet(g) && Kind(g) == kind; }

// The check is also the pick-up: a matching sparkle is hidden and marked as found even when no
// event comes back.
GameEvent *FesGimmick_CheckEventGrid(FesGimmick *g, const VEC_Vec *pos) {
  return Kind(g) == FES_KIND_SPARKLES ? FestSparkle_CheckPickUpGrid(g, pos) : nullptr;
}

GameEvent *FesGimmick_CheckEventRail(FesGimmick *g, const RailLocation *loc) {
  return Kind(g) == FES_KIND_SPARKLES ? FestSparkle_CheckPickUpRail(g, loc) : nullptr;
}

// The caller's y is in grid units (16 world units); the sparkles compare
// world heights.
BOOL FesGimmick_IsSparkleOnTile(FesGimmick *g, s32 x, s32 y, s32 z) {
  // 4096 is 1.0 in fixed point, so y = 2 gives 2 * 16 * 4096 = 131072, a height of 32.
  // FestSparkle_IsOnTile takes z before the height, hence the changed order.
  return Kind(g) == FES_KIND_SPARKLES ? FestSparkle_IsOnTile(g, x, z, y * 16 * 4096) : FALSE;
}

void DeleteRotadaActor(FesGimmick *g, u32 zone, u32 actorId) {
  if (Kind(g) == FES_KIND_PEOPLE) FesMissionGimmick_RemovePerson(g, g->missionWork, zone, actorId);
}

BOOL FesGimmick_IsOnSale(FesGimmick *g) {
  return Kind(g) == FES_KIND_PEOPLE ? (BOOL)FesMissionPeople_IsOnSale(g->config) : FALSE;
}

u32 FesGimmick_BoostPartyLevels(FesGimmick *g, VoskParty *party) {
  return Kind(g) == FES_KIND_PEOPLE ? FesMissionGimmick_BoostPartyLevels(g, party) : 0;
}

BOOL hollowFesMissions(FesGimmick *g, u32 entry) {
  // Besides the kind and an active config, the mission work must have an entry for the area,
  // whatever its picked and active flags say.
  return Kind(g) == FES_KIND_HOLLOW && FesMissionHollow_IsActive(g->config) &&
         RivalSelect_FindEntryIndex(g, entry) != FES_RIVAL_NOT_FOUND;
}

} // namespace QZ_NS
