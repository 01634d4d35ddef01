// Battle strings: one instance per battle, opened by the view core.
#include "m2/btl_string.h"

#include <cstdarg>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_client_studio.h"
#include "m2/btl_main.h"
#include "m2/btl_setup.h"
#include "m2/btl_vren.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/strbuf.h"
#include "m2/trainer_data.h"
#include "m2/wordset.h"

namespace QZ_NS {
namespace {

// Turns message ids and argument arrays into battle text. BtlString_Init fills one shared state
// with open message files, a word set and a work string, and BtlString_Exit frees them, so the
// other calls belong between the two. A formatting call settles the final message number, often by
// adding an offset for the side concerned; FormatFrom then loads that message, fills the word set
// from its tags and the arguments, and writes the expanded text to the caller's string. Words stay
// in the shared set between calls, so a name or number placed beforehand reaches a message
// formatted without arguments.
enum : u32 {
  SLOT_STD = 0,
  SLOT_SET = 1,
  SLOT_MOVE = 2,
  SLOT_UI = 3,
  SLOT_LEARN = 5,
  SLOT_YESNO = 6,
  SLOT_TRAINER = 7,
  SLOT_MOVIE_SCRIPT = 9,
  SLOT_MOVIE = 10,
  SLOTS = 11,
  MOVIE_SCRIPT_FILES = 181,
  SUPPORT_CLIENT = 4,
  TAG_WORD = 1,
  TAG_NUMBER = 2,
  WORD_SLOTS = 8,
  UI_LEVELUP_GAINS = 16,
  UI_LEVELUP_STATS = 17,
  // The setup's own win and lose lines, for trainers past the file's.
  SETUP_TEXT_WIN = 4,
  SETUP_TEXT_LOSE = 5,
};
// Command indexes inside the TAG_WORD category. RegisterArgWords leaves the word slot as it was
// for an index it has no case for.
enum : u32 {
  CMD_TRAINER_NAME = 0,
  CMD_SPECIES = 1,
  CMD_NICKNAME = 2,
  CMD_TYPE = 3,
  CMD_ABILITY = 6,
  CMD_MOVE = 7,
  CMD_ITEM = 9,
  CMD_TRUE_NICKNAME = 12,
  CMD_TRAINER_CLASS = 14,
  CMD_TYPE_ALT = 15,
};

struct SetHandler {
  u16 id;
  u16 pad;
  u32 pad2;
  void (*format)(QJL_StrBuf *out, u32 id, const s32 *args);
};
static_assert(sizeof(SetHandler) == 16, "a set-message handler row");

// Archive file numbers by slot: entry i is opened into files[i], so the order must agree with the
// SLOT_ values.
QZ_MACHDATA static s16 sMsgFiles[BTLSTR_FILES];
QZ_ASSET(QZ_GAME_CODE, "btl_string_sMsgFiles", sMsgFiles, "s16")
QZ_MACHDATA static u16 sSideMessages[BTLSTR_SIDE_MESSAGES];
// Ids of standard messages that are followed directly by a second wording, used when the client in
// argument 0 is not on the player's side.
QZ_ASSET(QZ_GAME_CODE, "btl_string_sSideMessages", sSideMessages, "u16")
QZ_MACHDATA static u16 sHandlerIds[BTLSTR_HANDLERS];
// Pairs by position with kHandlerFormats: the id at index i is formatted by the function at index
// i, so the two tables must be changed together.
QZ_ASSET(QZ_GAME_CODE, "btl_string_sHandlers", sHandlerIds, "u16")
// The studio's message file of each film, by the film id its rules begin with.
QZ_MACHDATA static u32 sMovieMsgFiles[BTLSTR_MOVIE_FILMS];
QZ_ASSET(QZ_GAME_CODE, "btl_string_sMovieMsgFiles", sMovieMsgFiles, "u32")

struct State {
  BtlMainWork *work;
  VoskCon *container;
  HeapID heap;
  u32 playerClient;
  // While set, BtlString_GetVrenVariant answers 0 for every vren, so the first wording of a group
  // is used whatever the side.
  BOOL noVariants;
  // Raised only for the length of BtlString_FormatLearnMsg; it makes a plain nickname tag read the
  // source data instead of the view's.
  BOOL learnMsg;
  QJL_WordSet *words;
  // Work string for the raw message. FormatFrom overwrites it on each load, so its text can't be
  // kept across a formatting call.
  QJL_StrBuf *text;
  QJL_MsgData *files[SLOTS];
};
QZ_MACHBSS State sState;

void SetTrainerName(u32 slot, u32 client) {
  BtlMainWork *w = sState.work;
  const PlayerInfo *info = nullptr;
  if (client == SUPPORT_CLIENT) {
    info = GetCommSupporterInfo(w);
  } else if (IsClientNPCTrainer(w, client)) {
    u16 trainerClass = 0;
    // This name is only borrowed, so it is not freed here, unlike the copy made for a player
    // further down.
    const QJL_StrBuf *name = GetClientTrainerName(w, client, &trainerClass);
    if (name) QJL_WordSetSetStrbuf(sState.words, slot, name, TrainerClass_GetSex(trainerClass), TRUE);
    return;
  } else {
    info = GetClientPlayerInfo(w, client);
  }
  // With no player info the slot keeps its earlier word.
  if (!info) return;
  QJL_StrBuf *name = copyTrainerNameToNewStrbuf(info, sState.heap);
  QJL_WordSetSetStrbuf(sState.words, slot, name, getTrainerGender(info), TRUE);
  QJL_StrBufFree(name);
}

void SetTrainerClassName(u32 slot, u32 client) {
  loadTrainerTypeText(sState.words, slot, (u8)GetClientTrainerClass(sState.work, client));
}

BattleVren *Vren(s32 id) { return GetVoskParam(sState.container, (u32)id); }

void SetNickname(u32 slot, s32 id, bool trueName) {
  // An id with no vren, or a vren with no source data, leaves the slot's earlier word in place.
  BattleVren *v = Vren(id);
  if (!v) return;
  PartyVsk *src = trueName ? GetSrcData(v) : BattleVren_GetViewSrcData(v);
  if (src) loadVoskelNicknameToStrbuf(sState.words, slot, src);
}

void RegisterArgWords(const QJL_StrBuf *text, const s32 *args) {
  // A trainer class and the trainer name after it share one argument.
  u32 shift[WORD_SLOTS] = {};
  // Tags are walked twice because a class tag changes which argument the slots above it read, and
  // it may stand after them in the text. With a class in slot 0, a name in slot 1 and a move in
  // slot 2, the shifts are 0, 1 and 1: class and name both read argument 0, the move reads
  // argument 1.
  const u16 *p = text->chars;
  for (const u16 *q = p; q < p + text->length; q++) {
    if (*q != CHAR_CMD || !QJL_StrCmdIsWordSet(q)) continue;
    const u32 slot = QJL_WordSetGetCommandParameter(q, 0);
    if (QJL_StrCmdGetCommandCategory(q) == TAG_WORD && QJL_StrCmdGetCommandIndex(q) == CMD_TRAINER_CLASS)
      for (u32 s = slot + 1; s < WORD_SLOTS; s++) shift[s]++;
  }
  for (const u16 *q = p; q < p + text->length; q++) {
    if (*q != CHAR_CMD || !QJL_StrCmdIsWordSet(q)) continue;
    const u32 slot = QJL_WordSetGetCommandParameter(q, 0);
    // The shift table has only WORD_SLOTS entries, so a tag with a higher slot must be dropped
    // before it is used as an index.
    if (slot >= WORD_SLOTS) continue;
    // The comparison keeps the unsigned subtraction from wrapping when the shift is larger than
    // the slot.
    const u32 arg = shift[slot] <= slot ? slot - shift[slot] : slot;
    const s32 value = args[arg < BTLSTR_ARGS ? arg : 0];
    const u32 category = QJL_StrCmdGetCommandCategory(q), command = QJL_StrCmdGetCommandIndex(q);
    if (category == TAG_NUMBER) {
      // A number tag's command index is one less than the size passed on: index 0 gives 1, index 2
      // gives 3.
      WordSetNumber(sState.words, slot, value, command + 1, NUMBER_LEFT, TRUE);
      continue;
    }
    if (category != TAG_WORD) continue;
    switch (command) {
    case CMD_TRAINER_NAME: SetTrainerName(slot, (u32)value); break;
    case CMD_SPECIES:
      if (BattleVren *v = Vren(value)) WordSet_LoadSpeciesName(sState.words, slot, GetBattleVrenSpecies(v));
      break;
    case CMD_NICKNAME: SetNickname(slot, value, sState.learnMsg); break;
    case CMD_TRUE_NICKNAME: SetNickname(slot, value, true); break;
    case CMD_TYPE:
    case CMD_TYPE_ALT: loadTypeTextToStrbuf(sState.words, slot, (u32)value); break;
    case CMD_ABILITY: loadAbilityNameToStrbuf(sState.words, slot, (u32)value); break;
    case CMD_MOVE: loadMoveNameToStrbuf(sState.words, slot, (u32)value); break;
    case CMD_ITEM: loadItemNameToStrbuf(sState.words, slot, (u32)value); break;
    case CMD_TRAINER_CLASS: SetTrainerClassName(slot, (u32)value); break;
    default: break;
    }
  }
}

// Loads a message of a slot into the work string, expands its tags.
void FormatFrom(QJL_StrBuf *out, u32 slot, u32 id, const s32 *args) {
  // A slot whose file isn't open leaves the caller's string untouched.
  if (!sState.files[slot]) return;
  QJL_MsgDataLoadStrbuf(sState.files[slot], id, sState.text);
  // Null arguments skip the tag scan, so words the caller has already put in the set survive until
  // the expansion below.
  if (args) RegisterArgWords(sState.text, args);
  QJL_WordSetFormatStrbuf(sState.words, out, sState.text);
}

// Counts tags, not different vrens: two name tags on the same slot count as two.
u32 CountVrenNames(const QJL_StrBuf *text) {
  u32 n = 0;
  for (const u16 *q = text->chars; q < text->chars + text->length; q++) {
    if (*q != CHAR_CMD || !QJL_StrCmdIsWordSet(q) || QJL_StrCmdGetCommandCategory(q) != TAG_WORD) continue;
    const u32 c = QJL_StrCmdGetCommandIndex(q);
    if (c == CMD_SPECIES || c == CMD_NICKNAME || c == CMD_TRUE_NICKNAME) n++;
  }
  return n;
}

// Expects three messages in a row from the id, in the order of BtlString_GetVrenVariant: own side,
// then variants 1 and 2.
void FormatSetMsgOneVren(QJL_StrBuf *out, u32 id, const s32 *args) {
  FormatFrom(out, SLOT_SET, id + BtlString_GetVrenVariant((u32)args[0]), args);
}

void FormatSetMsgTwoVrens(QJL_StrBuf *out, u32 id, const s32 *args) {
  // Two vrens take seven messages in a row. With the first on variant 0 the offset is the second's
  // variant, 0 to 2; with the first on 1 it is 3, or 4 if the second is also 1; with the first on
  // 2 it is 5, or 6 if the second is also 2.
  const u32 first = BtlString_GetVrenVariant((u32)args[0]), second = BtlString_GetVrenVariant((u32)args[1]);
  u32 offset = second;
  if (first == 1) offset = 3 + (second == 1 ? 1 : 0);
  if (first == 2) offset = 5 + (second == 2 ? 1 : 0);
  FormatFrom(out, SLOT_SET, id + offset, args);
}

void FormatSetMsgDefault(QJL_StrBuf *out, u32 id, const s32 *args) {
  if (!sState.files[SLOT_SET]) return;
  // The message at the bare id is loaded only to count its name tags, which tells whether the
  // group has seven wordings or three. The chosen formatter then loads the right one over it.
  QJL_MsgDataLoadStrbuf(sState.files[SLOT_SET], id, sState.text);
  if (CountVrenNames(sState.text) == 2)
    FormatSetMsgTwoVrens(out, id, args);
  else
    FormatSetMsgOneVren(out, id, args);
}

u32 StatMsgId(u32 id, const s32 *args, s32 stat, s32 stages) {
  // Stats count from 1 with three side wordings each, and seven stats fill a block of 21 for one
  // size of change. Stat 2, two stages, variant 1 gives id + 1 + 3 + 21 = id + 25. Three stages or
  // more share the last block.
  const u32 magnitude = stages <= 1 ? 0 : stages == 2 ? 1 : 2;
  return id + BtlString_GetVrenVariant((u32)args[0]) + (u32)(stat - 1) * 3 + magnitude * 21;
}

void FormatStatChange(QJL_StrBuf *out, u32 id, const s32 *args) {
  SetNickname(0, args[0], false);
  FormatFrom(out, SLOT_SET, StatMsgId(id, args, args[1], args[2]), args);
}

void FormatStatLimit(QJL_StrBuf *out, u32 id, const s32 *args) {
  FormatFrom(out, SLOT_SET, id + BtlString_GetVrenVariant((u32)args[0]) + (u32)(args[1] - 1) * 3, args);
}

// Arguments are the vren, the item, the stat and the stages, so stat and stages sit one place
// later than in FormatStatChange.
void FormatItemStatRise(QJL_StrBuf *out, u32 id, const s32 *args) {
  loadItemNameToStrbuf(sState.words, 1, (u32)args[1]);
  FormatFrom(out, SLOT_SET, StatMsgId(id, args, args[2], args[3]), args);
}

// The id only selects this handler and is then dropped. The text comes from the standard file: 33
// for the player's own client, 35 for an NPC trainer, 34 for other clients.
void FormatClientSideMsg(QJL_StrBuf *out, u32, const s32 *args) {
  const u32 client = (u32)args[0];
  const u32 msg = client == sState.playerClient ? 33 : IsClientNPCTrainer(sState.work, client) ? 35 : 34;
  FormatFrom(out, SLOT_STD, msg, args);
}

using Formatter = void (*)(QJL_StrBuf *, u32, const s32 *);
QZ_MACHDATA Formatter kHandlerFormats[BTLSTR_HANDLERS] = {
    FormatStatChange,    FormatStatChange,    FormatStatLimit,     FormatStatLimit,     FormatItemStatRise,
    FormatClientSideMsg, FormatSetMsgOneVren, FormatSetMsgOneVren, FormatSetMsgOneVren, FormatSetMsgOneVren,
    FormatSetMsgOneVren, FormatSetMsgOneVren, FormatSetMsgOneVren, FormatSetMsgOneVren,
};

// The studio's script file: two per movie, by the player's gender.
u32 GetMovieScriptMsgFile(u32 movie, BOOL genderFlag) { return MOVIE_SCRIPT_FILES + movie * 2 + (genderFlag ? 1 : 0); }

void LoadMovieMsgData() {
  // Mode 0 opens neither movie file. Other modes open the script file, and only mode 1 goes on to
  // the film's messages.
  if (GetStudioMode(sState.work) == 0) return;
  const PlayerInfo *player = GetClientPlayerInfo(sState.work, sState.playerClient);
  const BOOL flag = player && getTrainerGender(player) == 0;
  sState.files[SLOT_MOVIE_SCRIPT] = QJL_MsgSysLoadData(
      MSG_LOAD_STREAMED, MSG_ARCHIVE, GetMovieScriptMsgFile(GetStudioMovieId(sState.work), flag), sState.heap);
  if (GetStudioMode(sState.work) != 1) return;
  const StudioRules rules{(const u8 *)GetStudioRules(sState.work), sState.work->studioRulesSize};
  const s32 film = rules.data ? StudioRules_Get(&rules, 0) : -1;
  // A film past the table has no messages: its lines are left as they were.
  if (film < 0 || film >= (s32)BTLSTR_MOVIE_FILMS) return;
  sState.files[SLOT_MOVIE] = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, sMovieMsgFiles[film], sState.heap);
}

BOOL IsPlayerSideClient(u32 client) {
  return IsPlayerSide(sState.work, GetClientSide(sState.work, client));
}

} // namespace

void BtlString_Init(BtlMainWork *work, u32 playerClient, VoskCon *container, HeapID heap) {
  // The state must be filled before the steps below, since LoadMovieMsgData reads the work, client
  // and heap from it.
  sState = State{};
  sState.work = work;
  sState.container = container;
  sState.heap = heap;
  sState.playerClient = playerClient;
  sState.noVariants = BtlSetup_IsBattleType(work, BTLSTR_FLAG_NO_VARIANTS) != 0;
  sState.words = QJL_WordSetSystemCreateDefault(heap);
  sState.text = QJL_StrBufCreate(BTLSTR_WORK_CHARS, heap);
  const BOOL studio = GetStudioMode(work) == 1;
  for (u32 i = 0; i < BTLSTR_FILES; i++) {
    s32 file = sMsgFiles[i];
    // In studio mode 1, file 17 takes the place of file 19 in whichever slot the table gives it.
    if (studio && file == 19) file = 17;
    sState.files[i] = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, (u32)file, heap);
  }
  LoadMovieMsgData();
}

void BtlString_Exit(void) {
  if (sState.words) QJL_WordSetSystemFree(sState.words);
  if (sState.text) QJL_StrBufFree(sState.text);
  for (QJL_MsgData *&f : sState.files)
    if (f) QJL_MsgDataFree(f), f = nullptr;
  // Clearing the state drops the freed pointers, so a second call finds nothing to free.
  sState = State{};
}

u32 BtlString_GetVrenVariant(u32 vrenId) {
  if (sState.noVariants || IsPlayerSideClient(GetClientIDFromVrenID(vrenId))) return 0;
  const u32 type = BtlSetup_GetBattleType(sState.work);
  // On the other side, battle types 0 and 4 use wording 1 and the remaining types use wording 2.
  return type != 0 && type != 4 ? 2 : 1;
}

void BtlString_FormatStdMsg(QJL_StrBuf *out, u32 id, u32 count, ...) {
  s32 args[BTLSTR_ARGS] = {};
  va_list list;
  va_start(list, count);
  // Each extra argument is read as an s32, so callers must pass 32-bit values. Values past
  // BTLSTR_ARGS are ignored, and places not given stay 0.
  for (u32 i = 0; i < count && i < BTLSTR_ARGS; i++) args[i] = va_arg(list, s32);
  va_end(list);
  BtlString_FormatStdMsgArgs(out, id, args);
}

void BtlString_FormatStdMsgArgs(QJL_StrBuf *out, u32 id, const s32 *args) {
  for (u16 side : sSideMessages)
    if (side == id && !IsPlayerSideClient((u32)args[0])) {
      // Leaving the loop here limits the change to one step, even if the new id is also in the
      // table.
      id++;
      break;
    }
  FormatFrom(out, SLOT_STD, id, args);
}

void BtlString_FormatSetMsg(QJL_StrBuf *out, u32 id, const s32 *args) {
  for (u32 i = 0; i < BTLSTR_HANDLERS; i++)
    if (sHandlerIds[i] == id) return kHandlerFormats[i](out, id, args);
  FormatSetMsgDefault(out, id, args);
}

void BtlString_FormatMoveMsg(QJL_StrBuf *out, u32 vrenId, u32 move) {
  // The nickname goes in first because FormatFrom gets no arguments and would not fill slot 0.
  // Each move has three wordings: move 10 with variant 2 is message 32.
  SetNickname(0, (s32)vrenId, false);
  FormatFrom(out, SLOT_MOVE, move * 3 + BtlString_GetVrenVariant(vrenId), nullptr);
}

void BtlString_LoadTrainerWinLoseMsg(QJL_StrBuf *out, u32 trainerId, BOOL win) {
  if (trainerId == 0) return;
  if (trainerId < BTLSTR_TRAINER_OWN_TEXT) {
    if (sState.files[SLOT_TRAINER])
      QJL_MsgDataLoadStrbuf(sState.files[SLOT_TRAINER], trainerId * 3 - (win ? 1 : 2), out);
    return;
  }
  const QJL_StrBuf *own = sState.work->setup->texts[win ? SETUP_TEXT_WIN : SETUP_TEXT_LOSE];
  if (own) QJL_StrBufCopy(out, own);
}

void BtlString_LoadUIMsg(QJL_StrBuf *out, u32 index) {
  if (sState.files[SLOT_UI]) QJL_MsgDataLoadStrbuf(sState.files[SLOT_UI], index, out);
}

void BtlString_FormatLearnMsg(QJL_StrBuf *out, u32 id, const s32 *args) {
  // The flag must be lowered again after the call, or nickname tags in later messages would read
  // the source data too.
  sState.learnMsg = TRUE;
  FormatFrom(out, SLOT_LEARN, id, args);
  sState.learnMsg = FALSE;
}

void BtlString_FormatYesNoMsg(QJL_StrBuf *out, u32 id, const s32 *args) { FormatFrom(out, SLOT_YESNO, id, args); }

void BtlString_FormatLevelUpGains(QJL_StrBuf *out, const s32 *values) {
  // The six values fill word slots 0 to 5 in array order, which the message's tags must follow.
  for (u32 i = 0; i < 6; i++) WordSetNumber(sState.words, i, values[i], 2, NUMBER_LEFT, TRUE);
  FormatFrom(out, SLOT_UI, UI_LEVELUP_GAINS, nullptr);
}

void BtlString_FormatLevelUpStats(QJL_StrBuf *out, const s32 *values) {
  for (u32 i = 0; i < 6; i++) WordSetNumber(sState.words, i, values[i], 3, NUMBER_LEFT, TRUE);
  FormatFrom(out, SLOT_UI, UI_LEVELUP_STATS, nullptr);
}

void BtlString_FormatMovieScriptMsg(QJL_StrBuf *out, u32 index) {
  if (sState.files[SLOT_MOVIE_SCRIPT]) QJL_MsgDataLoadStrbuf(sState.files[SLOT_MOVIE_SCRIPT], index, out);
}

void BtlString_FormatMovieMsg(QJL_StrBuf *out, u32 index) {
  if (sState.files[SLOT_MOVIE]) QJL_MsgDataLoadStrbuf(sState.files[SLOT_MOVIE], index, out);
}

// Puts the species of vren 0 in word slot 0 and the player's name in slot 1. They last only until
// another message writes those slots.
void BtlString_SetStudioWords(void) {
  if (BattleVren *v = Vren(0)) WordSet_LoadSpeciesName(sState.words, 0, GetBattleVrenSpecies(v));
  SetTrainerName(1, sState.playerClient);
}

} // namespace QZ_NS
