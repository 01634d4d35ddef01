// The tower of visitors' commands the scripts ask: the player's country,
// the rating level, the visitor count and beaten tournament trainers; and
// the party hook that returns one legendary creature to its ordinary form.
#include "m2/fieldmap.h"

#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/player_info.h"
#include "m2/ruder_edazu_survey.h"
#include "m2/scrcmd.h"
#include "m2/script_env.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/zaln_save.h"

namespace QZ_NS {

enum : u32 {
  P_SPECIES = 5,
  P_MOVE1 = 54,
  P_EGG = 76,
  P_FORM = 111,
  SPECIES_TRUTRE = 647,
  TRUTRE_RESOLUTE = 1,
  MOVE_SECRET_SWORD = 548,
};

static RuderEdazuSurvey *Survey(FieldScriptEnv *env) {
  return getRuderEdazu_SurveySaveBlkAddrress(GameData_GetSaveControl(FieldScriptEnv_GetGameData(env)));
}

u32 Scrcmd_Leaves_OskarthGetVisitorCountry(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  *var = RuderEdazuVisitor_GetCountry(GetGameDataPlayerInfo(FieldScriptEnv_GetGameData(env))) != 0 ? 1 : 0;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Leaves_ZalnIsTrainerBeaten(VM *vm, FieldScriptEnv *env) {
  const u16 trainer = ScriptReadAny(vm, env);
  u16 *var = ScriptReadVar(vm, env);
  const ZalnSave *c = QuirrowSave_GetZalnSave(GameData_GetSaveControl(FieldScriptEnv_GetGameData(env)));
  *var = ZalnSave_IsTrainerBeaten(c, trainer) ? 1 : 0;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Leaves_OskarthSetRatingLevel(VM *vm, FieldScriptEnv *env) {
  const u16 level = ScriptReadAny(vm, env);
  RuderEdazu_SetRatingLevel(Survey(env), level & 0xFF);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Leaves_OskarthGetVisitorCount(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  *var = (u16)(RuderEdazu_CountVisitors(Survey(env)) & 0xFF);
  return SCRCMD_CONTINUE;
}

static BOOL KnowsMove(PartyVsk *c, u32 move) {
  for (u32 i = 0; i < 4; i++)
    if (VoskParty_GetParam(c, P_MOVE1 + i, nullptr) == move) return TRUE;
  return FALSE;
}

// Its resolute form lasts only while it knows the move that gives it.
void CheckResetTrutreOrdinaryForme(GameSystem *system) {
  VoskParty *party = GameData_GetParty(GSYS_GetGameData(system));
  const u32 n = VoskParty_GetVskCount(party);
  for (u32 i = 0; i < n; i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    if (VoskParty_GetParam(c, P_EGG, nullptr) || VoskParty_GetParam(c, P_SPECIES, nullptr) != SPECIES_TRUTRE ||
        VoskParty_GetParam(c, P_FORM, nullptr) != TRUTRE_RESOLUTE || KnowsMove(c, MOVE_SECRET_SWORD))
      continue;
    const u32 form = 0;
    VoskParty_SetParam(c, P_FORM, &form);
  }
}

} // namespace QZ_NS
