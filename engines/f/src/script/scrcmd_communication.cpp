// The commands of the link rooms: the Wi-Fi club's task, the link battle
// of a formed group, the union room's greetings, proposals and answers,
// the synchronisation of both machines at fixed points, leaving the
// link, and the player's appearance for the union room.
#include <cstdio>

#include "f/comm_club.h"
#include "f/encounter.h"
#include "f/field_app_launchers.h"
#include "f/field_menu.h"
#include "f/field_system.h"
#include "f/friend_lists.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/player.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/services.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/trainer_appearance.h"
#include "f/wifi_club.h"
#include "f/wifi_user_data.h"

namespace QZ_NS {

namespace {

enum : u32 {
  BATTLE_TYPE_LINK = 5,
  NO_OTHER_PLAYER = 0,
  CHAT_ENDED = 8,
  UNION_STATUS_PAUSED = 4,
  UNION_STATUS_SEARCHING = 0,
  HOST_NET_ID = 0,
  PLAZA_COOLDOWN_SECONDS = 120,
};

// Gives the address of the member, not its content, so callers can empty it as well as read it.
// That is why they test twice: once for the member, once for what it holds.
void **Member(ScriptContext *context, u32 member) {
  return (void **)FieldSystem_GetScriptMemberPtr(context->fieldSystem, member);
}

StringTemplate *Template(ScriptContext *context) {
  auto **t = (StringTemplate **)Member(context, SCRIPT_MANAGER_STR_TEMPLATE);
  return t ? *t : nullptr;
}

TrainerInfo *Trainer(ScriptContext *context) {
  return (TrainerInfo *)SaveData_GetTrainerInfo(context->fieldSystem->saveData);
}

// Read from the field system at each use, so a wait that is checked repeatedly sees the current
// room, not the one present when the script paused.
void *UnionRoom(ScriptContext *context) { return context->fieldSystem->unionRoomMan; }

// The other player of the union room: the avatar the script speaks for.
u32 OtherPlayer(ScriptContext *context) {
  auto **target = (MapObject **)Member(context, SCRIPT_MANAGER_TARGET_OBJECT);
  // A missing member, an empty target and a local ID of 0 all come out as the same 0 for the
  // callers.
  return target && *target ? MapObject_GetLocalID(*target) : NO_OTHER_PLAYER;
}

// Expects data[0] to hold the number of the result variable, put there by the command before it
// paused. The variable is looked up again at each answer; if the lookup finds none, the answer is
// dropped and the wait still ends as its own check decides.
void Answer(ScriptContext *context, u16 value) {
  if (u16 *result = FieldSystem_GetVarPointer(context->fieldSystem, (u16)context->data[0])) *result = value;
}

// The party menu's block of member 19, freed and the member emptied.
void FreePartyMenuBlock(ScriptContext *context) {
  // Emptying the member after the free makes a repeated call harmless. Both ScrCmd_StartLinkBattle
  // and ScrCmd_2BA come here, and whichever is second finds nothing to free.
  void **block = Member(context, SCRIPT_MANAGER_DATA_PTR);
  if (!block || !*block) return;
  Heap_Free(*block);
  *block = nullptr;
}

// Here data[0] is the sync point itself, not a variable's number. With one machine or none
// connected there is no partner left to reach the point, so the wait ends instead of holding the
// script forever.
BOOL WaitForSync(ScriptContext *context) {
  if (CommSys_ConnectedCount() <= 1) return TRUE;
  return CommTiming_IsSyncState((int)context->data[0]);
}

BOOL WaitForFewerThanTwoConnected(ScriptContext *context) { return CommSys_ConnectedCount() < 2; }

// State 0 means nothing has been decided yet. The variable stays untouched until then, so the
// script finds its old value or the final state in it.
BOOL WaitForConnectState(ScriptContext *context) {
  const u32 state = UnionRoom_GetConnectState(UnionRoom(context));
  if (state == 0) return FALSE;
  Answer(context, (u16)state);
  return TRUE;
}

// Unlike WaitForConnectState, this writes the variable at every check, so it reads 0 for as long
// as no answer has come.
BOOL WaitForActivityAnswer(ScriptContext *context) {
  const u32 answer = UnionRoom_GetActivityAnswer(UnionRoom(context));
  Answer(context, (u16)answer);
  return answer != 0;
}

// B ends the chat instead; the chat end answers 0 while a proposal is
// pending, so the wait then goes on for it.
BOOL WaitForActivityProposal(ScriptContext *context) {
  void *room = UnionRoom(context);
  // One of the two calls runs per check, and both returns are treated alike: 0 keeps waiting,
  // another value becomes the answer.
  const u32 proposal = (gSystem.pressedKeys & PAD_BUTTON_B) ? UnionRoom_SendChatEnded(room, CHAT_ENDED)
                                                            : UnionRoom_GetActivityProposal(room);
  if (proposal == 0) return FALSE;
  Answer(context, (u16)proposal);
  return TRUE;
}

// A command without operands that only asks the link layer.
BOOL Call(void (*act)(void)) {
  act();
  return FALSE;
}

// The club's answer goes into the result once it is not 0.
BOOL WaitForClub(ScriptContext *context, int (*check)(void)) {
  const int result = check();
  if (result == COMM_CLUB_RUNNING) return FALSE;
  // Cut to 16 bits, so a result of -1 would reach the script as 65535.
  Answer(context, (u16)result);
  return TRUE;
}
// ScriptContext_Pause takes a function of the context alone, so the client's check and the
// server's check each need their own named wait.
BOOL sub_02042F74(ScriptContext *context) { return WaitForClub(context, CommClub_CheckWindowOpenClient); }
BOOL sub_0204300C(ScriptContext *context) { return WaitForClub(context, CommClub_CheckWindowOpenServer); }

// Shared by client and server, which differ in the start function and the wait. The fourth operand
// is kept as a raw variable number in data[0], because WaitForClub answers through it; it has to
// be stored before the pause.
BOOL StartClub(ScriptContext *context, void (*start)(FieldSystem *, u32, u32, u32), ScriptContextWaitFunc wait) {
  const u16 type = ScriptContext_GetVar(context);
  const u16 a = ScriptContext_GetVar(context);
  const u16 b = ScriptContext_GetVar(context);
  context->data[0] = ScriptContext_ReadHalfWord(context);
  start(context->fieldSystem, type, a, b);
  ScriptContext_Pause(context, wait);
  return TRUE;
}

// The script stays paused until the link is really gone, so commands after this one do not run
// into a half-closed link.
BOOL EndBattleRoom(ScriptContext *context, void (*end)(void)) {
  end();
  ScriptContext_Pause(context, ScriptContext_WaitForCommManIsDeleted);
  return TRUE;
}

}  // namespace

// Both parts have to be gone; if either is still initialised the wait goes on. It stands outside
// the unnamed namespace, so other files can pause on it too.
BOOL ScriptContext_WaitForCommManIsDeleted(ScriptContext *context) {
  return !CommManager_IsInitialized() && !CommServerClient_IsInitialized();
}

// A choice ends the wait; so does the partner's end of the chat, which
// answers 8 and takes the menu away.
BOOL ResumeOnSelectionOrDisconnect(ScriptContext *context) {
  u16 *result = FieldSystem_GetVarPointer(context->fieldSystem, (u16)context->data[0]);
  auto **menu = (FieldMenuManager **)Member(context, SCRIPT_MANAGER_MENU);
  // The choice is tested before the chat's end, so if both happen by the same check the choice
  // stands. The variable holds FIELD_MENU_BUILDING until something is chosen. On this path the
  // member is just emptied; the deletion below belongs to the disconnect.
  if (result && *result != FIELD_MENU_BUILDING) {
    if (menu) *menu = nullptr;
    return TRUE;
  }
  if (!UnionRoom_HasChatEnded(UnionRoom(context))) return FALSE;
  // No choice was made, so the menu still exists and has to be deleted before its pointer is
  // dropped.
  if (menu && *menu) {
    FieldMenuManager_DeleteWithMenu(*menu);
    *menu = nullptr;
  }
  // The wait ends even if the variable cannot be found; then the script has no answer to read.
  if (result) *result = CHAT_ENDED;
  return TRUE;
}

BOOL ScrCmd_0A3(ScriptContext *context) {
  WiFiClub_StartTask(context->task);
  return TRUE;
}

// Hands the variable's address to the task, where the waiting commands keep its number in data[0]
// and look it up at each check.
BOOL ScrCmd_0B3(ScriptContext *context) {
  WiFiClub_StartTaskWithResult(context->task, ScriptContext_GetVarPointer(context));
  return TRUE;
}

BOOL ScrCmd_StartBattleClient(ScriptContext *context) {
  return StartClub(context, CommClub_StartBattleClient, sub_02042F74);
}
BOOL ScrCmd_StartBattleServer(ScriptContext *context) {
  return StartClub(context, CommClub_StartBattleServer, sub_0204300C);
}

// Needs the block an earlier party menu left in the script's data member. Without it no battle
// starts and the script goes on at once.
BOOL ScrCmd_StartLinkBattle(ScriptContext *context) {
  void **block = Member(context, SCRIPT_MANAGER_DATA_PTR);
  if (!block || !*block) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: a link battle without the party menu's order; none started\n",
                 context->scriptId);
    return FALSE;
  }
  // selectionOrder lies inside the block, so the encounter has to be made before the block is
  // freed; the other order would pass freed memory.
  Encounter_NewVsLink(context->task, ((PartyMenuArgs *)*block)->selectionOrder, BATTLE_TYPE_LINK);
  FreePartyMenuBlock(context);
  return TRUE;
}

// Starts the sync and waits for the same point. With two machines and point 5, the script goes on
// once CommTiming_IsSyncState(5) holds; alone, it goes on at the first check.
BOOL ScrCmd_135(ScriptContext *context) {
  const u16 point = ScriptContext_GetVar(context);
  CommTiming_StartSync(point);
  context->data[0] = point;
  ScriptContext_Pause(context, WaitForSync);
  return TRUE;
}

BOOL ScrCmd_ClearReceivedTempDataAllPlayers(ScriptContext *context) {
  return Call(CommTool_ClearReceivedTempDataAllPlayers);
}

BOOL ScrCmd_Unused_137(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = UnionRoom_GetTrainerCasePlayerMessage(UnionRoom(context), Template(context));
  return FALSE;
}
// Two commands with one body: a change to ScrCmd_Unused_137 changes this one as well.
BOOL ScrCmd_GetTrainerCasePlayerMessage(ScriptContext *context) { return ScrCmd_Unused_137(context); }

BOOL ScrCmd_GetUnionRoomNegiaftMessage(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = UnionRoom_GetNegiaftMessage(UnionRoom(context), Template(context));
  return FALSE;
}

// Only the host keeps the union room's status.
BOOL ScrCmd_139(ScriptContext *context) {
  // Read before the host test, so the script of a machine that is not the host also moves past the
  // operand.
  const u16 status = ScriptContext_ReadHalfWord(context);
  if (CommSys_CurNetId() == HOST_NET_ID) UnionRoom_SetStatus(status);
  return FALSE;
}

// Sets the status without the host test of ScrCmd_139. ScrCmd_13B is its counterpart, with the
// steps the other way round: there the search restarts first and the status follows.
BOOL ScrCmd_13A(ScriptContext *context) {
  UnionRoom_SetStatus(UNION_STATUS_PAUSED);
  CommManager_PauseUnionServer();
  return FALSE;
}

BOOL ScrCmd_13B(ScriptContext *context) {
  CommManager_UnionRestartSearch();
  UnionRoom_SetStatus(UNION_STATUS_SEARCHING);
  return FALSE;
}

BOOL ScrCmd_DoUnionRoomGreeting(ScriptContext *context) {
  const u16 kind = ScriptContext_ReadHalfWord(context);
  // Kind 0 greets the target object's player; every other kind passes 0 for no player, even if a
  // target is set.
  UnionRoom_DoGreeting(UnionRoom(context), kind == 0 ? OtherPlayer(context) : NO_OTHER_PLAYER, Template(context));
  return FALSE;
}

BOOL ScrCmd_InitCommFieldCmd(ScriptContext *context) {
  CommFieldCmd_Init(context->fieldSystem);
  return FALSE;
}

// Restarts the search, then holds the script until at most one machine is connected. It has no
// result, so data[0] is left alone.
BOOL ScrCmd_13E(ScriptContext *context) {
  sub_0205C2B0(context->fieldSystem->unionRoomView);
  CommManager_UnionRestartSearch();
  ScriptContext_Pause(context, WaitForFewerThanTwoConnected);
  return TRUE;
}

BOOL ScrCmd_GetUnionRoomMessage(ScriptContext *context) {
  const u16 kind = ScriptContext_ReadHalfWord(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = UnionRoom_GetMessage(UnionRoom(context), OtherPlayer(context), kind);
  return FALSE;
}

BOOL ScrCmd_140(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = (u16)UnionRoom_GetInteractionType(UnionRoom(context));
  return FALSE;
}

BOOL ScrCmd_141(ScriptContext *context) {
  // Keeps the variable's number, not its content: an operand of 100 puts 100 in data[0], and
  // Answer later writes to variable 100. ScrCmd_144 and ScrCmd_145 do the same.
  context->data[0] = ScriptContext_ReadHalfWord(context);
  ScriptContext_Pause(context, WaitForConnectState);
  return TRUE;
}

BOOL ScrCmd_142(ScriptContext *context) {
  sub_0205C820(UnionRoom(context), context->fieldSystem->unionRoomView);
  return FALSE;
}

BOOL ScrCmd_143(ScriptContext *context) {
  const u16 activity = ScriptContext_GetVar(context);
  const u16 value = ScriptContext_GetVar(context);
  UnionRoom_SendActivity(UnionRoom(context), activity, value);
  return FALSE;
}

BOOL ScrCmd_144(ScriptContext *context) {
  context->data[0] = ScriptContext_ReadHalfWord(context);
  ScriptContext_Pause(context, WaitForActivityAnswer);
  return TRUE;
}

// Ends on the partner's proposal or on B. Until one of them yields a value other than 0 the result
// variable is not written, unlike in ScrCmd_144.
BOOL ScrCmd_145(ScriptContext *context) {
  context->data[0] = ScriptContext_ReadHalfWord(context);
  ScriptContext_Pause(context, WaitForActivityProposal);
  return TRUE;
}

BOOL ScrCmd_146(ScriptContext *context) {
  const u16 activity = ScriptContext_GetVar(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = (u16)UnionRoom_StartInteraction(UnionRoom(context), activity);
  return FALSE;
}

// This and ScrCmd_2BB share the wait and differ in the end function they call, one without a sync
// and one with it.
BOOL ScrCmd_EndCommunication(ScriptContext *context) { return EndBattleRoom(context, FieldCommManager_EndBattleNoSync); }
BOOL ScrCmd_2BB(ScriptContext *context) { return EndBattleRoom(context, FieldCommManager_EndBattleSync); }

BOOL ScrCmd_FieldCommEnterBattleRoom(ScriptContext *context) {
  FieldCommManager_EnterBattleRoom(context->fieldSystem);
  return FALSE;
}

BOOL ScrCmd_153(ScriptContext *context) {
  sub_02054708(context->task);
  return TRUE;
}

BOOL ScrCmd_LoadTrainerAppearances(ScriptContext *context) {
  const TrainerInfo *info = Trainer(context);
  Appearance_LoadVariants(TrainerInfo_ID(info), TrainerInfo_Gender(info), Template(context));
  return FALSE;
}

// Works in two steps: the choice becomes an appearance through the trainer's ID and gender, then
// the appearance and the same gender give the class. ScrCmd_CalculateTrainerInfoAppearance stops
// after the first step.
BOOL ScrCmd_GetTrainerInfoTrainerClass(ScriptContext *context) {
  const u16 choice = ScriptContext_GetVar(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  const TrainerInfo *info = Trainer(context);
  const u32 gender = TrainerInfo_Gender(info);
  const u32 appearance = Appearance_CalculateFromTrainerInfo(TrainerInfo_ID(info), gender, choice);
  *result = (u16)Appearance_GetData(gender, appearance, APPEARANCE_DATA_TRAINER_CLASS);
  return FALSE;
}

// Stores the operand as given. Turning a choice into an appearance is the work of
// ScrCmd_CalculateTrainerInfoAppearance, so a script holding just a choice needs that command
// first.
BOOL ScrCmd_SetTrainerInfoAppearance(ScriptContext *context) {
  TrainerInfo_SetAppearance(Trainer(context), ScriptContext_GetVar(context));
  return FALSE;
}

BOOL ScrCmd_CalculateTrainerInfoAppearance(ScriptContext *context) {
  const u16 choice = ScriptContext_GetVar(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  const TrainerInfo *info = Trainer(context);
  *result = (u16)Appearance_CalculateFromTrainerInfo(TrainerInfo_ID(info), TrainerInfo_Gender(info), choice);
  return FALSE;
}

BOOL ScrCmd_GetCurNetID(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) = (u16)CommSys_CurNetId();
  return TRUE;
}

BOOL ScrCmd_CheckHasWiFiListValidLogin(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) = WiFiList_HasValidLogin(context->fieldSystem->saveData) ? 1 : 0;
  return FALSE;
}

BOOL ScrCmd_GetWiFListValidFriendsCount(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) =
      (u16)WiFiList_GetValidFriendsCount(SaveData_GetWiFiList(context->fieldSystem->saveData));
  return FALSE;
}

BOOL ScrCmd_2B0(ScriptContext *context) { return Call(NetworkIcon_Init); }
BOOL ScrCmd_DestroyNetworkIcon(ScriptContext *context) { return Call(NetworkIcon_Destroy); }

BOOL ScrCmd_2B2(ScriptContext *context) {
  FieldSystem_SaveObjects(context->fieldSystem);
  return FALSE;
}

// The wait it pauses on answers through data[0], which this command does not set. It relies on an
// earlier command having left the number of the menu's result variable there.
BOOL ScrCmd_ShowUnionRoomMenu(ScriptContext *context) {
  auto **menu = (FieldMenuManager **)Member(context, SCRIPT_MANAGER_MENU);
  if (!menu || !*menu) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: a menu used before it was created; nothing done\n",
                 context->scriptId);
    return FALSE;
  }
  FieldMenuManager_ShowSingleColumnMenu(*menu);
  ScriptContext_Pause(context, ResumeOnSelectionOrDisconnect);
  return TRUE;
}

BOOL ScrCmd_2BA(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = (u16)UnionRoom_GetPartySelectionCancelState(UnionRoom(context));
  // A cancelled selection makes the block useless, so it is freed here. On 0 it has to stay,
  // because ScrCmd_StartLinkBattle reads the selection order from it.
  if (*result != 0) FreePartyMenuBlock(context);
  return FALSE;
}

// The result is 1 when the two game codes differ and 0 when they match.
BOOL ScrCmd_IsCommGameCodeFerrion(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) =
      UnionRoom_GetCommInfoGameCode(UnionRoom(context)) == TrainerInfo_QKGameCode() ? 0 : 1;
  return FALSE;
}

// The limit itself counts as over: with a timestamp of 1000, a time of 1119 gives 0 and 1120 gives
// 1.
BOOL ScrCmd_CheckNoWiFiPlazaCooldown(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) =
      GetTimestamp() - context->fieldSystem->plazaTimestamp >= PLAZA_COOLDOWN_SECONDS ? 1 : 0;
  return FALSE;
}

}  // namespace QZ_NS
