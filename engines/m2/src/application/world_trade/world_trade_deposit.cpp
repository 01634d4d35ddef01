// The trade station's deposit screen and the wish routines shared by its
// screens: the level-range and country tables, the headword ranges of the
// species list, the sex a species fixes, the printing of creatures and
// wishes, and the deposit body of a service record.
#include "m2/world_trade.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/assert.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmp_menu_list.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/ruder_edazu_survey.h"
#include "m2/vsk.h"
#include "m2/voskzuv.h"
#include "m2/strbuf.h"
#include "m2/vsk_data.h"
#include "m2/wipe.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Runs the deposit screen as a table of small steps and supplies the wish routines that turn list
// rows into values and print them. Deposit_Init builds the lists, windows, actors and input; each
// call of Deposit_Main runs the step named by sub_seq; Deposit_End releases it all. The steps fill
// want_data in order: species, sex unless the species settles it, then levels. A yes to the last
// question copies the creature, the trainer's details and the wish into upload_data and moves on
// to the upload screen. The tables below get their contents from assets.
QZ_MACHDATA static WorldTradeLevelRow sLevelMinMaxTable[WT_LEVEL_ROWS];
// A row is one u32 message number followed by two u16 level bounds, 8 bytes in all, so the 96
// bytes asserted below make 12 rows.
QZ_ASSET(QZ_GAME_CODE, "world_trade_deposit_sLevelMinMaxTable", sLevelMinMaxTable, "u32,u16*2")
QZ_MACHDATA static WorldTradeLevelRow sSearchLevelMinMaxTable[WT_SEARCH_LEVEL_ROWS];
// The search table has 88 bytes, or 11 rows, so a row number is only meaningful together with the
// search flag it was made with.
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
// WorldTrade_PostVoskelBaseDataMake copies sizeof record->vsk bytes out of a PartyVsk, so unequal
// sizes would read past the creature or cut it short.
static_assert(sizeof(PartyVsk) == sizeof(XvwTrData{}.vsk), "a deposited creature is a party record");

enum : u32 {
  P_SPECIES = 5,
  P_FORM = 111,
  SPECIES_FORM_RESET_A = 492,
  SPECIES_FORM_RESET_B = 646,
  RATIO_MALE_ONLY = 0,
  RATIO_FEMALE_ONLY = 254,
  RATIO_NONE = 255,
  // These values are one higher than what P_SEX yields: WorldTrade_VoskInfoPrint turns 0, 1 and 2
  // into 1, 2 and 3.
  SEX_MALE = 1,
  SEX_FEMALE = 2,
  SEX_NONE = 3,
  LANGUAGE = 2,
  BOX_PARTY = 255,
};

// Returns 1 and writes want->sex when the ratio allows a single outcome; otherwise it returns 0
// and leaves the wish alone. A ratio of 254 sets sex 2, while 127 changes nothing and the player
// has to be asked.
u32 WorldTrade_SexSelectionCheck(XvwTrWantSimple *want, u32 gender_ratio) {
  switch (gender_ratio) {
  case RATIO_MALE_ONLY: want->sex = SEX_MALE; return 1;
  case RATIO_FEMALE_ONLY: want->sex = SEX_FEMALE; return 1;
  case RATIO_NONE: want->sex = SEX_NONE; return 1;
  default: return 0;
  }
}

// Table and row count are picked together here, so the bounds checks in the callers fit the table
// they read.
static const WorldTradeLevelRow *LevelRows(u32 search, u32 *count) {
  *count = search ? WT_SEARCH_LEVEL_ROWS : WT_LEVEL_ROWS;
  return search ? sSearchLevelMinMaxTable : sLevelMinMaxTable;
}

// Each option carries its row index as its value, which is the number WorldTrade_LevelMinMaxSet
// expects back.
u32 WorldTrade_LevelListAdd(ListMenuCore **list, QJL_MsgData *msg_main, u32 search) {
  u32 count;
  const WorldTradeLevelRow *rows = LevelRows(search, &count);
  *list = ListMenuCore_CreateOptionList(count, WORLDTRADE_HEAP);
  for (u32 i = 0; i < count; i++) ListMenuCore_AppendMsgOption(*list, msg_main, rows[i].message, (s32)i, WORLDTRADE_HEAP);
  return count;
}

// A row beyond the table leaves both bounds as they were.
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

// The reverse of WorldTrade_LevelMinMaxSet. Row 0 is returned both for a match there and for no
// match at all, so the result is a usable row but no proof that the range exists.
s32 WorldTrade_LevelTermGet(u32 min, u32 max, u32 search) {
  u32 count;
  const WorldTradeLevelRow *rows = LevelRows(search, &count);
  for (u32 i = 0; i < count; i++)
    if (rows[i].min == min && rows[i].max == max) return (s32)i;
  return 0;
}

// Index 0 clears the country, and index n reads entry n - 1, which fits the option values
// WorldTrade_NationSortListMake hands out. A larger index keeps the current country.
void WorldTrade_CountryCodeSet(WorldTradeWork *work, u32 index) {
  if (index == 0) work->search_country = 0;
  else if (index <= WT_COUNTRIES) work->search_country = sCountryListTbl[index - 1];
}

// A group runs from its own first entry up to that of the next row: with 3 here and 8 in the next
// row, *first is 3 and the result is 5. An unknown headword returns 0 without touching *first, so
// the caller must set it beforehand.
u32 WorldTrade_NationSortListNumGet(u32 headword, u32 *first) {
  // The last row only ends the group before it.
  for (u32 r = 0; r + 1 < WT_NATION_HEADS; r++) {
    if (sNationHeadTable[r].headword != headword) continue;
    const u32 start = sNationHeadTable[r].first, end = sNationHeadTable[r + 1].first;
    *first = start;
    // This keeps callers from reading beyond sCountryListTbl if the heads are out of order or
    // point past its end.
    if (end < start || end > WT_COUNTRIES) {
      std::fprintf(stderr, "qzport: the trade station's countries of headword %u run past the list\n",
                   (unsigned)headword);
      return 0;
    }
    return end - start;
  }
  return 0;
}

// The option value is the table index plus one, because 0 stands for no country. With first at 3,
// the first option has value 4, and WorldTrade_CountryCodeSet(4) reads entry 3 again.
u32 WorldTrade_NationSortListMake(ListMenuCore **list, QJL_MsgData *msg_country, u32 headword) {
  u32 first = 0;
  const u32 count = WorldTrade_NationSortListNumGet(headword, &first);
  *list = ListMenuCore_CreateOptionList(count, WORLDTRADE_HEAP);
  for (u32 i = 0; i < count; i++)
    ListMenuCore_AppendMsgOption(*list, msg_country, sCountryListTbl[first + i], (s32)(first + i + 1),
                                 WORLDTRADE_HEAP);
  return count;
}

// The range is half open: *end belongs to the next headword. The table's 108 bytes are 27 entries,
// so headword 25 reads entries 25 and 26, and headword 26 is turned away with an empty range.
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

enum : u32 { ARC_SORT = 97, SORT_FILE = 5, REGIONAL_FILE = 4, REGIONAL_FLAGS = 650 };

// The length comes back in bytes and is halved to count u16 entries. If the file has no data the
// result is null with a count of 0. The caller frees the table.
u16 *WorldTrade_VoskzuvSortDataGet(HeapID heap, u32, u32 *count) {
  u32 length = 0;
  u16 *table = QJL_ArcSysGetDataLength(ARC_SORT, SORT_FILE)
                   ? (u16 *)QJL_ArcSysReadHeapNewLZGetLen(ARC_SORT, SORT_FILE, TRUE, heap, &length)
                   : nullptr;
  *count = table ? length / 2 : 0;
  return table;
}

// Turns a list of species numbers into an array indexed by species, 1 for those listed, so that a
// lookup needs no search. Without list data all flags stay 0. The caller frees the array.
u8 *WorldTrade_TarskVoskzuvDataGet(HeapID heap) {
  u8 *flags = (u8 *)QJL_HeapAlloc(heap, REGIONAL_FLAGS, TRUE);
  std::memset(flags, 0, REGIONAL_FLAGS);
  u32 length = 0;
  u16 *list = QJL_ArcSysGetDataLength(ARC_SORT, REGIONAL_FILE)
                  ? (u16 *)QJL_ArcSysReadHeapNewLZGetLen(ARC_SORT, REGIONAL_FILE, TRUE, heap, &length)
                  : nullptr;
  // Numbers of 650 and above are skipped because they would write past the array.
  for (u32 i = 0; list && i < length / 2; i++)
    if (list[i] < REGIONAL_FLAGS) flags[list[i]] = 1;
  if (list) QJL_HeapFree(list);
  return flags;
}

// The result counts every seen species in the range, even those that did not fit: with 12 seen and
// a capacity of 10, ten are written and 12 is returned. A null out just counts. The sort table is
// read and freed again on each call.
u32 WorldTrade_HeadwordSeenSpecies(void *vosk_index, u32 headword, u16 *out, u32 capacity) {
  s32 start = 0, end = 0;
  WorldTrade_HeadwordRangeGet(headword, &start, &end);
  u32 count = 0, length = 0;
  u16 *sorted = WorldTrade_VoskzuvSortDataGet(WORLDTRADE_HEAP, 0, &length);
  // The range comes from a different table than the list, so its end is cut to the entries loaded.
  // This also makes a missing list an empty range.
  if (end > (s32)length) end = (s32)length;
  for (s32 i = start; sorted && i < end; i++) {
    // Without an index no species counts as seen, and the result is 0.
    if (!vosk_index || !VoskZuv_IsSeen((VoskZuvSave *)vosk_index, sorted[i])) continue;
    if (out && count < capacity) out[count] = sorted[i];
    count++;
  }
  if (sorted) QJL_HeapFree(sorted);
  return count;
}

// ---------------------------------------------------------------- printing creatures and wishes

enum : u32 {
  MSG_WANT_CAPTION = 107,
  MSG_INFO_CAPTION = 110,
  MSG_LEVEL = 114,
  MSG_NO_COUNTRY = 187,
  P_NICKNAME_BUF = 115,
  P_SEX = 110,
  P_SHOWS_SEX = 173,
  NAME_CHARS = 11,
  SPECIES_SEX_NAMED_A = 29,
  SPECIES_SEX_NAMED_B = 32,
};
enum : u16 { COLOUR_TEXT = 1088, COLOUR_INFO = 15424, COLOUR_MALE = 5312, COLOUR_FEMALE = 3200 };

// A null window or message file prints nothing, so most callers here need no check of their own.
// The string is loaded for this one print and freed after it.
static void PrintMsg(BmpWin *win, QJL_MsgData *msg, u32 id, s32 x, s32 y, u32 align, u16 colour,
                     WorldTradePrintWork *print) {
  if (!win || !msg) return;
  QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(msg, id);
  WorldTrade_SysPrint(win, s, x, y, align, colour, print);
  QJL_StrBufFree(s);
}

static void ClearWin(BmpWin *win) {
  if (win) QJL_BitmapFill(BmpWin_GetBitmap(win), 0);
}

// Only male and female can be shown, and species 29 as female and 32 as male are left out. So (29,
// 1) is shown, (29, 2) is not, and sex 3 never is.
BOOL WorldTrade_WantShowsSex(u32 species, u32 sex) {
  if (sex != SEX_MALE && sex != SEX_FEMALE) return FALSE;
  return !(species == SPECIES_SEX_NAMED_A && sex == SEX_FEMALE) && !(species == SPECIES_SEX_NAMED_B && sex == SEX_MALE);
}

// The name and level windows are cleared first, so a shorter text leaves nothing of the old one
// behind. Species 0 or level row -1 then leaves its window blank, which is how an unfinished wish
// is shown.
static void WantPrint(QJL_MsgData *msg_main, QJL_MsgData *msg_species, BmpWin **wins, u32 species, u32 sex,
                      s32 level_row, WorldTradePrintWork *print, s32 caption_x, u32 level_align) {
  PrintMsg(wins[0], msg_main, MSG_WANT_CAPTION, caption_x, 0, 0, COLOUR_TEXT, print);
  ClearWin(wins[1]);
  ClearWin(wins[2]);
  WorldTrade_VoskNamePrintNoPut(wins[1], msg_species, species, 0, COLOUR_TEXT, print);
  // The 70 is an x position here, since WorldTrade_SexPrint takes any value from 4 up as one.
  if (WorldTrade_WantShowsSex(species, sex)) WorldTrade_SexPrint(wins[1], msg_main, sex, 0, 0, 70, COLOUR_TEXT, print);
  WorldTrade_WantLevelPrint(wins[2], msg_main, level_row, level_align, 0, COLOUR_TEXT, 0, print);
}

void WorldTrade_VoskWantPrint(QJL_MsgData *msg_main, QJL_MsgData *msg_species, QJL_WordSet *, BmpWin **wins,
                              u32 species, u32 sex, s32 level_row, WorldTradePrintWork *print) {
  WantPrint(msg_main, msg_species, wins, species, sex, level_row, print, 1, 2);
}

void WorldTrade_MyVoskWantPrint(QJL_MsgData *msg_main, QJL_MsgData *msg_species, QJL_WordSet *, BmpWin **wins,
                                u32 species, u32 sex, s32 level_row, WorldTradePrintWork *print) {
  WantPrint(msg_main, msg_species, wins, species, sex, level_row, print, 0, 0);
}

// Besides printing name, level and sex, this reports the species, sex and level through out. The
// deposit screen relies on that for the post_simple it later uploads.
void WorldTrade_VoskInfoPrint(QJL_MsgData *msg_main, QJL_WordSet *word_set, BmpWin **wins, BoxVsk *creature,
                              XvwTrPostSimple *out, WorldTradePrintWork *print) {
  for (u32 i = 0; i < 3; i++) ClearWin(wins[i]);
  PrintMsg(wins[0], msg_main, MSG_INFO_CAPTION, 1, 0, 0, COLOUR_INFO, print);
  QJL_StrBuf *name = QJL_StrBufCreate(NAME_CHARS + 1, WORLDTRADE_HEAP);
  QVL_VskGetParam(creature, P_NICKNAME_BUF, name);
  if (wins[1]) WorldTrade_SysPrint(wins[1], name, 0, 0, 0, COLOUR_INFO, print);
  QJL_StrBufFree(name);
  const u32 level = QVL_VskGetLevel(creature);
  // The level has to be in the word set before WorldTrade_ExpandMessage builds the text from it.
  WordSetNumber(word_set, 3, (s32)level, 3, 0, FALSE);
  if (wins[2]) {
    QJL_StrBuf *s = WorldTrade_ExpandMessage(word_set, msg_main, MSG_LEVEL, WORLDTRADE_HEAP);
    WorldTrade_SysPrint(wins[2], s, 0, 0, 2, COLOUR_INFO, print);
    QJL_StrBufFree(s);
  }
  // The addition moves the creature's sex onto the wish scale, where 3 is none. The shifted value
  // also goes into out, whether or not a sex is printed.
  const u32 sex = QVL_VskGetParam(creature, P_SEX, nullptr) + 1;
  if (sex != SEX_NONE && QVL_VskGetParam(creature, P_SHOWS_SEX, nullptr) != 0)
    WorldTrade_SexPrint(wins[1], msg_main, sex, 0, 0, 70, COLOUR_INFO, print);
  if (out) *out = {(u16)QVL_VskGetParam(creature, P_SPECIES, nullptr), (u8)sex, (u8)level};
}

// Species numbers double as message numbers, and 0 prints nothing.
void WorldTrade_VoskNamePrint(BmpWin *win, QJL_MsgData *msg_species, u32 species, u32 align, s32 y, u16 colour,
                              WorldTradePrintWork *print) {
  if (species) PrintMsg(win, msg_species, species, 0, y, align, colour, print);
}

void WorldTrade_VoskNamePrintNoPut(BmpWin *win, QJL_MsgData *msg_species, u32 species, s32 y, u16 colour,
                                   WorldTradePrintWork *print) {
  if (species) PrintMsg(win, msg_species, species, 0, y, 0, colour, print);
}

// The country code is used directly as the message number in the country file; code 0 takes its
// text from the main file instead.
void WorldTrade_CountryPrint(BmpWin *win, QJL_MsgData *msg_country, QJL_MsgData *msg_main, u32 country, u32 align,
                             s32 y, u16 colour, WorldTradePrintWork *print) {
  if (country == 0) PrintMsg(win, msg_main, MSG_NO_COUNTRY, 0, y, align, colour, print);
  else PrintMsg(win, msg_country, country, 0, y, align, colour, print);
}

// Male and female have colours of their own; the caller's colour is used for the rest.
static u16 SexColour(u32 sex, u16 colour) {
  return sex == SEX_MALE ? (u16)COLOUR_MALE : sex == SEX_FEMALE ? (u16)COLOUR_FEMALE : colour;
}

// The pos argument has two meanings: below 4 it is an alignment at x 0, from 4 up it is an x
// position with alignment 0. So 2 aligns the text and 70 places it at x 70.
void WorldTrade_SexPrint(BmpWin *win, QJL_MsgData *msg_main, u32 sex, u32 show_none, s32 y, u32 pos, u16 colour,
                         WorldTradePrintWork *print) {
  // The string table has four entries, so a sex above 3 must not reach it. Sex 3 is printed only
  // when show_none is set.
  if ((!show_none && sex == SEX_NONE) || sex > 3) return;
  if (pos >= 4) PrintMsg(win, msg_main, WorldTrade_SexStringTable[sex], (s32)pos, y, 0, SexColour(sex, colour), print);
  else PrintMsg(win, msg_main, WorldTrade_SexStringTable[sex], 0, y, pos, SexColour(sex, colour), print);
}

// Unlike WorldTrade_SexPrint it takes x as its own argument, so positions below 4 can be used too.
void WorldTrade_SexPrintNoPut(BmpWin *win, QJL_MsgData *msg_main, u32 sex, u32 show_none, s32 x, s32 y, u16 colour,
                              WorldTradePrintWork *print) {
  if ((!show_none && sex == SEX_NONE) || sex > 3) return;
  PrintMsg(win, msg_main, WorldTrade_SexStringTable[sex], x, y, 0, SexColour(sex, colour), print);
}

// A row outside the table prints nothing, so callers can pass -1 while no level range has been
// chosen.
void WorldTrade_WantLevelPrint_XY(BmpWin *win, QJL_MsgData *msg_main, s32 row, u32 align, s32 x, s32 y, u16 colour,
                                  u32 search, WorldTradePrintWork *print) {
  u32 count;
  const WorldTradeLevelRow *rows = LevelRows(search, &count);
  if (row < 0 || row >= (s32)count) return;
  PrintMsg(win, msg_main, rows[row].message, x, y, align, colour, print);
}

void WorldTrade_WantLevelPrint(BmpWin *win, QJL_MsgData *msg_main, s32 row, u32 align, s32 y, u16 colour, u32 search,
                               WorldTradePrintWork *print) {
  WorldTrade_WantLevelPrint_XY(win, msg_main, row, align, 0, y, colour, search, print);
}

void WorldTrade_SelectListPosInit(WorldTradeNameListMemory *memory) { std::memset(memory, 0, sizeof *memory); }

// The headword is remembered in any case, but scroll and cursor only when it has a place in their
// arrays.
void WorldTrade_SelectNameListBackup(WorldTradeNameListMemory *memory, u32 headword, s16 scroll, s16 cursor) {
  memory->headword = (s16)headword;
  if (headword >= sizeof memory->scroll / sizeof memory->scroll[0]) return;
  memory->scroll[headword] = scroll;
  memory->cursor[headword] = cursor;
}

// Fills the creature and trainer parts of the record; the caller adds post_simple and want_simple.
// What select_vsk points to depends on box_no: a party creature for 255, otherwise a box creature.
void WorldTrade_PostVoskelBaseDataMake(XvwTrData *record, WorldTradeWork *work) {
  WorldTradeParam *p = work->param;
  BoxVsk *box = work->box_no == BOX_PARTY ? VoskParty_GetBoxVsk((PartyVsk *)work->select_vsk)
                                          : (BoxVsk *)work->select_vsk;
  const u32 species = QVL_VskGetParam(box, P_SPECIES, nullptr);
  // For these two species the form is set back to 0 in the selected creature itself. It has to
  // happen before the copies below, so that the record gets form 0 as well.
  if (species == SPECIES_FORM_RESET_A || species == SPECIES_FORM_RESET_B) {
    const u32 form = 0;
    QVL_VskSetParam(box, P_FORM, &form);
  }
  if (work->box_no == BOX_PARTY) {
    std::memcpy(record->vsk, work->select_vsk, sizeof record->vsk);
  } else {
    // The record holds a full party creature, so one from a box is first expanded into a temporary
    // party creature, which is freed after the copy.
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

// ---------------------------------------------------------------- the deposit screen


struct WorldTradeInfoPos {
  u16 x, y;
};
// Six x and y pairs: Init uses the first three for the windows of the wish and the last three for
// those of the creature offered.
QZ_MACHDATA static WorldTradeInfoPos sInfoBmpTable[6];
QZ_ASSET(QZ_GAME_CODE, "world_trade_deposit_sInfoBmpTable", sInfoBmpTable, "u16")
static_assert(sizeof sInfoBmpTable == 24, "the info windows' places");

namespace {

enum : u32 {
  ARC_WORLD_TRADE = 95,
  WIN_INFO = 16,
  MSG_WHAT_FOR = 9,
  MSG_WHICH_SEX = 10,
  MSG_WHICH_LEVEL = 11,
  MSG_DEPOSIT_OK = 23,
  MODE_BOX_DEPOSIT = 5,
  MODE_UPLOAD_DEPOSIT = 7,
  FADE_ALL = 0,
  FADE_MAIN = 3,
  // This shares the value 3 with SEX_NONE. The wish print leaves the sex out for it, so an open
  // wish shows just the species.
  SEX_ANY = 3,
  // The level table has rows 0 to 11, so 12 is the first value that cannot be a range.
  LEVEL_CANCEL_ROW = 12,
};

// These numbers are positions in sDepositSubSeqTable, so a change to either has to be made in
// both. Positions 4 and 5 have no name here and hold the idle step.
enum : s32 {
  D_START = 0,
  D_MAIN = 1,
  D_END = 2,
  D_HEADWORD_LIST = 3,
  D_NAME_WAIT = 6,
  D_SEX_MESSAGE = 7,
  D_SEX_LIST = 8,
  D_SEX_WAIT = 9,
  D_LEVEL_MESSAGE = 10,
  D_LEVEL_LIST = 11,
  D_LEVEL_WAIT = 12,
  D_OK_MESSAGE = 13,
  D_OK_YESNO = 14,
  D_OK_YESNO_WAIT = 15,
  D_MESSAGE_WAIT = 16,
};

// Prints a message and parks the screen in D_MESSAGE_WAIT; once the printing is done,
// Deposit_SubSeqMessageWait moves on to the step given in then.
void Say(WorldTradeWork *work, u32 id, s32 then) {
  WorldTrade_TalkPrint(work, work->talk_win, id);
  WorldTrade_SetNextSeq(work, D_MESSAGE_WAIT, (u32)then);
}

// A row of -1 leaves the level window empty.
void ShowWish(WorldTradeWork *work, s32 row) {
  WorldTrade_VoskWantPrint(work->msg_main, work->msg_species, work->word_set, &work->wins[WIN_INFO],
                           work->want_data.species, work->want_data.sex, row, &work->print_work);
}

// The check runs on a copy because WorldTrade_SexSelectionCheck writes the sex, and a mere
// question must not alter the wish.
BOOL SexFixed(WorldTradeWork *work) {
  XvwTrWantSimple probe = work->want_data;
  return work->list_data && WorldTrade_SexSelectionCheck(&probe, (u32)work->list_data->gender_ratio);
}

// The next screen is named first and D_END set second, because Deposit_SubSeqEnd looks at
// sub_process_next to choose its fade.
void ToBox(WorldTradeWork *work) {
  WorldTrade_SubProcessChange(work, WT_SUB_BOX, MODE_BOX_DEPOSIT);
  work->sub_seq = D_END;
}

int Deposit_SubSeqStart(WorldTradeWork *work) {
  // The first question waits until the fade has finished.
  if (!QJL_WipeIsFinished()) return WT_SEQ_STAY;
  Say(work, MSG_WHAT_FOR, D_MAIN);
  return WT_SEQ_STAY;
}

// This step lasts one call: B pressed at that moment goes back to the box, anything else opens the
// species input.
int Deposit_SubSeqMain(WorldTradeWork *work) {
  if (GCTX_HIDGetPressedKeys() & KEY_B) ToBox(work);
  else work->sub_seq = D_HEADWORD_LIST;
  return WT_SEQ_STAY;
}

// Starts the fade that suits the next screen and sets sub_seq back to the first step. WT_SEQ_END
// then tells the caller that the steps are over.
int Deposit_SubSeqEnd(WorldTradeWork *work) {
  if (work->sub_process_next == WT_SUB_ENTER) {
    WorldTrade_FadeOut(FADE_ALL);
    work->keep_fade = 1;
  } else {
    WorldTrade_FadeOut(FADE_MAIN);
  }
  work->sub_seq = D_START;
  return WT_SEQ_END;
}

int Deposit_SubSeqHeadwordSelectList(WorldTradeWork *work) {
  WorldTrade_Input_Start(work->input_work, WT_INPUT_SPECIES);
  work->sub_seq = D_NAME_WAIT;
  return WT_SEQ_STAY;
}

// A positive result is the species number itself. Cancel, zero and other negative values return to
// the box.
int Deposit_SubSeqVoskNameSelectWait(WorldTradeWork *work) {
  const s32 r = WorldTrade_Input_Main(work->input_work);
  if (r == WT_INPUT_RUNNING) return WT_SEQ_STAY;
  if (r == WT_INPUT_CANCEL || r <= 0) {
    WorldTrade_TalkClear(work->talk_win);
    ToBox(work);
    return WT_SEQ_STAY;
  }
  work->want_data.species = (u16)r;
  // The ratio is kept in list_data because SexFixed needs it again if the player later backs out
  // of the level list.
  work->list_data->gender_ratio = (s32)QVL_PersonalGetParamSingle((u32)r, 0, PERSONAL_GENDER);
  // A species that settles the sex skips that question. Otherwise the sex goes back to 3, so that
  // nothing remains of an earlier choice: a species of ratio 254 left 2 there, which would be
  // wrong for the next one.
  if (WorldTrade_SexSelectionCheck(&work->want_data, (u32)work->list_data->gender_ratio)) {
    work->sub_seq = D_LEVEL_MESSAGE;
  } else {
    work->want_data.sex = SEX_ANY;
    work->sub_seq = D_SEX_MESSAGE;
  }
  ShowWish(work, -1);
  return WT_SEQ_STAY;
}

int Deposit_SubSeqSexSelectMessage(WorldTradeWork *work) {
  Say(work, MSG_WHICH_SEX, D_SEX_LIST);
  return WT_SEQ_STAY;
}

int Deposit_SubSeqSexSelectList(WorldTradeWork *work) {
  work->list_cursor_last = -1;
  WorldTrade_Input_Start(work->input_work, WT_INPUT_SEX);
  work->sub_seq = D_SEX_WAIT;
  return WT_SEQ_STAY;
}

int Deposit_SubSeqSexSelectWait(WorldTradeWork *work) {
  const s32 r = WorldTrade_Input_Main(work->input_work);
  if (r == WT_INPUT_RUNNING) return WT_SEQ_STAY;
  // Rows 0 to 2 become sexes 1 to 3, so the third row is the open wish. Any other value restarts
  // the questions from the species.
  if (r < 0 || r > 2) {
    WorldTrade_TalkClear(work->talk_win);
    work->sub_seq = D_START;
    return WT_SEQ_STAY;
  }
  work->want_data.sex = (u8)(r + 1);
  work->sub_seq = D_LEVEL_MESSAGE;
  ShowWish(work, -1);
  return WT_SEQ_STAY;
}

int Deposit_SubSeqLevelSelectMessage(WorldTradeWork *work) {
  Say(work, MSG_WHICH_LEVEL, D_LEVEL_LIST);
  return WT_SEQ_STAY;
}

int Deposit_SubSeqLevelSelectList(WorldTradeWork *work) {
  WorldTrade_Input_Start(work->input_work, WT_INPUT_LEVEL);
  work->list_cursor_last = -1;
  work->sub_seq = D_LEVEL_WAIT;
  return WT_SEQ_STAY;
}

int Deposit_SubSeqLevelSelectWait(WorldTradeWork *work) {
  const s32 r = WorldTrade_Input_Main(work->input_work);
  if (r == WT_INPUT_RUNNING) return WT_SEQ_STAY;
  // Backing out returns to the sex question, or to the start when the species settled the sex,
  // since that question was never put to the player.
  if (r < 0 || r >= (s32)LEVEL_CANCEL_ROW) {
    WorldTrade_TalkClear(work->talk_win);
    work->sub_seq = SexFixed(work) ? D_START : D_SEX_MESSAGE;
    return WT_SEQ_STAY;
  }
  WorldTrade_LevelMinMaxSet(&work->want_data, (u32)r, 0);
  work->sub_seq = D_OK_MESSAGE;
  // The print wants a row, so the stored bounds are turned back into one, and the window shows
  // what the wish really holds.
  ShowWish(work, WorldTrade_LevelTermGet(work->want_data.level_min, work->want_data.level_max, 0));
  return WT_SEQ_STAY;
}

int Deposit_SubSeqDepositOkMessage(WorldTradeWork *work) {
  Say(work, MSG_DEPOSIT_OK, D_OK_YESNO);
  return WT_SEQ_STAY;
}

int Deposit_SubSeqDepositOkYesNo(WorldTradeWork *work) {
  WorldTrade_TouchWinYesNoMake(work, 20, 0, 3, 0);
  work->sub_seq = D_OK_YESNO_WAIT;
  return WT_SEQ_STAY;
}

int Deposit_SubSeqDepositOkYesNoWait(WorldTradeWork *work) {
  // 0 means no answer yet, 1 is yes, and other values count as no. The buttons are removed on both
  // answers before the screen is left.
  const u32 r = WorldTrade_TouchSwMain(work);
  if (r == 0) return WT_SEQ_STAY;
  WorldTrade_TouchWinYesNoDel(work);
  if (r != 1) {
    ToBox(work);
    return WT_SEQ_STAY;
  }
  WorldTrade_SubProcessChange(work, WT_SUB_UPLOAD, MODE_UPLOAD_DEPOSIT);
  work->sub_seq = D_END;
  work->keep_fade = 1;
  // The record is filled in this same call, before the D_END step can hand over to the upload
  // screen.
  XvwTrData *r0 = &work->upload_data;
  WorldTrade_PostVoskelBaseDataMake(r0, work);
  // Deposit_Init got post_simple from WorldTrade_VoskInfoPrint, so the summary sent matches the
  // creature shown on this screen.
  r0->post_simple = work->post_simple;
  r0->want_simple = {work->want_data.species, work->want_data.sex, work->want_data.level_min,
                     work->want_data.level_max, 0};
  return WT_SEQ_STAY;
}

int Deposit_SubSeqMessageWait(WorldTradeWork *work) {
  if (!WorldTrade_PrintIsBusy(&work->print_work)) work->sub_seq = (s32)work->sub_seq_next;
  return WT_SEQ_STAY;
}

// Rows this screen never enters.
int Deposit_SubSeqNone(WorldTradeWork *) { return WT_SEQ_STAY; }

// Each piece is loaded only if the archive has data for it, and the layer pieces only if their
// layer exists, so a missing one is skipped and the rest still load.
void LoadGraphics(void) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_WORLD_TRADE, WORLDTRADE_HEAP);
  if (!arc) return;
  if (QJL_ArcToolGetDataLength(arc, 0)) QJL_G2DIOLoadArcVCLR(arc, 0, G2DIO_PLTT_MAIN_BG, 0, 0, 0, WORLDTRADE_HEAP);
  if (QJL_BGSysIsScrHeapExists(1) && QJL_ArcToolGetDataLength(arc, 9))
    QJL_BGSysLoadArcVCGRStatic(arc, 9, 1, 0, 0, FALSE, WORLDTRADE_HEAP);
  if (QJL_BGSysIsScrHeapExists(1) && QJL_ArcToolGetDataLength(arc, 20))
    loadBGScrToVramByFileNoReserveNegAlign(arc, 20, 1, 0, 0, FALSE, WORLDTRADE_HEAP);
  if (QJL_BGSysIsScrHeapExists(2) && QJL_ArcToolGetDataLength(arc, 12))
    QJL_BGSysLoadArcVCGRStatic(arc, 12, 2, 0, 0, FALSE, WORLDTRADE_HEAP);
  QJL_ArcToolFree(arc);
}

} // namespace

typedef int (*DepositStep)(WorldTradeWork *work);
// The order must follow the D_ values: D_NAME_WAIT is 6, so its step stands seventh. The 17
// entries cover 0 to D_MESSAGE_WAIT at 16.
QZ_MACHDATA static DepositStep sDepositSubSeqTable[17] = {
    Deposit_SubSeqStart,           Deposit_SubSeqMain,
    Deposit_SubSeqEnd,             Deposit_SubSeqHeadwordSelectList,
    Deposit_SubSeqNone,            Deposit_SubSeqNone,
    Deposit_SubSeqVoskNameSelectWait, Deposit_SubSeqSexSelectMessage,
    Deposit_SubSeqSexSelectList,   Deposit_SubSeqSexSelectWait,
    Deposit_SubSeqLevelSelectMessage, Deposit_SubSeqLevelSelectList,
    Deposit_SubSeqLevelSelectWait, Deposit_SubSeqDepositOkMessage,
    Deposit_SubSeqDepositOkYesNo,  Deposit_SubSeqDepositOkYesNoWait,
    Deposit_SubSeqMessageWait,
};

int WorldTrade_Deposit_Init(WorldTradeWork *work, int) {
  // The buffer is created once and reused, since Deposit_End does not free it.
  if (!work->expand_buf) work->expand_buf = QJL_StrBufCreate(180, WORLDTRADE_HEAP);
  work->list_data = (WorldTradeListData *)QJL_HeapAlloc(WORLDTRADE_HEAP, sizeof(WorldTradeListData), TRUE);
  std::memset(work->list_data, 0, sizeof *work->list_data);
  // Both lists belong to list_data and are freed with it in Deposit_End.
  work->list_data->sort_table = WorldTrade_VoskzuvSortDataGet(WORLDTRADE_HEAP, 0, &work->list_data->sort_count);
  work->list_data->regional_flags = WorldTrade_TarskVoskzuvDataGet(WORLDTRADE_HEAP);
  WorldTrade_SelectListPosInit(&work->name_list_memory);

  GX_SetDispSelect(0);
  for (u32 l : {0u, 1u, 2u, 3u}) WorldTrade_LayerCreate(l, 0);
  WorldTrade_SubLcdBgInit(work, 0, 0);
  WorldTrade_SubLcdBgGraphicSet(work);
  LoadGraphics();
  WorldTrade_MainWinGraphicSet(0);

  work->talk_win = WorldTrade_WinAdd(0, 2, 21, 27, 2, 13, 15);
  for (u32 i = 0; i < 6; i++)
    work->wins[WIN_INFO + i] = WorldTrade_WinAdd(3, sInfoBmpTable[i].x, sInfoBmpTable[i].y, 12, 2, 1, 0);
  WorldTrade_SubLcdExplainPut(work, 3);

  work->button_actor = WorldTrade_ActorAdd(work, WT_RES_BUTTON, 160, 32, 12, 0, 0);
  if (work->button_actor) ClActor_SetAutoAnim(work->button_actor, FALSE), ClActor_SetVisible(work->button_actor, FALSE);
  // These are references to the slots in the work, so the assignments below store the actors where
  // Deposit_End finds them for deletion.
  ClActor *&next = work->sublcd_actors[WT_SUBLCD_NEXT_ARROW], *&prev = work->sublcd_actors[WT_SUBLCD_PREV_ARROW];
  next = WorldTrade_ActorAdd(work, WT_RES_MAIN, 228, 117, 38, 0, 0);
  prev = WorldTrade_ActorAdd(work, WT_RES_MAIN, 140, 117, 39, 0, 0);
  for (ClActor *a : {next, prev})
    if (a) ClActor_SetVisible(a, FALSE);

  WorldTrade_FadeIn(FADE_MAIN);
  WorldTrade_WifiIconAdd();
  // The wish starts with no species and an open sex, so the first print shows the caption alone.
  work->want_data = {0, SEX_ANY, 0, 0, 0};
  ShowWish(work, -1);
  // This print also fills post_simple. Without a selected creature post_simple keeps its former
  // contents.
  if (work->select_vsk)
    WorldTrade_VoskInfoPrint(work->msg_main, work->word_set, &work->wins[WIN_INFO + 3], (BoxVsk *)work->select_vsk,
                             &work->post_simple, &work->print_work);

  // The input is handed windows, actors and flags made above, so it has to be set up after them.
  WorldTradeInputInit init = {};
  init.wins = work->wins;
  init.cursor_actor = work->button_actor;
  init.next_arrow = next;
  init.prev_arrow = prev;
  init.msg_main = work->msg_main;
  init.msg_species = work->msg_species;
  init.msg_country = work->msg_country;
  init.vosk_index = work->param->index;
  init.regional_flags = work->list_data->regional_flags;
  init.config = work->param->trainerData;
  work->input_work = WorldTrade_Input_Init(&init, 2, 0);
  work->sub_seq = D_START;
  work->keep_sublcd = 0;
  return WT_STEP_FADE_IN;
}

// A step number outside the table ends the screen, so nothing beyond the last entry is called.
int WorldTrade_Deposit_Main(WorldTradeWork *work, int) {
  const s32 step = work->sub_seq;
  if (step < 0 || step >= (s32)(sizeof sDepositSubSeqTable / sizeof sDepositSubSeqTable[0])) return WT_SEQ_END;
  return sDepositSubSeqTable[step](work);
}

// Releases in an order that follows use: the pending print goes before the windows it draws into,
// and the windows before their layers.
int WorldTrade_Deposit_End(WorldTradeWork *work, int) {
  WorldTrade_PrintDrop(&work->print_work);
  WorldTrade_ActorDel(&work->button_actor);
  WorldTrade_ActorDel(&work->sublcd_actors[WT_SUBLCD_NEXT_ARROW]);
  WorldTrade_ActorDel(&work->sublcd_actors[WT_SUBLCD_PREV_ARROW]);
  // The input was given regional_flags, so it is closed before that array is freed.
  WorldTrade_Input_Exit(work->input_work);
  work->input_work = nullptr;
  if (WorldTradeListData *d = work->list_data) {
    if (d->sort_table) QJL_HeapFree(d->sort_table);
    if (d->regional_flags) QJL_HeapFree(d->regional_flags);
    QJL_HeapFree(d);
  }
  work->list_data = nullptr;
  WorldTrade_WinDel(&work->talk_win);
  for (u32 i = 0; i < 6; i++) WorldTrade_WinDel(&work->wins[WIN_INFO + i]);
  for (u32 l : {2u, 1u, 0u, 3u}) WorldTrade_LayerRelease(l);
  WorldTrade_SubLcdBgExit(work);
  if (ClActor *r = work->sublcd_actors[WT_SUBLCD_RETURN]) ClActor_SetVisible(r, FALSE);
  WorldTrade_SubProcessUpdate(work);
  return WT_STEP_INIT;
}


} // namespace QZ_NS
