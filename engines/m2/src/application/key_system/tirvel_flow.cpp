// The link application's radar transfer entry: the question, the reasons
// nothing can be received, the nothing-to-receive path that still marks
// the card, and the transfer itself with its legend scenes and icons.
#include "base/machine_mem.h"

#include "m2/bg_sys.h"
#include "m2/box_save.h"
#include "m2/event_work.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/tirvel.h"
#include "m2/vsk.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {

enum : u32 {
  LAYER_MSG = 0,
  LAYER_PICTURE = 2,
  TITLE_WIDTH = 21,
  SCREEN_KIND_RESULT = 3,
  SCREEN_KIND_RADAR = 4,
  ACTOR_READING = 24,
  FRAME_CHAR = 1,
  FRAME_PALETTE = 15,
  CHARS_MEMBER = 3,
  FADE_FRAMES = 30,
  FADE_TO_TOP = 6,
  FADE_LEGENDS = 7,
  FADE_BACK = 8,
  READ_FRAMES = 180,
  EVENT_FLAG_RADAR = 2401,
  MSG_FIRST = 0,
  MSG_TITLE = 162,
  MSG_QUESTION = 163,
  MSG_READING = 164,
  MSG_RECEIVING = 165,
  MSG_LEGEND = 166,
  MSG_RECEIVED = 167,
  MSG_NOTHING = 168,
  MSG_NOTHING_SAVING = 169,
  MSG_NOTHING_DONE = 170,
  MSG_NO_SAVE = 171,
  MSG_NO_FLAG = 172,
  MSG_TAKEN_ELSEWHERE = 173,
  MSG_TAKEN_HERE = 174,
  MSG_NO_ROOM = 175,
  MSG_CREATURES_SENT = 176,
  MSG_ITEMS_SENT = 177,
  SE_LEGEND = 1649,
  SE_RECEIVED = 1368,
};

HeapID Heap() { return (HeapID)KEYSYS_HEAP; }
TirvelData *Data(KeySystemWork *w) { return (TirvelData *)w->radarData; }
TirvelIcons *Icons(KeySystemWork *w) { return (TirvelIcons *)w->radarIcons; }
TirvelAppear *Appear(KeySystemWork *w) { return (TirvelAppear *)w->legend; }


} // namespace

// ---------------------------------------------------------------- scenes

static void TirvelFlow_MenuSceneInit(KeySystemWork *w, HeapID) {
  // The title window is optional here and in the scene's main step; the message window's text is
  // printed either way.
  KeySystemBG_LoadScreen(w->bg, LAYER_PICTURE, SCREEN_KIND_RADAR);
  if (w->titleWin) KeySystemMsgWin_PrintMsg(w->titleWin, w->msg, MSG_TITLE, KEYSYS_PRINT_NOW);
  KeySystem_PrintMsg(w, MSG_FIRST, KEYSYS_PRINT_NOW, Heap());
}

static BOOL TirvelFlow_MenuSceneMain(KeySystemWork *w) {
  // The screens are queued once the text of both windows is finished, so the layers are not sent
  // half drawn.
  if (!KeySystem_IsMsgDone(w) || (w->titleWin && !KeySystemMsgWin_IsDone(w->titleWin))) return FALSE;
  QJL_BGSysQueueScrLoad(LAYER_MSG);
  QJL_BGSysQueueScrLoad(LAYER_PICTURE);
  return TRUE;
}

static void TirvelFlow_MenuSceneExit(KeySystemWork *) {}

static void TirvelFlow_MsgSceneInit(KeySystemWork *w, HeapID) { KeySystem_PrintMsg(w, MSG_FIRST, KEYSYS_PRINT_NOW, Heap()); }

static BOOL TirvelFlow_MsgSceneMain(KeySystemWork *w) {
  if (!KeySystem_IsMsgDone(w)) return FALSE;
  QJL_BGSysQueueScrLoad(LAYER_MSG);
  return TRUE;
}

static void TirvelFlow_MsgSceneExit(KeySystemWork *) {}

static void TirvelFlow_ReceiveSceneInit(KeySystemWork *w, HeapID heap) {
  // The actor may fail to be created, in which case the scene goes on without it. The exit step
  // deletes it by the same number, so no pointer is kept.
  if (ClActor *a = KeySystemClAct_Create(w->clact, ACTOR_READING, heap)) ClActor_SetVisible(a, TRUE);
  KeySystem_PrintMsg(w, MSG_FIRST, KEYSYS_PRINT_NOW, Heap());
}

static BOOL TirvelFlow_ReceiveSceneMain(KeySystemWork *w) {
  if (!KeySystem_IsMsgDone(w)) return FALSE;
  QJL_BGSysQueueScrLoad(LAYER_MSG);
  return TRUE;
}

static void TirvelFlow_ReceiveSceneExit(KeySystemWork *w) { KeySystemClAct_Delete(w->clact, ACTOR_READING); }

QZ_MACHDATA static KeySystemSceneFuncs sTirvelMenuSceneFuncs = {TirvelFlow_MenuSceneInit, TirvelFlow_MenuSceneMain,
                                                                TirvelFlow_MenuSceneExit, nullptr};
QZ_MACHDATA static KeySystemSceneFuncs sTirvelMsgSceneFuncs = {TirvelFlow_MsgSceneInit, TirvelFlow_MsgSceneMain,
                                                               TirvelFlow_MsgSceneExit, nullptr};
QZ_MACHDATA static KeySystemSceneFuncs sReceiveSceneFuncs = {TirvelFlow_ReceiveSceneInit, TirvelFlow_ReceiveSceneMain,
                                                             TirvelFlow_ReceiveSceneExit, nullptr};

// A sequence is pushed as a bare function with no room for an argument, so each scene table needs
// a small wrapper like this one to name it.
static void TirvelFlow_SeqStartMenuScene(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  KeySystemScene_SeqStart(seq, state, w, &sTirvelMenuSceneFuncs);
}
static void TirvelFlow_SeqStartMsgScene(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  KeySystemScene_SeqStart(seq, state, w, &sTirvelMsgSceneFuncs);
}
static void TirvelFlow_SeqStartReceiveScene(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  KeySystemScene_SeqStart(seq, state, w, &sReceiveSceneFuncs);
}

// ---------------------------------------------------------------- set-up

void TirvelFlow_Init(KeySystemWork *w, HeapID heap) {
  // The data comes first because the icons are created with a pointer to it.
  TirvelData *d = TirvelData_Create(w->param ? w->param->gameData : nullptr, heap);
  w->radarData = d;
  w->radarIcons = TirvelIcons_Create(w->graphic, d, heap);
}

// Things are freed before what they were built on: the appearance before its particles, the icons
// before the data. The legend and particle pointers are set only while the legend scenes run, so
// both are tested first.
void TirvelFlow_Exit(KeySystemWork *w) {
  if (w->legend) TirvelAppear_Free(Appear(w));
  w->legend = nullptr;
  if (w->particle) KeySystemParticle_Free(w->particle);
  w->particle = nullptr;
  TirvelIcons_Free(Icons(w));
  w->radarIcons = nullptr;
  TirvelData_Free(Data(w));
  w->radarData = nullptr;
}

// TirvelData_Load must have run, since this judges what it left behind. The save and the event
// flag are checked before the radar's own state, so their messages win. Nothing is changed, so a
// caller may ask again; the message is 0 unless the result is TIRVEL_FLOW_CANT.
u32 TirvelFlow_GetState(KeySystemWork *w, u32 *msg) {
  GameData *gd = w->param->gameData;
  SaveControl *save = GameData_GetSaveControl(gd);
  const TirvelData *d = Data(w);
  u32 m = 0, result = TIRVEL_FLOW_CANT;
  if (!save || !SaveControl_IsDataAlreadyPresent(save)) m = MSG_NO_SAVE;
  else if (!EventWork_FlagGet(GameData_GetEventWork(gd), EVENT_FLAG_RADAR)) m = MSG_NO_FLAG;
  else switch (TirvelData_GetState(d)) {
  case TIRVEL_STATE_NOTHING: result = TIRVEL_FLOW_NOTHING; break;
  case TIRVEL_STATE_TAKEN_ELSEWHERE: m = MSG_TAKEN_ELSEWHERE; break;
  case TIRVEL_STATE_TAKEN_HERE: m = MSG_TAKEN_HERE; break;
  default:
    // The full number of empty slots is demanded whatever the entries are, so a transfer of items
    // alone is refused too when the boxes are nearly full.
    if (BoxSaveAccessor_CountEmptySlots(GameData_GetBoxSaveAccessor(gd)) < TIRVEL_MIN_EMPTY_SLOTS) m = MSG_NO_ROOM;
    else result = TIRVEL_FLOW_RECEIVE;
    break;
  }
  if (msg) *msg = m;
  return result;
}

// ---------------------------------------------------------------- the menu entry

void TirvelFlow_SeqMenu(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  // One state runs per call. The next state is set along with each push, so that this sequence
  // carries on from there once the pushed one has popped.
  switch (*state) {
  case 0:
    // The card is read here, ahead of the question, so TirvelFlow_GetState and the sequences after
    // it work from this one load.
    TirvelData_Load(Data(w), Heap());
    KeySystem_FreeTitleWin(w);
    KeySystem_CreateTitleWin(w, TITLE_WIDTH, Heap());
    KeySystem_CreateMsgWin(w, Heap());
    *state = 1;
    KeySystemSeq_Push(seq, TirvelFlow_SeqStartMenuScene);
    break;
  case 1:
    KeySystem_PrintMsg(w, MSG_QUESTION, KEYSYS_PRINT_STREAM, Heap());
    *state = 2;
    break;
  case 2:
    if (!KeySystem_IsMsgDone(w)) break;
    KeySystem_CreateYesNoMenu(w, Heap());
    *state = 3;
    break;
  case 3:
    if (!w->menu || KeySystemMenu_UpdatePrint(w->menu)) {
      QJL_BGSysQueueScrLoad(LAYER_MSG);
      *state = 4;
    }
    break;
  case 4: {
    // -1 means no choice yet, 0 is yes and anything else is no. A missing menu counts as 1, so the
    // transfer is not started without a real answer.
    const s32 answer = w->menu ? KeySystemMenu_Update(w->menu) : 1;
    if (answer == -1) break;
    KeySystem_FreeMenu(w);
    *state = answer == 0 ? 5 : 7;
    break;
  }
  case 5:
    *state = 6;
    KeySystemSeq_Push(seq, KeySystem_SeqEndScene);
    break;
  // Reached by a yes alone; a no jumps from state 4 to state 7 and leaves the card and the save as
  // they were.
  case 6:
    *state = 7;
    switch (TirvelFlow_GetState(w, nullptr)) {
    case TIRVEL_FLOW_CANT: KeySystemSeq_Push(seq, TirvelFlow_SeqCantReceive); break;
    case TIRVEL_FLOW_NOTHING: KeySystemSeq_Push(seq, TirvelFlow_SeqNothing); break;
    default: KeySystemSeq_Push(seq, TirvelFlow_SeqReceive); break;
    }
    break;
  case 7:
    *state = 8;
    KeySystemSeq_Push(seq, KeySystem_SeqEndScene);
    break;
  default:
    KeySystem_FreeMsgWin(w);
    KeySystem_FreeTitleWin(w);
    KeySystemBG_StartFade(w->bg, FADE_TO_TOP, FADE_FRAMES);
    KeySystemSeq_Pop(seq);
    break;
  }
}

// The sequence gets no argument saying why it was chosen, so it asks TirvelFlow_GetState again for
// the message. Nothing has changed the data in between, so the reason is the same.
void TirvelFlow_SeqCantReceive(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  switch (*state) {
  case 0:
    *state = 1;
    KeySystemSeq_Push(seq, TirvelFlow_SeqStartMsgScene);
    break;
  case 1: {
    u32 msg = 0;
    TirvelFlow_GetState(w, &msg);
    KeySystem_PrintMsg(w, msg, KEYSYS_PRINT_STREAM, Heap());
    *state = 2;
    break;
  }
  case 2:
    if (KeySystem_IsMsgDone(w)) *state = 3;
    break;
  case 3:
    *state = 4;
    KeySystemSeq_Push(seq, KeySystem_SeqEndScene);
    break;
  default: KeySystemSeq_Pop(seq); break;
  }
}

// No entry was made, so TirvelData_Receive is not called and the received bits are still those
// that were loaded. The area is marked and the game saved all the same.
void TirvelFlow_SeqNothing(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  switch (*state) {
  case 0:
    *state = 1;
    KeySystemSeq_Push(seq, TirvelFlow_SeqStartMsgScene);
    break;
  case 1:
    KeySystem_PrintMsg(w, MSG_NOTHING, KEYSYS_PRINT_STREAM, Heap());
    *state = 2;
    break;
  case 2:
    if (KeySystem_IsMsgDone(w)) *state = 3;
    break;
  case 3:
    // The saving message is printed and waited for before the commit, so the player can read it
    // while the card and the game are being written.
    KeySystem_PrintMsg(w, MSG_NOTHING_SAVING, KEYSYS_PRINT_NOW_WAIT_ICON, Heap());
    *state = 4;
    break;
  case 4:
    if (KeySystem_IsMsgDone(w)) *state = 5;
    break;
  case 5:
    TirvelData_Commit(Data(w));
    *state = 6;
    break;
  case 6:
    // The save moves on by one update per call, so this state repeats until it has ended, well or
    // badly.
    if (TirvelData_Save(Data(w))) *state = 7;
    break;
  case 7:
    KeySystem_PrintMsg(w, MSG_NOTHING_DONE, KEYSYS_PRINT_STREAM, Heap());
    *state = 8;
    break;
  case 8:
    if (KeySystem_IsMsgDone(w)) *state = 9;
    break;
  case 9:
    *state = 10;
    KeySystemSeq_Push(seq, KeySystem_SeqEndScene);
    break;
  default: KeySystemSeq_Pop(seq); break;
  }
}

// This orders the stages: reading, legends if there are any, then the transfer. Without a legend
// the white fade-out is pushed here; with one, TirvelFlow_SeqShowLegends ends in that same fade,
// so TirvelFlow_SeqReceiveAll starts from the same screen either way.
void TirvelFlow_SeqReceive(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  switch (*state) {
  case 0:
    *state = 1;
    KeySystemSeq_Push(seq, TirvelFlow_SeqReading);
    break;
  case 1:
    if (TirvelData_HasLegend(Data(w))) {
      *state = 2;
      KeySystemSeq_Push(seq, KeySystem_SeqFadeOut);
    } else {
      *state = 3;
      KeySystemSeq_Push(seq, KeySystem_SeqFadeOutWhite);
    }
    break;
  case 2:
    *state = 3;
    KeySystemSeq_Push(seq, TirvelFlow_SeqShowLegends);
    break;
  case 3:
    *state = 4;
    KeySystemSeq_Push(seq, TirvelFlow_SeqReceiveAll);
    break;
  default: KeySystemSeq_Pop(seq); break;
  }
}

void TirvelFlow_SeqReading(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  switch (*state) {
  case 0:
    *state = 1;
    KeySystemSeq_Push(seq, TirvelFlow_SeqStartReceiveScene);
    break;
  case 1:
    KeySystem_PrintMsg(w, MSG_READING, KEYSYS_PRINT_NOW_WAIT_ICON, Heap());
    // The counter is shared with the legend scenes, where it picks the legend, so it is cleared
    // before this wait and again after it.
    w->counter = 0;
    *state = 2;
    break;
  case 2:
    // The wait is a fixed time, as the card was read back in TirvelFlow_SeqMenu. The value is
    // compared before it is raised, so 0 to 180 wait: 181 calls pass and the next one moves on.
    if (w->counter++ <= READ_FRAMES) break;
    w->counter = 0;
    *state = 3;
    break;
  case 3:
    *state = 4;
    KeySystemSeq_Push(seq, KeySystem_SeqEndScene);
    break;
  default: KeySystemSeq_Pop(seq); break;
  }
}

// There must be at least one legend, which TirvelFlow_SeqReceive checks, because the first is
// shown before any search for another. The counter says which legend is on.
void TirvelFlow_SeqShowLegends(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  switch (*state) {
  case 0:
    KeySystemGraphic_Set3D(w->graphic, 0);
    // The particles come before the appearance, which is created from them. Both are kept for the
    // whole run of legends rather than made anew for each.
    if (!w->particle) w->particle = KeySystemParticle_Create(Heap());
    if (!w->legend) w->legend = TirvelAppear_Create(w->particle, w->graphic, Heap());
    QJL_BGSysClearScr(LAYER_PICTURE);
    // The picture layer carries the message window during these scenes, so its screen is cleared,
    // the usual windows go and the message frame is loaded onto it.
    KeySystem_FreeTitleWin(w);
    KeySystem_FreeMsgWin(w);
    LoadSysMsgBox(LAYER_PICTURE, FRAME_CHAR, FRAME_PALETTE, 0, Heap());
    KeySystemBG_StartFade(w->bg, FADE_LEGENDS, 1);
    w->counter = 0;
    *state = 1;
    break;
  case 1:
    *state = 2;
    KeySystemSeq_Push(seq, KeySystem_SeqFadeIn);
    break;
  case 2:
    *state = 3;
    KeySystemSeq_Push(seq, TirvelFlow_SeqShowLegend);
    break;
  case 3:
    // With two legends the counter goes 0, 1, 2: the first two values each show a scene, and at 2
    // TirvelData_FindLegend gives -1 and the loop ends.
    w->counter++;
    if (TirvelData_FindLegend(Data(w), w->counter) >= 0) {
      *state = 2;
      break;
    }
    w->counter = 0;
    *state = 4;
    break;
  case 4:
    *state = 5;
    KeySystemSeq_Push(seq, KeySystem_SeqFadeOutWhite);
    break;
  default:
    // The appearance goes before its particles. Both pointers are then cleared, or TirvelFlow_Exit
    // would free them a second time.
    TirvelAppear_Free(Appear(w));
    w->legend = nullptr;
    KeySystemParticle_Free(w->particle);
    w->particle = nullptr;
    KeySystemGraphic_Set3D(w->graphic, 1);
    // The layer was lent to the message window, so its own characters and screen are loaded again.
    // The two windows are also made again, because TirvelFlow_SeqReceiveAll prints into the
    // message window.
    QJL_BGSysLoadVCGRStatic(KEYSYS_ARC, CHARS_MEMBER, LAYER_PICTURE, 0, 0, FALSE, Heap());
    KeySystemBG_LoadScreen(w->bg, LAYER_PICTURE, SCREEN_KIND_RADAR);
    KeySystem_CreateMsgWin(w, Heap());
    KeySystem_CreateTitleWin(w, TITLE_WIDTH, Heap());
    KeySystemMsgWin_PrintMsg(w->titleWin, w->msg, MSG_TITLE, KEYSYS_PRINT_NOW);
    KeySystemMsgWin_PrintMsg(w->msgWin, w->msg, MSG_FIRST, KEYSYS_PRINT_NOW);
    QJL_BGSysQueueScrLoad(LAYER_MSG);
    QJL_BGSysQueueScrLoad(LAYER_PICTURE);
    KeySystemBG_StartFade(w->bg, FADE_BACK, 1);
    KeySystemSeq_Pop(seq);
    break;
  }
}

void TirvelFlow_SeqShowLegend(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  TirvelData *d = Data(w);
  switch (*state) {
  case 0: {
    const s32 index = TirvelData_FindLegend(d, w->counter);
    // This creature serves only to load the appearance and is freed straight after. The one that
    // goes to the box is made later by TirvelData_Receive.
    PartyVsk *c = index >= 0 ? TirvelData_CreateVoskel(d, (u32)index, Heap()) : nullptr;
    TirvelAppear_Load(Appear(w), c);
    if (c) QJL_HeapFree(c);
    TirvelAppear_Start(Appear(w));
    *state = 1;
    [[fallthrough]];
  }
  case 1:
    TirvelAppear_Update(Appear(w));
    if (TirvelAppear_IsDone(Appear(w))) *state = 2;
    break;
  case 2: {
    QJL_SndSEPlay(SE_LEGEND);
    KeySystem_CreateMsgWinOn(w, LAYER_PICTURE, Heap());
    QJL_BGSysQueueScrLoad(LAYER_PICTURE);
    // The entry is looked up again because locals do not last from one call to the next; the
    // counter has not moved, so it is the same legend.
    const s32 index = TirvelData_FindLegend(d, w->counter);
    u32 species = 0;
    if (index >= 0) TirvelData_GetEntry(d, (u32)index, nullptr, &species);
    WordSet_LoadSpeciesName(w->words, 0, species);
    QJL_StrBuf *text = KeySystem_LoadFormattedStr(w->words, w->msg, MSG_LEGEND, Heap());
    // The text is printed without a cursor, which the next state adds once all sound has stopped.
    // The message therefore can't end before the sound does.
    KeySystemMsgWin_PrintStr(w->msgWin, text, KEYSYS_PRINT_STREAM_NO_CURSOR);
    QJL_StrBufFree(text);
    *state = 3;
    break;
  }
  case 3:
    if (QJL_SndPlayerIsActiveAny()) break;
    KeySystemMsgWin_CreateCursor(w->msgWin);
    *state = 4;
    break;
  case 4:
    if (KeySystem_IsMsgDone(w)) *state = 5;
    break;
  default:
    // Each legend's load is matched by this unload, while the appearance itself stays for the next
    // one.
    TirvelAppear_Unload(Appear(w));
    KeySystem_FreeMsgWinOn(w, LAYER_PICTURE);
    KeySystemSeq_Pop(seq);
    break;
  }
}

void TirvelFlow_SeqReceiveAll(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  TirvelData *d = Data(w);
  switch (*state) {
  case 0:
    // The creatures and items are given while the screen is still faded out. They are in memory
    // alone until state 4 commits and state 5 saves.
    TirvelData_Receive(d, Heap());
    KeySystemBG_LoadScreen(w->bg, LAYER_PICTURE, SCREEN_KIND_RESULT);
    *state = 1;
    break;
  case 1:
    *state = 2;
    KeySystemSeq_Push(seq, KeySystem_SeqFadeInUnused);
    break;
  case 2:
    KeySystem_PrintMsg(w, MSG_RECEIVING, KEYSYS_PRINT_NOW_WAIT_ICON, Heap());
    *state = 3;
    break;
  case 3:
    TirvelIcons_Load(Icons(w), Heap());
    *state = 4;
    break;
  case 4:
    // The commit resets the save step, so it has to come before the first TirvelData_Save in the
    // next state.
    TirvelData_Commit(d);
    TirvelIcons_Start(Icons(w));
    *state = 5;
    break;
  case 5: {
    // Both answers are taken on every call, so the save and the icons advance side by side and the
    // slower one sets the pace. The icons are asked before they are updated, so their end is
    // noticed one call later.
    const BOOL saved = TirvelData_Save(d);
    const BOOL shown = TirvelIcons_IsDone(Icons(w));
    TirvelIcons_Update(Icons(w));
    if (saved && shown) *state = 6;
    break;
  }
  case 6:
    QJL_SndSEPlay(SE_RECEIVED);
    KeySystem_PrintMsg(w, MSG_RECEIVED, KEYSYS_PRINT_STREAM_NO_CURSOR, Heap());
    *state = 7;
    break;
  case 7:
    if (QJL_SndPlayerIsActiveAny()) break;
    KeySystemMsgWin_CreateCursor(w->msgWin);
    *state = 8;
    break;
  case 8:
    if (KeySystem_IsMsgDone(w)) *state = 9;
    break;
  case 9:
    // The entries are still in place after the transfer, so they can be counted here. Either
    // message is left out when its kind is missing: with items alone the states run 9, 11, 12, 13.
    if (TirvelData_CountVoskel(d)) {
      KeySystem_PrintMsg(w, MSG_CREATURES_SENT, KEYSYS_PRINT_STREAM, Heap());
      *state = 10;
    } else {
      *state = 11;
    }
    break;
  case 10:
    if (KeySystem_IsMsgDone(w)) *state = 11;
    break;
  case 11:
    if (TirvelData_CountItems(d)) {
      KeySystem_PrintMsg(w, MSG_ITEMS_SENT, KEYSYS_PRINT_STREAM, Heap());
      *state = 12;
    } else {
      *state = 13;
    }
    break;
  case 12:
    if (KeySystem_IsMsgDone(w)) *state = 13;
    break;
  default:
    // This undoes TirvelIcons_Load; the icons object itself lives on until TirvelFlow_Exit.
    TirvelIcons_Unload(Icons(w));
    KeySystemSeq_Pop(seq);
    break;
  }
}

} // namespace QZ_NS
