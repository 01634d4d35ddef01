// The wireless club's manager, shared by the host and the joining player,
// and the joining side: the list of hosts found nearby, the wait for the
// chosen host's answer, and the wait for the group to start. The club
// draws its windows over the running field, one step a frame.
#include "f/comm_club.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/bg_config.h"
#include "f/char_code.h"
#include "f/field_message.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/list_menu.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/window_frame.h"

namespace QZ_NS {

// The one live club, or null when none runs. CommClubMan_Init sets it only once the manager is
// fully built and CommClubMan_Delete clears it. The entry points that may be called with no club
// test it for null; the printing and list helpers use it unchecked, so they need a running club.
QZ_MACHBSS CommClubMan *sCommClubMan;

// Filled from the ROM: the join prompt of each communication type, the
// host list's template and the club's yes/no window.
QZ_MACHDATA static u32 sJoinPromptMessages[COMM_CLUB_TYPES];
QZ_ASSET(QZ_GAME_CODE, "comm_club_sJoinPromptMessages", sJoinPromptMessages, "u32")
QZ_MACHDATA static ListMenuTemplateValues Unk_ov7_0224ED34;
QZ_ASSET(QZ_GAME_CODE, "comm_club_Unk_ov7_0224ED34", Unk_ov7_0224ED34, "u16,u8*12")
QZ_MACHDATA static WindowTemplate Unk_ov7_0224ED0C;
QZ_ASSET(QZ_GAME_CODE, "comm_club_Unk_ov7_0224ED0C", Unk_ov7_0224ED0C, "u8*6,u16")

namespace {

enum : u32 {
  HEAP = 4,
  STRING_LENGTH = 140,
  TEMPLATE_SLOTS = 8,
  MESSAGE_ARCHIVE = 26,
  BANK = 353,
  LAYER = 3,
  FRAME_TILE = 985,
  FRAME_PALETTE = 11,
  WINDOW_PALETTE = 13,
  SE_DECIDE = 1500,
  HOST_ROWS = 16,
  // CommClubTask_WaitForGroup waits for the same number that ov7_0224B0E8 starts, so the two uses
  // must stay equal.
  SYNC_GROUP = 10,
  WAIT_FRAMES = 90,
  TYPE_MULTI = 8,
  FONT_MESSAGE = 1,
};

enum : u32 {
  MSG_GROUP_BROKEN = 0,
  MSG_ASK_ENTRY = 1,
  MSG_ASK_ENTRY_MANY = 2,
  MSG_ASK_LEAVE = 3,
  MSG_ACCEPTED = 4,
  MSG_REFUSED = 5,
  MSG_LEFT = 6,
  MSG_WAIT_BATTLE = 58,
  MSG_WAIT_TYPE6 = 59,
  MSG_WAIT_TYPE7 = 60,
  MSG_CARD = 62,
  MSG_HOST_ROW = 63,
  MSG_EMPTY_ROW = 64,
  MSG_TRAINER_ID = 65,
  MSG_DIFFERENT_REGULATION = 97,
  // First of a run of messages: the club's `a` is added to it, as it is to MSG_MULTI_WAIT.
  MSG_MULTI_JOIN = 103,
  MSG_MULTI_WAIT = 113,
};

// The string pairs: message and formatted text.
enum : u32 { STR_LIST = 0, STR_ID = 2, STR_MESSAGE = 4, STR_INFO = 6 };

CommClubMan *Man() { return sCommClubMan; }

const Options *OptionsOf(CommClubMan *m) { return (const Options *)SaveData_GetOptions(m->fieldSystem->saveData); }

// Reads message `id` into the pair at `pair`, formatted with `t` when asked.
String *Text(CommClubMan *m, u32 pair, u32 id, StringTemplate *t, BOOL formatted) {
  MessageLoader_GetString(m->loader, id, m->strings[pair]);
  if (!formatted) return m->strings[pair];
  StringTemplate_Format(t, m->strings[pair + 1], m->strings[pair]);
  return m->strings[pair + 1];
}

void StopPrinter(CommClubMan *m) {
  if (!FieldMessage_FinishedPrinting(m->printer)) Text_RemovePrinter(m->printer);
}

// Does nothing when the window is already open, so it can be called before every message.
void OpenMessageWindow(CommClubMan *m) {
  if (Window_IsInUse(&m->msgWindow)) return;
  FieldMessage_AddWindow(m->fieldSystem->bgConfig, &m->msgWindow, LAYER);
  FieldMessage_DrawWindow(&m->msgWindow, OptionsOf(m));
}

void Refresh() {
  CommList_Refresh();
}

}  // namespace

// ---------------------------------------------------------------- the manager

void CommClubMan_Init(FieldSystem *fieldSystem) {
  if (sCommClubMan) {
    ErrorHandling_AssertFail();
    return;
  }
  auto *m = (CommClubMan *)Heap_Alloc(HEAP, sizeof(CommClubMan));
  if (!m) return;
  // The zero fill matters: null pointers and cleared flags are how the other functions tell that
  // no task, list, menu or shown info window exists yet.
  std::memset(m, 0, sizeof *m);
  for (String *&s : m->strings) s = String_Init(STRING_LENGTH, HEAP);
  m->listTemplate = StringTemplate_New(TEMPLATE_SLOTS, STRING_LENGTH, HEAP);
  m->infoTemplate = StringTemplate_New(TEMPLATE_SLOTS, STRING_LENGTH, HEAP);
  m->msgTemplate = StringTemplate_New(TEMPLATE_SLOTS, STRING_LENGTH, HEAP);
  Window_Init(&m->listWindow);
  Window_Init(&m->infoWindow);
  Window_Init(&m->msgWindow);
  m->fieldSystem = fieldSystem;
  m->loader = MessageLoader_Init(1, MESSAGE_ARCHIVE, BANK, HEAP);
  m->player = (TrainerInfo *)SaveData_GetTrainerInfo(fieldSystem->saveData);
  m->other = TrainerInfo_New(HEAP);
  m->result = COMM_CLUB_RUNNING;
  sCommClubMan = m;
}

void CommClubMan_Delete(void) {
  CommClubMan *m = Man();
  if (!m) return;
  // The task goes first, because it was started with this manager as its argument and would
  // otherwise run on over freed memory.
  if (m->runTask) SysTask_Done(m->runTask);
  if (m->yesNo) Menu_DestroyForExit(m->yesNo, HEAP);
  // Null is passed because the running task has already been ended above.
  if (m->list) CommClubMan_DestroyList(nullptr, m);
  // What the heap could not give at the start stays empty: freed only if made.
  for (String *s : m->strings)
    if (s) String_Free(s);
  if (m->other) Heap_Free(m->other);
  for (StringTemplate *t : {m->listTemplate, m->infoTemplate, m->msgTemplate})
    if (t) StringTemplate_Free(t);
  if (m->loader) MessageLoader_Free(m->loader);
  if (Window_IsInUse(&m->msgWindow)) Window_Remove(&m->msgWindow);
  Heap_Free(m);
  sCommClubMan = nullptr;
}

// Packs the two settings into one number: b = 2 and a = 3 give 2 * 16 + 3 = 35. Different pairs
// stay distinct only while `a` is below 16. Without a club it is 0.
u32 CommClubMan_Regulation(void) { return Man() ? (u32)Man()->b * 16 + Man()->a : 0; }

// The state machine's driver: it calls the current step, and a step moves on by storing another
// function in m->task. With no step set it idles. The step also gets the SysTask, so it can end
// the driver itself.
void CommClubMan_Run(SysTask *task, void *manager) {
  auto *m = (CommClubMan *)manager;
  if (m->task) m->task(task, m);
}

void CommClubMan_SetTask(CommClubTask task) {
  if (Man()) Man()->task = task;
}

// One task runs the club at a time: a task started over a running one
// ends it, so none is left running on after the manager is freed.
static void StartOwnTask(CommClubMan *m, SysTaskFunc func) {
  if (m->runTask) SysTask_Done(m->runTask);
  m->runTask = SysTask_Start(func, m, 0);
}

void CommClubMan_StartRunTask(CommClubMan *m) { StartOwnTask(m, CommClubMan_Run); }

namespace {

// The message read and the message window ready for it, the previous
// printer stopped.
String *PrepareMessage(CommClubMan *m, u32 id, BOOL formatted) {
  // The old printer is stopped before the message strings it was given are overwritten and its
  // window is cleared.
  StopPrinter(m);
  String *text = Text(m, STR_MESSAGE, id, m->msgTemplate, formatted);
  OpenMessageWindow(m);
  FieldMessage_ClearWindow(&m->msgWindow);
  return text;
}

}  // namespace

// Only starts the printing. The printer kept in m->printer is what CommClubMan_Printed polls, so a
// step that follows a message waits on that before going on.
void CommClubMan_PrintMessage(u32 id, BOOL formatted) {
  CommClubMan *m = Man();
  String *text = PrepareMessage(m, id, formatted);
  m->printer = FieldMessage_Print(&m->msgWindow, text, OptionsOf(m), TRUE);
}

void CommClubMan_PrintMessageFastSpeed(u32 id, BOOL formatted) {
  CommClubMan *m = Man();
  String *text = PrepareMessage(m, id, formatted);
  // These are global text settings, so they are set before the printer is created: A and B may
  // hurry the text, while automatic scrolling and the touch screen do not.
  RenderControlFlags_SetCanABSpeedUpPrint(TRUE);
  RenderControlFlags_SetAutoScrollFlags(0);
  RenderControlFlags_SetSpeedUpOnTouch(FALSE);
  m->printer = Text_AddPrinterWithParams(&m->msgWindow, FONT_MESSAGE, text, 0, 0, 1, nullptr);
}

BOOL CommClubMan_Printed(const CommClubMan *m) { return FieldMessage_FinishedPrinting(m->printer); }

void CommClubMan_SetName(CommClubMan *m, u32 slot, const TrainerInfo *info) {
  // With no info the slot keeps the name it had before.
  if (info) StringTemplate_SetPlayerName(m->msgTemplate, slot, info);
}

// Draws into the info window, so CommClubMan_PrintChooseJoinMsg must have added that window first.
void CommClubMan_DisplayPersonalTrainerInfo(void) {
  CommClubMan *m = Man();
  StringTemplate_SetPlayerName(m->infoTemplate, 0, m->player);
  // Only the low 16 bits of the ID are shown, which always fit five digits: 123456 becomes 57920,
  // and 42 is printed as 00042.
  StringTemplate_SetNumber(m->infoTemplate, 1, (s32)(TrainerInfo_ID(m->player) & 0xFFFF), 5, PADDING_ZEROES, 1);
  String *text = Text(m, STR_INFO, MSG_CARD, m->infoTemplate, TRUE);
  Window_FillTilemap(&m->infoWindow, 15);
  Text_AddPrinterWithParams(&m->infoWindow, FONT_MESSAGE, text, 2, 2, TEXT_SPEED_INSTANT, nullptr);
  Window_CopyToVRAM(&m->infoWindow);
}

// m->listStrings must be filled before the call. The caller's template is copied, and its choices,
// window and parent are replaced by the manager's own, so the caller need not set them. A window
// that is already open is reused, and the position and size are then ignored.
void CommClubMan_CreateList(const ListMenuTemplate *listTemplate, u8 x, u8 y, u8 width, u8 height, u16 baseTile) {
  CommClubMan *m = Man();
  if (!Window_IsInUse(&m->listWindow))
    Window_Add(m->fieldSystem->bgConfig, &m->listWindow, LAYER, x, y, width, height, WINDOW_PALETTE, baseTile);
  Window_DrawStandardFrame(&m->listWindow, FALSE, FRAME_TILE, FRAME_PALETTE);
  ListMenuTemplate t = *listTemplate;
  t.choices = m->listStrings;
  t.window = &m->listWindow;
  t.parent = m;
  m->list = ListMenu_New(&t, 0, 0, HEAP);
  Window_CopyToVRAM(&m->listWindow);
}

// Takes down the list, its strings, and the list and info windows, testing each part, so it may be
// called when some or all are gone. The message window is cleared but stays open, so a message
// meant to remain must be printed after this call.
void CommClubMan_DestroyList(SysTask *task, CommClubMan *m) {
  if (Window_IsInUse(&m->msgWindow)) FieldMessage_ClearWindow(&m->msgWindow);
  if (m->list) {
    Window_EraseStandardFrame(&m->listWindow, FALSE);
    // The menu is freed before the strings and the window it was given.
    ListMenu_Free(m->list, nullptr, nullptr);
    m->list = nullptr;
  }
  if (m->listStrings) StringList_Free(m->listStrings);
  m->listStrings = nullptr;
  if (Window_IsInUse(&m->listWindow)) {
    Window_ClearAndCopyToVRAM(&m->listWindow);
    Window_Remove(&m->listWindow);
  }
  if (m->infoShown && Window_IsInUse(&m->infoWindow)) {
    Window_EraseStandardFrame(&m->infoWindow, FALSE);
    Window_ClearAndCopyToVRAM(&m->infoWindow);
    Window_Remove(&m->infoWindow);
    m->infoShown = 0;
  }
  // Ending the task here means that the calling step must return soon after, and that whatever
  // follows needs a newly started task.
  if (task) {
    SysTask_Done(task);
    if (task == m->runTask) m->runTask = nullptr;
  }
}

void CommClubMan_Disconnect(void) { FieldCommManager_EndBattleNoSync(); }

u32 CommClubMan_MinPlayers(void) { return CommType_MinPlayers(Man()->type); }
u32 CommClubMan_MaxPlayers(void) { return CommType_MaxPlayers(Man()->type); }

BOOL ov7_0224B4E4(void) { return FALSE; }

void CommClubMan_OpenYesNo(CommClubMan *m) {
  m->yesNo = Menu_MakeYesNoChoice(m->fieldSystem->bgConfig, &Unk_ov7_0224ED0C, FRAME_TILE, FRAME_PALETTE, HEAP);
}

s32 CommClubMan_YesNoAnswer(CommClubMan *m) {
  // No open menu counts as a cancel, so a waiting step cannot hang on it.
  if (!m->yesNo) return MENU_CANCELED;
  const s32 answer = Menu_ProcessInputAndHandleExit(m->yesNo, HEAP);
  // Once there is an answer the menu has already been freed by the call above, so the pointer is
  // dropped to keep CommClubMan_Delete from freeing it again.
  if (answer != MENU_NOTHING_CHOSEN) m->yesNo = nullptr;
  return answer;
}

// For a question cut short from outside, when the player has given no answer and the menu still
// exists.
void CommClubMan_CloseYesNo(CommClubMan *m) {
  if (!m->yesNo) return;
  Menu_DestroyForExit(m->yesNo, HEAP);
  m->yesNo = nullptr;
}

BOOL CommClubMan_NewlyPressedAOrB(void) { return (gSystem.pressedKeys & (PAD_BUTTON_A | PAD_BUTTON_B)) != 0; }

// ---------------------------------------------------------------- joining

namespace {

void ov7_02249F54(SysTask *task, CommClubMan *m);
void ov7_02249FFC(SysTask *task, CommClubMan *m);
void CommClubTask_SelectServerList(SysTask *task, CommClubMan *m);
void ov7_0224A34C(SysTask *task, CommClubMan *m);
void CommClubTask_WaitConfirmLeaveGroup(SysTask *task, CommClubMan *m);
void CommClubTask_LeaveGroup(SysTask *task, CommClubMan *m);
void CommClubTask_WaitForGroup(SysTask *task, CommClubMan *m);
void CommClubTask_ExitGuestRoom(SysTask *task, CommClubMan *m);
void CommClubTask_ExitGuestRoomEnd(SysTask *task, CommClubMan *m);

void CommClubMan_PrintChooseJoinMsg(CommClubMan *m) {
  // The list window takes 20 * 10 = 200 tiles from tile 1, that is 1 to 200, so this one starts at
  // 201. Enlarging the list window means moving this base tile too.
  if (!Window_IsInUse(&m->infoWindow))
    Window_Add(m->fieldSystem->bgConfig, &m->infoWindow, LAYER, 23, 2, 8, 4, WINDOW_PALETTE, 201);
  Window_DrawStandardFrame(&m->infoWindow, FALSE, FRAME_TILE, FRAME_PALETTE);
  Window_ClearAndCopyToVRAM(&m->infoWindow);
  m->infoShown = 1;
  CommClubMan_StartRunTask(m);
  CommClubMan_DisplayPersonalTrainerInfo();
  // This value stands only for TYPE_MULTI, where a = 2 gives message 105. The branches below
  // replace it for every other type, and a type out of range asserts and falls back to message 0.
  u32 prompt = MSG_MULTI_JOIN + m->a;
  if (m->type >= COMM_CLUB_TYPES) {
    ErrorHandling_AssertFail();
    prompt = MSG_GROUP_BROKEN;
  } else if (m->type != TYPE_MULTI) {
    prompt = sJoinPromptMessages[m->type];
  }
  CommClubMan_PrintMessage(prompt, FALSE);
  // Set after the prompt was started, so that the first step waits for this prompt and not for an
  // earlier message.
  m->task = ov7_02249F54;
}

// The cursor moved: the rows are printed again, with the move's sound.
void ov7_02249C44(ListMenu *, u32, u8 onInit) {
  // Creating the list also reports a cursor position; that one must make no sound.
  if (onInit || !Man()) return;
  Man()->redraw = 1;
  Sound_PlayEffect(SE_DECIDE);
}

// One row of the host list: the host found at that place, or its number.
void PrintHostRow(CommClubMan *m, u32 row) {
  u16 scroll = 0, cursor = 0;
  ListMenu_GetListAndCursorPos(m->list, &scroll, &cursor);
  // The row on screen is turned into a place in the whole list: scrolled down by 5, row 2 is drawn
  // at y = 32 and shows index 7, numbered 08.
  const u32 y = 16 * row, index = scroll + row;
  // The leftmost 8 pixels are left alone. In the 20-tile window the cleared strip is 20 * 8 - 8 =
  // 152 pixels wide.
  Window_FillRectWithColor(&m->listWindow, 15, 8, (u16)y, (u16)(Window_GetWidth(&m->listWindow) * 8 - 8), 16);
  StringTemplate_SetNumber(m->listTemplate, 0, (s32)index + 1, 2, PADDING_ZEROES, 1);
  // The hosts found fill the first places, and rows past their count show only the number.
  if (index < CommServerClient_ParentCount()) {
    CommServerClient_CopyParentTrainerInfo(index, m->other);
    StringTemplate_SetPlayerName(m->listTemplate, 1, m->other);
    StringTemplate_SetNumber(m->listTemplate, 2, (s32)(TrainerInfo_ID(m->other) & 0xFFFF), 5, PADDING_ZEROES, 1);
    Text_AddPrinterWithParams(&m->listWindow, FONT_MESSAGE, Text(m, STR_LIST, MSG_HOST_ROW, m->listTemplate, TRUE), 8,
                              y, TEXT_SPEED_NO_TRANSFER, nullptr);
    Text_AddPrinterWithParams(&m->listWindow, FONT_MESSAGE, Text(m, STR_ID, MSG_TRAINER_ID, m->listTemplate, TRUE), 88,
                              y, TEXT_SPEED_NO_TRANSFER, nullptr);
  } else {
    Text_AddPrinterWithParams(&m->listWindow, FONT_MESSAGE, Text(m, STR_LIST, MSG_EMPTY_ROW, m->listTemplate, TRUE), 8,
                              y, TEXT_SPEED_NO_TRANSFER, nullptr);
  }
}

void ov7_02249C94(ListMenu *, u32, u8 y) {
  // m->list is still null while ListMenu_New runs, and PrintHostRow needs it for the scroll
  // position, so calls made during creation are skipped. The pixel position gives the row: y = 48
  // is row 3.
  if (Man() && Man()->list) PrintHostRow(Man(), y / 16);
}

// Redraws only when the host list changed or the cursor moved. The rows are printed without a
// transfer to VRAM, and one copy at the end shows them all at once.
void ov7_0224A0C8(CommClubMan *m) {
  if (!CommServerClient_IsParentListChanged() && !m->redraw) return;
  CommServerClient_ClearParentListChanged();
  m->redraw = 0;
  Window_FillRectWithColor(&m->listWindow, 15, 8, 0, 12 * 8, 80);
  const u32 shown = (u32)ListMenu_GetAttribute(m->list, LIST_MENU_MAX_DISPLAY);
  for (u32 row = 0; row < shown; row++) PrintHostRow(m, row);
  Window_CopyToVRAM(&m->listWindow);
}

void ov7_02249F54(SysTask *task, CommClubMan *m) {
  if (!CommClubMan_Printed(m)) return;
  // The strings made here are placeholders numbered 01 to 16 that give the menu its length;
  // PrintHostRow prints the real hosts over them. CommClubMan_DestroyList frees them.
  m->listStrings = StringList_New(HOST_ROWS, HEAP);
  for (u32 row = 0; row < HOST_ROWS; row++) {
    StringTemplate_SetNumber(m->listTemplate, 0, (s32)row + 1, 2, PADDING_ZEROES, 1);
    StringList_AddFromString(m->listStrings, Text(m, STR_LIST, MSG_EMPTY_ROW, m->listTemplate, TRUE), 0);
  }
  ListMenuTemplate t = ListMenu_TemplateFromValues(&Unk_ov7_0224ED34);
  t.count = HOST_ROWS;
  t.cursorCallback = ov7_02249C44;
  t.printCallback = ov7_02249C94;
  CommClubMan_CreateList(&t, 1, 2, 20, 10, 1);
  m->task = ov7_02249FFC;
}

// Back to the join prompt once the message is read: the connection
// scans again and every player's information is forgotten.
void ov7_0224B370(SysTask *task, void *manager) {
  auto *m = (CommClubMan *)manager;
  if (!CommClubMan_Printed(m) || !CommClubMan_NewlyPressedAOrB()) return;
  SysTask_Done(task);
  // Cleared before the prompt is shown again, because CommClubMan_PrintChooseJoinMsg starts a new
  // task and would end this one twice.
  if (task == m->runTask) m->runTask = nullptr;
  CommClubMan_PrintChooseJoinMsg(m);
}

// Expects its caller to have printed a message already; the task started here waits until it is
// read.
void ov7_0224B348(CommClubMan *m) {
  FieldCommManager_ReconnectBattleClient();
  for (int id = 0; id < (int)COMM_CLUB_NET_IDS; id++) CommInfo_InitPlayer(id);
  m->task = nullptr;
  StartOwnTask(m, ov7_0224B370);
}

// Used after a refusal. Unlike ov7_0224B370 it goes on as soon as the text is printed, without a
// button press.
void ov7_0224B31C(SysTask *task, void *manager) {
  auto *m = (CommClubMan *)manager;
  if (!CommClubMan_Printed(m)) return;
  SysTask_Done(task);
  if (task == m->runTask) m->runTask = nullptr;
  FieldCommManager_ReconnectBattleClient();
  CommClubMan_PrintChooseJoinMsg(m);
}

void CommClubMan_PlayerRefused(CommClubMan *m) {
  CommServerClient_CopyParentTrainerInfo(m->chosen, m->other);
  CommClubMan_SetName(m, 1, m->other);
  CommClubMan_PrintMessage(MSG_REFUSED, TRUE);
  FieldCommManager_ReconnectBattleClient();
  m->task = nullptr;
  StartOwnTask(m, ov7_0224B31C);
}

void ov7_02249FFC(SysTask *task, CommClubMan *m) {
  CommClubMan_DisplayPersonalTrainerInfo();
  if (CommSys_CheckError()) {
    m->result = COMM_CLUB_COMM_ERROR;
    CommClubMan_Disconnect();
    CommClubMan_DestroyList(task, m);
    return;
  }
  // Input is skipped on a frame where the list changed, so a choice is never matched against rows
  // the player has not yet seen.
  if (CommServerClient_IsParentListChanged()) {
    ov7_0224A0C8(m);
    return;
  }
  const s32 input = ListMenu_ProcessInput(m->list);
  if (input == LIST_CANCEL) {
    Sound_PlayEffect(SE_DECIDE);
    m->result = COMM_CLUB_NO_GROUP;
    CommClubMan_Disconnect();
    CommClubMan_DestroyList(task, m);
    return;
  }
  if (input == LIST_NOTHING_CHOSEN) {
    ov7_0224A0C8(m);
    return;
  }
  Sound_PlayEffect(SE_DECIDE);
  // The rows were all added with the value 0, so the choice is taken from the cursor's position
  // instead. With 3 hosts found, positions 0 to 2 are valid and position 3 is an empty row, which
  // is ignored.
  ListMenu_CalcTrueCursorPos(m->list, &m->chosen);
  if (m->chosen >= CommServerClient_ParentCount()) return;
  // Forces the redraw, which would otherwise be skipped because the list has not changed.
  m->redraw = 1;
  ov7_0224A0C8(m);
  // Until here `chosen` was a place in the list; from here it is the index that the connection
  // takes.
  m->chosen = (u16)CommServerClient_ParentIndex(m->chosen);
  FieldCommManager_ConnectBattleClient(m->chosen);
  Refresh();
  m->task = CommClubTask_SelectServerList;
}

void CommClubTask_SelectServerList(SysTask *task, CommClubMan *m) {
  if (CommSys_CheckError()) {
    // The list is destroyed before the message is printed, since destroying it clears the message
    // window.
    CommClubMan_DestroyList(task, m);
    CommClubMan_PrintMessage(MSG_GROUP_BROKEN, FALSE);
    ov7_0224B348(m);
    return;
  }
  // Waits, a frame at a time, until this player's own information is present under its network
  // number. This step is also entered again when the player decides not to leave, which prints the
  // question anew.
  if (!CommInfo_TrainerInfo(CommSys_CurNetId())) return;
  Refresh();
  CommServerClient_CopyParentTrainerInfo(m->chosen, m->other);
  CommClubMan_SetName(m, 1, m->other);
  CommClubMan_PrintMessageFastSpeed(CommClubMan_MinPlayers() > 2 ? MSG_ASK_ENTRY_MANY : MSG_ASK_ENTRY, TRUE);
  m->task = ov7_0224A34C;
}

// The host's answer, when there is one: 1 when it was acted on.
BOOL ov7_0224A244(SysTask *task, CommClubMan *m) {
  const int self = CommSys_CurNetId();
  if (CommSys_CheckError()) {
    CommClubMan_DestroyList(task, m);
    CommClubMan_PrintMessage(MSG_GROUP_BROKEN, FALSE);
    ov7_0224B348(m);
    return TRUE;
  }
  // A refusal names one player by network number, so others ignore it. A dismissal concerns the
  // whole group, so any value but -1 counts.
  if (CommList_Get(0, CLUB_ANSWER_REFUSED) == self || CommList_Get(0, CLUB_ANSWER_DISMISSED) != -1) {
    Refresh();
    CommClubMan_DestroyList(task, m);
    CommClubMan_PlayerRefused(m);
    return TRUE;
  }
  if (CommList_Get(0, CLUB_ANSWER_REGULATION) == self) {
    CommClubMan_PrintMessage(MSG_DIFFERENT_REGULATION, FALSE);
    m->task = CommClubTask_DifferentRegulation;
    return TRUE;
  }
  if (CommList_Get(0, CLUB_ANSWER_ACCEPTED) == self) {
    Refresh();
    m->expectedMembers = (u8)CommInfo_CountReceived();
    StopPrinter(m);
    // This ends the current task; ov7_0224B08C then starts a new one for the wait.
    CommClubMan_DestroyList(task, m);
    ov7_0224B08C(m);
    return TRUE;
  }
  return FALSE;
}

void ov7_0224A34C(SysTask *task, CommClubMan *m) {
  if (!CommClubMan_Printed(m)) return;
  if (ov7_0224A244(task, m)) return;
  if (!(gSystem.pressedKeys & PAD_BUTTON_B)) return;
  CommClubMan_PrintMessage(MSG_ASK_LEAVE, FALSE);
  m->task = CommClubTask_WaitConfirmLeaveGroup;
}

void CommClubTask_WaitConfirmLeaveGroup(SysTask *task, CommClubMan *m) {
  if (ov7_0224A244(task, m)) return;
  if (!CommClubMan_Printed(m)) return;
  CommClubMan_OpenYesNo(m);
  m->task = CommClubTask_LeaveGroup;
}

void CommClubTask_LeaveGroup(SysTask *task, CommClubMan *m) {
  if (ov7_0224A244(task, m)) {
    // The host answered while the question was open, so the menu must be closed here.
    CommClubMan_CloseYesNo(m);
    return;
  }
  const s32 answer = CommClubMan_YesNoAnswer(m);
  // 0 is yes. Any other final answer, a cancel included, goes back to waiting for the host.
  if (answer == 0) {
    CommClubMan_DestroyList(task, m);
    CommClubMan_PrintMessage(MSG_LEFT, FALSE);
    ov7_0224B348(m);
  } else if (answer != MENU_NOTHING_CHOSEN) {
    m->task = CommClubTask_SelectServerList;
  }
}

// The group's start, as the waiting player sees it.
bool GroupIntact(CommClubMan *m) {
  // Only the player with network number 0 checks the member count; for the others a communication
  // error is what breaks the group.
  return (CommSys_CurNetId() != 0 || CommSys_ConnectedCount() == m->expectedMembers) && !CommSys_CheckError();
}

u32 WaitingMessage(const CommClubMan *m) {
  switch (m->type) {
  case TYPE_MULTI: return MSG_MULTI_WAIT + m->a;
  case 3: case 4: case 5: return MSG_WAIT_BATTLE;
  case 6: return MSG_WAIT_TYPE6;
  case 7: return MSG_WAIT_TYPE7;
  default: return MSG_GROUP_BROKEN;
  }
}

void CommClubTask_WaitForGroup(SysTask *task, CommClubMan *m) {
  bool timer = true;
  if (CommSys_CurNetId() == 0 && CommSys_ConnectedCount() != m->expectedMembers) {
    m->task = CommClubTask_ExitGuestRoom;
  } else if (CommSys_CheckError() || !CommSys_IsPlayerConnected(0) || CommList_Get(0, CLUB_ANSWER_DISMISSED) != -1) {
    m->task = CommClubTask_ExitGuestRoom;
    timer = false;
  } else if (CommTiming_IsSyncState(SYNC_GROUP) && CommTool_IsInitialized()) {
    StopPrinter(m);
    m->expectedMembers = (u8)CommSys_ConnectedCount();
    ov7_0224B3A8(m);
    SysTask_Done(task);
    if (task == m->runTask) m->runTask = nullptr;
    m->task = nullptr;
    return;
  }
  if (!timer || m->timer == 0) return;
  // The waiting message appears once, after 90 frames; a timer that has reached 0 stays there.
  if (--m->timer == 0) CommClubMan_PrintMessage(WaitingMessage(m), FALSE);
}

void CommClubTask_ExitGuestRoom(SysTask *task, CommClubMan *m) {
  // Lets the message in progress finish, so that the bad news does not cut it off.
  if (!CommClubMan_Printed(m)) return;
  CommClubMan_PrintMessage(MSG_GROUP_BROKEN, FALSE);
  m->task = CommClubTask_ExitGuestRoomEnd;
}

void CommClubTask_ExitGuestRoomEnd(SysTask *task, CommClubMan *m) {
  if (!CommClubMan_Printed(m) || !CommClubMan_NewlyPressedAOrB()) return;
  SysTask_Done(task);
  if (task == m->runTask) m->runTask = nullptr;
  m->task = nullptr;
  CommClubMan_Disconnect();
  m->result = COMM_CLUB_NO_GROUP;
}

}  // namespace

void ov7_0224B08C(CommClubMan *m) {
  // The host's own information may not have arrived yet; then the copy taken from the host list
  // gives the name.
  StringTemplate_SetPlayerName(m->msgTemplate, 1, CommInfo_TrainerInfo(0) ? CommInfo_TrainerInfo(0) : m->other);
  CommClubMan_PrintMessage(MSG_ACCEPTED, TRUE);
  m->expectedMembers = (u8)CommSys_ConnectedCount();
  // The new task must exist before ov7_0224B0E8 can run, and the timer set here is counted down
  // only in CommClubTask_WaitForGroup.
  CommClubMan_StartRunTask(m);
  m->task = ov7_0224B0E8;
  m->timer = WAIT_FRAMES;
}

void ov7_0224B0E8(SysTask *task, CommClubMan *m) {
  if (!GroupIntact(m)) {
    m->task = CommClubTask_ExitGuestRoom;
    return;
  }
  // The sync starts only after the message is printed, so the group cannot begin while it is still
  // being written.
  if (!CommClubMan_Printed(m)) return;
  CommTiming_StartSync(SYNC_GROUP);
  m->task = CommClubTask_WaitForGroup;
}

void ov7_0224B3A8(CommClubMan *m) {
  CommManager_SetWirelessEntry(FALSE);
  m->result = COMM_CLUB_GROUP_FORMED;
  CommManager_SetErrorHandling(TRUE, TRUE);
  CommInfo_SendPlayerInfo();
  sub_02033EA8(1);
}

// The host list stays on screen until the player presses A or B, and only then are the windows and
// the connection closed.
void CommClubTask_DifferentRegulation(SysTask *task, CommClubMan *m) {
  if (!CommClubMan_Printed(m) || !CommClubMan_NewlyPressedAOrB()) return;
  CommClubMan_DestroyList(task, m);
  m->task = nullptr;
  CommClubMan_Disconnect();
  m->result = COMM_CLUB_DIFFERENT_REGULATION;
}

void CommClub_PrintChooseJoinMsg(void) {
  if (Man()) CommClubMan_PrintChooseJoinMsg(Man());
}

namespace {

// One club at a time: a second start leaves the running one alone.
void Start(FieldSystem *fieldSystem, u32 type, u32 a, u32 b, void (*start)(FieldSystem *, u32, u32)) {
  if (Man()) {
    ErrorHandling_AssertFail();
    return;
  }
  CommClubMan_Init(fieldSystem);
  CommClubMan *m = Man();
  // If the manager could not be allocated nothing is started, and the next poll reports
  // COMM_CLUB_NO_GROUP.
  if (!m) return;
  m->type = (u8)type;
  if (type == 3 || type == 4) fieldSystem->battleRegulation = nullptr;
  // Both settings must be stored before CommClubMan_Regulation is called below, since it reads
  // them from the manager.
  m->a = (u8)a;
  m->b = (u8)b;
  start(fieldSystem, type, CommClubMan_Regulation());
}

}  // namespace

void CommClub_StartBattleClient(FieldSystem *fieldSystem, u32 type, u32 a, u32 b) {
  Start(fieldSystem, type, a, b, FieldCommManager_StartBattleClient);
}
void CommClub_StartBattleServer(FieldSystem *fieldSystem, u32 type, u32 a, u32 b) {
  Start(fieldSystem, type, a, b, FieldCommManager_StartBattleServer);
}

// The result is reported once: the poll that sees it deletes the club.
int CommClub_CheckWindowOpenClient(void) {
  CommClubMan *m = Man();
  // A poll after the result was handed out also ends here, so the caller must act on the first
  // result that is not COMM_CLUB_RUNNING.
  if (!m) return COMM_CLUB_NO_GROUP;
  const int result = m->result;
  if (result != COMM_CLUB_RUNNING) CommClubMan_Delete();
  return result;
}

int CommClub_CheckWindowOpenServer(void) { return CommClub_CheckWindowOpenClient(); }

}  // namespace QZ_NS
