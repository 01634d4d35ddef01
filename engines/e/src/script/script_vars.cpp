// The scripts' variables and event flags under one numbering: block 4 of
// the save holds most, a small array in memory the temporary flags, the
// running environment the special variables.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/field_system.h"
#include "e/save_data.h"
#include "e/script.h"
#include "e/services.h"
#include "e/system.h"
#include "e/trainer_data.h"

namespace QZ_NS {

namespace {
// Resolves a variable or flag number to an address and reads or writes there; the number's range
// decides which storage is used. Checks, sets and clears of flags share
// Save_VarsFlags_GetFlagAddr, and variable access by field system goes through GetVarPointer.
// Trainer and hidden item helpers only turn script or trainer numbers into flag numbers and
// indices. Special variables need a running script, while the trainer flags need just the save.
enum : u32 {
  // The variables take 368 * 2 = 736 bytes and the flags 2912 / 8 = 364, which together fill the
  // 1100 exactly.
  BLOCK_SIZE = 1100,
  VARS_COUNT = 368,
  FLAGS_AT = VARS_COUNT * 2,
  FLAGS_COUNT = 2912,
  MAP_TEMP_FLAGS_END = 64,
  DAILY_FLAGS_FIRST = 2720,
  TRAINER_FLAGS_FIRST = 1360,
  TEMP_FLAGS_COUNT = 64,
  TEMP_VARS_COUNT = 0x20,
  OBJECT_GFX_VARS = 16,
  TRAINER_ATTR_BATTLE_TYPE = 9,
};
// Variables and flags are numbered separately, so 0x4000 is the first saved variable but also the
// first flag held in memory.
constexpr u16 VARS_FIRST = 0x4000, TEMP_FLAGS_FIRST = 0x4000, OBJECT_GFX_VAR_0 = 0x4020;
constexpr u16 SPECIAL_VARS_FIRST = 0x8000;
constexpr u16 TRAINER_SCRIPTS_FIRST = 2999, PARTNER_SCRIPTS_FIRST = 4999, PARTNER_SCRIPTS_FROM = 5000;
constexpr u16 HIDDEN_ITEM_FLAG_BASE = 7200, HIDDEN_ITEM_SCRIPT_BASE = 8000;

VarsFlags *Block(FieldSystem *fs) { return Save_VarsFlags_Get(fs->saveData); }
} // namespace

// Neither ClearTempFieldEventData nor ClearDailyFlags touches these bits.
QZ_MACHBSS static u8 sTempFlags[TEMP_FLAGS_COUNT / 8];

u32 Save_VarsFlags_sizeof(void) { return BLOCK_SIZE; }
void Save_VarsFlags_Init(void *block) { std::memset(block, 0, BLOCK_SIZE); }
VarsFlags *Save_VarsFlags_Get(SaveData *save) { return static_cast<VarsFlags *>(SaveArray_Get(save, 4)); }

// Flag 0 means no flag and gives null without an assertion, so checking it yields FALSE and
// setting it does nothing. Numbers from 2912 to 0x3FFF and from 0x4040 up assert. Flag 2725 lies
// in byte 736 + 340 = 1076, bit 5.
u8 *Save_VarsFlags_GetFlagAddr(VarsFlags *block, u16 flag) {
  if (flag == 0) return nullptr;
  if (flag >= TEMP_FLAGS_FIRST) {
    if (flag < TEMP_FLAGS_FIRST + TEMP_FLAGS_COUNT) return &sTempFlags[(flag - TEMP_FLAGS_FIRST) / 8];
  } else if (flag < FLAGS_COUNT) {
    return reinterpret_cast<u8 *>(block) + FLAGS_AT + flag / 8;
  }
  QJX_AssertFail();
  return nullptr;
}

BOOL Save_VarsFlags_CheckFlagInArray(VarsFlags *block, u16 flag) {
  const u8 *b = Save_VarsFlags_GetFlagAddr(block, flag);
  return b && (*b >> (flag % 8) & 1) ? TRUE : FALSE;
}

void Save_VarsFlags_SetFlagInArray(VarsFlags *block, u16 flag) {
  if (u8 *b = Save_VarsFlags_GetFlagAddr(block, flag)) *b = (u8)(*b | 1 << (flag % 8));
}

void Save_VarsFlags_ClearFlagInArray(VarsFlags *block, u16 flag) {
  if (u8 *b = Save_VarsFlags_GetFlagAddr(block, flag)) *b = (u8)(*b & ~(1 << (flag % 8)));
}

// Accepts 0x4000 to 0x416F; variable 0x4020 is entry 32, at byte 64 of the block.
u16 *Save_VarsFlags_GetVarAddr(VarsFlags *block, u16 var) {
  if (var < VARS_FIRST || (u32)(var - VARS_FIRST) >= VARS_COUNT) {
    QJX_AssertFail();
    return nullptr;
  }
  return reinterpret_cast<u16 *>(block) + (var - VARS_FIRST);
}

// Null without an assertion marks a number below 0x4000, which is a plain value and not a
// variable.
u16 *GetVarPointer(FieldSystem *fs, u16 id) {
  if (id < VARS_FIRST) return nullptr;
  if (id >= SPECIAL_VARS_FIRST)
    return static_cast<u16 *>(FieldSysGetAttrAddr(fs, (u16)(id - SPECIAL_VARS_FIRST + SCRIPTENV_SPECIAL_VAR_0)));
  return Save_VarsFlags_GetVarAddr(Block(fs), id);
}

// Lets a script operand be a literal or a variable: 5 yields 5, 0x4005 yields what that variable
// holds. A variable number that cannot be resolved also comes back as itself, after the assertion.
u16 FieldSystem_VarGet(FieldSystem *fs, u16 id) {
  const u16 *v = GetVarPointer(fs, id);
  return v ? *v : id;
}

BOOL FieldSystem_VarSet(FieldSystem *fs, u16 id, u16 value) {
  u16 *v = GetVarPointer(fs, id);
  if (!v) return FALSE;
  *v = value;
  return TRUE;
}

u16 FieldSystem_VarGetObjectEventGraphicsId(FieldSystem *fs, u16 index) {
  if (index >= OBJECT_GFX_VARS) {
    QJX_AssertFail();
    return 0;
  }
  return FieldSystem_VarGet(fs, (u16)(OBJECT_GFX_VAR_0 + index));
}

BOOL FieldSystem_FlagCheck(FieldSystem *fs, u16 flag) { return Save_VarsFlags_CheckFlagInArray(Block(fs), flag); }
void FieldSystem_FlagSet(FieldSystem *fs, u16 flag) { Save_VarsFlags_SetFlagInArray(Block(fs), flag); }
void FieldSystem_FlagClear(FieldSystem *fs, u16 flag) { Save_VarsFlags_ClearFlagInArray(Block(fs), flag); }

// Clears variables 0x4000 to 0x401F as well. The object graphics variables start right behind them
// at 0x4020 and keep their values.
void ClearTempFieldEventData(FieldSystem *fs) {
  u8 *block = reinterpret_cast<u8 *>(Block(fs));
  // Flag 0 and the map's own 1-63: the first eight bytes of the bits.
  std::memset(block + FLAGS_AT, 0, MAP_TEMP_FLAGS_END / 8);
  std::memset(block, 0, TEMP_VARS_COUNT * 2);
}

void ClearDailyFlags(FieldSystem *fs) {
  u8 *block = reinterpret_cast<u8 *>(Block(fs));
  // Starts on a whole byte, 2720 / 8 = 340, and clears 24 bytes, which end exactly at the end of
  // the block: 736 + 340 + 24 = 1100.
  std::memset(block + FLAGS_AT + DAILY_FLAGS_FIRST / 8, 0, (FLAGS_COUNT - DAILY_FLAGS_FIRST) / 8);
}

// The arguments go into the running script's environment, so a script must be running for them to
// be stored.
void FieldMove_SetArgs(FieldSystem *fs, u16 a, u16 b, u16 c, u16 d) {
  const u16 values[4] = {a, b, c, d};
  for (u16 i = 0; i < 4; i++) FieldSystem_VarSet(fs, (u16)(VAR_SPECIAL_x8000 + i), values[i]);
}

// Two script ranges lead to the same trainer: 3000 and 5000 both give 1. ScriptNoToDoublePartnerNo
// tells which range it was.
u16 ScriptNumToTrainerNum(u16 scriptNumber) {
  return (u16)(scriptNumber < PARTNER_SCRIPTS_FROM ? scriptNumber - TRAINER_SCRIPTS_FIRST
                                                   : scriptNumber - PARTNER_SCRIPTS_FIRST);
}

BOOL ScriptNoToDoublePartnerNo(u16 scriptNumber) { return scriptNumber >= PARTNER_SCRIPTS_FROM ? TRUE : FALSE; }

BOOL TrainerNumIsDouble(u32 trainerNumber) {
  return TrainerData_GetAttr(trainerNumber, TRAINER_ATTR_BATTLE_TYPE) != 0 ? TRUE : FALSE;
}

namespace {
// Trainer 1 has flag 1361. Numbers up to 1359 stay below the daily flags at 2720, which
// ClearDailyFlags wipes.
u16 TrainerFlag(u32 trainerNumber) { return (u16)(TRAINER_FLAGS_FIRST + trainerNumber); }
} // namespace

BOOL TrainerFlagCheck(SaveData *save, u32 trainerNumber) {
  return Save_VarsFlags_CheckFlagInArray(Save_VarsFlags_Get(save), TrainerFlag(trainerNumber));
}
void TrainerFlagSet(SaveData *save, u32 trainerNumber) {
  Save_VarsFlags_SetFlagInArray(Save_VarsFlags_Get(save), TrainerFlag(trainerNumber));
}
void TrainerFlagClear(SaveData *save, u32 trainerNumber) {
  Save_VarsFlags_ClearFlagInArray(Save_VarsFlags_Get(save), TrainerFlag(trainerNumber));
}

// Script 8000 gives flag 800 here and index 0 in the function below.
u16 HiddenItemScriptNoToFlagId(u16 scriptNumber) { return (u16)(scriptNumber - HIDDEN_ITEM_FLAG_BASE); }
u16 HiddenItemScriptNoToHiddenItemIdx(u16 scriptNumber) { return (u16)(scriptNumber - HIDDEN_ITEM_SCRIPT_BASE); }

} // namespace QZ_NS
