// The field menu's and the shortcut button's rules.
#include "m2/field_menu.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/event_game_clear.h"
#include "m2/game_data.h"
#include "m2/player_save.h"
#include "m2/shortcut.h"
#include "m2/vsk.h"

namespace QZ_NS {

// The application each menu button opens, from the game's data.
QZ_MACHDATA static s32 sFieldMenuAppIds[FIELD_MENU_BUTTONS];
QZ_ASSET(QZ_GAME_CODE, "field_menu_sFieldMenuAppIds", sFieldMenuAppIds, "s32")

// A button outside the menu opens nothing the chain knows, which it closes.
s32 FieldMenu_GetAppId(u32 button) { return button < FIELD_MENU_BUTTONS ? sFieldMenuAppIds[button] : FPL_APP_COUNT; }

BOOL FieldMenu_CanRetry(FieldProcLinkParam *request, void *work) {
  FieldMenuWork *w = (FieldMenuWork *)work;
  if (request->outcome == FPL_RESULT_BACK_TO_MENU)
    FieldSubscreen_SetMenuSelectedButton(Field_GetSubscreen(w->field), w->button);
  return TRUE;
}

BOOL FieldMenu_CanLeaveField(FieldProcLinkParam *, void *) { return TRUE; }

BOOL FieldMenu_OnAppEnd(FieldProcLinkParam *request, void *work) {
  FieldMenuWork *w = (FieldMenuWork *)work;
  GameData *gd = GSYS_GetGameData(w->system);
  switch (request->outcome) {
  case FPL_RESULT_BACK_TO_MENU: GameData_SetLastSubscreen(gd, 1); break;
  case FPL_RESULT_CLOSE_MENU:
  case FPL_RESULT_FIELD_MOVE:
  case FPL_RESULT_COMMON_EVENT: GameData_SetLastSubscreen(gd, (u32)w->returnMode); break;
  case FPL_RESULT_NEXT_APP: GameData_SetLastSubscreen(gd, 6); break;
  case FPL_RESULT_SCRIPT: GameData_SetLastSubscreen(gd, 0); break;
  default: break;
  }
  return TRUE;
}

BOOL IsExistAnyYShortcut(GameSystem *system) {
  return ShortcutSave_GetShortcutCount(SaveControl_GetShortcutSave(GameData_GetSaveControl(GSYS_GetGameData(system)))) != 0;
}

BOOL ShortcutMenu_SetKeyItemID(FieldProcLinkParam *r, u32 kind) {
  s32 app = FPL_APP_VOSKZUV, arg = r->argument;
  switch (kind) {
  case 0: case 4: case 5:
    r->outcomeValue = (s32)kind;
    return TRUE;
  case 1: app = FPL_APP_TOWNMAP; break;
  case 2: app = FPL_APP_BATTLE_RECORDER; break;
  case 3: app = FPL_APP_WIFI_NOTE; break;
  case 6: app = FPL_APP_VOSK_LIST, arg = 466; break;
  case 7: app = FPL_APP_VOSK_LIST, arg = 628; break;
  case 8: app = FPL_APP_VOSK_LIST, arg = 629; break;
  case 33: app = FPL_APP_VOSK_LIST, arg = 638; break;
  case 9: case 10: case 11: app = FPL_APP_VSTATUS, arg = (s32)kind - 9; break;
  case 12: case 13: case 14: case 15: case 16: case 17: app = FPL_APP_BAG, arg = (s32)kind - 12; break;
  case 18: arg = 1; break;
  case 19: arg = 6; break;
  case 20: case 21: case 22: case 23: arg = (s32)kind - 18; break;
  case 24: case 25: case 26: app = FPL_APP_TRAINER_CARD, arg = (s32)kind - 23; break;
  case 27: app = FPL_APP_CONFIG; break;
  case 28: app = FPL_APP_VOCARIND; break;
  case 29: app = FPL_APP_MEDALBOX; break;
  case 30: app = FPL_APP_VOSK_LIST, arg = -1; break;
  case 31: case 32: arg = (s32)kind - 24; break;
  default: break;
  }
  r->firstApp = app;
  r->argument = arg;
  return FALSE;
}

BOOL ShortcutMenu_GetActionFromKeyItem(u32 kind, u32 *action, BOOL *unlisted) {
  *unlisted = FALSE;
  switch (kind) {
  case 0: *action = 0; return TRUE;
  case 1: *action = 1; return TRUE;
  case 2: *action = 6; return TRUE;
  case 3: *action = 2; return TRUE;
  case 4: *action = 5; return TRUE;
  case 5: *action = 9; return TRUE;
  case 28: *action = 10; return TRUE;
  case 29: *action = 11; return TRUE;
  case 6: case 7: case 8: case 33: return FALSE;
  default:
    *unlisted = TRUE;
    return FALSE;
  }
}

s8 ShortcutMenu_GetBlockCode(GameData *gd, void *perms, u32 kind) {
  u32 action = 0;
  BOOL unlisted = FALSE;
  BOOL needs = ShortcutMenu_GetActionFromKeyItem(kind, &action, &unlisted);
  if (!unlisted && GameData_IsForceSeasonSync(gd) == 1) return -1;
  if (needs) return (s8)(PlayerActionPerms_IsActionBlocked(perms, action) & 0xFF);
  return 0;
}

void ShortcutMenu_GetRefusalArgs(GameData *gd, u32 kind, s32 code, u32 *a, u32 *b) {
  if (code == 1) {
    *a = 3;
    *b = kind == 0 ? 450 : kind == 2 ? 78 : kind == 4 ? 447 : 0;
    return;
  }
  *a = kind == 0 && FieldPlayerState_GetExState(GameData_GetPlayerState(gd)) == 1 ? 1 : 0;
  *b = 0;
}

BOOL CheckAnyRibbon(VoskParty *party) {
  for (u32 i = 0; i < VoskParty_GetVskCount(party); i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    if (VoskParty_GetParam(c, 169, nullptr) && VoskParty_CheckAnyRibbon(&c->box)) return TRUE;
  }
  return FALSE;
}

} // namespace QZ_NS
