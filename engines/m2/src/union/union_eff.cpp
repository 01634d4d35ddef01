// The union room's marks and focus: small 3D effects over the other
// players' figures, made with the map and freed with it; the rooms' spot
// tests, the activity kinds, the friend test and the colosseum queries.
#include "m2/union_eff.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "host/asset.h"
#include "m2/arc.h"
#include "m2/colosseum.h"
#include "m2/comm_player.h"
#include "m2/edition.h"
#include "m2/field_actor.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/g3d_object.h"
#include "m2/g3d_sys.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/union_main.h"
#include "m2/wifi_list.h"

namespace QZ_NS {

// Shows marks and one focus effect over field figures. Models and the focus animation are read
// from an archive at creation, and slots hold the live effects built from them. Adding an effect
// fills a slot with a figure pointer and its 3D objects; the update drops slots whose figure has
// gone, and drawing places the rest at their figure's current position. A slot counts as taken
// while its actor is set. The remaining functions stand apart from the slots: they compare the
// player's position with spot tables, or count the colosseum machines' flags against the
// negotiated number.
enum : FX_fx32 { ONE = 0x1000, MARK_LIFT = 0x6800, FOCUS_LIFT = 0x6000 };
enum : u32 { ZONE_COLOSSEUM_TWO = 150 };

QZ_MACHDATA static UnionSpot sExitSpot[1];
QZ_ASSET(QZ_GAME_CODE, "UnionEff_IsPlayerOnSpot.spots", sExitSpot, "s16*2")
QZ_MACHDATA static UnionSpot sSpotsTwo[2];
QZ_ASSET(QZ_GAME_CODE, "UnionEff_GetEntrySpot.spotsTwo", sSpotsTwo, "s16*2")
QZ_MACHDATA static UnionSpot sSpotsFour[4];
QZ_ASSET(QZ_GAME_CODE, "UnionEff_GetEntrySpot.spotsFour", sSpotsFour, "s16*2")
QZ_MACHDATA static UnionSpot sSeatSpotsA[5];
QZ_ASSET(QZ_GAME_CODE, "UnionEff_IsOnSeatSpot.spotsA", sSeatSpotsA, "s16*2")
QZ_MACHDATA static UnionSpot sSeatSpotsB[5];
QZ_ASSET(QZ_GAME_CODE, "UnionEff_IsOnSeatSpot.spotsB", sSeatSpotsB, "s16*2")

// ---------------------------------------------------------------- loading

static QJL_G3DRes *LoadModel(QJL_ArcTool *arc, u32 member) {
  // A null archive gives a null resource, so a failed open leaves the effects without models
  // instead of stopping the room.
  QJL_G3DRes *res = arc ? QJL_G3DSysReadArcToolResource(arc, member) : nullptr;
  if (res && !QJL_G3DResUploadTexData(res)) {
    std::fprintf(stderr, "qzport: the union room's effect model %u has no texture room; it is not shown\n", member);
    QJL_G3DResFree(res);
    res = nullptr;
  }
  if (!res) std::fprintf(stderr, "qzport: the union room's effect model %u is missing\n", member);
  return res;
}

// Takes the pointer by reference and clears it. The texture data is released through the resource,
// so that has to happen before the resource itself is freed.
static void UnloadModel(QJL_G3DRes *&res) {
  if (!res) return;
  QJL_G3DResFreeTexData(res);
  QJL_G3DResFree(res);
  res = nullptr;
}

static void UnionEff_LoadFocus(UnionEff *e, QJL_ArcTool *arc) {
  e->focusMdlRes = LoadModel(arc, UNION_EFF_FOCUS_MODEL);
  // The animation gets no texture upload, which is why UnionEff_Free releases it with a plain
  // QJL_G3DResFree and not through UnloadModel.
  e->focusAnmRes = arc ? QJL_G3DSysReadArcToolResource(arc, UNION_EFF_FOCUS_ANIM) : nullptr;
}

static void UnionEff_LoadMarks(UnionEff *e, QJL_ArcTool *arc) {
  // The mark models are consecutive archive members, so a mark's kind is both its offset in the
  // archive and its index in markRes.
  for (u32 k = 0; k < 2; k++) e->markRes[k] = LoadModel(arc, UNION_EFF_MARK_MODEL + k);
}

UnionEff *UnionEff_Create(HeapID heap) {
  UnionEff *e = (UnionEff *)QJL_HeapAlloc(heap, sizeof(UnionEff), TRUE);
  // Zeroed memory is the empty state: every slot starts with a null actor and both counters start
  // at 0.
  std::memset(e, 0, sizeof *e);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(UNION_EFF_ARCHIVE, heap);
  UnionEff_LoadFocus(e, arc);
  UnionEff_LoadMarks(e, arc);
  if (arc) QJL_ArcToolFree(arc);
  return e;
}

// ---------------------------------------------------------------- slots

static void FreeSlot(UnionEffSlot *s) {
  // Frees in the reverse order of building, as the actor was made from the model and the
  // animation. The null tests let the add functions use this to undo a half-built slot, and the
  // memset marks it empty.
  if (s->actor) QJL_G3DActorFree(s->actor);
  if (s->anm) QJL_G3DAnmFree(s->anm);
  if (s->mdl) QJL_G3DMdlFree(s->mdl);
  std::memset(s, 0, sizeof *s);
}

void UnionEff_Free(UnionEff *e) {
  if (!e) return;
  // Slots go before the resources, because their models were created from those resources.
  for (UnionEffSlot &s : e->marks)
    if (s.actor) FreeSlot(&s);
  for (QJL_G3DRes *&r : e->markRes) UnloadModel(r);
  if (e->focus.actor) FreeSlot(&e->focus);
  UnloadModel(e->focusMdlRes);
  if (e->focusAnmRes) QJL_G3DResFree(e->focusAnmRes);
  e->focusAnmRes = nullptr;
  QJL_HeapFree(e);
}

void UnionEff_Update(UnionEff *e) {
  if (!e) return;
  // A slot keeps a bare pointer to its figure, so a mark is dropped once the figure is no longer
  // in use.
  for (UnionEffSlot &s : e->marks)
    if (s.actor && !FldAct_IsInUse(s.figure)) FreeSlot(&s);
  UnionEffSlot &f = e->focus;
  if (!f.actor) return;
  if (!FldAct_IsInUse(f.figure)) return FreeSlot(&f);
  QJL_G3DActorStepAnmFrameLoop(f.actor, 0, ONE);
  // The count goes up before the test, so the focus lives through UNION_EFF_FOCUS_FRAMES updates
  // and is freed on the next one.
  if (++f.frames > UNION_EFF_FOCUS_FRAMES) FreeSlot(&f);
}

static void DrawOver(const UnionEffSlot &s, FX_fx32 lift) {
  // The figure is tested again here because it may have gone since the last update.
  if (!s.actor || !FldAct_IsInUse(s.figure)) return;
  QJL_G3DObjStatus st;
  CopyActorWPos(s.figure, &st.trans);
  // The lifts are 20.12 values: 0x6800 is 6.5 units for marks and 0x6000 is 6 units for the focus.
  st.trans.y -= lift;
  st.scale = {ONE, ONE, ONE};
  MTX_Identity33(&st.rotate);
  QJL_G3DSysDrawObjBBoxCull(s.actor, &st);
}

void UnionEff_Draw(UnionEff *e) {
  if (!e) return;
  for (const UnionEffSlot &s : e->marks) DrawOver(s, MARK_LIFT);
  DrawOver(e->focus, FOCUS_LIFT);
}

void UnionEff_AddFocus(UnionEff *e, FieldActor *figure) {
  if (!e) return;
  // Without its model (a ROM without it: said at load) nothing is shown.
  if (!e->focusMdlRes || !figure) return;
  UnionEffSlot &f = e->focus;
  // There is one focus slot, so a new focus replaces the old one. Freeing it also zeroes the frame
  // count, which gives the new focus its full time.
  if (f.actor) FreeSlot(&f);
  f.figure = figure;
  f.order = (u16)e->focusCounter++;
  f.mdl = QJL_G3DMdlCreate(e->focusMdlRes, 0, e->focusMdlRes);
  // The animation is optional: without it the actor is created with an animation count of 0 and
  // stands still.
  f.anm = f.mdl && e->focusAnmRes ? QJL_G3DAnmCreate(f.mdl, e->focusAnmRes, 0) : nullptr;
  f.actor = f.mdl ? QJL_G3DActorCreate(f.mdl, &f.anm, f.anm ? 1 : 0) : nullptr;
  if (f.actor && f.anm) QJL_G3DActorBindAnm(f.actor, 0);
  // Update and Free look at the actor alone, so a model or animation left in a slot without an
  // actor would never be released.
  if (!f.actor) FreeSlot(&f);
}

// The first free slot, or the oldest mark's, which gives way.
static UnionEffSlot *UnionEff_GetFreeMarkSlot(UnionEff *e) {
  UnionEffSlot *oldest = &e->marks[0];
  for (UnionEffSlot &s : e->marks) {
    if (!s.actor) return &s;
    // The lowest order number is the oldest: with taken slots numbered 5, 3 and 4, the one
    // numbered 3 gives way.
    if (s.order < oldest->order) oldest = &s;
  }
  FreeSlot(oldest);
  return oldest;
}

void UnionEff_AddMark(UnionEff *e, FieldActor *figure, u32 kind) {
  if (!e || kind > UNION_MARK_MET || !figure) return;
  // Tested before a slot is asked for, so a missing model does not cost an older mark its slot.
  if (!e->markRes[kind]) return;
  UnionEffSlot *s = UnionEff_GetFreeMarkSlot(e);
  s->figure = figure;
  s->order = (u16)e->markCounter++;
  s->mdl = QJL_G3DMdlCreate(e->markRes[kind], 0, e->markRes[kind]);
  s->actor = s->mdl ? QJL_G3DActorCreate(s->mdl, nullptr, 0) : nullptr;
  if (!s->actor) FreeSlot(s);
}

void UnionEff_RemoveMark(UnionEff *e, FieldActor *figure) {
  if (!e) return;
  // Stops at the first mark on the figure. UnionEff_AddMark does not look for an existing one, so
  // a figure marked twice needs two calls.
  for (UnionEffSlot &s : e->marks)
    if (s.actor && s.figure == figure) return FreeSlot(&s);
}

// ---------------------------------------------------------------- spots

static BOOL OnSpot(const UnionSpot *spots, u32 count, s32 x, s32 z, u32 *index) {
  for (u32 i = 0; i < count; i++)
    if (spots[i].x == x && spots[i].z == z) {
      // The index is written on a hit alone; a miss leaves the caller's value as it was.
      if (index) *index = i;
      return TRUE;
    }
  return FALSE;
}

// 20.12 world positions: a grid square is 16 units.
static s32 GridOf(FX_fx32 v) { return (v >> 4) / ONE; }

BOOL UnionEff_IsPlayerOnSpot(Field *field) {
  VEC_Vec pos;
  FieldPlayer_GetWPos(field->player, &pos);
  // Compares grid squares: a position of 0x58000 is 88 units, which falls in square 5.
  return OnSpot(sExitSpot, 1, GridOf(pos.x), GridOf(pos.z), nullptr);
}

BOOL UnionEff_GetEntrySpot(Field *field, u32 players, u32 *index) {
  FieldActor *a = FieldPlayer_GetActor(field->player);
  *index = 0;
  // Any count other than 2 uses the four-player table. On a miss the index stays 0, so the result
  // must be checked before the index is read as spot 0.
  if (players == 2) return OnSpot(sSpotsTwo, 2, GetGPosX(a), GetGPosZ(a), index);
  return OnSpot(sSpotsFour, 4, GetGPosX(a), GetGPosZ(a), index);
}

BOOL UnionEff_IsOnSeatSpot(Field *field) {
  VEC_Vec pos;
  FieldPlayer_GetWPos(field->player, &pos);
  const UnionSpot *spots = field->zoneId == ZONE_COLOSSEUM_TWO ? sSeatSpotsA : sSeatSpotsB;
  // These tables hold whole world units, not grid squares: 0x58000 is compared as 88 here. The
  // player must stand at that exact unit.
  return OnSpot(spots, 5, pos.x >> 12, pos.z >> 12, nullptr);
}

// ---------------------------------------------------------------- queries

u8 UnionEff_GetKindStep(u32 activity) {
  // Activities 4 to 23 share step 1; those named below have their own, so 25 gives 5, and the
  // rest, such as 2, give 0.
  if (activity >= 4 && activity <= 23) return 1;
  switch (activity) {
  case 24: return 2;
  case 26: return 3;
  case 3: return 4;
  case 25: return 5;
  default: return 0;
  }
}

BOOL UnionEff_IsFriendBeacon(WifiList *friends, const UnionBeaconEntry *entry) {
  const u8 *b = entry->beacon.bytes;
  u16 name[UNION_NAME_CHARS];
  // Characters are put together from bytes, low byte first: 0x41 then 0x01 gives 0x0141. This
  // needs no alignment of the beacon.
  for (u32 i = 0; i < UNION_NAME_CHARS; i++) name[i] = (u16)(b[UNION_BEACON_NAME + 2 * i] | b[UNION_BEACON_NAME + 2 * i + 1] << 8);
  const u32 gender = (UnionBeacon_GetFlags(&entry->beacon) & UNION_FLAG_GENDER) ? 1 : 0;
  u32 slot;
  return WifiList_FindFriend(friends, name, UnionBeacon_GetTrainerId(&entry->beacon), gender, &slot);
}

static u32 Count(const u8 *flags, u32 stride = 1) {
  u32 n = 0;
  // Counts entries equal to exactly 1; other non-zero values do not count. The stride lets the
  // same loop walk a plain flag array or one byte inside larger records.
  for (u32 i = 0; i < COLOSSEUM_MACHINES; i++) n += flags[i * stride] == 1;
  return n;
}

BOOL UnionEff_AllColosseumMembersHere(ColosseumWork *c) {
  // Starts at the valid byte of the first member and steps a whole member record at a time.
  return Count(c->members[0].bytes + COLOSSEUM_MEMBER_VALID, COLOSSEUM_MEMBER_SIZE) >= QJL_NetGetNegotiatedCount();
}

BOOL UnionEff_AllColosseumCardsIn(ColosseumWork *c) { return Count(c->cardReceived) >= QJL_NetGetNegotiatedCount(); }
BOOL UnionEff_AreColosseumPositionsReceived(ColosseumWork *c) { return c->positionsReceived == 1; }
void UnionEff_ClearColosseumPositionsReceived(ColosseumWork *c) { c->positionsReceived = 0; }
BOOL UnionEff_IsAnyColosseumMemberLeaving(ColosseumWork *c) { return Count(c->left) != 0; }

BOOL UnionEff_AreAllColosseumMembersLeaving(ColosseumWork *c) {
  const u32 left = Count(c->left);
  // Each round clears the lowest set bit, so a mask of binary 1011 counts 3 members.
  u32 members = 0;
  // The situation machine keeps the group entry's member mask here.
  for (u32 mask = c->leavingState; mask; mask &= mask - 1) members++;
  // True when the leavers reach either number: with 3 negotiated and a two-member mask, 2 leavers
  // are enough. An empty mask gives true at once.
  return !(left < QJL_NetGetNegotiatedCount() && left < members);
}

u16 UnionEff_GetMemberLook(const PlayerInfo *info) {
  const u32 female = getTrainerGender(info) & 1;
  if (kEditionId == 22 || kEditionId == 23) return female ? 240 : 231;
  return female ? 4 : 1;
}

void UnionEff_UpdateColosseumCommPlayers(ColosseumWork *c) {
  const u32 own = QJL_NetGetHandleNetId(NetHandle_GetOwn());
  for (u32 m = 0; m < COLOSSEUM_MACHINES; m++) {
    if (m == own) continue;
    CommPlayerStatus status;
    // Machines with no choice to take are skipped. The others update their player if it is active,
    // or else add it with a look taken from the member's card.
    if (!Colosseum_TakeChoice(c, m, &status)) continue;
    if (CommPlayer_IsActive(c->players, m)) CommPlayer_SetStatus(c->players, m, &status);
    else CommPlayer_Add(c->players, m, UnionEff_GetMemberLook((const PlayerInfo *)c->members[m].bytes), &status);
  }
}

} // namespace QZ_NS
