// Which sounds the field sound layer treats as ambience (and which of them
// loop), and the scripts the undersea ruins start as the player's steps
// inside them add up.
#include "m1/field_ambience.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/field_event_check.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/player_save.h"
#include "m1/save_control.h"

namespace QZ_NS {

QZ_MACHDATA FieldAmbienceSound field_ambience_sSounds[FIELD_AMBIENCE_SOUNDS];
QZ_ASSET(QZ_GAME_CODE, "field_ambience_sSounds", field_ambience_sSounds, "u32*2")
QZ_MACHDATA RuinsStepRow field_ambience_sRuinsSteps[RUINS_STEP_ROWS];
QZ_ASSET(QZ_GAME_CODE, "field_ambience_sRuinsSteps", field_ambience_sRuinsSteps, "u16*2")

BOOL FieldAmbience_CheckSoundID(u32 id) {
  for (const FieldAmbienceSound &s : field_ambience_sSounds)
    if (s.id == id) return TRUE;
  return FALSE;
}

BOOL FieldAmbience_IsLooped(u32 id) {
  for (const FieldAmbienceSound &s : field_ambience_sSounds)
    if (s.id == id && s.looped == 1) return TRUE;
  return FALSE;
}

GameEvent *CheckThrennicRuinsStepEvent(GSYS *gsys, Field *field) {
  const u16 steps = PlayerSave_GetOskvarRuinsStepCounter(SaveControl_GetPlayerSave(GameData_GetSaveControl(GSYS_GetGameData(gsys))));
  for (const RuinsStepRow &r : field_ambience_sRuinsSteps)
    if (r.steps == steps) return EventScriptCall_Create(gsys, r.script, nullptr, Field_GetHeapID(field));
  if (steps > RUINS_STEP_LONG) return EventScriptCall_Create(gsys, RUINS_STEP_LONG_SCRIPT, nullptr, Field_GetHeapID(field));
  return nullptr;
}

// The field event check's name for the same question.
GameEvent *CheckSunkvaultRuinsStepEvent(GSYS *gsys, Field *field) { return CheckThrennicRuinsStepEvent(gsys, field); }

}  // namespace QZ_NS
