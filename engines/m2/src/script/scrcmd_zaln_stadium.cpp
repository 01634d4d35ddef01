// The world tournament's stadium commands: the opponent, the picks and
// party lists, the battle call and the arena's nameboards, portraits,
// lights and crowd.
#include "m2/zaln.h"

#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/hollow_rival.h"
#include "m2/misc_save.h"
#include "m2/player_info.h"
#include "m2/scr_plugin.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_msg.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/vm.h"
#include "m2/vsk.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Pick positions 0 and 1 belong to the player, and 2 and 3, named here, to the opponent. PICK_NONE
// is the value Scrcmd_Zaln_GetRoundRemaining gives a script in place of a number equal to the
// entry count.
enum : u32 {
  PICK_NONE = 255,
  OPPONENT_PICK_A = 2,
  OPPONENT_PICK_B = 3,
  MSG_PICKED = 55,
  MSG_NOT_PICKED = 54,
  NO_DESCRIPTION = 0xFFFF,
  PORTRAIT_SCENE_MAX = 20,
  LINE_INFO_WINDOW = 7,
  RIVAL_WORD_SLOT = 1,
  RENTAL_KIND_A = 12,
  RENTAL_KIND_B = 13,
  WIN_TOP = 0,
  WIN_BOTTOM = 1,
};

static GameData *Data(FieldScriptEnv *env) { return FieldScriptEnv_GetGameData(env); }
static GameSystem *System(FieldScriptEnv *env) { return FieldScriptEnv_GetGameSystem(env); }
static ZalnSystem *Sys(FieldScriptEnv *env) { return ZalnCmd_GetSystem(Data(env)); }
// The gimmick commands act on the field and not on the tournament system. They test the system
// just to see that a tournament is running.
static Field *FieldOf(FieldScriptEnv *env) { return GSYS_GetField(System(env)); }
static ScriptWork *Work(FieldScriptEnv *env) { return FieldScriptEnv_GetScriptWork(env); }
static QJL_WordSet *Words(FieldScriptEnv *env) { return ScriptWork_GetWordSet(Work(env)); }

// The stadium commands need the system: without one they do nothing and
// write 0.
static u32 Put(u16 *var, u32 value) {
  if (var) *var = (u16)value;
  return SCRCMD_CONTINUE;
}

// Reports the value for the current round, with one special case: a result equal to the entry
// count becomes 255. With an entry count of 4, a result of 3 is stored as 3 and a result of 4 as
// 255. Without a system it is 0.
u32 Scrcmd_Zaln_GetRoundRemaining(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  ZalnSystem *s = Sys(env);
  if (!s) return Put(var, 0);
  const u32 r = ZalnBattle_GetRoundRemaining(s, ZalnSystem_GetRound(s));
  return Put(var, r == ZalnSystem_GetEntryCount(s) ? PICK_NONE : r);
}

u32 Scrcmd_Zaln_ShowPartyList(VM *, FieldScriptEnv *env) {
  ZalnSystem *s = Sys(env);
  if (!s) return SCRCMD_CONTINUE;
  ZalnPartyList *list = ZalnBattle_CreatePartyList(env, s);
  // The system holds the pointer because Scrcmd_Zaln_ClosePartyList, a separate command, has no
  // other way to find the list. A failed creation stores null, which makes the later close do
  // nothing.
  ZalnSystem_SetPartyList(s, list);
  if (list) ZalnBattle_ShowPartyList(list);
  return SCRCMD_CONTINUE;
}

// Before a list was shown there is nothing to close.
u32 Scrcmd_Zaln_ClosePartyList(VM *, FieldScriptEnv *env) {
  ZalnSystem *s = Sys(env);
  ZalnPartyList *list = s ? ZalnSystem_GetPartyList(s) : nullptr;
  if (!list) return SCRCMD_CONTINUE;
  // The list is closed while it still exists, then freed, and then forgotten by the system.
  // Clearing the pointer last keeps a second close from using a freed list.
  ZalnBattle_ClosePartyList(list);
  ZalnBattle_FreePartyList(list);
  ZalnSystem_SetPartyList(s, nullptr);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zaln_ResetPicks(VM *, FieldScriptEnv *env) {
  if (ZalnSystem *s = Sys(env)) ZalnBattle_ResetPicks(s);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zaln_RandomPick(VM *vm, FieldScriptEnv *env) {
  const u16 which = ScriptReadAny(vm, env);
  if (ZalnSystem *s = Sys(env)) ZalnBattle_RandomPick(s, which);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zaln_SetPick(VM *vm, FieldScriptEnv *env) {
  // The position comes before the index in the script. Positions below 2 are the player's picks,
  // and the others are the opponent's.
  const u16 position = ScriptReadAny(vm, env);
  const u16 index = ScriptReadAny(vm, env);
  if (ZalnSystem *s = Sys(env)) ZalnBattle_SetPick(s, position, index);
  return SCRCMD_CONTINUE;
}

// Gives null for a missing party or an index at or past its count, so callers can pass a pick
// without checking it. With three members, index 2 is found and index 3 gives null.
static PartyVsk *Member(VoskParty *party, u32 index) {
  return party && index < VoskParty_GetVskCount(party) ? VoskParty_GetVsk(party, index) : nullptr;
}

u32 Scrcmd_Zaln_WordSetPickSpecies(VM *vm, FieldScriptEnv *env) {
  const u8 slot = VM_Read8(vm);
  const u16 position = ScriptReadAny(vm, env);
  ZalnSystem *s = Sys(env);
  if (!s) return SCRCMD_CONTINUE;
  VoskParty *party = position < 2 ? ZalnSystem_GetPlayerParty(s) : ZalnSystem_GetOpponentParty(s);
  // A pick without a member leaves the word slot as it was, so a script may then show an older
  // word.
  if (PartyVsk *c = Member(party, ZalnBattle_GetPick(s, position))) setPartyVoskelSpeciesNameToStrbuf(Words(env), slot, c);
  return SCRCMD_CONTINUE;
}

// Adds one menu row for each entry of the opponent's party. A free row returns its own index, and
// a picked row returns n, which no free row can return. With four entries and picks 1 and 3, the
// rows return 0, 4, 2 and 4, so the script recognises a taken choice by comparing with the entry
// count.
u32 Scrcmd_Zaln_ListPartyVoskel(VM *, FieldScriptEnv *env) {
  ZalnSystem *s = Sys(env);
  if (!s) return SCRCMD_CONTINUE;
  const u32 n = ZalnSystem_GetEntryCount(s);
  const u32 pickA = ZalnBattle_GetPick(s, OPPONENT_PICK_A), pickB = ZalnBattle_GetPick(s, OPPONENT_PICK_B);
  VoskParty *party = ZalnSystem_GetOpponentParty(s);
  ScriptWork *work = Work(env);
  for (u32 i = 0; i < n; i++) {
    // Word slot 0 is reused for each row, so the name has to be set before the row's message is
    // added.
    if (PartyVsk *c = Member(party, i)) setPartyVoskelSpeciesNameToStrbuf(Words(env), 0, c);
    const BOOL picked = i == pickA || i == pickB;
    AddItemToListMenu(env, (u16)(picked ? MSG_PICKED : MSG_NOT_PICKED), (u16)NO_DESCRIPTION, (u16)(picked ? n : i),
                      ScriptWork_GetMainStrBuf(work), ScriptWork_GetAltStrBuf(work));
  }
  return SCRCMD_CONTINUE;
}

// Fills its place in the command table. It reads no operands, so a script must not give it any.
u32 Scrcmd_Zaln_Dummy(VM *, FieldScriptEnv *) { return SCRCMD_CONTINUE; }

u32 Scrcmd_Zaln_SwapPickedVoskel(VM *, FieldScriptEnv *env) {
  if (ZalnSystem *s = Sys(env)) ZalnBattle_SwapPickedVoskel(s);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zaln_MakeOpponentParty(VM *, FieldScriptEnv *env) {
  ZalnSystem *s = Sys(env);
  if (!s) return SCRCMD_CONTINUE;
  const u32 kind = ZalnSystem_GetTournament(s);
  // The two rental tournaments build the opponent's party from the system alone. The others need
  // the opponent to have been chosen already, since its party is made from that entrant.
  if (kind == RENTAL_KIND_A || kind == RENTAL_KIND_B) ZalnParty_MakeOpponentParty(s);
  else ZalnBattle_MakeOpponentParty(s, System(env), ZalnBattle_GetOpponent(s));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zaln_GetOpponentObjCode(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  ZalnSystem *s = Sys(env);
  return Put(var, s ? ZalnBattle_GetOpponentObjCode(s) : 0);
}

// The opponent's line with the rival's name expanded into the main buffer.
static QJL_StrBuf *OpponentLine(FieldScriptEnv *env, ZalnSystem *s, u32 line) {
  ScriptWork *work = Work(env);
  QJL_StrBuf *raw = ScriptWork_GetAltStrBuf(work);
  QJL_StrBuf *text = ScriptWork_GetMainStrBuf(work);
  // The raw line goes into the alternate buffer and the finished text into the main one, because
  // formatting reads one while it writes the other.
  ZalnBattle_LoadOpponentLine(s, line, raw);
  SaveControl *save = GameData_GetSaveControl(Data(env));
  // The rival's name must be in word slot 1 before the line is formatted, as the expansion takes
  // its words from the word set at that moment.
  copyVarForText(Words(env), RIVAL_WORD_SLOT, getPtrToRivalName((MiscBlock *)getHollow_RivalData(save)));
  QJL_WordSetFormatStrbuf(Words(env), text, raw);
  // The returned buffer belongs to the script work. Callers must not free it, and the next line
  // built here replaces its text.
  return text;
}

u32 Scrcmd_Zaln_ShowOpponentLine(VM *vm, FieldScriptEnv *env) {
  const u16 line = ScriptReadAny(vm, env);
  const u16 actor = ScriptReadAny(vm, env);
  ZalnSystem *s = Sys(env);
  if (!s) return SCRCMD_CONTINUE;
  // If the window cannot be set up, the script goes on. Waiting would then depend on a message
  // window that was never opened.
  if (!SetupActorMessageWindow(env, OpponentLine(env, s, line), actor, 0, 0)) return SCRCMD_CONTINUE;
  VM_SetNativeCallback(vm, ScriptNative_ActorMsgWinWait);
  return SCRCMD_WAIT;
}

u32 Scrcmd_Zaln_CallBattle(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  ZalnSystem *s = Sys(env);
  if (!s) return Put(var, 0);
  // Sets the last battle result to a fixed value before the battle, so that the result of an
  // earlier battle is not still there when this one starts.
  GameData_SetLastBattleResult(Data(env), 1);
  // The battle event is given the system and not the variable, so this has to be stored before the
  // event is made.
  ZalnSystem_SetResultVar(s, var);
  GameEvent *event = ZalnScreen_CreateBattle(System(env), s);
  if (!event) return SCRCMD_CONTINUE;
  ScriptWork_CallEvent(Work(env), event);
  return SCRCMD_WAIT;
}

u32 Scrcmd_Zaln_ShowOpponentLine7(VM *vm, FieldScriptEnv *env) {
  const u16 value = ScriptReadAny(vm, env);
  ZalnSystem *s = Sys(env);
  if (!s) return SCRCMD_CONTINUE;
  // The text is built before the window is opened. Printing further down uses this same main
  // buffer, so nothing in between may overwrite it.
  QJL_StrBuf *text = OpponentLine(env, s, LINE_INFO_WINDOW);
  // The script's value is mapped, not passed on: 1 selects window 0, and any other value, 0
  // included, selects window 1.
  SystemMsgWin_Open(env, (u16)(value == 1 ? WIN_TOP : WIN_BOTTOM));
  // The window is fetched after the open call, which is what creates it. If there is none, the
  // command ends without setting a wait.
  InfoSysWin *window = (InfoSysWin *)getMapDisplayInfoPtr(env);
  if (!window) return SCRCMD_CONTINUE;
  MsgBGPrinter_ClearInfoSysWin(window);
  MsgBGPrinter_InfoSysWinPrintStrNow(window, 0, 0, text);
  VM_SetNativeCallback(vm, ScriptNative_SystemMsgWinWait);
  return SCRCMD_WAIT;
}

u32 Scrcmd_Zaln_WordSetOpponentName(VM *vm, FieldScriptEnv *env) {
  const u8 slot = VM_Read8(vm);
  ZalnSystem *s = Sys(env);
  if (!s) return SCRCMD_CONTINUE;
  QJL_StrBuf *name = ScriptWork_GetAltStrBuf(Work(env));
  ZalnBattle_GetOpponentName(s, name);
  // Just the lowest bit of the opponent's flag is handed to the word set along with the name.
  QJL_WordSetSetStrbuf(Words(env), slot, name, ZalnBattle_GetOpponentFlag(s) & 1, TRUE);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zaln_ShowPortraits(VM *vm, FieldScriptEnv *env) {
  const u16 value = ScriptReadAny(vm, env);
  if (Sys(env)) ZalnStadiumGimmick_ShowPortraits(FieldOf(env), value);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zaln_LoadPortraitScene(VM *vm, FieldScriptEnv *env) {
  const u16 scene = ScriptReadAny(vm, env);
  const u16 value = ScriptReadAny(vm, env);
  // The low byte is both tested and used, so 0x0114 counts as scene 20 and is loaded, while 21 is
  // ignored. The second value is passed on with all 16 bits.
  if (Sys(env) && (scene & 0xFF) <= PORTRAIT_SCENE_MAX)
    ZalnStadiumGimmick_LoadPortraitScene(FieldOf(env), scene & 0xFF, value);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zaln_PlayStadiumIntro(VM *, FieldScriptEnv *env) {
  if (Sys(env)) ZalnStadiumGimmick_PlayIntro(FieldOf(env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zaln_SwitchLights(VM *vm, FieldScriptEnv *env) {
  const u16 first = ScriptReadAny(vm, env);
  const u16 second = ScriptReadAny(vm, env);
  if (Sys(env)) ZalnStadiumGimmick_SwitchLights(FieldOf(env), first, second);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Zaln_PlayCrowd(VM *vm, FieldScriptEnv *env) {
  const u16 value = ScriptReadAny(vm, env);
  if (Sys(env)) ZalnStadiumGimmick_PlayCrowd(FieldOf(env), value);
  return SCRCMD_CONTINUE;
}

// Kind 0 shows both names with the opponent first, kind 1 the player alone and kind 2 the opponent
// alone. Any other kind still reaches the gimmick, with null names and classes of 0.
u32 Scrcmd_Zaln_SetNamePlates(VM *vm, FieldScriptEnv *env) {
  const u16 kind = ScriptReadAny(vm, env);
  ZalnSystem *s = Sys(env);
  if (!s) return SCRCMD_CONTINUE;
  PlayerInfo *player = GetGameDataPlayerInfo(Data(env));
  const HeapID heap = (HeapID)FieldScriptEnv_GetHeapID(env);
  const u32 opponentClass = ZalnEntrant_GetTrainerClass(ZalnBattle_GetOpponent(s));
  const u32 playerClass = ZalnEntrant_GetTrainerClass(ZalnSystem_GetPlayerEntrant(s));
  // The opponent's name borrows the script's alternate buffer, whereas the player's name is a new
  // string on the script's heap. The two can therefore be used side by side in kind 0.
  QJL_StrBuf *opponentName = ScriptWork_GetAltStrBuf(Work(env));
  QJL_StrBuf *playerName = nullptr;
  const QJL_StrBuf *text = nullptr, *second = nullptr;
  u32 class1 = 0, class2 = 0;
  switch (kind) {
  case 0:
    ZalnBattle_GetOpponentName(s, opponentName);
    playerName = copyTrainerNameToNewStrbuf(player, heap);
    text = opponentName, second = playerName, class1 = opponentClass, class2 = playerClass;
    break;
  case 1:
    playerName = copyTrainerNameToNewStrbuf(player, heap);
    text = playerName, class1 = playerClass;
    break;
  case 2:
    ZalnBattle_GetOpponentName(s, opponentName);
    text = opponentName, class1 = opponentClass;
    break;
  default: break;
  }
  ZalnStadiumGimmick_SetNames(FieldOf(env), kind, text, second, class1, class2);
  // The player's name exists in kinds 0 and 1 alone. It is freed right after the call above, so
  // the gimmick must not need that string once it has returned.
  if (playerName) QJL_StrBufFree(playerName);
  return SCRCMD_CONTINUE;
}

} // namespace QZ_NS
