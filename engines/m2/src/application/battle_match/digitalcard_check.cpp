// The digital card check: a task whose function is chosen by the entry's card
// state; retiring clears the competition's battle box lock and saves state 4.
#include "m2/digitalcard_check.h"

#include <cstring>

#include "m2/battle_box.h"
#include "m2/bg_sys.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/live_match.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/regulation.h"
#include "m2/shortcut.h"
#include "m2/snd.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {

// Shows the digital card of one tournament entry and, while the entry is in state 1 or 2, lets the
// player retire from it. DigitalCardCheck_Create makes the object and a task, whose first
// function, StepStart, picks a step function from the saved entry. That function shows the card,
// if there is one, with its messages and menus, and at last ends the task. The caller repeats
// DigitalCardCheck_Update until DigitalCardCheck_IsFinished holds, then calls
// DigitalCardCheck_Delete.
enum : u32 {
  MSG_FILE = 417,
  WORDS = 8,
  WORD_CHARS = 64,
  BG_KIND_CHECK = 3,
  CARD_FRAME = 1,
  BOX_FRAME = 0,
  SE_CLOSE = 1351,
  WAIT = 19,
  FIELD_CUP = 2,
  FIELD_DATE1 = 4,
  FIELD_DATE2 = 7,
  FIELD_STATE = 10,
  FIELD_COLOUR = 11,
  STATE_RETIRED = 4,
  REG_PARAM_BATTLES = 22,
  RND_ROW_CUP = 10,
};

// count says how many of the ids are used, so the 0 in the one-row menu is not read. In the
// two-row menus both cancel and the starting cursor are 1, the second row, so that neither a
// cancel nor a hasty press of A confirms a retirement.
struct MenuRow {
  u16 ids[2];
  u8 count, cancelValue, cursor, x, y, w, h;
};
// The three menus: two confirmations, the close, and the first question.
constexpr MenuRow kMenus[3] = {
    {{118, 119}, 2, 1, 1, 19, 13, 12, 4},
    {{116, 0}, 1, 0, 0, 19, 15, 12, 2},
    {{117, 116}, 2, 1, 1, 16, 13, 15, 4},
};

DigitalCardCheck *Check(void *work) { return (DigitalCardCheck *)work; }
SaveControl *Save(DigitalCardCheck *c) { return GameData_GetSaveControl(c->param.gameData); }
TournamentEntry *Entry(DigitalCardCheck *c) {
  return TournamentBlock_GetEntry(getTournamentBlockAddress(Save(c)), c->param.kind);
}
// Packs three consecutive fields into the top three bytes and leaves the lowest byte 0: fields 13,
// 5 and 9 give 0x0D050900. The start date uses fields 4 to 6 and the end date 7 to 9.
u32 PackDate(TournamentEntry *e, u32 first) {
  return TournamentEntry_GetField(e, first) << 24 | (TournamentEntry_GetField(e, first + 1) & 0xFF) << 16 |
         (TournamentEntry_GetField(e, first + 2) & 0xFF) << 8;
}

// Builds the card that fits the kind from the tournament entry, its team and the match record. An
// existing card is kept, so the call can be repeated without a leak.
void MakeCard(DigitalCardCheck *c) {
  if (c->card) return;
  TournamentBlock *block = getTournamentBlockAddress(Save(c));
  TournamentEntry *e = TournamentBlock_GetEntry(block, c->param.kind);
  const void *team = TournamentBlock_GetTeam(block, c->param.kind);
  RecordSave *record = SaveControl_GetRecordSave(Save(c));
  const PlayerInfo *me = GetGameDataPlayerInfo(c->param.gameData);
  ClActUnit *unit = WifiBattleMatchGraphic_GetClActUnit(c->param.graphic);
  const u32 start = PackDate(e, FIELD_DATE1), end = PackDate(e, FIELD_DATE2);
  const u32 look = PlayerInfo_GetUnionView(me);
  if (c->param.kind == DIGITAL_CARD_LIVE) {
    WifiBattleMatchLiveCardData d;
    std::memset(&d, 0, sizeof d);
    std::memcpy(d.cardData, TournamentEntry_GetCardData(e), sizeof d.cardData);
    d.firstDate = start;
    d.lastDate = end;
    d.unionView = look;
    const LiveMatchData *live = (const LiveMatchData *)RecordSave_GetLiveMatch(record);
    // The indexes do not follow the order of the card's fields: 1 is wins, 2 is losses and 0 is
    // battles.
    d.wins = (u16)LiveMatchData_GetCount(live, 1);
    d.losses = (u16)LiveMatchData_GetCount(live, 2);
    d.battles = (u16)LiveMatchData_GetCount(live, 0);
    d.allowed = (u16)Regulation_GetParam(TournamentEntry_GetRegulation(e), REG_PARAM_BATTLES);
    d.variant = (u16)TournamentEntry_GetField(e, FIELD_COLOUR);
    c->card = WifiBattleMatchLiveCard_Create(&d, me, unit, c->param.res, c->param.font, c->param.printQueue,
                                             c->msgData, c->wordSet, team, TRUE, c->heap);
  } else {
    WifiBattleMatchWifiCardData d;
    std::memset(&d, 0, sizeof d);
    std::memcpy(d.cardData, TournamentEntry_GetCardData(e), sizeof d.cardData);
    d.firstDate = start;
    d.lastDate = end;
    d.unionView = look;
    const void *rnd = RecordSave_GetRndMatchData(record);
    // The stored rating as it is: 0 stays 0 here.
    d.rating = RndMatchData_GetParam(rnd, RND_ROW_CUP, 0);
    // The online card gets its battle count as the sum of two stored values, for example 12 + 5 =
    // 17, while the live card reads a count of its own.
    d.battles = RndMatchData_GetParam(rnd, RND_ROW_CUP, 1) + RndMatchData_GetParam(rnd, RND_ROW_CUP, 2);
    d.colour = (u16)TournamentEntry_GetField(e, FIELD_COLOUR);
    c->card = WifiBattleMatchWifiCard_Create(&d, FALSE, me, unit, c->param.res, c->param.font, c->param.printQueue,
                                             c->msgData, c->wordSet, team, TRUE, c->heap);
  }
  // The message box layer is hidden while the card is looked at. Step 3 of StepEntered and
  // StepEnded shows it again before printing.
  QJL_BGSysSetBGEnabled(BOX_FRAME, FALSE);
}

// The card pointer is shared by both kinds, so the kind decides which function may be given it.
// The same test recurs in DigitalCardCheck_Delete.
void ShowPage(DigitalCardCheck *c, u32 page) {
  if (!c->card) return;
  if (c->param.kind == DIGITAL_CARD_LIVE)
    WifiBattleMatchLiveCard_ShowPage(c->card, page, c->msgData, c->param.printQueue, c->param.font);
  else
    WifiBattleMatchWifiCard_ShowPage(c->card, page, c->msgData, c->param.printQueue, c->param.font);
}

// Called again on each run until the slide is over. With no card it gives TRUE at once, so the
// steps do not get stuck.
BOOL CardIn(DigitalCardCheck *c) { return !c->card || WifiBattleMatchCard_SlideIn(c->card); }
BOOL CardOut(DigitalCardCheck *c) { return !c->card || WifiBattleMatchCard_SlideOut(c->card); }

// Prints a message and parks the task in WAIT until the box is done, then resumes at `next`.
// Called from step 3 with next 4, seq runs 3, 19, 4. StepEnded has no WAIT case and would stand
// still there, so it prints and waits by itself.
void Say(DigitalCardCheck *c, WifiBattleMatchTask *task, u32 *seq, u32 msg, u32 mode, u32 next) {
  WifiBattleMatchMsgBox_Print(c->param.msgBox, c->msgData, msg, mode);
  WifiBattleMatchTask_SetReturnSeq(task, next);
  *seq = WAIT;
}

// `n` indexes kMenus and is not checked. The previous menu must be gone, as c->menu is
// overwritten.
void MenuOpen(DigitalCardCheck *c, u32 n) {
  const MenuRow &row = kMenus[n];
  WifiBattleMatchMenuSetup s;
  std::memset(&s, 0, sizeof s);
  s.msgData = c->msgData;
  s.font = c->param.font;
  s.printQueue = c->param.printQueue;
  for (u32 i = 0; i < row.count; i++) s.msgIds[i] = row.ids[i];
  s.count = row.count;
  s.bgFrame = BOX_FRAME;
  s.palette = 15;
  s.framePalette = 13;
  s.frameChar = 1;
  s.cancelAllowed = TRUE;
  s.cancelValue = row.cancelValue;
  s.cursor = row.cursor;
  c->menu = WifiBattleMatchMenu_Create(&s, row.x, row.y, row.w, row.h, c->heap);
}

// Hands out a choice once: the menu is freed as soon as it answers, and later calls give -1 until
// MenuOpen runs again.
s32 MenuPoll(DigitalCardCheck *c) {
  if (!c->menu) return -1;
  const s32 r = WifiBattleMatchMenu_Update(c->menu);
  if (r < 0) return -1;
  WifiBattleMatchMenu_Free(c->menu);
  c->menu = nullptr;
  return r;
}

BOOL KeyAB() { return (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) != 0; }

void StepEnd(WifiBattleMatchTask *task, u32 *, void *) { WifiBattleMatchTask_End(task); }

// States 1 and 2: the card, the question and two confirmations.
void StepEntered(WifiBattleMatchTask *task, u32 *seq, void *work, u32 page, u32 ask, u32 confirm, u32 done) {
  // The card comes in and waits for A or B, then the question `ask` and the confirmations
  // `confirm` and 114 follow. Row 0 leads on each time; the other row or a cancel goes to step 17,
  // which slides the card out with nothing changed.
  DigitalCardCheck *c = Check(work);
  switch (*seq) {
  case 0: MakeCard(c); ShowPage(c, page); *seq = 1; break;
  case 1: if (CardIn(c)) *seq = 2; break;
  case 2:
    if (KeyAB()) {
      QJL_SndSEPlay(SE_CLOSE);
      *seq = 3;
    }
    break;
  case 3:
    // The box is emptied before its layer is shown, so old text does not flash up.
    WifiBattleMatchMsgBox_Clear(c->param.msgBox);
    QJL_BGSysSetBGEnabled(BOX_FRAME, TRUE);
    Say(c, task, seq, ask, WBM_MSG_STREAM, 4);
    break;
  case 4: MenuOpen(c, 2); *seq = 5; break;
  case 5: { const s32 r = MenuPoll(c); if (r >= 0) *seq = r == 0 ? 6 : 17; break; }
  case 6: Say(c, task, seq, confirm, WBM_MSG_STREAM, 7); break;
  case 7: MenuOpen(c, 0); *seq = 8; break;
  case 8: { const s32 r = MenuPoll(c); if (r >= 0) *seq = r == 0 ? 9 : 17; break; }
  case 9: Say(c, task, seq, 114, WBM_MSG_STREAM, 10); break;
  case 10: MenuOpen(c, 0); *seq = 11; break;
  case 11: { const s32 r = MenuPoll(c); if (r >= 0) *seq = r == 0 ? 12 : 17; break; }
  case 12: Say(c, task, seq, 107, WBM_MSG_WAIT, 13); break;
  case 13:
    // Reached after three answers of row 0. The battle box flag is chosen by kind, 2 for live and
    // 1 for online, so the other competition's lock stays. The flag and the new state are both set
    // before the save in step 14, so they are stored together.
    BattleBoxSave_ClearFlags(getBattleBox(Save(c)), c->param.kind == DIGITAL_CARD_LIVE ? 2 : 1);
    TournamentEntry_SetField(Entry(c), FIELD_STATE, STATE_RETIRED);
    *seq = 14;
    break;
  case 14: GameData_StartSave(c->param.gameData); *seq = 15; break;
  case 15: { const u32 r = GameData_UpdateSave(c->param.gameData); if (r == 2 || r == 3) *seq = 16; break; }
  case 16: Say(c, task, seq, done, WBM_MSG_STREAM, 17); break;
  case 17: if (CardOut(c)) *seq = 18; break;
  case 18: WifiBattleMatchTask_SetFunc(task, StepEnd); break;
  // Shared wait for the messages printed by Say, which has stored the step to return to.
  case WAIT:
    if (WifiBattleMatchMsgBox_IsDone(c->param.msgBox)) WifiBattleMatchTask_ReturnToSeq(task);
    break;
  default: break;
  }
}

// States 3, 4 and 5: the card and its message, closed by the one option.
void StepEnded(WifiBattleMatchTask *task, u32 *seq, void *work, u32 msg) {
  // Nothing in the save is changed on this path. `msg` is what sets states 3, 4 and 5 apart.
  DigitalCardCheck *c = Check(work);
  switch (*seq) {
  case 0: MakeCard(c); ShowPage(c, 1); *seq = 1; break;
  case 1: if (CardIn(c)) *seq = 2; break;
  case 2:
    if (KeyAB()) {
      QJL_SndSEPlay(SE_CLOSE);
      *seq = 3;
    }
    break;
  case 3:
    WifiBattleMatchMsgBox_Clear(c->param.msgBox);
    QJL_BGSysSetBGEnabled(BOX_FRAME, TRUE);
    WifiBattleMatchMsgBox_Print(c->param.msgBox, c->msgData, msg, WBM_MSG_STREAM);
    *seq = 4;
    break;
  case 4: if (WifiBattleMatchMsgBox_IsDone(c->param.msgBox)) *seq = 5; break;
  case 5: MenuOpen(c, 1); *seq = 6; break;
  // The menu has a single row and cancel gives 0 too, so whatever the player does closes the card.
  case 6: if (MenuPoll(c) >= 0) *seq = 7; break;
  case 7: if (CardOut(c)) *seq = 8; break;
  case 8: WifiBattleMatchTask_SetFunc(task, StepEnd); break;
  default: break;
  }
}

// The numbers are the card page, the question, the first confirmation and the closing message.
// State 1 opens on page 1 and state 2 on page 0.
void StepState1(WifiBattleMatchTask *t, u32 *s, void *w) { StepEntered(t, s, w, 1, 103, 113, 115); }
void StepState2(WifiBattleMatchTask *t, u32 *s, void *w) { StepEntered(t, s, w, 0, 104, 105, 108); }
void StepState3(WifiBattleMatchTask *t, u32 *s, void *w) { StepEnded(t, s, w, 109); }
void StepState4(WifiBattleMatchTask *t, u32 *s, void *w) { StepEnded(t, s, w, 110); }
void StepState5(WifiBattleMatchTask *t, u32 *s, void *w) { StepEnded(t, s, w, 112); }

// No card is made here, so c->card stays null and the message box layer is left as it was.
void StepNoCard(WifiBattleMatchTask *task, u32 *seq, void *work) {
  DigitalCardCheck *c = Check(work);
  if (*seq == 0) {
    WifiBattleMatchMsgBox_Print(c->param.msgBox, c->msgData, 111, WBM_MSG_STREAM);
    *seq = 1;
  } else if (WifiBattleMatchMsgBox_IsDone(c->param.msgBox)) {
    WifiBattleMatchTask_SetFunc(task, StepEnd);
  }
}

void StepStart(WifiBattleMatchTask *task, u32 *, void *work) {
  DigitalCardCheck *c = Check(work);
  TournamentEntry *e = Entry(c);
  // Stays in force when the cup field is 0 or the state lies outside 1 to 5. An entry that was
  // retired has state 4, so the next check shows it through StepState4 with message 110.
  WifiBattleMatchTaskFunc next = StepNoCard;
  if (TournamentEntry_GetField(e, FIELD_CUP) != 0) {
    switch (TournamentEntry_GetField(e, FIELD_STATE)) {
    case 1: next = StepState1; break;
    case 2: next = StepState2; break;
    case 3: next = StepState3; break;
    case 4: next = StepState4; break;
    case 5: next = StepState5; break;
    default: break;
    }
  }
  WifiBattleMatchTask_SetFunc(task, next);
}

} // namespace

DigitalCardCheck *DigitalCardCheck_Create(const DigitalCardCheckParam *param, HeapID heap) {
  auto *c = (DigitalCardCheck *)QJL_HeapAlloc(heap, sizeof(DigitalCardCheck), TRUE);
  std::memset(c, 0, sizeof *c);
  // A copy, so the caller's block may be a local. The kind is limited in the copy, and it must not
  // change afterwards because it decides how the card is freed.
  c->param = *param;
  // Only the two entries of the block exist.
  if (c->param.kind > DIGITAL_CARD_LIVE) c->param.kind = DIGITAL_CARD_LIVE;
  c->heap = heap;
  WifiBattleMatchRes_LoadBG(c->param.res, BG_KIND_CHECK, heap);
  c->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, MSG_FILE, heap);
  c->wordSet = QJL_WordSetSystemCreate(WORDS, WORD_CHARS, heap);
  c->task = WifiBattleMatchTask_Create(c, StepStart, heap);
  return c;
}

void DigitalCardCheck_Update(DigitalCardCheck *c) {
  WifiBattleMatchTask_Run(c->task);
  // Flushed after the task has run, so that a card made in this very call is included.
  if (c->card) WifiBattleMatchCard_Flush(c->card, c->param.printQueue);
}

BOOL DigitalCardCheck_IsFinished(const DigitalCardCheck *c) { return WifiBattleMatchTask_IsEnded(c->task); }

// Accepts null, and copes with a check stopped midway by freeing a menu or card that is still
// there. The message box, font and print queue in param belong to the caller and are left alone.
void DigitalCardCheck_Delete(DigitalCardCheck *c) {
  if (!c) return;
  WifiBattleMatchTask_Free(c->task);
  if (c->menu) WifiBattleMatchMenu_Free(c->menu);
  if (c->card) {
    if (c->param.kind == DIGITAL_CARD_LIVE) WifiBattleMatchLiveCard_Free(c->card);
    else WifiBattleMatchWifiCard_Free(c->card);
  }
  // Clears the card's layer, so that nothing of it remains on screen when the hosting menu carries
  // on.
  QJL_BGSysClearScr(CARD_FRAME);
  QJL_WordSetSystemFree(c->wordSet);
  if (c->msgData) QJL_MsgDataFree(c->msgData);
  QJL_HeapFree(c);
}

} // namespace QZ_NS
