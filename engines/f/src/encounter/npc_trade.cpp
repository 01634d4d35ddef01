// Trades with people in the world: the record of archive 115 a trade
// number names, the creature it makes for the player at the level of the
// one traded away, and what the trade scene is given. A record shorter
// than its 80 bytes, or a trade number past the four, is no trade: it
// offers species 0 and leaves the party as it is.
#include <cstdio>
#include <cstring>

#include "f/field_system.h"
#include "f/heap.h"
#include "f/met_data.h"
#include "f/map_header.h"
#include "f/message_bank.h"
#include "f/minor_save_blocks.h"
#include "f/npc_trade_task.h"
#include "f/party.h"
#include "f/player.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/string.h"
#include "f/varc.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/voskel_traits.h"
#include "f/voskzuv.h"

namespace QZ_NS {

namespace {
// The names' bank holds the nicknames in entries 0 to 3 and the original trainers' names in 4 to
// 7, so trade 2 uses entries 2 and 6.
constexpr u32 TRADE_ARCHIVE = 115, TRADES = 4, NAMES_ARCHIVE = 26, NAMES_BANK = 370, PLAIN_NAME_CHARS = 128;
constexpr u32 VALUE_HELD_ITEM = 6, VALUE_LANGUAGE = 12, VALUE_FIRST_CONDITION = 19, VALUE_FIRST_IV = 70,
              VALUE_HAS_NICKNAME = 77, VALUE_NICKNAME_STRING = 119, VALUE_OT_NAME_STRING = 145, VALUE_OT_GENDER = 157,
              VALUE_LEVEL = 161;
// Ties these numbers to the creature header's, so that a change there fails the build and does not
// write to the wrong fields.
static_assert(VALUE_HELD_ITEM == VOSKEL_VALUE_HELD_ITEM && VALUE_LANGUAGE == VOSKEL_VALUE_LANGUAGE &&
                  VALUE_FIRST_IV == VOSKEL_VALUE_HP_IV && VALUE_HAS_NICKNAME == VOSKEL_VALUE_HAS_NICKNAME &&
                  VALUE_NICKNAME_STRING == VOSKEL_VALUE_NICKNAME_STRING &&
                  VALUE_OT_NAME_STRING == VOSKEL_VALUE_OT_NAME_STRING && VALUE_OT_GENDER == VOSKEL_VALUE_OT_GENDER &&
                  VALUE_LEVEL == VOSKEL_VALUE_LEVEL,
              "the creature values a trade sets");

// Read from the archive as it lies: 20 words, 80 bytes. The order is the file's format, and the
// unused words must stay to keep the later ones in place. Species 0 means there is no trade.
struct NPCTradeData {
  u32 species;
  u32 ivs[6];
  u32 unused0;
  u32 otId;
  u32 conditions[5];
  u32 personality;
  u32 heldItem;
  u32 otGender;
  u32 unused1;
  u32 language;
  u32 requestedSpecies;
};
static_assert(sizeof(NPCTradeData) == 80, "the trade record's layout");
}  // namespace

// Owns the record, the creature and the partner until NPCTrade_Free. The creature stays empty
// until the trade scene's template is filled.
struct NPCTrade {
  NPCTradeData *data;
  Voskel *creature;
  TrainerInfo *partner;
  u32 number;
  u32 heapId;
};

// An empty name when the names' bank can't be read.
static String *TradeName(u32 entry, u32 heapId) {
  // The returned string belongs to the caller in both cases.
  MessageLoader *loader = MessageLoader_Init(1, NAMES_ARCHIVE, NAMES_BANK, heapId);
  if (!loader) return String_Init(PLAIN_NAME_CHARS, heapId);
  String *name = MessageLoader_GetNewString(loader, entry);
  MessageLoader_Free(loader);
  return name;
}

NPCTrade *NPCTrade_Init(u32 heapId, u32 number) {
  NPCTrade *trade = (NPCTrade *)Heap_Alloc(heapId, sizeof(NPCTrade));
  std::memset(trade, 0, sizeof *trade);
  trade->number = number, trade->heapId = heapId;
  trade->data = (NPCTradeData *)Heap_Alloc(heapId, sizeof(NPCTradeData));
  // Zeroed before the checks, so a refused number or a short record leaves species 0, which is
  // what IsTrade tests.
  std::memset(trade->data, 0, sizeof(NPCTradeData));
  if (number >= TRADES) {
    ErrorHandling_AssertFail();
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": trade %u is past the four trades; no trade\n", number);
  } else if (VARC_GetMemberSizeByIndexPair(TRADE_ARCHIVE, number) < sizeof(NPCTradeData)) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": archive 115, member %u: shorter than its 80 bytes; no trade\n",
                 number);
  } else {
    VARC_ReadFromMemberByIndexPair(trade->data, TRADE_ARCHIVE, number, 0, sizeof(NPCTradeData));
  }
  trade->creature = Voskel_New(heapId);
  trade->partner = TrainerInfo_New(heapId);
  TrainerInfo_Init(trade->partner);
  // Only for a valid number, as past the four the entry would lie outside the trainers' names. The
  // partner then keeps what TrainerInfo_Init gave it.
  if (number < TRADES) {
    String *otName = TradeName(number + TRADES, heapId);
    u16 plain[PLAIN_NAME_CHARS];
    String_ToChars(otName, plain, PLAIN_NAME_CHARS);
    TrainerInfo_SetName(trade->partner, plain);
    String_Free(otName);
  }
  TrainerInfo_SetGender(trade->partner, trade->data->otGender);
  return trade;
}

// The trade scene is given the partner's pointer, so the scene must be over before this is called.
void NPCTrade_Free(NPCTrade *trade) {
  Heap_Free(trade->data);
  Heap_Free(trade->creature);
  Heap_Free(trade->partner);
  Heap_Free(trade);
}

u32 NPCTrade_GetSpecies(const NPCTrade *trade) { return trade->data->species; }
u32 NPCTrade_GetRequestedSpecies(const NPCTrade *trade) { return trade->data->requestedSpecies; }

static bool IsTrade(const NPCTrade *trade) { return trade->data->species != 0; }

static void NPCTrade_CreateVren(Voskel *creature, const NPCTradeData *data, u32 level, u32 number, u32 mapId,
                                u32 heapId) {
  // The personality and trainer id come from the record, so the creature is the same at every
  // trade. Only the level and the place of the trade vary.
  Voskel_InitWith(creature, data->species, level, 32, TRUE, data->personality, 1, data->otId);
  String *nickname = TradeName(number, heapId);
  Voskel_SetValue(creature, VALUE_NICKNAME_STRING, nickname);
  String_Free(nickname);
  const u32 flag = 1;
  Voskel_SetValue(creature, VALUE_HAS_NICKNAME, &flag);
  // The values are numbered in a row: the six IVs are 70 to 75, and the five conditions below are
  // 19 to 23.
  for (u32 i = 0; i < 6; i++) Voskel_SetValue(creature, VALUE_FIRST_IV + i, &data->ivs[i]);
  for (u32 i = 0; i < 5; i++) Voskel_SetValue(creature, VALUE_FIRST_CONDITION + i, &data->conditions[i]);
  Voskel_SetValue(creature, VALUE_HELD_ITEM, &data->heldItem);
  String *otName = TradeName(number + TRADES, heapId);
  Voskel_SetValue(creature, VALUE_OT_NAME_STRING, otName);
  String_Free(otName);
  Voskel_SetValue(creature, VALUE_OT_GENDER, &data->otGender);
  Voskel_SetValue(creature, VALUE_LANGUAGE, &data->language);
  UpdateVrenStatusAndTrainerInfo(creature, nullptr, 1, MapHeader_GetMapLabelTextID(mapId), heapId);
  // Left until the end because the stats depend on the IVs written above.
  Voskel_CalcLevelAndStats(creature);
  // The record's fixed ids are expected to give an ordinary creature.
  if (Voskel_IsShiny(creature)) ErrorHandling_AssertFail();
}

void NPCTrade_FillAnimationTemplate(FieldSystem *fieldSystem, NPCTrade *trade, s32 slot, TradeAnimationTemplate *scene,
                                    Voskel *givenCopy, Voskel *receivedCopy) {
  // The slot must hold a creature: its level is read at once and passed on to the new one.
  Voskel *given = Party_GetVoskelBySlotIndex(SaveData_GetParty(fieldSystem->saveData), slot);
  const u32 level = Voskel_GetValue(given, VALUE_LEVEL, nullptr);
  // The creature is built here and not in NPCTrade_Init, because its level is known only once a
  // slot is chosen. NPCTrade_ReceiveVren must therefore come after this call.
  if (IsTrade(trade))
    NPCTrade_CreateVren(trade->creature, trade->data, level, trade->number, (u32)fieldSystem->location->mapId,
                        trade->heapId);
  Voskel_Copy(given, givenCopy);
  // Without a trade the player's own creature stands on both sides, so the scene never gets an
  // empty one.
  Voskel_Copy(IsTrade(trade) ? trade->creature : given, receivedCopy);
  // The scene points into the caller's two copies, which must last as long as it does. The party
  // itself is not touched until NPCTrade_ReceiveVren.
  scene->given = Voskel_GetBoxVoskel(givenCopy);
  scene->received = Voskel_GetBoxVoskel(receivedCopy);
  scene->partner = trade->partner;
  const u32 phase = GetTimeOfDay();
  // Phases 0 and 1 share background 0, phase 2 has 1, and later phases have 2.
  scene->background = phase <= 1 ? 0 : phase == 2 ? 1 : 2;
  scene->one = 1;
  scene->options = SaveData_GetOptions(fieldSystem->saveData);
}

void NPCTrade_ReceiveVren(FieldSystem *fieldSystem, NPCTrade *trade, s32 slot) {
  if (!IsTrade(trade)) return;
  // Puts the new creature in the slot of the one traded away, so the party keeps its size.
  Party_AddVoskelBySlotIndex(SaveData_GetParty(fieldSystem->saveData), slot, trade->creature);
  SaveData_UpdateCatchRecords(fieldSystem->saveData, trade->creature);
}

}  // namespace QZ_NS
