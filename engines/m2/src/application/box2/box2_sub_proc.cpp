// The storage box hands its screens over to the summary, the bag, the name
// entry and the box search: the steps that call them, and the steps that,
// once the box is built again, put back the screen the player left (mode,
// view, menu, held creature and cursor) before it fades in.
#include <cstdio>

#include "m2/bag_save.h"
#include "m2/box2.h"
#include "m2/box2_seq.h"
#include "m2/cursor_move.h"
#include "m2/key.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {
enum : u32 {
  ROW_SUMMARY = 0,
  ROW_BAG = 1,
  ROW_NAME_INPUT = 2,
  ROW_SEARCH = 3,
  WINDOW_MSG = 24,
  CURSOR_ANIM = 6,
  TOOL_ROW = 9,  // plus the move tool
  TRAY_NAME_POS = 30,
  LIST_ROW_FIRST = 34,
  LIST_ROW_LAST = 37,
  BATTLE_BOX_LIST_POS = 39,
  LIST_SLIDE_LIMIT = 256,
  BLEND_TRAY = 0x01,
  BLEND_PARTY = 0x02,
  BLEND_BY_RULE = 0x80,
  MSG_CREATURE = 1,   // the creature's question
  MSG_HOLDS_NOTHING = 0,
};
enum : u32 { TOOL_SINGLE = 0, TOOL_RANGE = 2 };
// Which screen a return restores.
enum : u8 {
  RET_TRAY_MENU = 0,
  RET_PARTY_MENU = 1,
  RET_LIST = 2,
  RET_LIST_HELD = 3,
  RET_PARTY_RIGHT = 4,
  RET_PARTY_RIGHT_HELD = 5,
};
// The steps the restored screens lead to.
enum : u32 {
  HOME_ARRANGE = 17,
  HOME_MOVE = 21,
  HOME_ARRANGE_PARTY = 27,
  HOME_MOVE_PARTY = 32,
  HOME_RANGE = 36,
  HOME_RANGE_PARTY = 42,
  HOME_BATTLE_BOX_TRAY = 45,
  HOME_BATTLE_BOX_TEAM = 49,
  HOME_WITHDRAW = 54,
  HOME_DEPOSIT = 59,
  HOME_ITEMS = 67,
  HOME_ITEMS_PARTY = 80,
  HOME_COMPANION = 85,
  STEP_GIVEN_ITEM = 96,
};
} // namespace

static Box2AppWork *App(Box2SysWork *sys) { return sys->app; }
static u32 Mode(Box2SysWork *sys) { return sys->param->mode; }
static u32 Tool(Box2SysWork *sys) { return sys->moveMode & 0x0F; }
static CursorMove *Mover(Box2SysWork *sys) { return App(sys)->cursorMove; }

// The screen as the box first showed it in this mode; a return that keeps
// everything fades in to it, since the rebuilt work has no step of its own.
static u32 StartHome(Box2SysWork *sys) {
  switch (Mode(sys)) {
  case BOX2_MODE_DEPOSIT: return HOME_DEPOSIT;
  case BOX2_MODE_WITHDRAW: return HOME_WITHDRAW;
  case BOX2_MODE_ARRANGE: return HOME_ARRANGE;
  case BOX2_MODE_ITEMS: return HOME_ITEMS;
  case BOX2_MODE_BATTLE_BOX:
    return VoskParty_GetVskCount(sys->param->party) != 0 ? (u32)HOME_BATTLE_BOX_TEAM : (u32)HOME_BATTLE_BOX_TRAY;
  default: return HOME_COMPANION;
  }
}

// The return steps end here: the print queue drains and the screen fades in.
static u32 FadeInTo(Box2SysWork *sys, u32 home) {
  App(sys)->homeStep = home;
  return Box2Seq_Goto(sys, BOX2_STEP_START_WAIT);
}

// The panel shows the creature at `cursorPos`: of the tray it came from,
// or of the tray on screen.
static void PanelOnCreature(Box2SysWork *sys) {
  const u32 tray = sys->getTray != BOX2_TRAY_NONE ? sys->getTray : sys->tray;
  Box2Main_VoskInfoPutCore(sys, tray, sys->cursorPos);
}

// The mode's creature menu on screen without its slide, with the creature's question.
static void MenuAtOnce(Box2SysWork *sys) {
  Box2Seq_DrawModeMenu(sys);
  Box2Frame_ShowMenu(App(sys)->frames);
  Box2Bmp_PrintVoskMoveMsg(sys, MSG_CREATURE, WINDOW_MSG);
}

static void DimTray(Box2SysWork *sys) {
  Box2Obj_SetIconsBlend(sys, BLEND_TRAY, TRUE);
  Box2Obj_ShowScrollArrows(App(sys), FALSE);
}

// The box list beside the tray, slid in within this frame, with the cursor
// on it at `pos`.
static void ListViewAtOnce(Box2SysWork *sys, u32 pos) {
  Box2Ui_ChangeCursor(sys, 4, pos);
  Box2Main_OpenBoxList(sys);
  u32 n = 0;
  while (Box2Main_VFuncBoxListSlideOut(sys) && ++n < LIST_SLIDE_LIMIT) {
  }
  Box2Obj_PlaceTrayHighlight(sys);
  Box2Frame_ShowPartyButton(App(sys));
}

// The held creature goes back into the hand with its outline under it.
static void HeldBackInHand(Box2SysWork *sys, BOOL partyBelow) {
  Box2AppWork *app = App(sys);
  app->rangeWidth = app->rangeHeight = 1;
  if (sys->cursorPos >= BOX2_PARTY_POS) {
    if (partyBelow) Box2Obj_PutPartyIconsRightBelow(sys);
    Box2Obj_PickUpRangeIcons(sys, sys->cursorPos, 1, 1);
  } else if (sys->getTray == sys->tray) {
    Box2Obj_PickUpRangeIcons(sys, sys->cursorPos, 1, 1);
  } else {
    // Its tray is not on screen: the hand's sprite takes its icon.
    Box2Obj_SetTrayVoskIcon(sys, sys->getTray, sys->cursorPos, app->iconActorAtPos[BOX2_HAND_POS]);
  }
  Box2Main_HandGetVoskSet(sys);
  Box2Obj_PutVoskOutlineAt(sys, BOX2_HAND_POS);
}

static void DisableListPos(Box2SysWork *sys) {
  if (CursorMove *m = Mover(sys)) CursorMove_DisablePos(m, BATTLE_BOX_LIST_POS);
}

// ---------------------------------------------------------------- calling

u32 Box2Seq_WipeOutCallSubProc(Box2SysWork *sys, u32 row) {
  // The rebuilt screen comes back with the input the player used.
  CursorMove *m = Mover(sys);
  GCTX_HIDSetUsingTouch(m && CursorMove_IsCursorVisible(m) ? FALSE : TRUE);
  sys->nextStep = BOX2_STEP_SUB_PROC_CALL;
  sys->subProcIndex = (u8)row;
  return Box2Seq_WipeIn(sys, BOX2_STEP_RELEASE);
}

u32 Box2Seq_CallVoskStatus(Box2SysWork *sys) { return Box2Seq_WipeOutCallSubProc(sys, ROW_SUMMARY); }

u32 Box2Seq_CallBoxSearch(Box2SysWork *sys) { return Box2Seq_WipeOutCallSubProc(sys, ROW_SEARCH); }

u32 Box2Seq_CallNameInput(Box2SysWork *sys) { return Box2Seq_WipeOutCallSubProc(sys, ROW_NAME_INPUT); }

// ---------------------------------------------------------------- after the summary

static u32 DepositSummaryReturn(Box2SysWork *sys) {
  MenuAtOnce(sys);
  DimTray(sys);
  Box2Seq_PutPartyLeft(sys);
  Box2Obj_PutVoskOutline(sys);
  return HOME_DEPOSIT;
}

static u32 WithdrawSummaryReturn(Box2SysWork *sys) {
  MenuAtOnce(sys);
  Box2Obj_PutVoskOutline(sys);
  return HOME_WITHDRAW;
}

// The move tools beside the box list or the party frame at the right, as
// values 2-5 left them; `battleBox` keeps the cursor off the box list button.
static u32 MoveToolsReturn(Box2SysWork *sys, BOOL battleBox) {
  Box2AppWork *app = App(sys);
  const BOOL range = Tool(sys) == TOOL_RANGE;
  switch (sys->subProcReturn) {
  case RET_LIST:
    if (sys->fromPartyView) Box2Obj_PutPartyIconsRightBelow(sys);
    ListViewAtOnce(sys, sys->cursorPos);
    sys->cursorPos = BOX2_POS_NONE;
    return range ? HOME_RANGE : HOME_MOVE;
  case RET_LIST_HELD:
    HeldBackInHand(sys, TRUE);
    ListViewAtOnce(sys, sys->savedPos);
    if (sys->savedPos >= LIST_ROW_FIRST && sys->savedPos <= LIST_ROW_LAST)
      Box2Obj_ShowBoxNameFrame(sys, sys->savedPos - LIST_ROW_FIRST, 1);
    return HOME_MOVE;
  case RET_PARTY_RIGHT:
    Box2Seq_PutPartyRight(sys);
    Box2Ui_ChangeCursor(sys, 6, sys->cursorPos);
    if (battleBox) DisableListPos(sys);
    Box2Frame_ShowBoxListButton(app);
    sys->cursorPos = BOX2_POS_NONE;
    return range ? HOME_RANGE_PARTY : HOME_MOVE_PARTY;
  case RET_PARTY_RIGHT_HELD:
    Box2Seq_PutPartyRight(sys);
    HeldBackInHand(sys, FALSE);
    Box2Ui_ChangeCursor(sys, 6, sys->savedPos);
    if (battleBox) DisableListPos(sys);
    Box2Frame_ShowBoxListButton(app);
    return HOME_MOVE_PARTY;
  default:
    std::fprintf(stderr, "qzport: the box has no screen %u to restore; it shows the mode's first\n",
                 (unsigned)sys->subProcReturn);
    return StartHome(sys);
  }
}

static u32 ArrangeSummaryReturn(Box2SysWork *sys) {
  switch (sys->subProcReturn) {
  case RET_TRAY_MENU:
    MenuAtOnce(sys);
    Box2Obj_PutVoskOutline(sys);
    return HOME_ARRANGE;
  case RET_PARTY_MENU:
    MenuAtOnce(sys);
    DimTray(sys);
    Box2Ui_ChangeCursor(sys, 5, 10);
    Box2Seq_PutPartyLeft(sys);
    Box2Obj_PutVoskOutline(sys);
    return HOME_ARRANGE_PARTY;
  default: return MoveToolsReturn(sys, FALSE);
  }
}

static u32 BattleBoxSummaryReturn(Box2SysWork *sys) {
  switch (sys->subProcReturn) {
  case RET_TRAY_MENU:
    MenuAtOnce(sys);
    Box2Ui_ChangeCursor(sys, 13, 37);
    Box2Obj_PutVoskOutline(sys);
    return HOME_BATTLE_BOX_TRAY;
  case RET_PARTY_MENU:
    MenuAtOnce(sys);
    DimTray(sys);
    Box2Ui_ChangeCursor(sys, 14, 10);
    Box2Seq_PutPartyLeft(sys);
    Box2Obj_PutVoskOutline(sys);
    return HOME_BATTLE_BOX_TEAM;
  case RET_PARTY_RIGHT:
  case RET_PARTY_RIGHT_HELD: return MoveToolsReturn(sys, TRUE);
  default:
    std::fprintf(stderr, "qzport: the battle box has no screen %u to restore; it shows its first\n",
                 (unsigned)sys->subProcReturn);
    return StartHome(sys);
  }
}

// The panel, the hand's animation and the tool's button, as every summary
// and search return starts.
static void HandAndTool(Box2SysWork *sys) {
  Box2Obj_SetCursorAnim(sys, CURSOR_ANIM);
  Box2Obj_SetToolButtons(sys, TOOL_ROW + Tool(sys), TRUE);
}

u32 Box2Seq_SummaryReturn(Box2SysWork *sys) {
  PanelOnCreature(sys);
  HandAndTool(sys);
  u32 home;
  switch (Mode(sys)) {
  case BOX2_MODE_DEPOSIT: home = DepositSummaryReturn(sys); break;
  case BOX2_MODE_WITHDRAW: home = WithdrawSummaryReturn(sys); break;
  case BOX2_MODE_ARRANGE: home = ArrangeSummaryReturn(sys); break;
  case BOX2_MODE_BATTLE_BOX: home = BattleBoxSummaryReturn(sys); break;
  default: home = StartHome(sys); break;
  }
  return FadeInTo(sys, home);
}

// ---------------------------------------------------------------- after the name entry

u32 Box2Seq_NameInputReturn(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  Box2Main_VoskInfoOff(sys);
  u32 table, home;
  switch (Mode(sys)) {
  case BOX2_MODE_WITHDRAW:
    table = 2;
    home = HOME_WITHDRAW;
    break;
  case BOX2_MODE_ARRANGE:
    Box2Frame_ShowPartyButton(app);
    table = 3;
    home = HOME_ARRANGE;
    break;
  case BOX2_MODE_ITEMS:
    Box2Obj_SetIconsBlend(sys, BLEND_BY_RULE | BLEND_TRAY, TRUE);
    Box2Frame_ShowPartyButton(app);
    table = 7;
    home = HOME_ITEMS;
    break;
  case BOX2_MODE_BATTLE_BOX:
    Box2Frame_ShowPartyButton(app);
    table = 13;
    home = HOME_BATTLE_BOX_TRAY;
    break;
  default: return FadeInTo(sys, StartHome(sys));
  }
  Box2Ui_ChangeCursor(sys, table, TRAY_NAME_POS);
  app->cursorReturnPos = TRAY_NAME_POS;
  return FadeInTo(sys, home);
}

// ---------------------------------------------------------------- after the bag

// The bag's item goes to the creature at `cursorPos`, one less in the bag;
// mail stays in the bag. Answers whether it was given.
static BOOL GiveChosenItem(Box2SysWork *sys) {
  const u16 item = (u16)sys->subProcResult;
  if (QVL_ItemIsMail(item)) return FALSE;
  const u32 pos = sys->cursorPos;
  Box2Main_SetVoskParam(sys, pos, sys->tray, BOX2_P_ITEM, item);
  Box2Obj_UpdateVoskIconPalette(sys, sys->tray, pos);
  BoxVsk *record = Box2Main_GetBoxVsk(sys, sys->tray, pos);
  if (record && Box2Main_VoskItemFormChange(sys, record) == 1) {
    Box2Main_RecalcPartyStats(sys, pos);
    if (pos < BOX2_TRAY_SLOTS) Box2Obj_SetTrayVoskIcon(sys, sys->tray, pos, App(sys)->iconActorAtPos[pos]);
    else Box2Obj_SetPartyVoskIcons(sys);
  }
  BagSave_SubItem(sys->param->bag, item, 1);
  return TRUE;
}

// Arrange and battle box: the bag was opened from the creature's menu.
static u32 GiveItemReturn(Box2SysWork *sys, u32 trayHome, u32 partyTable, u32 partyHome) {
  Box2AppWork *app = App(sys);
  u32 home;
  if (sys->subProcReturn == RET_PARTY_MENU) {
    Box2Seq_PutPartyLeft(sys);
    DimTray(sys);
    Box2Ui_ChangeCursor(sys, partyTable, 11);
    Box2Frame_ShowBoxListButton(app);
    home = partyHome;
  } else {
    Box2Frame_ShowPartyButton(app);
    home = trayHome;
  }
  Box2Obj_PutVoskOutline(sys);
  if (sys->subProcResult != 0) {
    GiveChosenItem(sys);
    Box2Main_VoskInfoPut(sys, sys->cursorPos);
    Box2Obj_ShowCursor(sys, 0);
    return STEP_GIVEN_ITEM;
  }
  Box2Main_VoskInfoPut(sys, sys->cursorPos);
  MenuAtOnce(sys);
  return home;
}

static void DimForItems(Box2SysWork *sys, BOOL party) {
  Box2AppWork *app = App(sys);
  if (party) {
    Box2Obj_SetIconsBlend(sys, BLEND_TRAY, TRUE);
    Box2Obj_SetIconsBlend(sys, BLEND_BY_RULE | BLEND_PARTY, TRUE);
    Box2Frame_ShowBoxListButton(app);
  } else {
    Box2Obj_SetIconsBlend(sys, BLEND_BY_RULE | BLEND_TRAY, TRUE);
    Box2Frame_ShowPartyButton(app);
  }
}

static u32 ItemGiveItemReturn(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  const BOOL party = sys->subProcReturn == RET_PARTY_MENU;
  u32 home;
  if (party) {
    Box2Seq_PutPartyLeft(sys);
    Box2Obj_ShowScrollArrows(app, FALSE);
    Box2Obj_PutItemIconAtIcon(app, sys->cursorPos, 1);
    Box2Ui_ChangeCursor(sys, 8, 10);
    home = HOME_ITEMS_PARTY;
  } else {
    Box2Obj_PutItemIconAtIcon(app, sys->cursorPos, 0);
    home = HOME_ITEMS;
  }
  const BOOL chosen = sys->subProcResult != 0;
  // Mail stays in the bag, so the menu offers no item to take.
  const BOOL given = chosen && GiveChosenItem(sys);
  Box2Seq_OpenItemMenu(sys, given ? (u16)sys->subProcResult : (u16)0);
  if (chosen) {
    if (given) {
      app->heldItem = (u16)sys->subProcResult;
      Box2Obj_SetItemIcon(app, app->heldItem);
      Box2Obj_SetVisible(app, BOX2_OBJ_ITEM, TRUE);
      Box2Obj_InitItemOutline(app);
      Box2Obj_ShowItemOutline(app);
    }
    DimForItems(sys, party);
    Box2Main_VoskInfoPut(sys, sys->cursorPos);
    Box2Obj_ShowCursor(sys, 0);
    return STEP_GIVEN_ITEM;
  }
  Box2Main_VoskInfoPut(sys, sys->cursorPos);
  Box2Frame_ShowMenu(app->frames);
  Box2Bmp_PrintItemMsg(sys, MSG_HOLDS_NOTHING, WINDOW_MSG);
  DimForItems(sys, party);
  return home;
}

u32 Box2Seq_BagReturn(Box2SysWork *sys) {
  u32 home;
  switch (Mode(sys)) {
  case BOX2_MODE_ARRANGE: home = GiveItemReturn(sys, HOME_ARRANGE, 5, HOME_ARRANGE_PARTY); break;
  case BOX2_MODE_ITEMS: home = ItemGiveItemReturn(sys); break;
  case BOX2_MODE_BATTLE_BOX: home = GiveItemReturn(sys, HOME_BATTLE_BOX_TRAY, 14, HOME_BATTLE_BOX_TEAM); break;
  default: home = StartHome(sys); break;
  }
  return FadeInTo(sys, home);
}

// ---------------------------------------------------------------- after the box search

static u32 ArrangeMoveSummaryReturn(Box2SysWork *sys) {
  const BOOL normal = Tool(sys) == TOOL_SINGLE;
  switch (sys->subProcReturn) {
  case RET_LIST:
    if (!normal) return MoveToolsReturn(sys, FALSE);
    Box2Frame_ShowPartyButton(App(sys));
    Box2Ui_ChangeCursor(sys, 3, sys->cursorPos);
    sys->cursorPos = BOX2_POS_NONE;
    return HOME_ARRANGE;
  case RET_PARTY_RIGHT:
    if (!normal) return MoveToolsReturn(sys, FALSE);
    Box2Seq_PutPartyLeft(sys);
    Box2Frame_ShowBoxListButton(App(sys));
    DimTray(sys);
    Box2Ui_ChangeCursor(sys, 5, (u32)sys->cursorPos - BOX2_PARTY_POS);
    sys->cursorPos = BOX2_POS_NONE;
    return HOME_ARRANGE_PARTY;
  default: return MoveToolsReturn(sys, FALSE);
  }
}

static u32 BattleBoxMoveSummaryReturn(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  switch (sys->subProcReturn) {
  case RET_LIST:
    Box2Frame_ShowPartyButton(app);
    Box2Ui_ChangeCursor(sys, 13, sys->cursorPos);
    sys->cursorPos = BOX2_POS_NONE;
    return HOME_BATTLE_BOX_TRAY;
  case RET_PARTY_RIGHT:
    if (Tool(sys) != TOOL_SINGLE) return MoveToolsReturn(sys, TRUE);
    Box2Seq_PutPartyLeft(sys);
    Box2Frame_ShowBoxListButton(app);
    DimTray(sys);
    Box2Ui_ChangeCursor(sys, 14, (u32)sys->cursorPos - BOX2_PARTY_POS);
    sys->cursorPos = BOX2_POS_NONE;
    return HOME_BATTLE_BOX_TEAM;
  case RET_PARTY_RIGHT_HELD: return MoveToolsReturn(sys, TRUE);
  default:
    std::fprintf(stderr, "qzport: the battle box has no screen %u to restore; it shows its first\n",
                 (unsigned)sys->subProcReturn);
    return StartHome(sys);
  }
}

u32 Box2Seq_BoxSearchReturn(Box2SysWork *sys) {
  const u32 ret = sys->subProcReturn;
  const u32 off = ret == RET_LIST || ret == RET_LIST_HELD ? (u32)BOX2_PARTY_POS : (u32)BOX2_HAND_POS;
  if (sys->cursorPos >= off) Box2Main_VoskInfoOff(sys);
  else PanelOnCreature(sys);
  HandAndTool(sys);
  u32 home;
  switch (Mode(sys)) {
  case BOX2_MODE_ARRANGE: home = ArrangeMoveSummaryReturn(sys); break;
  case BOX2_MODE_BATTLE_BOX: home = BattleBoxMoveSummaryReturn(sys); break;
  default: home = StartHome(sys); break;
  }
  return FadeInTo(sys, home);
}

} // namespace QZ_NS
