// The field's save: before a normal save the map objects, the lower
// screen's application and the player's place are written into the save
// data, so a reload starts where the player stands.
#include "e/field_save.h"

#include <cstdio>

#include "e/bottom_screen_manager.h"
#include "e/field_input_process.h"
#include "e/field_system.h"
#include "e/map_object.h"
#include "e/player_avatar.h"
#include "e/save_data.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
constexpr u32 BOTTOM_SCREEN_SAVING = 4;
// The maps whose preparation the callers skip.
constexpr s32 MAP_UNPREPARED[] = {2, 4, 5};
} // namespace

void ov01_021F4404(FieldSystem *fs) {
  FieldSystem_SyncMapObjectsToSave(fs);
  ov01_021F6830(fs, BOTTOM_SCREEN_SAVING, 0);
  PlayerAvatar *player = fs->playerAvatar;
  SetLocation(fs->location, fs->location->mapId, -1, PlayerAvatar_GetXCoord(player), PlayerAvatar_GetZCoord(player),
              (s32)PlayerAvatar_GetFacingDirection(player));
}

void ov01_021F4440(FieldSystem *fs) {
  if (!fs) {
    std::fprintf(stderr, "qzport: vaz: the save's preparation has no field system\n");
    QJX_AssertFail();
    return;
  }
  for (const s32 map : MAP_UNPREPARED)
    if (fs->location->mapId == map) return;
  ov01_021F4404(fs);
}

BOOL Field_SaveGameNormal(FieldSystem *fs) {
  ov01_021F4404(fs);
  return SaveGameNormal(fs->saveData) == SAVE_WRITE_SAVED;
}

} // namespace QZ_NS
