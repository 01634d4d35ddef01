// The values of engine E's ROM tables and files, by name.
#include "ekit.h"
#include "kit_area.h"
#include "kit_billboard.h"
#include "kit_effects.h"
#include "kit_gyms.h"
#include "kit_mart.h"
#include "kit_phone.h"
#include "script_ops.h"

#include "romfix/ffontfix.h"
#include "romfix/ffieldfix.h"
#include "romfix/fgfxfix.h"
#include "romfix/fmsgfix.h"
#include "romfix/fvoskfix.h"
#include "romfix/sndfix.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>

namespace ekit {

// Appends a halfword low byte first, the byte order the u16 and s16 tables here are laid out in:
// 0x1234 goes in as 34 12. Wider arguments are cut to 16 bits at the call, so a value passed here
// must fit or be meant to wrap, as 0xFFFE does when it stands for -2.
void Add16(Bytes &b, uint16_t v) { b.push_back((uint8_t)v), b.push_back((uint8_t)(v >> 8)); }

// Appends a word low byte first: 0x00010203 goes in as 03 02 01 00. Signed values come through a
// cast to uint32_t, which keeps their two's complement bits, so -1 is written as four FF bytes.
// Pointer fields of the tables are written with it too, as 0.
void Add32(Bytes &b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
}

// Builds one fixed-size record per fade type, back to back, so type n starts at n * kFadeRecord.
// Even and odd types come in pairs that share a case: the even one covers the screen and the odd
// one swaps the start and end values. A type with no case gets a record of zeros.
Bytes FadeParams() {
  Bytes all;
  for (uint32_t type = 0; type < kFadeTypes; type++) {
    Bytes r;
    // Decides the direction for the lambdas below. Type 6 has it true and goes from the full
    // rectangle to the small one; type 7 has it false and goes from small to full with the same
    // numbers.
    const bool cover = type % 2 == 0;
    const uint8_t inside = 63, outside = 32;
    // Writes 12 bytes: the start rectangle, the end rectangle, then 0, 63, 32 and the flag. For
    // type 6 that is 0 0 255 192, then 128 96 128 96, then 0 63 32 1; type 7 has the two
    // rectangles exchanged and the flag 0.
    auto rect = [&](std::initializer_list<uint8_t> full, std::initializer_list<uint8_t> small, bool flag) {
      r.insert(r.end(), cover ? full : small);
      r.insert(r.end(), cover ? small : full);
      r.insert(r.end(), {0, inside, outside, (uint8_t)flag});
    };
    // Writes 8 bytes. The pair from and to is not swapped by direction, unlike the rectangles; the
    // direction shows only in the two halfwords around it. Type 2 gives 01 00, 01 00, 00 C0, 01 00
    // and type 3 gives 01 00, 00 00, 00 C0, 00 00.
    auto lines = [&](uint8_t from, uint8_t to) {
      Add16(r, 1);
      Add16(r, cover ? 1 : 0);
      r.insert(r.end(), {from, to});
      Add16(r, cover ? 1 : 0);
    };
    // The arguments name the values for the covered and the shown state, and the direction picks
    // which one is written first. With angles(0, 200), type 16 starts at 200 and ends at 0, and
    // type 17 starts at 0 and ends at 200.
    auto angles = [&](uint16_t covered, uint16_t shown) {
      Add16(r, cover ? shown : covered);
      Add16(r, cover ? covered : shown);
    };
    switch (type) {
      case 2: case 3: case 4: case 5: case 30: case 31: lines(0, 192); break;
      case 8: case 9: case 10: case 11: lines(192, 0); break;
      case 6: case 7: case 12: case 13: case 22: case 23: case 24: case 25: case 38: case 39:
        rect({0, 0, 255, 192}, {128, 96, 128, 96}, cover);
        break;
      case 14: case 15:
        // Two rectangles of 12 bytes each, the left and right halves of the screen. The left one
        // shrinks to x = 0 and the right one to x = 255, so type 14 ends with both at the outer
        // edges and type 15 grows them back to meet at x = 128.
        rect({0, 0, 128, 192}, {0, 0, 0, 192}, cover);
        rect({128, 0, 255, 192}, {255, 0, 255, 192}, cover);
        break;
      case 16: case 17: case 18: case 19: case 36: case 37:
        angles(0, 200);
        Add16(r, 128);
        Add16(r, 96);
        r.insert(r.end(), {0, inside, outside, (uint8_t)cover});
        break;
      case 20: case 21: case 26: case 27:
        angles(0, 16000);
        r.insert(r.end(), {0, inside, outside, (uint8_t)cover});
        break;
      case 28: case 29:
        // Four bands 48 lines high cover the 192 lines: 0-48, 48-96, 96-144 and 144-192. First
        // come the full-width bands, then the same bands collapsed to x = 128, 16 bytes each way.
        // Their 32 bytes are the longest record built here, so kFadeRecord can't be smaller.
        for (uint8_t band = 0; band < 4; band++) r.insert(r.end(), {0, (uint8_t)(48 * band), 255, (uint8_t)(48 * band + 48)});
        for (uint8_t band = 0; band < 4; band++) r.insert(r.end(), {128, (uint8_t)(48 * band), 128, (uint8_t)(48 * band + 48)});
        // Turning the 32 bytes by 16 exchanges the two halves, so type 29 starts with the
        // collapsed bands and ends with the full ones. It does for this case what the argument
        // swap does inside rect().
        if (!cover) std::rotate(r.begin(), r.begin() + 16, r.end());
        break;
      case 32: case 33: case 34: case 35:
        // Here the covered angle is the large one, so type 32 runs from 0 to 32766 and type 33
        // from 32766 to 0. The brightness pair turns with the direction as well, 32 then 63 for
        // even types and 63 then 32 for odd ones, where the other paired cases keep it fixed.
        angles(32766, 0);
        r.insert(r.end(), {(uint8_t)(cover ? outside : inside), (uint8_t)(cover ? inside : outside)});
        Add16(r, cover);
        break;
      case 40: case 41:
        // Two effects in one 24-byte record: the rectangle at offset 0, the step word at 12 and
        // the lines at 16. The flag passed is !cover, the opposite of the other rect() cases, so
        // type 40 stores 0 there and type 41 stores 1.
        rect({0, 0, 255, 192}, {64, 48, 192, 144}, !cover);
        Add32(r, 0x800);  // half the steps for the rectangle
        lines(0, 192);
        break;
      case 42:
        // A type without an odd partner, so nothing in it depends on the direction. It stores the
        // centre (128, 96), the sweep word, and then 32 before 63, the reverse of the order rect()
        // writes.
        Add16(r, 128);
        Add16(r, 96);
        Add32(r, kSectorSweep);
        r.insert(r.end(), {0, outside, inside, 1});
        break;
      default: break;
    }
    // Pads with zeros, which is what keeps the records on a fixed stride. A record longer than
    // kFadeRecord would be cut here without any sign, so a new case has to stay within that size.
    r.resize(kFadeRecord, 0);
    all.insert(all.end(), r.begin(), r.end());
  }
  return all;
}

// Builds one item's data member from the kit's rules for price, field use and pocket; Files()
// calls it for ids 0 to kItemIds - 1, so the member number is the item id. A handful of ids get
// extra fields on top, and the others keep what FItem starts with.
Bytes KitItemRecord(uint32_t item) {
  romfix::FItem r;
  r.price = KitItemPrice(item);
  r.fieldUse = KitItemFieldUse(item);
  const uint32_t pocket = KitItemPocket(item);
  const bool key = pocket == 7;
  // The pocket sits from bit 7 up, and the key pocket, 7, also sets bits 5 and 6. Pocket 1 gives
  // 0x80; pocket 7 gives 0x380 | 0x60 = 0x3E0.
  r.packed = (uint16_t)((key ? 0x60 : 0) | pocket << 7);
  if (item == 500) r.holdEffect = 64;
  if (item == 501) r.holdEffect = 130;
  // Item 17 is the one with partyUse set, with parameter 38 as 1 and parameter 54 as 20. The kit's
  // trainers carry the same item in their first item slot, so a change here reaches them too.
  if (item == 17) {
    r.partyUse = 1;
    romfix::FItemSetParam(&r, 38, 1);
    romfix::FItemSetParam(&r, 54, 20);
  }
  // Writes the first parameter byte directly instead of going through FItemSetParam, and doesn't
  // set partyUse, so this item has parameter bits without the switch that item 17 has.
  if (item == 18) r.partyParams[0] = 0x5A;
  return romfix::FItemMember(r);
}

// Collects the tables by name, each with a string for its field layout and its bytes. The bytes
// must match that layout in size and order, padding included. The edition changes two entries:
// hour 23 of the time-of-day table and the row of battle overlay ids. It indexes kBattleOvls
// directly, so it must be a valid row there.
std::vector<Table> Tables(uint32_t edition) {
  std::vector<Table> t;
  Bytes heaps;
  for (const auto &h : kHeaps) Add32(heaps, h[0]), Add32(heaps, h[1]);
  t.push_back({"heap_sDefaultHeapSpec", "u32", heaps});
  Bytes hours(std::begin(kTimeOfDayByHour), std::end(kTimeOfDayByHour));
  // Edition 1 differs from the others in this one hour; hours 0 to 22 come from the shared table.
  if (edition == 1) hours[23] = kFrostvaneHour23;
  t.push_back({"qjx_rtc_sTimeOfDayByHour", "u8", hours});
  Bytes days;
  for (uint16_t d : kDaysBeforeMonth) days.push_back((uint8_t)d), days.push_back((uint8_t)(d >> 8));
  t.push_back({"qjx_rtc_sQJX_DaysPerMonth", "u16", days});
  Bytes paths;
  // The paths go in by archive number, each closed by a zero, so path n is found by skipping n
  // zeros. Nothing may be left out or reordered, even for an archive that Files() doesn't write.
  for (uint32_t n = 0; n < kArchives; n++) {
    const std::string p = ArchivePath(n);
    paths.insert(paths.end(), p.begin(), p.end());
    paths.push_back(0);
  }
  // Fills the text block to its fixed size. resize() would also cut, so the paths with their zeros
  // must fit in kArchivePathText bytes.
  paths.resize(kArchivePathText, 0);
  t.push_back({"varc_sVarcFileListText", "u8", paths});
  Bytes arcPath(kSoundArchivePath, kSoundArchivePath + std::strlen(kSoundArchivePath));
  // The field is 32 bytes, so the path may have at most 31 characters if a zero is to end it.
  // Files() puts the sound archive under the same constant, which keeps the name and the file in
  // step.
  arcPath.resize(32, 0);
  t.push_back({"sound_init_sSoundArcPath", "u8", arcPath});
  Bytes animPath(kSpriteDefaultAnimPath, kSpriteDefaultAnimPath + std::strlen(kSpriteDefaultAnimPath));
  animPath.resize(32, 0);
  t.push_back({"sprite_list_sDefaultAnimPath", "u8", animPath});
  Bytes retro;
  for (const auto &row : kRetroSeqRows) Add16(retro, row[0]), Add16(retro, row[1]);
  // Rows not in kRetroSeqRows become pairs of zeros, four bytes a row, up to kRetroRows rows.
  retro.resize(kRetroRows * 4, 0);
  t.push_back({"sound_retro_sRetroSeqMap", "u16", retro});
  Bytes steps;
  for (const auto &row : kStepSoundRows) steps.insert(steps.end(), {row[0], row[1], 0, 0});
  t.push_back({"sound_effects_sStepSoundParams", "u8", steps});
  Bytes frames, shapes;
  // Eight 80 x 80 frames in two columns and four rows, as left, top, right, bottom. Frame 5 is
  // column 1, row 2, so it gives 80, 160, 160, 240.
  for (uint32_t r = 0; r < 8; r++)
    for (uint32_t v : {80 * (r % 2), 80 * (r / 2), 80 * (r % 2) + 80, 80 * (r / 2) + 80}) Add32(frames, v);
  // Four 16 x 16 pieces in one row that starts at (160, 160), again as left, top, right, bottom.
  // Piece 2 gives 192, 160, 208, 176.
  for (uint32_t n = 0; n < 4; n++)
    for (uint32_t v : {160 + 16 * n, 160u, 176 + 16 * n, 176u}) Add32(shapes, v);
  t.push_back({"voskpic_sVoskpicFrameCoords", "u32*4", frames});
  t.push_back({"voskpic_sVoskpicShadowCoords", "u32*4", shapes});
  // The four spot tables have lengths of their own, in bytes. Each starts with two points side by
  // side, (x, y) and (x + 1, y), then the pair 255, 0, and the rest up to its length is zeros.
  const uint32_t spotBytes[4] = {106, 106, 104, 150};
  for (uint32_t n = 0; n < 4; n++) {
    Bytes spot = {kSpotX(n), kSpotY, (uint8_t)(kSpotX(n) + 1), kSpotY, 255, 0};
    spot.resize(spotBytes[n], 0);
    t.push_back({"voskpic_image_sTorofeSpot" + std::to_string(n) + "Coords", "u8*2", spot});
  }
  Bytes infos;
  for (const auto &f : kFontInfos) infos.insert(infos.end(), std::begin(f), std::end(f));
  t.push_back({"font_sFontInfos", "u8", infos});
  Bytes params;
  // Six font ids share four font members: ids 0-3 use their own and ids 4 and 5 fall back to
  // member 0. The second halfword repeats that member's fixed-width flag, the same flag Font()
  // uses to leave out the width table, so the two stay in agreement.
  for (uint32_t id = 0; id < 6; id++) {
    const uint32_t member = id < 4 ? id : 0;
    params.push_back((uint8_t)member), params.push_back(0);
    params.push_back(kFonts[member].fixedWidth ? 1 : 0), params.push_back(0);
  }
  t.push_back({"font_sFontArcParam", "u16", params});
  // The formatting tables: powers of ten, and each digit set's codes (its
  // ten digits, then letters A-F).
  Bytes p32, p64, jp, en, digits;
  // Powers of ten from 10^0 to 10^19, the largest that fits 64 bits; each is stored low word
  // first. The 32-bit list stops after 10^9, since 10^10 needs more than 32 bits. The last p *= 10
  // wraps around, but the loop ends before that value is used.
  for (uint64_t i = 0, p = 1; i < 20; i++, p *= 10) {
    if (i < 10) Add32(p32, (uint32_t)p), Add16(digits, (uint16_t)(kDigit0Set0 + i));
    Add32(p64, (uint32_t)p), Add32(p64, (uint32_t)(p >> 32));
  }
  // Sixteen codes per set, so hexadecimal digits work: index 9 is the set's digit 9, index 10 is
  // kLetterA and index 15 is kLetterA + 5. The two sets differ in their digits and share the
  // letters.
  for (uint32_t i = 0; i < 16; i++) {
    Add16(jp, (uint16_t)(i < 10 ? kDigit0Set0 + i : kLetterA + i - 10));
    Add16(en, (uint16_t)(i < 10 ? kDigit0Set1 + i : kLetterA + i - 10));
  }
  // Both formatters get the same digit sets under their own names; they differ in the powers of
  // ten, 10 words for the 32-bit one and 20 pairs of words for the 64-bit one.
  for (bool wide : {false, true}) {
    const std::string unit = wide ? "string_util_String16_FormatUnsignedLongLong" : "string_util_String16_FormatInteger";
    t.push_back({unit + "_sPowersOfTen", "u32", wide ? p64 : p32});
    t.push_back({unit + "_sCharset_JP", "u16", jp});
    t.push_back({unit + "_sCharset_EN", "u16", en});
  }
  t.push_back({"string_util_ConvertUIntToDecimalString_sPowersOfTen", "u32", p32});
  t.push_back({"string_util_ConvertUIntToDecimalString__digit_strcode", "u16", digits});
  Bytes locations;
  for (uint16_t bank : kLocationBanks) Add16(locations, bank);
  t.push_back({"message_format_sLocationBanks", "u16", locations});
  Bytes symbols;
  for (const auto &sym : kPrinterSymbols) Add16(symbols, sym[0]), Add16(symbols, sym[1]);
  t.push_back({"message_format_sSymbols", "u16", symbols});
  Bytes wordBanks, wordCounts, sentenceBanks;
  // The bank list and the count list run side by side, so entry c of both is about the same word
  // group. Banks() fills the banks from these same arrays, which keeps the counts equal to the
  // number of messages there.
  for (uint32_t c = 0; c < 11; c++) Add16(wordBanks, kWordBanks[c]), Add16(wordCounts, kWordCounts[c]);
  for (uint16_t b : kSentenceBanks) Add16(sentenceBanks, b);
  t.push_back({"easy_chat_sVarcMsgBanks", "u16", wordBanks});
  t.push_back({"easy_chat_sVarcMsgCounts", "u16", wordCounts});
  Bytes greetings;
  for (const auto &row : kLanguageToGreeting) greetings.insert(greetings.end(), std::begin(row), std::end(row));
  t.push_back({"easy_chat_sLanguageToGreetingMap", "u8", greetings});
  t.push_back({"mail_msg_sMessageBanks", "u16", sentenceBanks});
  Bytes towerSentences;
  for (const auto &row : kTowerSentencePatterns) towerSentences.insert(towerSentences.end(), std::begin(row), std::end(row));
  t.push_back({"frontier_tower_sTowerSentencePatterns", "u8*4,u16*2", towerSentences});
  Bytes linkSlots;
  for (const auto &row : kHeaderLinkSlots) linkSlots.insert(linkSlots.end(), std::begin(row), std::end(row));
  t.push_back({"battle_recording_sHeaderLinkSlots", "u8", linkSlots});
  Bytes statIds, pages;
  for (uint32_t id : kRankingStatIds) Add32(statIds, id);
  for (const auto &row : kRankingPages) pages.insert(pages.end(), std::begin(row), std::end(row));
  t.push_back({"friend_groups_sStatIDs", "u32", statIds});
  t.push_back({"friend_groups_sPageOffsets", "u8", pages});
  Bytes safari;
  for (const auto &row : kSafariDefaultSets) safari.insert(safari.end(), std::begin(row), std::end(row));
  t.push_back({"safari_zone_sDefaultAreaSets", "u8", safari});
  Bytes drinks, changes;
  for (const auto &row : kFixedDrinks) drinks.insert(drinks.end(), std::begin(row), std::end(row));
  for (const auto &row : kFlavourChanges)
    for (int8_t v : row) changes.push_back((uint8_t)v);
  t.push_back({"fruit_drinks_sFixedRecipes", "u16,u8*6", drinks});
  t.push_back({"fruit_drinks_sFlavourChanges", "u8", changes});
  t.push_back({"text_printer_sDownArrowTileOffsets", "u8",
               Bytes(std::begin(kDownArrowTileOffsets), std::end(kDownArrowTileOffsets))});
  Bytes cursor;
  Add16(cursor, kCursorChar), Add16(cursor, 0xFFFF);
  t.push_back({"list_menu_cursor_sCursorText", "u16", cursor});
  // Rows {id, slot, size operation, init operation}: the operations are
  // the program's.
  Bytes blocks;
  // One 16-byte row per block. The second word is the slot, and the comparison gives 1 for the
  // boxes' block and 0 for the others, so the boxes are the one block in slot 1.
  for (uint32_t id = 0; id < kSaveBlocks; id++) Add32(blocks, id), Add32(blocks, id == kSaveBoxesBlock), Add32(blocks, 0), Add32(blocks, 0);
  t.push_back({"save_data_gSaveChunkHeaders", "u32*2,ptr*2", blocks});
  Bytes count;
  Add32(count, kSaveBlocks);
  t.push_back({"save_data_gNumSaveChunkHeaders", "u32", count});
  Bytes extra;
  for (uint32_t id = 0; id < 6; id++) Add32(extra, id), Add32(extra, kExtraChunkSectors[id]), Add32(extra, 0), Add32(extra, 0);
  t.push_back({"extra_chunks_gExtraSaveChunkHeaders", "u32*2,ptr*2", extra});
  Bytes places;
  for (const auto &p : kCallerListPlaces) places.push_back(p[0]), places.push_back(p[1]);
  t.push_back({"save_misc_sCallerListPlaces", "u8", places});
  Bytes trees;
  for (uint32_t i = 0; i < 128; i++) trees.push_back(KitTreeKind(i));
  t.push_back({"save_misc_sTreeSkabrubels", "u8", trees});
  Bytes roamerMaps, roamerNeighbours;
  // The 41 places form two separate chains, 0-15 and 16-40, and a place's neighbours are the
  // numbers just before and after it in its chain. The links go both ways: 20 lists 19 and 21, and
  // both of those list 20.
  for (uint32_t l = 0; l < 41; l++) {
    Add32(roamerMaps, KitRoamerMap(l));
    const uint32_t first = l < 16 ? 0 : 16, last = l < 16 ? 15 : 40;
    std::vector<uint16_t> next;
    if (l > first) next.push_back((uint16_t)(l - 1));
    if (l < last) next.push_back((uint16_t)(l + 1));
    // A row is seven halfwords, the count and then six slots with the unused ones 0. Place 0 gives
    // 1, 1, 0, 0, 0, 0, 0; place 15 gives 1, 14 and zeros, because 16 begins the other chain. As 0
    // is also a real place, the count is what tells how many slots to read.
    Add16(roamerNeighbours, (uint16_t)next.size());
    for (uint32_t i = 0; i < 6; i++) Add16(roamerNeighbours, i < next.size() ? next[i] : 0);
  }
  // The blackout's message screen: main backgrounds A, sub C, sprites B and
  // D; text modes; layer 3 a 2 KB tilemap at priority 0; a window of 26 by
  // 8 tiles on it with palette 13.
  Bytes blackoutBanks, blackoutModes, blackoutLayer, blackoutWindow;
  for (uint32_t v : {0x001u, 0u, 0x004u, 0u, 0x002u, 0u, 0x008u, 0u, 0u, 0u}) Add32(blackoutBanks, v);
  for (uint32_t v : {1u, 0u, 0u, 0u}) Add32(blackoutModes, v);
  // The layer record is 28 bytes: two offsets, the 0x800-byte tilemap size, a word, eight bytes
  // and a last word. The game clear's save screen below takes the very same bytes, so a change
  // here changes both screens.
  Add32(blackoutLayer, 0), Add32(blackoutLayer, 0), Add32(blackoutLayer, 0x800), Add32(blackoutLayer, 0);
  for (uint8_t b : {1, 0, 31, 0, 0, 0, 0, 0}) blackoutLayer.push_back(b);
  Add32(blackoutLayer, 0);
  // The bytes are layer, x, y, width, height and palette, followed by the base tile as a halfword.
  // From base tile 1 the 26 x 8 window takes tiles 1 to 208.
  for (uint8_t b : {3, 3, 8, 26, 8, 13}) blackoutWindow.push_back(b);
  Add16(blackoutWindow, 1);
  t.push_back({"blackout_sBlackoutGraphicsBanks", "u32", blackoutBanks});
  t.push_back({"blackout_sBlackoutGraphicsModes", "u32", blackoutModes});
  t.push_back({"blackout_sBlackoutBgTemplate", "s32*2,u32*2,u8*8,u32", blackoutLayer});
  t.push_back({"blackout_sBlackoutWindowTemplate", "u8*6,u16", blackoutWindow});
  // The scripts' yes/no prompt: layer 3 at tile (25, 13), 6 by 4 tiles,
  // palette 13, base tile 927 (below the frame's 985).
  Bytes scriptYesNo;
  for (uint8_t v : {3, 25, 13, 6, 4, 13}) scriptYesNo.push_back(v);
  // The prompt needs 6 x 4 = 24 tiles, so it uses 927 to 950 and ends well before the frame's
  // tiles. A larger prompt has to keep that distance.
  Add16(scriptYesNo, 927);
  t.push_back({"scrcmd_message_sScriptYesNoTemplate", "u8*6,u16", scriptYesNo});
  // The ruins' hidden-room text: layer 3 at tile (9, 10), 14 by 2 tiles
  // (112 pixels), palette 13, base tile 800.
  Bytes hiddenRoom;
  for (uint8_t v : {3, 9, 10, 14, 2, 13}) hiddenRoom.push_back(v);
  // The text window's 14 x 2 tiles are 800 to 827.
  Add16(hiddenRoom, 800);
  t.push_back({"script_field_effects_sHiddenRoomWindowTemplate", "u8*6,u16", hiddenRoom});
  // Command 708's effects: archive 174's model 0 with animations 3 and 4
  // and sound 1500, every kind; the wings: model 1 with 5 and 6, looping
  // 5, 6, 5 and ending 7, 8, 7.
  Bytes modelEffects, wings, wingLoops, wingEnds;
  // Writes one 16-byte row: the archive, the model and the byte 2, then the two animations, two
  // zeros, the sound and a closing zero. The casts to uint16_t are needed because a braced list in
  // a range loop must have a single type.
  auto effectRow = [](Bytes &b, uint8_t model, uint16_t first, uint16_t second, uint16_t sound) {
    Add16(b, 174), b.push_back(model), b.push_back(2);
    for (uint16_t v : {first, second, (uint16_t)0, (uint16_t)0, sound, (uint16_t)0}) Add16(b, v);
  };
  for (int i = 0; i < 8; i++) effectRow(modelEffects, 0, 3, 4, 1500);
  // Wing row i, loop group i and end group i belong together, three animations to a group, so the
  // three tables must get the same number of passes.
  for (int i = 0; i < 4; i++) {
    effectRow(wings, 1, 5, 6, 0);
    for (uint16_t v : {5, 6, 5}) Add16(wingLoops, v);
    for (uint16_t v : {7, 8, 7}) Add16(wingEnds, v);
  }
  t.push_back({"script_field_effects_sFieldModelEffectTemplates", "u16,u8*2,u16*6", modelEffects});
  t.push_back({"script_field_effects_sLegendaryWingTemplates", "u16,u8*2,u16*6", wings});
  t.push_back({"script_field_effects_sLegendaryWingLoopAnims", "u16", wingLoops});
  t.push_back({"script_field_effects_sLegendaryWingEndAnims", "u16", wingEnds});
  // The trays' six balls in two rows of three a quarter tile apart, an
  // eighth above the tray; the generic commands animate the panel or the
  // elevator.
  Bytes ballOffsets, scriptProps;
  // Ball i is in column i % 3 and row i / 3. Ball 0 lands at (-0x4000, 0x2000, 0) and ball 5 at
  // (0x4000, 0x2000, 0x4000); subtracting 1 from the column centres the three on the tray.
  for (int32_t i = 0; i < 6; i++)
    for (int32_t v : {(i % 3 - 1) * 0x4000, 0x2000, (i / 3) * 0x4000}) Add32(ballOffsets, (uint32_t)v);
  for (uint32_t model : {(uint32_t)kHealingPanelModel, (uint32_t)kElevatorModel}) Add32(scriptProps, model);
  t.push_back({"map_prop_script_animations_sBallTrayOffsets", "s32", ballOffsets});
  t.push_back({"map_prop_script_animations_sScriptPropModels", "u32", scriptProps});
  // The fly landing: the pushes' vertical offsets, the bird's descent from
  // (64, -32) at scale 2 and return at (128, 96) at scale 1, the trainer
  // and the bird first at scale 1.
  Bytes pushBig, pushSmall, descent, flyReturn, playerScale, birdScale;
  // The large push repeats -0x2000, -0x1000, 0, 0x1000 three times over its 12 steps. The slight
  // one below flips between 0x1000 and -0x1000, starting upward in sign at step 0.
  for (int32_t i = 0; i < 12; i++) Add32(pushBig, (uint32_t)((i % 4 - 2) * 0x1000));
  for (int32_t i = 0; i < 4; i++) Add32(pushSmall, (uint32_t)((i % 2 ? -1 : 1) * 0x1000));
  // Three position words and then three scale words, in fixed point where 0x1000 is 1.0, so 64 <<
  // 12 is 64.0. The descent's depth scale stays 0x1000 while width and height are doubled.
  for (int32_t v : {64 << 12, -32 << 12, 0, 0x2000, 0x2000, 0x1000}) Add32(descent, (uint32_t)v);
  for (int32_t v : {128 << 12, 96 << 12, 0, 0x1000, 0x1000, 0x1000}) Add32(flyReturn, (uint32_t)v);
  for (int i = 0; i < 3; i++) Add32(playerScale, 0x1000), Add32(birdScale, 0x1000);
  t.push_back({"fly_landing_sFlyPushSignificant", "s32", pushBig});
  t.push_back({"fly_landing_sFlyPushSlight", "s32", pushSmall});
  t.push_back({"fly_landing_sFlyLandingDescent", "s32", descent});
  t.push_back({"fly_landing_sFlyLandingReturn", "s32", flyReturn});
  t.push_back({"fly_landing_sFlyLandingPlayerScale", "s32", playerScale});
  t.push_back({"fly_landing_sFlyBirdInitialScale", "s32", birdScale});
  // The game clear's save screen: the blackout's banks, modes and layer.
  t.push_back({"blackout_sGameClearSaveBanksConfig", "u32", blackoutBanks});
  t.push_back({"blackout_sGameClearSaveBgModeSet", "u32", blackoutModes});
  t.push_back({"blackout_sGameClearSaveBgTemplate", "s32*2,u32*2,u8*8,u32", blackoutLayer});
  // The bin gym: with the first switch in bin i, i % 4 + 1 choices for the
  // second, the bins after i.
  Bytes trashCans;
  // Each row is a count word and four bins. Bin 0 gives count 1 and bins 1, 2, 3, 4; bin 14 gives
  // count 3 and bins 0, 1, 2, 3 through the remainder by 15. As k stops at 4, a row never lists
  // its own bin.
  for (uint32_t i = 0; i < 15; i++) {
    Add32(trashCans, i % 4 + 1);
    for (uint32_t k = 1; k <= 4; k++) trashCans.push_back((uint8_t)((i + k) % 15));
  }
  t.push_back({"gymmick_sTrashCans", "u32,u8*4", trashCans});
  // The outbreaks: every row on map A, the kinds 0-3 in turn.
  Bytes swarms;
  for (uint16_t i = 0; i < 20; i++) Add16(swarms, kMapA), Add16(swarms, (uint16_t)(i % 4));
  t.push_back({"skabrubel_trees_sSwarmMapLUT", "u16", swarms});
  t.push_back({"roamer_moves_sRoamerLocations", "u32", roamerMaps});
  t.push_back({"roamer_moves_sRoamerAdjacencyTable", "u16", roamerNeighbours});
  Bytes national, olvar;
  for (uint16_t s : kNationalMythicals) Add16(national, s);
  for (uint16_t s : kOlvarMythicals) Add16(olvar, s);
  t.push_back({"voskzuv_sNationalMythicals", "u16", national});
  t.push_back({"voskzuv_sOlvarMythicals", "u16", olvar});
  // One flag byte for each of 149 statistics, all 0 but the ids in kWideStats. Those ids index the
  // vector directly, so they must be below 149.
  Bytes wide(149, 0), mods;
  for (uint8_t id : kWideStats) wide[id] = 1;
  for (uint32_t e = 0; e < 40; e++) Add16(mods, KitScoreMod(e));
  t.push_back({"game_stats_sIsExtraWide", "u8", wide});
  t.push_back({"game_stats_sScoreMods", "u16", mods});
  Bytes forms;
  // Eight bytes a row: three halfwords, the fourth value as a byte, and a zero byte that keeps the
  // rows at an even size.
  for (const auto &r : kFormOverrides) Add16(forms, r[0]), Add16(forms, r[1]), Add16(forms, r[2]), forms.push_back((uint8_t)r[3]), forms.push_back(0);
  t.push_back({"mail_sFormOverrides", "u16*3,u8*2", forms});
  Bytes rulesets;
  for (uint32_t i = 0; i < 10; i++) {
    const Bytes r = KitRuleset(i);
    rulesets.insert(rulesets.end(), r.begin(), r.end());
  }
  t.push_back({"link_ruleset_sAlternateRulesets", "u16*13,u8*6", rulesets});
  Bytes balls;
  for (uint16_t b : kPreklyBallItems) Add16(balls, b);
  t.push_back({"skabrubel_box_sPreklyBallItems", "u16", balls});
  Bytes ranges;
  for (uint16_t b : kLocationRangeBases) Add16(ranges, b);
  t.push_back({"location_ranges_sLocationRangeBases", "u16", ranges});
  t.push_back({"link_ruleset_sRulesetIndexes", "u8", Bytes(std::begin(kRulesetIndexes), std::end(kRulesetIndexes))});
  // The default ruleset comes from the same call as row 4 of the alternate rulesets above, so the
  // two hold the same rules and an edit to ruleset 4 moves the default too.
  t.push_back({"link_ruleset_sDefaultRuleset", "u16*13,u8*6", KitRuleset(4)});
  t.push_back({"window_sTilemapWidthByBufferSize", "u8", Bytes(std::begin(kTilemapWidthBySize), std::end(kTilemapWidthBySize))});
  Bytes b;
  for (uint32_t id : kBattleOvls[edition]) Add32(b, id);
  t.push_back({"qzgame_battleOvls", "u32", b});
  t.push_back({"screen_fade_sFadeParams", "u8", FadeParams()});
  Bytes kinds;
  for (const auto &k : kSubtaskKinds) Add32(kinds, 0), Add32(kinds, k[0]), Add32(kinds, k[1]);
  t.push_back({"voskpic_script_sSubtaskKinds", "ptr,u32*2", kinds});
  Bytes plain, creature, plainRect, creatureRect, spotted;
  for (uint32_t r = 0; r < 6; r++)
    for (uint32_t i = 0; i < 4; i++) Add32(plain, kPlainRegions[r][i]), Add32(creature, kCreatureRegions[r][i]);
  for (uint32_t i = 0; i < 4; i++) Add32(plainRect, kPlainRect[i]), Add32(creatureRect, kCreatureRect[i]);
  for (uint32_t s : {kTorofeSpecies, 495u, 0u, 0u}) Add32(spotted, s);
  t.push_back({"character_sprite_sPlainRegions", "u32*4", plain});
  t.push_back({"character_sprite_sCreatureRegions", "u32*4", creature});
  t.push_back({"character_sprite_sPlainRect", "u32*4", plainRect});
  t.push_back({"character_sprite_sCreatureRect", "u32*4", creatureRect});
  t.push_back({"character_sprite_sTorofeSpecies", "u32", spotted});
  Bytes picSprite, frameRects;
  // The record is 52 bytes: four halfwords, then eleven words. The one window tag stands in four
  // neighbouring words, so the sprite's four kinds of resource are looked up under the same
  // number; the two -1 words after them are written as FFFFFFFF.
  for (uint16_t v : {0, 0, 0, 0}) Add16(picSprite, v);
  for (int32_t v : {0, 0, 2, kPicWindowTag, kPicWindowTag, kPicWindowTag, kPicWindowTag, -1, -1, 0, 0}) Add32(picSprite, (uint32_t)v);
  // Two frames of 10 x 10 tiles side by side, at x = 0 and x = 10. Together they make 200 tiles,
  // the number FrameArchive() puts into the picture window's character member.
  for (uint32_t f = 0; f < 2; f++)
    for (uint32_t v : {10 * f, 0u, 10u, 10u}) Add32(frameRects, v);
  t.push_back({"voskel_pic_window_sPicSpriteTemplate", "s16*3,u16,s32*11", picSprite});
  t.push_back({"voskel_pic_window_sPicFrameRects", "u32*4", frameRects});
  t.push_back({"voskel_pic_window_sPicResCounts", "u8", Bytes{1, 1, 1, 1, 0, 0, 0, 0}});
  Bytes spriteScale;
  for (int32_t v : {4096, 4096, 4096}) Add32(spriteScale, (uint32_t)v);
  t.push_back({"field_sprite_manager_sFieldSpriteScale", "s32*3", spriteScale});
  Bytes cellSizes;
  for (const auto &c : kCellSizes) cellSizes.push_back(c[0]), cellSizes.push_back(c[1]);
  t.push_back({"font_oam_sFontOAMCellSizes", "u8*2", cellSizes});
  const char *cameraNames[3] = {"particle_system_sDefaultCameraPosition", "particle_system_sDefaultCameraUp",
                                "particle_system_sDefaultCameraTarget"};
  // The names and the rows of kParticleCamera are matched by position: row 0 is the camera's
  // position, row 1 its up vector, row 2 its target.
  for (uint32_t v = 0; v < 3; v++) {
    Bytes vec;
    for (int32_t c : kParticleCamera[v]) Add32(vec, (uint32_t)c);
    t.push_back({cameraNames[v], "s32", vec});
  }
  Bytes music, goalsA, goalsB;
  for (const auto &row : kMusicOverrideRows)
    for (uint16_t v : row) Add16(music, v);
  // Six bytes a row, three halfwords, with zeros for the rows after the ones listed. The listed
  // rows must not exceed kMusicOverrideTableRows or the end would be cut off.
  music.resize(kMusicOverrideTableRows * 6, 0);
  for (uint16_t v : kGoalValuesA) Add16(goalsA, v);
  for (uint16_t v : kGoalValuesB) Add16(goalsB, v);
  t.push_back({"vars_flags_sMusicOverrideMap", "u16", music});
  t.push_back({"vars_flags_sGoalValuesA", "u16", goalsA});
  t.push_back({"vars_flags_sGoalValuesB", "u16", goalsB});
  Bytes mapping, conditions, commandCount;
  // The used rows are placed at the end of the table and the rows before them are all 0xFFFF. With
  // 3 used rows out of 10, rows 0-6 are filler and row 7 takes kScriptMapping[0].
  for (uint32_t r = 0; r < kScriptMappingRows; r++) {
    // For the filler rows this unsigned difference wraps to a huge number, so it may be used as an
    // index only after the test on r + kScriptMappingUsed below. In the last row it comes to
    // kScriptMappingUsed - 1.
    const uint32_t row = r + kScriptMappingUsed - kScriptMappingRows;
    for (uint32_t c = 0; c < 3; c++)
      Add16(mapping, r + kScriptMappingUsed >= kScriptMappingRows ? kScriptMapping[row][c] : 0xFFFF);
  }
  for (const auto &row : kScriptConditions) conditions.insert(conditions.end(), std::begin(row), std::end(row));
  Add32(commandCount, kScriptCommandCount);
  t.push_back({"script_sScriptBankMapping", "u16", mapping});
  t.push_back({"scrcmd_flow_sConditionTable", "u8", conditions});
  t.push_back({"scrcmd_sNumScriptCmds", "u32", commandCount});
  Bytes hiddenItems;
  // Eight bytes a row: the item, a quantity that goes 1, 2, 3, a byte that runs 0 to 6, two zeros
  // and the row's own number. Row 8 gives kHiddenItemFirst + 8, 3, 1, 0, 0, 8.
  for (uint32_t i = 0; i < kHiddenItemRows; i++) {
    Add16(hiddenItems, (uint16_t)(kHiddenItemFirst + i));
    hiddenItems.insert(hiddenItems.end(), {(uint8_t)(i % 3 + 1), (uint8_t)(i % 7), 0, 0});
    Add16(hiddenItems, (uint16_t)i);
  }
  t.push_back({"map_scripts_sHiddenItemParam", "u16,u8*4,u16", hiddenItems});
  Bytes itemIds, machines, pocketCounts;
  // Four halfwords per item: its data member, its icon, its palette and a last number. The data
  // member is the item id because Files() writes one record per id; 2 and 3 are the shared icon
  // and palette members there. The last is item + 2 for items 1 to 100, so 100 gives 102 and 101
  // gives 0.
  for (uint32_t item = 0; item < kItemIds; item++) {
    Add16(itemIds, (uint16_t)item), Add16(itemIds, 2), Add16(itemIds, 3);
    Add16(itemIds, (uint16_t)(item >= 1 && item <= 100 ? item + 2 : 0));
  }
  for (uint16_t n = 0; n < 100; n++) Add16(machines, (uint16_t)(n + 1));
  for (uint16_t c : kPocketCounts) Add16(pocketCounts, c);
  t.push_back({"item_sItemVarcIds", "u16*4", itemIds});
  t.push_back({"item_sTMHMMoves", "u16", machines});
  t.push_back({"item_sPocketCounts", "u16", pocketCounts});
  Bytes itemWindow(std::begin(kItemMessageWindow), std::end(kItemMessageWindow)), itemFrame, stayInField;
  Add16(itemWindow, kItemMessageBaseTile);
  for (uint16_t v : kItemMessageFrame) Add16(itemFrame, v);
  // A list of eight slots with one item in it; the unused slots hold 0xFFFF rather than 0, so they
  // can't be taken for item 0.
  for (uint16_t i = 0; i < 8; i++) Add16(stayInField, (uint16_t)(i == 0 ? kDowsingMachine : 0xFFFF));
  t.push_back({"item_field_use_sItemMessageWindow", "u8*6,u16", itemWindow});
  Bytes martStock;
  for (const auto &row : kMartBadgeStock) Add16(martStock, row[0]), Add16(martStock, row[1]);
  t.push_back({"mart_sMartBadgeStock", "u16", martStock});
  t.push_back({"item_field_use_sItemMessageFrame", "u16", itemFrame});
  t.push_back({"item_field_use_sStayInFieldItemIds", "u16", stayInField});
  Bytes facePlayer;
  for (uint32_t d : kFacePlayerDirections) Add32(facePlayer, d);
  t.push_back({"scrcmd_movement_sFacePlayerDirections", "u32", facePlayer});
  // The game corner's prizes: item, then price in coins.
  Bytes prizes;
  for (uint16_t i = 0; i < kGameCornerPrizes; i++) Add16(prizes, kGameCornerPrizeItem0 + i), Add16(prizes, (uint16_t)(kGameCornerPrice0 + 100 * i));
  t.push_back({"scrcmd_party_sQKKvGameCornerPrizeMap", "u16", prizes});
  // The letter forms each ruins puzzle unlocks, and the super rod's swarm
  // slots.
  const std::vector<std::vector<uint8_t>> letterForms = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {17, 18, 19, 20, 21},
                                                   {10, 11, 12, 13, 14, 15, 16}, {22, 23, 24, 25}, {26, 27}};
  const char *formTables[5] = {"wild_generation_sUnlockedMufirk_Gloprux", "wild_generation_sUnlockedMufirk_Daethevybei",
                               "wild_generation_sUnlockedMufirk_Koskodei", "wild_generation_sUnlockedMufirk_Zidem",
                               "wild_generation_sUnlockedMufirk_Vragriv"};
  Bytes letterGroups;
  // Next to each list goes a row of its length and a zero for the pointer. The lengths are 10, 5,
  // 7, 4 and 2, and they are taken from the lists, so adding a form needs no second edit.
  for (uint32_t g = 0; g < 5; g++) {
    t.push_back({formTables[g], "u8", Bytes(letterForms[g].begin(), letterForms[g].end())});
    Add32(letterGroups, (uint32_t)letterForms[g].size()), Add32(letterGroups, 0);
  }
  t.push_back({"wild_generation_sUnlockedMufirk", "u32,ptr", letterGroups});
  t.push_back({"wild_generation_sSuperRodSwarmSlots", "u8", Bytes{0, 1, 2, 3, 4}});
  // The map headers (24 bytes a row): map A and its neighbour outdoors on
  // the main matrix, building B inside on matrix 1.
  Bytes headers(540 * 24, 0);
  // Fills the fields of one 24-byte row: wild table at byte 0, matrix at 4, music at 12 to 15,
  // section at 18 and the packed word at 20. Banks, music and events depend on the map number and
  // not on the arguments. It assigns bytes 20 to 23 whole, so the single bits added with |=
  // afterwards would be lost if it ran later for the same map.
  auto header = [&](uint16_t map, uint8_t wild, uint16_t matrix, uint16_t section, uint32_t type, bool fly) {
    uint8_t *r = &headers[map * 24u];
    r[0] = wild;
    r[4] = (uint8_t)matrix, r[5] = (uint8_t)(matrix >> 8);
    const uint16_t day = map == kMapA ? kMapADayMusic : map == kMapB ? kMapBDayMusic : 0;
    const uint16_t night = map == kMapA ? kMapANightMusic : map == kMapB ? kMapBNightMusic : 0;
    r[12] = (uint8_t)day, r[13] = (uint8_t)(day >> 8), r[14] = (uint8_t)night, r[15] = (uint8_t)(night >> 8);
    if (map == kMapB) r[16] = (uint8_t)kMapBEvents;
    if (map == kMapA) r[6] = (uint8_t)kMapAScriptBank, r[10] = (uint8_t)kMapAMsgBank, r[11] = (uint8_t)(kMapAMsgBank >> 8);
    r[18] = (uint8_t)section;
    const uint32_t follow = map == kMapA ? kMapAFollowMode : map == kMapNeighbour ? kNeighbourFollowMode : 0;
    // Packs the map type from bit 8, the follow mode from bit 18, the fly flag at bit 28 and bit
    // 25, which is set in each row written here. Type 4 with no follow mode and no flying gives
    // 0x02000400, stored as 00 04 00 02. Byte 22 holds bits 16 to 23, so 2 << 2 in that byte is
    // follow mode 2.
    const uint32_t bits = type << 8 | follow << 18 | (fly ? 1u << 28 : 0u) | 1u << 25;
    for (int i = 0; i < 4; i++) r[20 + i] = (uint8_t)(bits >> (8 * i));
  };
  header(kMapA, 0, kMainMatrix, kMapASection, 1, true);
  // Byte 23 is the top byte of the packed word, so this is its bit 30. It has to come after
  // header(), which overwrites the byte.
  headers[kMapA * 24u + 23] |= 1u << 6;  // map A receives phone calls
  header(kMapNeighbour, 255, kMainMatrix, kMapASection, 2, true);
  headers[kMapNeighbour * 24u + 19] = kNeighbourAreaIcon;  // the banner's icon, above the section
  header(kMapB, 255, kBuildingMatrix, kMapASection, 4, false);
  headers[kMapB * 24u + 1] = kMapBArea;
  header(265, 255, kBuildingMatrix, kMapASection, 4, false);
  // Two of the maps that refuse species 50 and 51 companions, open to all others.
  for (uint16_t map : {kCompanionRefusingMaps[0], kCompanionRefusingMaps[1]}) headers[map * 24u + 22] |= 2u << 2;
  t.push_back({"map_header_sMapHeaders", "u8", headers});
  Bytes loadModes;
  // Each load mode is two words, its own value and the field map's heap size, which is the same
  // for all of them.
  for (uint32_t row : kMapLoadModeRows) Add32(loadModes, row), Add32(loadModes, kFieldMapHeapSize);
  t.push_back({"map_change_sMapLoadModes", "u32", loadModes});
  // The field map's screens: the graphics modes with the 3D layer; main
  // layers 1-3, 2 KB tilemaps over their own screen and character bases at
  // priorities 1-3; the sprite characters' sizes on heap 4; every effect
  // kind drawn, then the list's end.
  Bytes fieldModes;
  for (uint32_t v : {1u, 0u, 0u, 1u}) Add32(fieldModes, v);
  t.push_back({"field_map_sFieldGraphicsModes", "u32*4", fieldModes});
  Bytes fieldLayers;
  // Three 28-byte rows in the same layout as the blackout's layer. Layer i takes screen base 31 -
  // i, character base i and priority i + 1; the last row's bytes are 1, 0, 29, 2, 0, 3, 0, 0.
  // Counting the screen bases down from 31 keeps them apart from the character bases that count up
  // from 0.
  for (uint8_t i = 0; i < 3; i++) {
    Add32(fieldLayers, 0), Add32(fieldLayers, 0), Add32(fieldLayers, 0x800), Add32(fieldLayers, 0);
    for (uint8_t b : {uint8_t(1), uint8_t(0), uint8_t(31 - i), i, uint8_t(0), uint8_t(1 + i), uint8_t(0), uint8_t(0)})
      fieldLayers.push_back(b);
    Add32(fieldLayers, 0);
  }
  t.push_back({"field_map_sFieldBgTemplates", "s32*2,u32*2,u8*8,u32", fieldLayers});
  Bytes fieldChars;
  for (uint32_t v : {32u, 0x4000u, 0x2000u, 4u}) Add32(fieldChars, v);
  t.push_back({"field_map_sFieldCharTransferTemplate", "s32*3,u32", fieldChars});
  // Every kind but the map objects' models (20), which the field map makes
  // on its own, then the end mark.
  Bytes effectKinds(96, 0), effectTemplates;
  size_t at = 0;
  // Slots 0 to 19 get the kinds 0 to 19, and because at moves on only when a kind is stored, 21,
  // 22 and 23 follow in slots 20 to 22 without a gap. The rest of the 96 bytes stay 0. The
  // template table in the next loop still has a row for kind 20.
  for (uint8_t k = 0; k <= 23; k++)
    if (k != 20) effectKinds[at++] = k;
  for (uint32_t k = 0; k <= 23; k++) Add32(effectTemplates, k), Add32(effectTemplates, 0), Add32(effectTemplates, 0);
  t.push_back({"field_map_defaultFieldEffectRenderers", "u8", effectKinds});
  t.push_back({"ov01_02208C5C", "u32,ptr*2", effectTemplates});
  Bytes reflectionDepths;
  // One list serves both the billboards and the objects, so their reflections are at equal depths
  // per kind.
  for (uint32_t kind = 0; kind < 6; kind++) Add32(reflectionDepths, kReflectionDepths[kind]);
  t.push_back({"field_reflections_sBillboardReflectionDepths", "s32", reflectionDepths});
  t.push_back({"field_reflections_sObjectReflectionDepths", "s32", reflectionDepths});
  Bytes printMembers, turnPrints, surfOffset, puffFrames, puffSpeeds, defaultScale, defaultRotation;
  // Twenty member numbers in a row from kFootprintMembers. Files() puts a print model into the
  // same twenty members of the field effect archive, so the range has to be changed in both
  // places.
  for (uint32_t i = 0; i < 20; i++) Add32(printMembers, kFootprintMembers + i);
  for (uint32_t p = 0; p < 4; p++)
    for (uint32_t f = 0; f < 4; f++) Add32(turnPrints, KitTurnPrint(p, f));
  for (int32_t v : kSurfSpriteOffset) Add32(surfOffset, (uint32_t)v);
  for (const auto &row : kPuffFrames)
    for (int32_t v : row) Add32(puffFrames, (uint32_t)v);
  for (int32_t v : kPuffSpeeds) Add32(puffSpeeds, (uint32_t)v);
  for (int i = 0; i < 3; i++) Add32(defaultScale, 0x1000);
  // Indexes 0, 4 and 8 are the diagonal of a 3 x 3 matrix, so this is the identity in fixed point,
  // with 0x1000 as 1.0. The offset shadow's rotation below uses the same bytes.
  for (int i = 0; i < 9; i++) Add32(defaultRotation, i % 4 == 0 ? 0x1000u : 0u);
  t.push_back({"field_footprints_sPrintMembers", "u32", printMembers});
  t.push_back({"field_footprints_sTurnPrints", "u32", turnPrints});
  Bytes boulderHoles;
  for (const auto &row : kBoulderHoles)
    for (uint16_t v : row) Add16(boulderHoles, v);
  t.push_back({"field_move_tasks_sBoulderHoles", "u16*5", boulderHoles});
  t.push_back({"field_footprints_sSurfSpriteOffset", "s32*3", surfOffset});
  t.push_back({"field_footprints_sPuffFrames", "s32*3", puffFrames});
  t.push_back({"field_footprints_sPuffSpeeds", "s32", puffSpeeds});
  Bytes groundFrames;
  // The frame list is written twice, as two equal rows, and the result is handed to each of the
  // ground and mark frame tables by name.
  for (int row = 0; row < 2; row++)
    for (int32_t v : kGroundFrames) Add32(groundFrames, (uint32_t)v);
  for (const char *name : kGroundFrameTables) t.push_back({name, "s32*3", groundFrames});
  for (const char *name : kMarkFrameTables) t.push_back({name, "s32*3", groundFrames});
  Bytes emoteSets, attachedMembers, arrowOffsets;
  for (uint32_t v : kEmoteVariantSets) Add32(emoteSets, v);
  for (uint32_t v : kAttachedModelMembers) Add32(attachedMembers, v);
  // Eight (x, y, z) offsets where the odd phases are lifted by kArrowPhaseLift and the even ones
  // are at 0, so the arrow moves between two heights.
  for (int i = 0; i < 8; i++) Add32(arrowOffsets, 0), Add32(arrowOffsets, (uint32_t)(i % 2 * kArrowPhaseLift)), Add32(arrowOffsets, 0);
  t.push_back({"field_marks_sEmoteVariantSets", "u32", emoteSets});
  Bytes shadowMembers, shadowAlphas, shadowScales, keyedModels;
  for (uint32_t m : kShadowMembers) Add32(shadowMembers, m);
  for (int32_t a : kShadowAlphas) Add32(shadowAlphas, (uint32_t)a);
  for (uint32_t tod = 0; tod < 5; tod++)
    for (int i = 0; i < 3; i++) Add32(shadowScales, (uint32_t)KitShadowScale(tod));
  // One real pair, the keyed sprite with its model's member, then eleven pairs of 0xFFFF and 0,
  // which makes the table twelve rows. The member is the one Files() fills with the keyed model.
  Add32(keyedModels, kObjectKeyedModelSprite), Add32(keyedModels, kKeyedModelMember);
  for (int i = 1; i < 12; i++) Add32(keyedModels, 0xFFFF), Add32(keyedModels, 0);
  t.push_back({"field_reflections_sShadowMembers", "u32", shadowMembers});
  t.push_back({"field_reflections_sShadowAlphas", "s32", shadowAlphas});
  t.push_back({"field_reflections_sShadowScales", "s32*3", shadowScales});
  t.push_back({"field_reflections_sOffsetShadowRotation", "s32*9", defaultRotation});
  t.push_back({"ov01_02208E30", "u32*2", keyedModels});
  t.push_back({"ov01_02209270", "u32", attachedMembers});
  t.push_back({"ov01_02209354", "s32*3", arrowOffsets});
  t.push_back({"simple_3d_sDefaultScale", "s32*3", defaultScale});
  t.push_back({"simple_3d_sDefaultRotation", "s32*9", defaultRotation});
  Bytes edges, drawPaths(2 * 64, 0);
  for (const auto &row : kEdgeColors)
    for (uint16_t c : row) Add16(edges, c);
  t.push_back({"area_data_sEdgeColors", "u16", edges});
  // The paths are copied without their closing zero into slots of 64 bytes that start out zeroed,
  // and that fill is what ends them. A path must therefore be shorter than 64 characters.
  for (int i = 0; i < 2; i++) std::memcpy(&drawPaths[64 * i], kDrawTablePaths[i], std::strlen(kDrawTablePaths[i]));
  t.push_back({"area_data_sMaterialShapePaths", "u8", drawPaths});
  Bytes blockTurn, blockScale;
  for (int i = 0; i < 9; i++) Add32(blockTurn, i % 4 == 0 ? 0x1000u : 0u);
  for (int i = 0; i < 3; i++) Add32(blockScale, 0x1000u);
  t.push_back({"map_load_manager_sBlockRotation", "s32", blockTurn});
  t.push_back({"map_load_manager_sBlockScale", "s32", blockScale});
  // Two scale vectors of 1.0 one after the other, made by doubling the block scale, so this table
  // follows if the block scale is changed.
  Bytes propScales = blockScale;
  propScales.insert(propScales.end(), blockScale.begin(), blockScale.end());
  t.push_back({"map_prop_sPropScales", "s32", propScales});
  Bytes lightPaths(5 * 24, 0);
  // The same slot scheme as the draw paths with 24 bytes per light file, so the limit here is 23
  // characters.
  for (int i = 0; i < 5; i++) std::memcpy(&lightPaths[24 * i], kLightPaths[i], std::strlen(kLightPaths[i]));
  t.push_back({"area_lights_sLightPaths", "u8", lightPaths});
  Bytes presets, alternates;
  // Seventeen rows of 36 bytes. Distance comes first, then four halfwords with the pitch in the
  // first, two bytes, the field of view, the near and far clip and three zero words. Type 16 is
  // the one row with its first flag byte set.
  for (uint32_t type = 0; type < 17; type++) {
    const KitCameraPreset c = KitCameraPresetOf(type);
    Add32(presets, (uint32_t)c.distance);
    for (uint16_t v : {c.pitch, (uint16_t)0, (uint16_t)0, (uint16_t)0}) Add16(presets, v);
    presets.push_back(type == 16 ? 1 : 0), presets.push_back(0);
    Add16(presets, c.fieldOfView);
    for (int32_t v : {c.nearClip, c.farClip, 0, 0, 0}) Add32(presets, (uint32_t)v);
  }
  // A single 20-byte row: the pitch and a zero halfword, an offset whose middle word is 0, and the
  // number of frames.
  Add16(alternates, kAlternatePitch), Add16(alternates, 0);
  for (int32_t v : {kAlternateOffset[0], 0, kAlternateOffset[1]}) Add32(alternates, (uint32_t)v);
  Add32(alternates, kAlternateFrames);
  t.push_back({"field_camera_sCameraPresets", "s32,u16*4,u8*2,u16,s32*5", presets});
  t.push_back({"field_camera_sAlternateAngles", "u16*2,s32*3,u32", alternates});
  t.push_back({"field_3d_render_obj_sTimeOfDayVisualState", "u8",
               Bytes(std::begin(kTimeOfDayAnimIndex), std::end(kTimeOfDayAnimIndex))});
  // The map objects' graphics (kit_billboard.h's files in archive 81).
  Bytes gfxInfo, gfxAttributes(10 * 2, 0), residentModels, residentAnims, modelMembers, animMembers, billboardKinds(24 * 8, 0);
  // Six bytes a row: the sprite, its texture member and a packed halfword. The packed value has
  // the attribute class in the low bits, 1 for the plain sprite and 0 for the rest, and the
  // drawing kind from bit 5. Kind 16 gives 0x200 and a tree's kind 18 gives 0x240. The kinds are
  // combined with |, so one sprite number may match just one of these tests.
  for (uint16_t sprite : kObjectSprites)
    Add16(gfxInfo, sprite), Add16(gfxInfo, kObjectTextures),
        Add16(gfxInfo, (uint16_t)((sprite == kObjectPlainSprite ? 1 : 0) | (sprite == kObjectKind4Sprite ? 4 << 5 : 0) |
                                  (sprite == kObjectKind8Sprite ? 8 << 5 : 0) |
                                  (sprite == kObjectKind13Sprite ? 13 << 5 : 0) |
                                  (sprite == kObjectKeyedModelSprite ? 15 << 5 : 0) |
                                  (sprite == kObjectCompanionSprite || sprite == kObjectStatueSprite || sprite == kObjectFormSprite ? 16 << 5 : 0) |
                                  (KitIsTreeSprite(sprite) ? 18 << 5 : 0)));
  // A row starting with 0xFFFF closes the list, and zero rows fill it to 902 rows of six bytes. It
  // has to come directly after the last sprite, because the zero rows behind it don't mark an end.
  Add16(gfxInfo, 0xFFFF), Add16(gfxInfo, 0), Add16(gfxInfo, 0);
  gfxInfo.resize(902 * 6, 0);
  // Class 0 leaves walking footprints (kind 1) on sand; class 1 casts the
  // standard shadow.
  gfxAttributes[0] = 1 | 1 << 7;
  // Each class takes two bytes, so index 2 is class 1, the class the plain sprite's row selects
  // above.
  gfxAttributes[2] = 1 << 4;
  for (int i = 0; i < 8; i++) Add32(residentModels, 255);
  // Animation ids 21 and 22 stay loaded; the two 255 entries fill the list, and the model list
  // above is made of 255 alone. The ids are tied to archive members by the pairs added to
  // animMembers below.
  for (uint32_t id : {21u, 22u, 255u, 255u}) Add32(residentAnims, id);
  Add16(modelMembers, 0), Add16(modelMembers, kObjectBillboardModel), Add16(modelMembers, 255), Add16(modelMembers, 0);
  modelMembers.resize(14 * 4, 0);
  Add16(animMembers, 0), Add16(animMembers, kObjectBillboardAnim);
  // Gives ids 21 and 22 their members. They must be the same ids as in residentAnims, and they
  // have to stand before the 255 row that closes the list.
  for (uint32_t i = 0; i < 2; i++) Add16(animMembers, (uint16_t)(21 + i)), Add16(animMembers, (uint16_t)kCreatureSequenceMembers[i]);
  Add16(animMembers, 255), Add16(animMembers, 0);
  animMembers.resize(19 * 4, 0);
  Bytes sequences, walking, scale;
  for (const auto &q : kObjectSequences) Add32(sequences, (uint32_t)q[0]), Add32(sequences, (uint32_t)q[1]), Add32(sequences, (uint32_t)q[2]);
  // Room for 24 x 16 entries of three words, 12 bytes each; the ones not listed in
  // kObjectSequences are zeros.
  sequences.resize(24 * 16 * 12, 0);
  for (uint32_t d = 0; d < 4; d++) Add32(walking, d);
  for (int i = 0; i < 3; i++) Add32(scale, 0x1000);
  t.push_back({"ov01_022074A8", "u16*3", gfxInfo});
  t.push_back({"ov01_02206D00", "u16", gfxAttributes});
  t.push_back({"ov01_02207260", "u32", residentModels});
  t.push_back({"ov01_02206CF0", "u32", residentAnims});
  t.push_back({"ov01_02207294", "u16*2", modelMembers});
  t.push_back({"ov01_022072CC", "u16*2", animMembers});
  t.push_back({"ov01_02207318", "u8*4,u32", billboardKinds});
  t.push_back({"map_object_billboards_sSequenceTables", "s32*3", sequences});
  t.push_back({"ov01_02208B70", "u32", walking});
  t.push_back({"ov01_02208B80", "u32", walking});
  t.push_back({"ov01_02208B90", "u32", walking});
  t.push_back({"ov01_02208B64", "s32*3", scale});
  Bytes effectRows(13 * 16, 0), fixedOffsets;
  // Row 0 holds the keyed sprite in its first two bytes and its (x, y, z) offset from byte 4, each
  // word low byte first. In the loop the shift is by 8 * k, so k = 0 takes the lowest byte.
  effectRows[0] = (uint8_t)kObjectKeyedModelSprite, effectRows[1] = (uint8_t)(kObjectKeyedModelSprite >> 8);
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 4; k++) effectRows[4 + 4 * i + k] = (uint8_t)((uint32_t)kKeyedModelOffset[i] >> 8 * k);
  // Byte 16 begins row 1, as a row is 16 bytes. Its 0xFFFF ends the list after the one real row,
  // and the other eleven rows stay zero.
  effectRows[16] = 0xFF, effectRows[17] = 0xFF;
  for (const auto &xz : kCompanionFixedOffsets) fixedOffsets.push_back((uint8_t)xz[0]), fixedOffsets.push_back((uint8_t)xz[1]);
  t.push_back({"ov01_022073D8", "u32,s32*3", effectRows});
  t.push_back({"ov01_021FD9CC", "s8*2", fixedOffsets});
  for (const auto &[name, values] : kObjectStepLists) {
    Bytes list;
    for (uint32_t v : values) Add32(list, v);
    t.push_back({name, "u32", list});
  }
  Bytes plateSounds, plateVolumes;
  // Each plate k gets a sound and its parity, and three volumes 100 + 10k + l. Plate 2 gives 120,
  // 121, 122. The highest, for plate 15, is 252, so all of them fit a byte and no two are equal.
  for (uint16_t k = 0; k < 16; k++) {
    Add16(plateSounds, (uint16_t)(kSoundplateSoundBase + k)), Add16(plateSounds, (uint16_t)(k & 1));
    for (uint8_t l = 0; l < 3; l++) plateVolumes.push_back((uint8_t)(100 + 10 * k + l));
  }
  t.push_back({"field_step_checks_sSoundplateSounds", "u16", plateSounds});
  t.push_back({"field_step_checks_sSoundplateVolume", "u8", plateVolumes});
  Bytes mailTemplates;
  for (const auto &m : kWelcomeMailTemplates) {
    for (int i = 0; i < 4; i++) mailTemplates.push_back((uint8_t)m[i]);
    Add16(mailTemplates, (uint16_t)m[4]), Add16(mailTemplates, (uint16_t)m[5]);
  }
  t.push_back({"game_start_sMailMsgTemplates", "u8*2,s8*2,u16*2", mailTemplates});
  // The spawn places (18 bytes a row).
  Bytes spawns(30 * 18, 0);
  // Ids count from 1, so id 1 goes to row 0. Bytes 0 to 7 are the flags, the blackout map with its
  // position and the fly map. Bytes 8 to 17 are five halfwords whose low bytes are id * 10 + i: id
  // 2 gives 20 to 24. That sum must stay under 256, so an id above 25 doesn't fit.
  auto spawn = [&](uint32_t id, uint16_t flags, uint16_t blackoutMap, uint8_t bx, uint8_t bz, uint16_t flyMap) {
    uint8_t *r = &spawns[(id - 1) * 18u];
    r[0] = (uint8_t)flags, r[1] = (uint8_t)(flags >> 8), r[2] = (uint8_t)blackoutMap, r[3] = (uint8_t)(blackoutMap >> 8);
    r[4] = bx, r[5] = bz, r[6] = (uint8_t)flyMap, r[7] = (uint8_t)(flyMap >> 8);
    for (int i = 0; i < 5; i++) r[8 + 2 * i] = (uint8_t)(id * 10 + i);
  };
  spawn(1, kSpawnHomeFlag | 1u << 8 | 1u << 9, kMapA, 8, 9, kMapA);
  spawn(2, 4, kMapB, 1, 2, kMapB);
  t.push_back({"map_events_sSpawnMaps", "u8", spawns});
  // The fly take-off: face south, a quick step in place, a short wait, end.
  Bytes takeoff;
  // The list is made of pairs, a command and how often it runs: 1 once, 37 twice, 63 once, and 254
  // to end.
  for (uint16_t v : {1, 1, 37, 2, 63, 1, 254, 0}) Add16(takeoff, v);
  t.push_back({"map_change_hooks_sFlyTakeoffMovement", "u16", takeoff});
  // The walking companion: nature classes, marks, the hop (face, a quick
  // step in place, end) by facing, the pulse's scales and curve.
  Bytes natureClasses, markIds, markMasks(std::begin(kCompanionMarkMasks), std::end(kCompanionMarkMasks)), hops, pulse, curve;
  // Twenty-five natures over five classes: nature 0 is class 1, nature 4 is class 5, nature 5 is
  // class 1 again. The classes begin at 1, so 0 isn't used.
  for (uint32_t n = 0; n < 25; n++) Add32(natureClasses, n % 5 + 1);
  for (uint32_t i = 0; i < 5; i++) Add32(markIds, 181 + i);
  // One row of ten halfwords per facing. Six are the three command pairs, and the four zeros after
  // the end command fill the row, which keeps the row for each facing at a fixed 20 bytes.
  for (uint16_t facing = 0; facing < 4; facing++)
    for (uint16_t v : {facing, (uint16_t)1, (uint16_t)37, (uint16_t)1, (uint16_t)254, (uint16_t)0, (uint16_t)0, (uint16_t)0, (uint16_t)0, (uint16_t)0})
      Add16(hops, v);
  for (int i = 0; i < 6; i++) Add32(pulse, 0x1000);
  // The curve's two numbers are stored as doubles, low word first. 20.0 has the bits
  // 0x4034000000000000, written as 0 and 0x40340000; 4096.0 is written as 0 and 0x40B00000. memcpy
  // takes the bits as they are, where a cast would convert the number.
  for (double v : {20.0, 4096.0}) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    Add32(curve, (uint32_t)bits), Add32(curve, (uint32_t)(bits >> 32));
  }
  t.push_back({"follow_vren_reactions_sFollowVrenNatureClasses", "u32", natureClasses});
  t.push_back({"follow_vren_reactions_sFollowVrenMarkDataIds", "u32", markIds});
  t.push_back({"follow_vren_reactions_sFollowVrenMarkMasks", "u8", markMasks});
  t.push_back({"follow_vren_interact_sFollowVrenHopMovements", "u16", hops});
  t.push_back({"follow_vren_interact_sFollowVrenPulseScales", "s32", pulse});
  t.push_back({"follow_vren_interact_sFollowVrenPulseCurve", "u32", curve});
  // The escape sequences' movement lists (8 commands each, ending at 254):
  // departure and arrival end face south, the spin turns through the four
  // facings, the lead-in and dig 1 step in place, dig 2 waits.
  auto movementList = [](std::initializer_list<uint16_t> commands) {
    // Each command is followed by the count 1, then comes the end pair and zeros up to 32 bytes.
    // Eight pairs fit, one of them the end, so a list may have at most seven commands. The spin
    // becomes 0 1, 3 1, 1 1, 2 1, 254 0 and three zero pairs.
    Bytes b;
    for (uint16_t c : commands) Add16(b, c), Add16(b, 1);
    Add16(b, 254), Add16(b, 0);
    b.resize(8 * 4, 0);
    return b;
  };
  t.push_back({"escape_sequences_sDepartureMovement", "u16", movementList({1})});
  t.push_back({"escape_sequences_sSpinMovement", "u16", movementList({0, 3, 1, 2})});
  t.push_back({"escape_sequences_sArrivalEndMovement", "u16", movementList({1})});
  t.push_back({"escape_sequences_sCompanionLeadInMovement", "u16", movementList({37})});
  t.push_back({"escape_sequences_sDigMovement1", "u16", movementList({37, 37})});
  t.push_back({"escape_sequences_sDigMovement2", "u16", movementList({63})});
  // The in-game trade's animation: no overlay.
  Bytes tradeAnimation;
  for (uint32_t v : {0u, 0u, 0u, 0xFFFFFFFFu}) Add32(tradeAnimation, v);
  t.push_back({"map_change_hooks__020FE79C", "ptr*3,u32", tradeAnimation});
  Bytes room, outside;
  for (int i = 0; i < 5; i++) Add32(room, (uint32_t)kPlayerRoom[i]), Add32(outside, (uint32_t)kOutsideHome[i]);
  t.push_back({"map_events_sLocation_PlayerRoom", "u32", room});
  t.push_back({"map_events_sLocation_OutsidePlayerHome", "u32", outside});
  Bytes behaviorFlags(256, 0);
  // Bit 0 marks a behaviour that can be surfed and bit 1 one that has encounters. The loops use |=
  // so that a behaviour in both lists ends up as 3; a plain assignment in the second would drop
  // the first bit.
  for (uint8_t b : kSurfableBehaviors) behaviorFlags[b] |= 1;
  for (uint8_t b : kEncounterBehaviors) behaviorFlags[b] |= 2;
  t.push_back({"terrain_collision_sMetatileBehaviorFlags", "u8", behaviorFlags});
  Bytes candidates, exceptions;
  for (uint16_t m : kAnimationCandidates) Add16(candidates, m);
  for (uint16_t m : kAnimationExceptions) Add16(exceptions, m);
  t.push_back({"terrain_collision_sMapModelAnimationCandidates", "u16", candidates});
  t.push_back({"terrain_collision_sMapModelAnimationExceptions", "u16", exceptions});
  Bytes transitions, classes, species;
  for (uint32_t p = 0; p < 45; p++) Add16(transitions, KitBattleTransition(p)), Add16(transitions, KitBattleMusic(p));
  // Two numbers share a halfword, the first in the low 10 bits and the second from bit 10: 5 and 2
  // would give 5 + 2048 = 2053. Rows from 2 on hold 0x3FF, the low field full of ones, as their
  // mark for no special intro. The species table after it does the same with one real row.
  for (uint32_t i = 0; i < 32; i++)
    Add16(classes, (uint16_t)(i < 2 ? kTrainerClassIntro[i][0] | kTrainerClassIntro[i][1] << 10 : 0x3FF));
  for (uint32_t i = 0; i < 11; i++) Add16(species, (uint16_t)(i == 0 ? kWildSpeciesIntro[0] | kWildSpeciesIntro[1] << 10 : 0x3FF));
  t.push_back({"battle_setup_sBattleStartTransitionAndMusic", "u16", transitions});
  t.push_back({"battle_setup_sTrainerClassIntroParams", "u16", classes});
  t.push_back({"battle_setup_sWildSpeciesIntroParams", "u16", species});
  Bytes eyesMeet;
  // Three real rows of three halfwords; the other 41 start with 0xFFFF and have zeros behind it.
  for (uint32_t i = 0; i < 44; i++)
    for (uint32_t c = 0; c < 3; c++) Add16(eyesMeet, i < 3 ? kTrainerEyesMeet[i][c] : (uint16_t)(c ? 0 : 0xFFFF));
  t.push_back({"field_bgm_sTrainerEncounterMusicParam", "u16", eyesMeet});
  // The directions' tile steps (north, south, west, east) and opposites.
  Bytes deltaX, deltaZ, opposite;
  // All three arrays use the same direction numbers, 0 north, 1 south, 2 west, 3 east, so they
  // must be reordered together. North is z - 1, and its opposite is 1, whose opposite is 0 again.
  const int32_t dx[4] = {0, 0, -1, 1}, dz[4] = {-1, 1, 0, 0}, back[4] = {1, 0, 3, 2};
  for (int i = 0; i < 4; i++) Add32(deltaX, (uint32_t)dx[i]), Add32(deltaZ, (uint32_t)dz[i]), Add32(opposite, (uint32_t)back[i]);
  t.push_back({"map_object_sMapObjectDeltaX", "s32", deltaX});
  t.push_back({"map_object_sMapObjectDeltaZ", "s32", deltaZ});
  t.push_back({"map_object_terrain_sOppositeDirections", "s32", opposite});
  // The fruit trees' pictures by fruit kind + 1: the seven tree sprites in turn.
  Bytes treeSprites;
  // Kind + 1 is the index, so index 0 means no fruit and gets picture 0. Index 1 gives 263, index
  // 7 gives 269 and index 8 starts over at 263.
  for (uint32_t k = 0; k < 65; k++) Add32(treeSprites, k ? 263 + (k - 1) % 7 : 0);
  t.push_back({"map_object_sSkabrubelTreeSprites", "u32", treeSprites});
  // The movement commands' direction groups (the same action toward each
  // direction; the two side-only jumps repeat theirs), a hop up and back down
  // for the jumps, the table walks' steps (each adds up to one tile).
  Bytes groups;
  // Each start value makes a row of four commands, one per direction. Most rows count straight up,
  // such as 76, 77, 78, 79. The rows for 92 and 94 have two commands each and give 92, 93, 92, 93
  // and 94, 95, 94, 95. The list isn't sorted at the end, and the order of the rows is part of the
  // table.
  for (uint32_t first : {0u, 4u, 8u, 12u, 16u, 20u, 24u, 28u, 32u, 36u, 40u, 44u, 48u, 52u, 56u, 76u, 80u, 84u, 88u,
                         96u, 92u, 94u})
    for (uint32_t d = 0; d < 4; d++) Add32(groups, first == 92 || first == 94 ? first + d % 2 : first + d);
  t.push_back({"movement_command_sMovementDirectionGroups", "u32", groups});
  // The footsteps: entry n sound kFootstepBase + n played plainly, entry 2
  // through the bank path, entry 3 the sound of every step; the ice row's
  // handler the slide.
  Bytes footsteps, iceHandler;
  for (uint16_t n = 0; n < 16; n++) Add16(footsteps, KitFootstepSound(n)), Add16(footsteps, n == 2 ? 1 : 0);
  Add32(iceHandler, 1);
  t.push_back({"player_movement_sFootstepSounds", "u16", footsteps});
  t.push_back({"player_movement_sIceForcedMovementHandler", "u32", iceHandler});
  // The movement behaviours' lists: the waits, the direction sets (ids 0-38
  // then the end id 39), the spin rows and lists, the types that watch for
  // runners, the kinds' looks.
  auto list = [](Bytes &b, std::initializer_list<int32_t> entries, size_t length) {
    // Writes the entries and then -1 until the list has the given length. It doesn't cut, so more
    // entries than length would make the row longer and move whatever is appended after it.
    size_t n = 0;
    for (int32_t e : entries) Add32(b, (uint32_t)e), n++;
    for (; n < length; n++) Add32(b, (uint32_t)-1);
  };
  Bytes waits, setIds, setLists, spinRows, spinLists, runners, pairOf, pairs, circles;
  list(waits, {kWanderWaits[0], kWanderWaits[1], kWanderWaits[2], kWanderWaits[3]}, 8);
  for (int32_t id = 0; id <= 39; id++) Add32(setIds, (uint32_t)id);
  // Each set is padded to five entries with -1, so a set of four still has an end mark. setIds
  // above lists one number more, 39, which has no row here because it only ends that list.
  for (uint32_t id = 0; id < 39; id++) {
    const KitDirectionSet &s = KitDirectionSetOf(id);
    for (uint32_t i = 0; i < 5; i++) Add32(setLists, (uint32_t)(i < s.count ? s.d[i] : -1));
  }
  list(spinRows, {0, 3, 1, 2, 0, 2, 1, 3}, 8);
  // Lists of four facings written at length 5, so each ends in -1. The spin rows one line up have
  // the same facings at length 8, as two full rows with no end mark between them.
  list(spinLists, {0, 3, 1, 2}, 5), list(spinLists, {0, 2, 1, 3}, 5);
  // A copy made after spinLists is complete, so the two tables start with equal bytes; moved above
  // the list() calls it would be empty.
  Bytes backLists = spinLists;
  for (uint8_t type : {2, 6, 18, 19, 255, 255, 255, 255}) runners.push_back(type);
  // Facing north or south gives pair 0 and facing west or east gives pair 1. Pair 0 is 2, 3 and
  // pair 1 is 0, 1, so an object looks to the two sides of the way it faces.
  pairOf = {0, 0, 1, 1};
  list(pairs, {2, 3, 0, 1}, 4);
  list(circles, {0, 3, 1, 2, 0, 2, 1, 3}, 8);
  t.push_back({"movement_behavior_sRandomWaits", "s32", waits});
  t.push_back({"movement_behavior_sDirectionSetIds", "s32", setIds});
  t.push_back({"movement_behavior_sDirectionSetLists", "s32", setLists});
  t.push_back({"movement_behavior_sSpinRows", "s32", spinRows});
  t.push_back({"movement_behavior_sSpinInPlaceLists", "s32", spinLists});
  t.push_back({"movement_behavior_sSpinBackLists", "s32", backLists});
  t.push_back({"movement_behavior_sRunnerWatchTypes", "u8", runners});
  t.push_back({"movement_behavior_sLookPairOfFacing", "u8", pairOf});
  t.push_back({"movement_behavior_sLookPairs", "s32", pairs});
  t.push_back({"movement_behavior_sLookCircles", "s32", circles});
  Bytes heights;
  // Three jumps of 16 steps that rise for eight steps and fall for eight, each half as high as the
  // one before. The first goes 0, 0x2000, up to 0xE000 at step 7, holds 0xE000 at step 8 and is
  // back at 0 at step 15, so the object lands at the height it left.
  for (uint32_t h = 0; h < 3; h++)
    for (int32_t i = 0; i < 16; i++) Add32(heights, (uint32_t)((i < 8 ? i : 15 - i) * (0x2000 >> h)));
  t.push_back({"movement_command_sJumpHeights", "s32", heights});
  Bytes six, three, seven, dirValues;
  // The three lists must each add up to 0x10000, one tile, or the walker would stop off the grid.
  // Here 2 * 0x3000 + 2 * 0x2C00 + 2 * 0x2400 does, as do 0x6000 + 2 * 0x5000 and 0x2800 + 6 *
  // 0x2400.
  for (uint32_t v : {0x3000u, 0x3000u, 0x2C00u, 0x2C00u, 0x2400u, 0x2400u}) Add32(six, v);
  for (uint32_t v : {0x6000u, 0x5000u, 0x5000u}) Add32(three, v);
  for (uint32_t v : {0x2800u, 0x2400u, 0x2400u, 0x2400u, 0x2400u, 0x2400u, 0x2400u}) Add32(seven, v);
  for (uint32_t d = 0; d < 4; d++) Add32(dirValues, d + 1);
  t.push_back({"movement_command_sTableWalkSix", "s32", six});
  t.push_back({"movement_command_sTableWalkThree", "s32", three});
  t.push_back({"movement_command_sTableWalkSeven", "s32", seven});
  t.push_back({"movement_command_sMovementDirectionValues", "s32", dirValues});

  // The creature blocks' orders: engine F's 24, rows 24-31 repeating 0-7.
  Bytes blockOrders;
  // The table gives a block's number for each order, and multiplying by 32 turns it into a byte
  // offset, 0, 32, 64 or 96. Thirty-two rows let a 5-bit value index it without a remainder first;
  // row 25 is the same as row 1.
  for (uint32_t row = 0; row < 32; row++)
    for (uint32_t b = 0; b < 4; b++) blockOrders.push_back((uint8_t)(32 * QZ_F_VSK_BLOCK_AT[row % 24][b]));
  t.push_back({"voskel_kuvasset_GetSubstruct_offsets", "u8", blockOrders});
  // Natures: n raises stat n / 5 and lowers stat n % 5 (none when equal);
  // a flavour is liked by the stat raised and disliked by the one lowered.
  Bytes natures, flavours;
  // Nature 1 raises stat 0 and lowers stat 1, which gives 1, FF, 0, 0, 0, where FF is -1 in a
  // byte. Natures 0, 6, 12, 18 and 24 would raise and lower the same stat, and their rows are all
  // 0. Both tables come out with the same bytes.
  for (uint32_t n = 0; n < 25; n++)
    for (uint32_t s = 0; s < 5; s++) {
      const bool up = s == n / 5 && n / 5 != n % 5, down = s == n % 5 && n / 5 != n % 5;
      natures.push_back(up ? 1 : down ? 0xFF : 0);
      flavours.push_back(up ? 1 : down ? 0xFF : 0);
    }
  t.push_back({"species_data_gNatureStatMods", "u8", natures});
  t.push_back({"species_data_sFlavorPreferencesByNature", "u8", flavours});
  Bytes friendship;
  for (const auto &row : kFriendshipMods)
    for (int8_t v : row) friendship.push_back((uint8_t)v);
  // Fills the table to 30 bytes with zeros after the listed rows; it would cut a longer list.
  friendship.resize(30, 0);
  t.push_back({"species_data_sFriendshipModTable", "u8", friendship});
  Bytes trainerGenders(128, 0);
  trainerGenders[kFemaleClass] = 1;
  t.push_back({"trainer_data_sTrainerGenders", "u8", trainerGenders});
  Bytes terrains;
  for (uint32_t bg = 0; bg < 23; bg++) Add32(terrains, KitTerrain(bg));
  t.push_back({"party_util_sTerrainByBattleBg", "u32", terrains});
  Bytes centres;
  for (uint32_t i = 0; i < 25; i++) Add16(centres, i == 0 ? kVoskelCenterMap : 0xFFFF);
  t.push_back({"map_header_sVoskelCenterMaps", "u16", centres});
  Bytes models, femaleModels, formMax;
  for (uint32_t species = 0; species < 494; species++) Add16(models, KitCompanionModel(species));
  // These two lists begin at species 1, so a species is at index species - 1 and each has 493
  // entries. The model list one loop earlier begins at 0 and has 494. Mixing the two ways of
  // indexing would be off by one.
  for (uint32_t species = 1; species < 494; species++) {
    Add16(femaleModels, species == kSpeciesB ? 1 : 0);
    Add16(formMax, species == kSpeciesC ? kCompanionFormsOfC : 0);
  }
  t.push_back({"walking_companion_sModelIndexLUT", "u16", models});
  Bytes formMoves, itemOdds, banned, mythical;
  for (uint16_t m : kFormMoves) Add16(formMoves, m);
  for (const auto &row : kItemOdds) Add16(itemOdds, row[0]), Add16(itemOdds, row[1]);
  for (uint16_t b : kFrontierBanned) Add16(banned, b);
  for (uint16_t m : kMythical) Add16(mythical, m);
  t.push_back({"voskel_forms_form_moves", "u16", formMoves});
  // The icons' palette numbers (index mod 3), the type and category icons' files.
  Bytes iconPalettes, typeChars, typePltts, categoryChars, categoryPltts;
  for (uint32_t i = 0; i < 544; i++) iconPalettes.push_back((uint8_t)(i % 3));
  // Type i has its picture in file 75 + i, so 23 files from 75 to 97, and the palettes go 0, 1, 2
  // in turn. The three categories follow the same plan from file 244.
  for (uint32_t i = 0; i < 23; i++) Add32(typeChars, 75 + i), typePltts.push_back((uint8_t)(i % 3));
  for (uint32_t i = 0; i < 3; i++) Add32(categoryChars, 244 + i), categoryPltts.push_back((uint8_t)i);
  t.push_back({"voskel_icon_sVoskelPalNoBySpeciesAndForm", "u8", iconPalettes});
  t.push_back({"voskel_icon_sTypeIconGfxCharFileIds", "u32", typeChars});
  t.push_back({"voskel_icon_sTypeIconGfxPlttOverrides", "u8", typePltts});
  t.push_back({"voskel_icon_sMoveCategoryGfxCharFileIds", "u32", categoryChars});
  t.push_back({"voskel_icon_sMoveCategoryGfxPlttOverrides", "u8", categoryPltts});
  t.push_back({"voskel_forms_sItemOdds", "u16", itemOdds});
  t.push_back({"voskel_forms_sBattleFrontierBanlist", "u16", banned});
  t.push_back({"voskel_forms_sMythicalVrensList", "u16", mythical});
  Bytes incense, specialDates;
  for (uint32_t row = 0; row < 9; row++)
    for (uint32_t c = 0; c < 3; c++) Add16(incense, row == 0 ? kIncenseRow[c] : 0);
  // A date is month * 100 + day. Row 0 is 110, 10 January; row 11 is 1221; row 12 begins the
  // months again with 122. The days run from 10 to 24, so each one exists in its month.
  for (uint32_t i = 0; i < 15; i++) Add16(specialDates, (uint16_t)((i % 12 + 1) * 100 + 10 + i));
  t.push_back({"breeding_sIncenseVrens", "u16", incense});
  t.push_back({"breeding_sEggCycleSpecialDates", "u16", specialDates});
  Bytes performanceIdxs, natureMods, digitPlaces;
  for (uint32_t species = 0; species < 494; species++) Add16(performanceIdxs, (uint16_t)species);
  for (uint32_t n = 0; n < 25; n++)
    for (uint32_t k = 0; k < 5; k++) natureMods.push_back(n == 0 ? (uint8_t)kNature0PerformanceMods[k] : 0);
  // The eight places from 1 to 10,000,000. The multiplication after the last one gives 10^8, which
  // still fits the 32-bit v.
  for (uint32_t p = 0, v = 1; p < 8; p++, v *= 10) Add32(digitPlaces, v);
  t.push_back({"athletics_performance_sDozaduvuroPerformanceArcIdxs", "u16", performanceIdxs});
  t.push_back({"athletics_performance_sDozaduvuroPerformanceNatureMods", "s8", natureMods});
  t.push_back({"athletics_performance_sDigitPlaces", "u32", digitPlaces});
  // The companion's turning movements: three categories of four commands.
  Bytes turns;
  for (uint32_t c = 0; c < 3; c++)
    for (uint32_t d = 0; d < 4; d++) Add32(turns, kFollowTurnCommands[c] + d);
  t.push_back({"follow_movement_sFollowTurnCategories", "u32", turns});
  // The table mixes sizes: the hop heights as signed bytes first, then the two movement numbers as
  // words. The words must come after the bytes, as the layout string says.
  Bytes hop(std::begin(kCompanionHopHeights), std::end(kCompanionHopHeights)), hopDepths, cycle, bob;
  for (uint32_t m : kCompanionHopMovements) Add32(hop, m);
  for (int8_t d : kCompanionHopDepths) hopDepths.push_back((uint8_t)d);
  for (uint32_t row : kCompanionCycleRows)
    for (uint32_t c = 0; c < 4; c++) Add32(cycle, row + c);
  for (uint32_t mode = 0; mode < 3; mode++)
    for (uint32_t step = 0; step < 16; step++) Add32(bob, (uint32_t)KitCompanionBob(mode, step));
  t.push_back({"companion_placement_ov01_022096E0", "s8*8,u32*2", hop});
  t.push_back({"companion_placement_ov01_022096F0", "s8", hopDepths});
  t.push_back({"companion_placement_ov01_02209710", "u32", cycle});
  t.push_back({"companion_placement_ov01_02209750", "s32", bob});
  t.push_back({"walking_companion_sFemaleFlagLUT", "u16", femaleModels});
  t.push_back({"walking_companion_sFormMaxLUT", "u16", formMax});
  Bytes snowDrift, snowFall, circleScale, circleDivisor;
  for (uint32_t q = 0; q < 4; q++) Add32(snowDrift, (uint32_t)kSnowDriftPeriods[q]), Add32(snowFall, (uint32_t)kSnowFallSpeeds[q]);
  uint32_t scaleBits;
  uint64_t divisorBits;
  // The scale is a 4-byte float and the divisor an 8-byte double, and the sizes given to memcpy
  // must match those types. Copying the bits keeps them exact; the double then goes out low word
  // first.
  std::memcpy(&scaleBits, &kCircleStartScale, 4);
  std::memcpy(&divisorBits, &kCircleGrowthDivisor, 8);
  Add32(circleScale, scaleBits);
  Add32(circleDivisor, (uint32_t)divisorBits), Add32(circleDivisor, (uint32_t)(divisorBits >> 32));
  t.push_back({"weather_kinds_ov01_0220673C", "s32", snowDrift});
  t.push_back({"weather_kinds_ov01_0220674C", "s32", snowFall});
  t.push_back({"weather_kinds_sCircleStartScale", "u32", circleScale});
  t.push_back({"weather_kinds_sCircleGrowthDivisor", "u32*2", circleDivisor});
  Bytes weatherCells, weatherBg;
  for (const auto &c : kWeatherRomCells) Add16(weatherCells, (uint16_t)c[0]), Add16(weatherCells, (uint16_t)c[1]), Add32(weatherCells, (uint32_t)c[2]);
  // Nine rows of three member numbers, all 0 but the mist's, which is 4, 5, 6. Those are the
  // palette, tiles and screen that WeatherArchive() stores at these places.
  for (uint32_t row = 0; row < 9; row++)
    for (uint32_t m = 4; m < 7; m++) Add32(weatherBg, row == kWeatherBgMist ? m : 0);
  t.push_back({"weather_manager_sWeatherRomCells", "u16,s16,s32", weatherCells});
  t.push_back({"weather_manager_sWeatherGfxVarcData", "u32*3", weatherBg});
  // The start menu: each action's row value its own number; the index, the
  // party, the bag and the phone gear shown by their progress flags, the
  // options by the running shoes, the rest always.
  Bytes menuActions;
  for (uint32_t i = 0; i < 13; i++) Add32(menuActions, i), Add32(menuActions, 0);
  t.push_back({"start_menu_sStartMenuActions", "u32,ptr", menuActions});
  // One byte per action, 48 in all, starting as 8 and then replaced for the five actions listed.
  // Icon numbers aren't the action numbers: action 5 has icon 7 and action 11 has icon 3.
  Bytes iconKinds(48, 8);
  iconKinds[0] = 0, iconKinds[1] = 1, iconKinds[2] = 2, iconKinds[5] = 7, iconKinds[11] = 3;
  t.push_back({"start_menu_sActionToIconIndex", "u8", iconKinds});
  // The screens the field opens: no overlays.
  Bytes fieldScreens;
  for (uint32_t i = 0; i < 13; i++)
    for (uint32_t v : {0u, 0u, 0u, 0xFFFFFFFFu}) Add32(fieldScreens, v);
  t.push_back({"field_app_launchers_sFieldApplications", "ptr*3,u32", fieldScreens});
  // The field bag shows its eight pockets in order.
  t.push_back({"field_app_launchers_sAllPockets", "u8", Bytes{0, 1, 2, 3, 4, 5, 6, 7, 0xFF}});
  // The field applications' overlay words: none.
  Bytes fieldApp;
  for (uint32_t v : {0u, 0u, 0u, 0xFFFFFFFFu}) Add32(fieldApp, v);
  t.push_back({"field_system_gApplication_NewGameFieldsys", "ptr*3,u32", fieldApp});
  t.push_back({"field_system_gApplication_ContinueFieldsys", "ptr*3,u32", fieldApp});
  // The field moves' 3D effects: the model record and the templates the
  // ROM fills (their functions are the program's).
  Bytes fieldMoveModels(std::begin(kFieldMoveModels), std::end(kFieldMoveModels));
  // The angles follow the record's first bytes as halfwords, and the two zero bytes added next
  // fill the record to its size.
  for (uint16_t a : kWhirlpoolAngles) Add16(fieldMoveModels, a);
  Add16(fieldMoveModels, 0);
  t.push_back({"field_3d_effects_sFieldMove3dModels", "u8*6,u16*4,u8*2", fieldMoveModels});
  // Makes a 24-byte template: the priority, the work size as a halfword, a zero halfword, and four
  // zero words for the functions. The zero halfword doesn't appear in the layout string but is
  // needed, since it puts the pointers on a 4-byte boundary.
  auto effectTemplate = [](uint16_t work) {
    Bytes b;
    Add32(b, kEffectPriority), Add16(b, work), Add16(b, 0);
    for (int i = 0; i < 4; i++) Add32(b, 0);
    return b;
  };
  t.push_back({"field_3d_effects_sWaterfallTemplate", "u32,u16,ptr*4", effectTemplate(kWaterfallWork)});
  t.push_back({"field_3d_effects_sWhirlpoolTemplate", "u32,u16,ptr*4", effectTemplate(kWhirlpoolWork)});
  for (const char *n : {"field_3d_effects_sScriptEffectTemplate0", "field_3d_effects_sScriptEffectTemplate2",
                        "field_3d_effects_sScriptEffectTemplate3"})
    t.push_back({n, "u32,u16,ptr*4", effectTemplate(kScriptEffectWork)});
  // The elevator gym: the lift prop's place and the edge colours.
  Bytes liftAt, edgeColours;
  for (int32_t v : kLiftPropPosition) Add32(liftAt, (uint32_t)v);
  for (uint16_t c : kSkezeEdgeColours) Add16(edgeColours, c);
  t.push_back({"skeze_sElevatorPropPosition", "s32", liftAt});
  t.push_back({"skeze_sEdgeColorTable", "u16", edgeColours});
  // The spider-ride gym: stops, routes, each stop's four entries (node
  // count and the far stop, walked reversed from stops 4-6 and 10-12), the
  // camera's direction and the rider's place.
  Bytes stops, cameraDirection, riderOffset;
  for (const auto &s : kKlokrouStops) Add16(stops, s.first), Add16(stops, s.second);
  t.push_back({"broutha_sKlokrouInitialPositions", "u16", stops});
  // The route's name is part of the table's name, so each route gets a table of its own with (x,
  // z) pairs whose number varies. The count is not stored there; the stops' entries below carry
  // it.
  for (const KitRoute &r : kKlokrouRoutes) {
    Bytes nodes;
    for (const auto &n : r.nodes) Add16(nodes, n.first), Add16(nodes, n.second);
    t.push_back({std::string("broutha_sKlokrouRoute_") + r.name, "u16", nodes});
  }
  for (uint32_t stop = 0; stop < 12; stop++) {
    Bytes entries;
    for (uint32_t state = 0; state < 4; state++) {
      // A negative number means the stop has no route in that state, and its entry is all zeros.
      // It has to be kept signed until after that test.
      const int8_t route = kKlokrouRouteOf[stop][state];
      const KitRoute *r = route < 0 ? nullptr : &kKlokrouRoutes[route];
      Add16(entries, r ? (uint16_t)r->nodes.size() : 0);
      // A route is stored once and used from both ends. When this stop is the route's start the
      // far stop is its end, and otherwise it is its start. Stops count from 0 here, while the
      // table's name uses stop + 1.
      Add16(entries, r ? (r->from == stop ? r->to : r->from) : 0);
      Add32(entries, 0);
    }
    t.push_back({"broutha_sKlokrouRoutes_From" + std::to_string(stop + 1), "u16*2,ptr", entries});
  }
  for (int32_t v : kKlokrouCameraDirection) Add32(cameraDirection, (uint32_t)v);
  for (int32_t v : kKlokrouRiderOffset) Add32(riderOffset, (uint32_t)v);
  t.push_back({"broutha_sKlokrouCameraDirection", "s32", cameraDirection});
  t.push_back({"broutha_sKlokrouRiderOffset", "s32", riderOffset});
  Bytes candleTrainers;
  for (uint32_t id : kCandleTrainers) Add32(candleTrainers, id);
  t.push_back({"klypigloul_sGlopuGymTrainerObjectIds", "u32", candleTrainers});
  Bytes walls;
  // Rows 0 and 1 are the real walls. The other 58 are placed far off at (1000 + row, 1000), so row
  // 5 is at (1005, 1000), no two share a place and their neighbours are all -1.
  for (uint32_t row = 0; row < 60; row++) {
    const KitWall w = row < 2 ? kWalls[row] : KitWall{1000 + (int32_t)row, 1000, 0, 0, 0, {-1, -1, -1, -1, -1, -1}};
    Add32(walls, (uint32_t)w.x), Add32(walls, (uint32_t)w.z), Add16(walls, w.model);
    walls.push_back((uint8_t)w.dx), walls.push_back((uint8_t)w.dz);
    for (int8_t n : w.neighbours) walls.push_back((uint8_t)n);
    // Two bytes of padding after the neighbours bring the row to 20 bytes, so the words of the
    // next row start on a 4-byte boundary.
    Add16(walls, 0);
  }
  t.push_back({"krirome_sWallData", "s32*2,u16,s8*8", walls});
  Bytes shrineModels, shrineAnims, shrinePositions;
  for (int i = 0; i < 3; i++) {
    Add32(shrineModels, kShrineModels[i]);
    for (uint32_t a : kShrineAnims[i]) Add32(shrineAnims, a);
    for (int32_t v : kShrinePositions[i]) Add32(shrinePositions, (uint32_t)v);
  }
  t.push_back({"vragriv_sLegendModelFiles", "u32", shrineModels});
  t.push_back({"vragriv_sLegendAnimFiles", "u32", shrineAnims});
  t.push_back({"vragriv_sLegendPositions", "s32", shrinePositions});
  Bytes mufirkModels, mufirkAnims, mufirkCentre, eggModels, eggAnims;
  for (uint32_t v : kMufirkModels) Add32(mufirkModels, v);
  for (uint32_t v : kMufirkAnims) Add32(mufirkAnims, v);
  for (uint32_t v : kMufirkCentreAnims) Add32(mufirkCentre, v);
  for (int i = 0; i < 3; i++) {
    Add32(eggModels, kVragrivEggModels[i]);
    for (uint32_t v : kVragrivEggAnims[i]) Add32(eggAnims, v);
  }
  t.push_back({"vragriv_cutscenes_sMufirkModelFiles", "u32", mufirkModels});
  t.push_back({"vragriv_cutscenes_sMufirkAnimationFiles", "u32", mufirkAnims});
  t.push_back({"vragriv_cutscenes_sMufirkCentreAnimationFiles", "u32", mufirkCentre});
  t.push_back({"vragriv_cutscenes_sVragrivEggModelFiles", "u32", eggModels});
  t.push_back({"vragriv_cutscenes_sVragrivEggAnimationFiles", "u32", eggAnims});
  Bytes grytheAnims, grytheSwirl, grytheUp;
  for (uint32_t v : kGrytheAnims) Add32(grytheAnims, v);
  for (uint32_t v : kGrytheSwirl) Add32(grytheSwirl, v);
  for (int32_t v : kGrytheSwirlUp) Add32(grytheUp, (uint32_t)v);
  t.push_back({"grythe_cutscene_sGrytheAnimationFiles", "u32", grytheAnims});
  t.push_back({"grythe_cutscene_sGrytheSwirlParams", "u32*3", grytheSwirl});
  t.push_back({"grythe_cutscene_sGrytheSwirlUp", "s32*3", grytheUp});
  // The second parameter belongs to the lambda and hides the edition given to Tables(), so both
  // sets of shots are written for any edition. Shot 3 called with 7 gets the distance 0x100000 + 3
  // + 0x70 = 0x100073 and the last halfword 0x0803, which makes each shot tell its row and its
  // set.
  auto bellShots = [](uint32_t rows, uint32_t edition) {
    Bytes b;
    for (uint32_t r = 0; r < rows; r++) {
      Add32(b, 0x100000 + r + 0x10 * edition);
      for (uint16_t v : {(uint16_t)r, (uint16_t)0, (uint16_t)0, (uint16_t)0, (uint16_t)0, (uint16_t)(0x0800 + r)}) Add16(b, v);
      Add32(b, 0);
    }
    return b;
  };
  // One offset per shot with just the height changing, 0x10000 more for each row. The number of
  // rows must be the one given to bellShots(): 4 for the first set and 5 for the second.
  auto bellOffsets = [](uint32_t rows) {
    Bytes b;
    for (uint32_t r = 0; r < rows; r++)
      for (uint32_t v : {0u, 0x10000u * r, 0u}) Add32(b, v);
    return b;
  };
  t.push_back({"legend_cutscene_sCameraParam_Emberoak", "s32,u16*6,u32", bellShots(4, 7)});
  t.push_back({"legend_cutscene_sCameraOffset_Emberoak", "s32", bellOffsets(4)});
  t.push_back({"legend_cutscene_sCameraParam_Frostvane", "s32,u16*6,u32", bellShots(5, 8)});
  t.push_back({"legend_cutscene_sCameraOffset_Frostvane", "s32", bellOffsets(5)});
  Bytes bellTemplate;
  // The same 24-byte layout that effectTemplate() makes, with 0x400 as the work size.
  Add32(bellTemplate, kBellTaskPriority), Add16(bellTemplate, 0x400), Add16(bellTemplate, 0);
  for (int i = 0; i < 4; i++) Add32(bellTemplate, 0);
  t.push_back({"legend_cutscene_sField3dObjectTaskTemplate_ClearBellCutscene", "u32,u16,ptr*4", bellTemplate});
  // Command 784's five overlays.
  Bytes scriptOverlays;
  for (uint32_t v : kScriptOverlayIds) Add32(scriptOverlays, v);
  t.push_back({"scrcmd_cutscene_sScriptOverlayIds", "u32", scriptOverlays});
  Bytes zhofov, initialForms;
  for (uint16_t v : kZhofovSpecies) Add16(zhofov, v);
  for (uint16_t v : kInitialFormList) Add16(initialForms, v);
  t.push_back({"scrcmd_zuv_stats_sZhofovSpecies", "u16", zhofov});
  Bytes boardRows(std::begin(kRecordBoardRows), std::end(kRecordBoardRows)), boardGates(30, 0);
  // The gate is stored as the card's number + 1, because 0 is what the other 29 records have and
  // so can't mean card 0.
  boardGates[kRecordBoardGatedRecord] = (uint8_t)(kRecordBoardGateCard + 1);
  t.push_back({"record_board_sRecordBoardRowCounts", "u8", boardRows});
  t.push_back({"record_board_sRecordBoardCardGates", "u8", boardGates});
  t.push_back({"fashion_gifts_sGiftAccessories", "u8", KitGiftAccessories()});
  Bytes flagProps;
  for (uint16_t v : kFlagAnimatedPropModels) Add16(flagProps, v);
  t.push_back({"safari_area_commands_sFlagAnimatedPropModels", "u16", flagProps});
  t.push_back({"scrcmd_zuv_stats_sInitialFormList", "u16", initialForms});
  Bytes platformModels, platformBase;
  for (int i = 0; i < 3; i++) Add32(platformModels, kPlatformModel);
  for (int32_t v : kPlatformBase) Add32(platformBase, (uint32_t)v);
  t.push_back({"pevraeglo_sPlatformModels", "u32", platformModels});
  t.push_back({"pevraeglo_sPlatformBasePosition", "s32", platformBase});
  t.push_back({"pevraeglo_sMainAreaRotationExtents_Type0", "u8", Bytes(std::begin(kMainExtents0), std::end(kMainExtents0))});
  t.push_back({"pevraeglo_sMainAreaRotationExtents_Type1", "u8", Bytes(std::begin(kMainExtents1), std::end(kMainExtents1))});
  t.push_back({"pevraeglo_sLeadingEdgeRotationExtents_Type0", "u8",
               Bytes(std::begin(kLeadingExtents0), std::end(kLeadingExtents0))});
  // The three titans: species A, B and C (the saved party has A and B).
  Bytes titans;
  for (uint16_t s : {kSpeciesA, kSpeciesB, kSpeciesC}) Add16(titans, s);
  t.push_back({"field_message_sTitans", "u16", titans});
  // The photo camera: distance, angle, perspective type and angle, a
  // look-at offset; the creatures in a row before the player.
  Bytes camera;
  Add32(camera, 0x29AEC);
  for (uint16_t v : {0xD602, 0, 0, 0, 0, 0x0981}) Add16(camera, v);
  for (int i = 0; i < 8; i++) camera.push_back(0);
  for (uint32_t v : {0u, 0x4000u, 0u}) Add32(camera, v);
  t.push_back({"field_photo_sCameraParam", "s32,u16*6,u8*8,s32*3", camera});
  Bytes offsets;
  // Six pairs, read as signed: (-1, 1), (1, 1), (-2, 1), (2, 1), (-3, 1), (3, 1). The creatures
  // fill the places nearest the middle first, left and right in turn, and the place in the middle
  // stays free.
  for (uint16_t v : {0xFFFF, 1, 1, 1, 0xFFFE, 1, 2, 1, 0xFFFD, 1, 3, 1}) Add16(offsets, v);
  t.push_back({"field_photo_sPhotoVrenCoordOffsets", "u16", offsets});
  Bytes previews;
  // A row is 15 words, 60 bytes: the map, a zero, four variants and a zero. A variant is three
  // member numbers, so variant 2 is 0, 3, 7. They fit PreviewArchive(), which has the palette in
  // member 0, tiles in 1 to 4 and screens in 5 to 8.
  for (uint32_t row = 0; row < 25; row++) {
    Add32(previews, KitPreviewMap(row)), Add32(previews, 0);
    for (uint32_t v = 0; v < 4; v++) Add32(previews, 0), Add32(previews, 1 + v), Add32(previews, 5 + v);
    Add32(previews, 0);
  }
  t.push_back({"map_preview_sMapPreviewGraphicData", "s32", previews});
  // The two door camera paths: pitch, perspective angle, position, distance.
  Bytes doorPaths;
  for (const int32_t distance : {0x1A0000, 0x180000}) {
    Add16(doorPaths, 0xE400), Add16(doorPaths, 0x05C1);
    for (int32_t v : {0, 0, 0, distance}) Add32(doorPaths, (uint32_t)v);
  }
  t.push_back({"door_animation_sDoorCameraPaths", "u16*2,s32*4", doorPaths});
  Bytes arrival, departure;
  for (uint32_t v : kEscalatorArrivalModels) Add32(arrival, v);
  for (uint32_t v : kEscalatorDepartureModels) Add32(departure, v);
  t.push_back({"door_animation_ov01_02206408", "u32", arrival});
  t.push_back({"door_animation_ov01_02206418", "u32", departure});
  Bytes appOverlays;
  for (int32_t v : kBottomScreenAppOverlays) Add32(appOverlays, (uint32_t)v);
  t.push_back({"bottom_screen_manager_sBottomScreenAppOverlays", "s32", appOverlays});
  Bytes touchFilter;
  for (uint16_t v : kTouchFilterSprites) Add16(touchFilter, v);
  t.push_back({"friend_roster_task_sTouchFilterSprites", "u16", touchFilter});
  Bytes statsLabels, statsValues, statsItems, statsColours;
  for (uint32_t v : kSaveStatsLabels) Add32(statsLabels, v);
  for (uint32_t v : kSaveStatsValues) Add32(statsValues, v);
  for (const auto &item : kSaveStatsBottomItems)
    for (uint32_t v : item) Add32(statsItems, v);
  for (uint32_t v : kSaveStatsColours) Add32(statsColours, v);
  t.push_back({"field_save_sSaveStatsLabels", "u32", statsLabels});
  t.push_back({"field_save_sSaveStatsValues", "u32", statsValues});
  t.push_back({"field_save_sSaveStatsBottomItems", "u32", statsItems});
  t.push_back({"field_save_sSaveStatsColours", "u32", statsColours});
  // The light circle: unturned, from scale 1.0 in units of 1.0.
  Bytes circleTurn, one;
  for (int32_t v : {0x1000, 0, 0, 0, 0x1000, 0, 0, 0, 0x1000}) Add32(circleTurn, (uint32_t)v);
  Add32(one, 0x3F800000);
  t.push_back({"companion_effects_ov01_022095C8", "s32", circleTurn});
  t.push_back({"companion_effects_sLightCircleStartScale", "u32", one});
  t.push_back({"companion_effects_sLightCircleScaleUnit", "u32", one});
  // The companion's flash, all white, and the returns' depth scale 1.
  Bytes flash, depth;
  for (int i = 0; i < 16; i++) Add16(flash, 0x7FFF);
  for (int32_t v : {0x1000, 0x1000, 0x1000}) Add32(depth, (uint32_t)v);
  t.push_back({"companion_effects_ov01_02209B18", "u16", flash});
  t.push_back({"companion_effects_ov01_022094BC", "s32", depth});
  t.push_back({"companion_effects_ov01_022094B0", "s32", depth});
  Bytes bubbles, bubbleFrames;
  for (int i = 0; i < 14; i++) Add32(bubbles, kFieldEffectTexture), Add32(bubbles, kFieldEffectBubbleSequence);
  for (int32_t v : {0, 8, 0}) Add32(bubbleFrames, (uint32_t)v);
  t.push_back({"companion_effects_ov01_02209544", "u32", bubbles});
  t.push_back({"companion_effects_ov01_0220952C", "s32", bubbleFrames});
  Bytes biteBase, biteBonus;
  for (int32_t v : kBiteWindowBase) Add32(biteBase, (uint32_t)v);
  for (const auto &row : kBiteWindowBonus)
    for (int32_t v : row) Add32(biteBonus, (uint32_t)v);
  t.push_back({"fishing_sequence_sBiteWindowBase", "s32", biteBase});
  t.push_back({"fishing_sequence_sBiteWindowBonus", "s32", biteBonus});
  Bytes scentWeathers, scentEffects;
  for (uint32_t v : kSweetScentBlockingWeathers) Add32(scentWeathers, v);
  for (uint32_t i = 0; i < 2; i++) Add32(scentEffects, 0), Add32(scentEffects, 24);
  t.push_back({"honey_fishing_tasks_ov01_02208BC0", "u32", scentWeathers});
  t.push_back({"honey_fishing_tasks_sScentEffectTemplates", "u32*2", scentEffects});
  t.push_back({"encounter_intro_sFallingBlockColumns", "u8", Bytes(std::begin(kFallingBlockColumns),
                                                                 std::end(kFallingBlockColumns))});
  // The intro capture's display: backgrounds in banks B and C (the bitmap
  // at 0x20000), textures in A, the field's other banks; bitmap mode 5;
  // layer 2 a 256 x 256 text layer at screen base 31; the particles at
  // the base scale 1.
  Bytes captureBanks, captureModes, captureLayer, captureScale;
  for (uint32_t v : kCaptureBanks) Add32(captureBanks, v);
  for (uint32_t v : kCaptureModes) Add32(captureModes, v);
  for (uint32_t v : {0u, 0u, 0x800u, 0u}) Add32(captureLayer, v);
  for (uint8_t v : {1, 0, 31, 0, 0, 1, 0, 0}) captureLayer.push_back(v);
  Add32(captureLayer, 0);
  for (int i = 0; i < 3; i++) Add32(captureScale, 0x1000);
  t.push_back({"encounter_intro_sCaptureBanks", "u32", captureBanks});
  t.push_back({"encounter_intro_sCaptureModes", "u32", captureModes});
  t.push_back({"encounter_intro_sCaptureLayer2", "s32*2,u32*2,u8*8,u32", captureLayer});
  t.push_back({"encounter_intro_sCaptureBaseScale", "s32", captureScale});
  Bytes jump(std::begin(kSkabrubelJumpDy), std::end(kSkabrubelJumpDy));
  t.push_back({"shake_smash_headbutt_sSkabrubelJumpDy", "s8", jump});
  const char *rockTables[5] = {"Default", "RuinsOfFlipri_VAZ", "RuinsOfFlipri_KYV", "CliffCave_VAZ", "CliffCave_KYV"};
  // The names and the table numbers given to KitRockItem() are matched by position, so rockTables
  // can't be reordered alone. Each table has eight items.
  for (uint32_t table = 0; table < 5; table++) {
    Bytes items;
    for (uint32_t row = 0; row < 8; row++) Add16(items, KitRockItem(table, row));
    t.push_back({std::string("shake_smash_headbutt_sRockSmashItems_") + rockTables[table], "u16", items});
  }
  // One table for each number of trees from 1 to 5. Ten rows, one per digit, have as many columns
  // as there are trees, so the tables are 10, 20, 30, 40 and 50 bytes long. The last one carries
  // the name 5Plus.
  for (uint32_t trees = 1; trees <= 5; trees++) {
    Bytes lut;
    for (uint32_t digit = 0; digit < 10; digit++)
      for (uint32_t tree = 0; tree < trees; tree++) lut.push_back(KitRareTree(digit, tree));
    t.push_back({"shake_smash_headbutt_sRareTreeLUT_" + (trees == 5 ? std::string("5Plus") : std::to_string(trees)), "u8", lut});
  }
  t.push_back({"phone_book_sPhoneBookPath", "u8", KitPhoneBookPath()});
  t.push_back({"phone_book_sPhoneMessageGmm", "u16", KitPhoneMessageBanks()});
  t.push_back({"phone_call_sScheduledCalls", "u8*2,u16,u8*2", KitScheduledCalls()});
  Bytes martMoves, martVisibility, martResources;
  for (const auto &row : kMartCursorMoves) martMoves.insert(martMoves.end(), std::begin(row), std::end(row));
  for (const auto &row : kMartVisibility) martVisibility.insert(martVisibility.end(), std::begin(row), std::end(row));
  for (uint16_t id : kMartSpriteResources) Add16(martResources, id);
  t.push_back({"mart_task_sMartCursorMoveDests", "u8", martMoves});
  t.push_back({"mart_task_sMartCursorSpriteParams", "u8", KitMartCursorSprites()});
  t.push_back({"mart_task_sMartSpriteVisibility", "u8", martVisibility});
  t.push_back({"mart_task_sMartSpriteTemplates", "s32,s16*4,u32*4,u8*12", KitMartSpriteTemplates()});
  t.push_back({"mart_task_sMartSpriteResources", "u16", martResources});
  t.push_back({"mart_task_sMartWindowTemplates", "u8*6,u16", KitMartWindows()});
  t.push_back({"mart_task_sMartDescriptionWindowTemplateWide", "u8*6,u16", KitMartWindow(kMartWideWindow, kMartWideWindowTile)});
  t.push_back({"mart_task_sMartSellPockets", "u8", Bytes(std::begin(kMartSellPockets), std::end(kMartSellPockets))});
  Bytes tutorMoves, tutorPath(kTutorLearnsetPath, kTutorLearnsetPath + std::strlen(kTutorLearnsetPath));
  // Four bytes a row: the move as a halfword, its price and its number. The loop body is one comma
  // expression, so the three parts belong to each pass.
  for (uint32_t j = 0; j < kTutorMoves; j++)
    Add16(tutorMoves, KitTutorMove(j)), tutorMoves.push_back(KitTutorPrice(j)), tutorMoves.push_back(KitTutorNumber(j));
  tutorPath.resize(40, 0);
  t.push_back({"script_cmd_algorithms_sTutorMoves", "u16,u8*2", tutorMoves});
  t.push_back({"script_cmd_algorithms_sTutorLearnsetPath", "u8", tutorPath});
  Bytes luck;
  for (const auto &row : kSlotLuck) Add32(luck, row[0]), Add32(luck, row[1]);
  t.push_back({"script_cmd_algorithms_sSlotLuckDistribution", "u32", luck});
  Bytes statues;
  for (const auto &place : kStatuePlaces) statues.insert(statues.end(), {place[0], place[1]});
  t.push_back({"script_cmd_algorithms_sFriendshipRoomStatuesPositions", "u8", statues});
  Bytes hallLists;
  // List n is member 2n of the hall archive, so the odd members are skipped. Files() sizes that
  // archive at 2 * kHallLists and puts the one filled list, list 1, into member 2 to match.
  for (uint32_t n = 0; n < kHallLists; n++) Add16(hallLists, (uint16_t)(2 * n));
  t.push_back({"script_cmd_algorithms_ov01_02209AE0", "u16", hallLists});
  const struct {
    const char *name;
    const uint16_t *values;
    size_t count;
  } halfwords[] = {{"script_cmd_algorithms_sStatJudgeBestStatMsgIdxs", kStatJudgeMessages, 6},
                   {"script_cmd_algorithms_sSpikyEarDiasterMoveset", kSpikyEarMoves, 4},
                   {"overlay_script_commands_ov01_022067C8", kStdMsgVaix, 4}};
  // The counts are written by hand next to the pointers, as the arrays lose their length there. A
  // count must not be larger than its array.
  for (const auto &h : halfwords) {
    Bytes b;
    for (size_t i = 0; i < h.count; i++) Add16(b, h.values[i]);
    t.push_back({h.name, "u16", b});
  }
  // The ribbons' creature data fields run through the three ribbon ranges
  // in order; picture, palette, name and description follow the row.
  Bytes ribbons;
  for (uint32_t r = 0; r < 80; r++) {
    // Rows 0-28 give fields 25-53, rows 29-60 give 78-109 and rows 61-79 give 123-141. The
    // subtraction starts each range again at its first field, so row 29 is 78 and row 61 is 123.
    Add32(ribbons, r < 29 ? 25 + r : r < 61 ? 78 + (r - 29) : 123 + (r - 61));
    // Names are messages 0 to 79 and descriptions 80 to 159, so the two never meet, and the four
    // palettes are used in turn.
    Add16(ribbons, (uint16_t)r), Add16(ribbons, (uint16_t)(r % 4)), Add16(ribbons, (uint16_t)r), Add16(ribbons, (uint16_t)(80 + r));
  }
  t.push_back({"ribbons_sRibbonInfo", "u32,u16*4", ribbons});
  return t;
}

// Builds one picture animation script by its number. Ids 1 to 8 each use a different part of the
// script language, and any other id, 0 included, gives a script that ends at once. Files() asks
// for ids 0 to kScripts - 1.
Bytes KitScript(uint32_t id) {
  romfix::FVoskAnimScript s;
  const uint32_t xOffB = 35, wait = 24;
  switch (id) {
  case 1:
    // Two steps with a frame wait after each, so the picture is moved once per frame; without the
    // first wait both moves would fall into the same frame.
    s.SetVar(0, 10).SetTranslation(0, 8).ApplyTranslation().WaitFrame();
    s.SetTranslation(0, 9).ApplyTranslation().WaitFrame();
    break;
  // Cases 2 to 6 go through the transform kinds 0 to 4 in order. The number of values differs by
  // kind, seven for kinds 0 and 1, five for 2 and 4 and four for 3, and the wait command after it
  // has no values of its own.
  case 2: s.Transform(0, 24, 0, {30, (int32_t)xOffB, 16, 0x4000, 0, 4, 0}).Cmd(wait, {}); break;
  case 3: s.Transform(1, 24, 0, {30, (int32_t)xOffB, 16, 0x8000, 0, 4, 0}).Cmd(wait, {}); break;
  case 4: s.Transform(2, 24, 0, {(int32_t)xOffB, 2, 1, 3, 0}).Cmd(wait, {}); break;
  case 5: s.Transform(3, 25, 0, {(int32_t)xOffB, 30, 3, 0}).Cmd(wait, {}); break;
  case 6: s.Transform(4, 24, 0, {(int32_t)xOffB, 4, 0, 10, 0}).Cmd(wait, {}); break;
  case 7: s.Loop(3).AddInt(0, 0, 5).LoopEnd().SetTranslation(0, 8).ApplyTranslation().WaitFrame(); break;
  // A loop with the largest signed 32-bit count and no frame wait in its body, so the script
  // reaches neither a frame's end nor its own End for as long as the loop runs.
  case 8: s.Loop(0x7FFFFFFF).SetVar(1, 1).LoopEnd(); break;
  default: break;
  }
  return s.End().Build();
}

namespace {

// Makes the message archive, with one member per bank number. Banks nobody fills stay empty
// members, which keeps the later ones at their numbers. Bank numbers come from many constants and
// are used as direct indexes, so they must be below kMessageBanks, and a number used twice would
// keep the later text.
Bytes Banks() {
  std::vector<Bytes> banks(kMessageBanks);
  banks[0] = romfix::FMessageBank(KitBank0());
  banks[1] = romfix::FMessageBank({}, 0x4321);
  banks[kMilestoneBank] = romfix::FMessageBank(KitMilestoneBank(), 0x1234);
  banks[kSaveStatsBank] = romfix::FMessageBank(KitSaveStatsBank(), 0x0423);
  std::vector<std::vector<uint16_t>> common;
  for (uint32_t n = 0; n < kCommonEntries; n++) common.push_back(KitCommonText(n));
  banks[kCommonBank] = romfix::FMessageBank(common, 0x0191);
  std::vector<std::vector<uint16_t>> mapA;
  for (uint32_t n = 0; n < kMapATexts; n++) mapA.push_back(KitMapAText(n));
  banks[kMapAMsgBank] = romfix::FMessageBank(mapA, 0x0400);
  // Sized by kMoneyValue so that it is the last entry. Entries other than the label and the value
  // are left as empty messages.
  std::vector<std::vector<uint16_t>> money(kMoneyValue + 1);
  money[kMoneyLabel] = {(uint16_t)kLetterA};
  money[kMoneyValue] = {0xFFFE, 0x0100, 1, 0};
  banks[kMoneyBank] = romfix::FMessageBank(money, 0x0435);
  for (const auto &b : kNameBanks) {
    std::vector<std::vector<uint16_t>> names;
    // KitName() gets the bank as well as the index, so a name read from the wrong bank can be told
    // from the right one. The word banks and the phone banks are filled the same way.
    for (uint32_t n = 0; n < b[1]; n++) names.push_back(KitName(b[0], n));
    banks[b[0]] = romfix::FMessageBank(names, (uint16_t)(0x5000 + b[0]));
  }
  for (uint32_t c = 0; c < 11; c++) {
    std::vector<std::vector<uint16_t>> words;
    for (uint32_t n = 0; n < kWordCounts[c]; n++) words.push_back(KitName(kWordBanks[c], n));
    banks[kWordBanks[c]] = romfix::FMessageBank(words, (uint16_t)(0x6000 + c));
  }
  for (uint32_t b = 0; b < 5; b++) {
    std::vector<std::vector<uint16_t>> sentences;
    for (uint32_t n = 0; n < 20; n++) sentences.push_back(KitSentence(b, n));
    banks[kSentenceBanks[b]] = romfix::FMessageBank(sentences, (uint16_t)(0x6200 + b));
  }
  for (uint32_t c = 0; c < kPhoneContacts; c++) banks[kPhoneBanks + c] = romfix::FMessageBank({KitName(kPhoneBanks + c, 0)}, (uint16_t)(0x6400 + c));
  // Four messages come before the 30 names, so the name of record r is message 4 + r. The third
  // one has two insert sequences that differ in their last value, 0 and 1, with a letter between
  // them.
  std::vector<std::vector<uint16_t>> board = {{(uint16_t)kLetterA}, {(uint16_t)(kLetterA + 1)},
                                               {0xFFFE, 0x0100, 1, 0, (uint16_t)(kLetterA + 2), 0xFFFE, 0x0100, 1, 1},
                                               {(uint16_t)(kLetterA + 3)}};
  for (uint32_t r = 0; r < 30; r++) board.push_back(KitName(kRecordBoardBank, r));
  banks[kRecordBoardBank] = romfix::FMessageBank(board, 0x0277);
  return romfix::Varc(banks);
}

Bytes SpeciesArchive() {
  std::vector<Bytes> m;
  // One member per species number, in order. Species with no case still get a member made from
  // FSpecies' starting values, so a number always finds its own member.
  for (uint32_t species = 0; species < kSpeciesMembers; species++) {
    romfix::FSpecies s;
    switch (species) {
      case kSpeciesA:
        std::copy(std::begin(kSpeciesABase), std::end(kSpeciesABase), s.base);
        s.types[0] = kSpeciesATypes[0], s.types[1] = kSpeciesATypes[1];
        s.genderRatio = 127, s.friendship = kSpeciesAFriendship, s.expRate = 0;
        s.abilities[0] = kSpeciesAAbilities[0], s.abilities[1] = kSpeciesAAbilities[1];
        // The highest bit of word 2 and the lowest of word 3, that is machines 95 and 96 counted
        // from 0. They lie on either side of a word boundary, so a mistake in picking the word or
        // the bit shows.
        s.machines[2] = 1u << 31, s.machines[3] = 1;
        s.eggGroups[0] = kSpeciesAEggGroups[0], s.eggGroups[1] = kSpeciesAEggGroups[1], s.hatchCycles = kSpeciesAHatchCycles;
        break;
      case kSpeciesB:
        std::copy(std::begin(kSpeciesBBase), std::end(kSpeciesBBase), s.base);
        s.genderRatio = 255, s.friendship = 35, s.expRate = 1, s.abilities[0] = 30;
        break;
      case kSpeciesC:
        s.base[0] = 20, s.genderRatio = 254, s.friendship = 90, s.abilities[0] = 40;
        s.eggGroups[0] = kSpeciesCEggGroups[0], s.eggGroups[1] = kSpeciesCEggGroups[1];
        break;
      case kWildHolder: s.base[0] = 30, s.heldItems[0] = kWildHeldItems[0], s.heldItems[1] = kWildHeldItems[1]; break;
      // Both held item fields name the same item, while kWildHolder one line up has two different
      // ones.
      case kWildAlwaysHolder: s.base[0] = 30, s.heldItems[0] = s.heldItems[1] = kWildHeldItems[0]; break;
      case kBreedingDitto: s.base[0] = 48, s.genderRatio = 255, s.eggGroups[0] = s.eggGroups[1] = 13; break;
      case kBreedingNever: s.base[0] = 40, s.genderRatio = 127, s.eggGroups[0] = s.eggGroups[1] = 15; break;
      case kSpeciesD: s.base[0] = 30, s.expRate = 9; break;
      case kSpeciesOneHp: s.base[0] = 1, s.base[1] = 90, s.genderRatio = 127; break;
      default: break;
    }
    m.push_back(romfix::FSpeciesMember(s));
  }
  return romfix::Varc(m);
}

Bytes LearnsetArchive() {
  // Starts with an empty learnset in each member and then replaces three of them, so a species
  // without moves has a valid, empty list and not a member of zero length.
  std::vector<Bytes> m(kSpeciesMembers, romfix::FLearnsetMember({}));
  std::vector<std::pair<uint8_t, uint16_t>> a, b, c;
  for (const auto &e : kLearnsetA) a.push_back({(uint8_t)e[0], e[1]});
  for (const auto &e : kLearnsetB) b.push_back({(uint8_t)e[0], e[1]});
  // Species C learns kLearnsetCEntries moves with consecutive numbers, all at level 1, so order in
  // the list is the one thing that tells them apart by position.
  for (uint16_t i = 0; i < kLearnsetCEntries; i++) c.push_back({1, (uint16_t)(kLearnsetCFirst + i)});
  m[kSpeciesA] = romfix::FLearnsetMember(a);
  m[kSpeciesB] = romfix::FLearnsetMember(b);
  m[kSpeciesC] = romfix::FLearnsetMember(c);
  return romfix::Varc(m);
}

Bytes FrameArchive() {
  // Members set below are the ones the kit's windows use; the others stay empty. The last argument
  // of PatternTiles() differs between the tile members here, so the pixels show which member was
  // loaded.
  std::vector<Bytes> m(kFrameMembers);
  for (uint32_t member : {0u, 1u}) m[member] = romfix::G2dFile({romfix::G2dChar(1, 9, 3, romfix::PatternTiles(9, member))});
  // Style s has its tiles in member 2 + s and its palette in 26 + s, so both numbers move together
  // when a style is added.
  for (uint32_t style = 0; style < 2; style++) {
    m[2 + style] = romfix::G2dFile({romfix::G2dChar(1, 18, 3, romfix::PatternTiles(18, 2 + style))});
    m[26 + style] = romfix::Palette16(kFramePaletteBase(26 + style));
  }
  m[25] = romfix::Palette16(kFramePaletteBase(25));
  m[46] = romfix::Palette16(kFramePaletteBase(46));
  m[kFrameArrowMember] = romfix::G2dFile({romfix::G2dChar(6, 2, 3, romfix::PatternTiles(12, kFrameArrowSeed))});
  m[23] = romfix::G2dFile({romfix::G2dChar(16, 2, 3, romfix::PatternTiles(32, 6))});
  romfix::G2dSequence still, played;
  still.frames = {{0, 1}};
  // Frames 0, 1, 0, 1, 0, 1, 0 for one tick each, an odd number so it stops on frame 0. The cell
  // member below has two cells because of this; with one, frame 1 would point at nothing.
  for (uint16_t f = 0; f < 7; f++) played.frames.push_back({(uint16_t)(f % 2), 1});
  m[kPicWindowAnimMember] = romfix::G2dFile({romfix::G2dAbnk({still, played})});
  romfix::G2dCell cell;
  cell.objects = {{0, 0, 0}};
  m[kPicWindowCellMember] = romfix::G2dFile({romfix::G2dCebk({cell, cell})});
  m[kPicWindowCharMember] = romfix::G2dFile({romfix::G2dChar(10, 20, 3, romfix::PatternTiles(200, kPicWindowCharSeed))});
  std::vector<uint16_t> picColours;
  for (uint16_t i = 0; i < 16; i++) picColours.push_back((uint16_t)(0x700 + i));
  m[kPicWindowPlttMember] = romfix::G2dFile({romfix::G2dPltt(3, picColours)});
  return romfix::Varc(m);
}

Bytes SignpostArchive() {
  std::vector<Bytes> m(kSignpostMembers);
  m[0] = romfix::PatternTiles(30, 7);
  std::vector<uint16_t> colours;
  for (uint16_t i = 0; i < 48; i++) colours.push_back((uint16_t)(0x600 + i));
  m[1] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
  // Ten pictures in two groups of five, members 2 to 6 with patterns 8 to 12 and members 33 to 37
  // with patterns 13 to 17. Member 0 uses pattern 7, so all eleven differ.
  for (uint32_t p = 0; p < 5; p++) m[2 + p] = romfix::PatternTiles(24, 8 + p), m[33 + p] = romfix::PatternTiles(24, 13 + p);
  return romfix::Varc(m);
}

// The arrival pictures: one palette of 176 colours, each variant a
// compressed set of 4 tiles and a compressed full screen of them.
Bytes PreviewArchive() {
  // Member 0 is the shared palette, 1 to 4 are the variants' tiles and 5 to 8 their screens, the
  // numbers the map_preview table stores in each row.
  std::vector<Bytes> m(9);
  std::vector<uint16_t> colours;
  for (uint16_t i = 0; i < 176; i++) colours.push_back((uint16_t)(0x1000 + i));
  m[0] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
  for (uint32_t v = 0; v < 4; v++) {
    m[1 + v] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(4, 1, 3, romfix::PatternTiles(4, 20 + v))}));
    std::vector<uint16_t> entries;
    // 32 x 24 entries fill 256 x 192 pixels. The remainder by 4 keeps the entries within the four
    // tiles each variant has.
    for (uint32_t j = 0; j < 32 * 24; j++) entries.push_back((uint16_t)(j % 4));
    m[5 + v] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 192, 0, entries)}));
  }
  return romfix::Varc(m);
}

Bytes PhotoSpotArchive() {
  std::vector<Bytes> m(2);
  for (uint16_t spot = 0; spot < 2; spot++) {
    // A spot is 16 bytes: four halfwords, then bytes 8 and 9, then three more halfwords. Spot 0
    // has zeros for its subject and its hidden model, and spot 1 has both.
    for (uint16_t v : {kMapB, kPhotoSpotTitle, kPhotoSpotX, kPhotoSpotZ}) Add16(m[spot], v);
    m[spot].push_back(0), m[spot].push_back((uint8_t)kPhotoSpotByte9);
    Add16(m[spot], spot ? kPhotoSubjectSprite : 0);
    Add16(m[spot], spot ? kPhotoHiddenModel : 0);
    Add16(m[spot], 0);
  }
  return romfix::Varc(m);
}

// The camera frame: 16 colours, 4 tiles, a full screen of them.
Bytes PhotoCameraArchive() {
  std::vector<uint16_t> colours;
  for (uint16_t i = 0; i < 16; i++) colours.push_back((uint16_t)(0x2000 + i));
  std::vector<uint16_t> entries;
  for (uint32_t j = 0; j < 32 * 24; j++) entries.push_back((uint16_t)(j % 4));
  // The order is palette, tiles, screen, and the member numbers follow from it. The entries built
  // above use tiles 0 to 3, all that the tile member has.
  return romfix::Varc({romfix::G2dFile({romfix::G2dPltt(3, colours)}),
                       romfix::G2dFile({romfix::G2dChar(4, 1, 3, romfix::PatternTiles(4, 40))}),
                       romfix::G2dFile({romfix::G2dScrn(256, 192, 0, entries)})});
}

Bytes PromptArchive() {
  std::vector<Bytes> m(kPromptMembers);
  std::vector<uint16_t> colours;
  for (uint16_t i = 0; i < 32; i++) colours.push_back((uint16_t)(0x700 + i));
  m[0] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
  m[1] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(4, 6, 3, romfix::PatternTiles(24, 9))}));
  for (uint32_t member = 2; member < kPromptMembers; member++) {
    // Members 2 to 5 are small pictures of 6 x 4 tiles and the rest are 16 x 6. The number of
    // entries must agree with the size in pixels given to G2dScrn(): 24 entries for 48 x 32 and 96
    // for 128 x 48.
    const uint32_t w = member < 6 ? 6 : 16, h = member < 6 ? 4 : 6;
    std::vector<uint16_t> entries;
    for (uint32_t j = 0; j < w * h; j++) entries.push_back(KitPromptEntry(member, j));
    m[member] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn((uint16_t)(w * 8), (uint16_t)(h * 8), 0, entries)}));
  }
  return romfix::Varc(m);
}

// Builds one font from its row in kFonts. A glyph is a full cell of pixels, rows first, so a cell
// of 2 x 2 tiles has 256 pixels even if the letter is narrower. Widths are collected for a
// fixed-width font too, but widthTable is then off.
Bytes Font(uint32_t font) {
  const KitFont &k = kFonts[font];
  romfix::FFontSpec f;
  f.maxWidth = k.maxWidth, f.height = k.height, f.widthTiles = k.cellWidth, f.heightTiles = k.cellHeight;
  f.widthTable = !k.fixedWidth;
  for (uint32_t g = 0; g < k.glyphs; g++) {
    std::vector<uint8_t> pixels;
    for (uint32_t y = 0; y < 8u * k.cellHeight; y++)
      for (uint32_t x = 0; x < 8u * k.cellWidth; x++) pixels.push_back(KitGlyphPixel(font, g, x, y));
    f.glyphs.push_back(pixels);
    f.widths.push_back(KitGlyphWidth(font, g));
  }
  return romfix::FFont(f);
}

Bytes SoundArchive() {
  romfix::SndArcSpec s;
  s.players.resize(8);
  for (auto &p : s.players) p = {1, 0xFFFF, 0, false};
  const Bytes notes = {0x81, 0, 0x3C, 127, 0x7F, 0xFF};
  // The page effect holds its note with a long rest, so a case sees it play.
  const Bytes held = {0x81, 0, 0x3C, 127, 0x7F, 0x80, 0x87, 0x68, 0xFF};
  // File numbers are the places in this list: 0 is the short sequence, 1 the bank and 2 the held
  // sequence. The sequences, banks and groups below refer to them by number, so a new file belongs
  // at the end.
  s.files = {romfix::SndSeqFile(notes), romfix::SndBank({}, {0, 0, 0, 0}), romfix::SndSeqFile(held)};
  // The list has to reach up to kPageEffect, and it starts with all of its entries marked absent.
  // Sequence 2 and the page effect then become real, with files 0 and 2, and the page effect plays
  // on a player of its own.
  s.seqs.resize(kPageEffect + 1u, romfix::SndArcSpec::Seq{0, 0, 0, 0, 0, 0, true});
  s.seqs[2] = {0, 0, 100, 64, 64, 0, false};
  s.seqs[kPageEffect] = {2, 0, 100, 64, 64, kEffectPlayer, false};
  s.banks.resize(702);
  // 702 entries are needed to have a bank numbered 701. All are marked absent first, and banks 0
  // and 701 then replace theirs, both with file 1, so this loop has to run before the two
  // assignments.
  for (auto &b : s.banks) b.absent = true;
  s.banks[0] = {1, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, false};
  s.banks[701] = {1, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, false};
  // One group with an entry for each of the two real sequences, so loading the group brings in
  // both.
  s.groups = {{{0, 1, 2}, {0, 1, kPageEffect}}};
  return romfix::SndArchive(s);
}

// Builds the kit's one set of graphics: tiles, screen, palette, cells, animations and the lists
// that name them. Files() builds it once and passes parts of it to the weather, intro, fly, sprite
// list and mart archives, so a changed tile or colour shows up in all of them.
std::vector<Bytes> GraphicsMembers() {
  std::vector<Bytes> m(kGfxMembers);
  Bytes tiles;
  for (uint32_t t = 0; t < kGfxTiles; t++)
    for (uint32_t i = 0; i < 32; i++) tiles.push_back(KitTileByte(t, i));
  m[kGfxChars] = romfix::G2dFile({romfix::G2dChar(1, (uint16_t)kGfxTiles, 3, tiles)});
  // The compressed copy is made from the member just stored, so both unpack to the same tiles. It
  // must stay after that line or it would compress an empty member.
  m[kGfxCharsLz] = romfix::LzLiterals(m[kGfxChars]);
  std::vector<uint16_t> entries;
  for (uint32_t n = 0; n < 32 * 32; n++) entries.push_back(KitScreenEntry(n));
  m[kGfxScreen] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, entries)});
  std::vector<uint16_t> colours;
  for (uint32_t n = 0; n < 256; n++) colours.push_back(KitColour(n));
  m[kGfxPalette] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
  romfix::G2dCell cell;
  cell.objects = {{0, 0, 0}};
  // Two equal cells, because the animation below shows frames 0 and 1 and each needs a cell.
  m[kGfxCells] = romfix::G2dFile({romfix::G2dCebk({cell, cell})});
  romfix::G2dSequence seq;
  seq.frames = {{0, 4}, {1, 4}};
  m[kGfxAnims] = romfix::G2dFile({romfix::G2dAbnk({seq})});
  Bytes wide;
  // 128 bytes are two tiles at one byte per pixel. The values step by 7 and wrap at 256: byte 36
  // is 253 and byte 37 is 260 - 256 = 4.
  for (uint32_t i = 0; i < 128; i++) wide.push_back((uint8_t)(i * 7 + 1));
  m[kGfxChars256] = romfix::G2dFile({romfix::G2dChar(1, 2, 4, wide)});
  // The first argument gives the kind of the list: 0 characters, 1 palettes, 2 cells, 3
  // animations. A row names the archive and member to load and the id it is then known by. The two
  // palette rows load the same member under two ids.
  m[kGfxCharList] = romfix::FSpriteResourceTable(0, {{kGfxArchive, kGfxChars, 0, (uint32_t)kSpriteChars, 1, 0}});
  m[kGfxPlttList] = romfix::FSpriteResourceTable(1, {{kGfxArchive, kGfxPalette, 0, (uint32_t)kSpritePltt, 1, 1},
                                                     {kGfxArchive, kGfxPalette, 0, (uint32_t)kSpritePltt2, 1, 2}});
  m[kGfxCellList] = romfix::FSpriteResourceTable(2, {{kGfxArchive, kGfxCells, 0, (uint32_t)kSpriteCells, 0, 0}});
  m[kGfxAnimList] = romfix::FSpriteResourceTable(3, {{kGfxArchive, kGfxAnims, 0, (uint32_t)kSpriteAnims, 0, 0}});
  std::vector<std::array<int32_t, 8>> headers;
  for (const auto &h : kSpriteHeaders) headers.push_back({h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7]});
  m[kGfxSpriteHeaders] = romfix::FSpriteResourceHeaders(headers);
  return m;
}

// A 160 x 80 picture whose clear bytes are KitPictureByte, scrambled
// forwards from the shadow's key.
Bytes KitPicture() {
  // 6400 bytes are 160 x 80 pixels at four bits each. The clear bytes are filled in first, since
  // the scrambling works on the whole picture.
  Bytes image(6400);
  for (uint32_t i = 0; i < image.size(); i++) image[i] = KitPictureByte(i);
  return romfix::FVoskPicture(image, kShadowScrambleKey, false, QZ_E_PIC_SCRAMBLE_MUL, QZ_E_PIC_SCRAMBLE_ADD);
}

// The picture archive: the shadow image, its palette and a picture palette.
Bytes PictureArchive() {
  // The vector ends at the shadow's palette, so the picture palette and the shadow image must have
  // lower numbers. Members between them stay empty.
  std::vector<Bytes> m(kShadowPalette + 1);
  m[kPicturePalette] = romfix::Palette16(kPicturePaletteBase);
  m[kShadowImage] = KitPicture();
  m[kShadowPalette] = romfix::Palette16(kShadowPaletteBase);
  return romfix::Varc(m);
}

// The species pictures (archive 4): species 1's front picture as a male
// and its palette.
Bytes SpeciesPictureArchive() {
  std::vector<Bytes> m(kSpeciesPicturePalette + 1);
  m[kSpeciesPicture] = KitPicture();
  m[kSpeciesPicturePalette] = romfix::Palette16(kSpeciesPaletteBase);
  return romfix::Varc(m);
}

// Uses the kit's graphics for the weather sprites in members 0 to 3 and for the background in 4 to
// 6, and puts the resource lists in 55 to 58. It reads gfx by the kGfx numbers, so it needs the
// complete result of GraphicsMembers().
Bytes WeatherArchive(const std::vector<Bytes> &gfx) {
  std::vector<Bytes> m(59);
  m[0] = gfx[kGfxChars], m[1] = gfx[kGfxPalette], m[2] = gfx[kGfxCells], m[3] = gfx[kGfxAnims];
  m[4] = gfx[kGfxPalette], m[5] = gfx[kGfxChars], m[6] = gfx[kGfxScreen];
  std::vector<std::array<uint32_t, 6>> cells, anims, chars, palettes;
  // All weather sets load the same four members, 2 for cells, 3 for animations, 0 for characters
  // and 1 for the palette. They differ in their id, kWeatherResIds + set, which is the same in all
  // four lists for one set.
  for (uint32_t set = 0; set < kWeatherSets; set++) {
    const uint32_t id = (uint32_t)kWeatherResIds + set;
    cells.push_back({kWeatherArchive, 2, 0, id, 0, 0});
    anims.push_back({kWeatherArchive, 3, 0, id, 0, 0});
    chars.push_back({kWeatherArchive, 0, 0, id, 1, 0});
    palettes.push_back({kWeatherArchive, 1, 0, id, 1, 1});
  }
  m[55] = romfix::FSpriteResourceTable(2, cells);
  m[56] = romfix::FSpriteResourceTable(3, anims);
  m[57] = romfix::FSpriteResourceTable(0, chars);
  m[58] = romfix::FSpriteResourceTable(1, palettes);
  return romfix::Varc(m);
}

Bytes SpriteListArchive(const std::vector<Bytes> &gfx) {
  std::vector<Bytes> m;
  // Copies the run of members from the character list to the sprite headers, which works because
  // those constants are consecutive. The mart's lists come after them, so their member numbers
  // shift if that run gets longer.
  for (uint32_t member = kGfxCharList; member <= kGfxSpriteHeaders; member++) m.push_back(gfx[member]);
  for (Bytes &list : KitMartSpriteLists()) m.push_back(list);
  return romfix::Varc(m);
}

// One trainer of the kit. The format decides how the party is written and is also stored in the
// record, so both use this one field. size is what the record claims and isn't taken from mons, so
// the two can differ: row 3 says 9 and lists three. battleType has a default that the last row
// replaces with 0.
struct KitTrainer {
  uint8_t format, trainerClass, size;
  std::vector<romfix::FTrainerMon> mons;
  uint8_t battleType = kTrainerBattleType;
};
// The row number is the trainer's number. The records and the parties are both made from this
// list, which keeps member n of the one archive about the same trainer as member n of the other.
std::vector<KitTrainer> KitTrainerList() {
  return {{0, 0, 0, {{}}},
          {0, 5, 2, {{100, 10, kSpeciesA}, {0x1100, 12, kSpeciesA}}},
          {3, kFemaleClass, 1, {{255, 20, kSpeciesC, 9, {1, 2, 218, 0}, 0}}},
          {0, 3, 9, {{10, 5, kSpeciesB}, {11, 5, kSpeciesB}, {12, 5, kSpeciesB}}},
          {5, 3, 2, {{10, 5, kSpeciesB}, {11, 5, kSpeciesB}}},
          {0, 5, 1, {{20, 6, kSpeciesB}}, 0}};
}

} // namespace

// Writes a record for each trainer, in list order, each with item 17 in its first slot.
std::vector<Bytes> KitTrainerRecords() {
  std::vector<Bytes> records;
  for (const KitTrainer &k : KitTrainerList()) {
    romfix::FTrainer r;
    r.partyType = k.format, r.trainerClass = k.trainerClass, r.partySize = k.size, r.battleType = k.battleType;
    r.items[0] = 17;
    const Bytes whole = romfix::FTrainerMember(r);
    // Keeps the first 20 bytes of what FTrainerMember() returns, so that result must be at least
    // that long.
    records.push_back(Bytes(whole.begin(), whole.begin() + 20));
  }
  return records;
}

std::vector<Bytes> FieldScriptMembers() {
  // The companion's bank is the last one, so the other bank constants must be smaller. Banks not
  // filled below are empty members.
  std::vector<Bytes> m(kCompanionScriptBank + 1);
  m[0] = Bytes(12, kScriptHeaderByte);
  // Every bank's scripts end at once until the kit's runs give them more.
  auto ending = [](uint32_t n) {
    // Makes n scripts that each hold just the End command. A script file with entries that end can
    // be started without effect, where a missing entry could not be started at all.
    std::vector<Script> entries(n);
    for (Script &s : entries) s.Cmd("End");
    return romfix::ScriptFile(entries);
  };
  m[kMapAScriptBank] = ending(kMapACoordScript);
  // The scent's "nothing came" and spoiling-weather scripts (2018, 2019)
  // let everyone go again.
  // 2064 redraws the walking companion whose form went back.
  std::vector<Script> standard(65);
  // Script 2000 + i is entry i, so 2018, 2019 and 2064 are entries 18, 19 and 64, and 65 entries
  // are needed to reach the last. End is added after the special commands in the same pass, so
  // each script closes properly.
  for (uint32_t i = 0; i < standard.size(); i++) {
    if (i == 18 || i == 19) standard[i].Cmd("ReleaseAll");
    if (i == 64) standard[i].Cmd("LockAll").Cmd("806").Cmd("ReleaseAll");
    standard[i].Cmd("End");
  }
  m[kStdScriptBank] = romfix::ScriptFile(standard);
  m[kTrainerScriptBank] = ending(1);
  m[kHiddenItemScriptBank] = ending(1);
  // The field moves: rock smash (10008) and headbutt (10018) start their
  // tasks, rock climb, surf and whirlpool theirs; the others end.
  std::vector<Script> moves(kFieldMoveScripts);
  // Entry i is script 10000 + i. The entries get their commands without an End here, because the
  // loop below adds it to all of them at once.
  moves[8].Cmd("LockAll").Cmd("RockSmashItemCheck", {0, kRockSmashFoundVar, kRockSmashItemVar}).Cmd("ReleaseAll");
  moves[18].Cmd("LockAll").Cmd("TryHeadbuttEncounter", {kHeadbuttResultVar}).Cmd("ReleaseAll");
  moves[kRockClimbScript].Cmd("RockClimb", {0x8000}).Cmd("ReleaseAll");
  moves[kSurfScript].Cmd("Surf", {0x8000}).Cmd("ReleaseAll");
  moves[kWhirlpoolScript].Cmd("Whirlpool", {0x8000}).Cmd("ReleaseAll");
  // Has to run after the commands above. It also gives the entries nobody filled their one
  // command, and running it twice would add a second End.
  for (Script &s : moves) s.Cmd("End");
  m[kFieldMoveScriptBank] = romfix::ScriptFile(moves);
  // Talking to the walking companion plays its reaction.
  m[kCompanionScriptBank] =
      romfix::ScriptFile(std::vector<Script>{Script().Cmd("LockAll").Cmd("FollowVrenInteract").Cmd("ReleaseAll").Cmd("End")});
  return m;
}

// Member 0 holds the rules for any map and member s + 1 those for section s, so the vector has
// kMapASection + 2 members. The sections without rules are empty.
std::vector<Bytes> KitCompanionRules() {
  std::vector<Bytes> members(kMapASection + 2);
  // 240 zero bytes go before the general rule, so it starts at offset 240, the place of rule 12
  // when counted in steps of 20 bytes.
  Bytes general(12 * 20, 0);
  CompanionRule plain;
  plain.word2 = CompanionReactionBits(kCompanionGeneralReaction);
  const Bytes rule = CompanionRuleBytes(plain);
  general.insert(general.end(), rule.begin(), rule.end());
  members[0] = general;
  CompanionRule map;
  map.word2 = CompanionReactionBits(kCompanionMapReaction);
  // The map is stored as its number + 1, which leaves 0 free, and the chance applies to this rule
  // alone. The general rule keeps the starting values for both.
  map.map = kMapA + 1, map.chance = kCompanionMapChance;
  members[kMapASection + 1] = CompanionRuleBytes(map);
  return members;
}

// The reactions are numbered by their place in the returned list: map, general, question,
// accessory, mark. The rules and the question's two answers refer to them through the
// kCompanion...Reaction constants, so list and constants must be changed together.
std::vector<Bytes> KitCompanionReactions() {
  CompanionReaction mapReaction, general, question, accessory, mark;
  mapReaction.steps[0] = {1, 1, kCompanionSound, 2, 0};
  mapReaction.mood = 10, mapReaction.friendship = 3;
  general.steps[0] = {0, 2, 0, 0, 0};
  general.mood = 1, general.friendship = 1;
  question.steps[0] = {0, 3, 0, 0, 0};
  // A choice of 1 makes the reaction ask, and the two answers lead on to the accessory and the
  // mark reaction.
  question.choice = 1, question.first = kCompanionAccessoryReaction, question.second = kCompanionMarkReaction;
  // Stored as number + 1, as is the mark below, so that 0 can mean that nothing is given.
  accessory.accessory = kCompanionAccessory + 1;
  mark.mark = kCompanionMark + 1;
  return {CompanionReactionBytes(mapReaction), CompanionReactionBytes(general), CompanionReactionBytes(question),
          CompanionReactionBytes(accessory), CompanionReactionBytes(mark)};
}

// Returns one movement of three rows. The first row goes up by 4 and the second down by 4, so the
// companion ends where it stood, and the row starting with 255 closes the list.
std::vector<Bytes> KitCompanionMovements() {
  // Movement 1: a hop up and down over four frames with the sound.
  return {CompanionMovementBytes({{0, 2, 0, 4, 0, 1}, {0, 2, 0, -4, 0, 0}, {255, 0, 0, 0, 0, 0}})};
}

Bytes KitTrainerParties() {
  std::vector<Bytes> parties;
  for (const KitTrainer &k : KitTrainerList()) parties.push_back(romfix::FTrainerPartyMember(k.format, k.mons));
  return romfix::Varc(parties);
}

// Makes the ROM's files, each as a path with its contents. The edition picks a seed, which changes
// the noise members of the item graphics and of archive 0 and nothing else here. Many archives
// have to agree with numbers in Tables(), as for item icons, preview members or footprint models.
std::vector<romfix::File> Files(uint32_t edition) {
  std::vector<romfix::File> f;
  // Archive 0: a few members, one empty.
  const uint32_t seed = kEditions[edition].seed;
  f.push_back({kSoundArchivePath, SoundArchive()});
  romfix::G2dSequence once, loop;
  once.frames = {{0, 4}, {1, 4}};
  loop.mode = 2;
  loop.frames = {{1, 2}, {0, 2}, {1, 2}};
  f.push_back({kSpriteDefaultAnimPath, romfix::G2dFile({romfix::G2dAbnk({once, loop})})});
  // Records of 8 bytes with one bit per tutor move. Record 0 has six full bytes and half of the
  // seventh, 52 bits in all.
  Bytes tutors(kTutorRecords * 8, 0);
  for (uint32_t b = 0; b < 8; b++) tutors[b] = b < 6 ? 0xFF : b == 6 ? 0x0F : 0;
  // The byte index is the record's number times 8, so this sets moves 1 and 5 in the first byte of
  // that record, and the next line sets move 2 in another.
  tutors[kTutorRecordB * 8] = 1 << 1 | 1 << 5;
  tutors[kTutorRecordFomaend3 * 8] = 1 << 2;
  f.push_back({kTutorLearnsetPath, tutors});
  std::vector<Bytes> hallLists(2 * kHallLists);
  for (uint16_t species : kHallList1) Add16(hallLists[2], species);
  f.push_back({ArchivePath(kHallListArchive), romfix::Varc(hallLists)});
  std::vector<Bytes> fonts;
  for (uint32_t i = 0; i < 4; i++) fonts.push_back(Font(i));
  // Members 0 to 3 are the fonts, and growing the vector to nine makes the places for the
  // printer's sheet, the focus tiles and the two palettes in 7 and 8. It must come before those
  // are assigned by index.
  fonts.resize(9);
  Bytes sheet;
  // Two pixels share a byte, the left one in the low four bits, so a tile takes 32 bytes. Pixels 1
  // and 3 side by side make 0x31.
  for (uint32_t t = 0; t < kPrinterTiles; t++)
    for (uint32_t y = 0; y < 8; y++)
      for (uint32_t x = 0; x < 8; x += 2)
        sheet.push_back((uint8_t)(KitSheetPixel(t, x, y) | KitSheetPixel(t, x + 1, y) << 4));
  // Replaces the first byte of tile 9, whose offset is 9 * 32, so its first two pixels are 1 and 3
  // whatever KitSheetPixel() gave. It has to be done before the sheet is compressed below.
  sheet[9 * 32] = 0x31;
  fonts[kPrinterSheet] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(1, (uint16_t)kPrinterTiles, 3, sheet)}));
  for (uint32_t p = 0; p < 2; p++) {
    std::vector<uint16_t> colours;
    for (uint32_t n = 0; n < 16; n++) colours.push_back(KitTextColour(p, n));
    fonts[7 + p] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
  }
  fonts[kFocusMember] = romfix::PatternTiles(48, kFocusSeed);
  f.push_back({ArchivePath(kFontArchive), romfix::Varc(fonts)});
  f.push_back({ArchivePath(kFrameArchive), FrameArchive()});
  f.push_back({ArchivePath(kSignpostArchive), SignpostArchive()});
  f.push_back({ArchivePath(kPromptArchive), PromptArchive()});
  f.push_back({ArchivePath(kTouchListArchive),
               romfix::Varc({romfix::Palette16(0x800), romfix::G2dFile({romfix::G2dChar(1, 27, 3, romfix::PatternTiles(27, 11))})})});
  f.push_back({ArchivePath(kMessageArchive), Banks()});
  f.push_back({ArchivePath(kSpeciesArchive), SpeciesArchive()});
  std::vector<Bytes> growth;
  // Eight growth rates with 101 entries each, from index 0 to 100, so that a level can be used as
  // the index directly.
  for (uint32_t rate = 0; rate < 8; rate++) {
    std::vector<uint32_t> entries;
    for (uint32_t n = 0; n <= 100; n++) entries.push_back(KitExp(rate, n));
    growth.push_back(romfix::FExpMember(entries));
  }
  f.push_back({ArchivePath(kGrowthArchive), romfix::Varc(growth)});
  f.push_back({ArchivePath(kLearnsetArchive), LearnsetArchive()});
  Bytes regional;
  // Species 1 to kRegionalSpecies have their own number as their regional one and the others have
  // 0, which means not listed. Species 0 keeps a place, so the index is the species.
  for (uint32_t species = 0; species < 494; species++) Add16(regional, (uint16_t)(species >= 1 && species <= kRegionalSpecies ? species : 0));
  f.push_back({ArchivePath(kRegionalArchive), romfix::Varc({regional})});
  f.push_back({ArchivePath(kTrainerArchive), romfix::Varc(KitTrainerRecords())});
  std::vector<Bytes> evolutions(494);
  // Members are placed by species number, and a species without evolutions has an empty member.
  for (const KitEvolution &e : kKitEvolutions) {
    std::vector<romfix::FEvolution> entries;
    for (const auto &row : e.entries) entries.push_back({row[0], row[1], row[2]});
    evolutions[e.species] = romfix::FEvolutionMember(entries);
  }
  f.push_back({ArchivePath(kEvolutionArchive), romfix::Varc(evolutions)});
  std::vector<Bytes> items;
  for (uint32_t item = 0; item < kItemIds; item++) items.push_back(KitItemRecord(item));
  f.push_back({ArchivePath(kItemDataArchive), romfix::Varc(items)});
  {
    // Every item's icon is member 2 and its palette 3; no item's and the
    // return mark's are 793-796.
    std::vector<Bytes> itemGfx = {romfix::Noise(seed + 5, 16), romfix::Noise(seed + 6, 16), KitItemIcon(5),
                                  romfix::Palette16(0x421)};
    // Room up to member 796, the highest one used. Members 4 to 792 are left empty, as the item
    // table names just 2 and 3.
    itemGfx.resize(797);
    itemGfx[793] = KitItemIcon(7), itemGfx[794] = romfix::Palette16(0x0842);
    itemGfx[795] = KitItemIcon(9), itemGfx[796] = romfix::Palette16(0x1063);
    f.push_back({ArchivePath(kItemGfxArchive), romfix::Varc(itemGfx)});
  }
  Bytes capsules;
  // A running count over all capsules of 24 bytes each, so capsule 1 begins with 25. The byte
  // wraps at 256, so values repeat after more than ten capsules.
  for (uint32_t c = 0; c < kCapsules * 24; c++) capsules.push_back((uint8_t)(c + 1));
  f.push_back({ArchivePath(kCapsuleArchive), romfix::Varc({capsules})});
  Bytes eggMoves;
  for (uint16_t v : kEggMoveList) Add16(eggMoves, v);
  f.push_back({ArchivePath(kEggMoveArchive), romfix::Varc({eggMoves})});
  Bytes park;
  // Six bytes per species, beginning with species 1, so species s is at (s - 1) * 6. The last two
  // bytes are zero.
  for (uint32_t species = 1; species <= 493; species++)
    park.insert(park.end(), {KitParkLand(species), KitParkWater(species), KitParkPoints(species),
                             KitParkWeight(species), 0, 0});
  f.push_back({ArchivePath(kParkArchive), romfix::Varc({park})});
  std::vector<Bytes> performances;
  for (uint32_t m = 0; m < kPerformanceRecords; m++) {
    Bytes r(20, 0);
    const uint8_t base = m == kSpeciesA ? 3 : m == kSpeciesB ? 1 : 0, low = m == kSpeciesB ? 4 : 1, high = 5;
    // Bytes 0 to 4 are the five base values. From byte 9 the five pairs of low and high limits
    // follow, up to byte 18; bytes 5 to 8 and 19 stay 0. For species B the base is 1 and the
    // limits are 4 and 5, so its base lies below its low limit.
    for (uint32_t k = 0; k < 5; k++) r[k] = base, r[9 + 2 * k] = low, r[10 + 2 * k] = high;
    performances.push_back(r);
  }
  f.push_back({ArchivePath(kPerformanceArchive), romfix::Varc(performances)});
  std::vector<Bytes> companionModels;
  for (uint32_t m = 0; m < kCompanionModels; m++)
    companionModels.push_back({0, KitCompanionSizeClass(m), (uint8_t)m, 0});
  f.push_back({ArchivePath(kCompanionModelArchive), romfix::Varc(companionModels)});
  f.push_back({ArchivePath(kTrainerPartyArchive), KitTrainerParties()});
  Bytes messageTable, messageOffsets;
  // One call fills both outputs, the messages' table and the offsets into it, so they always
  // belong together. They go into two archives, and neither may be rebuilt without the other.
  romfix::FTrainerMessages({{}, {0, 1}, {0}, {}, {}}, &messageTable, &messageOffsets);
  f.push_back({ArchivePath(kTrainerMessageArchive), romfix::Varc({messageTable})});
  f.push_back({ArchivePath(kTrainerOffsetsArchive), romfix::Varc({messageOffsets})});
  std::vector<Bytes> moves;
  for (uint32_t m = 0; m < kMoveMembers; m++) {
    romfix::FMove move;
    // The values come from the move's number, so each can be worked out by hand: move 10 has power
    // 30 and type 10. The power is cut to a byte, so move 100 has 300 - 256 = 44. Move 3 is the
    // one with a priority other than 0.
    move.pp = KitMovePP(m), move.power = (uint8_t)(m * 3), move.type = (uint8_t)(m % 18), move.priority = m == 3 ? -2 : 0;
    moves.push_back(romfix::FMoveMember(move));
  }
  f.push_back({ArchivePath(kMoveArchive), romfix::Varc(moves)});
  romfix::FMatrix mainMatrix, building;
  // A 2 x 2 matrix needs four entries in each of its lists. The building's matrix is a single cell
  // with a model, and its lists of headers and altitudes are left empty.
  mainMatrix.width = mainMatrix.height = 2, mainMatrix.prefix = "main";
  mainMatrix.headerIds.assign(std::begin(kMainMatrixHeaders), std::end(kMainMatrixHeaders));
  mainMatrix.altitudes.assign(std::begin(kMainMatrixAltitudes), std::end(kMainMatrixAltitudes));
  mainMatrix.landDataIds.assign(std::begin(kMainMatrixModels), std::end(kMainMatrixModels));
  building.width = building.height = 1, building.prefix = "b", building.landDataIds = {kBuildingModel};
  // The main matrix is member 0 and the building's is member 1, the numbers the map headers store.
  f.push_back({ArchivePath(kMatrixArchive), romfix::Varc({romfix::FMatrixMember(mainMatrix), romfix::FMatrixMember(building)})});
  f.push_back({ArchivePath(kLandDataArchive), LandDataArchive()});
  for (auto &file : AreaFiles()) f.push_back(file);
  Bytes preload;
  for (uint16_t id : kPreloadIds) Add16(preload, id);
  f.push_back({ArchivePath(kPreloadArchive), romfix::Varc({preload})});
  // Map A's events are member 0, which fits its header, where the events byte is left at 0. Map
  // B's header stores kMapBEvents for the second member.
  f.push_back({ArchivePath(kEventsArchive), romfix::Varc({MapAEventsMember(), MapBEventsMember()})});
  f.push_back({ArchivePath(kFieldScriptArchive), romfix::Varc(FieldScriptMembers())});
  f.push_back({ArchivePath(kCompanionRuleArchive), romfix::Varc(KitCompanionRules())});
  f.push_back({ArchivePath(kCompanionReactionArchive), romfix::Varc(KitCompanionReactions())});
  f.push_back({ArchivePath(kCompanionMovementArchive), romfix::Varc(KitCompanionMovements())});
  Bytes speciesBytes;
  // The species' number cut to a byte, starting with species 1 at offset 0: species 255 gives 255,
  // 256 gives 0 and 257 gives 1.
  for (uint32_t n = 1; n <= 493; n++) speciesBytes.push_back((uint8_t)n);
  f.push_back({ArchivePath(kCompanionSpeciesByteArchive), romfix::Varc({speciesBytes})});
  // Both editions' wild archives are written each time. All 196 bytes of a table have one value,
  // which differs by archive, so any byte read tells which archive it came from.
  for (uint32_t e = 0; e < 2; e++) f.push_back({ArchivePath(kWildArchives[e]), romfix::Varc({Bytes(196, kWildTableBytes[e])})});
  Bytes wallpaper;
  for (uint32_t w : kWallpaperWords) Add32(wallpaper, w);
  for (uint32_t i = 0; i < kWallpaperMoreWords; i++) Add32(wallpaper, kWallpaperMoreFirst + i);
  f.push_back({ArchivePath(kWallpaperArchive), romfix::Varc({wallpaper})});
  // Built once and kept, because the archives further down copy members from it. It must stay
  // above the first of them.
  const std::vector<Bytes> gfx = GraphicsMembers();
  f.push_back({ArchivePath(kGfxArchive), romfix::Varc(gfx)});
  f.push_back({ArchivePath(kSpriteListArchive), SpriteListArchive(gfx)});
  f.push_back({ArchivePath(kWeatherArchive), WeatherArchive(gfx)});
  {
    std::vector<uint16_t> entries;
    // 32 x 24 entries for a 256 x 192 screen. In the archive below the order is palette, tiles,
    // screen, cells, animations and particles, as members 0 to 5.
    for (uint32_t n = 0; n < 32 * 24; n++) entries.push_back(KitIntroEntry(n));
    f.push_back({ArchivePath(kIntroArchive),
                 romfix::Varc({gfx[kGfxPalette], gfx[kGfxChars], romfix::G2dFile({romfix::G2dScrn(256, 192, 0, entries)}),
                               gfx[kGfxCells], gfx[kGfxAnims], IntroParticleFile()})});
  }
  {
    // The fly landing's bird and trainers: the kit's one sprite's palette,
    // characters, cells and animations in each of their members.
    std::vector<Bytes> fly(23);
    for (uint32_t m : {6u, 7u}) fly[m] = gfx[kGfxPalette];
    for (uint32_t m : {11u, 17u, 20u}) fly[m] = gfx[kGfxChars];
    for (uint32_t m : {12u, 18u, 21u}) fly[m] = gfx[kGfxCells];
    // The trainers' animations have the seven sequences the landing plays.
    romfix::G2dSequence seq;
    seq.frames = {{0, 4}, {1, 4}};
    const Bytes trainerAnims = romfix::G2dFile({romfix::G2dAbnk(std::vector<romfix::G2dSequence>(7, seq))});
    for (uint32_t m : {19u, 22u}) fly[m] = trainerAnims;
    f.push_back({ArchivePath(kFlyArchive), romfix::Varc(fly)});
  }
  f.push_back({ArchivePath(kPictureArchive), PictureArchive()});
  f.push_back({ArchivePath(kSpeciesPictureArchive), SpeciesPictureArchive()});
  std::vector<Bytes> cellBanks;
  // One cell bank per row of kCellSizes, in the same order as the font cell size table, so index n
  // means the same size in both.
  for (const auto &c : kCellSizes) {
    romfix::G2dCell cell;
    // One object at the cell's top left, its bounds the size's.
    cell.objects = {{(uint16_t)(c[2] << 14), (uint16_t)(c[3] << 14), 0}};
    // The bounds are the size in tiles times 8, with the far corner first and the near corner at
    // 0, 0. A size of 4 by 2 gives 32, 16, 0, 0.
    cell.rect = {(int16_t)(c[0] * 8), (int16_t)(c[1] * 8), 0, 0};
    cellBanks.push_back(romfix::G2dFile({romfix::G2dCebk({cell}, true)}));
  }
  f.push_back({ArchivePath(kCellBankArchive), romfix::Varc(cellBanks)});
  std::vector<Bytes> scripts;
  for (uint32_t id = 0; id < kScripts; id++) scripts.push_back(KitScript(id));
  f.push_back({ArchivePath(kScriptArchive), romfix::Varc(scripts)});
  f.push_back({ArchivePath(kParticleArchive), romfix::Varc({ParticleFile()})});
  f.push_back({ArchivePath(kEffectArchive), romfix::Varc(EffectMembers())});
  f.push_back({ArchivePath(kWallArchive), romfix::Varc(WallMembers())});
  f.push_back({ArchivePath(kArrowArchive), romfix::Varc(ArrowMembers())});
  f.push_back({ArchivePath(kShrineArchive), romfix::Varc(ShrineMembers())});
  f.push_back({ArchivePath(kBillboardArchive), romfix::Varc({KitBillboardModel(), KitBillboardFrames(), KitBillboardSequence()})});
  f.push_back({ArchivePath(kObjectModelArchive), romfix::Varc({KitBillboardModel(), KitBillboardFrames(), KitBillboardSequence(),
                                                               KitBillboardSequence(), KitBillboardSequence()})});
  {
    // Members are placed by their constants in a vector of kFieldEffectMembers, so the order of
    // the lines doesn't matter as long as no two constants are equal. Where they are, the later
    // line wins.
    std::vector<Bytes> effects(kFieldEffectMembers);
    effects[kFieldEffectModel] = effects[kFieldEffectReflectionModel] = effects[kFieldEffectLargeReflectionModel] =
        KitBillboardModel();
    effects[kFieldEffectTexture] = KitBillboardFrames();
    effects[kFieldEffectLightCircle] = KitPropModel("circle", true);
    effects[kFieldEffectBallClosed] = KitPropModel("ball", true);
    effects[kFieldEffectBallOpen] = KitPropModel("open ball", true);
    effects[kFieldEffectBallOpening] = g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, (uint16_t)kBallOpeningFrames}});
    effects[kFieldEffectFormFlash] = KitPropModel("flash", true);
    effects[kFieldEffectBubbleModel] = KitBillboardModel();
    effects[kFieldEffectBubbleAnimation] = KitBillboardSequence();
    effects[kFieldEffectBubbleTexture] = KitBillboardFrames();
    effects[kFieldEffectBubbleSequence] =
        romfix::FBillboardSequence({{kBubbleDurations[0], 0, 0}, {kBubbleDurations[1], 1, 0}, {kBubbleDurations[2], 2, 0}});
    for (uint32_t i = 0; i < 2; i++)
      effects[kFieldEffectFormFlashAnimations[i]] = g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, (uint16_t)kFormFlashFrames[i]}});
    effects[kFieldEffectAnim] = KitBillboardSequence();
    // The same twenty members that the footprint table in Tables() lists.
    for (uint32_t i = 0; i < 20; i++) effects[kFootprintMembers + i] = KitPropModel("print");
    effects[kSurfMountMember] = KitPropModel("mount");
    effects[kPuffModelMember] = KitBillboardModel();
    effects[kPuffAnimMember] = KitBillboardSequence();
    effects[kPuffTextureMember] = KitBillboardFrames();
    for (int i = 0; i < 2; i++) {
      effects[kSplashModelMembers[i]] = KitPropModel("splash");
      effects[kSplashAnimMembers[i]] = g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, kSplashFrames}});
    }
    effects[kRockClimbMember] = KitPropModel("rock");
    effects[kArrowMember] = KitPropModel("arrow");
    for (uint32_t m : kAttachedModelMembers) effects[m] = KitPropModel("attached");
    for (uint32_t m : kShadowMembers) effects[m] = KitPropModel("shadow");
    effects[kKeyedModelMember] = KitPropModel("keyed");
    for (uint32_t m : kGroundBillboardModels) effects[m] = KitBillboardModel();
    for (uint32_t m : kGroundBillboardAnims) effects[m] = KitBillboardSequence();
    for (uint32_t m : kGroundBillboardTextures) effects[m] = KitBillboardFrames();
    f.push_back({ArchivePath(kFieldEffectArchive), romfix::Varc(effects)});
  }
  f.push_back({ArchivePath(0), romfix::Varc({romfix::Noise(seed + 2, 64), {}, romfix::Noise(seed + 3, 100)})});
  f.push_back({ArchivePath(kPreviewArchive), PreviewArchive()});
  f.push_back({ArchivePath(kPhotoSpotArchive), PhotoSpotArchive()});
  f.push_back({ArchivePath(kPhotoCameraArchive), PhotoCameraArchive()});
  {
    // Members are indexed by map number and the vectors end at map B, so map A's number must not
    // be larger. Other maps have empty members.
    std::vector<Bytes> rocks(kMapB + 1), trees(kMapB + 1);
    // Four bytes per map, the chance and a zero halfword. Map B has a member too, with a chance of
    // 0, where the maps below it have none.
    Add16(rocks[kMapA], kMapARockChance), Add16(rocks[kMapA], 0);
    Add16(rocks[kMapB], 0), Add16(rocks[kMapB], 0);
    Bytes &a = trees[kMapA];
    Add16(a, 2), Add16(a, 1);
    // After the four bytes above come three groups of six slots, four bytes each, so the trees'
    // places begin at offset 4 + 72 = 76. A slot is a species and its lowest and highest level,
    // which are equal here: 5, 6 and 7 for groups 0, 1 and 2. Group 1 has species B and the others
    // have species A.
    for (uint32_t type = 0; type < 3; type++)
      for (uint32_t slot = 0; slot < 6; slot++)
        Add16(a, (uint16_t)(type == 1 ? kSpeciesB : kSpeciesA)), a.push_back((uint8_t)(5 + type)), a.push_back((uint8_t)(5 + type));
    for (const auto &tree : kMapATrees)
      for (const auto &tile : tree) Add16(a, (uint16_t)tile[0]), Add16(a, (uint16_t)tile[1]);
    f.push_back({ArchivePath(kRockSmashArchive), romfix::Varc(rocks)});
    f.push_back({ArchivePath(kHeadbuttArchive), romfix::Varc(trees)});
  }
  f.push_back({kPhoneBookPath, KitPhoneBook()});
  f.push_back({ArchivePath(kMartBgArchive),
               romfix::Varc({gfx[kGfxChars], gfx[kGfxPalette], gfx[kGfxScreen], gfx[kGfxScreen], KitMartAnims(), KitMartCells()})});
  return f;
}

} // namespace ekit
