// Met data, the trainer memo and hatching. Each writer brackets its batch
// of parameters with the record's unscramble and rescramble.
#include "m2/vsk_met.h"

#include <cstring>

#include "m2/edition.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/rtc_cache.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wordset.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// Parameter numbers of the record. P_EGG_DATE and P_MET_DATE name the first of three consecutive
// numbers for year, month and day, so 143 to 145 and 146 to 148 are in use.
enum : u32 {
  P_PID = 0, P_SPECIES = 5, P_TRAINER_ID = 7, P_FRIENDSHIP = 9, P_FATEFUL = 109, P_FORM = 111, P_NICKNAME = 116,
  P_ORIGIN = 119, P_TRAINER_NAME = 142, P_EGG_DATE = 143, P_MET_DATE = 146, P_EGG_PLACE = 149, P_MET_PLACE = 150,
  P_MET_LEVEL = 153, P_TRAINER_SEX = 154, P_EGG = 76, P_IS_EGG = 170,
  SPECIES_NAMES_FILE = 90,
  QUORV_NAME_FILE = 380, QUORV_NAME_ENTRY = 92,
  HATCH_FRIENDSHIP = 120,
};

// For numeric parameters. A text such as the trainer name needs a buffer and goes through
// QVL_VskGetParam directly, as in IsTrainerOT.
static u32 Get(BoxVsk *c, u32 p) { return QVL_VskGetParam(c, p, nullptr); }
// The setter takes an address, so the value passes through this parameter copy. Names are passed
// as arrays straight to QVL_VskSetParam.
static void Set(BoxVsk *c, u32 p, u32 v) { QVL_VskSetParam(c, p, &v); }

static void Today(RTC_Date *date) { RTC_GetCachedDate(date); }

// A met of 1 picks the met place and date, and other values pick the egg pair. There is no bracket
// in here; both callers hold one around the four writes.
static void WritePlaceDate(BoxVsk *c, u32 place, u32 year, u32 month, u32 day, u32 met) {
  const u32 placeParam = met == 1 ? P_MET_PLACE : P_EGG_PLACE;
  const u32 dateParam = met == 1 ? P_MET_DATE : P_EGG_DATE;
  Set(c, placeParam, place);
  Set(c, dateParam, year);
  Set(c, dateParam + 1, month);
  Set(c, dateParam + 2, day);
}

// Runs on its own and also inside brackets its callers already hold, for example from
// QVL_UtilSetupMetData. Each bracket therefore keeps its own token and hands that one back.
void QVL_VskSetMetParamsEx(BoxVsk *c, u32 place, u32 year, u32 month, u32 day, u32 met) {
  const BOOL token = QVL_VskDecrypt(c);
  WritePlaceDate(c, place, year, month, day, met);
  QVL_VskReEncrypt(c, token);
}

// Clearing means writing zero to the place and the three date values. special_transfers relies on
// this, since a nonzero egg value there rules the record out.
void QVL_VskClearMetParams(BoxVsk *c, u32 met) { QVL_VskSetMetParamsEx(c, 0, 0, 0, 0, met); }

// Stamps the cached clock date. Places that IsMetLocationTessari accepts are merged into the one
// number MET_PLACE_TESSARI before they are stored, so the exact place is lost.
void QVL_VskSetMetParams(BoxVsk *c, u32 place, u32 met) {
  RTC_Date d;
  Today(&d);
  if (IsMetLocationTessari(place)) place = MET_PLACE_TESSARI;
  QVL_VskSetMetParamsEx(c, place, d.year, d.month, d.day, met);
}

// Writes the same three values that IsTrainerOT compares: name, sex and id. The heap parameter is
// unused.
void QVL_VskSetOT(BoxVsk *c, PlayerInfo *player, HeapID) {
  const BOOL token = QVL_VskDecrypt(c);
  QVL_VskSetParam(c, P_TRAINER_NAME, GetPlayerName(player));
  Set(c, P_TRAINER_SEX, getTrainerGender(player));
  Set(c, P_TRAINER_ID, getIDAsUInt(player));
  QVL_VskReEncrypt(c, token);
}

// Takes the level the record has at this moment, so a caller that also changes the level has to do
// that first.
void QVL_VskSyncMetLevel(BoxVsk *c) { Set(c, P_MET_LEVEL, QVL_VskGetLevel(c)); }

void QVL_VskSyncOriginGame(BoxVsk *c) { Set(c, P_ORIGIN, kEditionId); }

// Direction 1 copies the met place and date to the egg side, and other values copy the egg side to
// the met side. The source side keeps its values.
void QVL_UtilSyncHatchAndMetParams(BoxVsk *c, u32 direction) {
  const BOOL token = QVL_VskDecrypt(c);
  const u32 from = direction == 1 ? P_MET_PLACE : P_EGG_PLACE;
  const u32 to = direction == 1 ? P_EGG_PLACE : P_MET_PLACE;
  const u32 fromDate = direction == 1 ? P_MET_DATE : P_EGG_DATE;
  const u32 toDate = direction == 1 ? P_EGG_DATE : P_MET_DATE;
  Set(c, to, Get(c, from));
  for (u32 i = 0; i < 3; i++) Set(c, toDate + i, Get(c, fromDate + i));
  QVL_VskReEncrypt(c, token);
}

// Changes the date alone; the met place and level stay as they were.
void setMetCurrentDateTime(BoxVsk *c) {
  RTC_Date d;
  Today(&d);
  const BOOL token = QVL_VskDecrypt(c);
  Set(c, P_MET_DATE, d.year);
  Set(c, P_MET_DATE + 1, d.month);
  Set(c, P_MET_DATE + 2, d.day);
  QVL_VskReEncrypt(c, token);
}

void setFatefulEncounterVskData(BoxVsk *c, u32 place, u32 year, u32 month, u32 day) {
  const BOOL token = QVL_VskDecrypt(c);
  // The egg state decides the side: an egg gets the place and date as egg data (0), a hatched
  // creature as met data (1).
  WritePlaceDate(c, place, year, month, day, Get(c, P_IS_EGG) ? 0 : 1);
  QVL_VskSyncMetLevel(c);
  Set(c, P_FATEFUL, 1);
  QVL_VskReEncrypt(c, token);
}

// Egg data cleared, met place and today's date, level met, origin.
static void MetHereToday(BoxVsk *c, u32 place) {
  QVL_VskClearMetParams(c, 0);
  QVL_VskSetMetParams(c, place, 1);
  QVL_VskSyncMetLevel(c);
  QVL_VskSyncOriginGame(c);
}

// Leaves the trainer data alone, unlike QVL_UtilSetQuorvVoskelMetData, which shares MetHereToday
// but also writes a fixed trainer.
void setSomnarRadarVoskMetInfo(BoxVsk *c) {
  const BOOL token = QVL_VskDecrypt(c);
  MetHereToday(c, MET_PLACE_SOMNAR);
  QVL_VskReEncrypt(c, token);
}

void QVL_UtilSetQuorvVoskelMetData(BoxVsk *c, u32 place, HeapID heap) {
  u16 name[VSK_TRAINER_CHARS];
  // Filling the buffer with the end mark first means the text ends properly wherever the loaded
  // name stops.
  for (u16 &ch : name) ch = CHAR_EOM;
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, QUORV_NAME_FILE, heap);
  QJL_MsgDataLoadRawStr(msg, QUORV_NAME_ENTRY, name, VSK_TRAINER_CHARS);
  QJL_MsgDataFree(msg);
  const BOOL token = QVL_VskDecrypt(c);
  MetHereToday(c, place);
  QVL_VskSetParam(c, P_TRAINER_NAME, name);
  Set(c, P_TRAINER_SEX, 0);
  Set(c, P_TRAINER_ID, VSK_QUORV_TRAINER_ID);
  QVL_VskReEncrypt(c, token);
}

// The kind picks which of the writers above run. Kinds that leave out QVL_VskSetOT, such as 1 and
// 6, keep the current trainer, while 7 writes the fixed trainer. Unlisted kinds change nothing.
void QVL_UtilSetupMetData(BoxVsk *c, u32 kind, PlayerInfo *player, u32 place, HeapID heap) {
  const BOOL token = QVL_VskDecrypt(c);
  switch (kind) {
  case 0:
    MetHereToday(c, place);
    QVL_VskSetOT(c, player, heap);
    break;
  case 1:
    // The met place is a fixed number here; the place argument is ignored for this kind.
    QVL_VskSetMetParams(c, MET_PLACE_TRADE, 1);
    QVL_VskSyncMetLevel(c);
    QVL_VskSyncOriginGame(c);
    break;
  case 2:
    // Order matters. The trainer must be compared before QVL_VskSetOT overwrites it, and the old
    // met data must be copied to the egg side before the next line replaces it. For the player's
    // own record the egg data stay as they are.
    if (!IsTrainerOT(c, player)) QVL_UtilSyncHatchAndMetParams(c, 1);
    QVL_VskSetMetParams(c, place, 1);
    QVL_VskSetOT(c, player, heap);
    QVL_VskSyncOriginGame(c);
    break;
  case 5:
    // The 0 sends place and date to the egg side, so the met data stay untouched.
    QVL_VskSetMetParams(c, place, 0);
    QVL_VskSetOT(c, player, heap);
    QVL_VskSyncOriginGame(c);
    break;
  case 6: QVL_VskSetMetParams(c, place, 1); break;
  case 7: QVL_UtilSetQuorvVoskelMetData(c, place, heap); break;
  default: break;
  }
  QVL_VskReEncrypt(c, token);
}

void VoskParty_SetupMetData(PartyVsk *c, u32 kind, PlayerInfo *player, u32 place, HeapID heap) {
  QVL_UtilSetupMetData(VoskParty_GetBoxVsk(c), kind, player, place, heap);
}

// ---------------------------------------------------------------- trainer and names

BOOL IsTrainerOT(BoxVsk *c, PlayerInfo *player) {
  u16 name[VSK_TRAINER_CHARS];
  // The values are copied out and the bracket is closed before the comparison, so the early
  // returns below cannot leave the record unscrambled.
  const BOOL token = QVL_VskDecrypt(c);
  const u32 id = Get(c, P_TRAINER_ID);
  const u32 sex = Get(c, P_TRAINER_SEX);
  QVL_VskGetParam(c, P_TRAINER_NAME, name);
  QVL_VskReEncrypt(c, token);
  if (id != getIDAsUInt(player) || sex != getTrainerGender(player)) return FALSE;
  const u16 *own = GetPlayerName(player);
  // Characters are compared before the end mark is tested, so a name that is just the beginning of
  // the other fails at the shorter one's end mark. What follows the mark is ignored.
  for (u32 i = 0; i < VSK_TRAINER_CHARS; i++) {
    if (name[i] != own[i]) return FALSE;
    if (name[i] == CHAR_EOM) break;
  }
  return TRUE;
}

// TRUE means the trainer data match the player, the same sense as IsTrainerOT.
BOOL QVL_UtilCheckForeignOT(BoxVsk *c, PlayerInfo *player) { return IsTrainerOT(c, player); }

// Reads the species from the record, so a new species must be stored before this is called.
// Without the resident names the nickname becomes a run of end marks.
void setNameToNick(BoxVsk *c) {
  u16 name[VSK_NAME_CHARS];
  for (u16 &ch : name) ch = CHAR_EOM;
  if (g_QVLSpeciesNamesResident) QJL_MsgDataLoadRawStr(g_QVLSpeciesNamesResident, Get(c, P_SPECIES), name, VSK_NAME_CHARS);
  QVL_VskSetParam(c, P_NICKNAME, name);
}

void setNicknameToNick(PartyVsk *c) { setNameToNick(VoskParty_GetBoxVsk(c)); }

// Has to run before setNameToNick can find a name; the loaded data stay in the global for later
// calls.
void QVL_SpeciesNamesResidentInit(HeapID heap) {
  g_QVLSpeciesNamesResident = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARCHIVE, SPECIES_NAMES_FILE, heap);
}

// ---------------------------------------------------------------- hatching

void hatchEgg(PartyVsk *creature, PlayerInfo *player, u32 place, HeapID heap) {
  // The party record's bracket spans the whole change, and the box functions called below open
  // their own brackets inside it.
  const BOOL token = VoskParty_DecryptVsk(creature);
  BoxVsk *c = VoskParty_GetBoxVsk(creature);
  Set(c, P_EGG, 0);
  Set(c, P_FRIENDSHIP, HATCH_FRIENDSHIP);
  setNameToNick(c);
  // Kind 2 moves the met data of an egg from another trainer to the egg side, then stamps this
  // place and today and makes the player the trainer.
  QVL_UtilSetupMetData(c, 2, player, place, heap);
  VoskParty_EncryptVsk(creature, token);
}

// ---------------------------------------------------------------- places

u32 MetLocation_GetNameFile(u32 place) {
  // Works as a pair with MetLocation_GetNameIndex, whose ranges must match: place 30003 is entry 2
  // of file 112, and 40109 is entry 108 of file 110. Numbers between the ranges, such as 200, fall
  // back to entry 2 of file 109.
  if (place <= 153) return 109;
  if (place >= 30001 && place <= 30015) return 112;
  if (place >= 40001 && place <= 40109) return 110;
  if (place >= 60001) return 111;
  return 109;
}

u32 MetLocation_GetNameIndex(u32 place) {
  if (place <= 153) return place;
  if (place >= 30001 && place <= 30015) return place - 30001;
  if (place >= 40001 && place <= 40109) return place - 40001;
  if (place >= 60001 && place <= 60003) return place - 60001;
  // Numbers from 60004 up share entry 0 of file 111, the entry that 60001 also uses.
  if (place >= 60004) return 0;
  return 2;
}

// ---------------------------------------------------------------- special events

BOOL special_transfers(BoxVsk *c, u32 kind, PlayerInfo *player) {
  const BOOL rare = QVL_VskIsRare(c);
  const BOOL own = IsTrainerOT(c, player);
  const BOOL token = QVL_VskDecrypt(c);
  const u32 species = Get(c, P_SPECIES);
  const u32 form = Get(c, P_FORM);
  const u32 met = Get(c, P_MET_PLACE);
  const u32 fateful = Get(c, P_FATEFUL);
  // One nonzero egg date value or an egg place is enough to rule the record out for every kind.
  const bool eggData = Get(c, P_EGG_DATE) || Get(c, P_EGG_DATE + 1) || Get(c, P_EGG_DATE + 2) || Get(c, P_EGG_PLACE);
  QVL_VskReEncrypt(c, token);
  if (eggData) return FALSE;
  const bool beasts = species >= 243 && species <= 245;
  switch (kind) {
  // Kinds 0 and 1 differ in the met place alone, as do 2 and 3. The met place thus doubles as the
  // mark that the event was used.
  case 0: return species == 251 && met == MET_PLACE_TRANSFER_0 && fateful && !rare;
  case 1: return species == 251 && met == MET_PLACE_TRANSFER_0_USED && fateful && !rare;
  case 2: return beasts && met == MET_PLACE_TRANSFER_2 && rare && fateful;
  case 3: return beasts && met == MET_PLACE_TRANSFER_2_USED && rare && fateful;
  case 4: return species == 647 && fateful;
  case 5: return species == 648 && fateful;
  case 6: return species == 649 && fateful;
  case 7: return species == 492 && fateful;
  // A fateful record passes whatever its place or trainer; otherwise it must be the player's own
  // and met at MET_PLACE_SOMNAR.
  case 8: return species == 645 && form == 1 && ((own && met == MET_PLACE_SOMNAR) || fateful);
  default: return FALSE;
  }
}

BOOL VoskParty_IsSpecialTransfer(PartyVsk *c, u32 kind, PlayerInfo *player) {
  return special_transfers(VoskParty_GetBoxVsk(c), kind, player);
}

void QVL_VskSetSpecialTransferUsed(BoxVsk *c, u32 kind, PlayerInfo *player) {
  // Just these two kinds have a used mark. The full check follows, so a record that doesn't
  // qualify keeps its met place.
  if (kind != 0 && kind != 2) return;
  if (!special_transfers(c, kind, player)) return;
  const BOOL token = QVL_VskDecrypt(c);
  // Replaces the real met place. A record marked for kind 0 then matches kind 1, and one marked
  // for kind 2 matches kind 3.
  Set(c, P_MET_PLACE, kind == 0 ? MET_PLACE_TRANSFER_0_USED : MET_PLACE_TRANSFER_2_USED);
  QVL_VskReEncrypt(c, token);
}

void VoskParty_SetSpecialTransferUsed(PartyVsk *c, u32 kind, PlayerInfo *player) {
  QVL_VskSetSpecialTransferUsed(VoskParty_GetBoxVsk(c), kind, player);
}

} // namespace QZ_NS
