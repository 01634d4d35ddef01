// The tower's challenge record as its scripts make and drop it; the field
// system keeps the one live record.
#include "f/battle_tower.h"
#include "f/field_system.h"
#include "f/script.h"
#include "f/script_commands.h"

namespace QZ_NS {

namespace {

BattleTower **TowerCell(ScriptContext *context) { return (BattleTower **)&context->fieldSystem->battleTowerWork; }

}  // namespace

BOOL ScrCmd_SetBattleTowerNull(ScriptContext *context) {
  BattleTower_SetNull(TowerCell(context));
  return FALSE;
}

BOOL ScrCmd_InitBattleTower(ScriptContext *context) {
  const u16 resume = ScriptContext_ReadHalfWord(context);
  const u16 mode = ScriptContext_ReadHalfWord(context);
  BattleTower **cell = TowerCell(context);
  // A record still live (a script that never freed it) is let go first.
  BattleTower_Free(*cell);
  *cell = BattleTower_Init(context->fieldSystem->saveData, resume, mode);
  return FALSE;
}

BOOL ScrCmd_FreeBattleTower(ScriptContext *context) {
  BattleTower **cell = TowerCell(context);
  BattleTower_Free(*cell);
  *cell = nullptr;
  return FALSE;
}

}  // namespace QZ_NS
