// The field's trades with people: a fixed record per offer (archive 165)
// and the creature it offers, built for the player.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct GameData;
struct PartyVsk;
struct PlayerInfo;
struct QJL_StrBuf;

enum : u32 {
  FIELD_TRADE_ARCHIVE = 165,
  FIELD_TRADE_RECORD_BYTES = 108,
  FIELD_TRADE_MESSAGES = 35,
  FIELD_TRADE_MET_PLACE = 30002,
};

struct FieldTradeRecord {
  u32 unused0;
  u32 species, form, level;
  u32 ivs[6];
  u32 ability, nature, sex, trainerId;
  u32 params19[5];
  u32 item, trainerGender, unused84, param12;
  u32 wantedSpecies, wantedSex;
  u32 nickname, trainerName;  // entries of message bank 35
};
static_assert(sizeof(FieldTradeRecord) == FIELD_TRADE_RECORD_BYTES);

struct FieldTradeInput {
  HeapID heap;
  u32 index;
  FieldTradeRecord *record;
  PartyVsk *creature;
  PlayerInfo *person;
};

FieldTradeInput *FieldTradeInput_Create(HeapID heap, u32 index);
void FieldTradeInput_Free(FieldTradeInput *input);
QJL_StrBuf *FieldTradeInput_LoadName(HeapID heap, u32 entry);
u32 FieldTradeInput_GetWantedSpecies(const FieldTradeInput *input);
u32 FieldTradeInput_GetWantedSex(const FieldTradeInput *input);
void EventFieldTrade_CreateVsk(GameData *gd, HeapID heap, PartyVsk *creature, const FieldTradeRecord *record);

}  // namespace QZ_NS
