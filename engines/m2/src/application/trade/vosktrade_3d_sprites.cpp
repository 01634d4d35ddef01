// The trade scenes' particle systems with their one shared texture resource,
// and the four creature sprite slots of the trade: placed, faced, mirrored
// and offset per species.
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/frame_hooks.h"

#include "m2/heap.h"
#include "m2/mcss.h"
#include "m2/particle.h"
#include "m2/vsk_data.h"
#include "m2/vsk.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_demo.h"
#include "m2/voskel_trade_views.h"
#include "m2/xnc_rap.h"

namespace QZ_NS {

namespace {
// ANY_SEX and ANY_SIDE are the wildcards of the offset table, outside the 0 and 1 that a side can
// be.
enum : u32 {
  SLOTS = 4,
  OFFSET_ROWS = 4,
  P_SPECIES = 5,
  P_SEX = 110,
  P_FORM = 111,
  PERSONAL_NO_MIRROR = 34,
  ANY_SEX = 3,
  ANY_SIDE = 2,
  SHARED_RES_MAIN = 53,
  SHARED_RES_IRC = 10,
  LOW_SYSTEMS = 4,
};
constexpr FX_fx32 SLOT_Y = -28 * 0x1000;

// The offsets are kept as raw float bits, which Float turns into numbers.
struct SpriteOffsetRow {
  s32 species;
  s32 form;
  s32 sex;
  s32 side;
  u32 x, y, z;  // 32-bit floats
};
} // namespace

QZ_MACHDATA static VEC_Vec sSlotScale = {};
QZ_ASSET(QZ_GAME_CODE, "vosktrade_3d_sprites_sSlotScale", sSlotScale, "s32")
QZ_MACHDATA static s32 sSlotX[SLOTS] = {};
QZ_ASSET(QZ_GAME_CODE, "vosktrade_3d_sprites_sSlotX", sSlotX, "s32")
QZ_MACHDATA static SpriteOffsetRow sSpriteOffsets[OFFSET_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "vosktrade_3d_sprites_sSpriteOffsets", sSpriteOffsets, "s32*4,u32*3")

// ---------------------------------------------------------------- particle systems

static void NewSystems(TradeDemoWork *d, u32 count, BOOL (*ownCamera)(u32)) {
  // Each system lives in its own cleared work block. The block is kept beside it, because
  // Vosktrade3D_ExitParticleManager has to free it itself.
  for (u32 i = 0; i < count; i++) {
    d->particleWork[i] = QJL_HeapAlloc(d->heapId, TRADE_DEMO_PARTICLE_WORK, TRUE);
    // The library holds 16 systems: past that a place stays empty and the scene goes on.
    d->particleSystems[i] = Particle_CreateSystem(d->particleWork[i], TRADE_DEMO_PARTICLE_WORK, ownCamera(i), d->heapId);
  }
}

static BOOL OwnCameraOfNine(u32 i) { return i == 3 || i == 4 || i == 7; }
static BOOL NoOwnCamera(u32) { return FALSE; }

static void Attach(TradeDemoWork *d, u32 system) {
  if (d->particleSystems[system] && d->sharedParticleRes)
    Particle_SetExternalResource(d->particleSystems[system], d->sharedParticleRes, 1, nullptr);
}

void Vosktrade3D_InitParticleSystems(TradeDemoWork *d) {
  Particle_Init(d->heapId);
  // Stays null until Vosktrade3D_SetupParticleSystemsLow reads it; Attach does nothing before
  // that.
  d->sharedParticleRes = nullptr;
  NewSystems(d, TRADE_DEMO_PARTICLE_SYSTEMS, OwnCameraOfNine);
}

// One system a vertical blank, so that no single frame carries the whole upload.
void Vosktrade3D_SetupParticleSystemsLow(TradeDemoWork *d) {
  // Must run before the High half, which attaches this same resource. It is taken from the tail of
  // the demo's heap.
  d->sharedParticleRes =
      Particle_ReadResource((ARCID)TRADE_DEMO_ARC_MAIN, SHARED_RES_MAIN, (HeapID)(d->heapId | HEAPID_TAIL));
  for (u32 i = 0; i < LOW_SYSTEMS; i++) {
    PORT_WaitVBlankIntr();
    Attach(d, i);
  }
}

void Vosktrade3D_SetupParticleSystemsHigh(TradeDemoWork *d) {
  for (u32 i = LOW_SYSTEMS; i < TRADE_DEMO_PARTICLE_SYSTEMS; i++) {
    PORT_WaitVBlankIntr();
    Attach(d, i);
  }
}

void Vosktrade3D_InitTradeParticleSet(TradeDemoWork *d) {
  Particle_Init(d->heapId);
  NewSystems(d, TRADE_DEMO_IRC_PARTICLE_SYSTEMS, NoOwnCamera);
  d->sharedParticleRes = Particle_ReadResource((ARCID)TRADE_DEMO_ARC_IRC, SHARED_RES_IRC, d->heapId);
  for (u32 i = 0; i < TRADE_DEMO_IRC_PARTICLE_SYSTEMS; i++) Attach(d, i);
}

// The systems end first, as they use both the shared resource and their work blocks; those two are
// freed afterwards.
void Vosktrade3D_ExitParticleManager(TradeDemoWork *d) {
  Particle_Free();
  for (Particle *&p : d->particleSystems) p = nullptr;
  // The systems never own the shared resource: it goes once, after them.
  if (d->sharedParticleRes) QJL_HeapFree(d->sharedParticleRes);
  d->sharedParticleRes = nullptr;
  for (void *&block : d->particleWork)
    if (block) QJL_HeapFree(block), block = nullptr;
}

// ---------------------------------------------------------------- sprite slots

static u32 Param(PartyVsk *creature, u32 id) { return VoskParty_GetParam(creature, id, nullptr); }

// v + 0.5 truncated (v - 0.5 at or below 0), kept inside 32 bits.
static s32 Round(double v) {
  // NaN and infinity become 0. The limits below matter because converting a double outside the s32
  // range is undefined. For example 2.5 gives 3 and -1.3 gives -1.
  if (!std::isfinite(v)) return 0;
  v = v > 0 ? v + 0.5 : v - 0.5;
  if (v >= 2147483647.0) return 0x7FFFFFFF;
  if (v <= -2147483648.0) return (s32)0x80000000;
  return (s32)v;
}

static double Float(u32 bits) {
  // Copies the bits, as a plain cast would convert the integer's value instead.
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

void Vosktrade3D_SetMcssOffsetForSpecies(MCSS *sprite, const VEC_Vec *scale, u32 view, PartyVsk *creature) {
  if (!sprite || !creature) return;
  const s32 species = (s32)Param(creature, P_SPECIES), form = (s32)Param(creature, P_FORM);
  const s32 sex = (s32)Param(creature, P_SEX), side = view == 0 ? 1 : 0;
  // The sign of the x scale tells a mirrored sprite, so the scale passed in has to be the one the
  // sprite uses.
  const bool mirrored = scale->x < 0;
  VEC_Vec offset = {0, 0, 0};
  for (const SpriteOffsetRow &row : sSpriteOffsets) {
    // The first matching row wins, so a row for one sex or side has to stand before a wildcard row
    // of the same species and form.
    if (row.species != species || row.form != form) continue;
    if (row.sex != (s32)ANY_SEX && row.sex != sex) continue;
    if (row.side != (s32)ANY_SIDE && row.side != side) continue;
    // Offsets are in 4096ths and x flips with the sprite: 1.5 becomes 6144, used as -6144 for a
    // plain sprite and 6144 for a mirrored one.
    const s32 x = Round(Float(row.x) * 4096.0);
    offset = {mirrored ? x : -x, Round(Float(row.y) * 4096.0), Round(Float(row.z) * 4096.0)};
    MCSS_SetPositionOffset(sprite, &offset);
    return;
  }
  // Without a row, x moves by about a third of the sprite's own offset: 10 gives 13517 when
  // mirrored and -13517 when not.
  const double d = MCSS_GetOffsetX(sprite);
  offset.x = Round((mirrored ? 0.33 : -0.33) * d * 4096.0);
  MCSS_SetPositionOffset(sprite, &offset);
}

void Vosktrade3D_AddVoskelMcss(VoskelTradeWork *w, u32 slot, u32 view, PartyVsk *creature, BOOL mirror) {
  if (slot >= SLOTS || !creature || !w->mcssSys) return;
  VEC_Vec scale = sSlotScale;
  // A species and form whose personal data has the no-mirror entry set keeps its normal side even
  // if a mirror is asked for.
  if (mirror && !QVL_PersonalGetParamSingle(Param(creature, P_SPECIES), Param(creature, P_FORM), PERSONAL_NO_MIRROR))
    scale.x = -scale.x;
  const bool club = w->tradeMode == TRADE_MODE_WIFICLUB;
  // Voice chat is muted only while the sprite is built.
  if (club) XNCRap_SetMic(TRUE);
  // View 0 gives 1 and view 1 gives 0; just the lowest bit counts.
  MCSS *s = MCSSSys_AddPartyVsk(w->mcssSys, creature, 1 - (view & 1), sSlotX[slot], SLOT_Y, 0);
  if (club) XNCRap_SetMic(FALSE);
  // The slot takes the new sprite, or null on failure, without removing an old one;
  // Vosktrade3D_DeleteMcssSlot has to clear it first.
  w->mcss[slot] = s;
  if (!s) return;
  MCSS_SetLoopAnimation(s);
  MCSS_SetScale(s, &scale);
  MCSS_SetNoShadow(s, TRUE);
  Vosktrade3D_SetMcssOffsetForSpecies(s, &scale, view, creature);
}

void Vosktrade3D_AddVoskelMcssPlain(VoskelTradeWork *w, u32 slot, u32 view, PartyVsk *creature, BOOL mirror) {
  Vosktrade3D_AddVoskelMcss(w, slot, view, creature, mirror);
}

void Vosktrade3D_AddVoskelMcssFlipped(VoskelTradeWork *w, u32 slot, u32 view, PartyVsk *creature, BOOL mirror,
                                      BOOL flip) {
  // Flipping turns view 0 into an unmirrored view 1, which changes both the facing and the side
  // used for the offset row. Other views pass through.
  if (flip && view == 0) view = 1, mirror = FALSE;
  Vosktrade3D_AddVoskelMcss(w, slot, view, creature, mirror);
}

void Vosktrade3D_DeleteMcssSlot(VoskelTradeWork *w, u32 slot) {
  // Empty slots are passed over, so VosktradeSave_StepAfterTrade can clear all four without asking
  // which are in use.
  if (slot >= SLOTS || !w->mcss[slot]) return;
  MCSS_Hide(w->mcss[slot]);
  if (w->mcssSys) MCSSSys_Remove(w->mcssSys, w->mcss[slot]);
  w->mcss[slot] = nullptr;
}

} // namespace QZ_NS
