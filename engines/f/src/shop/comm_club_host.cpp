// The wireless club's hosting side: the group's member list, the question
// for each player who asks to enter, and the start of the activity once
// enough members are present, or at once when the group is full.
#include "f/comm_club.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/char_code.h"
#include "f/field_message.h"
#include "f/field_system.h"
#include "f/list_menu.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/player.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/window_frame.h"

namespace QZ_NS {

// Filled from the ROM: the waiting message and the entrant question of
// each communication type, and the member list's template.
QZ_MACHDATA static u32 sWaitingMessages[COMM_CLUB_TYPES];
QZ_ASSET(QZ_GAME_CODE, "comm_club_host_sWaitingMessages", sWaitingMessages, "u32")
QZ_MACHDATA static u32 sEntrantQuestionMessages[COMM_CLUB_TYPES];
QZ_ASSET(QZ_GAME_CODE, "comm_club_host_sEntrantQuestionMessages", sEntrantQuestionMessages, "u32")
QZ_MACHDATA static ListMenuTemplateValues Unk_ov7_0224ED14;
QZ_ASSET(QZ_GAME_CODE, "comm_club_host_Unk_ov7_0224ED14", Unk_ov7_0224ED14, "u16,u8*12")

namespace {

enum : u32 {
  HEAP = 4,
  WINDOW_PALETTE = 13,
  FRAME_TILE = 985,
  FRAME_PALETTE = 11,
  LAYER = 3,
  FONT = 1,
  MEMBER_ROWS = 5,
  SE_REQUEST = 1549,
  SYNC_GROUP = 10,
  TYPE_MULTI = 8,
  // CommInfo_NewNetworkId gives this when nobody is asking to enter. Every other value is stored
  // as the entrant's network id.
  NO_NEW_REQUEST = 255,
  MSG_GROUP_BROKEN = 0,
  MSG_TWO_PLAYER_GROUP = 57,
  MSG_MISSING = 67,
  MSG_COUNTED = 68,
  MSG_MEMBER_ROW = 69,
  MSG_MEMBER_NAME = 66,
  MSG_TRAINER_ID = 65,
  MSG_DIFFERENT_REGULATION = 97,
  MSG_MULTI_WAIT_FEW = 98,
  MSG_MULTI_WAIT_MANY = 108,
  MSG_MULTI_BROKEN = 118,
};

// Each value is the first of two slots in m->strings. Text loads the raw message into that slot
// and formats into the next, so these take 0 and 1, 2 and 3, 6 and 7. A further pair must not
// overlap them.
enum : u32 { STR_LIST = 0, STR_ID = 2, STR_INFO = 6 };

// These are the steps m->task can point to. A step moves on by storing its successor, and several
// lead back to the member list in ov7_0224A7D0, so they have to be declared ahead of their bodies.
void ov7_0224A7D0(SysTask *task, CommClubMan *m);
void ov7_0224A97C(SysTask *task, CommClubMan *m);
void ov7_0224ABA4(SysTask *task, CommClubMan *m);
void ov7_0224ABE0(SysTask *task, CommClubMan *m);
void ov7_0224AC08(SysTask *task, CommClubMan *m);
void ov7_0224AC48(SysTask *task, CommClubMan *m);
void ov7_0224ACA4(SysTask *task, CommClubMan *m);
void ov7_0224AF2C(SysTask *task, CommClubMan *m);
void ov7_0224AD68(SysTask *task, CommClubMan *m);
void ov7_0224AE10(SysTask *task, CommClubMan *m);
void ov7_0224AE78(SysTask *task, CommClubMan *m);
void ov7_0224AECC(SysTask *task, CommClubMan *m);
void ov7_0224AF84(SysTask *task, CommClubMan *m);

u32 Counted() { return (u32)CommInfo_CountReceived(); }

// The template's slots must be filled before the call. The string returned belongs to m and is
// overwritten by the next call with the same pair, so print it first.
String *Text(CommClubMan *m, u32 pair, u32 id, StringTemplate *t) {
  MessageLoader_GetString(m->loader, id, m->strings[pair]);
  StringTemplate_Format(t, m->strings[pair + 1], m->strings[pair]);
  return m->strings[pair + 1];
}

// The start question, the end question and the group-broken message of
// the club's type.
u32 StartQuestion(const CommClubMan *m) {
  switch (m->type) {
  case 3: case 4: case 5: return 32;
  case 6: return 33;
  case 7: return 34;
  case TYPE_MULTI: return 35;
  default: return 0;
  }
}
u32 EndQuestion(const CommClubMan *m) {
  switch (m->type) {
  case 3: case 4: case 5: return 36;
  case 6: return 37;
  case 7: return 38;
  case TYPE_MULTI: return 39;
  default: return 0;
  }
}
u32 GroupBroken(const CommClubMan *m) {
  switch (m->type) {
  case 6: return 54;
  case 7: return 55;
  case TYPE_MULTI: return MSG_MULTI_BROKEN + m->a;
  default: return MSG_GROUP_BROKEN;
  }
}

void ov7_0224A5D0(CommClubMan *m) {
  // The type is an index into sWaitingMessages, so an out-of-range one has to stop here, before
  // the table is read.
  if (m->type >= COMM_CLUB_TYPES) {
    ErrorHandling_AssertFail();
    return;
  }
  if (m->type == TYPE_MULTI)
    CommClubMan_PrintMessage((Counted() < 2 ? MSG_MULTI_WAIT_FEW : MSG_MULTI_WAIT_MANY) + m->a, FALSE);
  else
    CommClubMan_PrintMessage(sWaitingMessages[m->type], FALSE);
}

// The member count: how many are still missing, or how many are there.
void ov7_0224A64C(CommClubMan *m) {
  const u32 counted = Counted(), least = CommClubMan_MinPlayers();
  // With a least of 4 and 1 member counted, message 67 is given 3. With 4 counted, message 68 is
  // given 4.
  const bool missing = counted < least;
  StringTemplate_SetNumber(m->infoTemplate, 0, (s32)(missing ? least - counted : counted), 2, PADDING_NONE, 1);
  String *text = Text(m, STR_INFO, missing ? MSG_MISSING : MSG_COUNTED, m->infoTemplate);
  Window_FillTilemap(&m->infoWindow, 15);
  Text_AddPrinterWithParams(&m->infoWindow, FONT, text, 2, 2, TEXT_SPEED_INSTANT, nullptr);
  Window_CopyToVRAM(&m->infoWindow);
}

void CommClubMan_PrintPlayerContactMsg(u32 id, CommClubMan *m) {
  // m->entrant must already be set by the caller, and the name has to be in slot 1 before the
  // question is printed.
  CommClubMan_SetName(m, 1, CommInfo_TrainerInfo((int)m->entrant));
  if (id >= COMM_CLUB_TYPES) return ErrorHandling_AssertFail();
  CommClubMan_PrintMessage(sEntrantQuestionMessages[id], TRUE);
}

// Forgets every connected member but the host and tells each the group is
// no more.
void DismissAll() {
  // The ids run up to the group's maximum, not to the number connected, because a member who left
  // can leave a gap below a higher id.
  for (u32 id = 1; id < CommClubMan_MaxPlayers(); id++) {
    if (!CommSys_IsPlayerConnected((int)id)) continue;
    CommInfo_InitPlayer((int)id);
    CommList_Send(CLUB_ANSWER_DISMISSED, id);
  }
}

void ov7_0224A438(CommClubMan *m, u32 row) {
  u16 scroll = 0, cursor = 0;
  ListMenu_GetListAndCursorPos(m->list, &scroll, &cursor);
  // Rows map straight to network ids: scrolled by 0, row 2 shows id 2. A row whose id has no
  // trainer info is left blank.
  const u32 index = scroll + row;
  const TrainerInfo *info = CommInfo_TrainerInfo((int)index);
  if (!info) return;
  StringTemplate_SetPlayerName(m->listTemplate, 0, info);
  // Just the low 16 bits of the id are shown, so five digits are enough: 123456 becomes 57920, and
  // 7 becomes 00007.
  StringTemplate_SetNumber(m->listTemplate, 2, (s32)(TrainerInfo_ID(info) & 0xFFFF), 5, PADDING_ZEROES, 1);
  Text_AddPrinterWithParams(&m->listWindow, FONT, Text(m, STR_LIST, MSG_MEMBER_NAME, m->listTemplate), 8, 16 * row,
                            TEXT_SPEED_INSTANT, nullptr);
  Text_AddPrinterWithParams(&m->listWindow, FONT, Text(m, STR_ID, MSG_TRAINER_ID, m->listTemplate), 72, 16 * row,
                            TEXT_SPEED_INSTANT, nullptr);
}

void ov7_0224A72C(SysTask *task, CommClubMan *m) {
  ov7_0224A64C(m);
  if (!CommClubMan_Printed(m)) return;
  m->listStrings = StringList_New(MEMBER_ROWS, HEAP);
  MessageLoader_GetString(m->loader, MSG_MEMBER_ROW, m->strings[STR_LIST]);
  // The rows all carry the same text and the value 0. Names and ids are painted over them by
  // ov7_0224A438, and ov7_0224A7D0 does not care which row is picked.
  for (u32 row = 0; row < MEMBER_ROWS; row++) StringList_AddFromString(m->listStrings, m->strings[STR_LIST], 0);
  // Forces the first pass of ov7_0224A7D0 to paint the list even when no member has changed.
  m->redraw = 1;
  for (u8 &shown : m->shown) shown = 0;
  ListMenuTemplate t = ListMenu_TemplateFromValues(&Unk_ov7_0224ED14);
  t.count = MEMBER_ROWS;
  CommClubMan_CreateList(&t, 1, 2, 17, 12, 1);
  m->task = ov7_0224A7D0;
}

void UpdateShownFlags(CommClubMan *m) {
  for (u32 id = 0; id < COMM_CLUB_NET_IDS; id++) {
    const bool info = CommInfo_TrainerInfo((int)id) != nullptr;
    // A member is shown from the moment the id is new, before the trainer info has arrived. Id 0,
    // the host, counts only by its info. The list is marked for redrawing only when a flag flips,
    // not on every frame.
    const bool show = (id != 0 && CommInfo_IsPlayerNew((int)id)) || info;
    if (show && !m->shown[id]) {
      m->shown[id] = 1;
      m->redraw = 1;
    } else if (!info && !(id != 0 && CommInfo_IsPlayerNew((int)id)) && m->shown[id]) {
      m->shown[id] = 0;
      m->redraw = 1;
    }
  }
}

void ov7_0224A7D0(SysTask *task, CommClubMan *m) {
  ov7_0224A64C(m);
  UpdateShownFlags(m);
  if (m->redraw) {
    m->redraw = 0;
    ListMenu_Draw(m->list);
    const u32 shown = (u32)ListMenu_GetAttribute(m->list, LIST_MENU_MAX_DISPLAY);
    for (u32 row = 0; row < shown; row++) ov7_0224A438(m, row);
    Window_CopyToVRAM(&m->listWindow);
  }
  // The input is read here but acted on last, so a new request or a communication error in the
  // same frame drops the press.
  const s32 input = ListMenu_ProcessInput(m->list);
  const int request = CommInfo_NewNetworkId();
  if (request != (int)NO_NEW_REQUEST) {
    m->entrant = (u8)request;
    Sound_PlayEffect(SE_REQUEST);
    CommClubMan_PrintPlayerContactMsg(m->type, m);
    m->task = ov7_0224AF84;
    return;
  }
  if (CommSys_CheckError()) {
    CommClubMan_Disconnect();
    CommClubMan_DestroyList(task, m);
    m->result = COMM_CLUB_COMM_ERROR;
    return;
  }
  if (input == LIST_CANCEL) {
    m->task = ov7_0224AE10;
  } else if (input != LIST_NOTHING_CHOSEN && Counted() >= CommClubMan_MinPlayers()) {
    // Remembers the group's size at this moment. ov7_0224ACA4 and ov7_0224AF2C compare the
    // connected count with it and break up the group when they differ.
    m->expectedMembers = (u8)Counted();
    CommClubMan_PrintMessage(StartQuestion(m), FALSE);
    m->task = ov7_0224AC48;
  }
}

// A dialog shown over the member list: the count redrawn, the list's
// input run and its answer dropped.
void OverTheList(CommClubMan *m) {
  ov7_0224A64C(m);
  ListMenu_ProcessInput(m->list);
}

void ov7_0224AF84(SysTask *task, CommClubMan *m) {
  OverTheList(m);
  if (!CommClubMan_Printed(m)) return;
  CommClubMan_OpenYesNo(m);
  m->task = ov7_0224A97C;
}

void ov7_0224A97C(SysTask *task, CommClubMan *m) {
  OverTheList(m);
  // Tested before the answer is read, so a yes cannot accept an entrant who has already left.
  const bool gone = !CommSys_IsPlayerConnected(m->entrant), error = CommSys_CheckError();
  if (gone || error) {
    CommClubMan_CloseYesNo(m);
    // In a TYPE_MULTI club an entrant's loss ends the whole group. Elsewhere, and on an error with
    // the entrant still connected, only the entrant's entry is cleared.
    if (gone && m->type == TYPE_MULTI) DismissAll();
    else CommInfo_InitPlayer(m->entrant);
    CommClubMan_PrintMessage(MSG_GROUP_BROKEN, FALSE);
    m->task = ov7_0224ABA4;
    return;
  }
  const s32 answer = CommClubMan_YesNoAnswer(m);
  if (answer == MENU_NOTHING_CHOSEN) return;
  if (answer != 0) {
    if (m->type == TYPE_MULTI) {
      DismissAll();
    } else {
      CommInfo_InitPlayer(m->entrant);
      CommList_Send(CLUB_ANSWER_REFUSED, m->entrant);
    }
    ov7_0224A5D0(m);
    m->task = ov7_0224ABE0;
    return;
  }
  // Types 1 and 2 also need matching battle rules. The entrant is told of a mismatch and is not
  // marked as pending.
  if ((m->type == 1 || m->type == 2) && !CommInfo_CheckBattleRegulation()) {
    CommClubMan_PrintMessage(MSG_DIFFERENT_REGULATION, FALSE);
    m->task = CommClubTask_DifferentRegulation;
    CommList_Send(CLUB_ANSWER_REGULATION, m->entrant);
    return;
  }
  CommInfo_SetPlayerPending(m->entrant);
  CommList_Send(CLUB_ANSWER_ACCEPTED, m->entrant);
  // A full group does not go back to waiting. With more than two places the host is still asked
  // whether to start. With two the list goes at once, and ov7_0224B054 sets the next step itself,
  // so nothing may overwrite m->task afterwards.
  if (Counted() == CommClubMan_MaxPlayers()) {
    m->expectedMembers = (u8)Counted();
    if (CommClubMan_MaxPlayers() > 2) {
      m->task = ov7_0224AC08;
    } else {
      CommClubMan_DestroyList(task, m);
      ov7_0224B054(m);
    }
    return;
  }
  ov7_0224A5D0(m);
  m->task = ov7_0224ABE0;
}

void ov7_0224ABA4(SysTask *task, CommClubMan *m) {
  ov7_0224A64C(m);
  if (!CommClubMan_Printed(m) || !CommClubMan_NewlyPressedAOrB()) return;
  ov7_0224A5D0(m);
  m->task = ov7_0224ABE0;
}

void ov7_0224ABE0(SysTask *task, CommClubMan *m) {
  ov7_0224A64C(m);
  if (!CommClubMan_Printed(m)) return;
  m->task = ov7_0224A7D0;
}

void ov7_0224AC08(SysTask *task, CommClubMan *m) {
  ov7_0224A64C(m);
  CommClubMan_PrintMessage(StartQuestion(m), FALSE);
  m->task = ov7_0224AC48;
}

void ov7_0224AC48(SysTask *task, CommClubMan *m) {
  OverTheList(m);
  // Entry is closed while the start question is up, because a newcomer would make the connected
  // count differ from expectedMembers. A no in ov7_0224ACA4 opens it again before disconnecting.
  CommManager_SetWirelessEntry(FALSE);
  if (!CommClubMan_Printed(m)) return;
  CommClubMan_OpenYesNo(m);
  m->task = ov7_0224ACA4;
}

void ov7_0224ACA4(SysTask *task, CommClubMan *m) {
  OverTheList(m);
  if (CommSys_CheckError() || CommSys_ConnectedCount() != m->expectedMembers) {
    CommClubMan_CloseYesNo(m);
    m->task = ov7_0224AD68;
    return;
  }
  const s32 answer = CommClubMan_YesNoAnswer(m);
  if (answer == MENU_NOTHING_CHOSEN) return;
  if (answer != 0) {
    CommManager_SetWirelessEntry(TRUE);
    CommClubMan_Disconnect();
    CommClubMan_DestroyList(task, m);
    m->result = COMM_CLUB_NO_GROUP;
    return;
  }
  if (m->type == TYPE_MULTI) {
    for (int id = 1; id < CommSys_ConnectedCount(); id++) {
      if (CommSys_IsPlayerConnected(id)) continue;
      m->task = ov7_0224AD68;
      return;
    }
  }
  CommTiming_StartSync(SYNC_GROUP);
  m->task = ov7_0224AF2C;
}

void ov7_0224AF2C(SysTask *task, CommClubMan *m) {
  if (CommSys_CheckError() || CommSys_ConnectedCount() != m->expectedMembers) {
    m->task = ov7_0224AD68;
    return;
  }
  ov7_0224A64C(m);
  // The list stays up until the members have reached the sync point and CommTool is ready. Until
  // then each frame checks again for a lost member.
  if (!CommTiming_IsSyncState(SYNC_GROUP) || !CommTool_IsInitialized()) return;
  CommClubMan_DestroyList(task, m);
  m->task = nullptr;
  ov7_0224B3A8(m);
}

void ov7_0224ADD8(SysTask *task, void *manager) {
  auto *m = (CommClubMan *)manager;
  if (!CommClubMan_Printed(m) || !CommClubMan_NewlyPressedAOrB()) return;
  SysTask_Done(task);
  // This runs as a task of its own, not through m->task. runTask is cleared only if it still names
  // this task, so a different one stored there is not forgotten.
  if (task == m->runTask) m->runTask = nullptr;
  m->result = COMM_CLUB_NO_GROUP;
}

void ov7_0224AD68(SysTask *task, CommClubMan *m) {
  CommClubMan_DestroyList(task, m);
  m->task = nullptr;
  CommClubMan_PrintMessage(GroupBroken(m), FALSE);
  FieldCommManager_EndBattleNoSync();
  m->runTask = SysTask_Start(ov7_0224ADD8, m, 0);
}

void ov7_0224AE10(SysTask *task, CommClubMan *m) {
  ov7_0224A64C(m);
  // With fewer than two counted there is no other member to lose, so the club closes without
  // asking.
  if (Counted() < 2) {
    CommClubMan_Disconnect();
    CommClubMan_DestroyList(task, m);
    m->task = nullptr;
    m->result = COMM_CLUB_NO_GROUP;
    return;
  }
  CommClubMan_PrintMessage(EndQuestion(m), FALSE);
  m->task = ov7_0224AE78;
}

void ov7_0224AE78(SysTask *task, CommClubMan *m) {
  OverTheList(m);
  if (!CommClubMan_Printed(m)) return;
  CommClubMan_OpenYesNo(m);
  m->task = ov7_0224AECC;
}

void ov7_0224AECC(SysTask *task, CommClubMan *m) {
  OverTheList(m);
  s32 answer = CommClubMan_YesNoAnswer(m);
  if (CommSys_CheckError()) {
    CommClubMan_CloseYesNo(m);
    // An error is handled like a no: the waiting message is printed and control returns to
    // ov7_0224A7D0, whose own error check then disconnects and sets COMM_CLUB_COMM_ERROR.
    answer = MENU_CANCELED;
  }
  if (answer == MENU_NOTHING_CHOSEN) return;
  if (answer == 0) {
    CommClubMan_Disconnect();
    CommClubMan_DestroyList(task, m);
    m->task = nullptr;
    m->result = COMM_CLUB_NO_GROUP;
    return;
  }
  ov7_0224A5D0(m);
  m->task = ov7_0224ABE0;
}

}  // namespace

void ov7_0224B054(CommClubMan *m) {
  // In a group of two the other member is always id 1, since id 0 is the host.
  CommClubMan_SetName(m, 1, CommInfo_TrainerInfo(1));
  CommClubMan_PrintMessage(MSG_TWO_PLAYER_GROUP, TRUE);
  CommClubMan_StartRunTask(m);
  m->task = ov7_0224B0E8;
}

void ov7_0224A53C(CommClubMan *m) {
  CommClubMan_StartRunTask(m);
  ov7_0224A5D0(m);
  // A window left from an earlier start is reused, not added a second time.
  if (!Window_IsInUse(&m->infoWindow))
    Window_Add(m->fieldSystem->bgConfig, &m->infoWindow, LAYER, 22, 2, 9, 4, WINDOW_PALETTE, 205);
  Window_DrawStandardFrame(&m->infoWindow, FALSE, FRAME_TILE, FRAME_PALETTE);
  Window_ClearAndCopyToVRAM(&m->infoWindow);
  m->infoShown = 1;
  CommInfo_SetPlayerPending(0);
  m->task = ov7_0224A72C;
}

void ov7_0224B4B8(void) {
  if (sCommClubMan) ov7_0224A53C(sCommClubMan);
}

}  // namespace QZ_NS
