// Items used outside battle: the field situation the checks judge, taken
// once; the table of each use kind's use from the bag, use from the
// registered button and check; the checks; and the uses from the bag that
// lead to the party menu or hand the field to the bicycle's task.
#include "f/field_item_use.h"

#include <cstring>

#include "base/machine_mem.h"

#include "f/bg_event.h"
#include "f/field_app_launchers.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/map_header.h"
#include "f/map_object.h"
#include "f/overworld_state.h"
#include "f/player_avatar.h"
#include "f/radar_chain.h"
#include "f/riruv_movement.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/start_menu_apps.h"
#include "f/system_flags.h"
#include "f/terrain_collision.h"
#include "f/tile_behavior.h"
#include "f/vars_flags.h"

namespace QZ_NS {

namespace {

struct ItemUseFuncs {
  ItemMenuUseFunc menu;
  ItemFieldUseFunc field;
  ItemCheckFunc check;
};

}  // namespace

QZ_MACHDATA static ItemUseFuncs sItemUseFuncs[ITEM_USE_KINDS] = {
    {nullptr, UseBagMessageItem, nullptr},
    {UseHealingItemFromMenu, nullptr, nullptr},
    {UseTownMapFromMenu, UseTownMapInField, nullptr},
    {UseExplorerKitFromMenu, UseExplorerKitInField, CanUseExplorerKit},
    {UseBicycleFromMenu, UseBicycleInField, CanUseBicycle},
    {UseJournalFromMenu, UseJournalInField, nullptr},
    {UseTMHMFromMenu, nullptr, nullptr},
    {UseMailFromMenu, nullptr, nullptr},
    {UseBerryFromMenu, nullptr, CanUseBerry},
    {UseSkaskandCaseFromMenu, UseSkaskandCaseInField, nullptr},
    {UseKibletFromMenu, UseKibletInField, nullptr},
    {UseVoskRadarFromMenu, UseVoskRadarInField, CanUseVoskRadar},
    {UseMistrelleFromMenu, UseMistrelleInField, CanUseMistrelle},
    {UseMulchFromMenu, nullptr, CanUseMulch},
    {UseHoneyFromMenu, nullptr, nullptr},
    {UseZoDevuveFromMenu, UseZoDevuveInField, CanUseZoDevuve},
    {UseOldRodFromMenu, UseOldRodInField, CanUseFishingRod},
    {UseGoodRodFromMenu, UseGoodRodInField, CanUseFishingRod},
    {UseSuperRodFromMenu, UseSuperRodInField, CanUseFishingRod},
    {nullptr, UseBagMessageItem, nullptr},
    {UseEvoStoneFromMenu, nullptr, nullptr},
    {UseEscapeRopeFromMenu, nullptr, CanUseEscapeRope},
    {UseVadodAzeviFromMenu, UseVadodAzeviInField, CanUseVadodAzevi},
    {UseVsRecorderFromMenu, UseVsRecorderInField, nullptr},
    {UseSketreinFromMenu, UseSketreinInField, nullptr}};

namespace {

constexpr s32 CHECK_OK = 0, CHECK_NO_DISMOUNT = 1, CHECK_PARTNER = 2, CHECK_NO_FISHING = 3, CHECK_NOT_NOW = -1;
constexpr u32 MAP_RIRUV_FIRST = 573, MAP_RIRUV_LAST = 583;
constexpr u8 PARTY_MODE_ITEM = 5, PARTY_MODE_TMHM = 6, PARTY_MODE_EVO_STONE = 16;
constexpr u16 BERRY_PATCH_EMPTY = 1, BERRY_PATCH_MULCH = 2, BERRY_PATCH_GROWING = 4;

// The party menu over the start menu for the item and the bag's creature.
void PartyMenuForItem(ItemMenuUseContext *m, u8 mode, BOOL withTV, BOOL withFieldSystem, u16 move) {
  FieldSystem *fs = FieldTask_GetFieldSystem(m->task);
  StartMenu *menu = (StartMenu *)FieldTask_GetEnv(m->task);
  PartyMenuArgs *args = PartyMenu_New(HEAP_FIELD, fs, 0, mode);
  if (withTV) args->tvBroadcast = SaveData_GetTVBroadcast(fs->saveData);
  args->fieldMoveContext = &menu->fieldMoveContext;
  if (!withFieldSystem) args->fieldSystem = nullptr;
  args->item = m->item;
  args->slot = m->slot;
  args->move = move;
  FieldSystem_StartChildProcess(fs, &gPartyMenuAppTemplate, args);
  menu->taskData = args;
  StartMenu_SetCallback(menu, StartMenu_ExitPartyMenu);
}

// The start menu hands the field to the task once the field map is back.
void HandOver(ItemMenuUseContext *m, FieldTaskFunc next, void *env) {
  FieldSystem *fs = FieldTask_GetFieldSystem(m->task);
  StartMenu *menu = (StartMenu *)FieldTask_GetEnv(m->task);
  FieldSystem_StartFieldMap(fs);
  menu->callback = next;
  menu->taskData = env;
  menu->state = START_MENU_STATE_FADE_IN_HAND_OVER;
}

// The radar's use keeps its state in a word at the end of the field heap.
u32 *NewRadarState() {
  u32 *state = (u32 *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(u32));
  *state = 0;
  return state;
}

BOOL OnBridge(u32 behavior) { return TileBehavior_IsBridge(behavior) || TileBehavior_IsBridgeStart(behavior); }

}  // namespace

void *ItemUseFunction_Get(u32 column, u32 kind) {
  if (kind >= ITEM_USE_KINDS) return nullptr;
  const ItemUseFuncs &row = sItemUseFuncs[kind];
  if (column == ITEM_USE_FUNC_MENU) return (void *)row.menu;
  if (column == ITEM_USE_FUNC_FIELD) return (void *)row.field;
  return (void *)row.check;
}

void ItemUseContext_Init(FieldSystem *fs, ItemUseContext *context) {
  std::memset(context, 0, sizeof *context);
  context->fieldSystem = fs;
  context->playerAvatar = fs->playerAvatar;
  context->mapId = fs->location ? (u32)fs->location->mapId : 0;
  context->partner = SystemFlag_CheckHasPartner(SaveData_GetVarsFlags(fs->saveData));
  PlayerAvatar *avatar = fs->playerAvatar;
  if (!avatar) return;
  context->avatarState = (u32)PlayerAvatar_GetPlayerState(avatar);
  if (PlayerAvatar_DistortionGravityChanged(avatar)) {
    context->currentTileBehavior = (u16)PlayerAvatar_GetDistortionCurrTileBehaviour(avatar);
    context->facingTileBehavior = (u16)PlayerAvatar_GetDistortionFacingTileBehaviour(avatar, PlayerAvatar_GetDistortionDir(avatar));
    return;
  }
  const s32 x = PlayerAvatar_GetXPos(avatar), z = PlayerAvatar_GetZPos(avatar);
  context->currentTileBehavior = TerrainCollisionManager_GetTileBehavior(fs, x, z);
  s32 fx = x, fz = z;
  switch (PlayerAvatar_GetFacingDir(avatar)) {
  case 0: fz--; break;
  case 1: fz++; break;
  case 2: fx--; break;
  case 3: fx++; break;
  default: break;
  }
  context->facingTileBehavior = TerrainCollisionManager_GetTileBehavior(fs, fx, fz);
  MapObject *front = nullptr;
  FieldSystem_FindTalkableObjectInFront(fs, &front);
  context->berryPatchFlags = BerryPatches_GetPatchFlags(fs, front);
}

BOOL BerryPatch_IsEmpty(const ItemUseContext *context) { return (context->berryPatchFlags & BERRY_PATCH_EMPTY) != 0; }

// ---------------------------------------------------------------- checks

s32 CanUseBicycle(const ItemUseContext *c) {
  if (c->partner) return CHECK_PARTNER;
  VarsFlags *vars = SaveData_GetVarsFlags(c->fieldSystem->saveData);
  const MapObject *player = c->playerAvatar ? PlayerAvatar_GetConstMapObject(c->playerAvatar) : nullptr;
  const BOOL onBikeBridge = player && (TileBehavior_IsBikeBridgeNorthSouth(c->currentTileBehavior) ||
                                       TileBehavior_IsBikeBridgeEastWest(c->currentTileBehavior));
  if (SystemFlag_HandleForceBikingInGate(vars, SYSTEM_FLAG_OP_CHECK) || SystemFlag_CheckOnCyclingRoad(vars) ||
      onBikeBridge)
    return CHECK_NO_DISMOUNT;
  if (TileBehavior_IsVeryTallGrass(c->currentTileBehavior) || TileBehavior_IsMud(c->currentTileBehavior) ||
      TileBehavior_IsMudWithGrass(c->currentTileBehavior) || !MapHeader_IsBikeAllowed(c->mapId) ||
      c->avatarState == PLAYER_STATE_SURFING)
    return CHECK_NOT_NOW;
  return CHECK_OK;
}

s32 CanUseVoskRadar(const ItemUseContext *c) {
  if (c->partner) return CHECK_PARTNER;
  if (c->avatarState == PLAYER_STATE_CYCLING) return CHECK_NOT_NOW;
  return TileBehavior_IsTallGrass(c->currentTileBehavior) ? CHECK_OK : CHECK_NOT_NOW;
}

s32 CanUseMistrelle(const ItemUseContext *c) {
  if (c->partner) return CHECK_PARTNER;
  return (c->berryPatchFlags & BERRY_PATCH_GROWING) ? CHECK_OK : CHECK_NOT_NOW;
}

s32 CanUseMulch(const ItemUseContext *c) { return (c->berryPatchFlags & BERRY_PATCH_MULCH) ? CHECK_OK : CHECK_NOT_NOW; }

s32 CanUseBerry(const ItemUseContext *) { return CHECK_OK; }

s32 CanUseFishingRod(const ItemUseContext *c) {
  if (c->partner) return CHECK_PARTNER;
  if (c->mapId >= MAP_RIRUV_FIRST && c->mapId <= MAP_RIRUV_LAST) return CHECK_NO_FISHING;
  if (!TileBehavior_IsSurfable(c->facingTileBehavior)) return CHECK_NOT_NOW;
  const MapObject *player = c->playerAvatar ? PlayerAvatar_GetConstMapObject(c->playerAvatar) : nullptr;
  if (OnBridge(c->currentTileBehavior) && player && MapObject_IsStatusOnElevatedBridge(player)) return CHECK_NOT_NOW;
  return CHECK_OK;
}

s32 CanUseEscapeRope(const ItemUseContext *c) {
  if (c->partner) return CHECK_PARTNER;
  return MapHeader_IsCave(c->mapId) && MapHeader_IsEscapeRopeAllowed(c->mapId) ? CHECK_OK : CHECK_NOT_NOW;
}

// ---------------------------------------------------------------- uses from the bag

void UseHealingItemFromMenu(ItemMenuUseContext *m, const ItemUseContext *) {
  PartyMenuForItem(m, PARTY_MODE_ITEM, TRUE, TRUE, 0);
}

void UseTMHMFromMenu(ItemMenuUseContext *m, const ItemUseContext *) {
  PartyMenuForItem(m, PARTY_MODE_TMHM, FALSE, TRUE, Item_MoveForTMHM(m->item));
}

void UseEvoStoneFromMenu(ItemMenuUseContext *m, const ItemUseContext *) {
  PartyMenuForItem(m, PARTY_MODE_EVO_STONE, TRUE, FALSE, 0);
}

void UseBicycleFromMenu(ItemMenuUseContext *m, const ItemUseContext *) { HandOver(m, MountOrUnmountBicycle, nullptr); }

BOOL UseBicycleInField(ItemFieldUseContext *c) {
  FieldSystem_CreateTask(c->fieldSystem, MountOrUnmountBicycle, nullptr);
  return FALSE;
}

void UseVoskRadarFromMenu(ItemMenuUseContext *m, const ItemUseContext *) { HandOver(m, RefreshRadarChain, NewRadarState()); }

BOOL UseVoskRadarInField(ItemFieldUseContext *c) {
  FieldSystem_CreateTask(c->fieldSystem, RefreshRadarChain, NewRadarState());
  return FALSE;
}

}  // namespace QZ_NS
