// The trade station's wish routines shared by its screens: the level-range
// and country tables, the headword ranges of the species list, the sex a
// species fixes, and the deposit body of a service record.
#include "m2/world_trade.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/assert.h"
#include "m2/bmp_menu_list.h"
#include "m2/heap.h"
#include "m2/player_info.h"
#include "m2/ruder_edazu_survey.h"
#include "m2/vsk.h"

namespace QZ_NS {

QZ_MACHDATA static WorldTradeLevelRow sLevelMinMaxTable[WT_LEVEL_ROWS];
QZ_ASSET(QZ_GAME_CODE, "world_trade_deposit_sLevelMinMaxTable", sLevelMinMaxTable, "u32,u16*2")
QZ_MACHDATA static WorldTradeLevelRow sSearchLevelMinMaxTable[WT_SEARCH_LEVEL_ROWS];
QZ_ASSET(QZ_GAME_CODE, "world_trade_deposit_sSearchLevelMinMaxTable", sSearchLevelMinMaxTable, "u32,u16*2")
QZ_MACHDATA static u32 VoskzuvSortInitialTable[WT_HEADWORD_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "world_trade_deposit_VoskzuvSortInitialTable", VoskzuvSortInitialTable, "u32")
QZ_MACHDATA static u16 sCountryListTbl[WT_COUNTRIES];
QZ_ASSET(QZ_GAME_CODE, "world_trade_deposit_sCountryListTbl", sCountryListTbl, "u16")
QZ_MACHDATA static WorldTradeNationHead sNationHeadTable[WT_NATION_HEADS];
QZ_ASSET(QZ_GAME_CODE, "world_trade_deposit_sNationHeadTable", sNationHeadTable, "u8")
QZ_MACHDATA static u32 WorldTrade_SexStringTable[4];
QZ_ASSET(QZ_GAME_CODE, "world_trade_deposit_WorldTrade_SexStringTable", WorldTrade_SexStringTable, "u32")

static_assert(sizeof sLevelMinMaxTable == 96 && sizeof sSearchLevelMinMaxTable == 88 &&
                  sizeof VoskzuvSortInitialTable == 108 && sizeof sCountryListTbl == 260 &&
                  sizeof sNationHeadTable == 56,
              "the wish tables");
static_assert(sizeof(PartyVsk) == sizeof(XvwTrData{}.vsk), "a deposited creature is a party record");

enum : u32 {
  P_SPECIES = 5,
  P_FORM = 111,
  SPECIES_FORM_RESET_A = 492,
  SPECIES_FORM_RESET_B = 646,
  RATIO_MALE_ONLY = 0,
  RATIO_FEMALE_ONLY = 254,
  RATIO_NONE = 255,
  SEX_MALE = 1,
  SEX_FEMALE = 2,
  SEX_NONE = 3,
  LANGUAGE = 2,
  BOX_PARTY = 255,
};

u32 WorldTrade_SexSelectionCheck(XvwTrWantSimple *want, u32 gender_ratio) {
  switch (gender_ratio) {
  case RATIO_MALE_ONLY: want->sex = SEX_MALE; return 1;
  case RATIO_FEMALE_ONLY: want->sex = SEX_FEMALE; return 1;
  case RATIO_NONE: want->sex = SEX_NONE; return 1;
  default: return 0;
  }
}

static const WorldTradeLevelRow *LevelRows(u32 search, u32 *count) {
  *count = search ? WT_SEARCH_LEVEL_ROWS : WT_LEVEL_ROWS;
  return search ? sSearchLevelMinMaxTable : sLevelMinMaxTable;
}

u32 WorldTrade_LevelListAdd(ListMenuCore **list, QJL_MsgData *msg_main, u32 search) {
  u32 count;
  const WorldTradeLevelRow *rows = LevelRows(search, &count);
  *list = ListMenuCore_CreateOptionList(count, WORLDTRADE_HEAP);
  for (u32 i = 0; i < count; i++) ListMenuCore_AppendMsgOption(*list, msg_main, rows[i].message, (s32)i, WORLDTRADE_HEAP);
  return count;
}

void WorldTrade_LevelMinMaxSet(XvwTrWantSimple *want, u32 row, u32 search) {
  u32 count;
  const WorldTradeLevelRow *rows = LevelRows(search, &count);
  if (row >= count) {
    std::fprintf(stderr, "qzport: the trade station has no level range %u; the wish keeps its levels\n",
                 (unsigned)row);
    return;
  }
  want->level_min = (u8)rows[row].min;
  want->level_max = (u8)rows[row].max;
}

s32 WorldTrade_LevelTermGet(u32 min, u32 max, u32 search) {
  u32 count;
  const WorldTradeLevelRow *rows = LevelRows(search, &count);
  for (u32 i = 0; i < count; i++)
    if (rows[i].min == min && rows[i].max == max) return (s32)i;
  return 0;
}

void WorldTrade_CountryCodeSet(WorldTradeWork *work, u32 index) {
  if (index == 0) work->search_country = 0;
  else if (index <= WT_COUNTRIES) work->search_country = sCountryListTbl[index - 1];
}

u32 WorldTrade_NationSortListNumGet(u32 headword, u32 *first) {
  // The last row only ends the group before it.
  for (u32 r = 0; r + 1 < WT_NATION_HEADS; r++) {
    if (sNationHeadTable[r].headword != headword) continue;
    const u32 start = sNationHeadTable[r].first, end = sNationHeadTable[r + 1].first;
    *first = start;
    if (end < start || end > WT_COUNTRIES) {
      std::fprintf(stderr, "qzport: the trade station's countries of headword %u run past the list\n",
                   (unsigned)headword);
      return 0;
    }
    return end - start;
  }
  return 0;
}

u32 WorldTrade_NationSortListMake(ListMenuCore **list, QJL_MsgData *msg_country, u32 headword) {
  u32 first = 0;
  const u32 count = WorldTrade_NationSortListNumGet(headword, &first);
  *list = ListMenuCore_CreateOptionList(count, WORLDTRADE_HEAP);
  for (u32 i = 0; i < count; i++)
    ListMenuCore_AppendMsgOption(*list, msg_country, sCountryListTbl[first + i], (s32)(first + i + 1),
                                 WORLDTRADE_HEAP);
  return count;
}

void WorldTrade_HeadwordRangeGet(u32 headword, s32 *start, s32 *end) {
  // Entry headword + 1 ends the headword: the last entry starts none.
  if (headword + 1 >= WT_HEADWORD_ENTRIES) {
    std::fprintf(stderr, "qzport: the species list has no headword %u\n", (unsigned)headword);
    *start = *end = 0;
    return;
  }
  *start = (s32)VoskzuvSortInitialTable[headword];
  *end = (s32)VoskzuvSortInitialTable[headword + 1];
}

void WorldTrade_SelectListPosInit(WorldTradeNameListMemory *memory) { std::memset(memory, 0, sizeof *memory); }

void WorldTrade_SelectNameListBackup(WorldTradeNameListMemory *memory, u32 headword, s16 scroll, s16 cursor) {
  memory->headword = (s16)headword;
  if (headword >= sizeof memory->scroll / sizeof memory->scroll[0]) return;
  memory->scroll[headword] = scroll;
  memory->cursor[headword] = cursor;
}

void WorldTrade_PostVoskelBaseDataMake(XvwTrData *record, WorldTradeWork *work) {
  WorldTradeParam *p = work->param;
  BoxVsk *box = work->box_no == BOX_PARTY ? VoskParty_GetBoxVsk((PartyVsk *)work->select_vsk)
                                          : (BoxVsk *)work->select_vsk;
  const u32 species = QVL_VskGetParam(box, P_SPECIES, nullptr);
  if (species == SPECIES_FORM_RESET_A || species == SPECIES_FORM_RESET_B) {
    const u32 form = 0;
    QVL_VskSetParam(box, P_FORM, &form);
  }
  if (work->box_no == BOX_PARTY) {
    std::memcpy(record->vsk, work->select_vsk, sizeof record->vsk);
  } else {
    PartyVsk *party = boxVskRegenToPartyVsk(box, WORLDTRADE_HEAP);
    std::memcpy(record->vsk, party, sizeof record->vsk);
    QJL_HeapFree(party);
  }
  PlayerInfo *info = p->playerInfo;
  std::memcpy(record->trainer_name, GetPlayerName(info), sizeof record->trainer_name);
  record->trainer_id = getTrainerID(info);
  record->country = RuderEdazuVisitor_GetCountry(info);
  record->province = RuderEdazuVisitor_GetProvince(info);
  record->union_view = PlayerInfo_GetUnionView(info);
  record->trainer_gender = getTrainerGender(info);
  record->version = (u8)QZ_EDITION;
  record->language = LANGUAGE;
  const RuderEdazuSurvey *survey = (const RuderEdazuSurvey *)p->survey;
  record->surveys = survey->answer;
  record->country_count = survey->countryCount;
  record->rating_level = survey->rating;
}

} // namespace QZ_NS
