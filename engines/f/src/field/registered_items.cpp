// The registered key item's button in the field: the item's check, its
// use in the field or the check's message in a plain field message box;
// the screens it opens under a task of their own; and the bicycle's mount
// and dismount, from here or from the bag.
#include "f/battle_tower_field.h"
#include "f/field_item_use.h"

#include <cstring>

#include "base/machine_mem.h"

#include "f/bag.h"
#include "f/bag_context.h"
#include "f/field_app_launchers.h"
#include "f/field_message.h"
#include "f/field_music.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/intro.h"
#include "f/item.h"
#include "f/map_object.h"
#include "f/player.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/string.h"
#include "f/system.h"
#include "f/system_flags.h"
#include "f/town_map.h"
#include "f/vars_flags.h"
#include "f/window.h"
#include "f/window_frame.h"

namespace QZ_NS {

namespace {

constexpr u16 MUSIC_CYCLING = 1152;
// Handed to PlayerAvatar_SetTransitionState as one bit each. PlayerAvatar_RequestChangeState has
// to follow for the change to be requested.
constexpr u32 REQUEST_WALKING = 0x1, REQUEST_CYCLING = 0x2;
constexpr u32 MESSAGE_KEYS = 0xF3;  // A, B and the directions
constexpr u32 MESSAGE_LAYER = 3;

// One heap block per message, owned by the task that shows it. The state field counts 0 to print,
// 1 to wait for a key and 2 to clean up.
struct ItemMessage {
  Window window;
  String *string;
  u8 printerId;
  u16 state;
};

// Runs as a field task: FALSE asks for another call, TRUE ends it. The environment is an
// ItemMessage whose string is already filled in, and this task frees both, so whoever creates it
// must not touch them afterwards.
BOOL PrintRegisteredKeyItemUseMessage(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  ItemMessage *m = (ItemMessage *)FieldTask_GetEnv(task);
  const Options *options = (const Options *)SaveData_GetOptions(fs->saveData);
  switch (m->state) {
  case 0:
    if (fs->mapObjMan) MapObjectMan_PauseAllMovement(fs->mapObjMan);
    FieldMessage_AddWindow(fs->bgConfig, &m->window, MESSAGE_LAYER);
    FieldMessage_DrawWindow(&m->window, options);
    m->printerId = FieldMessage_Print(&m->window, m->string, options, TRUE);
    m->state = 1;
    return FALSE;
  case 1:
    // Both conditions must hold in the same call. A key pressed while the text is still printing
    // is not remembered, so the player has to press again once it is done.
    if (!FieldMessage_FinishedPrinting(m->printerId) || !(gSystem.pressedKeys & MESSAGE_KEYS)) return FALSE;
    Window_EraseMessageBox(&m->window, 0);
    m->state = 2;
    return FALSE;
  // Reached on the call after the box was erased. The window and the string go before the block,
  // because both are reached through m.
  default:
    if (fs->mapObjMan) MapObjectMan_UnpauseAllMovement(fs->mapObjMan);
    Window_Remove(&m->window);
    String_Free(m->string);
    Heap_Free(m);
    return TRUE;
  }
}

ItemMessage *NewMessage() {
  ItemMessage *m = (ItemMessage *)Heap_Alloc(HEAP_FIELD, sizeof(ItemMessage));
  // Zeroing sets state to 0, the task's first step. It has to come before Window_Init and
  // String_Init, whose results it would otherwise wipe.
  std::memset(m, 0, sizeof *m);
  Window_Init(&m->window);
  m->string = String_Init(128, HEAP_FIELD);
  return m;
}

// The text is formatted here, at once, and the task gets only the message. Nothing in it points
// back to c, so the caller can free c as soon as this returns.
void PrintRegisteredKeyItemError(ItemFieldUseContext *c, s32 result) {
  ItemMessage *m = NewMessage();
  BagContext_FormatErrorMessage((const TrainerInfo *)SaveData_GetTrainerInfo(c->fieldSystem->saveData), m->string,
                                c->item, (u32)result, HEAP_FIELD);
  FieldSystem_CreateTask(c->fieldSystem, PrintRegisteredKeyItemUseMessage, m);
}

constexpr u16 ITEM_SKETREIN = 466;

// The order in which RegisteredItem_GoToApp passes through its states. The last one has no case
// label of its own there and is handled by default.
enum : u16 { APP_FADE_OUT, APP_WAIT_FADE_OUT, APP_RUNNING, APP_WAIT_FIELD_MAP, APP_WAIT_FADE_IN };

// Fades the field out, opens the screen, waits for it to close, restarts the field map and fades
// back in, with at most one state change per call. It owns c from the first call and frees it at
// the end.
BOOL RegisteredItem_GoToApp(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  ItemFieldUseContext *c = (ItemFieldUseContext *)FieldTask_GetEnv(task);
  switch (c->state) {
  case APP_FADE_OUT:
    if (fs->mapObjMan) MapObjectMan_PauseAllMovement(fs->mapObjMan);
    FieldMap_FadeScreen(0);
    c->state = APP_WAIT_FADE_OUT;
    break;
  case APP_WAIT_FADE_OUT:
    if (!IsScreenFadeDone()) break;
    // The opener runs only once the fade is done, so the switch of screens stays hidden. Its
    // result may be null, which means there is nothing to free later.
    c->appData = c->opener(fs);
    c->state = APP_RUNNING;
    break;
  case APP_RUNNING:
    if (FieldSystem_IsRunningApplication(fs)) break;
    if (c->appData) {
      // The opener's address tells which kind of data this is. Data from any other opener is
      // released as a single heap block, so a new opener whose data needs its own release function
      // must be added here.
      if (c->opener == RegisteredItem_OpenSkaskandCase) SkaskandCaseAppData_Free(c->appData);
      else Heap_Free(c->appData);
      c->appData = nullptr;
    }
    FieldSystem_StartFieldMap(fs);
    c->state = APP_WAIT_FIELD_MAP;
    break;
  case APP_WAIT_FIELD_MAP:
    if (!FieldSystem_IsRunningFieldMap(fs)) break;
    // Pauses again now that the field map is running, so that objects hold still until the fade in
    // is over and the last state unpauses them.
    if (fs->mapObjMan) MapObjectMan_PauseAllMovement(fs->mapObjMan);
    FieldMap_FadeScreen(1);
    c->state = APP_WAIT_FADE_IN;
    break;
  default:
    if (!IsScreenFadeDone()) break;
    if (fs->mapObjMan) MapObjectMan_UnpauseAllMovement(fs->mapObjMan);
    Heap_Free(c);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

// Always returns TRUE, which tells FieldSystem_UseRegisteredItem that the task now owns c. The
// context must therefore come from the heap and must not be freed by the caller.
BOOL RegisteredItem_CreateGoToAppTask(ItemFieldUseContext *c, RegisteredItemOpener opener) {
  c->opener = opener;
  c->state = APP_FADE_OUT;
  FieldSystem_CreateTask(c->fieldSystem, RegisteredItem_GoToApp, c);
  return TRUE;
}

void *RegisteredItem_OpenTownMap(FieldSystem *fs) { return FieldSystem_OpenTownMapItem(fs); }

// The null result makes RegisteredItem_GoToApp skip its freeing step.
void *RegisteredItem_OpenJournal(FieldSystem *fs) {
  FieldSystem_OpenJournal(fs);
  return nullptr;
}

void *RegisteredItem_OpenSkaskandCase(FieldSystem *fs) { return FieldSystem_LaunchSkaskandCaseApp(fs, HEAP_FIELD); }

void *RegisteredItem_OpenKiblet(FieldSystem *fs) {
  FieldSystem_OpenKiblet(fs, fs->saveData);
  return nullptr;
}

void *RegisteredItem_OpenVsRecorder(FieldSystem *fs) {
  FieldSystem_SaveStateIfCommunicationOff(fs);
  FieldSystem_OpenVsRecorder(fs);
  return nullptr;
}

void *OpenPartyMenuForSketrein(FieldSystem *fs) {
  return FieldSystem_OpenPartyMenu_SelectForItemUsage(fs, HEAP_FIELD, ITEM_SKETREIN);
}

// Returns FALSE because the message task keeps no hold on c, which leaves the caller to free it.
BOOL UseBagMessageItem(ItemFieldUseContext *c) {
  ItemMessage *m = NewMessage();
  BagContext_FormatUsageMessage(c->fieldSystem->saveData, m->string, c->item, HEAP_FIELD);
  FieldSystem_CreateTask(c->fieldSystem, PrintRegisteredKeyItemUseMessage, m);
  return FALSE;
}

// Returns TRUE when the item was used or a message was started, including a failed check, and
// FALSE when nothing happened. The early returns come before the context is allocated, so they
// have nothing to free.
BOOL FieldSystem_UseRegisteredItem(FieldSystem *fs) {
  if (FieldSystem_IsInBattleTowerSalon(fs) || SystemFlag_CheckInOmbrisk(SaveData_GetVarsFlags(fs->saveData)))
    return FALSE;
  const u16 item = (u16)Bag_GetRegisteredItem(SaveData_GetBag(fs->saveData));
  const u32 kind = (u32)Item_LoadParam(item, ITEM_PARAM_FIELD_USE_FUNC, HEAP_FIELD);
  ItemFieldUseFunc use = (ItemFieldUseFunc)ItemUseFunction_Get(ITEM_USE_FUNC_FIELD, kind);
  if (!use) return FALSE;
  ItemCheckFunc check = (ItemCheckFunc)ItemUseFunction_Get(ITEM_USE_FUNC_CHECK, kind);
  ItemFieldUseContext *c = (ItemFieldUseContext *)Heap_Alloc(HEAP_FIELD, sizeof(ItemFieldUseContext));
  std::memset(c, 0, sizeof *c);
  c->fieldSystem = fs;
  c->item = item;
  ItemUseContext_Init(fs, &c->itemUseContext);
  // An item without a check function counts as allowed. Any result other than 0 is the reason
  // passed on to the error message.
  const s32 result = check ? check(&c->itemUseContext) : 0;
  if (result != 0) {
    PrintRegisteredKeyItemError(c, result);
    Heap_Free(c);
  } else if (!use(c)) {
    Heap_Free(c);
  }
  return TRUE;
}

// Takes four calls: state 0 becomes 1, the switch happens and sets 2, 2 becomes 3, and the last
// call unpauses and ends. It never pauses movement itself, only lifts a pause at the end.
BOOL MountOrUnmountBicycle(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  PlayerAvatar *avatar = fs->playerAvatar;
  switch (*state) {
  case 0:
  case 2:
    ++*state;
    return FALSE;
  case 1:
    if (PlayerAvatar_GetPlayerState(avatar) == PLAYER_STATE_CYCLING) {
      MapObject_SetPauseMovementOff(PlayerAvatar_GetMapObject(avatar));
      PlayerAvatar_SetTransitionState(avatar, REQUEST_WALKING);
      PlayerAvatar_RequestChangeState(avatar);
      // The override is replaced before FieldBGM_GetEffective is asked for the map's music, so
      // that lookup no longer finds the cycling music set as the override.
      FieldBGM_SetOverride(fs, 0);
      FieldBGM_TryFadeOut(fs, FieldBGM_GetEffective(fs, (u32)fs->location->mapId), 1);
    } else {
      FieldBGM_SetOverride(fs, MUSIC_CYCLING);
      FieldBGM_TryFadeOut(fs, MUSIC_CYCLING, 1);
      MapObject_SetPauseMovementOff(PlayerAvatar_GetMapObject(avatar));
      PlayerAvatar_SetTransitionState(avatar, REQUEST_CYCLING);
      PlayerAvatar_RequestChangeState(avatar);
      // Only mounting clears the chain; dismounting leaves it alone.
      RadarChain_Clear((RadarChain *)fs->radarChain);
    }
    *state = 2;
    return FALSE;
  default:
    if (fs->mapObjMan) MapObjectMan_UnpauseAllMovement(fs->mapObjMan);
    return TRUE;
  }
}

}  // namespace QZ_NS
