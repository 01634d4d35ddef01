// In-game trades: the trade record of what a character offers and wants,
// the offered creature built from it, and the event that runs the trade
// demo and puts the creature into the player's party.
#include <cstring>

#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/event_wifi.h"
#include "m2/field_events.h"
#include "m2/field_trade.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/scrcmd_voskel_misc.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsk_met.h"
#include "m2/voskzuv.h"

namespace QZ_NS {

// Turns a trade record from an archive into a creature and puts it in place of one party member.
// The event keeps its progress in a state number: it loads the record and builds the creature,
// chains the demo, then copies the creature into the party slot and registers it, and last frees
// the loaded data. The record is a flat array of 32-bit values, in which names appear as line
// numbers of a text file. The loaded input must outlive the demo, which works on pointers into it.
enum : u32 {
  TRADE_ARCHIVE = 163,
  TRADE_MSG_ARCHIVE = 2,
  TRADE_MSG_FILE = 37,
  TRADE_NAME_CHARS = 128,
  TRADE_HEAP = 4,
  TRADE_OVERLAY = 194,
  TRADE_MET_PLACE = 30002,
  TRADE_MET_KIND = 1,
  TRADE_FRIENDSHIP = 70,
  NOT_SET = 255,
  HIDDEN_ABILITY_SLOT = 2,
  ANY_GENDER = 2,
};

// Indices into the record. T_IV starts a run of six values (4 to 9) and T_CONDITION a run of five
// (14 to 18), so the gaps after them are taken. T_NICKNAME and T_OWNER_NAME hold text line
// numbers, not characters.
enum : u32 {
  T_SPECIES = 1, T_FORM = 2, T_LEVEL = 3, T_IV = 4, T_ABILITY = 10, T_NATURE = 11, T_GENDER = 12, T_TRAINER_ID = 13,
  T_CONDITION = 14, T_ITEM = 19, T_OWNER_GENDER = 20, T_LANGUAGE = 22, T_WANTED_SPECIES = 23, T_WANTED_SEX = 24,
  T_NICKNAME = 25, T_OWNER_NAME = 26,
};

// Owns both the creature and the partner; FieldTradeInput_Free releases them with the struct.
struct FieldTradeInput {
  s32 heap;
  s32 trade;
  s32 record[TRADE_RECORD_VALUES];
  PartyVsk *creature;
  PlayerInfo *partner;
};

// The returned buffer belongs to the caller, who must free it once the text has been handed on.
QJL_StrBuf *FieldTradeInput_LoadName(HeapID heap, u32 message) {
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, TRADE_MSG_ARCHIVE, TRADE_MSG_FILE, heap);
  QJL_StrBuf *name = QJL_StrBufCreate(TRADE_NAME_CHARS, heap);
  // A missing text file or line gives an empty name.
  if (msg) {
    // The line number is unsigned here, so a negative record value such as -1 becomes 4294967295
    // and fails the check, leaving the name empty.
    if (message < QJL_MsgDataGetLineCount(msg)) QJL_MsgDataLoadStrbuf(msg, message, name);
    QJL_MsgDataFree(msg);
  }
  return name;
}

// Loads the record and sets up the partner's name and gender from it. The creature is only
// allocated here; EventFieldTrade_CreateVsk has to fill it before use.
FieldTradeInput *FieldTradeInput_Create(HeapID heap, u32 trade) {
  auto *t = (FieldTradeInput *)QJL_HeapAlloc(heap, sizeof(FieldTradeInput), TRUE);
  t->heap = heap;
  t->trade = (s32)trade;
  // What the member doesn't hold reads as zero.
  const u32 length = QJL_ArcSysGetDataLength(TRADE_ARCHIVE, trade);
  // A longer member is cut at TRADE_RECORD_SIZE, and a shorter one fills just the start of the
  // record. An empty member skips the read altogether.
  const u32 n = length < TRADE_RECORD_SIZE ? length : TRADE_RECORD_SIZE;
  if (n) QJL_ArcSysReadRange(t->record, TRADE_ARCHIVE, trade, 0, n);
  t->creature = (PartyVsk *)QJL_HeapAlloc(heap, sizeof(PartyVsk), TRUE);
  t->partner = PlayerInfo_Create(heap);
  PlayerInfo_Init(t->partner);
  QJL_StrBuf *name = FieldTradeInput_LoadName(heap, (u32)t->record[T_OWNER_NAME]);
  copyTrainerNameFromStrbuf(t->partner, name);
  QJL_StrBufFree(name);
  setTrainerGender(t->partner, (u8)t->record[T_OWNER_GENDER]);
  return t;
}

// Accepts null. The partner and creature go first because their pointers are stored in the block
// freed last.
void FieldTradeInput_Free(FieldTradeInput *trade) {
  if (trade == nullptr) return;
  QJL_HeapFree(trade->partner);
  QJL_HeapFree(trade->creature);
  QJL_HeapFree(trade);
}

u32 FieldTradeInput_GetSpecies(FieldTradeInput *trade) { return (u32)trade->record[T_SPECIES]; }
u32 FieldTradeInput_GetWantedSpecies(FieldTradeInput *trade) { return (u32)trade->record[T_WANTED_SPECIES]; }
u32 FieldTradeInput_GetWantedSex(FieldTradeInput *trade) { return (u32)trade->record[T_WANTED_SEX]; }
const s32 *FieldTradeInput_GetRecord(FieldTradeInput *trade) { return trade->record; }
// The creature stays owned by the trade, so the pointer is dead after FieldTradeInput_Free.
PartyVsk *FieldTradeInput_GetVsk(FieldTradeInput *trade) { return trade->creature; }
PlayerInfo *FieldTradeInput_GetPartner(FieldTradeInput *trade) { return trade->partner; }
void FieldTradeInput_DumpTradeData(FieldTradeInput *) {}

// Passes a number by address, as VoskParty_SetParam expects. Names bypass this helper and hand
// over the string buffer itself.
static void SetP(PartyVsk *c, u32 p, u32 v) { VoskParty_SetParam(c, p, &v); }

// Creates the creature from species, level and trainer ID, then overwrites single parameters from
// the record. NOT_SET (255) in an IV or the nature keeps what the creation step gave.
void EventFieldTrade_CreateVsk(GameData *gd, HeapID heap, PartyVsk *creature, const s32 *record) {
  const u32 species = (u32)record[T_SPECIES], form = (u32)record[T_FORM], tid = (u32)record[T_TRAINER_ID];
  // An unset gender is turned into ANY_GENDER, so 255 reaches the ID generator as 2.
  const u32 gender = (u32)record[T_GENDER] == NOT_SET ? ANY_GENDER : (u32)record[T_GENDER];
  const u32 pid = QVL_GenPID(tid, species, form, gender, (u32)record[T_ABILITY], 0);
  VoskParty_CreateVsk(creature, (u16)species, (u16)record[T_LEVEL], tid, 0xFFFFFFFFu, pid);
  SetP(creature, 111, form);
  QJL_StrBuf *nick = FieldTradeInput_LoadName(heap, (u32)record[T_NICKNAME]);
  VoskParty_SetParam(creature, 115, nick);
  QJL_StrBufFree(nick);
  // For i = 2 this reads record[6] and writes parameter 72, unless the record holds 255.
  for (u32 i = 0; i < 6; i++)
    if ((u32)record[T_IV + i] != NOT_SET) SetP(creature, 70 + i, (u32)record[T_IV + i]);
  // The ability slot has already gone into the ID above; slot 2 needs this extra call, made with
  // the same species and form.
  if ((u32)record[T_ABILITY] == HIDDEN_ABILITY_SLOT) VoskParty_SetHiddenAbil(VoskParty_GetBoxVsk(creature), species, form);
  if ((u32)record[T_NATURE] != NOT_SET) SetP(creature, 112, (u32)record[T_NATURE]);
  // These five values have no unset marker: a 255 here is written as it stands.
  for (u32 i = 0; i < 5; i++) SetP(creature, 19 + i, (u32)record[T_CONDITION + i]);
  SetP(creature, 6, (u32)record[T_ITEM]);
  QJL_StrBuf *owner = FieldTradeInput_LoadName(heap, (u32)record[T_OWNER_NAME]);
  VoskParty_SetParam(creature, 141, owner);
  QJL_StrBufFree(owner);
  SetP(creature, 154, (u32)record[T_OWNER_GENDER]);
  SetP(creature, 12, (u32)record[T_LANGUAGE]);
  VoskParty_SetupMetData(creature, TRADE_MET_KIND, GetGameDataPlayerInfo(gd), TRADE_MET_PLACE, heap);
  SetP(creature, 9, TRADE_FRIENDSHIP);
  // Comes last so that the stats take in the form, IVs and nature written above.
  VoskParty_RecalcStats(creature);
}

void EventFieldTrade_DebugLogVsk(PartyVsk *) {}

// The demo parameters live in the event's work because the chained demo keeps using their address
// after the callback has returned. The input is valid from state 0 until state 4 frees it.
struct FieldTradeWork {
  GameSystem *system;
  GameData *gd;
  VoskParty *party;
  u8 trade;
  u8 slot;
  FieldTradeInput *input;
  VoskelTradeParam demo;
};

// Runs one state a call and returns TRUE only from state 4, after the input is freed.
BOOL EventFieldTrade_Callback(GameEvent *event, int *state, void *work) {
  auto *w = (FieldTradeWork *)work;
  switch (*state) {
  case 0:
    w->input = FieldTradeInput_Create(TRADE_HEAP, w->trade);
    EventFieldTrade_CreateVsk(w->gd, TRADE_HEAP, w->input->creature, w->input->record);
    *state = 1;
    break;
  case 1:
    w->demo = {};
    w->demo.demoGameData = w->gd;
    // Points straight at the party member being given away, so that slot must stay untouched until
    // the demo is over; state 2 overwrites it.
    w->demo.demoVrenA = VoskParty_GetVsk(w->party, w->slot);
    w->demo.demoVrenB = w->input->creature;
    w->demo.demoOwnStatus = GetGameDataPlayerInfo(w->gd);
    w->demo.demoPeerStatus = w->input->partner;
    GameEvent_ChainNext(event, EventFieldSubprocessTransition_Create(w->system, GSYS_GetField(w->system), TRADE_OVERLAY,
                                                                &VOSKELTRADE_IRCDEMO_PROC_FUNCTIONS, &w->demo));
    *state = 2;
    break;
  case 2: {
    copyVskIntoPartyBlk(w->party, w->slot, w->input->creature);
    VoskZuvSave *index = GameData_GetVoskzuv(w->gd);
    // Registration reads the input's own creature, not the party copy, so it has to happen before
    // state 4.
    BoxVsk *box = VoskParty_GetBoxVsk(w->input->creature);
    VoskZuv_RegistVsk(index, box);
    addVskToZuv(index, box);
    *state = 4;
    break;
  }
  case 4:
    FieldTradeInput_Free(w->input);
    w->input = nullptr;
    return TRUE;
  // Any other value, such as 3, is sent to the release step on the next call.
  default: *state = 4; break;
  }
  return FALSE;
}

// Only stores the parameters; the archive is not read until the event first runs. Trade and slot
// are kept in one byte each, so both must be below 256.
GameEvent *EventFieldTrade_Create(GameSystem *system, u32 trade, u32 slot) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventFieldTrade_Callback, sizeof(FieldTradeWork));
  auto *w = (FieldTradeWork *)GameEvent_GetData(event);
  w->system = system;
  w->gd = GSYS_GetGameData(system);
  w->party = GameData_GetParty(w->gd);
  w->trade = (u8)trade;
  w->slot = (u8)slot;
  return event;
}

} // namespace QZ_NS
