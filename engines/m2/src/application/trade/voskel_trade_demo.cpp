// The 3D trade scene of negotiated and trade-station trades: one timeline
// of 1217 frames in which the outgoing creature flies off, the two cross in
// mid-air and the incoming one lands. The send half (deposit) runs it to
// 299, the receive half (withdrawal) from 696, the full scene all of it.
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/g3d_curve.h"
#include "m2/heap.h"
#include "m2/mcss.h"
#include "m2/particle.h"
#include "m2/vosk_voice.h"
#include "m2/vsk.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_demo.h"
#include "m2/voskel_trade_views.h"
#include "m2/wipe.h"

namespace QZ_NS {

namespace {
// Row counts double as move lengths: the path tables are sized by HOP_ROWS, LONG_HOP_ROWS and
// SCENE_ROWS, and StartMove passes the same number as the frame count, so a table and its constant
// change together. The RES_ values are indexes into w->spriteRes, not resource numbers.
enum : u32 {
  HOP_ROWS = 18,
  LONG_HOP_ROWS = 40,
  SCENE_ROWS = 20,
  SLOTS = 4,
  P_SPECIES = 5,
  P_EGG = 76,
  P_FORM = 111,
  CRY_PAN = 64,
  DEMO_ACTORS = 3,
  RES_CHARS = 11,
  RES_PLTT = 4,
  RES_CELLS = 16,
  ACTOR_PLTT_OFFSET = 224,
  SEND_LAST = 299,
  FULL_LAST = 1217,
  RECEIVE_CLOCK = 693,
};
enum Variant : u32 { SEND, FULL, RECEIVE };
// The order matters, because SlotOf uses a role as an index into its two arrays. O0 and O1 show
// the outgoing creature, I1 and I0 the incoming one; in the full scene the digit equals the third
// argument with which that slot's sprite is made.
enum Role : u32 { O0, I1, O1, I0 };
// Fixed point with 12 fraction bits: Fx(-23) is -23 * 4096 = -94208.
constexpr FX_fx32 Fx(s32 whole) { return whole * 0x1000; }

struct Vec {
  s32 x, y, z;
};
} // namespace

// StartMove picks the tables by scene: the Middle ones serve the full scene, the Down ones the
// receive half. Each row belongs to one frame of the move.
QZ_MACHDATA static VEC_Vec sTradeDemoMiddleMoveHopPath[HOP_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_demo_sTradeDemoMiddleMoveHopPath", sTradeDemoMiddleMoveHopPath, "s32")
QZ_MACHDATA static VEC_Vec sTradeDemoDownHopPath[HOP_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_demo_sTradeDemoDownHopPath", sTradeDemoDownHopPath, "s32")
QZ_MACHDATA static VEC_Vec sTradeDemoDownLongHopPath[LONG_HOP_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_demo_sTradeDemoDownLongHopPath", sTradeDemoDownLongHopPath, "s32")
QZ_MACHDATA static s32 sTradeDemoMiddleHopSlotMap[SLOTS] = {};
// Indexed by the incoming creature's slot, the hop maps name the slot whose sprite rides the hop
// when that creature returns home.
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_demo_sTradeDemoMiddleHopSlotMap", sTradeDemoMiddleHopSlotMap, "s32")
QZ_MACHDATA static s32 sTradeDemoDownHopSlotMap[SLOTS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_demo_sTradeDemoDownHopSlotMap", sTradeDemoDownHopSlotMap, "s32")
QZ_MACHDATA static s32 sTradeDemoMiddleProxySlotMap[SLOTS] = {};
// Names the slot that stands in for the incoming creature until the swap in Run. The receive half
// needs no such map and uses slot 1 outright.
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_demo_sTradeDemoMiddleProxySlotMap", sTradeDemoMiddleProxySlotMap, "s32")
// A double, as its two 32-bit halves.
QZ_MACHDATA static u32 sScaleFactor[2] = {};
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_demo_sScaleFactor", sScaleFactor, "u32")
// Never written: a creature that does not hop stands still for 20 frames.
QZ_MACHDATA static VEC_Vec sTradeDemoMiddleScenePath[SCENE_ROWS] = {};
QZ_MACHDATA static VEC_Vec sTradeDemoDownScenePath[SCENE_ROWS] = {};
// Bits 0-2: the demo cell actor's characters, palette and cells are loaded.
QZ_MACHBSS static u8 sActorRes;

// A missing creature reads as 0 for every parameter, so it also looks like "not an egg"; callers
// that care, such as StartMove, test the pointer first.
static u32 Param(PartyVsk *creature, u32 id) { return creature ? VoskParty_GetParam(creature, id, nullptr) : 0; }

// The sprite slot of a role; the full scene's negotiated trades hold the
// incoming creature on side 0.
static u32 SlotOf(VoskelTradeWork *w, Variant v, Role r) {
  // The slots follow from what SetUp and frame 329 load: slots 0 and 2 hold the creature of side
  // 0, slots 1 and 3 that of side 1. With I1 a station trade gives slot 3 (side 1), while a
  // negotiated full scene gives slot 0 (side 0).
  const u32 station[4] = {2, 3, 0, 1}, nego[4] = {1, 0, 3, 2};
  return (v == FULL && VoskelTrade_IsNegoType(w) ? nego : station)[r];
}
static MCSS *Sprite(VoskelTradeWork *w, Variant v, Role r) { return w->mcss[SlotOf(w, v, r)]; }

// A slot map's entry; one outside 0-3 (the edition's data) gives the slot itself.
static u32 MapSlot(const s32 *map, u32 slot) {
  // The slot itself must be below SLOTS, as it is used as an index unchecked; only the entry is
  // tested. An entry of 5 for slot 3 gives back 3.
  const s32 s = map[slot];
  return s >= 0 && s < (s32)SLOTS ? (u32)s : slot;
}

// The bytes are copied because the table is an array of u32; no halves are swapped, so they must
// lie in the host's order for a double.
static double ScaleFactor(void) {
  double d;
  static_assert(sizeof d == sizeof sScaleFactor, "a double");
  std::memcpy(&d, sScaleFactor, sizeof d);
  return d;
}

// v times the factor, truncated; a factor that is no number or leaves 32 bits
// (the edition's data) keeps the value.
static FX_fx32 Scaled(FX_fx32 v, double f) {
  // Casting an out-of-range double to a 32-bit integer is undefined in C++, hence the test before
  // the cast. With a factor of 1.5 a scale of 4096 becomes 6144.
  const double r = v * f;
  if (!std::isfinite(r) || r >= 2147483647.0 || r <= -2147483648.0) return v;
  return (FX_fx32)r;
}

static void WhiteWipe(VoskelTradeWork *w, u32 kind, s32 frames) {
  QJL_WipeSet(0, kind, kind, WIPE_WHITE, frames, 1, w->heapId);
}

static void ShowAt(MCSS *s, const Vec &at) {
  if (!s) return;
  const VEC_Vec p = {at.x, at.y, at.z};
  MCSS_Show(s);
  MCSS_SetPosition(s, &p);
}

// Ownership of the new move goes to the caller, which stores it in spriteMoves, where Release
// later frees it.
static TradeMcssMove *Move(VoskelTradeWork *w, MCSS *s, s32 frames, const Vec &to) {
  const VEC_Vec t = {to.x, to.y, to.z};
  return TradeMcssMove_Create(s, frames, &t, w->heapId);
}

// Needed before a spriteMoves entry is overwritten, or the old move would leak. Clearing the entry
// keeps the loops and updates in Run away from freed memory.
static void Release(VoskelTradeWork *w, u32 index) {
  TradeMcssMove_Free(w->spriteMoves[index]);
  w->spriteMoves[index] = nullptr;
}

// ---------------------------------------------------------------- emitters on the path curves

static void Follow(SPLEmitter *emitter, u32 phase, u32 curve) {
  // The path back to the curve runs from the emitter's user data to the trade work and on to its
  // demo work. If any link is absent, or the curve gives no translation, the emitter stays where
  // it is. Phase 0 is ignored.
  if (!phase || !emitter) return;
  auto *w = (VoskelTradeWork *)ParticleEmitter_GetUserData(emitter);
  TradeDemoWork *d = w ? w->demoWork : nullptr;
  QJL_G3DCurve *c = d ? (curve ? d->pathCurve1 : d->pathCurve0) : nullptr;
  VEC_Vec at;
  if (c && QJL_G3DCurveGetNowTranslation(c, &at)) ParticleEmitter_SetPosition(emitter, &at);
}
// An update callback has no argument for a curve number, so each curve gets its own wrapper.
static void FollowPath0(SPLEmitter *e, u32 phase) { Follow(e, phase, 0); }
static void FollowPath1(SPLEmitter *e, u32 phase) { Follow(e, phase, 1); }
// Runs when Emit creates the emitter. The callback parameter is the w that Emit handed over; kept
// as user data, it is what Follow casts back to VoskelTradeWork on later updates.
static void AttachPath0(SPLEmitter *e) {
  ParticleEmitter_SetUserData(e, Particle_GetCallbackParam());
  ParticleEmitter_SetUpdateCallback(e, FollowPath0);
}
static void AttachPath1(SPLEmitter *e) {
  ParticleEmitter_SetUserData(e, Particle_GetCallbackParam());
  ParticleEmitter_SetUpdateCallback(e, FollowPath1);
}

// The first number picks the particle system, the second an emitter inside it: Emit(w, 0, 10)
// starts emitter 10 of system 0.
static void Emit(VoskelTradeWork *w, u32 system, u32 emitter, void (*attach)(SPLEmitter *) = nullptr) {
  TradeDemoWork *d = w->demoWork;
  // A system the library had no place for starts nothing.
  if (d && system < TRADE_DEMO_PARTICLE_SYSTEMS && d->particleSystems[system])
    Particle_CreateEmitterWithCallback(d->particleSystems[system], emitter, attach, w);
}

// ---------------------------------------------------------------- the demo cell actor

void VoskelTradeDemo_LoadResources(VoskelTradeWork *w) {
  // Even a partly successful load blocks another attempt until VoskelTradeDemoCommon_FreeSprite
  // clears the bits; otherwise the ids already held would be overwritten and lost. A failed
  // archive open leaves the bits at 0, so a later call tries again.
  if (sActorRes) return;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle((ARCID)TRADE_DEMO_ARC_MAIN, w->heapId);
  if (!arc) return;
  const s32 chars = ClActSys_LoadChars(arc, 2, FALSE, 0, w->heapId);
  const s32 pltt = ClActSys_LoadPlttRange(arc, 3, 0, ACTOR_PLTT_OFFSET, 0, 1, w->heapId);
  const s32 cells = ClActSys_LoadCellAnims(arc, 1, 0, w->heapId);
  QJL_ArcToolFree(arc);
  // A negative id means failure and leaves its bit unset. If just the palette fails, the bits are
  // 1 + 4 = 5: ShowActor, which wants 7, makes no actor, and the clean-up still frees the other
  // two.
  if (chars >= 0) w->spriteRes[RES_CHARS] = (u32)chars, sActorRes |= 1;
  if (pltt >= 0) w->spriteRes[RES_PLTT] = (u32)pltt, sActorRes |= 2;
  if (cells >= 0) w->spriteRes[RES_CELLS] = (u32)cells, sActorRes |= 4;
}

void VoskelTradeDemo_ShowActor(VoskelTradeWork *w) {
  TradeDemoWork *d = w->demoWork;
  if (!d) return;
  // In the full scene the actor made at frame 3 is still there at frame 1151, so the second call
  // replays its animation instead of creating another one.
  if (d->cellActor) {
    ClActor_RestartAnim(d->cellActor);
    return;
  }
  if (!w->clactUnit || sActorRes != 7) return;
  const ClActorSetup at = {128, 99, 0, 0, 0};
  d->cellActor = ClActor_Create(w->clactUnit, (u16)w->spriteRes[RES_CHARS], (u16)w->spriteRes[RES_PLTT],
                                (u16)w->spriteRes[RES_CELLS], &at, 0, w->heapId);
  if (!d->cellActor) return;
  ClActor_SetAutoAnim(d->cellActor, TRUE);
  ClActor_SetVisible(d->cellActor, TRUE);
}

// The actor goes first because it was built from these three resources. Its pointer lives in the
// demo work, so this has to run before End frees that. A second call frees nothing, as the pointer
// and the bits are cleared.
void VoskelTradeDemoCommon_FreeSprite(VoskelTradeWork *w) {
  TradeDemoWork *d = w->demoWork;
  if (d && d->cellActor) ClActor_Delete(d->cellActor), d->cellActor = nullptr;
  if (sActorRes & 1) ClActSys_FreeChars(w->spriteRes[RES_CHARS]);
  if (sActorRes & 2) ClActSys_FreePltt(w->spriteRes[RES_PLTT]);
  if (sActorRes & 4) ClActSys_FreeCellAnims(w->spriteRes[RES_CELLS]);
  sActorRes = 0;
  w->spriteRes[RES_CHARS] = w->spriteRes[RES_PLTT] = w->spriteRes[RES_CELLS] = 0;
}

// ---------------------------------------------------------------- set-up

static void SetUp(VoskelTradeWork *w, Variant v) {
  // Shared start of all three variants. It clears out the trade screen's resources before building
  // the demo's own, and it leaves the clock where the variant joins the timeline.
  VoskelTrade_DeleteAllResources(w);
  Vosktrade2D_InitClactSystemMain(w);
  w->clactUnit = ClActUnit_Create(DEMO_ACTORS, 0, w->heapId);
  // Zeroed memory is relied on later: a null cellActor, curve or particle system means "not there"
  // to ShowActor, Follow and Emit.
  auto *d = (TradeDemoWork *)QJL_HeapAlloc(w->heapId, sizeof(TradeDemoWork), TRUE);
  std::memset(d, 0, sizeof *d);
  d->heapId = w->heapId;
  w->demoWork = d;
  Vosktrade2D_SetupSummaryBgs(w, 0);
  G2_BlendNone();
  G2S_BlendNone();
  // The full scene gets its first unit later, in VoskelTradeDemoMiddle_Wait2.
  if (v == SEND) Vosktrade3D_AddUnitAndInit(w, 3);
  if (v == RECEIVE) Vosktrade3D_AddUnitAndInit(w, 5);
  const BOOL mirror = v != FULL;
  // Slot 0 is not filled here. In the send and full scenes it keeps the sprite the lead-in left on
  // screen, which stays visible until frame 4.
  Vosktrade3D_AddVoskelMcssPlain(w, 1, 0, VoskelTrade_GetVsk(w, 1), mirror);
  Vosktrade3D_AddVoskelMcssPlain(w, 2, 0, VoskelTrade_GetVsk(w, 0), mirror);
  Vosktrade3D_AddVoskelMcssPlain(w, 3, 1, VoskelTrade_GetVsk(w, 1), mirror);
  // Scales are noted while the sprites are still as made, so RiseScale can work from them later.
  // The entry for slot 0 is taken again at frame 329, when that sprite is replaced.
  if (v == FULL)
    for (u32 s = 0; s < SLOTS; s++)
      if (w->mcss[s]) MCSS_GetScale(w->mcss[s], &d->savedScales[s]);
  // Starting at 1 spares slot 0, which the viewer is still looking at; the receive half has
  // nothing to carry over and hides it too.
  for (u32 s = v == RECEIVE ? 0 : 1; s < SLOTS; s++)
    if (w->mcss[s]) MCSS_Hide(w->mcss[s]);
  // The particle systems are set up in two parts: the low ones here, the high ones in the next
  // state, once this one has returned.
  Vosktrade3D_InitParticleSystems(d);
  Vosktrade3D_SetupParticleSystemsLow(d);
  Vosktrade3D_CreateIcaStreamsForMode(d, v == SEND ? 1 : v == FULL ? 0 : 3);
  if (v == RECEIVE) {
    // Joining at 693 puts the clock before frame 700, the first event that applies to the receive
    // half. The sound call is made by hand, since Run has not started yet.
    w->frameCount = RECEIVE_CLOCK;
    VosktradeNego_PlaySeByKeyA(RECEIVE_CLOCK);
    QJL_BGSysSetEnabledBGsB(24);
  } else {
    w->frameCount = 0;
  }
}

// ---------------------------------------------------------------- the arrival

static void ShowSprite(VoskelTradeWork *w, u32 slot) {
  // Puts a sprite at the landing point, frozen and 16 times unit size in x and y. The sign of the
  // x scale is kept so that a mirrored sprite stays mirrored: an x scale of -8192 becomes -65536,
  // not 65536.
  MCSS *s = slot < SLOTS ? w->mcss[slot] : nullptr;
  if (!s) return;
  ShowAt(s, {0, Fx(-23), Fx(10)});
  MCSS_PauseAnimation(s);
  VEC_Vec scale;
  MCSS_GetScale(s, &scale);
  const VEC_Vec big = {scale.x < 0 ? -Fx(16) : Fx(16), Fx(16), Fx(1)};
  MCSS_SetScale(s, &big);
}

// Chooses the path from two flags. A returning creature that hops takes the 18-row path, one that
// does not return the 40-row path, and either one with incomingNoHop set stands on the 20
// unwritten rows. In the lead-in it is the other way round: there the returning creature gets the
// long hop.
static void StartMove(VoskelTradeWork *w, Variant v, u32 slot) {
  PartyVsk *in = VoskelTrade_GetVsk(w, VoskelTradeDemoCommon_GetSide(w, 0));
  if (in && !Param(in, P_EGG)) {
    VoskChatterInfo chatter;
    VoskVoice_CreateChatterInfo(&chatter);
    VoskVoice_Play(Param(in, P_SPECIES), Param(in, P_FORM), CRY_PAN, FALSE, 0, 0, FALSE, &chatter);
  }
  Release(w, 3);
  VEC_Vec from = {0, 0, 0};
  // The start comes from the incoming creature's own slot even when another sprite is the mover;
  // Arrival has just put that slot at the landing point, so this must run after ShowSprite.
  if (w->mcss[slot]) MCSS_GetPosition(w->mcss[slot], &from);
  u32 mover = slot;
  const VEC_Vec *path = v == FULL ? sTradeDemoMiddleScenePath : sTradeDemoDownScenePath;
  s32 frames = SCENE_ROWS;
  if (w->incomingReturnsHome) {
    mover = MapSlot(v == FULL ? sTradeDemoMiddleHopSlotMap : sTradeDemoDownHopSlotMap, slot);
    if (!w->incomingNoHop) path = v == FULL ? sTradeDemoMiddleMoveHopPath : sTradeDemoDownHopPath, frames = HOP_ROWS;
  } else if (!w->incomingNoHop) {
    path = v == FULL ? VoskelTradeDemoMiddle_LongHopPath() : sTradeDemoDownLongHopPath, frames = LONG_HOP_ROWS;
  }
  TradeMcssMove *m = TradeMcssMove_CreateWithPath(w->mcss[mover], frames, &from, path, w->heapId);
  m->start = from;
  w->spriteMoves[3] = m;
}

static void Arrival(VoskelTradeWork *w, Variant v) {
  const u32 a = SlotOf(w, v, I1);
  const u32 b = v == RECEIVE ? 1 : MapSlot(sTradeDemoMiddleProxySlotMap, a);
  if (w->incomingReturnsHome) {
    ShowSprite(w, a);
    if (w->mcss[a]) MCSS_Hide(w->mcss[a]);
    ShowSprite(w, b);
  } else {
    ShowSprite(w, a);
  }
  StartMove(w, v, a);
  if (MCSS *shown = w->mcss[w->incomingReturnsHome ? b : a]) MCSS_StartFade(shown, 16, 16, 0, WIPE_WHITE);
}

// ---------------------------------------------------------------- the timeline

// The scale of a sprite as it rises: x and y times the edition's factor.
static void RiseScale(VoskelTradeWork *w, Variant v, Role r) {
  const u32 slot = SlotOf(w, v, r);
  MCSS *s = w->mcss[slot];
  if (!s) return;
  VEC_Vec scale;
  // Working from the saved scale keeps the factor from being applied on top of an earlier one.
  if (v == FULL && w->demoWork)
    scale = w->demoWork->savedScales[slot];
  else
    MCSS_GetScale(s, &scale);
  const double f = ScaleFactor();
  scale.x = Scaled(scale.x, f);
  scale.y = Scaled(scale.y, f);
  MCSS_SetScale(s, &scale);
}

static void Run(VoskelTradeWork *w, Variant v) {
  const s32 f = w->frameCount;
  VosktradeNego_PlaySeByKeyA(f);
  const bool full = v == FULL;
  // Read afresh on each call, because the slots change hands. Frame 329 replaces slot 0 after this
  // line, and the new sprite is picked up by the calls for 330 and 331.
  MCSS *o0 = Sprite(w, v, O0), *i1 = Sprite(w, v, I1), *o1 = Sprite(w, v, O1), *i0 = Sprite(w, v, I0);
  switch (f) {
  case 3:
    VoskelTradeDemo_LoadResources(w);
    VoskelTradeDemo_ShowActor(w);
    break;
  case 4:
    Vosktrade2D_ScheduleMainPlaneVisible(w, 17);
    Vosktrade2D_ScheduleSubPlaneVisible(w, 24);
    if (w->mcss[0]) MCSS_Hide(w->mcss[0]);
    break;
  case 14: Emit(w, 3, 3); break;
  case 101: Emit(w, 1, 1); break;
  case 154:
    Emit(w, 2, 2);
    Emit(w, 4, 4, AttachPath0);
    break;
  // Lasting 20 frames, the white-out is complete at about 286, ahead of the end of the send half
  // at 299 and the change of unit at 301.
  case 266: WhiteWipe(w, WIPE_BRIGHTNESS_OUT, 20); break;
  case SEND_LAST:
    // The full scene passes through this frame. The send half leaves with a return, as its moves
    // have just been released and its unit removed.
    if (v != SEND) break;
    Release(w, 0), Release(w, 1);
    Vosktrade3D_RemoveCurrentUnit(w);
    VoskelTrade_SetState(w, VoskelTradeDemo_Finish);
    return;
  case 301:
    if (full) Vosktrade3D_RemoveCurrentUnit(w), Vosktrade3D_AddUnitAndInit(w, 4);
    break;
  case 304:
    if (full) WhiteWipe(w, WIPE_BRIGHTNESS_IN, 25);
    break;
  case 329:
    // Slot 0 still held the lead-in's sprite. It is remade while hidden, in time for frame 331 in
    // a negotiated trade (as I1) or frame 434 in a station trade (as O1).
    if (full) {
      Vosktrade3D_DeleteMcssSlot(w, 0);
      Vosktrade3D_AddVoskelMcssPlain(w, 0, 1, VoskelTrade_GetVsk(w, 0), FALSE);
      if (w->mcss[0] && w->demoWork) MCSS_GetScale(w->mcss[0], &w->demoWork->savedScales[0]);
      if (w->mcss[0]) MCSS_Hide(w->mcss[0]);
    }
    break;
  case 330:
    ShowAt(o0, {Fx(-50), Fx(-150), Fx(10)});
    Release(w, 0);
    w->spriteMoves[0] = Move(w, o0, 15, {Fx(-50), Fx(-55), Fx(10)});
    if (o0) MCSS_PauseAnimation(o0);
    RiseScale(w, v, O0);
    break;
  case 331:
    ShowAt(i1, {Fx(60), Fx(80), Fx(-10)});
    Release(w, 1);
    w->spriteMoves[1] = Move(w, i1, 15, {Fx(60), Fx(5), Fx(-10)});
    if (i1) MCSS_PauseAnimation(i1);
    RiseScale(w, v, I1);
    break;
  case 338: Emit(w, 5, 5); break;
  case 340:
    // Ten frames into the first 15-frame move, each sprite gets a new length of 28 frames towards
    // the same target. That ends at 340 + 28 = 368, exactly when the next moves take over.
    for (u32 i = 0; i < 2; i++)
      if (TradeMcssMove *m = w->spriteMoves[i]) TradeMcssMove_Start(m, 28, &m->target);
    break;
  case 368:
    Release(w, 0), Release(w, 1);
    // Both leave sideways in 46 frames, done by 414, before the second pair of sprites enters from
    // x = -150 and 150 at frame 434.
    w->spriteMoves[0] = Move(w, o0, 46, {Fx(-150), Fx(-55), 0});
    w->spriteMoves[1] = Move(w, i1, 46, {Fx(150), Fx(5), 0});
    w->spriteMoves[0]->waveOn = w->spriteMoves[1]->waveOn = 1;
    break;
  case 434:
    Release(w, 0);
    if (o1) ShowAt(o1, {Fx(-150), Fx(5), Fx(-10)}), MCSS_StartFade(o1, 0, 0, 0, WIPE_WHITE);
    w->spriteMoves[0] = Move(w, o1, 103, {Fx(60), Fx(5), Fx(-10)});
    RiseScale(w, v, O1);
    Release(w, 1);
    ShowAt(i0, {Fx(150), Fx(-55), Fx(10)});
    w->spriteMoves[1] = Move(w, i0, 103, {Fx(-45), Fx(-55), Fx(10)});
    RiseScale(w, v, I0);
    w->spriteMoves[0]->waveOn = w->spriteMoves[1]->waveOn = 1;
    break;
  case 504:
    // The same stretching as at frame 340: 504 + 128 = 632, shortly before the exit moves of frame
    // 637.
    for (u32 i = 0; i < 2; i++)
      if (TradeMcssMove *m = w->spriteMoves[i]) TradeMcssMove_Start(m, 128, &m->target);
    break;
  case 637:
    Release(w, 0), Release(w, 1);
    w->spriteMoves[0] = Move(w, o1, 7, {Fx(60), Fx(100), Fx(-10)});
    w->spriteMoves[1] = Move(w, i0, 7, {Fx(-45), Fx(-160), Fx(10)});
    break;
  case 651: WhiteWipe(w, WIPE_BRIGHTNESS_OUT, 10); break;
  case 693:
    // The picture has been white since about frame 661, so sprites and unit can be exchanged
    // unseen. The receive half begins with hidden sprites and its unit already in place.
    if (full)
      for (MCSS *s : w->mcss)
        if (s) MCSS_Hide(s);
    break;
  case 694:
    if (full) Vosktrade3D_RemoveCurrentUnit(w), Vosktrade3D_AddUnitAndInit(w, 5);
    break;
  case 696:
    if (full) WhiteWipe(w, WIPE_BRIGHTNESS_IN, 25);
    break;
  case 700: Emit(w, 6, 6, AttachPath1); break;
  case 854:
    Emit(w, 0, 10);
    Emit(w, 8, 2);
    break;
  case 896: WhiteWipe(w, WIPE_BRIGHTNESS_OUT, 30); break;
  case 970: WhiteWipe(w, WIPE_BRIGHTNESS_IN, 30); break;
  case 1151:
    // The full scene loaded these at frame 3; the receive half joined later and loads them now.
    if (!full) VoskelTradeDemo_LoadResources(w);
    VoskelTradeDemo_ShowActor(w);
    break;
  case 1155: Emit(w, 7, 3); break;
  case 1166: Arrival(w, v); break;
  case 1167:
    if (i1) MCSS_StartFade(i1, 8, 8, 0, WIPE_WHITE);
    break;
  case 1168:
    if (i1) MCSS_StartFade(i1, 0, 0, 0, WIPE_WHITE);
    break;
  case 1184:
    // Ends the pause set by ShowSprite at 1166, 18 frames earlier, which is the length of the
    // short hop.
    if (i1) MCSS_ResumeAnimation(i1);
    break;
  case FULL_LAST:
    Release(w, 0), Release(w, 1);
    Vosktrade3D_RemoveCurrentUnit(w);
    VoskelTrade_SetState(w, full ? VoskelTradeDemoMiddle_End : VoskelTradeDemoDown_End);
    break;
  default: break;
  }
  // A returning creature lands first as slot B's white sprite, swapped on hop frame 9.
  if (f > 1166 && w->incomingReturnsHome && w->spriteMoves[3] && w->spriteMoves[3]->counter == 9 && i1) {
    const u32 b = v == RECEIVE ? 1 : MapSlot(sTradeDemoMiddleProxySlotMap, SlotOf(w, v, I1));
    VEC_Vec p = {0, 0, 0};
    if (w->mcss[b]) MCSS_GetPosition(w->mcss[b], &p), MCSS_Hide(w->mcss[b]);
    MCSS_SetPosition(i1, &p);
    MCSS_Show(i1);
    w->spriteMoves[3]->sprite = i1;
  }
  // Move 3 is created at frame 1166, far beyond the end of the send half, which therefore updates
  // just the first two.
  const u32 moves = v == SEND ? 2 : 4;
  for (u32 i = 0; i < moves; i++) TradeMcssMove_Update(w->spriteMoves[i], w);
}

// The order counts: the cell actor, the particle manager and its resources are all reached through
// the demo work, so that is freed last. The null pointer then tells Emit and Follow that no demo
// is running.
static void End(VoskelTradeWork *w) {
  VoskelTradeDemoCommon_FreeSprite(w);
  if (TradeDemoWork *d = w->demoWork) {
    Vosktrade3D_ExitParticleManager(d);
    Vosktrade3D_FreeParticleResources(d);
    QJL_HeapFree(d);
    w->demoWork = nullptr;
  }
  VoskelTrade_SetState(w, VosktradeSave_ResetClactAndBeginEvent);
}

// ---------------------------------------------------------------- the send half

void VoskelTradeDemoUp_Start(VoskelTradeWork *w) {
  // The set-up is spread over several states, one step each, before the state that calls Run is
  // entered.
  SetUp(w, SEND);
  VoskelTrade_SetState(w, VoskelTradeDemoUp_FreeEffects);
}
// Despite its name this frees nothing; it sets up the second part of the particle systems.
void VoskelTradeDemoUp_FreeEffects(VoskelTradeWork *w) {
  if (w->demoWork) Vosktrade3D_SetupParticleSystemsHigh(w->demoWork);
  VoskelTrade_SetState(w, VoskelTradeDemoUp_SetUpScene);
}
void VoskelTradeDemoUp_SetUpScene(VoskelTradeWork *w) {
  // SetUp has already added unit 3 for this variant, so it is taken out before being added again.
  Vosktrade3D_RemoveCurrentUnit(w);
  Vosktrade3D_AddUnitAndInit(w, 3);
  VoskelTrade_SetState(w, VoskelTradeDemoUp_StateRun);
}
void VoskelTradeDemoUp_StateRun(VoskelTradeWork *w) { Run(w, SEND); }
void VoskelTradeDemo_Finish(VoskelTradeWork *w) { End(w); }

// ---------------------------------------------------------------- the full scene

void VoskelTradeDemoMiddle_Init(VoskelTradeWork *w) {
  SetUp(w, FULL);
  VoskelTrade_SetState(w, VoskelTradeDemoMiddle_Wait1);
}
void VoskelTradeDemoMiddle_Wait1(VoskelTradeWork *w) {
  if (w->demoWork) Vosktrade3D_SetupParticleSystemsHigh(w->demoWork);
  VoskelTrade_SetState(w, VoskelTradeDemoMiddle_Wait2);
}
void VoskelTradeDemoMiddle_Wait2(VoskelTradeWork *w) {
  // No removal is needed first, because SetUp adds no unit for the full scene.
  Vosktrade3D_AddUnitAndInit(w, 3);
  VoskelTrade_SetState(w, VoskelTradeDemoMiddle_Run);
}
void VoskelTradeDemoMiddle_Run(VoskelTradeWork *w) { Run(w, FULL); }
void VoskelTradeDemoMiddle_End(VoskelTradeWork *w) { End(w); }

// ---------------------------------------------------------------- the receive half

void VoskelTradeDemoDown_Start(VoskelTradeWork *w) {
  // The receive half has no lead-in, so the preparation done there is repeated here: stopping the
  // sprite, setting the planes and working out the flags.
  w->bgmTimer = 1;
  w->spriteStopped[0] = 1;
  if (w->mcss[0]) MCSS_SetAnimation(w->mcss[0], 0);
  for (u32 s = 0; s < 2; s++)
    if (w->mcss[s]) MCSS_Hide(w->mcss[s]);
  Vosktrade2D_ScheduleMainPlaneVisible(w, 17);
  Vosktrade2D_ScheduleSubPlaneVisible(w, 0);
  // Arrival and StartMove depend on the incoming pair of flags. Each creature is compared with the
  // trainer who receives it: the outgoing one with the peer, the incoming one with the player.
  VoskelTradeDemoCommon_InitSide(w, &w->outgoingReturnsHome, &w->outgoingNoHop, w->peerStatus, 1);
  VoskelTradeDemoCommon_InitSide(w, &w->incomingReturnsHome, &w->incomingNoHop, w->ownStatus, 0);
  VoskelTrade_SetState(w, VoskelTradeDemoDown_Init);
}
void VoskelTradeDemoDown_Init(VoskelTradeWork *w) {
  SetUp(w, RECEIVE);
  VoskelTrade_SetState(w, VoskelTradeDemoDown_Wait1);
}
void VoskelTradeDemoDown_Wait1(VoskelTradeWork *w) {
  // The sound call continues through the waiting states, so cues tied to the frames before Run are
  // not dropped.
  VosktradeNego_PlaySeByKeyA(w->frameCount);
  if (w->demoWork) Vosktrade3D_SetupParticleSystemsHigh(w->demoWork);
  VoskelTrade_SetState(w, VoskelTradeDemoDown_Wait2);
}
void VoskelTradeDemoDown_Wait2(VoskelTradeWork *w) {
  VosktradeNego_PlaySeByKeyA(w->frameCount);
  VoskelTrade_SetState(w, VoskelTradeDemoDown_Run);
}
void VoskelTradeDemoDown_Run(VoskelTradeWork *w) { Run(w, RECEIVE); }
void VoskelTradeDemoDown_End(VoskelTradeWork *w) { End(w); }

} // namespace QZ_NS
