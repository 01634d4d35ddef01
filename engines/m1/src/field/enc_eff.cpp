// The encounter effect runner: which of the 37 effects a battle plays and
// with which music, and the effect's event, work area, draw hook and
// sub-overlays, kept by the field until the effect or the field ends.
#include "m1/enc_eff.h"

#include <cstdio>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m1/area_data.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/map_tile.h"
#include "m1/ovl.h"
#include "m1/trainer_data.h"
#include "m1/zone_data.h"

namespace QZ_NS {

// Chooses an encounter effect with its music, and runs it for the field. The two EventBattleCall
// functions turn species, trainer and ground into an effect index and a music number;
// EncEff_StartEvent takes such an index, loads the row's overlay, creates the effect's event and
// chains it after the parent. The EncEff object holds what the effect shares between its event and
// its drawing: the event's data, one work area, the draw hook and the loaded overlays. EncEff_Free
// releases the work area and the overlays before the object itself.
QZ_MACHDATA char enc_eff_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "enc_eff_sFileName", enc_eff_sFileName, "u8")

namespace {

// One create operation per cut-in id; the id goes to the cut-in event.
template <u32 Cutin>
GameEvent *CutinCreate(GSYS *gsys, Field *field, u32 param) {
  return EventEncountEffectCutin_Create(gsys, field, Cutin, param);
}

enum : u32 {
  BGM_WILD = 1128,
  BGM_WILD_STRONG = 1129,
  BGM_TRAINER = 1130,
  PARENT_ZONE_STRONG = 214,
  KIND_PHENOMENON = 1,
  KIND_FISHING = 4,
  TILE_CLASS_SWAMP = 28,
  TRAINER_PARAM_CLASS = 1,
  TRAINER_GROUP_ORDINARY = 11,  // and above
};

}  // namespace

// The function columns are the program's: 3D models (0, 1, 5, 6, 31, 35),
// captures (2, 36), grid captures (7, 8, 9), the rest cut-ins. The numbers
// come with the game's data.
QZ_MACHDATA EncEffEntry enc_eff_ENC_EFF_TABLE[ENC_EFF_COUNT] = {
    {EncEffModel_CreateModel7, EncEffModel_Render, 0, 0, 0},
    {EncEffModel_CreateModel9, EncEffModel_Render, 0, 0, 0},
    {EncEffRipple_CreateLight, EncEffRipple_ClearAndDraw, 0, 0, 0},
    {CutinCreate<24>, nullptr, 0, 0, 0},
    {CutinCreate<25>, nullptr, 0, 0, 0},
    {EncEffModel_CreateModel5, EncEffModel_Render, 0, 0, 0},
    {EncEffModel_CreateModel3, EncEffModel_Render, 0, 0, 0},
    {EncEffCells_Create, EncEffGrid_ClearAndDraw, 0, 0, 0},
    {EncEffSpread_Create, EncEffGrid_ClearAndDraw, 0, 0, 0},
    {EncEffColumns_Create, EncEffGrid_ClearAndDraw, 0, 0, 0},
    {CutinCreate<0>, nullptr, 0, 0, 0},
    {CutinCreate<1>, nullptr, 0, 0, 0},
    {CutinCreate<2>, nullptr, 0, 0, 0},
    {CutinCreate<3>, nullptr, 0, 0, 0},
    {CutinCreate<4>, nullptr, 0, 0, 0},
    {CutinCreate<5>, nullptr, 0, 0, 0},
    {CutinCreate<6>, nullptr, 0, 0, 0},
    {CutinCreate<7>, nullptr, 0, 0, 0},
    {CutinCreate<8>, nullptr, 0, 0, 0},
    {CutinCreate<9>, nullptr, 0, 0, 0},
    {CutinCreate<10>, nullptr, 0, 0, 0},
    {CutinCreate<11>, nullptr, 0, 0, 0},
    {CutinCreate<12>, nullptr, 0, 0, 0},
    {CutinCreate<13>, nullptr, 0, 0, 0},
    {CutinCreate<14>, nullptr, 0, 0, 0},
    {CutinCreate<15>, nullptr, 0, 0, 0},
    {CutinCreate<16>, nullptr, 0, 0, 0},
    {CutinCreate<17>, nullptr, 0, 0, 0},
    {CutinCreate<18>, nullptr, 0, 0, 0},
    {CutinCreate<19>, nullptr, 0, 0, 0},
    {CutinCreate<20>, nullptr, 0, 0, 0},
    {EncEffModel_CreateModel1, EncEffModel_Render, 0, 0, 0},
    {CutinCreate<21>, nullptr, 0, 0, 0},
    {CutinCreate<22>, nullptr, 0, 0, 0},
    {CutinCreate<23>, nullptr, 0, 0, 0},
    {EncEffModel_CreateKlyvia, EncEffModel_Render, 0, 0, 0},
    {EncEffRipple_CreateDark, EncEffRipple_ClearAndDraw, 0, 0, 0},
};
QZ_ASSET(QZ_GAME_CODE, "enc_eff_ENC_EFF_TABLE", enc_eff_ENC_EFF_TABLE, "ptr*2,s32,u32*2")
QZ_MACHDATA u16 enc_eff_TRAINER_BGM[ENC_EFF_TRAINER_BGM_GROUPS];
QZ_ASSET(QZ_GAME_CODE, "enc_eff_TRAINER_BGM", enc_eff_TRAINER_BGM, "u16")
QZ_MACHDATA u8 enc_eff_TRAINER_ENC_EFF[ENC_EFF_TRAINER_SPECIALS];
QZ_ASSET(QZ_GAME_CODE, "enc_eff_TRAINER_ENC_EFF", enc_eff_TRAINER_ENC_EFF, "u8")

// ---------------------------------------------------------------- the runner

EncEff *EncEff_Create(HeapID heap, Field *field) {
  // Only the field is set here, so the code counts on the block starting with a zero overlay count
  // and null pointers.
  auto *eff = (EncEff *)QJL_HeapAllocate(heap, sizeof(EncEff), TRUE, enc_eff_sFileName, __LINE__);
  eff->field = field;
  return eff;
}

void EncEff_Free(EncEff *eff) {
  if (!eff) return;
  EncEff_FreeWorkArea(eff);
  EncEff_UnloadAllSubOverlays(eff);
  QJL_HeapFree(eff);
}

// Three ids are kept (the row's and the two capture overlays); a fourth
// would be left loaded for good, so it is not loaded.
void EncEff_LoadSubOvl(EncEff *eff, s32 overlay) {
  if (!eff) return;
  // The count is checked before loading, so each overlay that gets loaded has a slot from which it
  // is unloaded later.
  if (eff->overlayCount >= (s32)ENC_EFF_SUB_OVERLAYS) {
    std::fprintf(stderr, "qzport: encounter effect overlay %d refused: three are loaded\n", (int)overlay);
    return;
  }
  QJL_OvlLoad(overlay);
  eff->overlays[eff->overlayCount++] = overlay;
}

void EncEff_LoadCaptureGridSubOvls(EncEff *eff) {
  EncEff_LoadSubOvl(eff, ENC_EFF_CAPTURE_OVERLAY);
  EncEff_LoadSubOvl(eff, ENC_EFF_GRID_OVERLAY);
}

void EncEff_LoadCaptureSubOvl(EncEff *eff) { EncEff_LoadSubOvl(eff, ENC_EFF_CAPTURE_OVERLAY); }

// Unloads in the reverse of the loading order and leaves the count at 0, so a second call does
// nothing. An id of 0 is dropped without an unload.
void EncEff_UnloadAllSubOverlays(EncEff *eff) {
  if (!eff) return;
  while (eff->overlayCount > 0) {
    const s32 id = eff->overlays[--eff->overlayCount];
    if (id != 0) QJL_OvlUnload(id);
  }
}

void EncEff_StartEvent(EncEff *eff, GameEvent *parent, u32 index) {
  if (!eff || !parent) return;
  // An index outside the table falls back to row 0. This must come before the heap test, which
  // already reads the row.
  if (index >= ENC_EFF_COUNT) index = 0;
  // When the heap's largest free block is smaller than the row asks for, the low-memory effect
  // takes its place. The row is fetched after this, so overlay, event and draw hook all belong to
  // the replacement.
  if (QJL_HeapGetHighestAllocatableSize(ENC_EFF_HEAP) < enc_eff_ENC_EFF_TABLE[index].minHeapFree)
    index = ENC_EFF_LOW_MEMORY;
  const EncEffEntry &row = enc_eff_ENC_EFF_TABLE[index];
  // The overlay is loaded before row.create is called.
  if (row.overlay != ENC_EFF_NO_OVERLAY) EncEff_LoadSubOvl(eff, row.overlay);
  GameEvent *effect = row.create ? row.create(GameEvent_GetGameSystem(parent), eff->field, row.param) : nullptr;
  if (effect) GameEvent_ChainNext(parent, effect);
  // Points into the effect event's own data, so it is valid only as long as that event. It is null
  // when no event was created.
  eff->eventWork = effect ? GameEvent_GetData(effect) : nullptr;
  eff->render = row.render;
}

void *EncEff_GetEventData(EncEff *eff) { return eff ? eff->eventWork : nullptr; }

// One work area exists at a time: the previous one is freed first, and pointers to it become
// invalid.
void *EncEff_AllocWorkArea(EncEff *eff, u32 size, HeapID heap) {
  if (!eff) return nullptr;
  EncEff_FreeWorkArea(eff);
  eff->workArea = QJL_HeapAllocate(heap, size, TRUE, enc_eff_sFileName, __LINE__);
  return eff->workArea;
}

void *EncEff_GetWorkArea(EncEff *eff) { return eff ? eff->workArea : nullptr; }

void EncEff_FreeWorkArea(EncEff *eff) {
  if (!eff || !eff->workArea) return;
  QJL_HeapFree(eff->workArea);
  // Clearing the pointer lets EncEff_Free run after an earlier release without freeing the area
  // twice.
  eff->workArea = nullptr;
}

void EncEff_CallRenderFunc(EncEff *eff, u32 a, u32 b, u32 c) {
  // Cut-in rows have no draw hook, so a null render is a normal case here.
  if (eff && eff->render) eff->render(eff, a, b, c);
}

// ---------------------------------------------------------------- effect and music

namespace {

// TILE_NONE stands for a missing field or player; callers test for it before they ask for the
// tile's flags or class.
u32 TileUnder(Field *field) {
  FieldPlayer *player = field ? Field_GetPlayer(field) : nullptr;
  return player ? FieldPlayer_GetTileTypeUnder(player) : TILE_NONE;
}

BOOL OnWater(u32 tile) { return tile != TILE_NONE && (GetTileFlags(tile) & TILE_FLAG_WATER) != 0; }

BOOL OnSand(u32 tileClass) { return tileClass == 11 || tileClass == 12 || tileClass == 35; }

BOOL InStrongZone(Field *field) {
  return field && GetZoneParentZone(Field_GetPlayerStateZoneID(field)) == PARENT_ZONE_STRONG;
}

// The legendary and special species have their own effect and music.
BOOL SpeciesEnv(u32 species, u32 *effect, u16 *music) {
  // The outputs are written only for the listed species. On FALSE they are untouched and the
  // caller has to decide both.
  switch (species) {
    case 494: *music = 1144, *effect = 31; return TRUE;
    case 571: *music = 1129, *effect = 35; return TRUE;
    case 637: *music = 1128, *effect = 31; return TRUE;
    case 638: case 639: case 640: case 647: *music = 1144, *effect = 34; return TRUE;
    case 641: case 642: case 645: *music = 1143, *effect = 33; return TRUE;
    case 643: *music = 1140, *effect = 32; return TRUE;
    case 644: *music = 1141, *effect = 32; return TRUE;
    case 646: *music = 1142, *effect = 32; return TRUE;
    default: return FALSE;
  }
}

}  // namespace

// Decides in order of priority: a listed species, then kind 1, then kind 4, and last the tile
// under the player. A double battle in tall grass gives effect 1 with music 1129; a single one
// gives effect 0 with music 1128, or 1129 in the strong zone.
void EventBattleCall_DecideEnvWild(u32 species, u32 kind, BOOL isDouble, Field *field, u32 *effect, u16 *music) {
  if (SpeciesEnv(species, effect, music)) return;
  if (kind == KIND_PHENOMENON) {
    *music = BGM_WILD_STRONG, *effect = 31;
    return;
  }
  const BOOL strong = InStrongZone(field);
  if (kind == KIND_FISHING) {
    *effect = 2;
    *music = strong ? BGM_WILD_STRONG : BGM_WILD;
    return;
  }
  const u32 tile = TileUnder(field);
  // Without a tile the class is the invalid one, which is meant to match no ground below and so
  // end at effect 3.
  const u32 tileClass = tile == TILE_NONE ? (u32)TILE_CLASS_INVALID : GetTileClass(tile);
  BOOL grass = FALSE;
  // Water is tested before the tile's class, so a water tile gives effect 2 whatever its class is.
  if (OnWater(tile)) *effect = 2;
  else if (tile != TILE_NONE && MapTile_IsTallGrass(tileClass)) *effect = isDouble ? 1 : 0, grass = TRUE;
  else if (tileClass == TILE_CLASS_SWAMP) *effect = 0;
  else if (OnSand(tileClass)) *effect = 4;
  else *effect = 3;
  *music = strong || (grass && isDouble) ? BGM_WILD_STRONG : BGM_WILD;
}

void EventBattleCall_DecideEnvTrainer(u32 trainer, Field *field, u32 *effect, u16 *music) {
  // The trainer's class decides first. Groups below 11 take their music from a table, so that
  // table needs an entry for each of them; group 11 and above get music 1130 and an effect chosen
  // by the ground.
  const u32 trainerClass = TrainerData_GetParam(trainer, TRAINER_PARAM_CLASS);
  const u32 group = GetTrainerClassBGMGroupId(trainerClass);
  if (group < TRAINER_GROUP_ORDINARY) {
    *music = enc_eff_TRAINER_BGM[group];
    // A class with no special index (28) has no row: the first effect.
    const u32 special = GetTrainerClassSpecialId(trainerClass);
    *effect = special < ENC_EFF_TRAINER_SPECIALS ? enc_eff_TRAINER_ENC_EFF[special] : 0;
    return;
  }
  *music = BGM_TRAINER;
  const u32 tile = TileUnder(field);
  // Water gives 6 and sand gives 8. Elsewhere an exterior area gives 5 and the rest 7, which is
  // also the result when the field or its area data is missing.
  if (OnWater(tile)) *effect = 6;
  else if (tile != TILE_NONE && OnSand(GetTileClass(tile))) *effect = 8;
  else *effect = field && field->areaData && AreaData_IsExterior(field->areaData) ? 5 : 7;
}

}  // namespace QZ_NS
