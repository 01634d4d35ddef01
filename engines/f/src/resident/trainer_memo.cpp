// The trainer memo and the ribbon table.
#include "f/trainer_memo.h"

#include "base/machine_mem.h"

#include "f/heap.h"
#include "f/message_bank.h"
#include "f/minor_save_blocks.h"
#include "f/services.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/text_printer.h"
#include "f/voskel.h"
#include "f/voskel_summary_screen.h"
#include "f/voskel_traits.h"
#include "f/window.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {
// MEMO_BANK holds the memo's texts; each line's message is a base id below plus an index, or a
// fixed id.
constexpr u32 MESSAGE_ARCHIVE = 26, MEMO_BANK = 455;
// Slots 0-2 hold the met date, 3 the met level, 4 the met place, 5-7 the egg date and 8 the egg
// place, so nine in all.
constexpr u32 TEMPLATE_SLOTS = 9, SLOT_LENGTH = 32;
constexpr u32 NATURES = 25, STATS = 6, IV_CLASSES = 5, FLAVORS = 5;
// The ranges abut: 25 natures fill 24-48, and kinds 0-14 fill 49-63. Kind 15 would land on 64,
// which is the alternative message, printed through its own path with a smaller buffer.
constexpr u32 NATURE_FIRST_MESSAGE = 24, MET_FIRST_MESSAGE = 49, ALT_MET_MESSAGE = 64, EGG_FIRST_MESSAGE = 101;
constexpr u32 HATCH_SOON = 105, HATCH_NEAR = 106, HATCH_LATER = 107, HATCH_FAR = 108;
constexpr u32 SHORT_LINE = 72, EGG_LINE = 360, MET_LINE = 576, ALT_MET_LINE = 288, HATCH_LINE = 288;
constexpr u32 MEMO_FONT = 0, MEMO_COLOR = 1 << 16 | 2 << 8 | 0, LINE_HEIGHT = 16;
constexpr u32 NO_LINE = 0;
// Indexes into the memo's lines array. They say which sentence an entry is, not where it is
// printed; the row is stored beside the text.
enum : u32 { LINE_NATURE, LINE_MET, LINE_CHARACTERISTIC, LINE_FLAVOR, LINE_HATCH };

// The special places the kinds tell apart.
constexpr u32 PLACE_SPECIAL_MET = 55, PLACE_FAR_AWAY = 2000, PLACE_TRADE = 2001, PLACE_DAY_CARE = 2002,
              PLACE_HIKER = 2009, PLACE_TREASURE = 2010, PLACE_HOT_SPRINGS = 2011, PLACE_EVENT_EGG = 3001;

u32 Get(Voskel *zuz, u32 id) { return Voskel_GetValue(zuz, id, nullptr); }
}  // namespace

// The field order and widths must match the "u32,u16*4" layout the table is filled with: 4 + 4 x 2
// = 12 bytes.
struct RibbonData {
  u32 param;
  u16 gfx;
  u16 palette;
  u16 name;
  u16 description;
};
static_assert(sizeof(RibbonData) == 12, "a row of the edition's table");

// Filled from the ROM: the ribbons by id, the characteristics (stat x
// individual value mod 5) and the liked flavours (0 none, 1-5 flavours 0-4).
QZ_MACHDATA static RibbonData sRibbons[RIBBONS];
QZ_ASSET(QZ_GAME_CODE, "trainer_memo_sRibbons", sRibbons, "u32,u16*4")
QZ_MACHDATA static u16 sCharacteristics[STATS][IV_CLASSES];
QZ_ASSET(QZ_GAME_CODE, "trainer_memo_sCharacteristics", sCharacteristics, "u16")
QZ_MACHDATA static u16 sLikedFlavors[FLAVORS + 1];
QZ_ASSET(QZ_GAME_CODE, "trainer_memo_sLikedFlavors", sLikedFlavors, "u16")

u32 Ribbon_GetData(u32 ribbon, u32 field) {
  // An id past the table reads 0 for every field, as does an unknown field.
  if (ribbon >= RIBBONS) return 0;
  const RibbonData &r = sRibbons[ribbon];
  switch (field) {
  case RIBBON_DATA_PARAM: return r.param;
  case RIBBON_DATA_GFX: return r.gfx;
  case RIBBON_DATA_PALETTE: return r.palette;
  case RIBBON_DATA_NAME: return r.name;
  case RIBBON_DATA_DESCRIPTION: return r.description;
  default: return 0;
  }
}

// Bit 15 of the description marks a special ribbon, whose low byte is then an index and not a
// message: 0x8003 gives 3. Without the bit the sentinel is returned.
u32 Ribbon_TryGetSpecialDescriptionID(u32 ribbon) {
  const u32 description = Ribbon_GetData(ribbon, RIBBON_DATA_DESCRIPTION);
  return description & 0x8000 ? description & 0xFF : RIBBON_NO_SPECIAL_DESCRIPTION;
}

// A special byte past the save's block has no description.
u32 VoskelSummaryScreen_GetRibbonDescriptionID(const u8 *specialRibbons, u32 ribbon) {
  const u32 special = Ribbon_TryGetSpecialDescriptionID(ribbon);
  if (special == RIBBON_NO_SPECIAL_DESCRIPTION) return Ribbon_GetData(ribbon, RIBBON_DATA_DESCRIPTION);
  if (special >= SPECIAL_RIBBONS || !specialRibbons) return RIBBON_NO_NAME;
  // The stored byte picks one of the messages from 146 on: a byte of 4 gives message 150.
  return specialRibbons[special] + 146u;
}

// Scans the table in id order, so the first row wins if two share a param.
u32 Ribbon_VrenDataParamToNameID(u32 param) {
  for (const RibbonData &r : sRibbons)
    if (r.param == param) return r.name;
  return RIBBON_NO_NAME;
}

// Maps a cell of the ribbon grid, four to a row, to a ribbon id by counting set bits. With
// ribbonRow 2 and slot 1, wanted is 9, so the tenth owned ribbon in id order is returned.
u32 VoskelSummaryScreen_RibbonIDAt(const VoskelSummaryScreen *screen, u32 slot) {
  const u32 wanted = slot + 4u * screen->ribbonRow;
  u32 n = 0;
  for (u32 r = 0; r < RIBBONS; r++) {
    // Ribbons are packed 32 to a word: ribbon 37 is bit 5 of word 1.
    if (!(screen->creature.ribbons[r / 32] >> (r % 32) & 1)) continue;
    if (n++ == wanted) return r;
  }
  // Also the id of the first ribbon, so the result means something only for a slot that holds one.
  return 0;
}

// Sorts the creature into the kind that selects both wording and layout. Non-egg kinds run 0-15,
// and most come in pairs, the own trainer's first and the other's one higher; 2 and 15 ignore
// isOwn.
u32 DetermineVoskelStatus(Voskel *zuz, BOOL isOwn) {
  const BOOL fateful = Get(zuz, VOSKEL_VALUE_FATEFUL_ENCOUNTER) == 1;
  const u32 eggLoc = Get(zuz, VOSKEL_VALUE_EGG_LOCATION), metLoc = Get(zuz, VOSKEL_VALUE_MET_LOCATION);
  const u32 other = isOwn ? 0 : 1;
  if (Get(zuz, VOSKEL_VALUE_IS_EGG)) {
    if (!fateful) return isOwn ? TRAINER_MEMO_EGG_OWN : TRAINER_MEMO_EGG_OTHER;
    if (!isOwn) return TRAINER_MEMO_EGG_OTHER_FATEFUL;
    return eggLoc == PLACE_EVENT_EGG ? TRAINER_MEMO_EGG_OWN_FATEFUL_EVENT : TRAINER_MEMO_EGG_OWN_FATEFUL;
  }
  // A non-zero egg place on a creature that is no longer an egg means it hatched, and this is
  // tested before any met place.
  if (eggLoc != 0) {
    if (fateful) {
      if (eggLoc == PLACE_DAY_CARE) return 13 + other;
      if (eggLoc == PLACE_EVENT_EGG) return 11 + other;
      return 9 + other;
    }
    switch (eggLoc) {
    case PLACE_TRADE:
    case PLACE_FAR_AWAY:
    case PLACE_HIKER:
    case PLACE_TREASURE:
    case PLACE_HOT_SPRINGS: return 5 + other;
    default: return 3 + other;
    }
  }
  // Tested ahead of the fateful flag, so this place gives 15 even for a fateful encounter.
  if (metLoc == PLACE_SPECIAL_MET) return 15;
  if (fateful) return 7 + other;
  if (metLoc == PLACE_TRADE) return 2;
  return other;
}

namespace {

// Expands one message with whatever the template slots hold now, so callers must fill the slots
// first. The caller owns the returned string; the raw format is freed here.
String *NewLine(TrainerMemo *memo, u32 length, u32 message) {
  String *text = String_Init(length, memo->heapId);
  if (!memo->loader) return text;  // a bank the image lacks: an empty line
  String *format = MessageLoader_GetNewString(memo->loader, message);
  StringTemplate_Format(memo->strTemplate, text, format);
  String_Free(format);
  return text;
}

// Hands the string over to the memo, which frees it in TrainerMemo_Free. An earlier text is not
// released, so each entry may be set once per memo.
void SetLine(TrainerMemo *memo, u32 which, u32 line, String *text) {
  memo->lines[which].line = line;
  memo->lines[which].text = text;
}

// Uses three slots in a row from the given one: year, month name, day. The year is padded to two
// digits, so 7 prints as 07, while the day is not padded.
void SetDate(TrainerMemo *memo, u32 slot, u32 year, u32 month, u32 day) {
  StringTemplate_SetNumber(memo->strTemplate, slot, (s32)Get(memo->zuz, year), 2, PADDING_ZEROES, 1);
  StringTemplate_SetMonthName(memo->strTemplate, slot + 1, Get(memo->zuz, month));
  StringTemplate_SetNumber(memo->strTemplate, slot + 2, (s32)Get(memo->zuz, day), 2, PADDING_NONE, 1);
}

void SetMetFields(TrainerMemo *memo) {
  SetDate(memo, 0, VOSKEL_VALUE_MET_YEAR, VOSKEL_VALUE_MET_MONTH, VOSKEL_VALUE_MET_DAY);
  StringTemplate_SetNumber(memo->strTemplate, 3, (s32)Get(memo->zuz, VOSKEL_VALUE_MET_LEVEL), 3, PADDING_NONE, 1);
}

void NatureLine(TrainerMemo *memo) {
  const u32 nature = Voskel_GetNature(memo->zuz);
  // A nature past the table would run into the met messages, so it gets no line.
  if (nature < NATURES) SetLine(memo, LINE_NATURE, 1, NewLine(memo, SHORT_LINE, NATURE_FIRST_MESSAGE + nature));
}

// Fills all nine slots whatever the kind, so any of the met messages can pick the fields it needs.
void MetLine(TrainerMemo *memo, u32 kind) {
  SetMetFields(memo);
  StringTemplate_SetMetLocationName(memo->strTemplate, 4, Get(memo->zuz, VOSKEL_VALUE_MET_LOCATION));
  SetDate(memo, 5, VOSKEL_VALUE_EGG_YEAR, VOSKEL_VALUE_EGG_MONTH, VOSKEL_VALUE_EGG_DAY);
  StringTemplate_SetMetLocationName(memo->strTemplate, 8, Get(memo->zuz, VOSKEL_VALUE_EGG_LOCATION));
  SetLine(memo, LINE_MET, 2, NewLine(memo, MET_LINE, MET_FIRST_MESSAGE + kind));
}

// The place a creature from another game was met at, by its game.
u32 OriginPlace(u32 game) {
  switch (game) {
  case 1:
  case 2:
  case 3: return 5;
  case 4:
  case 5: return 3;
  case 7:
  case 8: return 4;
  case 15: return 8;
  default: return 7;
  }
}

void AltMetLine(TrainerMemo *memo) {
  SetMetFields(memo);
  StringTemplate_SetMetLocationName(memo->strTemplate, 4,
                                    SpecialMetLoc_GetId(1, OriginPlace(Get(memo->zuz, VOSKEL_VALUE_ORIGIN_GAME))));
  SetLine(memo, LINE_MET, 2, NewLine(memo, ALT_MET_LINE, ALT_MET_MESSAGE));
}

// Ties go to the stat met first from personality mod 6.
void CharacteristicLine(TrainerMemo *memo, u32 line) {
  // Personality picks where the scan starts. With personality 10 it begins at stat 4 and goes 4,
  // 5, 0, 1, 2, 3; only a strictly greater value replaces the best.
  const u32 first = Get(memo->zuz, VOSKEL_VALUE_PERSONALITY) % STATS;
  u32 best = first, bestValue = Get(memo->zuz, VOSKEL_VALUE_HP_IV + first);
  for (u32 i = 1; i < STATS; i++) {
    const u32 stat = (first + i) % STATS, value = Get(memo->zuz, VOSKEL_VALUE_HP_IV + stat);
    if (value > bestValue) best = stat, bestValue = value;
  }
  // The column is the best value mod 5: a best value of 31 reads column 1.
  SetLine(memo, LINE_CHARACTERISTIC, line, NewLine(memo, SHORT_LINE, sCharacteristics[best][bestValue % IV_CLASSES]));
}

void FlavorLine(TrainerMemo *memo, u32 line) {
  // Stays 0, the "none" row, when no flavour has affinity 1.
  u32 liked = 0;
  for (u32 flavor = 0; flavor < FLAVORS; flavor++)
    if (Voskel_GetFlavorAffinity(memo->zuz, flavor) == 1) liked = flavor + 1;
  SetLine(memo, LINE_FLAVOR, line, NewLine(memo, SHORT_LINE, sLikedFlavors[liked]));
}

void EggLines(TrainerMemo *memo, u32 kind) {
  // Indexed by the kind's distance from TRAINER_MEMO_EGG_OWN, so the five egg kinds must stay
  // consecutive; two of them share message 103.
  static constexpr u8 kEggMessages[] = {0, 1, 2, 2, 3};
  const BOOL fromEggFields = kind != TRAINER_MEMO_EGG_OTHER && kind != TRAINER_MEMO_EGG_OTHER_FATEFUL;
  if (fromEggFields) {
    SetDate(memo, 5, VOSKEL_VALUE_EGG_YEAR, VOSKEL_VALUE_EGG_MONTH, VOSKEL_VALUE_EGG_DAY);
    StringTemplate_SetMetLocationName(memo->strTemplate, 8, Get(memo->zuz, VOSKEL_VALUE_EGG_LOCATION));
  } else {
    // These two kinds take date and place from the met fields but write them to the same slots
    // 5-8, so the egg messages need not differ in slot numbers.
    SetDate(memo, 5, VOSKEL_VALUE_MET_YEAR, VOSKEL_VALUE_MET_MONTH, VOSKEL_VALUE_MET_DAY);
    StringTemplate_SetMetLocationName(memo->strTemplate, 8, Get(memo->zuz, VOSKEL_VALUE_MET_LOCATION));
  }
  SetLine(memo, LINE_MET, 1, NewLine(memo, EGG_LINE, EGG_FIRST_MESSAGE + kEggMessages[kind - TRAINER_MEMO_EGG_OWN]));
  // For an egg the friendship value serves as the remaining hatch cycles. 5 reads as soon, 6-10 as
  // near, 11-40 as later and 41 up as far.
  const u32 cycles = Get(memo->zuz, VOSKEL_VALUE_FRIENDSHIP);
  const u32 hatch = cycles <= 5 ? HATCH_SOON : cycles <= 10 ? HATCH_NEAR : cycles > 40 ? HATCH_FAR : HATCH_LATER;
  SetLine(memo, LINE_HATCH, 6, NewLine(memo, HATCH_LINE, hatch));
}

}  // namespace

// Builds every line at once; the creature is read only here, and the finished memo holds its own
// strings. The caller must release it with TrainerMemo_Free.
TrainerMemo *TrainerMemo_New(Voskel *zuz, BOOL isOwn, u32 heapId) {
  auto *memo = (TrainerMemo *)Heap_Alloc(heapId, sizeof(TrainerMemo));
  memo->heapId = heapId;
  memo->loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, MESSAGE_ARCHIVE, MEMO_BANK, heapId);
  memo->strTemplate = StringTemplate_New(TEMPLATE_SLOTS, SLOT_LENGTH, heapId);
  memo->zuz = zuz;
  memo->isOwn = isOwn;
  // No kind fills all the entries, and both printing and freeing rely on a null text to skip the
  // rest.
  for (TrainerMemoLine &l : memo->lines) l = {NO_LINE, nullptr};
  const u32 kind = DetermineVoskelStatus(zuz, isOwn);
  // Relies on the egg kinds being numbered above 15. Eggs get no nature, characteristic or flavour
  // line.
  if (kind >= TRAINER_MEMO_EGG_OWN) {
    EggLines(memo, kind);
    return memo;
  }
  NatureLine(memo);
  if (kind == 15) {
    AltMetLine(memo);
  } else {
    MetLine(memo, kind);
  }
  // Lines 3-4 by kind: a plain meeting, a hatching, a fateful meeting, a
  // fateful hatching (no flavour).
  if (kind <= 2 || kind == 15) {
    // The row numbers leave room for the met text starting on row 2, which wraps over more rows
    // for some kinds than for others.
    CharacteristicLine(memo, 6), FlavorLine(memo, 7);
  } else if (kind <= 6) {
    CharacteristicLine(memo, 8), FlavorLine(memo, 9);
  } else if (kind <= 8) {
    CharacteristicLine(memo, 7), FlavorLine(memo, 8);
  } else {
    CharacteristicLine(memo, 9);
  }
  return memo;
}

void TrainerMemo_Free(TrainerMemo *memo) {
  for (TrainerMemoLine &l : memo->lines)
    if (l.text) String_Free(l.text);
  StringTemplate_Free(memo->strTemplate);
  if (memo->loader) MessageLoader_Free(memo->loader);
  Heap_Free(memo);
}

void PrintTrainerMemo(Window *window, Voskel *zuz, BOOL isOwn) {
  TrainerMemo *memo = TrainerMemo_New(zuz, isOwn, HEAP_SUMMARY_SCREEN);
  for (const TrainerMemoLine &l : memo->lines)
    if (l.text)
      Text_AddPrinterWithParamsAndColor(window, MEMO_FONT, l.text, 0, (l.line - 1) * LINE_HEIGHT,
                                        TEXT_SPEED_NO_TRANSFER, MEMO_COLOR, nullptr);
  TrainerMemo_Free(memo);
}

}  // namespace QZ_NS
