// What the avenue's people say: the script values (a message number chosen
// by code, by the speaker's sex and data, with its words filled in) and the
// script words put into word-set slots; and the records page that ranks the
// occupants and the player by one record. All texts are messages of file 609.
#include <cstring>

#include "base/machine_mem.h"

#include "m2/dide_dovuvi.h"
#include "m2/field_msgbg_syswin.h"
#include "m2/font.h"
#include "m2/field_msgbg.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/medal_box.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/random.h"
#include "m2/resort.h"
#include "m2/resort_field.h"
#include "m2/resort_sys.h"
#include "m2/strbuf.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {

// Numeric codes become message numbers, and word kinds become text in word-set slots.
// ResortSys_GetScriptValue tries its code ranges first and then single codes, mostly choosing
// between a male and a female number; some codes also fill slots that their message needs.
// ResortSys_SetScriptWord first finds the speaker's view, then writes one slot. Helper strings
// come from the heap's tail and are freed once the word set has been given them.
// ResortRecords_PrintPage stands apart: it collects values, sorts them and prints ranked rows.
enum : u32 {
  MSG_ARC = 3,
  MSG_FILE = 609,
  SHOP_TEXT_CHARS = 64,
  NAME_CHARS = 8,
  TEXT_CHARS = 128,
  FORM_MESSAGE = 2,
  P_SEX = 2,
  P_LOOK = 3,
  P_NAME = 4,
  P_GREETING = 5,
  P_PERSON_TYPE = 6,
  P_COUNTRY = 8,
  P_REGION = 9,
  P_TRAINER_ID = 14,
  P_VERSION = 15,
  P_SHORT_STAY = 18,
  P_SHOP = 19,
  P_SOURCE = 26,
  P_KIND = 31,
  P_WEIGHT = 34,
  P_ACTIVITY = 80,
  P_ACTIVITY_DATE = 84,
  P_TEXT1 = 88,
  P_TEXT2 = 89,
  P_SPECIES = 92,
  TYPE_OCCUPANT = 0,
  TYPE_ENTRY = 1,
  TYPE_LIST = 2,
  KIND_SPECIAL = 5,
  SHOP_COL_KIND = 0,
  SHOP_COL_NEXT = 3,
  SHOP_COL_TEXT = 4,
  SHOP_FIELD_ID = 0,
  SHOP_FIELD_LEVEL = 1,
  SHOP_FIELD_EXP = 2,
  TEXTS_COL_LOOK = 2,
  RANK_COL_NEED = 5,
  RANK_COL_TITLE = 6,
  INFO_NAME = 0,
  INFO_NAME2 = 1,
  INFO_RANK = 2,
  INFO_POPULARITY = 3,
  INFO_DAYS = 26,
  GROUP_SCRIPT_PERSON = 254,
  GROUP_NONE = 255,
  WORD_KINDS = 24,
  RECORDS = 9,
  RECORD_KIND_CHAMPION = 2,
};

// A missing view reads as 0 for each parameter, so a null speaker falls to the male texts in
// ResortSys_PickByGender.
u32 Param(ResortData *view, u32 p) { return view ? ResortData_GetParam(view, p) : 0; }


// Only entry views can be special; kind 5 on an occupant or list view does not count.
BOOL IsSpecial(ResortData *view) {
  return view && ResortData_GetType(view) == TYPE_ENTRY && Param(view, P_KIND) == KIND_SPECIAL;
}

// The shop row the view runs: its shop record for the person records,
// its shop id otherwise.
const u16 *OwnShop(ResortSys *sys, ResortData *view) {
  ResortShopData *shops = ResortSys_GetShopData(sys);
  if (!view || !shops) return nullptr;
  const u32 type = ResortData_GetType(view);
  if (type == TYPE_OCCUPANT || type == TYPE_LIST) return ResortShopData_GetPersonShop(shops, ResortData_GetPerson(view));
  return ResortShopData_GetShop(shops, Param(view, P_SHOP));
}
u32 ShopKind(const u16 *row) { return ResortShopData_GetShopParam(row, SHOP_COL_KIND); }

// The shop is worked out from the view's data together with the avenue's info, so it can differ
// from the one OwnShop reads directly.
u32 ChosenShop(ResortSys *sys, ResortData *view) {
  return DideDovuvi_ChooseShop(Param(view, P_SHOP), Param(view, P_TRAINER_ID), Param(view, P_VERSION),
                               Param(view, P_SHORT_STAY), ResortSys_GetInfo(sys), ResortSys_GetShopData(sys));
}

// Entry views have no shop record and give null. Callers then use level 0 and experience 0, or
// fall back on OwnShop.
DideDovuviShop *ShopRecord(ResortData *view) {
  if (!view) return nullptr;
  const u32 type = ResortData_GetType(view);
  return type == TYPE_OCCUPANT || type == TYPE_LIST ? DideDovuviPerson_GetShop(ResortData_GetPerson(view)) : nullptr;
}

u32 PlayerForm(GameData *gd) { return gd ? getTrainerGender(GetGameDataPlayerInfo(gd)) : 0; }

// A message of the avenue file as a word, in the message form.
void MessageWord(QJL_WordSet *words, u32 slot, u32 message, HeapID heap) {
  // If the file cannot be loaded, the slot is still set, from a buffer no message was loaded into.
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_FILE, (HeapID)(heap | HEAPID_TAIL));
  QJL_StrBuf *s = QJL_StrBufCreate(TEXT_CHARS, (HeapID)(heap | HEAPID_TAIL));
  if (msg) QJL_MsgDataLoadStrbuf(msg, message, s);
  QJL_WordSetSetStrbuf(words, slot, s, FORM_MESSAGE, TRUE);
  QJL_StrBufFree(s);
  if (msg) QJL_MsgDataFree(msg);
}

// One of the view's texts as a word, in the view's form.
void ViewWord(QJL_WordSet *words, u32 slot, ResortData *view, u32 param, u32 chars, HeapID heap) {
  // The view is used here without a null check; ResortSys_SetScriptWord turns away a missing view
  // before the kinds that come here.
  QJL_StrBuf *s = QJL_StrBufCreate(chars, (HeapID)(heap | HEAPID_TAIL));
  ResortData_GetParam(view, param, s);
  QJL_WordSetSetStrbuf(words, slot, s, Param(view, P_SEX), TRUE);
  QJL_StrBufFree(s);
}

// The formatted buffer belongs to this function once returned, so it is freed after the slot is
// set.
void ShopTextWord(QJL_WordSet *words, u32 slot, ResortSys *sys, ResortData *view, u32 shop, HeapID heap) {
  QJL_StrBuf *s = ResortSys_FormatShopText(ResortSys_GetShopData(sys), view, shop, heap);
  QJL_WordSetSetStrbuf(words, slot, s, Param(view, P_SEX), TRUE);
  QJL_StrBufFree(s);
}

// Chooses by the source parameter, with the full range of answers only for the two versions tested
// below. Sources 6 and 7 also put a species name in slot 1, which must happen before the message
// is shown.
u32 ByCode50(ResortData *view, QJL_WordSet *words) {
  const u32 a = Param(view, P_SOURCE), v = Param(view, P_VERSION);
  auto species = [&] {
    // Species 0 is replaced by 1 so that a name is always loaded.
    const u32 s = Param(view, P_SPECIES);
    WordSet_LoadSpeciesName(words, 1, s ? s : 1);
  };
  if (v == DIDE_VERSION_M2_B || v == DIDE_VERSION_M2_A) {
    switch (a) {
      case 0: return 0;
      case 6: species(); return ResortSys_PickByGender(view, 6, 25);
      case 7: species(); return ResortSys_PickByGender(view, 7, 26);
      case 8: {
        // The weight counts from 1 upward from the base: weight 3 gives 10 for a male speaker and
        // 29 for a female one. Weight 0 has its own pair.
        const u32 w = Param(view, P_WEIGHT);
        return w ? ResortSys_PickByGender(view, 8, 27) + w - 1 : ResortSys_PickByGender(view, 18, 37);
      }
      case 9: return ResortSys_PickByGender(view, 15, 34);
      // Sources count from 1 here, so source 3 gives message 3 or 22.
      default: return ResortSys_PickByGender(view, 1, 20) + a - 1;
    }
  }
  // For other versions, sources besides 6 and 7 share one pair of messages.
  if (a == 6) {
    species();
    return ResortSys_PickByGender(view, 6, 25);
  }
  if (a == 7) {
    species();
    return ResortSys_PickByGender(view, 7, 26);
  }
  return ResortSys_PickByGender(view, 19, 38);
}

// Speaks only while some stored record has kind 2. It then collects the records in which this
// person ranks first, rank 0, and draws one at random. With records 2 and 5 collected, drawing
// index 1 gives 103 + 5 = 108 for a male speaker.
u32 RecordChampion(ResortSys *sys, ResortData *view) {
  DideDovuviOccupants *occ = ResortSys_GetOccupants(sys);
  BOOL champion = FALSE;
  for (u32 i = 0; i < DIDE_RECORDS; i++) {
    DideDovuviRecord *r = DideDovuviOccupants_GetRecord(occ, i);
    if (!DideDovuviRecord_IsEmpty(r) && DideDovuviRecord_GetParam(r, P_KIND, nullptr) == RECORD_KIND_CHAMPION)
      champion = TRUE;
  }
  if (!champion || !view) return 0;
  u32 firsts[RECORDS], n = 0;
  for (u32 record = 0; record < RECORDS; record++)
    if (ResortSys_GetRecordRank(occ, ResortData_GetPerson(view), record) == 0) firsts[n++] = record;
  // Leaves before the draw, which would otherwise be asked for a number out of zero choices.
  if (n == 0) return 0;
  return ResortSys_PickByGender(view, 103, 112) + firsts[QJL_RandomLC(n)];
}

// A pair of numbers for the codes of a run that only picks by sex.
struct Pairs {
  // Both ends are inclusive, and a run may hold at most 8 codes, the size of the arrays. Places
  // left out of an initializer are 0, which reads as no message.
  u32 first, last;
  u16 male[8], female[8];
};

}  // namespace

// The male number for a speaker of sex 0 (and for none), the female one otherwise.
u32 ResortSys_PickByGender(ResortData *view, u32 male, u32 female) { return Param(view, P_SEX) == 0 ? male : female; }

// The caller owns the returned buffer and must free it. It is created on the plain heap, unlike
// the helpers, and is returned even when the message file fails to load.
QJL_StrBuf *ResortSys_FormatShopText(ResortShopData *shops, ResortData *view, u32 shop, HeapID heap) {
  QJL_StrBuf *out = QJL_StrBufCreate(SHOP_TEXT_CHARS, heap);
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_FILE, (HeapID)(heap | HEAPID_TAIL));
  if (!msg) return out;
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault((HeapID)(heap | HEAPID_TAIL));
  QJL_StrBuf *name = QJL_StrBufCreate(NAME_CHARS, (HeapID)(heap | HEAPID_TAIL));
  QJL_StrBuf *text = QJL_StrBufCreate(TEXT_CHARS, (HeapID)(heap | HEAPID_TAIL));
  ResortData_GetParam(view, P_NAME, name);
  QJL_WordSetSetStrbuf(words, 0, name, Param(view, P_SEX), TRUE);
  // The shop row names the pattern, whose slot 0 was filled with the speaker's name just before.
  // The pattern buffer holds 128 characters but the result only 64, so the finished text has to
  // fit the smaller one.
  QJL_MsgDataLoadStrbuf(msg, ResortShopData_GetShopParam(ResortShopData_GetShop(shops, shop), SHOP_COL_TEXT), text);
  QJL_WordSetFormatStrbuf(words, out, text);
  QJL_StrBufFree(text);
  QJL_StrBufFree(name);
  QJL_WordSetSystemFree(words);
  QJL_MsgDataFree(msg);
  return out;
}

// The first row with the speaker's look wins, and the column picks the message from it; 0 means no
// row matched.
u32 ResortSys_GetTrainerTypeText(ResortBinary *texts, ResortData *view, u32 column) {
  const u32 look = Param(view, P_LOOK);
  for (u32 r = 0; r < ResortBinary_GetRowCount(texts); r++)
    if (ResortBinary_Get(texts, r, TEXTS_COL_LOOK) == look) return ResortBinary_Get(texts, r, column);
  return 0;
}

u16 ResortSys_GetScriptValue(u32 code, ResortSys *sys, ResortData *view, GameData *gd, QJL_WordSet *words,
                             HeapID heap) {
  auto g = [&](u32 male, u32 female) { return ResortSys_PickByGender(view, male, female); };
  auto trainerType = [&](u32 column) { return ResortSys_GetTrainerTypeText(ResortSys_GetTexts(sys), view, column); };
  // The index is the code minus the run's first code: 105 is index 2, giving 145 or 162. Several
  // runs are not in rising order, so they cannot be replaced by a base plus an offset.
  static const Pairs kPairs[] = {
      {52, 55, {51, 52, 53, 54}, {55, 56, 57, 58}},
      {80, 85, {63, 65, 67, 69, 71, 73}, {64, 66, 68, 70, 72, 74}},
      {89, 95, {89, 90, 91, 92, 95, 94, 93}, {96, 97, 98, 99, 102, 101, 100}},
      {103, 108, {142, 143, 145, 144, 146, 147}, {159, 160, 162, 161, 163, 164}},
      {112, 116, {141, 139, 140, 153, 154}, {158, 156, 157, 170, 171}},
      {140, 145, {361, 360, 362, 363, 364, 365}, {367, 366, 368, 369, 370, 371}},
      {150, 155, {373, 372, 377, 376, 381, 380}, {375, 374, 379, 378, 383, 382}},
      {156, 162, {385, 384, 386, 387, 388, 389, 390}, {392, 391, 393, 394, 395, 396, 397}},
      {163, 169, {344, 346, 348, 350, 352, 354, 356}, {345, 347, 349, 351, 353, 355, 357}},
  };
  for (const Pairs &p : kPairs)
    if (code >= p.first && code <= p.last) return (u16)g(p.male[code - p.first], p.female[code - p.first]);
  if (code <= 3) {
    // The date packs the year in bits 9 to 15, the month in bits 5 to 8 and the day in bits 0 to
    // 4. 6809 unpacks to 13, 4 and 25. The slots are filled even when the activity is 0 and no
    // message follows.
    const u32 v = Param(view, P_ACTIVITY + code), d = Param(view, P_ACTIVITY_DATE + code);
    WordSetNumber(words, 0, (s32)((d >> 9) & 127), 2, NUMBER_ZEROS, TRUE);
    WordSetNumber(words, 2, (s32)((d >> 5) & 15), 2, NUMBER_LEFT, TRUE);
    WordSetNumber(words, 3, (s32)(d & 31), 2, NUMBER_LEFT, TRUE);
    return (u16)(v ? g(1048, 1081) + v : 0);
  }
  if (code >= 12 && code <= 19) {
    // Code 12 is occupant 0 and code 19 occupant 7. The message depends on the shop kind alone, so
    // kind 3 gives 2168; slot 0 keeps its old word if the occupant has no view.
    DideDovuviPerson *occupant = DideDovuviOccupants_GetPerson(ResortSys_GetOccupants(sys), code - 12);
    ResortData *o = ResortDatas_FindByPerson(ResortSys_GetDatas(sys), occupant);
    const u32 shop = DideDovuviShop_GetField(DideDovuviPerson_GetShop(occupant), SHOP_FIELD_ID);
    if (o) ShopTextWord(words, 0, sys, o, shop, heap);
    return (u16)(2165 + ShopKind(ResortShopData_GetShop(ResortSys_GetShopData(sys), shop)));
  }
  if (code >= 170 && code <= 175) {
    static const u8 kColumns[6] = {11, 17, 18, 19, 20, 21};
    return (u16)trainerType(kColumns[code - 170]);
  }
  switch (code) {
    case 4: {
      if (IsSpecial(view)) return (u16)trainerType(12);
      u32 type = Param(view, P_PERSON_TYPE);
      // Type 0 means not chosen yet. The choice is stored in the view so that later questions get
      // the same answer.
      if (type == 0 && view) {
        type = ResortSys_ChoosePersonType(view, sys, gd);
        ResortData_SetParam(view, P_PERSON_TYPE, type);
      }
      return (u16)ResortBinary_Get(ResortSys_GetPersonTypes(sys), type, Param(view, P_SEX) == 0 ? 0 : 1);
    }
    case 5:
      // The shop kind is added to the base: kind 2 gives 1122 or 1130.
      return (u16)(g(1120, 1128) + ShopKind(ResortShopData_GetShop(ResortSys_GetShopData(sys), ChosenShop(sys, view))));
    case 6: return (u16)(g(328, 336) + ShopKind(OwnShop(sys, view)));
    case 8: return (u16)g(1116, 1117);
    case 9: return (u16)g(1118, 1119);
    case 10: return (u16)g(1114, 1115);
    case 11: return (u16)g(1048, 1081);
    case 50: return (u16)ByCode50(view, words);
    case 51: {
      // Country goes into slot 1 and region into slot 2. Message 40 serves both sexes when both
      // are known; a region without a country is ignored and treated as no place at all.
      const u32 c = Param(view, P_COUNTRY), r = Param(view, P_REGION);
      if (c && r) {
        loadCountryToStrbuf(words, 1, c);
        loadCountryAreaToStrbuf(words, 2, c, r);
        return 40;
      }
      if (c) {
        loadCountryToStrbuf(words, 1, c);
        return (u16)g(41, 44);
      }
      return (u16)g(39, 42);
    }
    // Codes 56, 58 and 60 let a special entry speak from its look's row in the texts table, each
    // with its own column.
    case 56: return (u16)(IsSpecial(view) ? trainerType(13) : g(75, 76));
    case 57: return (u16)g(49, 50);
    case 58: return (u16)(IsSpecial(view) ? trainerType(22) : g(47, 48));
    case 59: return (u16)g(45, 46);
    case 60: return (u16)(IsSpecial(view) ? trainerType(14) : 268);
    case 62: return (u16)g(1484, 1485);
    case 86: {
      DideDovuviShop *shop = ShopRecord(view);
      // Stored levels run from 0, with 9 the top; a speaker without a shop record counts as level
      // 0.
      const u32 level = shop ? DideDovuviShop_GetField(shop, SHOP_FIELD_LEVEL) : 0;
      return (u16)(level < 9 ? g(79, 84) : g(80, 85));
    }
    case 87: return (u16)g(77, 78);
    case 88: return (u16)RecordChampion(sys, view);
    case 96: {
      // There is an answer only when the avenue is full. The thresholds are tested from the
      // highest down, so 12 points give 82 or 87, and fewer than 5 give 0.
      if (!view || !ResortSys_IsFull(sys)) return 0;
      const u32 p = ResortSys_GetVisitPoints(sys, view);
      return (u16)(p >= 20 ? g(83, 88) : p >= 10 ? g(82, 87) : p >= 5 ? g(81, 86) : 0);
    }
    case 100:
    case 101: {
      static const u16 kByKind[2][4][2] = {{{122, 126}, {123, 127}, {125, 129}, {124, 128}},
                                           {{130, 134}, {131, 135}, {133, 137}, {132, 136}}};
      const u32 kind = Param(view, P_KIND);
      // Kinds outside 1 to 3 share entry 0, which keeps the index in range. Code 101 with kind 2
      // gives 133 or 137.
      const u16 *pair = kByKind[code - 100][kind >= 1 && kind <= 3 ? kind : 0];
      return (u16)g(pair[0], pair[1]);
    }
    case 102: {
      ResortBinary *ranks = ResortSys_GetRanks(sys);
      // This is the same limit at which ResortSys_AddPopularity stops adding, so the second pair
      // is for a rank that can rise no further.
      const u32 rank = DideDovuvi_GetParam(ResortSys_GetInfo(sys), INFO_RANK, nullptr);
      return (u16)(rank < ResortBinary_GetLastRangeEnd(ranks) ? g(138, 155) : g(148, 165));
    }
    case 120: return (u16)g(59, 60);
    case 125: return 61;
    case 130: return 62;
    case 176: return (u16)g(358, 359);
    default: return 0;
  }
}

// A kind out of range, a missing system or word set, or a missing view where one is needed leaves
// the slot as it was.
void ResortSys_SetScriptWord(u32 kind, u32 group, u32 index, u32 slot, ResortSys *sys, ResortPerson *person,
                             QJL_WordSet *words, GameData *gd, HeapID heap) {
  if (kind >= WORD_KINDS || !sys || !words) return;
  // Group 254 takes the person passed in, group 255 means no speaker, and other groups are looked
  // up with the index.
  ResortData *view = group == GROUP_SCRIPT_PERSON ? (person ? ResortPerson_GetData(person) : nullptr)
                     : group == GROUP_NONE        ? nullptr
                                                  : ResortDatas_GetByScript(ResortSys_GetDatas(sys), group, index);
  // True marks the kinds that read nothing from the speaker. A kind added to the switch needs its
  // entry here: a wrong true would let a null view through, and a wrong false would skip the word.
  static const bool kNoView[WORD_KINDS] = {false, false, false, false, true,  false, false, false,
                                           true,  false, false, true,  true,  true,  false, false,
                                           true,  true,  false, true,  true,  false, false, false};
  if (!kNoView[kind] && !view) return;
  DideDovuviInfo *info = ResortSys_GetInfo(sys);
  ResortShopData *shops = ResortSys_GetShopData(sys);
  ResortBinary *ranks = ResortSys_GetRanks(sys);
  DideDovuviPerson *player = DideDovuviOccupants_GetPlayerPerson(ResortSys_GetOccupants(sys));
  const u32 rankRow = ResortBinary_FindRange(ranks, DideDovuvi_GetParam(info, INFO_RANK, nullptr));
  auto infoName = [&](u32 field, u32 chars, u32 form) {
    QJL_StrBuf *s = QJL_StrBufCreate(chars, (HeapID)(heap | HEAPID_TAIL));
    DideDovuvi_GetParam(info, field, s);
    QJL_WordSetSetStrbuf(words, slot, s, form, TRUE);
    QJL_StrBufFree(s);
  };
  // The player's texts come from the player's own person among the occupants, not from the view,
  // and take the player's gender as their form.
  auto playerText = [&](u32 param) {
    QJL_StrBuf *s = QJL_StrBufCreate(TEXT_CHARS, (HeapID)(heap | HEAPID_TAIL));
    joinAveTextHandler(player, param, s);
    QJL_WordSetSetStrbuf(words, slot, s, PlayerForm(gd), TRUE);
    QJL_StrBufFree(s);
  };
  auto number = [&](s32 v, u32 digits, u32 mode) { WordSetNumber(words, slot, v, digits, mode, TRUE); };
  DideDovuviShop *shop = ShopRecord(view);
  // A shop record gives the row by its stored id, which changes with each level-up; views without
  // a record use OwnShop.
  const u16 *shopRow = shop ? ResortShopData_GetShop(shops, DideDovuviShop_GetField(shop, SHOP_FIELD_ID)) : OwnShop(sys, view);
  switch (kind) {
    case 0: ViewWord(words, slot, view, P_NAME, NAME_CHARS, heap); break;
    case 1: ShopTextWord(words, slot, sys, view, Param(view, P_SHOP), heap); break;
    case 2: MessageWord(words, slot, 320 + ShopKind(OwnShop(sys, view)), heap); break;
    case 3: ViewWord(words, slot, view, P_GREETING, TEXT_CHARS, heap); break;
    case 4: infoName(INFO_NAME2, DIDE_INFO_NAME2_CHARS, PlayerForm(gd)); break;
    case 5: MessageWord(words, slot, 1488 + Param(view, P_SOURCE), heap); break;
    case 6: ViewWord(words, slot, view, P_TEXT1, TEXT_CHARS, heap); break;
    case 7: MessageWord(words, slot, 280 + ShopKind(OwnShop(sys, view)), heap); break;
    case 8: infoName(INFO_NAME, DIDE_INFO_NAME_CHARS, FORM_MESSAGE); break;
    case 9: {
      // Signed arithmetic lets the difference go below zero and be clamped instead of wrapping. A
      // threshold of 300 with 120 experience shows 180.
      const s32 need = (s32)ResortShopData_GetShopParam(shopRow, SHOP_COL_NEXT) -
                       (s32)(shop ? DideDovuviShop_GetField(shop, SHOP_FIELD_EXP) : 0);
      number(need > 0 ? need : 0, 5, NUMBER_LEFT);
      break;
    }
    // Levels are stored from 0 but shown from 1, so the top level 9 appears as 10.
    case 10: number((s32)(shop ? DideDovuviShop_GetField(shop, SHOP_FIELD_LEVEL) : 0) + 1, 4, NUMBER_LEFT); break;
    case 11: number((s32)DideDovuvi_GetParam(info, INFO_RANK, nullptr), 4, NUMBER_LEFT); break;
    case 12: MessageWord(words, slot, ResortBinary_Get(ranks, rankRow, RANK_COL_TITLE), heap); break;
    case 13: {
      const s32 need = (s32)ResortBinary_Get(ranks, rankRow, RANK_COL_NEED) -
                       (s32)DideDovuvi_GetParam(info, INFO_POPULARITY, nullptr);
      number(need > 0 ? need : 0, 5, NUMBER_LEFT);
      break;
    }
    // Kinds 14 and 15 name the shop ChosenShop works out, while kinds 1 and 7 name the one the
    // view already has.
    case 14: ShopTextWord(words, slot, sys, view, ChosenShop(sys, view), heap); break;
    case 15: MessageWord(words, slot, 280 + ShopKind(ResortShopData_GetShop(shops, ChosenShop(sys, view))), heap); break;
    case 16: MessageWord(words, slot, 280 + ShopKind(ResortShopData_GetPersonShop(shops, player)), heap); break;
    // ResortSys_AddShopExperience sets this day count to 0 when the shops are all at the top
    // level, so the word counts down from 7: after 3 days it shows 4. The single digit needs the
    // count to stay within 0 to 7.
    case 17: number(7 - (s32)DideDovuvi_GetParam(info, INFO_DAYS, nullptr), 1, NUMBER_LEFT); break;
    case 18: ViewWord(words, slot, view, P_TEXT2, TEXT_CHARS, heap); break;
    case 19: playerText(P_TEXT1); break;
    case 20: playerText(P_TEXT2); break;
    // For kinds 21 to 23 the parameter number equals the kind; only 21 is padded with zeros.
    case 21: number((s32)Param(view, 21), 2, NUMBER_ZEROS); break;
    case 22:
    case 23: number((s32)Param(view, kind), 2, NUMBER_LEFT); break;
    default: break;
  }
}

// ---------------------------------------------------------------- the records page

MsgWin *ResortRecords_CreateWindow(MsgBGPrinter *printer) {
  // ResortRecords_PrintPage depends on this size: 30 cells of 8 pixels make 240, whose middle is
  // the title's 120, and nine rows ending at 168 fit in the 176 of height.
  return FieldMsgBG_CreateMoneyWin(printer, nullptr, 1, 1, 30, 22);
}

namespace {

// The index travels with its value through the sort, so each row can still find its name
// afterwards.
struct RecordRow {
  u32 index;  // occupant 0-7, 8 the player
  u32 value;
};

// Whether the occupant's data holds the record's block.
BOOL HoldsRecord(const DideDovuviPerson *p, u32 record) {
  // Records 0 to 3 need extra block 1 and records 4 to 7 block 2, while record 8 is satisfied by
  // block 0 or 2.
  if (record < 4) return DideDovuviPerson_HasExtraData(p, 1);
  if (record < 8) return DideDovuviPerson_HasExtraData(p, 2);
  return DideDovuviPerson_HasExtraData(p, 0) || DideDovuviPerson_HasExtraData(p, 2);
}

}  // namespace

// Records run from 0 to 8. Occupants without the needed data or with a value of 0 are left out,
// but the player is always listed, even with 0.
void ResortRecords_PrintPage(MsgWin *window, DideDovuviOccupants *occupants, MsgBGPrinter *printer,
                             QJL_WordSet *words, GameData *gd, u32 record, HeapID heap) {
  if (!window || !occupants || !words || !gd || record >= RECORDS) return;
  RecordRow rows[DIDE_PERSONS + 1];
  u32 count = 0;
  // Occupants are collected from the last to the first, and this order survives among equal
  // values. The player is added after them and so is printed below occupants with the same value.
  for (u32 i = DIDE_PERSONS; i-- > 0;) {
    DideDovuviPerson *p = DideDovuviOccupants_GetPerson(occupants, i);
    if (DideDovuviPerson_IsEmpty(p) || !HoldsRecord(p, record)) continue;
    // Records 0 to 7 read parameters 56 to 63, and record 8 reads parameter 43.
    const u32 value = (u32)joinAveTextHandler(p, record < 8 ? 56 + record : 43, nullptr);
    if (value) rows[count++] = {i, value};
  }
  SaveControl *save = GameData_GetSaveControl(gd);
  // The player's values come from the save's own counters: the medal count for record 8 and the
  // resort work for the others.
  const u32 own = record == 8 ? MedalBox_GetObtainedCount(SaveControl_GetMedalBox(save), 0)
                              : (u32)ResortWork_Get(GameData_GetResortWork(gd), record);
  rows[count++] = {DIDE_PERSONS, own};
  // Greatest first; equal values keep their order.
  for (u32 i = 1; i < count; i++)
    for (u32 j = i; j > 0 && rows[j].value > rows[j - 1].value; j--) {
      const RecordRow t = rows[j];
      rows[j] = rows[j - 1];
      rows[j - 1] = t;
    }
  QJL_MsgData *msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, MSG_FILE, (HeapID)(heap | HEAPID_TAIL));
  QJL_StrBuf *name = QJL_StrBufCreate(NAME_CHARS, (HeapID)(heap | HEAPID_TAIL));
  QJL_StrBuf *text = QJL_StrBufCreate(TEXT_CHARS, (HeapID)(heap | HEAPID_TAIL));
  QJL_StrBuf *line = QJL_StrBufCreate(TEXT_CHARS, (HeapID)(heap | HEAPID_TAIL));
  QJL_Font *font = MsgBGPrinter_GetFont(printer);
  // Without a font the width is 0, so right-aligned text starts at its right edge and the title at
  // 120.
  auto width = [&](const QJL_StrBuf *s) { return font ? (s32)QJL_FontGetBlockWidth(s, font, 0) : 0; };
  // A nonzero alignRight overrides x and marks where the text ends: a width of 30 against 216
  // starts at 186. The start is clamped at 0 because a negative one would wrap in the 16-bit cast.
  auto print = [&](u32 message, s32 x, s32 y, s32 alignRight) {
    QJL_StrBufClear(text);
    if (msg) QJL_MsgDataLoadStrbuf(msg, message, text);
    QJL_WordSetFormatStrbuf(words, line, text);
    const s32 at = alignRight ? alignRight - width(line) : x;
    MsgBGPrinter_MsgWinPrintStr(window, (u16)(at > 0 ? at : 0), (u16)y, line);
  };
  MsgBGPrinter_ClearMsgWin(window);
  {
    QJL_StrBufClear(text);
    // The titles are consecutive, with record 8 using 2181, directly before the row messages from
    // 2182 on.
    if (msg) QJL_MsgDataLoadStrbuf(msg, 2173 + record, text);
    QJL_WordSetFormatStrbuf(words, line, text);
    const s32 x = 120 - width(line) / 2;
    MsgBGPrinter_MsgWinPrintStr(window, (u16)(x > 0 ? x : 0), 0, line);
  }
  PlayerInfo *info = GetGameDataPlayerInfo(gd);
  u32 rank = 1;
  for (u32 k = 0; k < count; k++) {
    // Equal values share a rank and the next lower one skips ahead: 9, 9, 5 are ranked 1, 1, 3.
    // The test on k keeps the first row from reading before the array.
    if (k > 0 && rows[k].value != rows[k - 1].value) rank = k + 1;
    const s32 y = 24 + 16 * (s32)k;
    // Slot 0 holds the rank, then the name, then the value, so each must be printed before the
    // next replaces it.
    WordSetNumber(words, 0, (s32)rank, 1, NUMBER_SPACES, TRUE);
    print(2182, 0, y, 40);
    if (rows[k].index == DIDE_PERSONS) {
      // This call makes a new buffer for the player's name, so it is freed here, while occupants
      // reuse the shared name buffer.
      QJL_StrBuf *own = copyTrainerNameToNewStrbuf(info, (HeapID)(heap | HEAPID_TAIL));
      QJL_WordSetSetStrbuf(words, 0, own, getTrainerGender(info), TRUE);
      QJL_StrBufFree(own);
    } else {
      DideDovuviPerson *p = DideDovuviOccupants_GetPerson(occupants, rows[k].index);
      joinAveTextHandler(p, P_NAME, name);
      QJL_WordSetSetStrbuf(words, 0, name, (u32)joinAveTextHandler(p, P_SEX, nullptr), TRUE);
    }
    // Both messages are formatted while slot 0 still holds the name.
    print(2183, 56, y, 0);
    print(2184, 128, y, 0);
    WordSetNumber(words, 0, (s32)rows[k].value, 9, NUMBER_SPACES, TRUE);
    print(2185, 0, y, 216);
  }
  QJL_StrBufFree(line);
  QJL_StrBufFree(text);
  QJL_StrBufFree(name);
  if (msg) QJL_MsgDataFree(msg);
}

}  // namespace QZ_NS
