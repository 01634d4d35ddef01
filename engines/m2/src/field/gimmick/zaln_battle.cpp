// The world tournament's matches: the opponent's party for each kind of
// entrant, the swap picks, the battle set-up with its music and lines, and
// what the battle's end leaves in the tournament counters.
#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/btl_inst.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/btl_setup.h"
#include "m2/event_bsubway.h"
#include "m2/event_work.h"
#include "m2/field_helpers.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/qms_data.h"
#include "m2/regulation.h"
#include "m2/save_control.h"
#include "m2/script_env.h"
#include "m2/script_msg.h"
#include "m2/script_work.h"
#include "m2/strbuf.h"
#include "m2/trainer_data.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wordset.h"
#include "m2/zaln_save.h"
#include "m2/zaln_system.h"

namespace QZ_NS {

enum : u32 {
  LINE_ROWS = 78,
  LINES = 8,
  LINE_CHARS = 304,
  // 74 two-byte characters fill TEXT_BYTES exactly, which leaves no room in the record for a
  // terminator; LoadOwnText adds one.
  DOWNLOADED_TEXT_CHARS = 74,
  MSG_LINES = 407,
  MSG_DOWNLOADED_LINES = 408,
  RIVAL_CLASS = 145,
  RIVAL_WORK = 0x4030,
  RIVAL_PARTY_FIRST = 368,
  TRAINER_ID_BASE = 2048,
  // Lies past any party index, so an unset pick fails the bounds check in Exchange. The save slots
  // use the same value for no opponent.
  PICK_NONE = 255,
  FAINTED = 2,
  TRACKED_OPPONENTS = 54,
  OPPONENT_WRITTEN_AS_NONE = 53,
  TOURNAMENT_LEVEL_25 = 11,
  STAND_IN_OPPONENT = 56,
  STYLE_TRIPLE = 2,
  ROUND_FINAL = 4,
  MUSIC_FINAL = 1254,
  MUSIC_FINAL_WIN = 1263,
  MUSIC_DOWNLOAD = 1163,
  MUSIC_DOWNLOAD_WIN = 1152,
  BACKGROUND_DOWNLOAD = 18,
  BACKGROUND = 19,
  STAGE = 14,
  SITUATION_FINAL = 0x40,
  LEVEL = 50,
  SETUP_TRAINER = 1,
  SETUP_CLASS_NAME = 1,
  SETUP_LINE_WIN = 4,
  SETUP_LINE_LOSE = 5,
  DOWNLOAD_TRAINERS = 628,
  DOWNLOAD_TRAINER_BYTES = 992,
  DOWNLOAD_PARTY_SIZE = 457,
  // Six records of 52 bytes take 312 bytes, so they end before the texts at TEXT_FIRST.
  DOWNLOAD_VOSKELS = 6,
  DOWNLOAD_VOSKEL_BYTES = 52,
  TEXT_FIRST = 388,
  TEXT_BYTES = 148,
  CHOICES = 981,
  LIST_COUNT_AT = 2,
  // The u16 file numbers start after a four-byte header, whose second half is the count.
  LIST_FILES_AT = 4,
  SPECIAL_FILE_AT = 4,
  // Sizes both the read buffer and the files array in ZalnBattle_MakeTournamentParty, so a list
  // that fits the one fits the other.
  LIST_MAX = 512,
  LIST_WIN_X = 1,
  LIST_WIN_Y = 7,
  LIST_WIN_WIDTH = 11,
  LIST_ROW_PIXELS = 14,
  LIST_MSG_OTHER = 54,
  LIST_MSG_PICKED = 55,
  LIST_CLOSE_LAYER = 1,
};

// ROM-filled: each tournament trainer's first line in bank 407, for the
// other tournaments and for the rental ones.
QZ_MACHDATA static u16 sTrainerLines[LINE_ROWS][2] = {};
// The row is the trainer id and the column is chosen by the tournament; see
// ZalnBattle_LoadTrainerLine.
QZ_ASSET(QZ_GAME_CODE, "zaln_battle_sTrainerLines", sTrainerLines, "u16")

static HeapID Tail(ZalnSystem *s) { return (HeapID)(s->heapId | HEAPID_TAIL); }
// Assembled byte by byte, low byte first, so it works at any alignment within the downloaded data.
static u16 Read16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
// The top byte is widened to u32 before the shift, so a value of 128 or more doesn't run into the
// sign bit of an int.
static u32 Read32(const u8 *p) { return p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24; }
// Passes the address of a u32, so it suits only parameters that are read as one number. The
// nickname goes to VoskParty_SetParam directly.
static void SetP(PartyVsk *c, u32 p, u32 v) { VoskParty_SetParam(c, p, &v); }

// The mask keeps the slot in 0 to 3, so a bad index wraps instead of reaching beyond the four
// records. Slot 2 starts at 628 + 992 * 2 = 2612.
static const u8 *DownloadedTrainer(ZalnSystem *s, u32 slot) {
  return s->download.bytes + DOWNLOAD_TRAINERS + DOWNLOAD_TRAINER_BYTES * (slot & 3);
}

ZalnEntrant *ZalnBattle_GetOpponent(ZalnSystem *s) { return ZalnSystem_GetEntrant(s, ZalnSystem_GetOpponentSeat(s)); }

// ---------------------------------------------------------------- parties

static u32 ZalnBattle_GetRivalTrainerId(GameData *gd) {
  // A missing work variable counts as 0. Values 1 and 2 give parties 369 and 370, and anything
  // else gives 368.
  const u16 *v = EventWork_GetWkPtr(GameData_GetEventWork(gd), RIVAL_WORK);
  const u32 value = v ? *v : 0;
  return value == 1 || value == 2 ? RIVAL_PARTY_FIRST + value : (u32)RIVAL_PARTY_FIRST;
}

// A member of a ROM archive, read whole when it fits `room`; its length.
static u32 ReadMember(u32 archive, u32 member, u8 *out, u32 room) {
  const u32 length = QJL_ArcSysGetDataLength((ARCID)archive, member);
  // A longer member is cut to the buffer. The result is the number of bytes written, which callers
  // need in order to tell real data from the rest of the buffer.
  const u32 take = length < room ? length : room;
  if (take) QJL_ArcSysReadRange(out, (ARCID)archive, member, 0, take);
  return take;
}

static void ZalnBattle_MakeTournamentVoskel(BtlInstVoskel *record, u32 archive, u32 file, u32 trainerId, u32 iv,
                                            u32 position, HeapID heap) {
  BtlInst_MakeRomVoskel(record, archive, file, trainerId, 0, iv, position, 0, heap);
}

// Uses three neighbouring archives: a holds the trainer's record, a + 1 the list of files to draw
// from, and a + 2 the creatures. A special creature, when the entrant has one, takes the first
// place, and the filter picks the others from the list.
static void ZalnBattle_MakeTournamentParty(ZalnSystem *s, ZalnEntrant *e, u32 n) {
  const HeapID tail = Tail(s);
  // The records and chosen arrays have PARTY_SLOTS entries, so a larger entry count must be cut
  // before either is filled.
  if (n > PARTY_SLOTS) n = PARTY_SLOTS;
  BtlInstVoskel *records = (BtlInstVoskel *)QJL_HeapAlloc(tail, sizeof(BtlInstVoskel) * PARTY_SLOTS, TRUE);
  const u32 iv = ZalnEntrant_GetIv(e), id = ZalnEntrant_GetTrainerId(e);
  const u32 a = ZalnTournament_GetTrainerArc(s->tournament);
  ZalnPartyFilter *filter = ZalnPartyFilter_Create(tail, s->tournament);
  u32 made = 0;
  if (ZalnEntrant_HasSpecialVoskel(e) && n > 0) {
    // Zeroed first, so a member too short to reach the file number reads as file 0.
    u8 data[SPECIAL_FILE_AT + 2] = {};
    ReadMember(a, id, data, sizeof data);
    const u32 file = Read16(data + SPECIAL_FILE_AT);
    ZalnBattle_MakeTournamentVoskel(&records[0], a + 2, file, id, iv, 0, tail);
    // The special creature's species, item and file enter the filter before the other picks are
    // made, so that the picking can take them into account. The species is the low 11 bits of
    // speciesForm.
    ZalnPartyFilter_AddSpecies(filter, records[0].speciesForm & 0x7FF);
    ZalnPartyFilter_AddItem(filter, records[0].item);
    ZalnPartyFilter_AddFile(filter, file);
    made = 1;
  }
  // The list is the ROM's: its count is bounded by the member's length.
  u8 *list = (u8 *)QJL_HeapAlloc(tail, LIST_FILES_AT + 2 * LIST_MAX, TRUE);
  const u32 length = ReadMember(a + 1, id, list, LIST_FILES_AT + 2 * LIST_MAX);
  u32 count = length >= LIST_FILES_AT ? Read16(list + LIST_COUNT_AT) : 0;
  // Whole entries that were really read. A member of 10 bytes has room for (10 - 4) / 2 = 3, so a
  // stated count of 5 is cut to 3. The read limit keeps this at LIST_MAX or less, so files can't
  // overflow.
  const u32 fit = length >= LIST_FILES_AT ? (length - LIST_FILES_AT) / 2 : 0;
  if (count > fit) count = fit;
  u16 files[LIST_MAX];
  for (u32 i = 0; i < count; i++) files[i] = Read16(list + LIST_FILES_AT + 2 * i);
  u16 chosen[PARTY_SLOTS];
  // Every place starts as free, so any that the picker leaves unfilled, or all of them when it
  // isn't called, end the loop below.
  for (u16 &c : chosen) c = ZALN_FILE_FREE;
  if (n > made && count) ZalnParty_PickFiles(chosen, filter, tail, count, files, a + 2, n - made, nullptr);
  const u32 first = made;
  for (u32 i = first; i < n; i++) {
    // chosen counts from 0 while records continue after the special creature: with one already
    // made, chosen[0] goes into records[1].
    const u16 file = chosen[i - first];
    // The first free place ends the party, so the records stay without gaps and made is their
    // exact count.
    if (file == ZALN_FILE_FREE) break;
    ZalnBattle_MakeTournamentVoskel(&records[i], a + 2, file, id, iv, i, tail);
    made = i + 1;
  }
  // Up to six creatures: the facility's own maker stops at four.
  VoskParty_InitCore(s->opponentParty, PARTY_SLOTS);
  // One scratch creature serves the whole party; each turn builds over the last one before it is
  // added.
  PartyVsk *c = (PartyVsk *)QJL_HeapAlloc(tail, sizeof(PartyVsk), FALSE);
  for (u32 i = 0; i < made; i++) {
    genSubwayBtlInstituteVosk(&records[i], c, LEVEL);
    VoskParty_AddVsk(s->opponentParty, c);
  }
  QJL_HeapFree(c);
  QJL_HeapFree(list);
  ZalnPartyFilter_Free(filter);
  QJL_HeapFree(records);
}

static const u8 *ZalnDownload_GetVoskel(const u8 *trainer, u32 i) { return trainer + DOWNLOAD_VOSKEL_BYTES * i; }

// An entry is empty when its species is 0 or when byte 50, the value given to VoskParty_CreateVsk,
// is 0.
static BOOL ZalnBattle_IsDownloadedVoskelUsed(const u8 *v) { return Read16(v) != 0 && v[50] != 0; }

// The record is outside data: a species the creature tables don't reach
// would be read past them in battle, so that entry is left out.
static BOOL KnownSpecies(u32 slot, u32 i, const u8 *v) {
  const u32 species = Read16(v);
  // Both limits must hold: the species has to come before the egg's number and have an entry in
  // the personal data archive.
  if (species < SPECIES_EGG && species < QJL_ArcSysGetDataMax(ARC_PERSONAL)) return TRUE;
  std::fprintf(stderr,
               "qzport: tournament download: trainer %u's creature %u has species %u, past the creature tables; "
               "it is left out\n",
               (unsigned)slot, (unsigned)i, (unsigned)species);
  return FALSE;
}

// Turns a 52-byte record into a party creature. The personality value is generated first, from the
// ability slot and other record fields; the stored values are then written over the new creature,
// and the stats are worked out last.
static void ZalnBattle_MakePartyVsk(const u8 *v, PartyVsk *c) {
  const u32 species = Read16(v), form = v[48], ability = v[27];
  const u32 ivWord = Read32(v + 44);
  const u32 a1 = QVL_PersonalGetParamSingle(species, form, PERSONAL_ABILITY_1);
  const u32 a2 = QVL_PersonalGetParamSingle(species, form, PERSONAL_ABILITY_2);
  const u32 hidden = QVL_PersonalGetParamSingle(species, form, PERSONAL_ABILITY_HIDDEN);
  // Slot 1 is used only when the ability matches the second and not the first. When both abilities
  // are the same, slot 0 is kept.
  const u32 slot = ability == a2 && ability != a1 ? 1 : 0;
  // The hidden ability counts only if neither ordinary one matches, so a species that repeats an
  // ordinary ability as its hidden one stays ordinary.
  const BOOL isHidden = ability != a1 && ability != a2 && ability == hidden;
  VoskParty_ClearVsk(c);
  const u32 trainerId = QJL_RandomLC(0);
  // The top two bits of the 32-bit word at 44 go into the personality value; the lower 30 are the
  // six five-bit values unpacked below.
  const u32 pid = QVL_GenPID(trainerId, species, form, ivWord >> 30, slot, v[26] & 1);
  VoskParty_CreateVsk(c, (u16)species, v[50], trainerId, 0, pid);
  SetP(c, 111, form);
  // The creature must exist first, since this changes the box data inside it. GenPID was given
  // slot 0 in this case.
  if (isHidden) VoskParty_SetHiddenAbil(VoskParty_GetBoxVsk(c), species, form);
  SetP(c, 6, Read16(v + 24));
  for (u32 i = 0; i < 4; i++) {
    SetP(c, 54 + i, Read16(v + 34 + 2 * i));
    // Two bits for each of the four entries, lowest first. A byte of 0x1B gives 3, 2, 1 and 0.
    SetP(c, 62 + i, (v[42] >> (2 * i)) & 3);
    // Parameter 66 + i is read back from the creature after the two writes above, so keep the
    // three in this order.
    SetP(c, 58 + i, VoskParty_GetParam(c, 66 + i, nullptr) & 0xFF);
  }
  // Entry i sits at bit 5 * i. The last one takes bits 25 to 29, just below the two bits used for
  // the personality value.
  for (u32 i = 0; i < 6; i++) SetP(c, 70 + i, (ivWord >> (5 * i)) & 31);
  for (u32 i = 0; i < 6; i++) SetP(c, 13 + i, v[28 + i]);
  SetP(c, 9, v[51]);
  VoskParty_SetNature(c, v[43]);
  // The nickname is outside data: eleven characters, ended.
  u16 name[VSK_NAME_CHARS];
  // Copied as bytes, since the record may not be aligned for u16. The last character is then
  // overwritten, so the name ends even if the data has no terminator.
  std::memcpy(name, v + 2, sizeof name);
  name[VSK_NAME_CHARS - 1] = CHAR_EOM;
  VoskParty_SetParam(c, 116, name);
  SetP(c, 152, v[49]);
  // Comes after the writes above, so the stats are worked out from the final values.
  VoskParty_RecalcStats(c);
}

// Gathers the usable records, shuffles them and builds the first size of them, so a trainer with
// more creatures than the party size fields a random choice in random order.
static void ZalnBattle_MakeDownloadedParty(ZalnSystem *s, u32 slot) {
  const u8 *trainer = DownloadedTrainer(s, slot);
  const u8 *used[DOWNLOAD_VOSKELS];
  u32 count = 0;
  for (u32 i = 0; i < DOWNLOAD_VOSKELS; i++)
    if (ZalnBattle_IsDownloadedVoskelUsed(ZalnDownload_GetVoskel(trainer, i)) &&
        KnownSpecies(slot & 3, i, ZalnDownload_GetVoskel(trainer, i)))
      used[count++] = ZalnDownload_GetVoskel(trainer, i);
  u32 size = s->download.bytes[DOWNLOAD_PARTY_SIZE];
  // The party size is outside data as well. Bounding it by count keeps the building loop within
  // the entries of used that were filled.
  if (size > count) size = count;
  // A shuffle from the end: each turn swaps a random entry among the first n into place n - 1,
  // which later turns leave alone. With 4 entries, the first turn settles used[3] and the next
  // used[2].
  for (u32 n = count; n >= 1; n--) {
    const u32 j = QJL_RandomLC(n);
    const u8 *t = used[j];
    used[j] = used[n - 1];
    used[n - 1] = t;
  }
  VoskParty_InitCore(s->opponentParty, PARTY_SLOTS);
  PartyVsk *c = (PartyVsk *)QJL_HeapAlloc(Tail(s), sizeof(PartyVsk), FALSE);
  for (u32 i = 0; i < size; i++) {
    ZalnBattle_MakePartyVsk(used[i], c);
    VoskParty_AddVsk(s->opponentParty, c);
  }
  QJL_HeapFree(c);
}

// Kind 0 uses ROM data, kinds 1 and 2 the downloaded record. Any other kind leaves opponentParty
// as it was.
void ZalnBattle_MakeOpponentParty(ZalnSystem *s, GameSystem *gameSystem, ZalnEntrant *e) {
  const u32 n = ZalnSystem_GetEntryCount(s);
  switch (ZalnEntrant_GetKind(e)) {
    case 0:
      // The rival's party comes from the ordinary trainer data, chosen by an event variable, and
      // not from the tournament archives.
      if (ZalnEntrant_GetTrainerClass(e) == RIVAL_CLASS)
        TrainerUtil_LoadParty(ZalnBattle_GetRivalTrainerId(GSYS_GetGameData(gameSystem)), s->opponentParty, Tail(s));
      else
        ZalnBattle_MakeTournamentParty(s, e, n);
      break;
    case 1:
    case 2: ZalnBattle_MakeDownloadedParty(s, ZalnEntrant_GetDownloadIndex(e)); break;
    default: break;
  }
}

// ---------------------------------------------------------------- swap picks

void ZalnBattle_ResetPicks(ZalnSystem *s) {
  VoskParty_Copy(s->entryParty, s->playerParty);
  // Only the first pick is drawn. The other three stay at PICK_NONE until RandomPick or SetPick
  // fills them.
  s->battlePicks[0] = (u8)QJL_RandomLC(ZalnSystem_GetEntryCount(s));
  s->battlePicks[1] = s->battlePicks[2] = s->battlePicks[3] = PICK_NONE;
}

// Picks 0 and 1 index the player's party, and picks 2 and 3 the opponent's. The first of a pair
// must be set before the second, which is drawn around it.
void ZalnBattle_RandomPick(ZalnSystem *s, u32 i) {
  const u32 n = ZalnSystem_GetEntryCount(s);
  i &= 3;
  if (i == 0 || i == 2) {
    s->battlePicks[i] = (u8)QJL_RandomLC(n);
    return;
  }
  // A second position different from the first of its pair.
  const u32 c = QJL_RandomLC(n ? n - 1 : 0);
  // Values at or above the earlier pick move up by one, so it is never repeated. With 4 entered
  // and an earlier pick of 1, draws of 0, 1 and 2 become 0, 2 and 3.
  s->battlePicks[i] = (u8)(c >= s->battlePicks[i - 1] ? c + 1 : c);
}

void ZalnBattle_SetPick(ZalnSystem *s, u32 i, u32 value) { s->battlePicks[i & 3] = (u8)value; }
u32 ZalnBattle_GetPick(ZalnSystem *s, u32 i) { return s->battlePicks[i & 3]; }

static void Exchange(ZalnSystem *s, u32 mine, u32 theirs, PartyVsk *temp) {
  // A pick past either party names no creature.
  if (mine >= VoskParty_GetVskCount(s->playerParty) || theirs >= VoskParty_GetVskCount(s->opponentParty)) return;
  PartyVsk *a = VoskParty_GetVsk(s->playerParty, mine), *b = VoskParty_GetVsk(s->opponentParty, theirs);
  copyPartyVsk(a, temp);
  copyPartyVsk(b, a);
  copyPartyVsk(temp, b);
}

// Trades creatures between the live parties, pick 0 with pick 2, and in the triple style also pick
// 1 with pick 3. A second call with the same picks trades them back.
void ZalnBattle_SwapPickedVoskel(ZalnSystem *s) {
  PartyVsk *temp = (PartyVsk *)QJL_HeapAlloc(Tail(s), sizeof(PartyVsk), FALSE);
  Exchange(s, s->battlePicks[0], s->battlePicks[2], temp);
  if (s->style == STYLE_TRIPLE) Exchange(s, s->battlePicks[1], s->battlePicks[3], temp);
  QJL_HeapFree(temp);
}

// ---------------------------------------------------------------- the party list

struct ZalnPartyList {
  FieldScriptEnv *env;
  ZalnSystem *system;
  MsgWin *window;
  MsgBGPrinter *printer;
  QJL_MsgData *msg;
  QJL_WordSet *words;
  QJL_StrBuf *text;
  QJL_StrBuf *pattern;
};
// Eight pointers of 8 bytes make exactly 64, so on a 64-bit build one more field breaks this
// check.
static_assert(sizeof(ZalnPartyList) <= 64, "the party list's record");

ZalnPartyList *ZalnBattle_CreatePartyList(FieldScriptEnv *env, ZalnSystem *s) {
  // The window isn't set below, and ZalnBattle_ClosePartyList tests it, so the record has to come
  // from the heap cleared.
  ZalnPartyList *l = (ZalnPartyList *)QJL_HeapAlloc((HeapID)FieldScriptEnv_GetHeapID(env), sizeof(ZalnPartyList), TRUE);
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  l->env = env;
  l->system = s;
  l->printer = FieldScriptEnv_GetMsgBGSys(env);
  l->msg = GetFieldScriptMsgData(env);
  l->words = ScriptWork_GetWordSet(work);
  // The string buffers, like the word set, are borrowed from the script's work, so freeing the
  // list must leave them alone.
  l->text = ScriptWork_GetMainStrBuf(work);
  l->pattern = ScriptWork_GetAltStrBuf(work);
  return l;
}

void ZalnBattle_ShowPartyList(ZalnPartyList *l) {
  ZalnSystem *s = l->system;
  const u32 count = VoskParty_GetVskCount(s->playerParty);
  // Pixel rows rounded up to whole 8-pixel tiles: three creatures need 42 pixels, and (42 + 7) / 8
  // gives 6 tiles.
  const u32 height = (LIST_ROW_PIXELS * count + 7) / 8;
  l->window = FieldMsgBG_CreateMoneyWin(l->printer, l->msg, LIST_WIN_X, LIST_WIN_Y, LIST_WIN_WIDTH, (u16)height);
  const u32 n = ZalnSystem_GetEntryCount(s);
  // A style entering more than the party holds lists only who is there.
  for (u32 i = 0; i < n && i < count; i++) {
    // Only the player's own picks, 0 and 1, are marked. An unset pick is 255 and matches no row.
    const BOOL picked = i == s->battlePicks[0] || i == s->battlePicks[1];
    // The row's pattern is loaded first, then the species name goes into word 0, and formatting
    // joins the two into text. All rows share these buffers, so each must be printed before the
    // next is prepared.
    if (l->msg && l->pattern) QJL_MsgDataLoadStrbuf(l->msg, picked ? LIST_MSG_PICKED : LIST_MSG_OTHER, l->pattern);
    if (l->words) setPartyVoskelSpeciesNameToStrbuf(l->words, 0, VoskParty_GetVsk(s->playerParty, i));
    if (l->words && l->text && l->pattern) QJL_WordSetFormatStrbuf(l->words, l->text, l->pattern);
    if (l->text) MsgBGPrinter_MsgWinPrintStr(l->window, 0, (u16)(LIST_ROW_PIXELS * i), l->text);
  }
  if (BmpWin *b = MsgBGPrinter_GetMsgWinBmpWin(l->window)) QJL_BGSysLoadScr(BmpWin_GetBGIndex(b));
}

void ZalnBattle_ClosePartyList(ZalnPartyList *l) {
  // Makes closing harmless when the list was never shown or is already closed, since the pointer
  // is cleared below.
  if (!l->window) return;
  MsgBGPrinter_ClearMsgWin(l->window);
  MsgBGPrinter_DeleteMsgWin(l->window);
  l->window = nullptr;
  QJL_BGSysLoadScr(LIST_CLOSE_LAYER);
}

// Frees the record alone. Close the window first, because the only pointer the list keeps to it
// goes with the record.
void ZalnBattle_FreePartyList(ZalnPartyList *l) { QJL_HeapFree(l); }

// ---------------------------------------------------------------- lines and music

static void LoadMessage(HeapID heap, u32 file, u32 n, QJL_StrBuf *out) {
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, QWT_NAME_ARCHIVE, file, heap);
  // When the message file can't be loaded, out keeps whatever it held.
  if (!msg) return;
  QJL_MsgDataLoadStrbuf(msg, n, out);
  QJL_MsgDataFree(msg);
}

// The record's own text of a line (none for 3 and 4) and its choice byte.
static const u8 *ZalnBattle_GetDownloadedLine(ZalnSystem *s, u32 slot, u32 line, u32 *choice) {
  static const u8 kChoiceAt[LINES] = {0, 0, 0, 3, 4, 1, 2, 5};
  static const s8 kTextOf[LINES] = {0, 0, 0, -1, -1, 1, 2, 3};
  const u8 *t = DownloadedTrainer(s, slot);
  *choice = t[CHOICES + kChoiceAt[line]];
  if (kTextOf[line] < 0) {
    // With no text of its own, the line needs a stock choice. Raising 0 to 1 also keeps choice - 1
    // in ZalnBattle_LoadOpponentLine from wrapping below zero.
    if (*choice == 0) *choice = 1;
    return nullptr;
  }
  return t + TEXT_FIRST + TEXT_BYTES * kTextOf[line];
}

static void ZalnBattle_LoadTrainerLine(ZalnSystem *s, u32 id, u32 line, QJL_StrBuf *out) {
  // Ids past the table use the first trainer's row.
  const u32 row = id < LINE_ROWS ? id : 0;
  // Column 1 serves the rental tournaments, 12 and 13, and column 0 the others.
  const u32 column = s->tournament == 12 || s->tournament == 13 ? 1 : 0;
  LoadMessage((HeapID)s->heapId, MSG_LINES, line + sTrainerLines[row][column], out);
}

static void LoadOwnText(QJL_StrBuf *out, const u8 *text) {
  u16 chars[DOWNLOADED_TEXT_CHARS + 1];
  std::memcpy(chars, text, DOWNLOADED_TEXT_CHARS * sizeof(u16));
  // The text may fill all 74 characters, so the array has one more for the terminator.
  chars[DOWNLOADED_TEXT_CHARS] = CHAR_EOM;
  // Never asks for more than the target buffer holds or than the local array contains.
  const u32 room = out->capacity < DOWNLOADED_TEXT_CHARS + 1 ? out->capacity : DOWNLOADED_TEXT_CHARS + 1;
  QJL_StrBufLoadFixedString(out, chars, room);
}

// Tries the downloaded record first for kinds 1 and 2, where a choice of 0 means the trainer's own
// text. Other choices use the stock lines for kind 1, while kind 2 falls through to the ROM
// trainer's line.
void ZalnBattle_LoadOpponentLine(ZalnSystem *s, u32 line, QJL_StrBuf *out) {
  if (line >= LINES) return;
  ZalnEntrant *e = ZalnBattle_GetOpponent(s);
  const u32 kind = ZalnEntrant_GetKind(e);
  if (kind == 1 || kind == 2) {
    u32 choice = 0;
    const u8 *text = ZalnBattle_GetDownloadedLine(s, ZalnEntrant_GetDownloadIndex(e), line, &choice);
    if (choice == 0 && text) {
      LoadOwnText(out, text);
      return;
    }
    if (kind == 1) {
      LoadMessage((HeapID)s->heapId, MSG_DOWNLOADED_LINES, line + 8 * (choice - 1), out);
      return;
    }
  }
  ZalnBattle_LoadTrainerLine(s, ZalnEntrant_GetTrainerId(e), line, out);
}

void ZalnBattle_GetBattleMusic(ZalnSystem *s, u16 *music, u16 *victory) {
  // Any nonzero flag selects the download music, whoever the opponent is. ZalnBattle_SetupBattle
  // changes the background only for the value 1.
  if (s->tournament == ZALN_TOURNAMENT_DOWNLOAD && s->download.bytes[ZALN_DOWNLOAD_SPECIAL]) {
    *music = MUSIC_DOWNLOAD;
    *victory = MUSIC_DOWNLOAD_WIN;
    return;
  }
  ZalnEntrant *e = ZalnBattle_GetOpponent(s);
  const u32 kind = ZalnEntrant_GetKind(e);
  // Kinds 0 and 2 use the music in their trainer row, except in the final, and tournament 1 keeps
  // it even there. Everything else, kind 1 in any round included, gets the final's pair below.
  if ((kind == 0 || kind == 2) && !(s->round == ROUND_FINAL && s->tournament != 1)) {
    ZalnTrainerRow r;
    ZalnTrainers_Get(s->trainers, ZalnEntrant_GetTrainerId(e), &r);
    *music = r.music;
    *victory = r.secondMusic;
    return;
  }
  *music = MUSIC_FINAL;
  *victory = MUSIC_FINAL_WIN;
}

// ---------------------------------------------------------------- the battle

static void ZalnBattle_SetBattleTrainer(ZalnEntrant *e, TrainerBattleSetup *t) {
  // The offset sets tournament trainers apart from plain ids: trainer 10 becomes 2058.
  t->trainerId = TRAINER_ID_BASE + ZalnEntrant_GetTrainerId(e);
  t->trainerClass = ZalnEntrant_GetTrainerClass(e);
  // The low three bits stay in place and bit 3 moves to bit 7, so battleFlags of 0x0B become 0x83.
  t->aiFlags = (e->battleFlags & 7) | ((e->battleFlags & 8) ? 0x80u : 0u);
  ZalnEntrant_GetName(e, t->name);
  std::memset(t->items, 0, sizeof t->items);
  QMSData_Clear((QMSData *)t->sentences[0]);
  QMSData_Clear((QMSData *)t->sentences[1]);
}

static void BtlSetup_SetLines(BtlSetup *setup, QJL_StrBuf *win, QJL_StrBuf *lose) {
  setup->texts[SETUP_LINE_WIN] = win;
  setup->texts[SETUP_LINE_LOSE] = lose;
}

// Expects opponentParty to be filled already by ZalnBattle_MakeOpponentParty. The result borrows
// the entrant's class name and the two line buffers, so end it with ZalnBattle_FreeBattle, which
// detaches them first.
BtlSetup *ZalnBattle_SetupBattle(ZalnSystem *s, GameSystem *gameSystem) {
  const u32 mode = ZalnStyle_GetBattleMode(s->style);
  BtlSetup *setup = BtlSetup_SetTrainerRental(gameSystem, s->playerParty, mode);
  Regulation *regulation = ZalnSystem_GetRegulation(s);
  // Tournament 11 leaves the player's levels as they are; the opponent's party is adjusted in
  // every tournament.
  if (s->tournament != TOURNAMENT_LEVEL_25) VoskRegulation_ApplyLevelToParty(regulation, setup->parties[0]);
  ZalnEntrant *e = ZalnBattle_GetOpponent(s);
  if (!setup->trainers[SETUP_TRAINER]) setup->trainers[SETUP_TRAINER] = TrainerBattleSetup_Create((HeapID)s->heapId);
  ZalnBattle_SetBattleTrainer(e, setup->trainers[SETUP_TRAINER]);
  // The setup may come without a second party, and BtlSetup_SetParty needs one in place to fill.
  if (!setup->parties[1]) setup->parties[1] = VoskParty_Create((HeapID)s->heapId);
  BtlSetup_SetParty(setup, s->opponentParty, 1);
  VoskRegulation_ApplyLevelToParty(regulation, setup->parties[1]);
  setup->texts[SETUP_CLASS_NAME] = e->className;
  for (QJL_StrBuf *&line : s->lines) {
    // Buffers left from an earlier battle are released before new ones replace them, so repeated
    // set-ups don't pile up on the heap.
    if (line) QJL_StrBufFree(line);
    line = QJL_StrBufCreate(LINE_CHARS, (HeapID)s->heapId);
  }
  ZalnBattle_LoadOpponentLine(s, 3, s->lines[0]);
  ZalnBattle_LoadOpponentLine(s, 4, s->lines[1]);
  BtlSetup_SetLines(setup, s->lines[0], s->lines[1]);
  ZalnBattle_GetBattleMusic(s, &setup->battleBgm, &setup->winBgm);
  if (s->tournament == ZALN_TOURNAMENT_DOWNLOAD && s->download.bytes[ZALN_DOWNLOAD_SPECIAL] == 1) {
    setup->fieldStatus.background = BACKGROUND_DOWNLOAD;
    setup->fieldStatus.ground = STAGE;
  } else {
    setup->fieldStatus.background = BACKGROUND;
    setup->fieldStatus.ground = STAGE;
    if (s->round == ROUND_FINAL) setup->miscBits |= SITUATION_FINAL;
  }
  return setup;
}

// Round 2 uses slot 2 and round 3 slot 1; every other round, the final included, uses slot 0. The
// remaining counts and the save slots share this mapping.
static u32 ZalnBattle_GetRoundSlot(u32 round) { return round == 2 ? 2 : round == 3 ? 1 : 0; }

static void ZalnBattle_SetRoundRemaining(ZalnSystem *s, u32 round, u32 value) {
  s->roundRemaining[ZalnBattle_GetRoundSlot(round)] = (u8)value;
}

u32 ZalnBattle_GetRoundRemaining(ZalnSystem *s, u32 round) { return s->roundRemaining[ZalnBattle_GetRoundSlot(round)]; }

static u32 ZalnBattle_CountRemainingVoskel(ZalnSystem *s, BtlSetup *setup) {
  const u32 n = VoskParty_GetVskCount(s->playerParty);
  u32 fainted = 0;
  // creatureStates is read for at most PARTY_SLOTS entries, whatever the party's count. Four
  // creatures with one in state 2 leave 3.
  for (u32 i = 0; i < n && i < PARTY_SLOTS; i++) fainted += setup->creatureStates[0][i] == FAINTED;
  return n - fainted;
}

// Needs the setup still alive for the creature states, so call it before ZalnBattle_FreeBattle.
void ZalnBattle_EndBattle(ZalnSystem *s, GameData *gd, BtlSetup *setup) {
  u32 result = GameData_GetLastBattleResult(gd);
  // Results past 2 are treated as 0, which also clears the round slots below.
  if (result > 2) result = 0;
  ZalnBattle_SetRoundRemaining(s, s->round, ZalnBattle_CountRemainingVoskel(s, setup));
  ZalnSave *save = QuirrowSave_GetZalnSave(GameData_GetSaveControl(gd));
  if (s->tournament != ZALN_TOURNAMENT_DOWNLOAD) {
    const u32 id = ZalnEntrant_GetTrainerId(ZalnBattle_GetOpponent(s));
    // Only ids 0 to 53 have a place in the save. Id 53 is written to the slot as PICK_NONE, yet
    // its beaten mark still uses 53.
    if (id < TRACKED_OPPONENTS) {
      ZalnSave_SetSlot(save, ZalnBattle_GetRoundSlot(s->round), id == OPPONENT_WRITTEN_AS_NONE ? PICK_NONE : id);
      ZalnSave_SetTrainerBeaten(save, id);
    } else if (s->tournament == TOURNAMENT_LEVEL_25 && id == STAND_IN_OPPONENT) {
      ZalnSave_SetTrainerBeaten(save, 0);
    }
  }
  // Must follow the slot write above, so that this round's opponent is wiped together with the
  // rest.
  if (result == 0 || s->clearRoundSlots == 1)
    for (u32 i = 0; i < ZALN_SLOTS; i++) ZalnSave_SetSlot(save, i, PICK_NONE);
  if (s->resultVar) *s->resultVar = (u16)result;
}

// The lines are freed even when there is no setup, and cleared so that the next set-up doesn't
// free them again.
void ZalnBattle_FreeBattle(ZalnSystem *s, BtlSetup *setup) {
  for (QJL_StrBuf *&line : s->lines) {
    if (line) QJL_StrBufFree(line);
    line = nullptr;
  }
  if (setup) {
    // The lines and the class name belong to the tournament.
    setup->texts[SETUP_CLASS_NAME] = nullptr;
    // Detached before BtlSetup_Free, because the buffers were freed above and the setup still
    // points at them.
    BtlSetup_SetLines(setup, nullptr, nullptr);
    BtlSetup_Free(setup);
  }
}

// ---------------------------------------------------------------- the opponent

u32 ZalnBattle_GetOpponentFlag(ZalnSystem *s) { return ZalnBattle_GetOpponent(s)->sex; }
u32 ZalnBattle_GetOpponentObjCode(ZalnSystem *s) { return ZalnBattle_GetOpponent(s)->objCode; }
void ZalnBattle_GetOpponentName(ZalnSystem *s, QJL_StrBuf *out) { ZalnEntrant_GetName(ZalnBattle_GetOpponent(s), out); }

}  // namespace QZ_NS
