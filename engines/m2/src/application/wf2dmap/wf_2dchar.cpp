// The plaza's characters: resources of the own and union appearances and
// the shadow in the cell actors' slots, and sprites that step their pattern
// only when asked, never by the automatic animation.
#include "m2/wf_2dchar.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "mi/mi_memory.h"

namespace QZ_NS {

// Steps each pattern kind runs, 255 for no limit.
QZ_MACHDATA static u8 sWF_2DC_AnmFrames[WF_2DC_ANM_NUM] = {};
// Indexed by pattern kind and read by WF_2DC_WkPatAnmMain, which compares it with the number of
// steps already run.
QZ_ASSET(QZ_GAME_CODE, "wf_2dchar_sWF_2DC_AnmFrames", sWF_2DC_AnmFrames, "u8")

enum : u32 {
  OWN_PLTT_AT = 256,
  SHADOW_PLTT_AT = 320,
  // Sequences 0 to 3 are the four ways standing, 4 the spin, 5 to 8 walking and 9 to 12 running. A
  // way is added to the base, so each group must keep the order of the ways.
  SEQ_SPIN = 4,
  SEQ_WALK = 5,
  SEQ_RUN = 9,
  SHADOW_ANM = 8,
  SHADOW_CELL = 9,
  SHADOW_PLTT = 10,
  SHADOW_CHAR = 11,
};

static bool Loaded(s32 res) { return res != WF_2DC_RES_NONE; }

WF_2DCSys *WF_2DC_SysInit(ClActUnit *unit, s32 count, HeapID heap) {
  if (count < 0) count = 0;
  WF_2DCSys *sys = (WF_2DCSys *)QJL_HeapAlloc(heap, sizeof(WF_2DCSys), TRUE);
  sys->unit = unit;
  sys->ownArc = QJL_ArcSysCreateFileHandle(WF_2DC_OWN_ARC, heap);
  sys->unionArc = QJL_ArcSysCreateFileHandle(WF_2DC_UNION_ARC, heap);
  for (u32 k = 0; k < WF_2DC_CHAR_NUM; k++) {
    // Each handle gets the mark that Loaded tests before anything is loaded, so a load that never
    // happens is not freed later.
    sys->res[k].charRes = sys->res[k].plttRes = WF_2DC_RES_NONE;
    sys->anmRes[k] = WF_2DC_RES_NONE;
  }
  for (s32 &r : sys->shadowRes) r = WF_2DC_RES_NONE;
  sys->unionPltt = WF_2DC_RES_NONE;
  if (sys->ownArc) {
    // The own cell animations stay loaded for the life of the system, while characters and
    // palettes come and go with WF_2DC_ResSet and WF_2DC_AllResDel.
    sys->anmRes[WF_2DC_OWN_MALE] = ClActSys_LoadCellAnims(sys->ownArc, 0, 1, heap);
    sys->anmRes[WF_2DC_OWN_FEMALE] = ClActSys_LoadCellAnims(sys->ownArc, 2, 3, heap);
  }
  sys->works = (WF_2DCWk *)QJL_HeapAlloc(heap, (u32)count * sizeof(WF_2DCWk) + 4, TRUE);
  sys->count = count;
  return sys;
}

void WF_2DC_SysExit(WF_2DCSys *sys) {
  // Sprites go first, as their actors use the resources freed below.
  for (s32 i = 0; i < sys->count; i++)
    if (sys->works[i].actor) WF_2DC_WkDel(&sys->works[i]);
  // The own animations are freed here and nowhere else; the union ones go with WF_2DC_UnionResDel.
  for (u32 k = WF_2DC_OWN_MALE; k <= WF_2DC_OWN_FEMALE; k++)
    if (Loaded(sys->anmRes[k])) ClActSys_FreeCellAnims((u32)sys->anmRes[k]);
  WF_2DC_AllResDel(sys);
  // A shadow left loaded goes too, rather than keep its slots for ever.
  WF_2DC_ShadowResDel(sys);
  if (sys->ownArc) QJL_ArcToolFree(sys->ownArc);
  if (sys->unionArc) QJL_ArcToolFree(sys->unionArc);
  QJL_HeapFree(sys->works);
  QJL_HeapFree(sys);
}

// Only the player's two kinds have members in the own archive.
void WF_2DC_ResSet(WF_2DCSys *sys, u32 kind, u32 drawType, u32 moveType, HeapID heap) {
  if ((kind != WF_2DC_OWN_MALE && kind != WF_2DC_OWN_FEMALE) || !sys->ownArc) return;
  WF_2DCRes &r = sys->res[kind];
  // A kind already loaded keeps its first draw type and move type; free it first to change them.
  if (Loaded(r.charRes)) return;
  // Each kind has a palette member and a character member after it: 4 and 5 for the male, 6 and 7
  // for the female.
  const u32 at = (kind - WF_2DC_OWN_MALE) * 2 + 4;
  r.origin = 0;
  r.drawType = (s32)drawType;
  r.moveType = (s32)moveType;
  r.plttRes = ClActSys_LoadPlttRange(sys->ownArc, at, drawType, OWN_PLTT_AT, 0, 2, heap);
  r.charRes = ClActSys_LoadChars(sys->ownArc, at + 1, FALSE, drawType, heap);
  // Without characters the palette is given back at once, because WF_2DC_AllResDel passes over
  // kinds that have no characters.
  if (!Loaded(r.charRes) && Loaded(r.plttRes)) {
    ClActSys_FreePltt((u32)r.plttRes);
    r.plttRes = WF_2DC_RES_NONE;
  }
}

void WF_2DC_UnionResSet(WF_2DCSys *sys, u32 drawType, u32 moveType, u32 plttOffset, HeapID heap) {
  // The union palette stands for the whole set: while it is loaded, a second call does nothing.
  if (!sys->unionArc || Loaded(sys->unionPltt)) return;
  sys->unionPltt = ClActSys_LoadPlttRange(sys->unionArc, 0, drawType, plttOffset, 0, 8, heap);
  for (u32 n = 0; n < WF_2DC_UNION_NUM; n++) {
    // Kind 0 takes members 17 and 18 and character member 1, kind 1 takes 19 and 20 and character
    // member 2, and so on.
    sys->anmRes[n] = ClActSys_LoadCellAnims(sys->unionArc, 17 + 2 * n, 18 + 2 * n, heap);
    WF_2DCRes &r = sys->res[n];
    // Origin 1 marks the palette as shared, so WF_2DC_AllResDel doesn't free it for each kind.
    r.origin = 1;
    r.drawType = (s32)drawType;
    r.moveType = (s32)moveType;
    r.plttRes = sys->unionPltt;
    r.charRes = ClActSys_LoadChars(sys->unionArc, 1 + n, FALSE, drawType, heap);
  }
}

void WF_2DC_UnionResDel(WF_2DCSys *sys) {
  if (Loaded(sys->unionPltt)) ClActSys_FreePltt((u32)sys->unionPltt);
  sys->unionPltt = WF_2DC_RES_NONE;
  for (u32 n = 0; n < WF_2DC_UNION_NUM; n++) {
    if (Loaded(sys->anmRes[n])) ClActSys_FreeCellAnims((u32)sys->anmRes[n]);
    sys->anmRes[n] = WF_2DC_RES_NONE;
    WF_2DCRes &r = sys->res[n];
    if (Loaded(r.charRes)) ClActSys_FreeChars((u32)r.charRes);
    // The palette handle is only forgotten here; its single copy was freed above.
    r.charRes = r.plttRes = WF_2DC_RES_NONE;
  }
}

void WF_2DC_AllResDel(WF_2DCSys *sys) {
  // Union kinds are freed first and marked unloaded, so the loop below then passes over them.
  if (Loaded(sys->unionPltt)) WF_2DC_UnionResDel(sys);
  for (u32 k = 0; k < WF_2DC_CHAR_NUM; k++) {
    WF_2DCRes &r = sys->res[k];
    if (!Loaded(r.charRes)) continue;
    ClActSys_FreeChars((u32)r.charRes);
    // A union kind shares the union palette, freed once above.
    if (r.origin == 0 && Loaded(r.plttRes)) ClActSys_FreePltt((u32)r.plttRes);
    r.charRes = r.plttRes = WF_2DC_RES_NONE;
  }
}

void WF_2DC_ShadowResSet(WF_2DCSys *sys, u32 drawType, u32 shadowPri, HeapID heap) {
  if (!sys->ownArc || Loaded(sys->shadowRes[0])) return;
  // Slot 0 holds the characters, 1 the palette and 2 the cell animations. Sprites added before
  // this call get no shadow later.
  sys->shadowRes[2] = ClActSys_LoadCellAnims(sys->ownArc, SHADOW_CELL, SHADOW_ANM, heap);
  sys->shadowRes[1] = ClActSys_LoadPlttRange(sys->ownArc, SHADOW_PLTT, drawType, SHADOW_PLTT_AT, 0, 1, heap);
  sys->shadowRes[0] = ClActSys_LoadChars(sys->ownArc, SHADOW_CHAR, FALSE, drawType, heap);
  sys->shadowPri = (s32)shadowPri;
}

void WF_2DC_ShadowResDel(WF_2DCSys *sys) {
  // Each part is tested by itself, since a load may have succeeded only in part.
  if (Loaded(sys->shadowRes[0])) ClActSys_FreeChars((u32)sys->shadowRes[0]);
  if (Loaded(sys->shadowRes[1])) ClActSys_FreePltt((u32)sys->shadowRes[1]);
  if (Loaded(sys->shadowRes[2])) ClActSys_FreeCellAnims((u32)sys->shadowRes[2]);
  for (s32 &r : sys->shadowRes) r = WF_2DC_RES_NONE;
}

// No work free, or a kind whose resources are missing: no sprite.
WF_2DCWk *WF_2DC_WkAdd(WF_2DCSys *sys, const WF_2DCAddData *add, u32 kind, HeapID heap) {
  if (kind >= WF_2DC_CHAR_NUM) return nullptr;
  WF_2DCRes *r = &sys->res[kind];
  // All three parts are needed before an actor can be made from them.
  if (!Loaded(r->charRes) || !Loaded(r->plttRes) || !Loaded(sys->anmRes[kind])) return nullptr;
  WF_2DCWk *wk = nullptr;
  for (s32 i = 0; i < sys->count && !wk; i++)
    if (!sys->works[i].actor) wk = &sys->works[i];
  if (!wk) return nullptr;
  const ClActorSetup setup = {add->x, add->y, 0, (u8)add->pri, (u8)add->bgPri};
  ClActor *actor =
      ClActor_Create(sys->unit, (u16)r->charRes, (u16)r->plttRes, (u16)sys->anmRes[kind], &setup, 0, heap);
  if (!actor) return nullptr;
  ClActor_SetBgPriority(actor, add->bgPri);
  ClActor_SetAnimFrame(actor, r->moveType == WF_2DC_MOVETYPE_FRAME6 ? 6 : 1);
  wk->actor = actor;
  wk->res = r;
  // No pattern yet: stepping does nothing to the actor until WF_2DC_WkPatAnmStart picks one.
  wk->patno = WF_2DC_ANM_NONE;
  wk->count = 0;
  // Needs a valid value from the start, because a turn reads the way held before it.
  wk->way = 1;
  wk->shadow = nullptr;
  // A missing shadow doesn't stop the sprite; the pointer stays null and the functions below test
  // it.
  if (Loaded(sys->shadowRes[0]) && Loaded(sys->shadowRes[1]) && Loaded(sys->shadowRes[2])) {
    const ClActorSetup s = {add->x, add->y, 0, (u8)sys->shadowPri, (u8)add->bgPri};
    wk->shadow = ClActor_Create(sys->unit, (u16)sys->shadowRes[0], (u16)sys->shadowRes[1], (u16)sys->shadowRes[2],
                                &s, 0, heap);
    if (wk->shadow) ClActor_SetBgPriority(wk->shadow, add->bgPri);
  }
  return wk;
}

void WF_2DC_WkDel(WF_2DCWk *wk) {
  if (wk->shadow) ClActor_Delete(wk->shadow);
  if (wk->actor) ClActor_Delete(wk->actor);
  // A null actor marks the work as free for WF_2DC_WkAdd.
  MI_CpuFill8(wk, 0, sizeof(*wk));
}

void WF_2DC_WkMatrixSet(WF_2DCWk *wk, s16 x, s16 y) {
  ClActor_SetPos(wk->actor, x, y);
  WF_2DC_WkShadowMatrixSet(wk, x, y);
}

void WF_2DC_WkShadowMatrixSet(WF_2DCWk *wk, s16 x, s16 y) {
  // The shadow lies 8 pixels right of and 14 below the sprite's position: a sprite at (32, 32) has
  // it at (40, 46).
  if (wk->shadow) ClActor_SetPos(wk->shadow, (s16)(x + 8), (s16)(y + 14));
}

// The shadow keeps the priority it was created with.
void WF_2DC_WkDrawPriSet(WF_2DCWk *wk, u32 pri) { ClActor_SetPriority(wk->actor, (u8)pri); }
u32 WF_2DC_WkDrawPriGet(const WF_2DCWk *wk) { return ClActor_GetPriority(wk->actor); }

void WF_2DC_WkDrawFlagSet(WF_2DCWk *wk, BOOL flag) {
  ClActor_SetVisible(wk->actor, flag);
  if (wk->shadow) ClActor_SetVisible(wk->shadow, flag);
}
BOOL WF_2DC_WkDrawFlagGet(const WF_2DCWk *wk) { return ClActor_IsVisible(wk->actor); }

void WF_2DC_WkShadowDrawFlagSet(WF_2DCWk *wk, BOOL flag) {
  if (wk->shadow) ClActor_SetVisible(wk->shadow, flag);
}

// The move type belongs to the character kind and is shared by its sprites.
u32 WF_2DC_WkMoveTypeGet(const WF_2DCWk *wk) { return (u32)wk->res->moveType; }
u32 WF_2DC_WkAnmTypeGet(const WF_2DCWk *wk) { return wk->patno; }
void WF_2DC_WkAnmFrameSet(WF_2DCWk *wk, u16 frame) { ClActor_SetAnimFrame(wk->actor, frame); }
u16 WF_2DC_WkAnmFrameGet(const WF_2DCWk *wk) { return ClActor_GetAnimFrame(wk->actor); }

// ---- patterns

static void Advance(WF_2DCWk *wk, FX_fx32 speed) { ClActor_SetAnimSpeed(wk->actor, speed); }
static void Facing(WF_2DCWk *wk, u32 way, u32 seq) {
  // Kept for a later turn, which starts from this way.
  wk->way = way;
  ClActor_ChangeSequence(wk->actor, (u16)seq);
}

static void WF_2DC_AnmWayInit(WF_2DCWk *wk, u32 way) { Facing(wk, way, way); }
// The spin is one sequence for every way; the way is merely remembered.
static void WF_2DC_AnmRotaInit(WF_2DCWk *wk, u32 way) { Facing(wk, way, SEQ_SPIN); }
// Way 2 walks with sequence 5 + 2 = 7.
static void WF_2DC_AnmWalkInit(WF_2DCWk *wk, u32 way) { Facing(wk, way, SEQ_WALK + way); }
static void WF_2DC_AnmRunInit(WF_2DCWk *wk, u32 way) { Facing(wk, way, SEQ_RUN + way); }
// The turn first shows the walk of the way it turns from.
static void WF_2DC_AnmTurnInit(WF_2DCWk *wk, u32 way) {
  // Uses the old way, so it must come before the assignment. Turning from way 1 to 3 shows
  // sequence 6 here, and WF_2DC_AnmTurnMain then moves on to 8.
  ClActor_ChangeSequence(wk->actor, (u16)(SEQ_WALK + wk->way));
  wk->way = way;
}

static void WF_2DC_AnmRotaMain(WF_2DCWk *wk) { Advance(wk, 2 * CLACT_ONE); }
static void WF_2DC_AnmWalkMain(WF_2DCWk *wk) { Advance(wk, 2 * CLACT_ONE); }
static void WF_2DC_AnmRunMain(WF_2DCWk *wk) { Advance(wk, 2 * CLACT_ONE); }
// Half the walk's speed on the same sequence.
static void WF_2DC_AnmWallWalkMain(WF_2DCWk *wk) { Advance(wk, CLACT_ONE); }
static void WF_2DC_AnmSlowWalkMain(WF_2DCWk *wk) { Advance(wk, CLACT_ONE); }
// The shorter quick walk is animated faster, at 8 units against 6 for the next one.
static void WF_2DC_AnmHighWalk2Main(WF_2DCWk *wk) { Advance(wk, 8 * CLACT_ONE); }
static void WF_2DC_AnmHighWalk4Main(WF_2DCWk *wk) { Advance(wk, 6 * CLACT_ONE); }
// The first step holds the first walking frame; later ones restart the
// walk of the new way.
static void WF_2DC_AnmTurnMain(WF_2DCWk *wk) {
  // The speed is the bare number 1, not CLACT_ONE, the smallest step the fixed-point value can
  // hold.
  if (wk->count == 0) Advance(wk, 1);
  else ClActor_SetSequence(wk->actor, (u16)(SEQ_WALK + wk->way));
}

typedef void (*WF_2DCAnmInitFunc)(WF_2DCWk *wk, u32 way);
typedef void (*WF_2DCAnmMainFunc)(WF_2DCWk *wk);

// Indexed by pattern kind. The wall, slow and high walks start like the walk and differ only in
// the speed set by the table below.
QZ_MACHDATA static WF_2DCAnmInitFunc sWF_2DC_AnmInitFuncs[WF_2DC_ANM_NUM] = {
    WF_2DC_AnmWayInit,  WF_2DC_AnmRotaInit, WF_2DC_AnmWalkInit, WF_2DC_AnmTurnInit, WF_2DC_AnmRunInit,
    WF_2DC_AnmWalkInit, WF_2DC_AnmWalkInit, WF_2DC_AnmWalkInit, WF_2DC_AnmWalkInit, nullptr,
};
// Standing has no step function, so its picture doesn't move.
QZ_MACHDATA static WF_2DCAnmMainFunc sWF_2DC_AnmMainFuncs[WF_2DC_ANM_NUM] = {
    nullptr,
    WF_2DC_AnmRotaMain,
    WF_2DC_AnmWalkMain,
    WF_2DC_AnmTurnMain,
    WF_2DC_AnmRunMain,
    WF_2DC_AnmWallWalkMain,
    WF_2DC_AnmSlowWalkMain,
    WF_2DC_AnmHighWalk2Main,
    WF_2DC_AnmHighWalk4Main,
    nullptr,
};

// A kind past the table runs as none.
void WF_2DC_WkPatAnmStart(WF_2DCWk *wk, u32 patno, u32 way) {
  // The count restarts even for the same kind, so a pattern with a step limit can run again.
  wk->count = 0;
  wk->patno = patno < WF_2DC_ANM_NUM ? patno : WF_2DC_ANM_NONE;
  // WF_2DC_ANM_NONE is used as an index too, so it has to stay inside both tables, with a null
  // entry.
  if (sWF_2DC_AnmInitFuncs[wk->patno]) sWF_2DC_AnmInitFuncs[wk->patno](wk, way);
}

void WF_2DC_WkPatAnmMain(WF_2DCWk *wk) {
  if (wk->patno >= WF_2DC_ANM_NUM) return;
  const u8 frames = sWF_2DC_AnmFrames[wk->patno];
  // A limit of 2 lets the step function run at counts 0 and 1; the third call returns here and the
  // count stays at 2.
  if (frames != 255 && wk->count >= frames) return;
  if (sWF_2DC_AnmMainFuncs[wk->patno]) sWF_2DC_AnmMainFuncs[wk->patno](wk);
  // Raised after the step, so the step function sees 0 on its first run, which WF_2DC_AnmTurnMain
  // relies on.
  wk->count++;
}

}  // namespace QZ_NS
