// The championship menu process: a flow task runner that hosts either its
// menu object or the live competition flow, and writes the choice the match
// system continues with.
#include "m2/battle_championship.h"

#include <cstring>

#include "base/machine_mem.h"

#include "m2/battle_box.h"
#include "m2/battle_rec.h"
#include "m2/subway_save.h"
#include "m2/digitalcard_check.h"
#include "m2/extra_blocks.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/livebattlematch_flow.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/record.h"
#include "m2/regulation.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/wifibattlematch_sys.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Runs the championship screen as a process that is started, stepped and torn down through this
// table. Init builds a heap with the shared graphics, font, message and print objects, Main
// advances the drawing and one flow task, and Exit frees everything. The flow task fades in, hosts
// either the menu object or the live competition as entryMode asks, can pass from one to the
// other, and fades out at the end. The menu has a task of its own, which the flow task steps. The
// outcome is left in param->choice for whoever started the process.
QZ_MACHDATA PROC_FUNCTIONS BATTLE_CHAMPIONSHIP_FLOW_PROC_FUNCTIONS = {
    BattleChampionshipFlow_Init, BattleChampionshipFlow_Main, BattleChampionshipFlow_Exit};

namespace {

// The ENTRY values index the tournament block and the LIST values select the rows in MenuOpenList.
// The two sets are numbered apart: the online list is 1 while the online entry is 0.
enum : u32 {
  FONT_ARC = 23,
  BG_KIND = 1,
  DISPLAY_SWAP = 1,
  FADE_FLAGS = 3,
  FADE_FLAGS_LEAVE = 12,
  MUSIC_FADE = 6,
  MUSIC_REWARD = 1318,
  RECORD_ABNORMAL_END = 53,
  RECORD_BATTLE_POINTS = 33,
  LIST_TOP = 0,
  LIST_ONLINE = 1,
  LIST_LIVE = 2,
  LIST_YESNO = 3,
  ENTRY_ONLINE = 0,
  ENTRY_LIVE = 1,
  FIELD_STATUS = 10,
  WAIT_STATE = 30,
};

BattleChampionshipFlow *FlowOf(void *work) { return (BattleChampionshipFlow *)work; }
BattleChampionshipFlowMenu *MenuOf(void *work) { return (BattleChampionshipFlowMenu *)work; }

// ---------------------------------------------------------------- menu helpers

GameData *MenuGd(BattleChampionshipFlowMenu *m) { return m->setup.gameData; }
RecordSave *MatchRecord(BattleChampionshipFlowMenu *m) {
  return SaveControl_GetRecordSave(GameData_GetSaveControl(MenuGd(m)));
}
// Reads field 10 of one tournament entry, the same field that digitalcard_check.cpp uses to pick
// its step and sets to 4 when the player retires.
u32 EntryStatus(BattleChampionshipFlowMenu *m, u32 n) {
  return TournamentEntry_GetField(
      TournamentBlock_GetEntry(getTournamentBlockAddress(GameData_GetSaveControl(MenuGd(m))), n), FIELD_STATUS);
}

// The box streams the text, so a caller has to poll MenuIsPrinted before it goes on.
void MenuPrint(BattleChampionshipFlowMenu *m, u32 id) {
  WifiBattleMatchMsgBox_Print(m->setup.msgBox, m->setup.msgData, id, WBM_MSG_STREAM);
}
// Takes its ids from the second message file, loaded in BattleChampionshipFlow_MenuCreate, so an
// id here is unrelated to the same number in MenuPrint.
void MenuPrintScript(BattleChampionshipFlowMenu *m, u32 id) {
  WifiBattleMatchMsgBox_Print(m->setup.msgBox, m->scriptMsg, id, WBM_MSG_STREAM);
}
BOOL MenuIsPrinted(BattleChampionshipFlowMenu *m) { return WifiBattleMatchMsgBox_IsDone(m->setup.msgBox); }

// Keeps the new list in m->list, which must be empty at this point because the pointer is
// overwritten without a free. The tasks treat the returned choice as the row index, so reordering
// the put calls also means changing their switches.
void MenuOpenList(BattleChampionshipFlowMenu *m, u32 kind) {
  WifiBattleMatchMenuSetup s;
  // Zeroed so that count starts at 0 for put.
  std::memset(&s, 0, sizeof s);
  s.msgData = m->setup.msgData;
  s.font = m->setup.font;
  s.printQueue = m->setup.printQueue;
  s.bgFrame = 0;
  s.palette = 15;
  s.framePalette = 13;
  s.frameChar = 1;
  s.cancelAllowed = TRUE;
  auto put = [&](u32 id) { s.msgIds[s.count++] = id; };
  switch (kind) {
  // Cancel yields 3, the same as the last row, so both reach the default case in MenuTaskTop and
  // leave the menu.
  case LIST_TOP: put(2), put(3), put(5), put(6); s.cancelValue = 3; break;
  case LIST_ONLINE:
  case LIST_LIVE: {
    const u32 st = EntryStatus(m, kind == LIST_ONLINE ? ENTRY_ONLINE : ENTRY_LIVE);
    // The third row follows the entry's state: 1 or 2 gives message 13, other values message 4.
    // After a retirement the state is 4, so the row shows message 4 the next time the list opens.
    put(7), put(5), put(st == 1 || st == 2 ? 13 : 4), put(6);
    s.cancelValue = 3;
    break;
  }
  default: put(11), put(12); s.cancelValue = 1; break;
  }
  m->listKind = kind;
  // The position follows from the row count. The four-row lists take the second call, with top 9 -
  // 4 = 5 and height 2 * 4 = 8, which keeps a list centred on 9 for other counts too. The first
  // call instead fixes the bottom edge at 17.
  if (kind == LIST_YESNO) m->list = WifiBattleMatchMenu_Create(&s, 19, 17 - 2 * s.count, 12, 2 * s.count, m->heap);
  else m->list = WifiBattleMatchMenu_Create(&s, 2, 9 - s.count, 28, 2 * s.count, m->heap);
}

// A negative value means no choice yet. A missing list gives -1 as well, so the caller needs no
// check of its own.
s32 MenuGetListChoice(BattleChampionshipFlowMenu *m) { return m->list ? WifiBattleMatchMenu_Update(m->list) : -1; }
// Clearing the pointer matters because BattleChampionshipFlow_MenuDelete calls this again on
// whatever is left.
void MenuCloseList(BattleChampionshipFlowMenu *m) {
  if (m->list) WifiBattleMatchMenu_Free(m->list);
  m->list = nullptr;
}

void MenuTaskEnd(WifiBattleMatchTask *task, u32 *, void *) { WifiBattleMatchTask_End(task); }
// Stores the result before the task ends, since BattleChampionshipFlow_MenuGetResult hands it out
// as soon as the task reports its end.
void MenuFinish(BattleChampionshipFlowMenu *m, u32 result) {
  m->result = result;
  WifiBattleMatchTask_SetFunc(m->task, MenuTaskEnd);
}

void MenuTaskTop(WifiBattleMatchTask *task, u32 *seq, void *work);
void MenuTaskWifi(WifiBattleMatchTask *task, u32 *seq, void *work);
void MenuTaskLive(WifiBattleMatchTask *task, u32 *seq, void *work);

// Print, wait, then go on to `next`.
void SayThen(BattleChampionshipFlowMenu *m, u32 *seq, u32 id, WifiBattleMatchTaskFunc next, BOOL script = FALSE) {
  // Step 0 prints once and later calls just wait. The tasks count on seq being 0 when SetFunc
  // brings them in; otherwise the message would be skipped.
  if (*seq == 0) {
    if (script) MenuPrintScript(m, id);
    else MenuPrint(m, id);
    *seq = 1;
  } else if (MenuIsPrinted(m)) {
    WifiBattleMatchTask_SetFunc(m->task, next);
  }
}

void MenuTaskIntro(WifiBattleMatchTask *, u32 *seq, void *work) { SayThen(MenuOf(work), seq, 1, MenuTaskTop); }
void MenuTaskWifiInfo(WifiBattleMatchTask *, u32 *seq, void *work) { SayThen(MenuOf(work), seq, 8, MenuTaskWifi); }
void MenuTaskLiveInfo(WifiBattleMatchTask *, u32 *seq, void *work) { SayThen(MenuOf(work), seq, 15, MenuTaskLive); }
// Both the online and the live screen come here when wireless is off, and the player ends up at
// the top list, not at the screen the choice was made on.
void MenuTaskNoWireless(WifiBattleMatchTask *, u32 *seq, void *work) {
  SayThen(MenuOf(work), seq, 22, MenuTaskTop, TRUE);
}

// Hosts a digital card check as a nested object: creates it, steps it until it is finished, then
// deletes it and goes to `back`. The check borrows the menu's message box, font and print queue,
// so the menu itself prints nothing meanwhile.
void CardTask(BattleChampionshipFlowMenu *m, u32 *seq, u32 kind, WifiBattleMatchTaskFunc back) {
  switch (*seq) {
  case 0: {
    DigitalCardCheckParam p{};
    p.kind = kind;
    p.msgBox = m->setup.msgBox;
    p.font = m->setup.font;
    p.msgData = m->setup.msgData;
    p.printQueue = m->setup.printQueue;
    p.res = m->setup.res;
    p.graphic = m->setup.graphic;
    p.gameData = MenuGd(m);
    m->cardCheck = DigitalCardCheck_Create(&p, m->heap);
    *seq = 1;
    break;
  }
  case 1:
    DigitalCardCheck_Update(m->cardCheck);
    if (DigitalCardCheck_IsFinished(m->cardCheck)) *seq = 2;
    break;
  default:
    // The pointer is cleared after the delete so that BattleChampionshipFlow_MenuDelete does not
    // free the check a second time.
    DigitalCardCheck_Delete(m->cardCheck);
    m->cardCheck = nullptr;
    WifiBattleMatchTask_SetFunc(m->task, back);
    break;
  }
}
void MenuTaskWifiCard(WifiBattleMatchTask *, u32 *seq, void *work) {
  CardTask(MenuOf(work), seq, DIGITAL_CARD_ONLINE, MenuTaskWifi);
}
void MenuTaskLiveCard(WifiBattleMatchTask *, u32 *seq, void *work) {
  CardTask(MenuOf(work), seq, DIGITAL_CARD_LIVE, MenuTaskLive);
}

// A prompt and a list; `choose` maps the choice to the next task.
template <class Choose> void PromptList(BattleChampionshipFlowMenu *m, u32 *seq, u32 prompt, u32 kind, Choose choose) {
  switch (*seq) {
  case 0: MenuPrint(m, prompt); *seq = 1; break;
  // The list waits for the prompt to finish, so the player cannot choose while text is still
  // streaming.
  case 1: if (MenuIsPrinted(m)) *seq = 2; break;
  case 2: MenuOpenList(m, kind); *seq = 3; break;
  default: {
    const s32 r = MenuGetListChoice(m);
    if (r < 0) break;
    MenuCloseList(m);
    // The list is already gone here, so `choose` has to switch the task or finish the menu
    // whatever the value; otherwise the poll above would return -1 for good.
    choose(r);
    break;
  }
  }
}

void MenuTaskWifiEntry(WifiBattleMatchTask *task, u32 *seq, void *work);

void MenuTaskTop(WifiBattleMatchTask *task, u32 *seq, void *work) {
  BattleChampionshipFlowMenu *m = MenuOf(work);
  PromptList(m, seq, 0, LIST_TOP, [&](s32 r) {
    switch (r) {
    case 0: WifiBattleMatchTask_SetFunc(task, MenuTaskWifi); break;
    case 1: WifiBattleMatchTask_SetFunc(task, MenuTaskLive); break;
    case 2: WifiBattleMatchTask_SetFunc(task, MenuTaskIntro); break;
    default: MenuFinish(m, CHAMPIONSHIP_MENU_LEAVE); break;
    }
  });
}

void MenuTaskWifi(WifiBattleMatchTask *task, u32 *seq, void *work) {
  BattleChampionshipFlowMenu *m = MenuOf(work);
  PromptList(m, seq, 9, LIST_ONLINE, [&](s32 r) {
    switch (r) {
    // Wireless is checked at the moment of choice, before MenuTaskWifiEntry writes a match mark to
    // the save.
    case 0: WifiBattleMatchTask_SetFunc(task, isWirelessEnabled() ? MenuTaskWifiEntry : MenuTaskNoWireless); break;
    case 1: WifiBattleMatchTask_SetFunc(task, MenuTaskWifiInfo); break;
    case 2: WifiBattleMatchTask_SetFunc(task, MenuTaskWifiCard); break;
    default: WifiBattleMatchTask_SetFunc(task, MenuTaskTop); break;
    }
  });
}

void MenuTaskLive(WifiBattleMatchTask *task, u32 *seq, void *work) {
  BattleChampionshipFlowMenu *m = MenuOf(work);
  PromptList(m, seq, 14, LIST_LIVE, [&](s32 r) {
    switch (r) {
    case 0:
      if (isWirelessEnabled()) {
        clearVSPlayer();
        // Ending with this result makes TaskMenu replace the menu with the live flow. Unlike the
        // online path, no match mark is written here.
        MenuFinish(m, CHAMPIONSHIP_MENU_LIVE);
      } else {
        WifiBattleMatchTask_SetFunc(task, MenuTaskNoWireless);
      }
      break;
    case 1: WifiBattleMatchTask_SetFunc(task, MenuTaskLiveInfo); break;
    case 2: WifiBattleMatchTask_SetFunc(task, MenuTaskLiveCard); break;
    default: WifiBattleMatchTask_SetFunc(task, MenuTaskTop); break;
    }
  });
}

// Admits the player to the online competition after saving a match-in-progress mark. A mark found
// on entry stems from a match that MenuTaskReward did not close, and step 0 sorts those cases out.
// Steps 6 to 8 are a shared save routine that continues at returnState: 9 enters, 10 returns to
// the top list.
void MenuTaskWifiEntry(WifiBattleMatchTask *task, u32 *seq, void *work) {
  BattleChampionshipFlowMenu *m = MenuOf(work);
  RecordSave *rec = MatchRecord(m);
  switch (*seq) {
  case 0:
    // No mark: set one and enter. Mark with another MAC address: show message 16, save and turn
    // back. Same address and not timed out: show message 16 and turn back without saving. Same
    // address and timed out: count an abnormal end in the records, then enter as if there were no
    // mark.
    if (!RecordSave_IsMatchInProgress(rec)) {
      *seq = 1;
    } else if (!RecordSave_IsMacAddressSame(rec)) {
      RecordSave_SetMatchInProgress(rec);
      *seq = 2;
    } else if (!RecordSave_IsMatchTimedOut(rec)) {
      *seq = 4;
    } else {
      RecordAddOne((RecordBlock *)GameData_GetRecords(MenuGd(m)), RECORD_ABNORMAL_END);
      *seq = 1;
    }
    break;
  // The mark reaches the save before the match can start, so a match cut off half way is still
  // found on the next entry.
  case 1: RecordSave_SetMatchInProgress(rec); m->returnState = 9; *seq = 6; break;
  case 2: MenuPrint(m, 16); *seq = 3; break;
  case 3: if (MenuIsPrinted(m)) { m->returnState = 10; *seq = 6; } break;
  case 4: MenuPrint(m, 16); *seq = 5; break;
  case 5: if (MenuIsPrinted(m)) *seq = 10; break;
  case 6: WifiBattleMatchMsgBox_Print(m->setup.msgBox, m->setup.msgData, 17, WBM_MSG_WAIT); *seq = 7; break;
  case 7:
    // Soft reset is blocked before the save begins, so that it cannot break into it. In this file
    // the block is lifted in MenuTaskReward, once its own save is over.
    GCTX_HIDBlockSoftReset(CHAMPIONSHIP_SOFT_RESET_BIT);
    GameData_StartSave(MenuGd(m));
    *seq = 8;
    break;
  case 8: {
    const u32 r = GameData_UpdateSave(MenuGd(m));
    if (r == 2) *seq = m->returnState;
    // The mark was not saved: the online competition is not entered on it.
    else if (r == 3) *seq = 10;
    break;
  }
  case 9: clearVSPlayer(); MenuFinish(m, CHAMPIONSHIP_MENU_ONLINE); break;
  default: WifiBattleMatchTask_SetFunc(task, MenuTaskTop); break;
  }
}

// Removes the match mark, pays the counter out as battle points, saves, and goes on to the online
// screen. With a counter of 0, steps 1 to 5 are passed over but the save still takes place,
// because the cleared mark has to be stored.
void MenuTaskReward(WifiBattleMatchTask *task, u32 *seq, void *work) {
  BattleChampionshipFlowMenu *m = MenuOf(work);
  GameData *gd = MenuGd(m);
  // Read anew on each call and cut to its low byte: 0x103 would count as 3. Steps after the reset
  // in step 5 do not use it.
  const u32 counter = GameData_GetCounter(gd) & 0xFF;
  switch (*seq) {
  case 0: RecordSave_ClearMatchInProgress(MatchRecord(m)); *seq = counter ? 1 : 6; break;
  case 1: MenuPrint(m, 18); *seq = 2; break;
  case 2: if (MenuIsPrinted(m)) *seq = 3; break;
  case 3: {
    // The current music is pushed here and popped in step 4, so the two must stay paired.
    QJL_SndBGMPush();
    QJL_SndBGMPlay(MUSIC_REWARD, 0xFFFF);
    QJL_WordSetLoadStr(m->wordSet, 0, GetGameDataPlayerInfo(gd)->name);
    WordSetNumber(m->wordSet, 1, (s32)counter, 2, 0, TRUE);
    // Message 19 is a template with the player name in slot 0 and the counter in slot 1. Its
    // buffer can be freed at once, as the formatted text sits in m->text, which lives as long as
    // the menu.
    QJL_StrBuf *src = QJL_MsgDataLoadStrbufNew(m->setup.msgData, 19);
    if (src) {
      QJL_WordSetFormatStrbuf(m->wordSet, m->text, src);
      QJL_StrBufFree(src);
    }
    // The key cursor is held back until step 4 has seen the reward music end, so the message
    // cannot be finished before that.
    WifiBattleMatchMsgBox_PrintStr(m->setup.msgBox, m->text, WBM_MSG_STREAM_NOKEY);
    *seq = 4;
    break;
  }
  case 4:
    if (!QJL_SndBGMIsPlaying()) {
      QJL_SndBGMPop();
      WifiBattleMatchMsgBox_EnableKeyCursor(m->setup.msgBox);
      *seq = 5;
    }
    break;
  case 5:
    if (MenuIsPrinted(m)) {
      // Points, counter reset and record change in one step ahead of the save, so the payout is
      // not repeated on a later call. A counter of 12 adds 12 points and 12 to record 33.
      BSubwayScoreData_AddBattlePoints((BSubwayScoreData *)GameData_GetBSubwayScoreData(gd), counter);
      GameData_ResetCounter(gd);
      if (counter) RecordAdd((RecordBlock *)GameData_GetRecords(gd), RECORD_BATTLE_POINTS, counter);
      *seq = 6;
    }
    break;
  case 6: WifiBattleMatchMsgBox_Print(m->setup.msgBox, m->setup.msgData, 17, WBM_MSG_WAIT); *seq = 7; break;
  case 7: GameData_StartSave(gd); *seq = 8; break;
  case 8: {
    const u32 r = GameData_UpdateSave(gd);
    if (r == 2 || r == 3) {
      GCTX_HIDUnblockSoftReset(CHAMPIONSHIP_SOFT_RESET_BIT);
      *seq = 9;
    }
    break;
  }
  default: WifiBattleMatchTask_SetFunc(task, MenuTaskWifi); break;
  }
}

// Chooses the first screen from startKind as TaskMenu filled it: 1 for the payout, 2 on the way
// back from the live flow, otherwise the top list.
void MenuTaskStart(WifiBattleMatchTask *task, u32 *, void *work) {
  switch (MenuOf(work)->setup.startKind) {
  case 1: WifiBattleMatchTask_SetFunc(task, MenuTaskReward); break;
  case 2: WifiBattleMatchTask_SetFunc(task, MenuTaskLive); break;
  default: WifiBattleMatchTask_SetFunc(task, MenuTaskTop); break;
  }
}

// ---------------------------------------------------------------- flow tasks

void TaskEnd(WifiBattleMatchTask *task, u32 *, void *) { WifiBattleMatchTask_End(task); }

// Needs param->choice to be set already, since 0 (leaving) also fades out the music and uses other
// fade flags. The level runs from 0 to 16, the reverse of TaskFadeIn.
void TaskFadeOut(WifiBattleMatchTask *task, u32 *seq, void *work) {
  BattleChampionshipFlow *f = FlowOf(work);
  switch (*seq) {
  case 0:
    if (f->param->choice == 0) QJL_SndBGMFadeOut(MUSIC_FADE);
    QJL_FadeSet(f->param->choice == 0 ? FADE_FLAGS_LEAVE : FADE_FLAGS, 0, 16, 0);
    *seq = 1;
    break;
  case 1: if (!QJL_FadeIsRunning()) *seq = 2; break;
  default: WifiBattleMatchTask_SetFunc(task, TaskEnd); break;
  }
}

void TaskMenu(WifiBattleMatchTask *task, u32 *seq, void *work);

void TaskLive(WifiBattleMatchTask *task, u32 *seq, void *work) {
  BattleChampionshipFlow *f = FlowOf(work);
  switch (*seq) {
  case 0: {
    LiveBattleMatchFlowParam p{};
    // Mode 3 takes the default, whether it came in through TaskDispatch or was set by TaskMenu.
    switch (f->param->entryMode) {
    case 4: p.mode = LIVE_FLOW_MODE_RECORD; break;
    case 5: p.mode = LIVE_FLOW_MODE_QUIT; break;
    case 6: p.mode = LIVE_FLOW_MODE_MENU; break;
    default: p.mode = LIVE_FLOW_MODE_ENTRY; break;
    }
    p.msgBox = f->msgBox;
    p.font = f->font;
    p.printQueue = f->printQueue;
    p.res = f->res;
    p.graphic = f->graphic;
    p.gameData = f->param->gameData;
    p.own = f->param->own;
    p.partner = f->param->partner;
    p.summary = f->param->summary;
    f->live = LiveBattleMatchFlow_Create(&p, CHAMPIONSHIP_HEAP);
    *seq = 1;
    break;
  }
  case 1: {
    LiveBattleMatchFlow_Main(f->live);
    const u32 r = LiveBattleMatchFlow_GetResult(f->live);
    // The test relies on the results from BATTLE to REPLAY being consecutive, and the value goes
    // into choice unchanged. Results outside this range, other than MENU, keep the flow running.
    if (r >= LIVE_FLOW_RESULT_BATTLE && r <= LIVE_FLOW_RESULT_REPLAY) {
      f->param->choice = r;
      *seq = 2;
    } else if (r == LIVE_FLOW_RESULT_MENU) {
      *seq = 3;
    }
    break;
  }
  case 2:
    LiveBattleMatchFlow_Delete(f->live);
    f->live = nullptr;
    WifiBattleMatchTask_SetFunc(task, TaskFadeOut);
    break;
  default:
    LiveBattleMatchFlow_Delete(f->live);
    f->live = nullptr;
    // Makes the next TaskMenu open on the live screen. Without it the menu would go by entryMode,
    // which is not 1 here, and open the top list.
    f->backFromLive = 1;
    WifiBattleMatchTask_SetFunc(task, TaskMenu);
    break;
  }
}

void TaskMenu(WifiBattleMatchTask *task, u32 *seq, void *work) {
  BattleChampionshipFlow *f = FlowOf(work);
  switch (*seq) {
  case 0: {
    BattleChampionshipFlowMenuSetup s{};
    // The flag wins over entryMode and is cleared at once, so it holds for one menu.
    if (f->backFromLive) {
      s.startKind = 2;
      f->backFromLive = 0;
    } else {
      s.startKind = f->param->entryMode == 1 ? 1 : 0;
    }
    s.msgBox = f->msgBox;
    s.font = f->font;
    s.msgData = f->msgData;
    s.printQueue = f->printQueue;
    s.res = f->res;
    s.graphic = f->graphic;
    s.gameData = f->param->gameData;
    f->menu = BattleChampionshipFlow_MenuCreate(&s, CHAMPIONSHIP_HEAP);
    *seq = 1;
    break;
  }
  case 1: {
    BattleChampionshipFlow_MenuUpdate(f->menu);
    const u32 r = BattleChampionshipFlow_MenuGetResult(f->menu);
    if (r == CHAMPIONSHIP_MENU_LEAVE || r == CHAMPIONSHIP_MENU_ONLINE) {
      f->param->choice = r == CHAMPIONSHIP_MENU_LEAVE ? 0 : 1;
      *seq = 2;
    } else if (r == CHAMPIONSHIP_MENU_LIVE) {
      // Makes TaskLive start in its entry mode, whatever mode the process was started with.
      f->param->entryMode = 3;
      *seq = 3;
    }
    break;
  }
  case 2:
    BattleChampionshipFlow_MenuDelete(f->menu);
    f->menu = nullptr;
    WifiBattleMatchTask_SetFunc(task, TaskFadeOut);
    break;
  default:
    // The menu goes before TaskLive creates its flow, so the two do not occupy the heap together.
    BattleChampionshipFlow_MenuDelete(f->menu);
    f->menu = nullptr;
    WifiBattleMatchTask_SetFunc(task, TaskLive);
    break;
  }
}

// Modes 3 to 6 go straight to the live flow. Others open the menu, where mode 1 selects the
// payout.
void TaskDispatch(WifiBattleMatchTask *task, u32 *, void *work) {
  const u32 mode = FlowOf(work)->param->entryMode;
  WifiBattleMatchTask_SetFunc(task, mode >= 3 && mode <= 6 ? TaskLive : TaskMenu);
}

void TaskFadeIn(WifiBattleMatchTask *task, u32 *seq, void *) {
  switch (*seq) {
  case 0: QJL_FadeSet(FADE_FLAGS, 16, 0, 0); *seq = 1; break;
  case 1: if (!QJL_FadeIsRunning()) *seq = 2; break;
  default: WifiBattleMatchTask_SetFunc(task, TaskDispatch); break;
  }
}

} // namespace

// ---------------------------------------------------------------- menu object

BattleChampionshipFlowMenu *BattleChampionshipFlow_MenuCreate(const BattleChampionshipFlowMenuSetup *setup,
                                                              HeapID heap) {
  auto *m = (BattleChampionshipFlowMenu *)QJL_HeapAlloc(heap, sizeof(BattleChampionshipFlowMenu), TRUE);
  std::memset(m, 0, sizeof *m);
  // The setup is copied, so the caller may pass a local. The objects it points to remain the
  // caller's and are not freed by BattleChampionshipFlow_MenuDelete.
  m->setup = *setup;
  m->heap = heap;
  m->scriptMsg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 3, CHAMPIONSHIP_SCRIPT_MSG_FILE, heap);
  m->wordSet = QJL_WordSetSystemCreate(8, 32, heap);
  m->text = QJL_StrBufCreate(128, heap);
  m->task = WifiBattleMatchTask_Create(m, MenuTaskStart, heap);
  return m;
}

void BattleChampionshipFlow_MenuUpdate(BattleChampionshipFlowMenu *m) { WifiBattleMatchTask_Run(m->task); }

u32 BattleChampionshipFlow_MenuGetResult(const BattleChampionshipFlowMenu *m) {
  return WifiBattleMatchTask_IsEnded(m->task) ? m->result : 0;
}

void BattleChampionshipFlow_MenuDelete(BattleChampionshipFlowMenu *m) {
  if (!m) return;
  // A list or card check can still be open when the process is ended in the middle of a screen.
  MenuCloseList(m);
  if (m->cardCheck) DigitalCardCheck_Delete(m->cardCheck);
  WifiBattleMatchTask_Free(m->task);
  QJL_StrBufFree(m->text);
  QJL_WordSetSystemFree(m->wordSet);
  if (m->scriptMsg) QJL_MsgDataFree(m->scriptMsg);
  QJL_HeapFree(m);
}

// ---------------------------------------------------------------- process

int BattleChampionshipFlow_Init(QJL_Proc *proc, int *, void *param, void *) {
  // The child heap has to exist first, as the work area and the objects below are taken from it.
  QJL_HeapCreateChild(1, CHAMPIONSHIP_HEAP, CHAMPIONSHIP_HEAP_SIZE);
  auto *f = (BattleChampionshipFlow *)QJL_ProcInitSubsystem(proc, sizeof(BattleChampionshipFlow), CHAMPIONSHIP_HEAP);
  std::memset(f, 0, sizeof *f);
  f->heapId = CHAMPIONSHIP_HEAP;
  f->param = (WifiBattleMatchChampionshipParam *)param;
  // Order matters from here: the resources need the graphics' actor unit, and the message box
  // needs the print queue and the font. Exit frees them in reverse.
  f->graphic = WifiBattleMatchGraphic_Create(DISPLAY_SWAP, CHAMPIONSHIP_HEAP);
  f->res = WifiBattleMatchRes_Create(WifiBattleMatchGraphic_GetClActUnit(f->graphic), BG_KIND, CHAMPIONSHIP_HEAP);
  f->font = QJL_FontCreate(FONT_ARC, 0, FONT_STREAMED, FALSE, CHAMPIONSHIP_HEAP);
  f->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, CHAMPIONSHIP_MSG_FILE, CHAMPIONSHIP_HEAP);
  f->printQueue = PrintQueue_CreateDefault(CHAMPIONSHIP_HEAP);
  f->msgBox = WifiBattleMatchMsgBox_Create(0, 15, 13, 1, f->printQueue, f->font, CHAMPIONSHIP_HEAP);
  f->task = WifiBattleMatchTask_Create(f, TaskFadeIn, CHAMPIONSHIP_HEAP);
  return 1;
}

int BattleChampionshipFlow_Main(QJL_Proc *, int *, void *, void *work) {
  BattleChampionshipFlow *f = FlowOf(work);
  if (f->graphic) {
    WifiBattleMatchGraphic_Update(f->graphic);
    WifiBattleMatchRes_Update(f->res);
  }
  WifiBattleMatchMsgBox_Update(f->msgBox);
  PrintQueue_Main(f->printQueue);
  // The message box and print queue are advanced first, so a task that asks whether its text is
  // done sees the progress of this call.
  WifiBattleMatchTask_Run(f->task);
  return WifiBattleMatchTask_IsEnded(f->task) ? 1 : 0;
}

int BattleChampionshipFlow_Exit(QJL_Proc *proc, int *, void *, void *work) {
  BattleChampionshipFlow *f = FlowOf(work);
  // The tasks null these pointers when they finish with them, so this covers an exit midway. Both
  // objects borrow the message box, font and resources and must go before those.
  if (f->menu) BattleChampionshipFlow_MenuDelete(f->menu);
  if (f->live) LiveBattleMatchFlow_Delete(f->live);
  WifiBattleMatchTask_Free(f->task);
  WifiBattleMatchMsgBox_Free(f->msgBox);
  PrintQueue_Free(f->printQueue);
  if (f->msgData) QJL_MsgDataFree(f->msgData);
  QJL_FontFree(f->font);
  WifiBattleMatchRes_Free(f->res);
  WifiBattleMatchGraphic_Free(f->graphic);
  QJL_ProcReleaseSubsystem(proc);
  // Comes last because the objects above live in this heap. param is left alone, since it carries
  // the choice back to the caller.
  QJL_HeapDelete(CHAMPIONSHIP_HEAP);
  return 1;
}

} // namespace QZ_NS
