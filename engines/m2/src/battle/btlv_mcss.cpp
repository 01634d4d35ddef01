// The battle's creature and trainer sprites. Slots are looked up by view
// position, never by index: a sprite added again lands in the first free
// slot whatever position it takes.
#include "m2/btlv_mcss.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "host/asset.h"

#include "m2/btl_main.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_effect_parts.h"
#include "m2/gauge.h"
#include "m2/heap.h"
#include "m2/tcb.h"
#include "m2/voskgra.h"
#include "m2/vosk_voice.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

// The single table covers view positions 0 and 1. The others start at position 2, so four double
// entries reach position 5 and six triple or rotation entries reach position 7.
enum : u32 {
  SINGLE = 2,
  DOUBLE = 4,
  TRIPLE = 6,
  TRAINERS = 6,
  SHADOWS = 48,
  IDLE_WAITS = 3,
  ROTATION_TARGETS = 12,
};

} // namespace

QZ_MACHDATA static VEC_Vec DEFAULT_POS_SINGLE[SINGLE] = {};
// Indexed by the view position itself, unlike the three creature tables below, which are read at
// position - 2.
QZ_ASSET(QZ_GAME_CODE, "btlv_mcss_DEFAULT_POS_SINGLE", DEFAULT_POS_SINGLE, "fx32*3")
QZ_MACHDATA static VEC_Vec DEFAULT_POS_DOUBLE[DOUBLE] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_mcss_DEFAULT_POS_DOUBLE", DEFAULT_POS_DOUBLE, "fx32*3")
QZ_MACHDATA static VEC_Vec DEFAULT_POS_TRIPLE[TRIPLE] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_mcss_DEFAULT_POS_TRIPLE", DEFAULT_POS_TRIPLE, "fx32*3")
QZ_MACHDATA static VEC_Vec DEFAULT_POS_ROTATION[TRIPLE] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_mcss_DEFAULT_POS_ROTATION", DEFAULT_POS_ROTATION, "fx32*3")
QZ_MACHDATA static VEC_Vec DEFAULT_POS_TRAINER[TRAINERS] = {};
// Indexed by view position less BTLV_MCSS_CREATURES, as trainers come after the creatures.
QZ_ASSET(QZ_GAME_CODE, "btlv_mcss_DEFAULT_POS_TRAINER", DEFAULT_POS_TRAINER, "fx32*3")
QZ_MACHDATA static FX_fx32 DEFAULT_SCALE_SINGLE[SINGLE] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_mcss_DEFAULT_SCALE_SINGLE", DEFAULT_SCALE_SINGLE, "fx32")
QZ_MACHDATA static FX_fx32 DEFAULT_SCALE_DOUBLE[DOUBLE] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_mcss_DEFAULT_SCALE_DOUBLE", DEFAULT_SCALE_DOUBLE, "fx32")
QZ_MACHDATA static FX_fx32 DEFAULT_SCALE_TRIPLE[TRIPLE] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_mcss_DEFAULT_SCALE_TRIPLE", DEFAULT_SCALE_TRIPLE, "fx32")
QZ_MACHDATA static FX_fx32 DEFAULT_SCALE_ROTATION[TRIPLE] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_mcss_DEFAULT_SCALE_ROTATION", DEFAULT_SCALE_ROTATION, "fx32")
QZ_MACHDATA static FX_fx32 DEFAULT_SCALE_TRAINER[TRAINERS] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_mcss_DEFAULT_SCALE_TRAINER", DEFAULT_SCALE_TRAINER, "fx32")
QZ_MACHDATA static s32 CRY_PAN_TRIPLE[TRIPLE] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_mcss_CRY_PAN_TRIPLE", CRY_PAN_TRIPLE, "s32")
QZ_MACHDATA static s32 CRY_PAN_ROTATION[TRIPLE] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_mcss_CRY_PAN_ROTATION", CRY_PAN_ROTATION, "s32")
QZ_MACHDATA static s32 ROTATION_TARGET_POSITIONS[ROTATION_TARGETS] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_mcss_ROTATION_TARGET_POSITIONS", ROTATION_TARGET_POSITIONS, "s32")
QZ_MACHDATA static s32 CRY_PAN_SINGLE[SINGLE] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_mcss_CRY_PAN_SINGLE", CRY_PAN_SINGLE, "s32")
QZ_MACHDATA static s32 CRY_PAN_DOUBLE[DOUBLE] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_mcss_CRY_PAN_DOUBLE", CRY_PAN_DOUBLE, "s32")
QZ_MACHDATA static BtlvMcssShadow SPECIES_SHADOWS[SHADOWS] = {};
// The key packs the species with a side bit and a shown bit. The first match is taken, so a second
// entry for the same species and side would have no effect.
QZ_ASSET(QZ_GAME_CODE, "btlv_mcss_SPECIES_SHADOWS", SPECIES_SHADOWS, "u16,s16*3")
QZ_MACHDATA static u8 sIdleWaits[IDLE_WAITS] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_mcss_sIdleWaits", sIdleWaits, "u8")

namespace {

// The VSK values are parameter numbers for VoskParty_GetParam and the PERSONAL ones for the
// species data, so the two groups must not be mixed.
enum : u32 {
  VSK_PERSONALITY = 0,
  VSK_SPECIES = 5,
  VSK_FORM = 111,
  VSK_BALL = 152,
  VSK_HP = 160,
  VSK_MAX_HP = 161,
  VSK_RECORD_FLAG = 178,
  VSK_FAME_POINTS = 179,
  PERSONAL_NO_BOUNCE = 16,
  PERSONAL_WEIGHT = 38,
  FAMOUS_LEVEL = 3,
  CELL_DEPTH = 256,
  IDLE_COUNTDOWN = 3,
  OTHER_VIEW = 9,  // the member distance between a creature's front and back
  // Not a pitch but a request: BtlvMcss_PlayCry replaces it with one that depends on the HP
  // colour.
  CRY_DEFAULT_PITCH = 0x80000000u,
  SUBSTITUTE_PALETTE = 15032,
};

// Fixed point with 12 fraction bits, so 4096 is 1.0.
constexpr FX_fx32 ONE = 4096;
// 16.0 for sprites seen from the front and 32.0 for those seen from the back.
constexpr FX_fx32 FLAT_FRONT = 0x10000, FLAT_BACK = 0x20000;
// -0.25 and -0.375, used for a species without a shadow entry.
constexpr FX_fx32 NO_ENTRY_SHADOW_X = -1024, NO_ENTRY_SHADOW_Z = -1536;
constexpr u16 NO_ENTRY_SHADOW_ROTATION = 0xF800;
constexpr s32 YELLOW_CRY_PITCH = -2560;

// The substitute's members by side: character, cells, cell animation,
// multi-cells, multi-cell animation, extra data.
constexpr u32 SUBSTITUTE_FRONT = 15020, SUBSTITUTE_BACK = 15026;

// The sprite has to be tested as well as the position, because BtlvMcss_Remove leaves the old
// position in the slot.
s32 GetIndex(const BtlvMcss *m, u32 pos) {
  for (u32 i = 0; i < BTLV_MCSS_SLOTS; i++)
    if (m->slots[i].sprite && m->slots[i].viewPos == pos) return (s32)i;
  return -1;
}

// Accepts a null work, so callers can use m freely once they have a slot.
BtlvMcssSlot *Slot(BtlvMcss *m, u32 pos) {
  if (!m) return nullptr;
  const s32 i = GetIndex(m, pos);
  return i < 0 ? nullptr : &m->slots[i];
}

// The position is only checked for range, not for being taken. Remove a sprite before adding
// another at its position, since GetIndex finds just the lower of two slots that share one.
BtlvMcssSlot *FreeSlot(BtlvMcss *m, u32 pos) {
  if (!m || pos > BTLV_MCSS_POS_MAX) return nullptr;
  for (BtlvMcssSlot &s : m->slots)
    if (!s.sprite) return &s;
  return nullptr;
}

// Creature tables by the style flags: 2-5 double unless triple or rotation,
// 6-7 triple unless rotation.
template <typename T> const T *ByStyle(u8 flags, u32 pos, T *single, T *doubles, T *triple, T *rotation) {
  // The caller must have ruled out trainers. The rotation flag is tested before the triple one,
  // and positions 6 and 7 use the triple table even without a flag, as the double table ends at 5.
  // Position 3 in a double battle reads doubles[1].
  if (pos < 2) return &single[pos];
  if (flags & BTLV_MCSS_STYLE_ROTATION) return &rotation[pos - 2];
  if (flags & BTLV_MCSS_STYLE_TRIPLE || pos >= 6) return &triple[pos - 2];
  return &doubles[pos - 2];
}

// Single and double need no flag: the position alone tells them apart in ByStyle.
u8 StyleFlags(s32 style) {
  if (style == 2) return BTLV_MCSS_STYLE_TRIPLE;
  if (style == 3) return BTLV_MCSS_STYLE_ROTATION;
  return 0;
}

void GetDefaultPosImpl(VEC_Vec *out, u32 pos, u8 flags) {
  *out = {0, 0, 0};
  // The output is already zeroed, so a position out of range gives the origin.
  if (pos > BTLV_MCSS_POS_MAX) return;
  if (pos >= BTLV_MCSS_CREATURES) {
    *out = DEFAULT_POS_TRAINER[pos - BTLV_MCSS_CREATURES];
    return;
  }
  *out = *ByStyle(flags, pos, DEFAULT_POS_SINGLE, DEFAULT_POS_DOUBLE, DEFAULT_POS_TRIPLE, DEFAULT_POS_ROTATION);
}

// The flat scale ignores the battle style: 16.0 for trainers and odd positions, 32.0 for even
// creature positions. Otherwise the tables decide, and a position out of range gives 1.0.
FX_fx32 GetDefaultScaleImpl(u8 flags, u32 pos, BOOL flat) {
  if (pos > BTLV_MCSS_POS_MAX) return ONE;
  if (flat) return pos >= BTLV_MCSS_CREATURES || (pos & 1) ? FLAT_FRONT : FLAT_BACK;
  if (pos >= BTLV_MCSS_CREATURES) return DEFAULT_SCALE_TRAINER[pos - BTLV_MCSS_CREATURES];
  return *ByStyle(flags, pos, DEFAULT_SCALE_SINGLE, DEFAULT_SCALE_DOUBLE, DEFAULT_SCALE_TRIPLE,
                  DEFAULT_SCALE_ROTATION);
}

void UpdateScale(BtlvMcss *m, BtlvMcssSlot *s) {
  const u32 pos = s->viewPos;
  const FX_fx32 k = FX_Mul(GetDefaultScaleImpl(m->styleFlags, pos, (s->state & BTLV_MCSS_STATE_FLAT) != 0),
                           m->sideScale[pos & 1]);
  const VEC_Vec scale = {k, k, ONE};
  MCSS_SetScale(s->sprite, &scale);
  // The shadow takes the table's scale whatever the flat state or the side scale says.
  const FX_fx32 t = GetDefaultScaleImpl(m->styleFlags, pos, FALSE);
  const VEC_Vec shadow = {t, t, ONE};
  MCSS_SetShadowScale(s->sprite, &shadow);
}

// The setting for sprites yet to be added. Each slot keeps its own copy from the time it was
// filled.
BOOL Shadows(const BtlvMcss *m) { return (m->styleFlags & BTLV_MCSS_STYLE_SHADOWS) != 0; }

// The first entry of the species and side, or none.
const BtlvMcssShadow *GetShadowOffset(u32 species, u32 side) {
  for (const BtlvMcssShadow &e : SPECIES_SHADOWS)
    if ((e.key & BTLV_MCSS_SHADOW_SPECIES) == species && ((e.key & BTLV_MCSS_SHADOW_SIDE) != 0) == (side != 0))
      return &e;
  return nullptr;
}

void SetShadow(BtlvMcssSlot *s) {
  const BtlvMcssShadow *e = GetShadowOffset(s->species, s->viewPos & 1);
  // A species without an entry still has a shadow, at the default offset. An entry without the
  // shown bit makes it fully transparent instead.
  const bool shown = !e || (e->key & BTLV_MCSS_SHADOW_SHOWN);
  if (shown) {
    const VEC_Vec offset = e ? VEC_Vec{e->x, 0, e->z} : VEC_Vec{NO_ENTRY_SHADOW_X, 0, NO_ENTRY_SHADOW_Z};
    MCSS_SetShadowOffset(s->sprite, &offset);
    MCSS_SetShadowRotZ(s->sprite, e ? (u16)e->rotation : NO_ENTRY_SHADOW_ROTATION);
  } else {
    MCSS_SetShadowAlpha(s->sprite, 0);
  }
  // Shadows switched off hide every shadow.
  MCSS_SetNoShadow(s->sprite, !(s->state & BTLV_MCSS_STATE_SHADOWS));
}

// This callback receives the slot's index, while OnSetAnimationEnd receives a pointer to the slot.
// Value and function must be changed as a pair.
void InstallAnimationEnd(BtlvMcss *m, BtlvMcssSlot *s) {
  MCSS_SetAnimationEndCallback(s->sprite, (uintptr_t)(s - m->slots), BtlvMcss_OnAnimationEnd);
}

// The value is the slot's address as passed by BtlvMcss_WatchAnimationEnd.
void OnSetAnimationEnd(uintptr_t slot, u32) { ((BtlvMcssSlot *)slot)->animationWatched = 0; }

u32 Param(PartyVsk *data, u32 parameter) { return VoskParty_GetParam(data, parameter, nullptr); }

u16 HpColour(PartyVsk *data) { return HPGauge_GetColor(Param(data, VSK_HP), Param(data, VSK_MAX_HP)); }

// Trainers have no table and get a pan of 0.
s32 CryPan(const BtlvMcss *m, u32 pos) {
  if (pos >= BTLV_MCSS_CREATURES) return 0;
  return *ByStyle(m->styleFlags, pos, CRY_PAN_SINGLE, CRY_PAN_DOUBLE, CRY_PAN_TRIPLE, CRY_PAN_ROTATION);
}

// The callback is set on the shared system, so it has to be given this creature's personality
// right before its files load.
void Reload(BtlvMcss *m, BtlvMcssSlot *s, const MCSSLoadInfo *info) {
  MCSSSys_SetTorofeLoadCallback(m->sys, s->personality);
  MCSS_Reload(m->sys, s->sprite, info);
}

} // namespace

// ---------------------------------------------------------------- life cycle

BtlvMcss *BtlvMcss_Create(s32 style, QJL_TCBMgr *tasks, HeapID heap) {
  // Every slot has to start with a null sprite, as that is what marks it free.
  BtlvMcss *m = (BtlvMcss *)QJL_HeapAlloc(heap, sizeof(BtlvMcss), TRUE);
  m->tasks = tasks;
  m->heap = heap;
  m->sys = MCSSSys_Create(BTLV_MCSS_SLOTS, heap);
  MCSSSys_SetCellDepth(m->sys, CELL_DEPTH);
  MCSSSys_SetOrthoNear(m->sys, TRUE);
  // New sprites start flat, in line with the orthographic setting above, until
  // BtlvMcss_ClearFlatAll.
  m->flatAll = 1;
  m->sideScale[0] = m->sideScale[1] = ONE;
  m->styleFlags = StyleFlags(style);
  // Zero is a real view position, so an unused slot gets a value that names none.
  for (BtlvMcssSlot &s : m->slots) s.viewPos = BTLV_MCSS_NO_POS;
  return m;
}

void BtlvMcss_Delete(BtlvMcss *m) {
  if (!m) return;
  // Going through BtlvMcss_Remove also frees each slot's task and its work. The sprites belong to
  // the system, so this comes before the system is freed.
  for (u32 pos = 0; pos <= BTLV_MCSS_POS_MAX; pos++) BtlvMcss_Remove(m, pos);
  MCSSSys_Free(m->sys);
  QJL_HeapFree(m);
}

BOOL BtlvMcss_Exists(BtlvMcss *m, u32 pos) { return Slot(m, pos) != nullptr; }

// Does two things: fills the load info and sets the shared load callback to this creature's
// personality. The load should follow before another creature is prepared, or the callback is
// replaced.
void BtlvMcss_SetupVoskelLoadInfo(BtlvMcss *m, MCSSLoadInfo *info, u32 pos, PartyVsk *data) {
  // The player's side shows the back.
  SetupVoskelLoaderByPartyVsk(data, info, (pos & 1) ? 0 : 1);
  MCSSSys_SetTorofeLoadCallback(m->sys, Param(data, VSK_PERSONALITY));
}

void BtlvMcss_AddVoskel(BtlvMcss *m, PartyVsk *data, u32 pos) {
  BtlvMcssSlot *s = FreeSlot(m, pos);
  if (!s || !data) return;
  // Remove leaves flags and state in the slot, so the last creature's marks are cleared before the
  // slot is used again.
  s->flags = 0;
  s->state &= (u16) ~(BTLV_MCSS_STATE_BLINK_LOCK | BTLV_MCSS_STATE_STATUS_LOOK | BTLV_MCSS_STATE_WAS_HIDDEN |
                      BTLV_MCSS_STATE_FLAT | BTLV_MCSS_STATE_SHADOWS);
  // The slot takes the mode in force now; BtlvMcss_SetFlat and BtlvMcss_ClearFlat can change it
  // for one sprite later.
  if (m->flatAll) s->state |= BTLV_MCSS_STATE_FLAT;
  if (Shadows(m)) s->state |= BTLV_MCSS_STATE_SHADOWS;
  // Written while the sprite is still null, so lookups do not find the slot until the sprite has
  // been added.
  s->viewPos = pos;
  s->personality = Param(data, VSK_PERSONALITY);
  s->ball = Param(data, VSK_BALL);
  if (VoskParty_IsRare(data)) s->flags |= BTLV_MCSS_FLAG_RARE;
  if (Param(data, VSK_RECORD_FLAG) == 1) s->flags |= BTLV_MCSS_FLAG_RECORD_178;
  // The level must be above 3, so 4 is the first that counts.
  if (QVL_GetVoskstarFameLevel(Param(data, VSK_FAME_POINTS)) > FAMOUS_LEVEL) s->flags |= BTLV_MCSS_FLAG_FAMOUS;
  BtlvMcss_SetupVoskelLoadInfo(m, &s->loadInfo, pos, data);
  VEC_Vec at;
  GetDefaultPosImpl(&at, pos, m->styleFlags);
  s->sprite = MCSSSys_Add(m->sys, at.x, at.y, at.z, &s->loadInfo);
  if (!s->sprite) return;  // damaged files: the slot stays free
  // Looks the slot up by position, so it works only once the sprite is set.
  BtlvMcss_SetReverse(m, pos, TRUE);
  s->species = Param(data, VSK_SPECIES);
  s->form = Param(data, VSK_FORM);
  s->weight = (u16)QVL_PersonalGetParamSingle(s->species, s->form, PERSONAL_WEIGHT);
  s->hpColour = HpColour(data);
  SetShadow(s);
  // The idle field is emptied before the countdown of 3 goes in, so a value left from earlier does
  // not mix with it.
  s->state = (u16)((s->state & ~BTLV_MCSS_STATE_IDLE_MASK) | IDLE_COUNTDOWN << BTLV_MCSS_STATE_IDLE_SHIFT);
  // Needs the position and the flat bit set above.
  UpdateScale(m, s);
  InstallAnimationEnd(m, s);
}

void BtlvMcss_AddTrainer(BtlvMcss *m, u32 trainerType, u32 pos) {
  BtlvMcssSlot *s = FreeSlot(m, pos);
  if (!s) return;
  s->state |= BTLV_MCSS_STATE_FLAT;  // a trainer always takes the flat scale
  s->viewPos = pos;
  // The bit is written both ways because the slot may still carry the state of an earlier sprite.
  if (Shadows(m)) s->state |= BTLV_MCSS_STATE_SHADOWS;
  else s->state &= (u16)~BTLV_MCSS_STATE_SHADOWS;
  GetTrainerSpriteResIDs(trainerType, &s->loadInfo, (pos & 1) ? 0 : 1);
  s->loadInfo.loadToBack = 1;
  VEC_Vec at;
  GetDefaultPosImpl(&at, pos, m->styleFlags);
  s->sprite = MCSSSys_Add(m->sys, at.x, at.y, at.z, &s->loadInfo);
  // The sprite is still null here, so the slot counts as free again.
  if (!s->sprite) return;
  UpdateScale(m, s);
  MCSS_SetNoShadow(s->sprite, !Shadows(m));
}

void BtlvMcss_Remove(BtlvMcss *m, u32 pos) {
  BtlvMcssSlot *s = Slot(m, pos);
  if (!s) return;
  MCSSSys_Remove(m->sys, s->sprite);
  // From here on the slot is free: FreeSlot and GetIndex go by this pointer alone.
  s->sprite = nullptr;
  if (s->task) {
    // The work is reached through the task, so it is freed before the task is removed.
    if (void *work = QJL_TCBGetData(s->task)) QJL_HeapFree(work);
    QJL_TCBRemove(s->task);
    s->task = nullptr;
  }
}

void BtlvMcss_Draw(BtlvMcss *m) {
  if (m) MCSSSys_Draw(m->sys);
}

// ---------------------------------------------------------------- places and scales

void BtlvMcss_SetShadows(BtlvMcss *m, BOOL flag) {
  // Sprites already added keep the setting stored in their slot; this reaches only those added
  // later.
  if (!m) return;
  if (flag) m->styleFlags |= BTLV_MCSS_STYLE_SHADOWS;
  else m->styleFlags &= (u8)~BTLV_MCSS_STYLE_SHADOWS;
}

void BtlvMcss_SetShadowVanish(BtlvMcss *m, u32 pos, BOOL noShadow) {
  // Asking for the shadow back has an effect only if the slot was filled while shadows were on.
  if (BtlvMcssSlot *s = Slot(m, pos)) MCSS_SetNoShadow(s->sprite, noShadow || !(s->state & BTLV_MCSS_STATE_SHADOWS));
}

// Just stores the factors. Sprites on screen change size at their next UpdateScale, for example
// through BtlvMcss_SetFlatAll.
void BtlvMcss_SetSideScale(BtlvMcss *m, FX_fx32 side0, FX_fx32 side1) {
  if (!m) return;
  m->sideScale[0] = side0;
  m->sideScale[1] = side1;
}

void BtlvMcss_SetPosition(BtlvMcss *m, u32 pos, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  if (BtlvMcssSlot *s = Slot(m, pos)) {
    const VEC_Vec at = {x, y, z};
    MCSS_SetPosition(s->sprite, &at);
  }
}

// Without a work the style flags count as 0, so positions 2 to 5 come from the double table.
void BtlvMcss_GetDefaultPos(BtlvMcss *m, VEC_Vec *out, u32 pos) { GetDefaultPosImpl(out, pos, m ? m->styleFlags : 0); }

// For callers that have a style but no work. Trainer positions give the origin here, unlike
// BtlvMcss_GetDefaultPos, which reads their table.
void BtlvMcss_GetDefaultPosForStyle(VEC_Vec *out, u32 pos, s32 style) {
  if (pos >= BTLV_MCSS_CREATURES) {
    *out = {0, 0, 0};
    return;
  }
  GetDefaultPosImpl(out, pos, StyleFlags(style));
}

FX_fx32 BtlvMcss_GetDefaultScale(BtlvMcss *m, u32 pos, BOOL flat) {
  return GetDefaultScaleImpl(m ? m->styleFlags : 0, pos, flat);
}

void BtlvMcss_SetFlat(BtlvMcss *m, u32 pos) {
  BtlvMcssSlot *s = Slot(m, pos);
  if (!s) return;
  // The bit is set before UpdateScale, which reads it to choose between the flat and the table
  // scale.
  s->state |= BTLV_MCSS_STATE_FLAT;
  MCSS_EnableOrtho(s->sprite);
  UpdateScale(m, s);
}

void BtlvMcss_ClearFlat(BtlvMcss *m, u32 pos) {
  BtlvMcssSlot *s = Slot(m, pos);
  if (!s) return;
  s->state &= (u16)~BTLV_MCSS_STATE_FLAT;
  MCSS_DisableOrtho(s->sprite);
  UpdateScale(m, s);
}

// Changes the mode at three levels: the system, the default for sprites added later, and each
// sprite present. Trainers are included, so clearing takes the flat scale from them too.
static void SetFlatAllTo(BtlvMcss *m, bool flat) {
  if (!m) return;
  if (flat) MCSSSys_EnableOrtho(m->sys);
  else MCSSSys_DisableOrtho(m->sys);
  m->flatAll = flat ? 1 : 0;
  for (u32 pos = 0; pos <= BTLV_MCSS_POS_MAX; pos++) {
    BtlvMcssSlot *s = Slot(m, pos);
    if (!s) continue;
    if (flat) s->state |= BTLV_MCSS_STATE_FLAT;
    else s->state &= (u16)~BTLV_MCSS_STATE_FLAT;
    UpdateScale(m, s);
  }
}

void BtlvMcss_SetFlatAll(BtlvMcss *m) { SetFlatAllTo(m, true); }
void BtlvMcss_ClearFlatAll(BtlvMcss *m) { SetFlatAllTo(m, false); }

// Mirrors the listed positions of styles 1 and 2 and turns mirroring off for the rest. The flag
// has to be exactly 1; another nonzero value un-mirrors.
void BtlvMcss_SetReverse(BtlvMcss *m, u32 pos, BOOL flag) {
  BtlvMcssSlot *s = Slot(m, pos);
  if (!s) return;
  const s32 style = BtlvEffect_GetBattleStyle();
  const bool mirrored = flag == 1 && ((style == 1 && (pos == 3 || pos == 4)) ||
                                      (style == 2 && (pos == 2 || pos == 5 || pos == 6)));
  MCSS_SetReverse(s->sprite, mirrored);
}

// ---------------------------------------------------------------- hiding

u32 BtlvMcss_GetVanish(BtlvMcss *m, u32 pos) {
  const BtlvMcssSlot *s = Slot(m, pos);
  return s && MCSS_IsHidden(s->sprite) ? 1 : 0;
}

void BtlvMcss_SetVanish(BtlvMcss *m, u32 pos, u32 mode) {
  BtlvMcssSlot *s = Slot(m, pos);
  if (!s) return;
  switch (mode) {
  case BTLV_MCSS_SHOW: MCSS_Show(s->sprite); break;
  case BTLV_MCSS_HIDE: MCSS_Hide(s->sprite); break;
  case BTLV_MCSS_TOGGLE: MCSS_ToggleHidden(s->sprite); break;
  case BTLV_MCSS_HIDE_REMEMBER:
    // Notes that the sprite was hidden already, so that the matching show does not reveal it.
    if (MCSS_IsHidden(s->sprite)) s->state |= BTLV_MCSS_STATE_WAS_HIDDEN;
    MCSS_Hide(s->sprite);
    break;
  case BTLV_MCSS_SHOW_REMEMBERED:
    // The mark is used up instead of showing the sprite. Hidden, then HIDE_REMEMBER, then
    // SHOW_REMEMBERED leaves it hidden; one that was visible at the start comes back.
    if (s->state & BTLV_MCSS_STATE_WAS_HIDDEN) s->state &= (u16)~BTLV_MCSS_STATE_WAS_HIDDEN;
    else MCSS_Show(s->sprite);
    break;
  default: break;
  }
}

// Uses a bit of its own, so a save can span a remembered hide without disturbing its mark.
// Trainers are not saved.
void BtlvMcss_SaveVanish(BtlvMcss *m) {
  for (u32 pos = 0; pos < BTLV_MCSS_CREATURES; pos++) {
    BtlvMcssSlot *s = Slot(m, pos);
    if (!s) continue;
    if (MCSS_IsHidden(s->sprite)) s->state |= BTLV_MCSS_STATE_SAVED_HIDDEN;
    else s->state &= (u16)~BTLV_MCSS_STATE_SAVED_HIDDEN;
  }
}

void BtlvMcss_RestoreVanish(BtlvMcss *m) {
  for (u32 pos = 0; pos < BTLV_MCSS_CREATURES; pos++) {
    BtlvMcssSlot *s = Slot(m, pos);
    if (!s) continue;
    BtlvMcss_SetVanish(m, pos, (s->state & BTLV_MCSS_STATE_SAVED_HIDDEN) ? BTLV_MCSS_HIDE : BTLV_MCSS_SHOW);
    // A mark left from an unfinished hide would make the next remembered show do nothing.
    s->state &= (u16)~BTLV_MCSS_STATE_WAS_HIDDEN;
  }
}

// ---------------------------------------------------------------- animation and colour

void BtlvMcss_SetAnimPause(BtlvMcss *m, u32 pos, u32 mode) {
  BtlvMcssSlot *s = Slot(m, pos);
  if (!s) return;
  switch (mode) {
  case 1: MCSS_PauseAnimation(s->sprite); break;
  case 2: MCSS_FreezeAnimation(s->sprite); break;
  case 3: MCSS_UnfreezeAnimation(s->sprite); break;
  // Every mode outside 1 to 3 resumes, 0 included.
  default: MCSS_ResumeAnimation(s->sprite); break;
  }
}

void BtlvMcss_SetAnimSpeed(BtlvMcss *m, u32 pos, FX_fx32 speed) {
  if (BtlvMcssSlot *s = Slot(m, pos)) MCSS_SetAnimSpeed(s->sprite, speed);
}

// FALSE when the position is empty or the sprite has no such sequence; the current animation then
// goes on.
BOOL BtlvMcss_SetAnimation(BtlvMcss *m, u32 pos, u32 animation) {
  BtlvMcssSlot *s = Slot(m, pos);
  if (!s || animation >= MCSS_GetSequenceCount(s->sprite)) return FALSE;
  MCSS_SetAnimation(s->sprite, (u16)animation);
  // OnSetAnimationEnd drops this mark, once BtlvMcss_WatchAnimationEnd has installed it. Until
  // then BtlvMcss_IsAnimationSet goes on reporting 1.
  s->animationWatched = 1;
  return TRUE;
}

void BtlvMcss_WatchAnimationEnd(BtlvMcss *m, u32 pos) {
  // Passes the slot itself, not its index, as OnSetAnimationEnd expects.
  if (BtlvMcssSlot *s = Slot(m, pos)) MCSS_SetAnimationEndCallback(s->sprite, (uintptr_t)s, OnSetAnimationEnd);
}

u32 BtlvMcss_IsAnimationSet(BtlvMcss *m, u32 pos) {
  const BtlvMcssSlot *s = Slot(m, pos);
  return s ? s->animationWatched : 0;
}

void BtlvMcss_StartPaletteFade(BtlvMcss *m, u32 pos, u8 start, u8 end, s8 wait, u16 colour) {
  BtlvMcssSlot *s = Slot(m, pos);
  if (!s) return;
  MCSS_StartFade(s->sprite, start, end, wait, colour);
  // BtlvMcss_IsBusy does not look at this bit; it asks the sprite whether it is fading.
  s->state |= BTLV_MCSS_STATE_FADE_STARTED;
}

u32 BtlvMcss_PlayCry(BtlvMcss *m, u32 pos, s32 pitch, s32 volume, s32 option1, s32 option2, s32 option3) {
  BtlvMcssSlot *s = Slot(m, pos);
  if (!s) return 0;
  const s32 pan = CryPan(m, pos);
  VoskChatterInfo recorded{};
  const VoskChatterInfo *info = nullptr;
  if (BtlMainWork *main = BtlvEffect_GetMainModule()) {
    // A recorded chatter is passed on only when there is a main module and it has one for this
    // position. The pointer refers to a local, so it is good for this call alone.
    if (GetViewPosChatter(main, pos, &recorded.chatter)) info = &recorded;
  }
  const BOOL mode = option1 != 0 || option2 != 0;
  // The default becomes -2560 while the HP colour is yellow and 0 for any other colour. A pitch
  // given by the caller passes unchanged.
  if ((u32)pitch == CRY_DEFAULT_PITCH) pitch = s->hpColour == HP_COLOR_YELLOW ? YELLOW_CRY_PITCH : 0;
  const u32 cry = VoskVoice_Play(s->species, s->form, (u8)pan, mode, (s8)option1, option2, option3 != 0, info);
  // Volume and speed are applied through the handle, so the cry has to be started first.
  VoskVoice_AdjustVolume(cry, (s8)volume);
  VoskVoice_AdjustSpeed(cry, pitch);
  return cry;
}

// ---------------------------------------------------------------- looks

void BtlvMcss_SetSubstitute(BtlvMcss *m, u32 pos, BOOL on, BOOL mark) {
  BtlvMcssSlot *s = Slot(m, pos);
  if (!s) return;
  if (on) {
    const u32 first = (pos & 1) ? SUBSTITUTE_FRONT : SUBSTITUTE_BACK;
    // The slot's own loadInfo is left untouched, which is what lets the other branch bring the
    // creature back. At an odd position the character file is 15020 and the cells 15021.
    const MCSSLoadInfo info = {GetVoskelGraphicsARCID(), first, SUBSTITUTE_PALETTE, first + 1, first + 2,
                               first + 3, first + 4, (s32)(first + 5), 0};
    MCSS_Reload(m->sys, s->sprite, &info);
    MCSS_ResetPalette(m->sys, s->sprite);
    // With mark the slot counts as having a substitute; without it just the picture changes. The
    // image flag below follows the picture in both cases.
    if (mark) s->flags |= BTLV_MCSS_FLAG_SUBSTITUTE;
    s->flags |= BTLV_MCSS_FLAG_SUBSTITUTE_IMAGE;
  } else {
    // Loads whatever loadInfo now holds, so a creature transformed in the meantime comes back in
    // its transformed look.
    Reload(m, s, &s->loadInfo);
    InstallAnimationEnd(m, s);
    if (mark) s->flags &= ~BTLV_MCSS_FLAG_SUBSTITUTE;
    s->flags &= ~BTLV_MCSS_FLAG_SUBSTITUTE_IMAGE;
  }
}

void BtlvMcss_Transform(BtlvMcss *m, u32 source, u32 target) {
  // Both sprites must be present, or nothing is changed.
  BtlvMcssSlot *from = Slot(m, source), *to = Slot(m, target);
  if (!from || !to) return;
  // The source's other view: its front seen from the back, or its back.
  const s32 shift = (from->viewPos & 1) ? (s32)OTHER_VIEW : -(s32)OTHER_VIEW;
  MCSSLoadInfo info = from->loadInfo;
  // The palette is left out, because both views share it.
  for (u32 *member : {&info.charFile, &info.cellFile, &info.animFile, &info.mcFile, &info.mcAnimFile})
    *member = (u32)((s32)*member + shift);
  info.quadFile += shift;
  // Kept in the slot, so a later return from the substitute loads this look and not the earlier
  // one.
  to->loadInfo = info;
  to->species = from->species;
  to->form = from->form;
  to->personality = from->personality;
  to->weight = from->weight;
  to->hpColour = from->hpColour;
  MCSS_Reload(m->sys, to->sprite, &to->loadInfo);
}

void BtlvMcss_ReloadSprite(BtlvMcss *m, u32 pos, const MCSSLoadInfo *info) {
  BtlvMcssSlot *s = Slot(m, pos);
  if (!s || !info) return;
  // Copied into the slot before loading, so that a substitute taken off later returns to this
  // look.
  s->loadInfo = *info;
  Reload(m, s, &s->loadInfo);
}

// Replaces the slot's data but not the picture: no files are loaded here. The changed bit at the
// end lets BtlvMcss_CheckChanged report it.
void BtlvMcss_ChangeVoskel(BtlvMcss *m, u32 pos, PartyVsk *data) {
  BtlvMcssSlot *s = Slot(m, pos);
  if (!s || !data) return;
  s->species = Param(data, VSK_SPECIES);
  s->form = Param(data, VSK_FORM);
  s->weight = (u16)QVL_PersonalGetParamSingle(s->species, s->form, PERSONAL_WEIGHT);
  s->personality = Param(data, VSK_PERSONALITY);
  s->ball = Param(data, VSK_BALL);
  s->hpColour = HpColour(data);
  // Set, never cleared: the look stays rare once shown so.
  if (VoskParty_IsRare(data)) s->flags |= BTLV_MCSS_FLAG_RARE;
  if (Param(data, VSK_RECORD_FLAG) == 1) s->flags |= BTLV_MCSS_FLAG_RECORD_178;
  s->state |= BTLV_MCSS_STATE_CHANGED;
}

// Reading clears the bit, so each change is reported once and a second call returns FALSE.
BOOL BtlvMcss_CheckChanged(BtlvMcss *m, u32 pos) {
  BtlvMcssSlot *s = Slot(m, pos);
  if (!s) return FALSE;
  const BOOL changed = (s->state & BTLV_MCSS_STATE_CHANGED) != 0;
  s->state &= (u16)~BTLV_MCSS_STATE_CHANGED;
  return changed;
}

// ---------------------------------------------------------------- places

void BtlvMcss_SwapPositions(BtlvMcss *m, u32 a, u32 b) {
  // Both slots are found before any position changes. Either may be empty, in which case the one
  // sprite simply moves over.
  BtlvMcssSlot *sa = Slot(m, a), *sb = Slot(m, b);
  const struct {
    BtlvMcssSlot *slot;
    u32 own, other;
  } sides[2] = {{sa, a, b}, {sb, b, a}};
  for (const auto &side : sides) {
    if (!side.slot) continue;
    VEC_Vec at;
    // The place of the other position, in the present style: with a = 2 and b = 4, the sprite from
    // 2 goes to the home of 4.
    GetDefaultPosImpl(&at, side.other, m->styleFlags);
    MCSS_SetPosition(side.slot->sprite, &at);
    BtlvGauge_HideStatus(BtlvEffect_GetGauge(), side.own);
    // Undoes the hiding done by BtlvMcss_ResetPosition, now that the sprite is put in its new
    // place.
    if (side.slot->state & BTLV_MCSS_STATE_RESET_HIDDEN) {
      side.slot->state &= (u16)~BTLV_MCSS_STATE_RESET_HIDDEN;
      MCSS_Show(side.slot->sprite);
    }
  }
  // Written last and through the slot pointers: between the two lines both slots can hold the same
  // position, and a lookup would find the wrong one.
  if (sa) sa->viewPos = b;
  if (sb) sb->viewPos = a;
}

void BtlvMcss_ResetPosition(BtlvMcss *m, u32 pos) {
  BtlvMcssSlot *s = Slot(m, pos);
  if (!s) return;
  // Cleared first, so the bit afterwards tells whether this call hid the sprite.
  s->state &= (u16)~BTLV_MCSS_STATE_RESET_HIDDEN;
  VEC_Vec home, at, offset;
  GetDefaultPosImpl(&home, pos, m->styleFlags);
  MCSS_GetPosition(s->sprite, &at);
  MCSS_GetPositionOffset(s->sprite, &offset);
  // A sprite already at home and without an offset stays visible; only one that had to be moved is
  // hidden.
  if (at.x == home.x && at.y == home.y && at.z == home.z && offset.x == 0 && offset.y == 0 && offset.z == 0) return;
  // BtlvMcss_SwapPositions looks for this bit and shows the sprite again.
  s->state |= BTLV_MCSS_STATE_RESET_HIDDEN;
  MCSS_SetPosition(s->sprite, &home);
  const VEC_Vec zero = {0, 0, 0};
  MCSS_SetPositionOffset(s->sprite, &zero);
  MCSS_Hide(s->sprite);
}

// ---------------------------------------------------------------- queries

u32 BtlvMcss_GetFlags(BtlvMcss *m, u32 pos) {
  // BTLV_MCSS_NO_POS is answered with 0 directly, without a search for a slot that holds it.
  const BtlvMcssSlot *s = pos == BTLV_MCSS_NO_POS ? nullptr : Slot(m, pos);
  return s ? s->flags : 0;
}

u32 BtlvMcss_GetBall(BtlvMcss *m, u32 pos) {
  const BtlvMcssSlot *s = Slot(m, pos);
  return s ? s->ball : 0;
}

u32 BtlvMcss_GetWeight(BtlvMcss *m, u32 pos) {
  const BtlvMcssSlot *s = Slot(m, pos);
  return s ? s->weight : 0;
}

BOOL BtlvMcss_IsNoBounce(BtlvMcss *m, u32 pos) {
  const BtlvMcssSlot *s = Slot(m, pos);
  return s && QVL_PersonalGetParamSingle(s->species, s->form, PERSONAL_NO_BOUNCE) != 0;
}

u8 BtlvMcss_GetStopCellFlags(BtlvMcss *m, u32 pos) {
  const BtlvMcssSlot *s = Slot(m, pos);
  return s ? MCSSSys_GetStopCellFlags(s->sprite) : 0;
}

BOOL BtlvMcss_IsBusy(BtlvMcss *m, u32 pos) {
  const BtlvMcssSlot *s = Slot(m, pos);
  // An empty position is not busy, even while the sides are turning.
  if (!s) return FALSE;
  const u32 bit = BtlvEffect_PosBit(pos);
  // Each word of the array is a mask of positions, and one set bit is enough.
  for (u32 mask : m->busy)
    if (mask & bit) return TRUE;
  // Turning the sides concerns the whole field, so it makes each occupied position busy.
  return (m->styleFlags & BTLV_MCSS_STYLE_SIDE_TURNING) || MCSS_IsFading(s->sprite);
}

BOOL BtlvMcss_IsAnyBusy(BtlvMcss *m) {
  // Covers the creature positions only; a trainer's fade does not count.
  for (u32 pos = 0; pos < BTLV_MCSS_CREATURES; pos++)
    if (BtlvMcss_IsBusy(m, pos)) return TRUE;
  return FALSE;
}

} // namespace QZ_NS
