// Small events between the field, its lower screen, applications and the
// communication layer.
#include "m2/field_ui_events.h"

#include "base/machine_mem.h"
#include <cstring>

#include "m2/bag_save.h"
#include "m2/beacon_status.h"
#include "m2/bmpwin.h"
#include "m2/key.h"
#include "m2/key_cursor.h"
#include "m2/msgdata.h"
#include "m2/script_msg.h"
#include "m2/snd.h"
#include "m2/wordset.h"
#include "m2/colosseum_battle.h"
#include "m2/battle_proc.h"
#include "m2/event_irc.h"
#include "m2/field_event_check.h"
#include "m2/field_events.h"
#include "m2/field_menu.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/scrcmd_gift.h"
#include "m2/services.h"
#include "m2/somnar_world.h"
#include "m2/script_helpers.h"
#include "m2/strbuf.h"
#include "m2/trainer_card.h"
#include "host/asset.h"
#include "m2/halox_save.h"
#include "m2/manual.h"

namespace QZ_NS {

// Runs small field events as step functions: a callback returns FALSE to be called again and TRUE
// when it is done, with its position kept in the state integer or in the work. A factory creates
// the event, fills the work and hands it back. A callback then polls the lower screen, the window
// system or the network, or chains another event and carries on in the next state. Blocks
// allocated by a factory, such as the name entry and manual parameters and the postman list, are
// freed in the callback's last step, so the event has to run to its end.
enum : u32 {
  UI_EVENT_HEAP = 4,
  SUBSCREEN_MODE_NORMAL = 0,
  SUBSCREEN_MODE_HALOX_OFF = 9,
  SUBSCREEN_RETURN_HALOX_OFF = 14,
  MANUAL_OVERLAY = 319,
  COMM_ERROR_OVERLAY = 36,
  COMM_KIND_SEASON = 2,
};

static FieldSubscreen *Subscreen(GameSystem *system) { return Field_GetSubscreen(GSYS_GetField(system)); }

// ---------------------------------------------------------------- hub off

static BOOL EventHaloxShutdown_Callback(GameEvent *event, int *state, void *) {
  GameSystem *system = GameEvent_GetGameSystem(event);
  FieldSubscreen *sub = Subscreen(system);
  switch (*state) {
  case 0:
    FieldSubscreen_ReqChange(sub, SUBSCREEN_MODE_HALOX_OFF);
    *state = 1;
    break;
  case 1:
    // The event stays in this state until the lower screen reports 14 as its return value. The
    // value is reset once taken, so that it can't be mistaken for the answer to a later request.
    if (FieldSubscreen_GetReturnSubscreen(sub) != SUBSCREEN_RETURN_HALOX_OFF) break;
    FieldSubscreen_ResetReturnSubscreen(sub);
    *state = 2;
    break;
  default:
    // The normal mode is requested and the event ends in the same call, without waiting for that
    // change.
    FieldSubscreen_ReqChange(sub, SUBSCREEN_MODE_NORMAL);
    return TRUE;
  }
  return FALSE;
}

GameEvent *EventHaloxShutdown_Create(GameSystem *system) {
  return GameEvent_Create(system, nullptr, EventHaloxShutdown_Callback, 0);
}

// ---------------------------------------------------------------- phrase input

enum : u32 {
  // Kinds 5 to 15 have a row in the length table, found by subtracting 5. Kinds 14 and 15 are
  // answered with the fixed length 8 before the table is looked at.
  PHRASE_GREETING = 5,
  PHRASE_THANKS = 6,
  PHRASE_BEACON = 7,
  PHRASE_BEACON_2 = 14,
  PHRASE_HALOX_NAME = 15,
  PHRASE_FIRST_KIND = 5,
  PHRASE_KINDS = 11,
  PHRASE_SHORT_LENGTH = 8,
  NAME_ENTRY_OVERLAY = 280,
};

QZ_MACHDATA static u8 sMaxLengths[PHRASE_KINDS];
QZ_ASSET(QZ_GAME_CODE, "field_ui_events_sMaxLengths", sMaxLengths, "u8")

QZ_MACHDATA static PROC_FUNCTIONS sNameEntryProc = {NameEntry_ProcInit, NameEntry_ProcMain, NameEntry_ProcExit};


// Kind 7 reads row 2. Kind 4 gives row -1 and kind 16 gives row 11, and both yield 0. The
// subtraction is signed so that the lower bound can be tested.
u32 PhraseInput_MaxLength(s32 kind) {
  if (kind == (s32)PHRASE_BEACON_2 || kind == (s32)PHRASE_HALOX_NAME) return PHRASE_SHORT_LENGTH;
  // A kind the table doesn't hold takes no text.
  const s32 row = kind - (s32)PHRASE_FIRST_KIND;
  return row >= 0 && row < (s32)PHRASE_KINDS ? sMaxLengths[row] : 0;
}

// Reads at most max units and stops early at the 0xFFFF terminator, so the source needs no
// terminator if it is max units long. The copy is also cut at CARD_TEXT_CHARS and gets its own
// terminator.
static void LoadText(QJL_StrBuf *buf, const u16 *text, u32 max) {
  u32 n = 0;
  while (n < max && text[n] != 0xFFFF) n++;
  // The extra unit holds the terminator when the text fills all CARD_TEXT_CHARS.
  u16 tmp[CARD_TEXT_CHARS + 1];
  for (u32 i = 0; i < n && i < CARD_TEXT_CHARS; i++) tmp[i] = text[i];
  const u32 m = n < CARD_TEXT_CHARS ? n : CARD_TEXT_CHARS;
  tmp[m] = 0xFFFF;
  QJL_StrBufCopyString(buf, tmp, m + 1);
}

// Must run before the name entry parameters are freed, because both the cancel flag and the typed
// text are read from them.
void EventPhraseInput_StoreResult(PhraseInputWork *w) {
  NameEntryParam *p = w->param;
  // Written before the cancel test, so a caller that passed a pointer gets 0 on cancel and 1
  // otherwise. On cancel the stored texts stay as they were.
  if (w->result) *w->result = NameEntryParam_IsCanceled(p) ? 0 : 1;
  if (NameEntryParam_IsCanceled(p)) return;
  u16 text[CARD_TEXT_CHARS];
  // Filling with terminators first means that any unit the copy leaves unwritten still reads as
  // the end of the text.
  for (u16 &c : text) c = 0xFFFF;
  QJL_StrBufStoreString(p->name, text, CARD_TEXT_CHARS);
  switch (w->kind) {
  case PHRASE_GREETING:
    TrainerGameInfo_SetGreeting(w->card, text);
    // This call gets the game data and not the text, so the card is updated before it.
    GameBeaconSys_UpdateGreeting(w->gd);
    break;
  case PHRASE_THANKS: TrainerGameInfo_SetThanks(w->card, text); break;
  case PHRASE_BEACON:
  case PHRASE_BEACON_2:
    // The status keeps what its 8 characters hold; the greeting-changed
    // flag is the input's result, so the views show it on their next frame.
    LoadText(BeaconStatus_GetGreeting(GameData_GetBeaconStatus(w->gd)), text, BEACON_GREETING_CHARS);
    GameBeacon_BroadcastPhrase(p->name, (u32)w->kind);
    break;
  case PHRASE_HALOX_NAME: HaloxName_Set(w->haloxName, p->name); break;
  default: break;
  }
}

// State 0 chains the name entry screen. The next state runs once that has ended, stores the
// outcome and frees the parameters.
BOOL EventPhraseInput_Callback(GameEvent *event, int *state, void *work) {
  auto *w = (PhraseInputWork *)work;
  if (*state == 0) {
    GameEvent_ChainNext(event, EventFieldSubprocessTransition_Create(w->system, w->field, NAME_ENTRY_OVERLAY,
                                                                     &sNameEntryProc, w->param));
    *state = 1;
    return FALSE;
  }
  EventPhraseInput_StoreResult(w);
  NameEntryParam_Free(w->param);
  w->param = nullptr;
  return TRUE;
}

// The result pointer may be null, but otherwise has to stay valid until the event ends, since it
// is written in the last step. The greeting, thanks and kind 15 entries start from the text stored
// now; other kinds get no starting text.
GameEvent *EventPhraseInput_Create(GameSystem *system, Field *field, GameEvent *parent, s32 kind, u16 *result) {
  GameEvent *event = GameEvent_Create(system, parent, EventPhraseInput_Callback, sizeof(PhraseInputWork));
  auto *w = (PhraseInputWork *)GameEvent_GetData(event);
  w->system = system;
  w->gd = GSYS_GetGameData(system);
  SaveControl *save = GameData_GetSaveControl(w->gd);
  w->card = getTrainerGameInfoAddress(save);
  w->haloxName = HaloxName_GetFromSave(save);
  w->field = field;
  w->result = result;
  w->kind = kind;
  w->heap = UI_EVENT_HEAP;
  auto *p = (NameEntryParam *)QJL_HeapAlloc(UI_EVENT_HEAP, sizeof(NameEntryParam), TRUE);
  p->mode = (u32)kind;
  // The gender goes into the high byte and the low byte stays 0, so a gender of 1 is stored as
  // 0x0100.
  p->formAndGender = (u16)(getTrainerGender(GetGameDataPlayerInfo(w->gd)) << 8);
  p->maxLength = PhraseInput_MaxLength(kind);
  // One unit more than the longest input, for the terminator: kind 14 takes 8 characters and gets
  // a buffer of 9.
  p->name = QJL_StrBufCreate(p->maxLength + 1, UI_EVENT_HEAP);
  if (kind == (s32)PHRASE_GREETING) LoadText(p->name, TrainerGameInfo_GetGreeting(w->card), p->maxLength);
  else if (kind == (s32)PHRASE_THANKS) LoadText(p->name, TrainerGameInfo_GetThanks(w->card), p->maxLength);
  else if (kind == (s32)PHRASE_HALOX_NAME) LoadText(p->name, HaloxName_Get(w->haloxName), p->maxLength);
  p->gameInfo = w->card;
  p->hubName = w->haloxName;
  w->param = p;
  return event;
}

// ---------------------------------------------------------------- postman

static BOOL SlotHolds(SomnarWorldSave *block, u32 i, u16 *item, u16 *count) {
  *item = (u16)SomnarWorldSave_GetItem(block, i);
  *count = (u16)SomnarWorldSave_GetItemCount(block, i);
  // Item number 0 marks an empty slot. Both outputs are written even then, so callers have to test
  // the return value before using them.
  return *item != 0;
}

// Packs the slots that fit the bag to the front of the list: if only slots 0 and 3 qualify, they
// become entries 0 and 1. The block has room for every slot and belongs to the caller, who has to
// free it even when count is 0.
VswPostmanEntry *VswPostman_CreateReceivableList(GameData *gd, HeapID heap, SomnarWorldSave *block, u32 *count) {
  auto *list = (VswPostmanEntry *)QJL_HeapAlloc(heap, SOMNAR_ITEMS * sizeof(VswPostmanEntry), TRUE);
  u32 n = 0;
  for (u32 i = 0; i < SOMNAR_ITEMS; i++) {
    u16 item, c;
    // Each slot is tested alone against the bag as it stands, as nothing is added between the
    // tests.
    if (SlotHolds(block, i, &item, &c) && BagSave_CheckAvailItemSpace(GameData_GetBag(gd), item, c))
      list[n++] = {item, c};
  }
  *count = n;
  return list;
}

void VswPostman_ReceiveItems(GameData *gd, HeapID, SomnarWorldSave *block) {
  for (u32 i = 0; i < SOMNAR_ITEMS; i++) {
    u16 item, c;
    // A slot is cleared only after the bag has taken its item, so whatever does not fit stays in
    // the delivery for another time.
    if (SlotHolds(block, i, &item, &c) && BagSave_AddItem(GameData_GetBag(gd), item, c))
      SomnarWorldSave_ClearItem(block, i);
  }
}

// An empty slot does not count as unreceivable; it must hold an item that the bag has no space
// for.
static BOOL Unreceivable(GameData *gd, SomnarWorldSave *block, u32 i) {
  u16 item, c;
  return SlotHolds(block, i, &item, &c) && !BagSave_CheckAvailItemSpace(GameData_GetBag(gd), item, c);
}

u32 VswPostman_CountUnreceivable(GameData *gd, HeapID, SomnarWorldSave *block) {
  u32 n = 0;
  for (u32 i = 0; i < SOMNAR_ITEMS; i++) n += Unreceivable(gd, block, i);
  return n;
}

// Here n counts from 0 over the unreceivable slots only. If those are slots 1 and 4, n = 1 passes
// over slot 1 and returns the item of slot 4. An n beyond the last one gives 0, the same number
// that marks an empty slot.
u32 VswPostman_GetUnreceivableItem(GameData *gd, HeapID, SomnarWorldSave *block, u32 n) {
  for (u32 i = 0; i < SOMNAR_ITEMS; i++)
    if (Unreceivable(gd, block, i) && n-- == 0) return SomnarWorldSave_GetItem(block, i);
  return 0;
}

// The delivery list: the receivable items seven to a page, each page shown
// until A or B.
namespace {

enum : u32 {
  POSTMAN_LINES_PER_PAGE = 7,
  POSTMAN_LINE_PIXELS = 14,
  POSTMAN_WIN_X = 1,
  POSTMAN_WIN_Y = 1,
  POSTMAN_WIN_WIDTH = 20,
  POSTMAN_COUNT_X = 108,
  POSTMAN_NAME_ARC = 2,
  POSTMAN_NAME_FILE = 64,
  POSTMAN_COUNT_FILE = 480,
  POSTMAN_COUNT_MSG = 5,
  POSTMAN_CURSOR_COLOUR = 15,
  POSTMAN_TEXT_CHARS = 64,
  KEYS_AB = 0x0003,
};
enum : u16 { SE_POSTMAN_PAGE = 1351 };

// The list lives for the whole event, while window and cursor are made and freed again for each
// page. The value pageStart is the index of the page's first entry, and lines is how many entries
// that page shows.
struct VswPostmanListWork {
  GameSystem *system;
  Field *field;
  HeapID heap;
  VswPostmanEntry *list;
  u32 count;
  u32 pageStart;
  u32 lines;
  MsgWin *window;
  KeyCursor *cursor;
};

} // namespace

MsgWin *VswPostman_CreateListWin(Field *field, u32 entries, u32 lines) {
  (void)entries;
  // Rounds the pixel height up to whole tiles of 8: seven lines are 98 pixels and give 13 tiles,
  // one line is 14 pixels and gives 2.
  const u16 height = (u16)((lines * POSTMAN_LINE_PIXELS + 7) / 8);
  return FieldMsgBG_CreateMoneyWin(Field_GetMsgBGSys(field), nullptr, POSTMAN_WIN_X, POSTMAN_WIN_Y, POSTMAN_WIN_WIDTH,
                                   height);
}

static void PrintListWin(VswPostmanListWork *w) { VswPostman_PrintListWin(w->window, w->list + w->pageStart, w->lines, w->heap); }

// Draws exactly the given number of lines, so entries must hold at least that many. The message
// data, word set and buffers exist only for this call.
void VswPostman_PrintListWin(MsgWin *window, const VswPostmanEntry *entries, u32 lines, HeapID heap) {
  QJL_MsgData *names = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, POSTMAN_NAME_ARC, POSTMAN_NAME_FILE, heap);
  QJL_MsgData *texts = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, POSTMAN_NAME_ARC, POSTMAN_COUNT_FILE, heap);
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(heap);
  QJL_StrBuf *raw = QJL_StrBufCreate(POSTMAN_TEXT_CHARS, heap);
  QJL_StrBuf *text = QJL_StrBufCreate(POSTMAN_TEXT_CHARS, heap);
  for (u32 i = 0; i < lines; i++) {
    const u16 y = (u16)(POSTMAN_LINE_PIXELS * i);
    QJL_MsgDataLoadStrbuf(names, entries[i].item, text);
    MsgBGPrinter_MsgWinPrintStr(window, 0, y, text);
    // The count has to be in the word set before the formatting below, which builds the printed
    // text from it and the raw message. That overwrites the item name in the shared buffer, so the
    // name is printed first.
    WordSetNumber(words, 0, entries[i].count, 2, 0, TRUE);
    QJL_MsgDataLoadStrbuf(texts, POSTMAN_COUNT_MSG, raw);
    QJL_WordSetFormatStrbuf(words, text, raw);
    MsgBGPrinter_MsgWinPrintStr(window, POSTMAN_COUNT_X, y, text);
  }
  QJL_StrBufFree(text);
  QJL_StrBufFree(raw);
  QJL_WordSetSystemFree(words);
  QJL_MsgDataFree(texts);
  QJL_MsgDataFree(names);
  MsgBGPrinter_QueueMsgWinScreen(window);
}

void VswPostman_DeleteListWin(MsgWin *window) {
  MsgBGPrinter_ClearMsgWin(window);
  MsgBGPrinter_DeleteMsgWin(window);
}

// States 0 to 3 open, transfer, hold and close one page, and the last state either returns to 0
// for the next page or ends.
BOOL VswPostman_ListEvent(GameEvent *, int *seq, void *work) {
  VswPostmanListWork *w = (VswPostmanListWork *)work;
  switch (*seq) {
    case 0: {
      // The values are unsigned, so the comparison keeps the subtraction from wrapping. With 10
      // entries the pages have 7 and then 3 lines.
      const u32 left = w->count > w->pageStart ? w->count - w->pageStart : 0;
      w->lines = left < POSTMAN_LINES_PER_PAGE ? left : (u32)POSTMAN_LINES_PER_PAGE;
      w->window = VswPostman_CreateListWin(w->field, w->count, w->lines);
      PrintListWin(w);
      w->cursor = KeyCursor_Create(POSTMAN_CURSOR_COLOUR, TRUE, FALSE, w->heap);
      *seq = 1;
      return FALSE;
    }
    case 1:
      // Keys are not read until the window's transfer is done, so a page can't be dismissed before
      // it is up.
      if (MsgBGPrinter_IsMsgWinTransDone(w->window)) *seq = 2;
      return FALSE;
    case 2:
      if (BmpWin *bitmap = MsgBGPrinter_GetMsgWinBmpWin(w->window)) {
        KeyCursor_UpdateWait(w->cursor, bitmap);
        BmpWin_FlushChar(bitmap);
      }
      if (!(GCTX_HIDGetPressedKeys() & KEYS_AB)) return FALSE;
      QJL_SndSEPlay(SE_POSTMAN_PAGE);
      *seq = 3;
      return FALSE;
    case 3:
      KeyCursor_Free(w->cursor);
      w->cursor = nullptr;
      VswPostman_DeleteListWin(w->window);
      w->window = nullptr;
      *seq = 4;
      return FALSE;
    default:
      // With 14 entries, 0 + 7 is below 14 and a second page follows, but 7 + 7 is not, so no
      // empty third page is opened.
      if (w->pageStart + POSTMAN_LINES_PER_PAGE < w->count) {
        w->pageStart += POSTMAN_LINES_PER_PAGE;
        *seq = 0;
        return FALSE;
      }
      QJL_HeapFree(w->list);
      w->list = nullptr;
      return TRUE;
  }
}

GameEvent *VswPostman_CreateListEvent(GameSystem *system) {
  GameEvent *event = GameEvent_Create(system, nullptr, VswPostman_ListEvent, sizeof(VswPostmanListWork));
  VswPostmanListWork *w = (VswPostmanListWork *)GameEvent_GetData(event);
  std::memset(w, 0, sizeof *w);
  GameData *gd = GSYS_GetGameData(system);
  w->system = system;
  w->field = GSYS_GetField(system);
  w->heap = w->field ? Field_GetHeapID(w->field) : (HeapID)GAMESYS_HEAP;
  // The list is a copy taken when the event is created. Receiving the items afterwards empties the
  // slots but does not change what the pages show.
  w->list = VswPostman_CreateReceivableList(gd, w->heap, getSomnarWorldStuffAddress(GameData_GetSaveControl(gd)),
                                            &w->count);
  return event;
}

// ---------------------------------------------------------------- game manual

struct GameManualWork {
  GameSystem *system;
  Field *field;
  ManualParam *param;
  u16 *result;
};

static BOOL EventGameManual_Main(GameEvent *event, int *state, void *work) {
  auto *w = (GameManualWork *)work;
  switch (*state) {
  case 0:
    GameEvent_ChainNext(event, EventFieldSubprocessTransition_Create(w->system, w->field, MANUAL_OVERLAY,
                                                                     &gManualProcFunctions, w->param));
    *state = 1;
    return FALSE;
  default:
    // Any nonzero result becomes 1. It has to be read before the parameter block is freed on the
    // next line.
    if (w->result) *w->result = w->param->result != 0;
    QJL_HeapFree(w->param);
    return TRUE;
  }
}

GameEvent *EventGameManual_Create(GameSystem *system, u16 *result) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventGameManual_Main, sizeof(GameManualWork));
  auto *w = (GameManualWork *)GameEvent_GetData(event);
  w->system = system;
  w->field = GSYS_GetField(system);
  w->result = result;
  w->param = (ManualParam *)QJL_HeapAlloc(UI_EVENT_HEAP, sizeof(ManualParam), TRUE);
  w->param->gameData = GSYS_GetGameData(system);
  return event;
}

// ---------------------------------------------------------------- field menu return

struct FieldMenuReturnWork {
  GameEvent *event;
  GameSystem *system;
  Field *field;
  s32 mode;
  // The callback keeps its progress here and ignores the state integer that the event system
  // passes in.
  u8 step;
};

static BOOL EventFieldMenuReturn_Callback(GameEvent *, int *, void *work) {
  auto *w = (FieldMenuReturnWork *)work;
  FieldSubscreen *sub = Field_GetSubscreen(w->field);
  switch (w->step) {
  case 0:
    // Readiness is tested both before the request, so that a change still under way is not
    // disturbed, and after it, to learn that the new mode is up.
    if (!FieldSubscreen_IsReady(sub)) break;
    // Actors stay frozen from here until the last step, which is the only place that releases
    // them.
    DisableAllActorsMovement(Field_GetActorSystem(w->field));
    GameData_SetFieldMenuItem(GSYS_GetGameData(w->system), 1);
    FieldSubscreen_ReqChange(sub, (u32)w->mode);
    w->step = 1;
    break;
  case 1:
    if (!FieldSubscreen_IsReady(sub)) break;
    // The mode is recorded as the last one only after the lower screen has finished changing to
    // it.
    GameData_SetLastSubscreen(GSYS_GetGameData(w->system), (u32)w->mode);
    w->step = 2;
    break;
  default:
    EnableAllActorsMovement(Field_GetActorSystem(w->field));
    return TRUE;
  }
  return FALSE;
}

GameEvent *EventFieldMenuReturn_Create(GameSystem *system, Field *field, s32 mode) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventFieldMenuReturn_Callback, sizeof(FieldMenuReturnWork));
  auto *w = (FieldMenuReturnWork *)GameEvent_GetData(event);
  *w = {event, system, field, mode, 0};
  return event;
}

// ---------------------------------------------------------------- communication error

int CommErrorProc_Init(QJL_Proc *, int *, void *, void *) { return 1; }
int CommErrorProc_Main(QJL_Proc *, int *, void *, void *) { return 1; }
// The process has no work of its own besides this: param is the game system that was passed to the
// transition, and leaving clears its pending error.
int CommErrorProc_Exit(QJL_Proc *, int *, void *param, void *) {
  GSYS_SetNetErrorPending((GameSystem *)param, FALSE);
  return 1;
}

QZ_MACHDATA static PROC_FUNCTIONS sCommErrorProc = {CommErrorProc_Init, CommErrorProc_Main, CommErrorProc_Exit};

struct CommErrorWork {
  GameSystem *system;
  Field *field;
};

// Handles the error without a screen: it shuts the network down, waits until it is really down,
// clears the error and then tries to start game communication again.
static BOOL EventCommError_RunCommExit(GameEvent *, int *state, void *work) {
  auto *w = (CommErrorWork *)work;
  switch (*state) {
  case 0:
    if (QJL_NetIsInitialized()) QJL_NetExit(nullptr);
    *state = 1;
    break;
  case 1:
    if (QJL_NetIsInitialized()) break;
    QJL_NetErrClear();
    GSYS_SetNetErrorPending(w->system, FALSE);
    *state = 2;
    break;
  case 2:
    // If communication is not started again there is nothing to wait for, and the event ends here.
    if (!GSYS_TryBootGameComm(w->system)) return TRUE;
    *state = 3;
    break;
  default: {
    GameCommSys *comm = GSYS_GetGameCommSystem(w->system);
    // The tests run in this order because the work can only be asked for once the system exists,
    // and the search needs both the work and a finished boot.
    if (comm == nullptr || GameCommSys_GetWork(comm) == nullptr || !GameCommSys_BootCheck(comm)) break;
    GameBeaconSearch_StartType35Wait(GameCommSys_GetWork(comm));
    return TRUE;
  }
  }
  return FALSE;
}

static BOOL EventCommError_Run(GameEvent *event, int *state, void *work) {
  auto *w = (CommErrorWork *)work;
  switch (*state) {
  case 0: {
    DisableAllActorsMovement(Field_GetActorSystem(w->field));
    GameCommSys *comm = GSYS_GetGameCommSystem(w->system);
    const u32 last = comm ? GameCommSys_GetLastCommNo(comm) : 0;
    // Only an error of the season kind, with no forced season sync, takes the silent path. With no
    // communication system the kind counts as 0, so the error overlay is used.
    if (last != COMM_KIND_SEASON || GameData_IsForceSeasonSync(GSYS_GetGameData(w->system))) {
      QJL_NetErrMarkShown();
      GameEvent_ChainNext(event, EventFieldSubprocessTransition_Create(w->system, w->field, COMM_ERROR_OVERLAY,
                                                                       &sCommErrorProc, w->system));
    } else {
      GameEvent *exit = GameEvent_Create(w->system, nullptr, EventCommError_RunCommExit, sizeof(CommErrorWork));
      *(CommErrorWork *)GameEvent_GetData(exit) = *w;
      GameEvent_ChainNext(event, exit);
    }
    *state = 1;
    return FALSE;
  }
  default: {
    // The field is fetched anew because the pointer in the work dates from before the chained
    // event. Actors are released only when a field exists and its map has finished loading.
    Field *field = GSYS_GetField(w->system);
    if (field == nullptr || !Field_CheckMapLoadFinished(field)) return FALSE;
    EnableAllActorsMovement(Field_GetActorSystem(field));
    return TRUE;
  }
  }
}

GameEvent *EventCommError_Create(GameSystem *system, Field *field) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventCommError_Run, sizeof(CommErrorWork));
  *(CommErrorWork *)GameEvent_GetData(event) = {system, field};
  return event;
}

} // namespace QZ_NS
