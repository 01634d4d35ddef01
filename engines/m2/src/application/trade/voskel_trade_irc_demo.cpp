// The infrared and in-game trade scene: after the lead-in the outgoing
// creature climbs out of the picture at double size, the incoming one comes
// down, the screen flashes white twice and the newcomer lands with a hop.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/cl_act.h"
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
// HOP_ROWS, LONG_HOP_ROWS and SCENE_ROWS are also the frame counts handed to the path mover, so
// each must match the number of rows in its path. The RES_ values index spriteRes, and the P_
// values are the parameter ids read from a creature.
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
  UNIT = 2,
  RES_CHARS = 11,
  RES_PLTT = 4,
  RES_CELLS = 16,
  ACTOR_PLTT_OFFSET = 224,
  LAST_FRAME = 659,
};
// Fixed point with 12 fraction bits: Fx(-23) gives -23 * 4096 = -94208.
constexpr FX_fx32 Fx(s32 whole) { return whole * 0x1000; }
constexpr u16 COLOUR_ALL = 0xFFFF;
} // namespace

// StartMove takes this path for a creature that returns home and may hop.
QZ_MACHDATA static VEC_Vec sIrcDemoDelayedHopPath[HOP_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_irc_demo_sIrcDemoDelayedHopPath", sIrcDemoDelayedHopPath, "s32")
QZ_MACHDATA static s32 sIrcDemoHopSlotMap[SLOTS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_irc_demo_sIrcDemoHopSlotMap", sIrcDemoHopSlotMap, "s32")
// Never written: a creature that does not hop stands still for 20 frames.
QZ_MACHDATA static VEC_Vec sIrcDemoArrivalScenePath[SCENE_ROWS] = {};
// Bits 0-2: the demo cell actor's characters, palette and cells are loaded.
QZ_MACHBSS static u8 sActorRes;

// A missing creature reads as 0, the same as a creature that is no egg, so a caller that cares
// must test the pointer itself.
static u32 Param(PartyVsk *creature, u32 id) { return creature ? VoskParty_GetParam(creature, id, nullptr) : 0; }

static void Show(MCSS *s, const VEC_Vec &at) {
  if (!s) return;
  MCSS_Show(s);
  MCSS_SetPosition(s, &at);
}

// The strength is passed as both start and end, so one call sets a fixed tint. A gradual fade
// comes from calling this on successive frames with new strengths.
static void Fade(MCSS *s, u8 strength, u16 colour) {
  if (s) MCSS_StartFade(s, strength, strength, 0, colour);
}

static void Emit(VoskelTradeWork *w, u32 system, u32 emitter) {
  TradeDemoWork *d = w->demoWork;
  // A system the library had no place for starts nothing.
  if (d && system < TRADE_DEMO_IRC_PARTICLE_SYSTEMS && d->particleSystems[system])
    Particle_CreateEmitterWithCallback(d->particleSystems[system], emitter, nullptr, w);
}

static void WhiteWipe(VoskelTradeWork *w, u32 kind, s32 frames) {
  QJL_WipeSet(0, kind, kind, WIPE_WHITE, frames, 1, w->heapId);
}

// ---------------------------------------------------------------- the demo cell actor

void VoskelTradeIrcDemo_LoadResources(VoskelTradeWork *w) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle((ARCID)TRADE_DEMO_ARC_MAIN, w->heapId);
  if (!arc) return;
  // A negative result means the load failed. The three results are tested one by one below, so a
  // partial load is still tracked and freed.
  const s32 chars = ClActSys_LoadChars(arc, 2, FALSE, 0, w->heapId);
  const s32 pltt = ClActSys_LoadPlttRange(arc, 3, 0, ACTOR_PLTT_OFFSET, 0, 1, w->heapId);
  const s32 cells = ClActSys_LoadCellAnims(arc, 1, 0, w->heapId);
  QJL_ArcToolFree(arc);
  // Only what was loaded is freed again.
  sActorRes = 0;
  // Each successful load sets its own bit. All three give 1 | 2 | 4 = 7, the value ShowActor asks
  // for.
  if (chars >= 0) w->spriteRes[RES_CHARS] = (u32)chars, sActorRes |= 1;
  if (pltt >= 0) w->spriteRes[RES_PLTT] = (u32)pltt, sActorRes |= 2;
  if (cells >= 0) w->spriteRes[RES_CELLS] = (u32)cells, sActorRes |= 4;
}

// Run calls this on frames 3 and 598. The first call creates the actor; the second finds it and
// plays its animation again from the start, or tries once more to create it.
void VoskelTradeIrcDemo_ShowActor(VoskelTradeWork *w) {
  TradeDemoWork *d = w->demoWork;
  if (!d) return;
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

// The actor goes before the characters, palette and cells it was created from. Clearing the bits
// and ids afterwards means that a second call frees nothing.
void VoskelTradeIrcDemo_FreeSprite(VoskelTradeWork *w) {
  TradeDemoWork *d = w->demoWork;
  if (d && d->cellActor) ClActor_Delete(d->cellActor), d->cellActor = nullptr;
  if (sActorRes & 1) ClActSys_FreeChars(w->spriteRes[RES_CHARS]);
  if (sActorRes & 2) ClActSys_FreePltt(w->spriteRes[RES_PLTT]);
  if (sActorRes & 4) ClActSys_FreeCellAnims(w->spriteRes[RES_CELLS]);
  sActorRes = 0;
  w->spriteRes[RES_CHARS] = w->spriteRes[RES_PLTT] = w->spriteRes[RES_CELLS] = 0;
}

// ---------------------------------------------------------------- the arrival

void VoskelTradeIrcDemo_ShowSprite(MCSS *s, VoskelTradeWork *w) {
  // Puts a sprite at the start of the landing: opaque, animation paused, at the scale saved on
  // frame 251 and tinted fully white. Run takes the white off on the two following frames.
  if (!s) return;
  MCSS_SetAlpha(s, 31);
  Show(s, {0, Fx(-23), Fx(10)});
  MCSS_PauseAnimation(s);
  if (w->demoWork) MCSS_SetScale(s, &w->demoWork->savedScaleA);
  Fade(s, 16, WIPE_WHITE);
}

// Builds the landing move in spriteMoves[3]. A creature returning home gets 18 rows with a hop;
// another one gets 40 rows with a hop; without a hop both get the 20 still rows.
void VoskelTradeIrcDemo_StartMove(VoskelTradeWork *w, u32 slot) {
  if (slot >= SLOTS) return;
  PartyVsk *in = VoskelTrade_GetVsk(w, VoskelTradeDemoCommon_GetSide(w, 0));
  if (in && !Param(in, P_EGG)) {
    VoskChatterInfo chatter;
    VoskVoice_CreateChatterInfo(&chatter);
    VoskVoice_Play(Param(in, P_SPECIES), Param(in, P_FORM), CRY_PAN, FALSE, 0, 0, FALSE, &chatter);
  }
  // Run updates the entries of spriteMoves on each call, so the old pointer is cleared as soon as
  // it is freed.
  TradeMcssMove_Free(w->spriteMoves[3]);
  w->spriteMoves[3] = nullptr;
  // The start point is read from the arrival slot even when the slot map picks another sprite to
  // move. ShowSprite has just put both at the same place.
  VEC_Vec from = {0, 0, 0};
  if (w->mcss[slot]) MCSS_GetPosition(w->mcss[slot], &from);
  u32 mover = slot;
  const VEC_Vec *path = sIrcDemoArrivalScenePath;
  s32 frames = SCENE_ROWS;
  if (w->incomingReturnsHome) {
    // The slot map comes with the edition's data: a slot outside 0-3 is the arrival slot itself.
    const s32 h = sIrcDemoHopSlotMap[slot];
    mover = h >= 0 && h < (s32)SLOTS ? (u32)h : slot;
    if (!w->incomingNoHop) path = sIrcDemoDelayedHopPath, frames = HOP_ROWS;
  } else if (!w->incomingNoHop) {
    path = VoskelTradeIrcDemo_LongHopPath(), frames = LONG_HOP_ROWS;
  }
  TradeMcssMove *m = TradeMcssMove_CreateWithPath(w->mcss[mover], frames, &from, path, w->heapId);
  m->start = from;
  w->spriteMoves[3] = m;
}

// ---------------------------------------------------------------- set-up, timeline, end

void VoskelTradeIrcDemo_Init(VoskelTradeWork *w) {
  VoskelTrade_DeleteAllResources(w);
  Vosktrade2D_InitClactSystemMain(w);
  w->clactUnit = ClActUnit_Create(DEMO_ACTORS, 0, w->heapId);
  auto *d = (TradeDemoWork *)QJL_HeapAlloc(w->heapId, sizeof(TradeDemoWork), TRUE);
  // The zero fill matters: ShowActor takes a non-null cellActor for an existing actor, and Emit
  // takes a non-null system for one that can be used.
  std::memset(d, 0, sizeof *d);
  d->heapId = w->heapId;
  w->demoWork = d;
  Vosktrade2D_SetupSummaryBgs(w, 1);
  G2_BlendNone();
  G2S_BlendNone();
  Vosktrade3D_AddUnitAndInit(w, UNIT);
  // The calls for 1 and 3 pass the same creature, because a returning one needs a second sprite to
  // stand in for slot 3 as it lands.
  Vosktrade3D_AddVoskelMcssPlain(w, 1, 0, VoskelTrade_GetVsk(w, 1), TRUE);
  Vosktrade3D_AddVoskelMcssPlain(w, 2, 0, VoskelTrade_GetVsk(w, 0), TRUE);
  Vosktrade3D_AddVoskelMcssPlain(w, 3, 1, VoskelTrade_GetVsk(w, 1), TRUE);
  // Saved while slot 3 still has its set-up scale; frame 251 puts it back.
  if (w->mcss[3]) MCSS_GetScale(w->mcss[3], &d->savedScaleB);
  for (u32 s = 1; s < SLOTS; s++)
    if (w->mcss[s]) MCSS_Hide(w->mcss[s]);
  Vosktrade3D_InitTradeParticleSet(d);
  Vosktrade3D_CreateIcaStreamsEnding(d);
  w->frameCount = 0;
  VoskelTrade_SetState(w, VoskelTradeIrcDemo_Run);
}

// Events are tied to exact values of frameCount, which is not advanced here, so a skipped value
// would lose its event. The moves are updated at the end, after the frame's event has had the
// chance to create or replace them.
void VoskelTradeIrcDemo_Run(VoskelTradeWork *w) {
  const s32 f = w->frameCount;
  TradeDemoWork *d = w->demoWork;
  MCSS **s = w->mcss;
  switch (f) {
  case 1: Fade(s[0], 8, COLOUR_ALL); break;
  case 2: Fade(s[0], 16, COLOUR_ALL); break;
  case 3:
    VoskelTradeIrcDemo_LoadResources(w);
    VoskelTradeIrcDemo_ShowActor(w);
    break;
  case 4:
    Vosktrade2D_ScheduleMainPlaneVisible(w, 17);
    Vosktrade2D_ScheduleSubPlaneVisible(w, 24);
    if (s[0]) MCSS_Hide(s[0]);
    break;
  case 20: Emit(w, 3, 2); break;
  case 130: WhiteWipe(w, WIPE_BRIGHTNESS_OUT, 20); break;
  case 180: WhiteWipe(w, WIPE_BRIGHTNESS_IN, 25); break;
  case 200: Emit(w, 2, 1); break;
  case 250:
    if (s[2]) {
      Show(s[2], {Fx(-50), Fx(-500), Fx(10)});
      const VEC_Vec to = {Fx(-50), Fx(300), Fx(10)};
      TradeMcssMove_Free(w->spriteMoves[0]);
      w->spriteMoves[0] = TradeMcssMove_Create(s[2], 150, &to, w->heapId);
      VEC_Vec scale;
      MCSS_GetScale(s[2], &scale);
      // Doubles width and height and leaves z alone. The 150-step move started here runs out
      // around frame 400, ahead of the wipe on frame 409.
      scale.x *= 2, scale.y *= 2;
      MCSS_SetScale(s[2], &scale);
    }
    break;
  case 251:
    if (s[3] && d) {
      Show(s[3], {Fx(60), Fx(300), Fx(-10)});
      const VEC_Vec to = {Fx(60), Fx(-370), Fx(-10)};
      TradeMcssMove_Free(w->spriteMoves[1]);
      w->spriteMoves[1] = TradeMcssMove_Create(s[3], 150, &to, w->heapId);
      MCSS_SetScale(s[3], &d->savedScaleB);
      MCSS_GetScale(s[3], &d->savedScaleA);
    }
    break;
  case 350: Emit(w, 1, 0); break;
  // The wipe in starts 11 frames later, so the 10 passed here leaves hardly any room for a longer
  // wipe.
  case 409: WhiteWipe(w, WIPE_BRIGHTNESS_OUT, 10); break;
  case 420: WhiteWipe(w, WIPE_BRIGHTNESS_IN, 25); break;
  case 598: VoskelTradeIrcDemo_ShowActor(w); break;
  case 600: Emit(w, 4, 2); break;
  case 615:
    if (w->incomingReturnsHome) {
      // Slot 3 is hidden again at once, but it keeps the position, scale and paused animation set
      // here, ready for the swap during the hop.
      VoskelTradeIrcDemo_ShowSprite(s[3], w);
      if (s[3]) MCSS_Hide(s[3]);
      VoskelTradeIrcDemo_ShowSprite(s[1], w);
    } else {
      VoskelTradeIrcDemo_ShowSprite(s[3], w);
    }
    // This has to follow ShowSprite, because StartMove reads slot 3's position as the start of the
    // path.
    VoskelTradeIrcDemo_StartMove(w, 3);
    break;
  case 616:
    Fade(s[3], 8, WIPE_WHITE);
    Fade(s[1], 8, WIPE_WHITE);
    break;
  case 617:
    Fade(s[3], 0, WIPE_WHITE);
    Fade(s[1], 0, WIPE_WHITE);
    break;
  // 633 is 615 + HOP_ROWS, so the animation resumes as the short hop runs out.
  case 633:
    if (s[3]) MCSS_ResumeAnimation(s[3]);
    break;
  case LAST_FRAME:
    // The update loop below still runs in this call after the state has changed, so the freed
    // entries must be null by then.
    for (u32 i = 0; i < 2; i++) TradeMcssMove_Free(w->spriteMoves[i]), w->spriteMoves[i] = nullptr;
    Vosktrade3D_RemoveCurrentUnit(w);
    VoskelTrade_SetState(w, VoskelTradeIrcDemo_Finish);
    break;
  default: break;
  }
  // A returning creature lands first as slot 1's white sprite, swapped on hop frame 9.
  if (f > 615 && w->incomingReturnsHome && w->spriteMoves[3] && w->spriteMoves[3]->counter == 9 && s[3]) {
    // Slot 3 takes over slot 1's current position, and the mover is pointed at slot 3, so the rest
    // of the path goes on without a jump.
    VEC_Vec p = {0, 0, 0};
    if (s[1]) MCSS_GetPosition(s[1], &p), MCSS_Hide(s[1]);
    MCSS_SetPosition(s[3], &p);
    MCSS_Show(s[3]);
    w->spriteMoves[3]->sprite = s[3];
  }
  VosktradeNego_PlaySeByKeyB(f);
  for (TradeMcssMove *m : w->spriteMoves) TradeMcssMove_Update(m, w);
}

void VoskelTradeIrcDemo_Finish(VoskelTradeWork *w) {
  // This must come before demoWork is freed, since FreeSprite finds the cell actor through it.
  VoskelTradeIrcDemo_FreeSprite(w);
  if (TradeDemoWork *d = w->demoWork) {
    Vosktrade3D_ExitParticleManager(d);
    Vosktrade3D_FreeParticleResources(d);
    QJL_HeapFree(d);
    w->demoWork = nullptr;
  }
  VoskelTrade_SetState(w, VosktradeSave_ResetClactAndBeginEvent);
}

} // namespace QZ_NS
