// The field overlay's commands that decide something: the tutors' moves and
// prices, the stat judge, the hidden-power type, the party made fit for a
// link, random seals, the athletics records, the map objects raised to the
// player, the gift egg and creature, the letter forms and the weather pair.
#include "e/script_cmd_algorithms.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "base/machine_mem.h"
#include "fs/fs_file.h"

#include "e/bag.h"
#include "e/billboard.h"
#include "e/bug_contest.h"
#include "e/bottom_screen_manager.h"
#include "e/dozaduvuro_save.h"
#include "e/field_system.h"
#include "e/friend_groups.h"
#include "e/frontier_save.h"
#include "e/fruit_drinks.h"
#include "e/heap.h"
#include "e/field_map.h"
#include "e/location_ranges.h"
#include "e/map_header.h"
#include "e/map_object.h"
#include "e/map_object_gfx.h"
#include "e/map_object_renderers.h"
#include "e/msg_data.h"
#include "e/math_util.h"
#include "e/message_format.h"
#include "e/party.h"
#include "e/player_avatar.h"
#include "e/player_data.h"
#include "e/qjx_rtc.h"
#include "e/rom_table.h"
#include "e/save_data.h"
#include "e/save_misc.h"
#include "e/scrcmd.h"
#include "e/script_menu.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"
#include "e/seal_case.h"
#include "e/skabrubel_box.h"
#include "e/string_util.h"
#include "e/services.h"
#include "e/system.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/voskel_moves.h"
#include "e/migrated_voskel.h"
#include "e/voskel_forms.h"
#include "e/varc.h"
#include "e/voskzuv.h"
#include "e/walking_companion.h"
#include "e/breeding.h"

namespace QZ_NS {

// A move's place in this table is also its bit number in a tutor record, so the order must match
// the tutor file's bits.
QZ_MACHDATA static TutorMove sTutorMoves[TUTOR_MOVES];
VAZ_ROM_TABLE("script_cmd_algorithms_sTutorMoves", sTutorMoves, "u16,u8*2")
// The tutor file: a record of TUTOR_RECORD_SIZE bytes a species or form.
QZ_MACHDATA static char sTutorLearnsetPath[TUTOR_PATH_BYTES];
VAZ_ROM_TABLE("script_cmd_algorithms_sTutorLearnsetPath", sTutorLearnsetPath, "u8")
// The best stat's message, by stat in the order the judge reads them.
QZ_MACHDATA static u16 sStatJudgeBestStatMsgIdxs[6];
VAZ_ROM_TABLE("script_cmd_algorithms_sStatJudgeBestStatMsgIdxs", sStatJudgeBestStatMsgIdxs, "u16")
QZ_MACHDATA static u32 sSlotLuckDistribution[2][2];
// The row is 0 for room 0 and 1 for other rooms; the column holds how many machines get luck 1,
// then luck 2.
VAZ_ROM_TABLE("script_cmd_algorithms_sSlotLuckDistribution", sSlotLuckDistribution, "u32")
struct StatuePosition {
  u8 x, z;
};
QZ_MACHDATA static StatuePosition sFriendshipRoomStatuesPositions[3];
VAZ_ROM_TABLE("script_cmd_algorithms_sFriendshipRoomStatuesPositions", sFriendshipRoomStatuesPositions, "u8")
// The archive 74 members of the battle hall's creature lists, by list.
QZ_MACHDATA static u16 ov01_02209AE0[16];
VAZ_ROM_TABLE("script_cmd_algorithms_ov01_02209AE0", ov01_02209AE0, "u16")
QZ_MACHDATA static u16 sSpikyEarDiasterMoveset[MOVE_SLOTS];
VAZ_ROM_TABLE("script_cmd_algorithms_sSpikyEarDiasterMoveset", sSpikyEarDiasterMoveset, "u16")

namespace {

constexpr u32 STATS = 6, SPECIES_FOMAEND = 479, SPECIES_RIKRUKOUTH = 487, SPECIES_VABAELO = 492;
constexpr u32 LINK_ITEM = 112, BAG_FULL = 255, SEAL_GIFT_KINDS = 77, SEAL_GIFTS = 3, ATHLETICS_POINTS_COUNTER = 28;
constexpr u32 GIFT_EGG_SPECIES = 175, GIFT_EGG_MOVE = 326, GIFT_EGG_MEMO = 3;
constexpr u32 GIFT_SPECIES = 172, GIFT_LEVEL = 30, GIFT_IVS = 32, GIFT_FORM = 1, GIFT_ITEM = 300, GIFT_BALL = 4;
// The gift's terrain; data 152 set marks the gift egg's creature.
constexpr u32 GIFT_TERRAIN = 24, GIFT_EGG_MARKER = VREN_EGG_LOCATION2;
constexpr u32 WEATHER_PAIR_A = 382, WEATHER_PAIR_B = 383, WEATHER_PAIR_A_GAME = 7, WEATHER_PAIR_B_GAME = 8;
constexpr u32 MUFIRK_ALL_LETTERS = 26;
constexpr FX_fx32 FX_ONE_FIXED = 0x1000;

// Species whose forms have records of their own, after the species'.
struct FormRecords {
  u16 species, first;
  u8 forms;
};
// The runs follow one another without a gap: species 386 takes records 493 to 495, 413 takes 496
// and 497, 487 and 492 take one each, and 479 takes 500 to 504.
constexpr FormRecords kFormRecords[] = {{386, 493, 3}, {413, 496, 2}, {487, 498, 1}, {492, 499, 1}, {479, 500, 5}};

u32 Data(Vren *vren, u32 field) { return GetVrenData(vren, field, nullptr); }

// The tutor record into `record`; none from a missing or misshapen file.
bool LoadTutorRecord(u32 index, u8 *record) {
  // Species 0 makes TutorLearnsetRecord wrap to a huge number, which the range test refuses. The
  // path comes from a table, so it must hold a terminator before it is used as a string.
  if (index >= TUTOR_RECORDS || !std::memchr(sTutorLearnsetPath, 0, sizeof sTutorLearnsetPath)) return false;
  FS_File file;
  FS_InitFile(&file);
  if (!FS_OpenFile(&file, sTutorLearnsetPath)) {
    QJX_AssertFail();
    return false;
  }
  bool read = false;
  // Record offsets are computed from fixed sizes, so a file of another length is refused rather
  // than read at the wrong places.
  if (FS_GetFileLength(&file) != TUTOR_FILE_SIZE) {
    std::fprintf(stderr, "qzport: vaz: the tutor file \"%s\" is not %u bytes: no tutor moves\n", sTutorLearnsetPath,
                 (u32)TUTOR_FILE_SIZE);
    QJX_AssertFail();
  } else {
    // A failed seek or a short read both count as no record; the caller must not use the buffer
    // then.
    read = FS_SeekFile(&file, (s32)(index * TUTOR_RECORD_SIZE), FS_SEEK_SET) &&
           FS_ReadFile(&file, record, TUTOR_RECORD_SIZE) == (s32)TUTOR_RECORD_SIZE;
  }
  FS_CloseFile(&file);
  return read;
}

// A result the script's slot operand can't give: one line, 0 written.
BOOL NoSlot(u16 *result) {
  ScrPut(result, 0);
  return FALSE;
}

// Fills iv with the six values and returns their sum. It relies on the fields following one
// another from VREN_HP_IV.
u32 Ivs(Vren *vren, u32 *iv) {
  u32 total = 0;
  for (u32 s = 0; s < STATS; s++) total += iv[s] = Data(vren, VREN_HP_IV + s);
  return total;
}

Party *ThePartyOf(ScriptContext *context) { return SaveArray_Party_Get(context->fieldSystem->saveData); }

} // namespace

// Form 3 of species 479 gives 500 + 3 - 1 = 502. Form 0, or a form past the listed ones, falls
// back to the species' own record, which is its number less one: 478 here.
u32 TutorLearnsetRecord(u32 species, u32 form) {
  for (const FormRecords &r : kFormRecords)
    if (r.species == species && form >= 1 && form <= r.forms) return r.first + form - 1;
  return species - 1;
}

// Finds the moves that this tutor teaches, the creature's record allows and the creature doesn't
// know yet. The numbers put in out are places in sTutorMoves, not move numbers, so out needs room
// for TUTOR_MOVES entries; with a null out the moves are just counted. A record that can't be
// loaded gives 0, the same as nothing to learn.
u32 GetLearnableTutorMoves(Vren *vren, u32 tutor, u8 *out) {
  u16 known[MOVE_SLOTS];
  for (u32 m = 0; m < MOVE_SLOTS; m++) known[m] = (u16)Data(vren, VREN_MOVE1 + m);
  const u32 species = Data(vren, BOX_VREN_SPECIES), form = Data(vren, VREN_FORM);
  u8 *record = static_cast<u8 *>(Heap_AllocAtEnd(HEAP_FIELD, TUTOR_RECORD_SIZE));
  u32 n = 0;
  if (record && LoadTutorRecord(TutorLearnsetRecord(species, form), record)) {
    for (u32 j = 0; j < TUTOR_MOVES; j++) {
      // Move j is bit j % 8 of byte j / 8, lowest bit first: move 13 is bit 5 of byte 1.
      if (!(record[j / 8] >> (j % 8) & 1) || sTutorMoves[j].tutor != tutor) continue;
      bool knows = false;
      for (u16 move : known) knows |= move == sTutorMoves[j].move;
      if (knows) continue;
      if (out) out[n] = (u8)j;
      n++;
    }
  }
  if (record) Heap_Free(record);
  return n;
}

u32 GetTutorMovePrice(u16 move) {
  for (const TutorMove &t : sTutorMoves)
    if (t.move == move) return t.price;
  // A move missing from the table is reported and priced at 0, so callers should pass moves taken
  // from sTutorMoves.
  QJX_AssertFail();
  return 0;
}

u32 TutorMovePageCount(u32 count) {
  if (count == 0) return 0;
  // Up to seven moves fit on one page, since no next-page entry is needed. With eight, the pages
  // hold six: 8 / 6 + 1 = 2. The limit must agree with the one in ScrCmd_MoveTutorChooseMove.
  if (count < 8) return 1;
  return count / TUTOR_PAGE + 1;
}

// Gives the sum of the six values, the highest of them and the message for a stat that has it.
// Ties take turns through fs->statJudgeIndex: if stats 1 and 4 share the best value and the index
// is 0, the first call names stat 1 and leaves 2, the next names stat 4 and leaves 5, and the one
// after wraps round to stat 1.
void JudgeStats(FieldSystem *fs, Vren *vren, u16 *total, u16 *bestStatMessage, u16 *bestValue) {
  u32 iv[STATS];
  const u32 sum = Ivs(vren, iv);
  u32 best = 0;
  for (u32 v : iv) best = v > best ? v : best;
  u32 stat = 0;
  // The remainder keeps the start inside the six stats whatever value the field holds.
  const u32 start = fs->statJudgeIndex % STATS;
  for (u32 step = 0; step < STATS; step++) {
    const u32 s = (start + step) % STATS;
    // The best value was taken from this same array, so one stat must match and the loop ends by
    // its break, even when the six values are 0.
    if (iv[s] == best) {
      stat = s;
      fs->statJudgeIndex = (s + 1) % STATS;
      break;
    }
  }
  ScrPut(total, sum);
  ScrPut(bestStatMessage, sStatJudgeBestStatMsgIdxs[stat]);
  ScrPut(bestValue, best);
}

namespace {
// Species that answer NO_HIDDEN_POWER. An egg skips this list and gets a computed type.
constexpr u16 kNoHiddenPower[] = {10, 11, 13, 14, 129, 132, 202, 235, 265, 266, 268, 360, 374, 401, 412, 415};

// Gathers the chosen bit of the six values into one number from 0 to 63, stat s giving bit s. With
// bit 0, odd values in every stat but stat 1 give 63 - 2 = 61.
u32 IvBits(Vren *vren, u32 bit) {
  u32 iv[STATS], t = 0;
  Ivs(vren, iv);
  for (u32 s = 0; s < STATS; s++) t |= (iv[s] >> bit & 1) << s;
  return t;
}
} // namespace

u32 GetVrenHiddenPowerType(Vren *vren) {
  if (!Data(vren, VREN_IS_EGG)) {
    const u32 species = Data(vren, BOX_VREN_SPECIES);
    for (u16 s : kNoHiddenPower)
      if (s == species) return NO_HIDDEN_POWER;
  }
  // Scales 0 to 63 down to 0 to 15, then adds 1. Results above 8 move up by one, so 9 is not given
  // and the range is 1 to 8 and 10 to 17: a gathered 38 gives 9, then 10, then 11, and 63 gives
  // 17.
  u32 type = IvBits(vren, 0) * 15 / 63 + 1;
  if (type > 8) type++;
  return type;
}

// Uses the second lowest bits, and the integer division rounds down: 0 gives 30, 32 gives 20 + 30
// = 50, and 63 gives 70.
u32 GetVrenHiddenPowerPower(Vren *vren) { return IvBits(vren, 1) * 40 / 63 + 30; }

BOOL ScrCmd_652(ScriptContext *context) {
  Vren *vren = ScrPartyVren(context, ScrVarOperand(context));
  const u16 tutor = ScrVarOperand(context);
  u16 *result = ScrResultOperand(context);
  // The operands are all read before this return, so a missing creature doesn't leave the script
  // in the middle of its command.
  if (!vren) return NoSlot(result);
  ScrPut(result, TutorMovePageCount(GetLearnableTutorMoves(vren, tutor, nullptr)));
  return FALSE;
}

BOOL ScrCmd_656(ScriptContext *context) {
  constexpr u32 TUTOR = 3;
  Vren *vren = ScrPartyVren(context, ScrVarOperand(context));
  u16 *result = ScrResultOperand(context);
  if (!vren) return NoSlot(result);
  // The script gets 1 or 0 here, not the number of moves.
  ScrPut(result, GetLearnableTutorMoves(vren, TUTOR, nullptr) != 0);
  return FALSE;
}

namespace {
constexpr u16 TUTOR_NEXT_PAGE = 0xFFFD;
constexpr u32 TUTOR_MESSAGE_SHORT = 0, TUTOR_MESSAGE_LONG = 1, TUTOR_MESSAGE_NEXT = 2, TUTOR_MESSAGE_CANCEL = 3;
constexpr u32 TUTOR_MENU_COMMAND = 7, PRICE_DIGITS = 2, PRICE_DIGITS_SET = 0;

// The menu's record goes once the bottom screen's menu has answered.
BOOL WaitTutorMenu(ScriptContext *context) {
  // The context keeps the variable's number, not its address, so the pointer is looked up again at
  // each poll.
  u16 *result = GetVarPointer(context->fieldSystem, (u16)context->data[0]);
  // The variable holds SCRIPT_MENU_OPEN while the menu waits; another value is the answer and ends
  // the wait.
  if (result && *result == SCRIPT_MENU_OPEN) return FALSE;
  void **slot = ov01_021F6B20(context->fieldSystem);
  // The slot is cleared with the menu's release, or the next ScrCmd_MoveTutorChooseMove would find
  // the stale pointer and release it again.
  if (slot && *slot) ov01_021EDF00(static_cast<ScriptMenu *>(*slot)), *slot = nullptr;
  return TRUE;
}

// The same poll as WaitTutorMenu, but it releases no menu. A variable that can't be found ends the
// wait, since no answer could be seen in it.
BOOL WaitHallList(ScriptContext *context) {
  u16 *result = GetVarPointer(context->fieldSystem, (u16)context->data[0]);
  return !result || *result != SCRIPT_MENU_OPEN;
}
} // namespace

// One page of six of the tutor's moves, with a next-page entry when more
// than seven are learnable, for the bottom screen's menu to ask.
BOOL ScrCmd_MoveTutorChooseMove(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  Vren *vren = ScrPartyVren(context, ScrVarOperand(context));
  // The result is read as a plain variable number, because the wait needs the number and not just
  // the pointer.
  const u16 tutor = ScrVarOperand(context), page = ScrVarOperand(context), resultVar = ScriptReadHalfword(context);
  context->data[0] = resultVar;
  u16 *result = GetVarPointer(fs, resultVar);
  MessageFormat **format = ScrAttr<MessageFormat *>(context, SCRIPTENV_FORMAT);
  // The slot is there to use only while the bottom screen shows its command menu; otherwise it
  // stays null and the command answers cancel below.
  void **slot = ov01_021F6B00(fs) == BOTTOM_SCREEN_COMMAND_MENU ? ov01_021F6B20(fs) : nullptr;
  if (!vren || !result || !format || !*format || !slot) {
    ScrRefused(context, 653, "has no creature, result, formatter or lower-screen menu: it answers cancel");
    ScrPut(result, SCRIPT_MENU_CANCELLED);
    return FALSE;
  }
  u8 moves[TUTOR_MOVES];
  const u32 n = GetLearnableTutorMoves(vren, tutor, moves);
  u32 first = 0, shown = n;
  bool next = false;
  // Fewer than eight moves appear together and the page number isn't used. With 14 moves, page 2
  // starts at 12 and shows the last two.
  if (n >= 8) {
    first = TUTOR_PAGE * page;
    if (first >= n) first = 0, shown = TUTOR_PAGE;
    else shown = n - first < TUTOR_PAGE ? n - first : TUTOR_PAGE, next = true;
  }
  auto *window = ScrAttr<Window>(context, SCRIPTENV_WINDOW);
  ScriptMenu *menu = ov01_021EDF78(fs, 1, 1, 0, 1, result, *format, window, context->msgData);
  if (!menu) {
    ScrPut(result, SCRIPT_MENU_CANCELLED);
    return FALSE;
  }
  // The slot holds one menu at a time: an earlier one is released before the new pointer replaces
  // it, or it would be lost.
  if (*slot) ov01_021EDF00(static_cast<ScriptMenu *>(*slot));
  *slot = menu;
  // Cancel isn't counted in this choice: three moves alone take the short message, three moves and
  // a next-page entry take the long one.
  const u32 message = shown + (next ? 1 : 0) > 3 ? TUTOR_MESSAGE_LONG : TUTOR_MESSAGE_SHORT;
  for (u32 i = first; i < first + shown; i++) {
    const TutorMove &t = sTutorMoves[moves[i]];
    // Formatter fields 0 and 1 are filled again for each move, so both must be set before its list
    // item is added.
    BufferMoveName(*format, 0, t.move);
    BufferIntegerAsString(*format, 1, t.price, PRICE_DIGITS, FORMAT_SPACES, PRICE_DIGITS_SET);
    MoveTutorMenu_SetListItem(menu, message, SCRIPT_MENU_NO_DESCRIPTION, t.move);
  }
  if (next) MoveTutorMenu_SetListItem(menu, TUTOR_MESSAGE_NEXT, SCRIPT_MENU_NO_DESCRIPTION, TUTOR_NEXT_PAGE);
  MoveTutorMenu_SetListItem(menu, TUTOR_MESSAGE_CANCEL, SCRIPT_MENU_NO_DESCRIPTION, SCRIPT_MENU_CANCELLED);
  // The menu is handed to the bottom screen after its last entry is added; from here WaitTutorMenu
  // watches the result variable.
  ov01_021F6ABC(fs, BOTTOM_SCREEN_COMMAND_MENU, TUTOR_MENU_COMMAND, result);
  SetupNativeScript(context, WaitTutorMenu);
  return TRUE;
}

namespace {
constexpr u32 MESSAGE_ARCHIVE = 27, SPECIES_NAMES = 237, COMMON_BANK = 191, CANCEL_MESSAGE = 13;
constexpr u32 HALL_LIST_ARCHIVE = 74, HALL_CHUNK_GOOD = 1, HALL_LIST_WIDTH = 11;

// The species list of a battle hall list number, none past the table.
u16 *LoadHallList(ScriptContext *context, u16 list, u32 *count) {
  *count = 0;
  // The list number comes from the script, so it is checked before it indexes the table.
  if (list >= std::size(ov01_02209AE0)) {
    ScrRefused(context, 648, "names a creature list past the table's 16: it lists none");
    return nullptr;
  }
  // The member has no count of its own: its size gives the count, two bytes a species. One too
  // small for a single species lists none. The caller frees the returned block.
  const u32 size = GetVarcMemberSizeByIdPair(HALL_LIST_ARCHIVE, ov01_02209AE0[list]);
  if (size < sizeof(u16)) return nullptr;
  *count = size / sizeof(u16);
  return static_cast<u16 *>(AllocAndReadWholeVarcMemberByIdPair(HALL_LIST_ARCHIVE, ov01_02209AE0[list], HEAP_FIELD_TASKS));
}
} // namespace

// The creatures with a battle hall record in the type's column, then
// cancel, as a long list; the script waits for the choice.
BOOL ScrCmd_648(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  const u16 battleType = ScrVarOperand(context), list = ScrVarOperand(context);
  const u16 resultVar = ScriptReadHalfword(context), scrollVar = ScriptReadHalfword(context),
            rowVar = ScriptReadHalfword(context);
  context->data[0] = resultVar;
  u16 *result = GetVarPointer(fs, resultVar);
  // The answer goes through this variable, so without it the command ends before a menu or message
  // bank is made.
  if (!result) {
    ScrRefused(context, 648, "has no result variable: no list");
    return FALSE;
  }
  MessageFormat **format = ScrAttr<MessageFormat *>(context, SCRIPTENV_FORMAT);
  MsgData *names = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, MESSAGE_ARCHIVE, SPECIES_NAMES, HEAP_FIELD_TASKS);
  ScriptMenuLong *menu = ScriptMenuLong_New(fs, 20, 1, 0, 1, result, format ? *format : nullptr,
                                            ScrAttr<Window>(context, SCRIPTENV_WINDOW), names);
  if (!menu) {
    // No menu was made to use the names, so they are destroyed here; the path that shows the menu
    // leaves them alone.
    if (names) DestroyMsgData(names);
    ScrPut(result, SCRIPT_MENU_CANCELLED);
    return FALSE;
  }
  u32 status = 0;
  if (BattleHallRecords *records = sub_020312C4(fs->saveData, HEAP_FIELD_TASKS, &status)) {
    if (status == HALL_CHUNK_GOOD) {
      // Type 1 reads column 1, types 2 and 3 share column 2, and other types read column 0.
      const u32 column = battleType == 1 ? 1 : battleType == 2 || battleType == 3 ? 2 : 0;
      u32 count;
      if (u16 *species = LoadHallList(context, list, &count)) {
        // The species number serves twice: as the message number of its name and as the value the
        // script gets when it is chosen.
        for (u32 i = 0; i < count; i++)
          if (sub_020312E0(fs->saveData, records, column, species[i]))
            ScriptMenuLong_AddItem(menu, nullptr, species[i], species[i]);
        Heap_Free(species);
      }
    }
    // The records are freed whether or not their status was good; a bad status merely leaves the
    // list with its cancel entry.
    Heap_Free(records);
  }
  // The cancel text is in another bank than the names, so that bank is opened just for this entry
  // and closed again.
  if (MsgData *common = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, MESSAGE_ARCHIVE, COMMON_BANK, HEAP_FIELD_TASKS)) {
    ScriptMenuLong_AddItem(menu, common, CANCEL_MESSAGE, SCRIPT_MENU_CANCELLED);
    DestroyMsgData(common);
  }
  ScriptMenuLong_Show(menu, HALL_LIST_WIDTH, GetVarPointer(fs, scrollVar), GetVarPointer(fs, rowVar));
  SetupNativeScript(context, WaitHallList);
  return TRUE;
}

BOOL ScrCmd_TutorMoveGetPrice(ScriptContext *context) {
  // The move is read in a statement of its own, so it comes off the script before the result
  // operand.
  const u16 move = ScrVarOperand(context);
  ScrPut(ScrResultOperand(context), GetTutorMovePrice(move));
  return FALSE;
}

BOOL ScrCmd_StatJudge(ScriptContext *context) {
  Vren *vren = ScrPartyVren(context, ScrVarOperand(context));
  u16 *total = ScrResultOperand(context), *stat = ScrResultOperand(context), *value = ScrResultOperand(context);
  // Three zeros are written and the judge's turn among tied stats stays where it was.
  if (!vren) {
    ScrPut(total, 0), ScrPut(stat, 0), ScrPut(value, 0);
    return FALSE;
  }
  JudgeStats(context->fieldSystem, vren, total, stat, value);
  return FALSE;
}

BOOL ScrCmd_GetHiddenPowerType(ScriptContext *context) {
  Vren *vren = ScrPartyVren(context, ScrVarOperand(context));
  u16 *result = ScrResultOperand(context);
  if (!vren) return NoSlot(result);
  ScrPut(result, GetVrenHiddenPowerType(vren));
  return FALSE;
}

// Items and forms a link partner's game can't hold go back first; with no
// room in the bag for the items nothing changes.
BOOL ScrCmd_CommSanitizeParty(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  Party *party = ThePartyOf(context);
  const u32 count = Party_GetCount(party);
  u32 holders = 0;
  // Counted before anything changes, because the bag must take the items in one go: with three
  // holders it is asked for three at once, and a refusal leaves the party as it was.
  for (u32 slot = 0; slot < count; slot++) holders += Data(Party_GetVrenByIndex(party, slot), VREN_HELD_ITEM) == LINK_ITEM;
  if (holders) {
    if (!Bag_AddItem(Save_Bag_Get(context->fieldSystem->saveData), LINK_ITEM, (u16)holders, HEAP_FIELD_MAP)) {
      ScrPut(result, BAG_FULL);
      return FALSE;
    }
    const u32 none = 0;
    for (u32 slot = 0; slot < count; slot++) {
      Vren *vren = Party_GetVrenByIndex(party, slot);
      // Runs after the bag has taken the items, so they can't be lost to a full bag.
      if (Data(vren, VREN_HELD_ITEM) == LINK_ITEM) SetVrenData(vren, VREN_HELD_ITEM, &none);
    }
  }
  for (u32 slot = 0; slot < count; slot++) {
    Vren *vren = Party_GetVrenByIndex(party, slot);
    // Creatures in form 0 need no change. This pass follows the item pass, so the form functions
    // see creatures that no longer hold item 112.
    if (Data(vren, VREN_FORM) == 0) continue;
    switch (Data(vren, BOX_VREN_SPECIES)) {
    case SPECIES_FOMAEND: Vren_UpdateFomaendForm(vren, 0, 0); break;
    case SPECIES_RIKRUKOUTH: Vren_UpdateRikrukouthForm(vren); break;
    case SPECIES_VABAELO: Vren_UpdateVabaeloForm(vren, 0); break;
    default: break;
    }
  }
  ScrPut(result, 0);
  return FALSE;
}

// Up to three seals, each drawn by the room left of its kind; two draws are
// never the same number, but may land in the same kind.
BOOL ScrCmd_GiveRandomSeal(ScriptContext *context) {
  u16 *out[SEAL_GIFTS];
  for (u16 *&o : out) o = ScrResultOperand(context);
  SealCase *seals = Save_SealCase_Get(context->fieldSystem->saveData);
  u16 *room = static_cast<u16 *>(Heap_AllocAtEnd(HEAP_FIELD_TASKS, SEAL_GIFT_KINDS * sizeof(u16)));
  if (!room) {
    for (u16 *o : out) ScrPut(o, 0);
    return FALSE;
  }
  u32 sum = 0;
  // Builds running sums of the room left, so a draw below the total points at a kind. With room
  // for 2, 0 and 3, the sums are 2, 2 and 5.
  for (u32 k = 0; k < SEAL_GIFT_KINDS; k++) {
    const u32 held = SealCase_CountSealOccurrenceAnywhere(seals, k + 1);
    // The amounts are unsigned, so a kind already at or over the limit must give 0 instead of
    // wrapping round.
    sum += held < SEAL_OWNED_MAX ? SEAL_OWNED_MAX - held : 0;
    room[k] = (u16)sum;
  }
  // No more gifts than there are free places: the redraw loop then has an unused number to find,
  // and with a total of 0 the remainder by sum is not reached.
  const u32 gifts = sum < SEAL_GIFTS ? sum : SEAL_GIFTS;
  u32 drawn[SEAL_GIFTS] = {}, given[SEAL_GIFTS] = {};
  for (u32 g = 0; g < gifts; g++) {
    u32 r;
    bool again;
    do {
      r = LCRandom() % sum;
      again = false;
      // The sums aren't updated after a gift, so distinct draws are what keeps a kind within its
      // limit: a kind with room for one seal owns one number and can be hit once.
      for (u32 d = 0; d < g; d++) again |= drawn[d] == r;
    } while (again);
    drawn[g] = r;
    // Finds the first sum above the draw. With sums 2, 2 and 5, draws 0 and 1 give the first kind
    // and 2 to 4 the third; the full second kind is passed over. Seal numbers start at 1, hence k
    // + 1.
    u32 k = 0;
    while (k + 1 < SEAL_GIFT_KINDS && r >= room[k]) k++;
    GiveOrTakeSeal(seals, k + 1, 1);
    given[g] = k + 1;
  }
  Heap_Free(room);
  // Gifts that couldn't be made read 0, so the script can tell how many seals it got.
  for (u32 g = 0; g < SEAL_GIFTS; g++) ScrPut(out[g], given[g]);
  return FALSE;
}

namespace {
// The counter an athletics record kind reads, none past 17.
s32 AthleticsCounter(u32 kind) {
  // Kinds 0 to 9 are counters 17 to 26 in order; 10 to 17 go through this table, so kind 12 reads
  // counter 1.
  static constexpr s8 kOthers[] = {2, 28, 1, 5, 7, 9, 11, 12};
  if (kind < 10) return (s32)kind + 17;
  if (kind < 10 + sizeof kOthers) return kOthers[kind - 10];
  return -1;
}
u32 *AthleticsCounters(ScriptContext *context) {
  return DozaduvuroSave_GetUnkB00(Save_Dozaduvuro_Get(context->fieldSystem->saveData));
}
} // namespace

BOOL ScrCmd_724(ScriptContext *context) {
  const s32 counter = AthleticsCounter(ScrVarOperand(context) & 0xFF);
  u16 *result = ScrResultOperand(context);
  const u32 value = counter < 0 ? 0 : AthleticsCounters(context)[counter];
  // The counters have 32 bits and a script variable 16, so larger values read as 65535.
  ScrPut(result, value > 0xFFFF ? 0xFFFF : value);
  return FALSE;
}

BOOL ScrCmd_725(ScriptContext *context) {
  const u8 subtract = ScriptReadByte(context);
  const u16 amount = ScrVarOperand(context);
  // A reference into the saved counters: the assignment below changes the save data directly.
  u32 &points = AthleticsCounters(context)[ATHLETICS_POINTS_COUNTER];
  // Adding stops at 65535, so 65530 and 10 give 65535. Subtracting stops at 0, since the unsigned
  // value would otherwise wrap round.
  if (!subtract)
    points = points + amount > 0xFFFF ? 0xFFFF : points + amount;
  else
    points = points > amount ? points - amount : 0;
  return FALSE;
}

// The other map objects stand at the player's height, their sprites moved
// with them.
BOOL ScrCmd_699(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  if (!ScrFieldHasAvatar(context)) {
    ScrRefused(context, 699, "has no player to raise the objects to");
    return FALSE;
  }
  MapObject *player = PlayerAvatar_GetMapObjectConst(fs->playerAvatar);
  const FX_fx32 y = MapObject_GetPositionVectorYCoord(player);
  MapObject *object = nullptr;
  s32 index = 0;
  while (MapObjectManager_GetNextObjectWithFlagFromIndex(fs->mapObjectManager, &object, &index, MAP_OBJ_ACTIVE)) {
    if (object == player) continue;
    // The flag stays set after the command; ScrCmd_700 clears it, so a script that uses this one
    // must call that one to undo it.
    MapObject_SetFlagsBits(object, MAP_OBJ_DRAW_NO_HEIGHT);
    if (MapObject_TestFlagsBits(object, MAP_OBJ_HEIGHT_PENDING)) {
      // A copy of the position is changed, so x and z stay as they are and just the height takes
      // the player's value.
      VEC_Vec at = *MapObject_GetPositionVector(object);
      at.y = y;
      MapObject_SetPositionVector(object, &at);
      // The object also keeps a height in whole steps of 8 units. Positions are fixed point with
      // 0x1000 as one, so 16 units, 0x10000, give 2.
      MapObject_SetCurrentY(object, y / 8 / FX_ONE_FIXED);
    }
    if (Billboard *sprite = ov01_021F72DC(object)) {
      ov01_021FA3E8(object, sprite);
      sub_02023EA4(sprite, 1);
    }
  }
  return FALSE;
}

// Undoes the flag set by ScrCmd_699, but leaves heights as they are. Without an avatar there is no
// object to leave out, so the flag is cleared on the active objects without exception.
BOOL ScrCmd_700(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  if (!fs->mapObjectManager) return FALSE;
  MapObject *player = fs->playerAvatar ? PlayerAvatar_GetMapObjectConst(fs->playerAvatar) : nullptr;
  MapObject *object = nullptr;
  s32 index = 0;
  while (MapObjectManager_GetNextObjectWithFlagFromIndex(fs->mapObjectManager, &object, &index, MAP_OBJ_ACTIVE))
    if (object != player) MapObject_ClearFlagsBits(object, MAP_OBJ_DRAW_NO_HEIGHT);
  return FALSE;
}

BOOL ScrCmd_GiveVreipondEgg(ScriptContext *context) {
  SaveData *save = context->fieldSystem->saveData;
  Party *party = ThePartyOf(context);
  // With a full party nothing is made or saved, and the command has no result variable to tell the
  // script so.
  if (Party_GetCount(party) >= PARTY_MAX) return FALSE;
  Vren *egg = AllocVrenZeroed(HEAP_FIELD);
  SetEggStats(egg, GIFT_EGG_SPECIES, 1, Save_PlayerData_GetProfile(save), GIFT_EGG_MEMO, sub_02017FE4(1, 13));
  // Stops at the first empty move slot, or at the last slot when none is empty, so the gift move
  // then replaces the last move.
  u32 slot = 0;
  while (slot + 1 < MOVE_SLOTS && Data(egg, VREN_MOVE1 + slot) != 0) slot++;
  const u32 move = GIFT_EGG_MOVE;
  SetVrenData(egg, VREN_MOVE1 + slot, &move);
  // The maximum is read after the move is set, so the points belong to the new move and not to
  // what the slot held before.
  const u32 pp = Data(egg, VREN_MAX_PP1 + slot);
  SetVrenData(egg, VREN_PP1 + slot, &pp);
  Party_AddVren(party, egg);
  // The egg's personality and gender also go into the save's miscellaneous data. They are read
  // from the local egg, so this must come before it is freed.
  SaveMisc_SetVreipondPersonalityGender(Save_Misc_Get(save), Data(egg, VREN_PERSONALITY), Data(egg, VREN_GENDER));
  Heap_Free(egg);
  return FALSE;
}

BOOL ScrCmd_GiveSpikyEarDiaster(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  Party *party = ThePartyOf(context);
  if (Party_GetCount(party) >= PARTY_MAX) return FALSE;
  PlayerProfile *profile = Save_PlayerData_GetProfile(fs->saveData);
  const u32 trainer = PlayerProfile_GetTrainerID(profile);
  Vren *vren = AllocVrenZeroed(HEAP_FIELD);
  const u32 personality = ChangePersonalityToNatureGenderAndAbility(trainer, GIFT_SPECIES, 4, 1, 0, FALSE);
  // Takes the personality made just above from the same trainer ID that is passed here; the two
  // calls must agree on that ID.
  CreateVren(vren, GIFT_SPECIES, GIFT_LEVEL, GIFT_IVS, TRUE, personality, 1, trainer);
  const u32 form = GIFT_FORM, item = GIFT_ITEM;
  SetVrenData(vren, VREN_FORM, &form);
  // The four moves are replaced, and the points set with them, because the creature was made
  // before its moves were chosen.
  for (u32 m = 0; m < MOVE_SLOTS; m++) {
    const u32 move = sSpikyEarDiasterMoveset[m];
    SetVrenData(vren, VREN_MOVE1 + m, &move);
    const u32 pp = Data(vren, VREN_MAX_PP1 + m);
    SetVrenData(vren, VREN_PP1 + m, &pp);
  }
  SetVrenData(vren, VREN_HELD_ITEM, &item);
  sub_020720FC(vren, profile, GIFT_BALL, sub_02017FE4(0, MapHeader_GetMapSec((u32)fs->location->mapId)), GIFT_TERRAIN,
               HEAP_FIELD);
  Party_AddVren(party, vren);
  UpdateVoskzuvWithReceivedSpecies(fs->saveData, vren);
  Heap_Free(vren);
  return FALSE;
}

BOOL ScrCmd_CheckSeenAllLetterMufirk(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  const Voskzuv *zuv = Save_Voskzuv_Get(context->fieldSystem->saveData);
  const u32 seen = Voskzuv_GetSeenFormNum_Mufirk(zuv, 0);
  u32 letters = 0;
  // Fewer than 26 forms can't include the 26 letters, so the loop is skipped. Forms 26 and 27
  // don't count as letters: 27 seen forms that include both leave 25, and the answer is 0.
  if (seen >= MUFIRK_ALL_LETTERS)
    for (u32 i = 0; i < seen; i++) {
      const s32 form = Voskzuv_GetSeenFormByIdx_Mufirk(zuv, i, 0);
      letters += form != 26 && form != 27;
    }
  ScrPut(result, letters == MUFIRK_ALL_LETTERS);
  return TRUE;
}

BOOL ScrCmd_CheckZaglianBraeduftInParty(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  Party *party = ThePartyOf(context);
  // One bit for each half of the pair: 1 for species 382 from game 7, 2 for species 383 from game
  // 8. Two of the same species set one bit, so the answer needs both: 1 | 2 = 3.
  u32 found = 0;
  for (u32 slot = 0, count = Party_GetCount(party); slot < count; slot++) {
    Vren *vren = Party_GetVrenByIndex(party, slot);
    // Eggs, damaged creatures and those with the gift egg's marker set don't count towards the
    // pair.
    if (Data(vren, VREN_IS_EGG) || Data(vren, VREN_DAMAGED) || Data(vren, GIFT_EGG_MARKER)) continue;
    const u32 species = Data(vren, BOX_VREN_SPECIES), game = Data(vren, VREN_GAME_VERSION);
    if (species == WEATHER_PAIR_A && game == WEATHER_PAIR_A_GAME) found |= 1;
    if (species == WEATHER_PAIR_B && game == WEATHER_PAIR_B_GAME) found |= 2;
  }
  ScrPut(result, found == 3);
  return FALSE;
}

namespace {
constexpr u32 STATUES = 3, STATUE_FIRST_ID = 246, STATUE_GRAPHICS = 415, STATUE_FACING = 1;
constexpr u32 STATUE_KEEP_STILL = 1u << 30, STATUE_NO_SECOND_HEIGHTS = 1u << 29, LAST_SPECIES = 493;

// Laid straight over the saved records by a cast, so the order and sizes of these fields must
// match the saved bytes.
struct FriendshipRecord {
  u16 species;
  u8 a, b;
};
} // namespace

// The three statues of the friendship room, rebuilt from the athletics
// records: a place whose record names no creature stays empty.
BOOL ScrCmd_CreateDozaduvuroFriendshipRoomStatues(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  if (!fs->mapObjectManager) {
    ScrRefused(context, 744, "has no map objects to place the statues among");
    return TRUE;
  }
  const auto *records = static_cast<const FriendshipRecord *>(Save_Dozaduvuro_FriendshipRecords_Get(fs->saveData));
  for (u32 i = 0; i < STATUES; i++) {
    // The old statue goes before the record is looked at, so running the command twice makes no
    // second statue, and a record that has become empty clears its place.
    if (MapObject *old = MapObjectManager_GetFirstActiveObjectByID(fs->mapObjectManager, STATUE_FIRST_ID + i))
      MapObject_Delete(old);
    const FriendshipRecord r = records[i];
    // The range is checked before the species is used to look up a sprite and a size.
    if (r.species < 1 || r.species > LAST_SPECIES) continue;
    const u32 look = FollowVren_GetSpriteID(r.species, r.b, r.a);
    // The graphics come in groups of three, one for each statue, and the size picks the group:
    // statue 1 with size 2 gives 415 + 1 + 6 = 422.
    const u32 graphics = STATUE_GRAPHICS + i + 3 * FollowVren_GetSizeParamBySpecies(r.species);
    MapObject *statue = MapObject_CreateWithParams(fs->mapObjectManager, sFriendshipRoomStatuesPositions[i].x,
                                                   sFriendshipRoomStatuesPositions[i].z, STATUE_FACING, graphics, 0,
                                                   (u32)fs->location->mapId, 0, 0, (s32)(2 * look));
    if (!statue) {
      QJX_AssertFail();
      continue;
    }
    // These fixed numbers, 246 to 248, are what the next run searches for to remove the old
    // statues.
    MapObject_SetID(statue, STATUE_FIRST_ID + i);
    MapObject_SetType(statue, 0);
    MapObject_SetEventFlag(statue, 0);
    MapObject_SetScriptID(statue, 0);
    MapObject_SetParam(statue, 0, 2);
    sub_02069F0C(statue, r.species, r.b, 0, 2 * look);
    MapObject_SetXRange(statue, -1);
    MapObject_SetYRange(statue, -1);
    MapObject_SetFlagsBits(statue, STATUE_KEEP_STILL);
    MapObject_ClearFlagsBits(statue, STATUE_NO_SECOND_HEIGHTS);
  }
  return TRUE;
}

namespace {
constexpr u32 CARD_FLIP_NO_MACHINE = 3;
// Recipes 0 to 4 are the fixed ones and 5 to 8 the player's own, so a script's slot runs from 0 to
// 3.
constexpr u32 FIXED_RECIPES = 5, OWN_RECIPES_FROM = 5, LAST_OWN_RECIPE = 8, NUMBER_DIGITS_SET = 1;
constexpr s32 SCORE_MIN = 100, SCORE_MAX = 5000;
} // namespace

// A recipe of the player's when the slot holds one, else one of the fixed
// five by the weekday; its texts and figures into the script's formatter.
BOOL ScrCmd_741(ScriptContext *context) {
  const u16 index = ScrVarOperand(context);
  u16 *outRecipe = ScrResultOperand(context), *outScore = ScrResultOperand(context), *outBase = ScrResultOperand(context);
  if (index > LAST_OWN_RECIPE - OWN_RECIPES_FROM) {
    ScrRefused(context, 741, "names a recipe slot past the box's: it reads 0");
    ScrPut(outRecipe, 0), ScrPut(outScore, 0), ScrPut(outBase, 0);
    return FALSE;
  }
  SkabrubelBox *box = Save_SkabrubelBox_Get(context->fieldSystem->saveData);
  RTC_Date date;
  QJX_RTC_CopyDate(&date);
  u32 recipe = index + OWN_RECIPES_FROM;
  SkabrubelDrink record;
  // An own recipe that can't be read falls back to a fixed one. On weekday 3, slot 2 gives (3 + 4)
  // % 5 = 2; for one weekday the four slots land on four different recipes. From then on recipe
  // names the one used.
  if (!sub_02031CEC(box, recipe, &record)) {
    recipe = (date.week + 2u * index) % FIXED_RECIPES;
    sub_02031CEC(box, recipe, &record);
  }
  const u32 flavours = sub_02031D80(&record);
  // A share value of 3000 with a flavour figure of 10 gives 300 + 20 = 320. Results below 100 or
  // above 5000 are brought to the nearer limit.
  s32 score = record.shareValue / 10 + 2 * (s32)flavours;
  score = score < SCORE_MIN ? SCORE_MIN : score > SCORE_MAX ? SCORE_MAX : score;
  MessageFormat **format = ScrAttr<MessageFormat *>(context, SCRIPTENV_FORMAT);
  // Without a formatter the texts are left out, but the three results are still written.
  if (format && *format) {
    for (u32 slot = 0; slot < 2; slot++) {
      String *text = slot == 0 ? sub_020322AC(box, recipe, HEAP_FIELD_TASKS) : sub_02032308(box, recipe, HEAP_FIELD_TASKS);
      if (text) BufferString(*format, slot, text, 2, 1, 2), String_Delete(text);
    }
    BufferIntegerAsString(*format, 2, score, 4, FORMAT_LEFT, NUMBER_DIGITS_SET);
    BufferIntegerAsString(*format, 3, (s32)flavours, 3, FORMAT_LEFT, NUMBER_DIGITS_SET);
    BufferIntegerAsString(*format, 4, record.mildness, 3, FORMAT_LEFT, NUMBER_DIGITS_SET);
  }
  ScrPut(outRecipe, recipe), ScrPut(outScore, score), ScrPut(outBase, record.shareValue);
  return FALSE;
}

// The machines' lucks are drawn from the friend group's seed, not stored: while that seed stays
// the same, a machine has the same luck at each call. The result is 0 for an unmarked machine, 1
// or 2 for a marked one, and CARD_FLIP_NO_MACHINE past the room's last.
u32 GetCardFlipLuck(FieldSystem *fs, u32 machine, u32 room) {
  const u32 count = room == 0 ? 21 : 14, row = room == 0 ? 0 : 1;
  if (machine >= count) return CARD_FLIP_NO_MACHINE;
  // The game's generator is borrowed for the draws; its seed is kept here and put back at the end,
  // so other random events don't start to follow the friend group's seed.
  const u32 seed = GetLCRNGSeed();
  SetLCRNGSeed(sub_0202C7DC(Save_FriendGroup_Get(fs->saveData)));
  u8 *cells = static_cast<u8 *>(Heap_AllocAtEnd(HEAP_FIELD, count));
  std::memset(cells, 0, count);
  u32 marked = 0;
  // Luck 1 is dealt before luck 2 from one sequence of draws, so changing the order would move the
  // lucky machines.
  for (u32 level = 1; level <= 2; level++)
    // More marks than machines would never find a free one: they stop when
    // every machine has one.
    for (u32 n = 0; n < sSlotLuckDistribution[row][level - 1] && marked < count; n++, marked++) {
      u32 r;
      // Draws again while the machine already has a mark; the marked < count test guarantees that
      // a free one is left.
      do r = LCRandom() % count;
      while (cells[r]);
      cells[r] = (u8)level;
    }
  const u32 luck = cells[machine];
  Heap_Free(cells);
  SetLCRNGSeed(seed);
  return luck;
}

BOOL ScrCmd_CasinoGame(ScriptContext *context) {
  const u8 machine = ScriptReadByte(context), room = ScriptReadByte(context);
  // Both bytes are read before this return, so the script goes on at its next command when no
  // application can start.
  if (!ScrFieldCanLaunch(context)) return FALSE;
  FieldSystem *fs = context->fieldSystem;
  return ScrKeepAppAndWait(context, SlostyFlip_LaunchApp(fs, GetCardFlipLuck(fs, machine, room)),
                           ScrNative_WaitApplication_DestroyTaskData);
}

// ---------------------------------------------------------------- the bug-catching contest

namespace {
BugContest *Contest(ScriptContext *context) { return static_cast<BugContest *>(context->fieldSystem->bugContest); }
MessageFormat *Format(ScriptContext *context) {
  MessageFormat **format = ScrAttr<MessageFormat *>(context, SCRIPTENV_FORMAT);
  return format ? *format : nullptr;
}
// Returns null after reporting the command's number, so each caller must still test the result and
// write its own answer.
BugContest *RunningContest(ScriptContext *context, u32 command) {
  BugContest *c = Contest(context);
  if (!c) ScrRefused(context, command, "finds no contest running");
  return c;
}
} // namespace

// A second start while one runs would lose the first record and its party
// backup: it is refused.
BOOL ScrCmd_BugContestAction(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  const u8 end = ScriptReadByte(context);
  const u16 day = ScrVarOperand(context);
  if (end) {
    if (BugContest *c = RunningContest(context, 785)) {
      BugContest_Delete(c);
      // Cleared right after the delete, so later commands find no contest and a new one can start.
      fs->bugContest = nullptr;
      sub_02093070(fs);
    }
  } else if (fs->bugContest) {
    ScrRefused(context, 785, "starts a contest while one runs: the running one stays");
  } else {
    fs->bugContest = BugContest_New(fs, day);
  }
  return FALSE;
}

BOOL ScrCmd_BufferBugContestWinner(ScriptContext *context) {
  const u8 place = ScriptReadByte(context);
  BugContest *c = RunningContest(context, 786);
  if (c && Format(context)) BugContest_BufferContestWinnerNames(c, context->msgData, Format(context), place);
  return FALSE;
}

BOOL ScrCmd_JudgeBugContest(ScriptContext *context) {
  u16 *place = ScrResultOperand(context), *prize = ScrResultOperand(context), *species = ScrResultOperand(context);
  BugContest *c = RunningContest(context, 787);
  if (!c) {
    ScrPut(place, 0), ScrPut(prize, 0), ScrPut(species, 0);
    return FALSE;
  }
  // The judging comes first because the placing and the prize below are read from the contest
  // after it.
  BugContest_Judge(c);
  // The placing takes two bits of the flags, so it reads 0 to 3.
  ScrPut(place, c->flags >> BUG_CONTEST_PLACING_SHIFT & 3);
  ScrPut(prize, c->prize);
  // Both the caught flag and the creature's pointer are needed; otherwise the species reads 0.
  ScrPut(species, (c->flags & BUG_CONTEST_CAUGHT) && c->caught ? GetVrenData(c->caught, BOX_VREN_SPECIES, nullptr) : 0);
  return FALSE;
}

BOOL ScrCmd_BufferBugContestVrenNick(ScriptContext *context) {
  const u8 slot = ScriptReadByte(context);
  u16 *result = ScrResultOperand(context);
  BugContest *c = RunningContest(context, 788);
  // No contest and no formatter both read 0, and no text is written then.
  ScrPut(result, c && Format(context) ? BugContest_BufferCaughtVrenNick(c, Format(context), slot) : 0);
  return FALSE;
}

// Without a running contest the time left reads 1, as when it is up.
BOOL ScrCmd_BugContestGetTimeLeft(ScriptContext *context) {
  const u8 slot = ScriptReadByte(context);
  const BugContest *c = Contest(context);
  // The comparison comes before the subtraction, so an elapsed time past the limit can't wrap
  // round to a huge number. The answer goes to the formatter, not to a variable.
  const u32 left = c && c->elapsedMinutes < BUG_CONTEST_MINUTES ? BUG_CONTEST_MINUTES - c->elapsedMinutes : 1;
  if (MessageFormat *format = Format(context)) BufferIntegerAsString(format, slot, (s32)left, 2, FORMAT_LEFT, NUMBER_DIGITS_SET);
  return FALSE;
}

BOOL ScrCmd_IsBugContestantRegistered(ScriptContext *context) {
  const u16 id = ScrVarOperand(context);
  u16 *result = ScrResultOperand(context);
  BugContest *c = RunningContest(context, 790);
  ScrPut(result, c ? BugContest_ContestantIsRegistered(c, id) : 0);
  return FALSE;
}

} // namespace QZ_NS
