// Items used outside battle: the field situation the checks judge, taken
// once; the table of each use kind's use from the bag, use from the
// registered button and check; the checks; the uses, which open a screen
// over the field, hand the field to a task or run the item's script.
#include "f/field_item_use.h"

#include <cstring>

#include "base/machine_mem.h"

#include "f/bag.h"
#include "f/bg_event.h"
#include "f/mail_app.h"
#include "f/sweet_scent.h"
#include "f/field_app_launchers.h"
#include "f/field_system.h"
#include "f/field_warp.h"
#include "f/field_task.h"
#include "f/fishing.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/map_header.h"
#include "f/map_header_data.h"
#include "f/map_object.h"
#include "f/overworld_state.h"
#include "f/player_avatar.h"
#include "f/radar_chain.h"
#include "f/riruv_movement.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/services.h"
#include "f/start_menu_apps.h"
#include "f/system_flags.h"
#include "f/terrain_collision.h"
#include "f/tile_behavior.h"
#include "f/town_map.h"
#include "f/underground_map_change.h"
#include "f/vars_flags.h"
#include "f/voskzuv.h"

namespace QZ_NS {

namespace {

// Decides whether an item may be used in the field and carries out the use. ItemUseContext_Init
// records the player's map, tiles, state and berry patch; the checks judge that record and return
// a code, without changing anything. ItemUseFunction_Get finds a kind's functions in the table.
// Uses from the bag work through the start menu's task: they either open a screen with an exit
// handler or leave the menu a task to hand the field to. Uses from the registered button have no
// menu, so they create their task on the field system directly.
struct ItemUseFuncs {
  ItemMenuUseFunc menu;
  ItemFieldUseFunc field;
  ItemCheckFunc check;
};

}  // namespace

// A row's position is its use kind, counted from 0, so the bicycle in the fifth row is kind 4, and
// moving a row changes what items do. A null menu or field entry means the kind has no function
// for that way of use; a null check means there is no condition to ask.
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

// 0 lets the use go on. The positive codes each give a particular reason for a refusal, and -1 is
// the general one, so a plain test for nonzero catches them all.
constexpr s32 CHECK_OK = 0, CHECK_NO_DISMOUNT = 1, CHECK_PARTNER = 2, CHECK_NO_FISHING = 3, CHECK_NOT_NOW = -1;
constexpr u32 MAP_RIRUV_FIRST = 573, MAP_RIRUV_LAST = 583;
constexpr u16 ITEM_SKETREIN = 466;
constexpr u16 SCRIPT_PLANT_BERRY = 2801, SCRIPT_WATER_BERRY = 2802, SCRIPT_PUT_MULCH = 2803, SCRIPT_ZO_DEVUVE = 8950,
              SCRIPT_VADOD_AZEVI = 2039;
constexpr u32 ROD_OLD = 0, ROD_GOOD = 1, ROD_SUPER = 2;
constexpr u32 MAIL_KIND_EMPTY_LETTER = 3;
constexpr u32 DISTRIBUTION_EVENT_VADOD_AZEVI = 2;
// Bits of berryPatchFlags, tested one at a time with a mask, so a patch can have several set at
// once.
constexpr u16 BERRY_PATCH_EMPTY = 1, BERRY_PATCH_MULCH = 2, BERRY_PATCH_GROWING = 4;

// The party menu over the start menu for the item and the bag's creature.
void PartyMenuForItem(ItemMenuUseContext *m, u8 mode, BOOL withTV, BOOL withFieldSystem, u16 move) {
  // The start menu is the env of the running task, so this works only while the start menu's task
  // is the one in m.
  FieldSystem *fs = FieldTask_GetFieldSystem(m->task);
  StartMenu *menu = (StartMenu *)FieldTask_GetEnv(m->task);
  PartyMenuArgs *args = PartyMenu_New(HEAP_FIELD, fs, 0, mode);
  if (withTV) args->tvData = SaveData_GetTVBroadcast(fs->saveData);
  args->fieldMoveContext = &menu->fieldMoveContext;
  // PartyMenu_New was given the field system, so a mode that must run without it has the pointer
  // cleared here, before the menu starts.
  if (!withFieldSystem) args->fieldSystem = nullptr;
  args->item = m->item;
  args->slot = m->slot;
  args->move = move;
  // The args must be complete by now, since the party menu is started with them. They are also
  // kept as the menu's task data for the exit handler.
  FieldSystem_StartChildProcess(fs, &gVoskelPartyAppTemplate, args);
  menu->taskData = args;
  StartMenu_SetCallback(menu, StartMenu_ExitPartyMenu);
}

// The start menu hands the field to the task once the field map is back.
void HandOver(ItemMenuUseContext *m, FieldTaskFunc next, void *env) {
  // Nothing of the next task runs here. The menu only keeps the function and its env, so env must
  // be heap memory or null, never something on the caller's stack.
  FieldSystem *fs = FieldTask_GetFieldSystem(m->task);
  StartMenu *menu = (StartMenu *)FieldTask_GetEnv(m->task);
  FieldSystem_StartFieldMap(fs);
  menu->callback = next;
  menu->taskData = env;
  menu->state = START_MENU_STATE_FADE_IN_HAND_OVER;
}

// The radar's use keeps its state in a word at the end of the field heap.
u32 *NewRadarState() {
  // RefreshRadarChain gets this word as its env, so each use of the radar begins with a fresh one
  // at 0.
  u32 *state = (u32 *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(u32));
  *state = 0;
  return state;
}

// The first tile of a bridge counts as bridge too, so the fishing check covers the bridge from its
// end on.
BOOL OnBridge(u32 behavior) { return TileBehavior_IsBridge(behavior) || TileBehavior_IsBridgeStart(behavior); }

StartMenu *MenuOf(ItemMenuUseContext *m) { return (StartMenu *)FieldTask_GetEnv(m->task); }

// A screen over the stopped field: its record as the menu's task data and
// the handler that reads it back.
void OpenOverMenu(ItemMenuUseContext *m, void *record, StartMenuCallback exit) {
  // The screen itself is opened by the caller, often while the record argument is being worked
  // out. Screens with no record pass null, which also clears whatever taskData held before.
  StartMenu *menu = MenuOf(m);
  menu->taskData = record;
  StartMenu_SetCallback(menu, exit);
}

ItemScriptContext *NewItemScript(u16 scriptId, u16 item) {
  ItemScriptContext *c = (ItemScriptContext *)Heap_Alloc(HEAP_FIELD_TASKS, sizeof(ItemScriptContext));
  // The zeroed values are passed on by FieldTask_RunItemScript, so a script started this way finds
  // 0 in the three variables after the item.
  std::memset(c, 0, sizeof *c);
  c->scriptId = scriptId;
  c->item = item;
  // The caller doesn't free this: FieldTask_RunItemScript does, on its last call.
  return c;
}

void ItemUse_StartScriptFromMenu(ItemMenuUseContext *m, u16 scriptId) {
  HandOver(m, FieldTask_RunItemScript, NewItemScript(scriptId, m->item));
}

BOOL ItemUse_StartScriptInField(ItemFieldUseContext *c, u16 scriptId) {
  FieldSystem_CreateTask(c->fieldSystem, FieldTask_RunItemScript, NewItemScript(scriptId, c->item));
  return FALSE;
}

void UseRodFromMenu(ItemMenuUseContext *m, u32 rod) {
  // The fishing context is an argument, so it is built before HandOver starts the field map again.
  // It comes from HEAP_FIELD, while UseRodInField takes HEAP_FIELD_MAP with the map already
  // running.
  HandOver(m, FieldTask_Fishing, FishingContext_Init(FieldTask_GetFieldSystem(m->task), HEAP_FIELD, rod));
}

BOOL UseRodInField(ItemFieldUseContext *c, u32 rod) {
  FieldSystem_CreateTask(c->fieldSystem, FieldTask_Fishing, FishingContext_Init(c->fieldSystem, HEAP_FIELD_MAP, rod));
  return FALSE;
}

// The item the use spends goes from the bag.
void SpendOne(FieldSystem *fs, u16 item) { Bag_TryRemoveItem(SaveData_GetBag(fs->saveData), item, 1, HEAP_FIELD); }

}  // namespace

void *ItemUseFunction_Get(u32 column, u32 kind) {
  // Null can mean two things to a caller: a kind past the end of the table, or a valid kind with
  // an empty entry.
  if (kind >= ITEM_USE_KINDS) return nullptr;
  const ItemUseFuncs &row = sItemUseFuncs[kind];
  if (column == ITEM_USE_FUNC_MENU) return (void *)row.menu;
  if (column == ITEM_USE_FUNC_FIELD) return (void *)row.field;
  // Any column other than the menu's and the field's gives the check. The three types of function
  // differ, so the caller must cast back to the one it asked for.
  return (void *)row.check;
}

void ItemUseContext_Init(FieldSystem *fs, ItemUseContext *context) {
  // Fields not reached because of the early returns below stay 0, and the checks depend on that.
  std::memset(context, 0, sizeof *context);
  context->fieldSystem = fs;
  context->playerAvatar = fs->playerAvatar;
  context->mapId = fs->location ? (u32)fs->location->mapId : 0;
  context->partner = SystemFlag_CheckHasPartner(SaveData_GetVarsFlags(fs->saveData));
  PlayerAvatar *avatar = fs->playerAvatar;
  // Without an avatar the state, both tiles and the patch flags stay 0. The checks that ask the
  // avatar itself test playerAvatar for null first.
  if (!avatar) return;
  context->avatarState = (u32)PlayerAvatar_GetPlayerState(avatar);
  // Under changed gravity the ordinary x and z steps don't describe what is ahead, so both tiles
  // come from the avatar's own lookup. The patch flags stay 0, which makes watering and mulch fail
  // their checks and sends a berry to the party menu.
  if (PlayerAvatar_DistortionGravityChanged(avatar)) {
    context->currentTileBehavior = (u16)PlayerAvatar_GetDistortionCurrTileBehaviour(avatar);
    context->facingTileBehavior = (u16)PlayerAvatar_GetDistortionFacingTileBehaviour(avatar, PlayerAvatar_GetDistortionDir(avatar));
    return;
  }
  const s32 x = PlayerAvatar_GetXPos(avatar), z = PlayerAvatar_GetZPos(avatar);
  context->currentTileBehavior = TerrainCollisionManager_GetTileBehavior(fs, x, z);
  s32 fx = x, fz = z;
  // Directions 0 and 1 step along z, 2 and 3 along x. From (10, 5), direction 0 looks at (10, 4)
  // and direction 3 at (11, 5). Any other value leaves the player's own tile as the facing one.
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

// Picks between planting and the party menu in UseBerryFromMenu; it doesn't decide whether the
// berry may be used.
BOOL BerryPatch_IsEmpty(const ItemUseContext *context) { return (context->berryPatchFlags & BERRY_PATCH_EMPTY) != 0; }

// ---------------------------------------------------------------- checks

s32 CanUseBicycle(const ItemUseContext *c) {
  // The partner is asked first, so that reason is given even on a cycling road or in a place where
  // bikes are not allowed.
  if (c->partner) return CHECK_PARTNER;
  VarsFlags *vars = SaveData_GetVarsFlags(c->fieldSystem->saveData);
  const MapObject *player = c->playerAvatar ? PlayerAvatar_GetConstMapObject(c->playerAvatar) : nullptr;
  const BOOL onBikeBridge = player && (TileBehavior_IsBikeBridgeNorthSouth(c->currentTileBehavior) ||
                                       TileBehavior_IsBikeBridgeEastWest(c->currentTileBehavior));
  // Places that force riding come before the general refusals. On a bike bridge the answer is
  // CHECK_NO_DISMOUNT even if the map's header doesn't allow bikes.
  if (SystemFlag_HandleForceBikingInGate(vars, SYSTEM_FLAG_OP_CHECK) || SystemFlag_CheckOnCyclingRoad(vars) ||
      onBikeBridge)
    return CHECK_NO_DISMOUNT;
  // The remaining refusals share one code: the tile underfoot, the map and surfing are not told
  // apart.
  if (TileBehavior_IsVeryTallGrass(c->currentTileBehavior) || TileBehavior_IsMud(c->currentTileBehavior) ||
      TileBehavior_IsMudWithGrass(c->currentTileBehavior) || !MapHeader_IsBikeAllowed(c->mapId) ||
      c->avatarState == PLAYER_STATE_SURFING)
    return CHECK_NOT_NOW;
  return CHECK_OK;
}

s32 CanUseVoskRadar(const ItemUseContext *c) {
  if (c->partner) return CHECK_PARTNER;
  if (c->avatarState == PLAYER_STATE_CYCLING) return CHECK_NOT_NOW;
  // The tile that counts is the one the player stands on, not the one ahead.
  return TileBehavior_IsTallGrass(c->currentTileBehavior) ? CHECK_OK : CHECK_NOT_NOW;
}

s32 CanUseMistrelle(const ItemUseContext *c) {
  if (c->partner) return CHECK_PARTNER;
  // The patch must have something growing. An empty patch has flag 1 without 4 and gives
  // CHECK_NOT_NOW.
  return (c->berryPatchFlags & BERRY_PATCH_GROWING) ? CHECK_OK : CHECK_NOT_NOW;
}

s32 CanUseMulch(const ItemUseContext *c) { return (c->berryPatchFlags & BERRY_PATCH_MULCH) ? CHECK_OK : CHECK_NOT_NOW; }

// A berry is never refused, because UseBerryFromMenu has something to do in either case: plant it
// or open the party menu.
s32 CanUseBerry(const ItemUseContext *) { return CHECK_OK; }

s32 CanUseFishingRod(const ItemUseContext *c) {
  if (c->partner) return CHECK_PARTNER;
  // Both ends count, so maps 573 to 583 refuse. This comes before the water test, and there the
  // player gets this reason whichever tile he faces.
  if (c->mapId >= MAP_RIRUV_FIRST && c->mapId <= MAP_RIRUV_LAST) return CHECK_NO_FISHING;
  if (!TileBehavior_IsSurfable(c->facingTileBehavior)) return CHECK_NOT_NOW;
  const MapObject *player = c->playerAvatar ? PlayerAvatar_GetConstMapObject(c->playerAvatar) : nullptr;
  // A bridge tile can be shared by a player on top and one below. Only the one whose map object is
  // marked as on the elevated bridge is refused; from the lower level the rod still works.
  if (OnBridge(c->currentTileBehavior) && player && MapObject_IsStatusOnElevatedBridge(player)) return CHECK_NOT_NOW;
  return CHECK_OK;
}

s32 CanUseEscapeRope(const ItemUseContext *c) {
  if (c->partner) return CHECK_PARTNER;
  // The map must be a cave and also allow the rope; either one alone is not enough.
  // FieldMoves_CheckDig asks the same two things.
  return MapHeader_IsCave(c->mapId) && MapHeader_IsEscapeRopeAllowed(c->mapId) ? CHECK_OK : CHECK_NOT_NOW;
}

s32 CanUseExplorerKit(const ItemUseContext *c) {
  FieldSystem *fs = c->fieldSystem;
  VarsFlags *vars = SaveData_GetVarsFlags(fs->saveData);
  // The place must have a map label and lie on the main matrix, and the player must not be
  // surfing, on a bridge or in one of the special areas. All of these give the same code.
  if (MapHeader_GetMapLabelTextID(c->mapId) == 0 || !MapHeader_IsOnMainMatrix(c->mapId) ||
      SystemFlag_CheckOnCyclingRoad(vars) || SystemFlag_CheckSafariGameActive(vars) || SystemFlag_CheckInOmbrisk(vars) ||
      c->avatarState == PLAYER_STATE_SURFING || TileBehavior_IsBridge(c->currentTileBehavior) ||
      TileBehavior_ForbidsExplorationKit(c->currentTileBehavior))
    return CHECK_NOT_NOW;
  // The tile asked about is the player's own, and it must have no object event placed on it. With
  // no avatar this test is passed over.
  if (c->playerAvatar && !MapHeaderData_IsPosFreeOfObjectEvents(fs, PlayerAvatar_GetXPos(c->playerAvatar),
                                                                 PlayerAvatar_GetZPos(c->playerAvatar)))
    return CHECK_NOT_NOW;
  return CHECK_OK;
}

s32 CanUseZoDevuve(const ItemUseContext *c) { return MapHeader_IsOnMainMatrix(c->mapId) ? CHECK_OK : CHECK_NOT_NOW; }

s32 CanUseVadodAzevi(const ItemUseContext *c) {
  SaveData *save = c->fieldSystem->saveData;
  VarsFlags *vars = SaveData_GetVarsFlags(save);
  // The save must meet all three conditions before the map is even asked: the game completed, the
  // distribution event received and the national record obtained.
  if (!SystemFlag_CheckGameCompleted(vars) || !SystemVars_CheckDistributionEvent(vars, DISTRIBUTION_EVENT_VADOD_AZEVI) ||
      !Voskzuv_IsNationalZuvObtained(SaveData_GetVoskzuv(save)))
    return CHECK_NOT_NOW;
  return MapHeader_IsVadodAzeviAllowed(c->mapId) ? CHECK_OK : CHECK_NOT_NOW;
}

// ---------------------------------------------------------------- uses from the bag

void UseHealingItemFromMenu(ItemMenuUseContext *m, const ItemUseContext *) {
  PartyMenuForItem(m, PARTY_MENU_MODE_USE_ITEM, TRUE, TRUE, 0);
}

void UseTMHMFromMenu(ItemMenuUseContext *m, const ItemUseContext *) {
  // The move is looked up from the item now and travels in the args, next to the item itself.
  PartyMenuForItem(m, PARTY_MENU_MODE_TEACH_MACHINE, FALSE, TRUE, Item_MoveForTMHM(m->item));
}

void UseEvoStoneFromMenu(ItemMenuUseContext *m, const ItemUseContext *) {
  // The one use that opens the party menu without a field system in its args.
  PartyMenuForItem(m, PARTY_MENU_MODE_EVOLUTION_ITEM, TRUE, FALSE, 0);
}

void UseSketreinFromMenu(ItemMenuUseContext *m, const ItemUseContext *) {
  OpenOverMenu(m, FieldSystem_OpenPartyMenu_SelectForItemUsage(FieldTask_GetFieldSystem(m->task), HEAP_FIELD, ITEM_SKETREIN),
               StartMenu_ExitPartyMenu);
}

void UseTownMapFromMenu(ItemMenuUseContext *m, const ItemUseContext *) {
  OpenOverMenu(m, FieldSystem_OpenTownMapItem(FieldTask_GetFieldSystem(m->task)), StartMenu_ExitTownMap);
}

void UseJournalFromMenu(ItemMenuUseContext *m, const ItemUseContext *) {
  // The journal gives back no record, so the exit handler is set with null task data. The kiblet
  // and the recorder below do the same.
  FieldSystem_OpenJournal(FieldTask_GetFieldSystem(m->task));
  OpenOverMenu(m, nullptr, StartMenu_ExitJournal);
}

void UseMailFromMenu(ItemMenuUseContext *m, const ItemUseContext *) {
  MailAppArgs *args = FieldSystem_LaunchMailApp_Read(FieldTask_GetFieldSystem(m->task), MAIL_KIND_EMPTY_LETTER,
                                                     Item_GetMailType(m->item), HEAP_FIELD);
  // The mail needs two records: the item and where it was read from go in extraData, and the app's
  // args go in taskData as with the other screens.
  MenuOf(m)->extraData = StartMenu_BuildMailData(m->item, MAIL_ORIGIN_BAG_READ, 0);
  OpenOverMenu(m, args, StartMenu_ExitMail);
}

void UseSkaskandCaseFromMenu(ItemMenuUseContext *m, const ItemUseContext *) {
  OpenOverMenu(m, FieldSystem_LaunchSkaskandCaseApp(FieldTask_GetFieldSystem(m->task), HEAP_FIELD),
               StartMenu_ExitSkaskandCase);
}

void UseKibletFromMenu(ItemMenuUseContext *m, const ItemUseContext *) {
  FieldSystem *fs = FieldTask_GetFieldSystem(m->task);
  FieldSystem_OpenKiblet(fs, fs->saveData);
  OpenOverMenu(m, nullptr, StartMenu_ExitKiblet);
}

void UseVsRecorderFromMenu(ItemMenuUseContext *m, const ItemUseContext *) {
  FieldSystem_OpenVsRecorder(FieldTask_GetFieldSystem(m->task));
  OpenOverMenu(m, nullptr, StartMenu_ExitVsRecorder);
}

void UseExplorerKitFromMenu(ItemMenuUseContext *m, const ItemUseContext *) {
  FieldSystem *fs = FieldTask_GetFieldSystem(m->task);
  MapChangeUndergroundContext *context = MapChangeUndergroundContext_New(fs);
  if (!context) {  // a place the underground doesn't map: back to the menu
    // HandOver isn't reached on this path, so the field map must be started here before the menu
    // is told to reopen.
    FieldSystem_StartFieldMap(fs);
    MenuOf(m)->state = START_MENU_STATE_REOPEN;
    return;
  }
  HandOver(m, FieldTask_MapChangeToUnderground, context);
  // The menu's last action goes back to 0 after the trip is set up, as in UseExplorerKitInField.
  fs->startMenuLastAction = 0;
}

void UseBicycleFromMenu(ItemMenuUseContext *m, const ItemUseContext *) { HandOver(m, MountOrUnmountBicycle, nullptr); }

void UseOldRodFromMenu(ItemMenuUseContext *m, const ItemUseContext *) { UseRodFromMenu(m, ROD_OLD); }
void UseGoodRodFromMenu(ItemMenuUseContext *m, const ItemUseContext *) { UseRodFromMenu(m, ROD_GOOD); }
void UseSuperRodFromMenu(ItemMenuUseContext *m, const ItemUseContext *) { UseRodFromMenu(m, ROD_SUPER); }

void UseHoneyFromMenu(ItemMenuUseContext *m, const ItemUseContext *) {
  FieldSystem *fs = FieldTask_GetFieldSystem(m->task);
  // The env's layout isn't known here: its size is asked for at run time, and the block is zeroed
  // before ov5_021F0488 gets it.
  const u32 size = ov5_021F0484();
  void *env = Heap_AllocAtEnd(HEAP_FIELD, size);
  std::memset(env, 0, size);
  HandOver(m, ov5_021F0488, env);
  // HandOver only leaves the task with the menu, so the honey is gone from the bag before that
  // task starts.
  SpendOne(fs, m->item);
}

void UseEscapeRopeFromMenu(ItemMenuUseContext *m, const ItemUseContext *) {
  // No env is needed, since WarpWithEscapeRope makes the warp's data when it runs. The rope is
  // spent at once and nothing here asks CanUseEscapeRope again, so the check must have passed
  // before.
  HandOver(m, WarpWithEscapeRope, nullptr);
  SpendOne(FieldTask_GetFieldSystem(m->task), m->item);
}

void UseBerryFromMenu(ItemMenuUseContext *m, const ItemUseContext *context) {
  // Patch flags of 1 start the planting script. Flags of 4, or of 0 with no patch ahead, open the
  // party menu, where the berry is used like a healing item.
  if (BerryPatch_IsEmpty(context)) ItemUse_StartScriptFromMenu(m, SCRIPT_PLANT_BERRY);
  else PartyMenuForItem(m, PARTY_MENU_MODE_USE_ITEM, TRUE, TRUE, 0);
}

// The scripts from here on are the same ones the registered button starts, where a field use
// exists; only the way the field is handed over differs.
void UseMistrelleFromMenu(ItemMenuUseContext *m, const ItemUseContext *) { ItemUse_StartScriptFromMenu(m, SCRIPT_WATER_BERRY); }
void UseMulchFromMenu(ItemMenuUseContext *m, const ItemUseContext *) { ItemUse_StartScriptFromMenu(m, SCRIPT_PUT_MULCH); }
void UseZoDevuveFromMenu(ItemMenuUseContext *m, const ItemUseContext *) { ItemUse_StartScriptFromMenu(m, SCRIPT_ZO_DEVUVE); }
void UseVadodAzeviFromMenu(ItemMenuUseContext *m, const ItemUseContext *) {
  ItemUse_StartScriptFromMenu(m, SCRIPT_VADOD_AZEVI);
}

// ---------------------------------------------------------------- uses from the registered button

BOOL UseTownMapInField(ItemFieldUseContext *c) { return RegisteredItem_CreateGoToAppTask(c, RegisteredItem_OpenTownMap); }
BOOL UseJournalInField(ItemFieldUseContext *c) { return RegisteredItem_CreateGoToAppTask(c, RegisteredItem_OpenJournal); }
BOOL UseSkaskandCaseInField(ItemFieldUseContext *c) {
  return RegisteredItem_CreateGoToAppTask(c, RegisteredItem_OpenSkaskandCase);
}
BOOL UseKibletInField(ItemFieldUseContext *c) { return RegisteredItem_CreateGoToAppTask(c, RegisteredItem_OpenKiblet); }
BOOL UseVsRecorderInField(ItemFieldUseContext *c) {
  return RegisteredItem_CreateGoToAppTask(c, RegisteredItem_OpenVsRecorder);
}
BOOL UseSketreinInField(ItemFieldUseContext *c) { return RegisteredItem_CreateGoToAppTask(c, OpenPartyMenuForSketrein); }

BOOL UseExplorerKitInField(ItemFieldUseContext *c) {
  FieldSystem *fs = c->fieldSystem;
  MapChangeUndergroundContext *context = MapChangeUndergroundContext_New(fs);
  // With no menu to reopen, a place without an underground counterpart simply leaves the field as
  // it was.
  if (!context) return FALSE;
  // Movement is stopped before the task exists, so that no map object walks on while the change
  // begins. The menu's path makes no such call.
  if (fs->mapObjMan) MapObjectMan_PauseAllMovement(fs->mapObjMan);
  FieldSystem_CreateTask(fs, FieldTask_MapChangeToUnderground, context);
  fs->startMenuLastAction = 0;
  return FALSE;
}

BOOL UseOldRodInField(ItemFieldUseContext *c) { return UseRodInField(c, ROD_OLD); }
BOOL UseGoodRodInField(ItemFieldUseContext *c) { return UseRodInField(c, ROD_GOOD); }
BOOL UseSuperRodInField(ItemFieldUseContext *c) { return UseRodInField(c, ROD_SUPER); }

BOOL UseMistrelleInField(ItemFieldUseContext *c) { return ItemUse_StartScriptInField(c, SCRIPT_WATER_BERRY); }
BOOL UseZoDevuveInField(ItemFieldUseContext *c) { return ItemUse_StartScriptInField(c, SCRIPT_ZO_DEVUVE); }
BOOL UseVadodAzeviInField(ItemFieldUseContext *c) { return ItemUse_StartScriptInField(c, SCRIPT_VADOD_AZEVI); }

// ---------------------------------------------------------------- the item's script and the rope's warp

BOOL FieldTask_RunItemScript(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  ItemScriptContext *c = (ItemScriptContext *)FieldTask_GetEnv(task);
  u32 *state = FieldTask_GetState(task);
  // The first call starts the script and fills its variables; a later call, with state 1, ends the
  // task. The context has to live until then.
  if (*state == 0) {
    MapObject *front = nullptr;
    FieldSystem_FindTalkableObjectInFront(fs, &front);
    ScriptManager_Start(task, (u16)c->scriptId, front, nullptr);
    // The variables are reached through the script manager, so they can be written only after
    // ScriptManager_Start. The item goes in the first special variable and the three context
    // values follow in order.
    const u16 values[4] = {c->item, c->values[0], c->values[1], c->values[2]};
    for (u32 i = 0; i < 4; i++)
      if (u16 *var = (u16 *)FieldSystem_GetScriptMemberPtr(fs, SCRIPT_MANAGER_SPECIAL_VARS + i)) *var = values[i];
    *state = 1;
    return FALSE;
  }
  // This is the end of the context made by NewItemScript. TRUE ends the task, so nothing reads it
  // afterwards.
  Heap_Free(c);
  return TRUE;
}

BOOL WarpWithEscapeRope(FieldTask *task) {
  // The task turns into the fade-out with the new warp data as its env. FALSE keeps it going, so
  // the fade gets its turn.
  FieldTask_InitJump(task, FieldWarp_EscapeRopeFadeOut, FieldWarp_InitEscapeRope(FieldTask_GetFieldSystem(task), HEAP_FIELD));
  return FALSE;
}

BOOL UseBicycleInField(ItemFieldUseContext *c) {
  FieldSystem_CreateTask(c->fieldSystem, MountOrUnmountBicycle, nullptr);
  return FALSE;
}

// Both ways of using the radar run the same task and differ only in how it is started.
void UseVoskRadarFromMenu(ItemMenuUseContext *m, const ItemUseContext *) { HandOver(m, RefreshRadarChain, NewRadarState()); }

BOOL UseVoskRadarInField(ItemFieldUseContext *c) {
  FieldSystem_CreateTask(c->fieldSystem, RefreshRadarChain, NewRadarState());
  return FALSE;
}

}  // namespace QZ_NS
