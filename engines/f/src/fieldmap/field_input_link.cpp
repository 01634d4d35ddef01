// The battle tower's reduced input: its init script, A on an object, a
// sign or the tile in front, a map change, the registered item and the
// start menu, which opens there whatever the map's name.
#include "f/field_input.h"

#include "f/bg_event.h"
#include "f/field_interaction.h"
#include "f/field_item_use.h"
#include "f/field_system.h"
#include "f/map_header_data.h"
#include "f/player_avatar.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/start_menu.h"
#include "f/terrain_collision.h"

namespace QZ_NS {

namespace {

constexpr u32 INIT_SCRIPT_ON_FRAME = 1;

BOOL Interact(FieldSystem *fs) {
  MapObject *object = nullptr;
  if (FieldSystem_FindTalkableObjectInFront(fs, &object)) {
    FieldInput_TalkTo(fs, object);
    return TRUE;
  }
  u16 script = FieldEvent_GetInteractedBgEventScript(fs, MapHeaderData_GetBgEvents(fs), MapHeaderData_GetNumBgEvents(fs));
  if (script == BG_EVENT_NO_SCRIPT) script = Field_TileBehaviorToScript(fs, Field_NextTileBehavior(fs));
  if (script == FIELD_NO_SCRIPT) return FALSE;
  ScriptManager_Set(fs, script, nullptr);
  return TRUE;
}

} // namespace

BOOL FieldInput_Process_BattleTower(FieldInput *input, FieldSystem *fieldSystem) {
  if (!fieldSystem->playerAvatar || !fieldSystem->mapObjMan) return FALSE;
  if (FieldSystem_RunInitScript(fieldSystem, INIT_SCRIPT_ON_FRAME)) return TRUE;
  if ((input->flags & FIELD_INPUT_INTERACT) && Interact(fieldSystem)) return TRUE;
  // No exit location is kept for a change from here.
  if ((input->flags & FIELD_INPUT_CHECK_TRANSITION) && Field_CheckMapTransition(fieldSystem, input)) return TRUE;
  if ((input->flags & FIELD_INPUT_REGISTERED_ITEM) && FieldSystem_UseRegisteredItem(fieldSystem)) return TRUE;
  if (input->flags & FIELD_INPUT_START_MENU) {
    Sound_PlayEffect(SE_START_MENU);
    StartMenu_Open(fieldSystem);
    return TRUE;
  }
  return FALSE;
}

u8 Field_CurrentTileBehavior(FieldSystem *fieldSystem) {
  return TerrainCollisionManager_GetTileBehavior(fieldSystem, PlayerAvatar_GetXPos(fieldSystem->playerAvatar),
                                                 PlayerAvatar_GetZPos(fieldSystem->playerAvatar));
}

u8 Field_NextTileBehavior(FieldSystem *fieldSystem) {
  int x, z;
  Field_Step(fieldSystem, &x, &z);
  return TerrainCollisionManager_GetTileBehavior(fieldSystem, x, z);
}

} // namespace QZ_NS
