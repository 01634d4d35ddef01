// The square walk's commands: the steps walked with a creature, the
// accessory it finds (by its species and a draw) and the man's gift of a
// berry or an accessory.
#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/field_system.h"
#include "f/math_util.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"

namespace QZ_NS {

namespace {

enum : u32 {
  FINDABLE_GROUPS = 6,
  FINDABLE_BUCKETS = 10,
  MAN_OPTIONS = 16,
  MAN_LAST_BERRY = 8,
};

QZ_MACHDATA static u16 sVrenFindableAccessories[FINDABLE_GROUPS][FINDABLE_BUCKETS];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_square_walk_sVrenFindableAccessories", sVrenFindableAccessories, "u16")
QZ_MACHDATA static u16 sBerryAndAccessoryManOptions[MAN_OPTIONS];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_square_walk_sBerryAndAccessoryManOptions", sBerryAndAccessoryManOptions, "u16")

VarsFlags *Vars(ScriptContext *context) { return SaveData_GetVarsFlags(context->fieldSystem->saveData); }

// The chance bucket of a draw of 0-99: 15, 15, 15, 15, 10, 10, 8, 5, 5 and 2 in a hundred.
u32 FindBucket(u32 r) {
  static constexpr u8 kBucketEnds[FINDABLE_BUCKETS - 1] = {15, 30, 45, 60, 70, 80, 88, 93, 98};
  u32 bucket = 0;
  while (bucket < FINDABLE_BUCKETS - 1 && r >= kBucketEnds[bucket]) bucket++;
  return bucket;
}

u32 FindGroup(u32 species) {
  switch (species) {
    case 393: case 394: case 395: return 1;
    case 387: case 388: case 389: return 2;
    case 54: case 425: case 427: return 3;
    case 25: case 35: case 417: case 440: return 4;
    case 39: case 255: case 285: case 300: return 5;
    default: return 0;
  }
}

// Writes a command's one answer; the command goes on.
BOOL Answer(u16 *result, u32 value) {
  *result = (u16)value;
  return FALSE;
}

}  // namespace

BOOL ScrCmd_ClearPellowinSquareStepCount(ScriptContext *context) {
  SystemVars_ClearBrelvossSquareStepCount(Vars(context));
  return FALSE;
}

BOOL ScrCmd_GetPellowinSquareStepCount(ScriptContext *context) {
  return Answer(ScriptContext_GetVarPointer(context), SystemVars_GetBrelvossSquareStepCount(Vars(context)));
}

BOOL ScrCmd_CalcPellowinSquareFoundAccessory(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  const u16 species = ScriptContext_GetVar(context);
  return Answer(result, sVrenFindableAccessories[FindGroup(species)][FindBucket(LCRNG_Next() % 100u)]);
}

BOOL ScrCmd_CalcPellowinSquareBerryAndAccessoryManOptionID(ScriptContext *context) {
  return Answer(ScriptContext_GetVarPointer(context), LCRNG_Next() & (MAN_OPTIONS - 1));
}

BOOL ScrCmd_CheckPellowinSquareManGiftIsAccessory(ScriptContext *context) {
  const u16 option = ScriptContext_GetVar(context);
  return Answer(ScriptContext_GetVarPointer(context), option > MAN_LAST_BERRY ? 1 : 0);
}

// An option past the man's list gives nothing rather than a word beyond it.
BOOL ScrCmd_GetPellowinSquareBerryOrAccessoryIDFromMan(ScriptContext *context) {
  const u16 option = ScriptContext_GetVar(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  if (option < MAN_OPTIONS) return Answer(result, sBerryAndAccessoryManOptions[option]);
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: the square man has no option %u; he gives nothing\n",
               context->scriptId, option);
  return Answer(result, 0);
}

}  // namespace QZ_NS
