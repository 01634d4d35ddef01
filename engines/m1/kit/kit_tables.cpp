// Engine M1's kit: the values of every ROM table the engine registers, by
// the table's name, and the files of the game's tree.
#include <algorithm>
#include <cstring>
#include <string>

#include "kit_clact.h"
#include "m1kit.h"
#include "romfix/fontfix.h"
#include "romfix/kitfix.h"

namespace m1kit {
namespace {

// Gathers the game's ROM tables and its files into two lists. Tables and Files each start an empty
// list, add their own entries and then hand it on to the builders for the other areas. The small
// Kit functions return single archive members or message sets, which Files wraps in a file format
// or LZ data where they do not come wrapped. Member and message numbers are positions in a vector,
// so the order of the pushes, and the resizes before them, decide what each number names. The
// edition only reaches the heap rows, the creature tables and the icon archive.
std::vector<uint16_t> Codes(const char *text) {
  std::vector<uint16_t> c;
  for (const char *p = text; *p; p++) c.push_back((uint8_t)*p);
  return c;
}

} // namespace

// Returns the plain bytes of a member, also for the two that Files stores as LZ data, so a result
// read from the archive can be compared with this. The sizes cover nothing, one byte and longer
// runs; an unknown number gives the same empty result as member 0.
Bytes KitMember(uint32_t member) {
  switch (member) {
  case 0: return {};
  case 1: return {0x5A};
  case 2: return romfix::Noise(0x4D310002, 100);
  case kLzMember: return romfix::Noise(0x4D310003, kLzPlainBytes);
  case kLzTinyMember: return {0xA7};
  default: return {};
  }
}

// The outer list is the languages, the inner one the messages of a language. A number other than
// kOneLanguageMessages gets the two-language set, whose languages hold two messages each. The
// one-language set also has an empty message.
std::vector<std::vector<std::vector<uint16_t>>> KitMessages(uint32_t member) {
  if (member == kOneLanguageMessages) {
    // The third message's stored text holds a terminator before its end.
    std::vector<uint16_t> cut = Codes("AB");
    // The stored message is A, B, 0xFFFF, Z, so a reader that stops at the terminator yields AB
    // and one that goes by the stored length yields four units.
    cut.push_back(0xFFFF);
    cut.push_back('Z');
    return {{Codes("HELLO"), Codes(""), cut, Codes("A LONGER LINE OF TEXT")}};
  }
  return {{Codes("MORNING"), Codes("NIGHT")}, {Codes("MATIN"), Codes("NUIT")}};
}

namespace {
// Colour i is i * step cut to 16 bits. A step of 0x0421 adds one to each of the three five-bit
// channels, which gives greys up to entry 31 at 0x7FFF; longer runs carry over between channels,
// and entry 63 wraps to 0x041F.
std::vector<uint16_t> Colours(uint32_t count, uint16_t step) {
  std::vector<uint16_t> c;
  for (uint32_t i = 0; i < count; i++) c.push_back(uint16_t(i * step));
  return c;
}
} // namespace

std::vector<std::vector<std::vector<uint16_t>>> KitWarningMessages() {
  // 43 lines so that number 42 exists; the dash stands in the lines that have no text of their
  // own.
  std::vector<std::vector<uint16_t>> lines(43, Codes("-"));
  lines[16] = Codes("PLEASE READ THE NOTICE");
  lines[42] = Codes("THE OTHER NOTICE");
  return {lines};
}

namespace {
// Makes one language of count lines, from "HI 0" to "HI 17" for the word HI and a count of 18, so
// a line shows its own number. Counting starts at 0, which the month names below have to correct.
std::vector<std::vector<std::vector<uint16_t>>> Numbered(const char *word, uint32_t count) {
  std::vector<std::vector<uint16_t>> lines;
  for (uint32_t n = 0; n < count; n++) lines.push_back(Codes((std::string(word) + " " + std::to_string(n)).c_str()));
  return {lines};
}
// Nine-bit codes packed from the least significant bit up after 0xF100.
std::vector<uint16_t> Packed(const std::vector<uint16_t> &codes) {
  std::vector<uint16_t> out = {0xF100};
  uint32_t at = 0;
  for (uint16_t c : codes) {
    for (uint32_t b = 0; b < 9; b++, at++) {
      // A new unit is opened only when a bit is about to go into it, so a full last unit is not
      // followed by an empty one, and a code may run across two units.
      if (at % 16 == 0) out.push_back(0);
      if (c >> b & 1) out.back() |= (uint16_t)(1u << (at % 16));
    }
  }
  return out;
}
} // namespace

std::vector<std::vector<std::vector<uint16_t>>> KitTextPatterns() {
  std::vector<uint16_t> hello = Codes("HELLO ");
  // A tag is 0xF000, its code, the number of arguments and then the arguments; this one has code
  // 0x0100 and the single argument 0. A wrong count would make a reader take text for arguments,
  // or arguments for text.
  for (uint16_t c : {0xF000, 0x0100, 1, 0}) hello.push_back(c);
  hello.push_back('!');
  // Two tags with different codes, the second with no text behind it, so the message ends on an
  // argument.
  std::vector<uint16_t> a = {'A', 0xF000, 0x0100, 1, 1, 'B', 0xF000, 0xFF00, 1, 2};
  std::vector<uint16_t> page = Codes("HI ");
  // Two tags in a row, the second with no arguments: its count of 0 is followed at once by the
  // text BYE.
  for (uint16_t c : {0xF000, 0x0100, 1, 0, 0xF000, 0xBE01, 0}) page.push_back(c);
  for (uint16_t c : Codes("BYE")) page.push_back(c);
  // The position in this list is the message number. The first packed line ends in the code 0x1FF,
  // the second has no such code and ends with its units.
  return {{hello, Packed({'H', 'I', 0x1FF}), Packed({'O', 'K', '!'}), a, page}};
}

// Members 0 to 2 are a palette, eight characters and a screen. Files stores them in this order and
// then the characters and the screen again as LZ data, which makes those members 3 and 4.
Bytes KitWarningMember(uint32_t member) {
  switch (member) {
  case 0: return romfix::G2dFile({romfix::G2dPltt(3, Colours(16, 0x0C63))});
  case 1: return romfix::G2dFile({romfix::G2dChar(1, 8, 3, romfix::Noise(0x4D315757, 8 * 32))});
  case 2: {
    std::vector<uint16_t> cells(kBgScreenBytes / 2);
    // Cells run through characters 1 to 7, within the eight of member 1; character 0 does not
    // appear.
    for (uint32_t i = 0; i < cells.size(); i++) cells[i] = uint16_t(1 + (i % 7));
    return romfix::G2dFile({romfix::G2dScrn(256, 256, 0, cells)});
  }
  default: return {};
  }
}

// These members are bare data without a file header, unlike those of KitG2dMember. The screen is
// returned plain, and Files packs it when it builds the archive.
Bytes KitBgMember(uint32_t member) {
  switch (member) {
  case kBgChars: return romfix::Noise(0x4D314247, 4 * 32);
  case kBgPalette: {
    Bytes p;
    for (uint32_t i = 0; i < 16; i++) {
      uint16_t c = uint16_t(i * 0x0842);
      p.push_back(uint8_t(c));
      p.push_back(uint8_t(c >> 8));
    }
    return p;
  }
  case kBgLzScreen: {
    Bytes cells;
    for (uint32_t i = 0; i < kBgScreenBytes / 2; i++) {
      // The character is in the low bits and the palette from bit 12 up: cell 5 is character 1
      // with palette 2, 0x2001. The two cycles of 4 and 3 only repeat together after 12 cells.
      uint16_t c = uint16_t((i % 4) | ((i % 3) << 12));
      cells.push_back(uint8_t(c));
      cells.push_back(uint8_t(c >> 8));
    }
    return cells;
  }
  default: return {};
  }
}

// Each member comes with its file header. The LZ screen is already packed when it leaves here, so
// Files must not pack it again.
Bytes KitG2dMember(uint32_t member) {
  switch (member) {
  case kG2dChars: return romfix::G2dFile({romfix::G2dChar(4, 40, 3, romfix::Noise(0x4D314743, kG2dCharBytes))});
  case kG2dTwoPalettes: return romfix::G2dFile({romfix::G2dPltt(3, Colours(32, 0x0421))});
  case kG2dThreePalettes:
    // The second block lists palette numbers 0, 1 and 2 for the 48 colours, three palettes of 16.
    return romfix::G2dFile({romfix::G2dPltt(3, Colours(48, 0x0111)), romfix::G2dPcmp({0, 1, 2})});
  case kG2dLzScreen: {
    std::vector<uint16_t> cells(kBgScreenBytes / 2);
    // Palette 1 with characters 5 to 11, so the cells run from 0x1005 to 0x100B.
    for (uint32_t i = 0; i < cells.size(); i++) cells[i] = uint16_t(0x1005 + (i % 7));
    return romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 256, 0, cells)}));
  }
  case kG2dCharsCut: {
    Bytes f = romfix::G2dFile({romfix::G2dChar(1, 4, 3, romfix::Noise(0x4D314744, 128))});
    // The word claims 4224 bytes although 128 follow. It lies 16 bytes of file header, 8 of block
    // header and 16 of block data in, at bytes 40 to 43, and is changed after the file is built so
    // that the rest of the headers keeps its values.
    const uint32_t claimed = 128 + 4096;  // the size word at block data + 16
    for (int i = 0; i < 4; i++) f[16 + 8 + 16 + i] = uint8_t(claimed >> (8 * i));
    return f;
  }
  default: return {};
  }
}

namespace {
void Add32(Bytes &b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back(uint8_t(v >> (8 * i)));
}
} // namespace

// Gives a 32-byte header, of which there are two kinds: n = 0 and n other than 0. They differ in
// scroll, screen base, character base and priority, so the two layers neither share a screen base
// nor have equal priority.
Bytes KitLayerHeader(uint32_t n) {
  Bytes h;
  Add32(h, n ? 4 : 0);             // scroll x
  Add32(h, n ? 8 : 0);             // scroll y
  Add32(h, kBgScreenBytes);        // screen buffer
  Add32(h, 0);                     // its offset
  h.push_back(1);                  // 256 x 256
  h.push_back(0);                  // 16 colours
  h.push_back(uint8_t(n ? 30 : 31));  // screen base
  h.push_back(uint8_t(n ? 1 : 0));    // character base
  Add32(h, 0x4000);                // character area
  h.push_back(0);                  // extended palette slot
  h.push_back(uint8_t(n ? 2 : 1)); // priority
  h.push_back(0);                  // area over
  // Keeps the last word on a four-byte boundary, at 28.
  h.push_back(0);
  Add32(h, 0);                     // mosaic off
  return h;
}

// Twelve words, 48 bytes; the position of a word is its meaning, so the zeroes between the others
// have to stay.
Bytes KitVramBanks() {
  Bytes b;
  for (uint32_t v : {0x001u, 0u, 0x004u, 0u, 0x002u, 0u, 0x008u, 0u, 0u, 0u, 0x10u, 0x10u}) Add32(b, v);
  return b;
}

Bytes KitLcdConfig() {
  Bytes b;
  for (uint32_t v : {1u, 0u, 0u, 0u}) Add32(b, v);
  return b;
}

// The one place where a unit's source name is formed. The callers copy it into 32-byte slots
// without a length check, so a unit name may have at most 29 characters if a zero is to remain
// behind the .c.
std::string KitUnitFileName(const std::string &unit) { return unit + ".c"; }

namespace {

// The screen wipes' parameter records and the source names of the fade,
// wipe and palette-slot units. Lines: one range each, down from line 0 or
// up from 192, state 1 for the covering kinds, which start shown.
// Rectangles: x1 y1 x2 y2 from and to, window 0, inside and outside
// layers, deferred for the covering kinds. Circles: radius 200 to 0 or
// 0 to 200 about the screen's centre, the picture inside.
void ScreenEffectTables(std::vector<Table> &t) {
  const struct {
    const char *pattern;
    uint8_t from, to, covers;
  } lines[] = {{"LinesDownOut", 0, 192, 1}, {"LinesDownIn", 0, 192, 0}, {"LinesUpOut", 192, 0, 1}, {"LinesUpIn", 192, 0, 0}};
  for (const auto &l : lines) {
    // Each wipe gets two tables with a common prefix. LinesDownOut has the range 0, 192, 1, 0, and
    // its pattern holds a null pointer, a count of 1 and the state 1.
    const std::string name = std::string("wipe_WipeFunc_") + l.pattern;
    t.push_back({name + "_ranges", "u8", Bytes{l.from, l.to, l.covers, 0}});
    t.push_back({name + "_pattern", "ptr,u16*2", Bytes{0, 0, 0, 0, 1, 0, l.covers, 0}});
  }
  const struct {
    const char *pattern;
    uint8_t x2From, x2To, inside, outside, deferred;
  } rects[] = {{"ShrinkLeftOut", 255, 0, 63, 32, 1}, {"GrowRightIn", 0, 255, 63, 32, 0},
               {"GrowRightOut", 0, 255, 32, 63, 1}, {"ShrinkLeftIn", 255, 0, 32, 63, 0}};
  // Both rectangles start at the upper left corner and reach down to 192, so only the right edge
  // moves: for ShrinkLeftOut from 255 to 0.
  for (const auto &r : rects)
    t.push_back({std::string("wipe_WipeFunc_") + r.pattern + "_param", "u8",
                 Bytes{0, 0, r.x2From, 192, 0, 0, r.x2To, 192, 0, r.inside, r.outside, r.deferred}});
  // The first eight bytes are four 16-bit values, low byte first: 200, 0, 128 and 96, which is the
  // centre of a 256 x 192 screen.
  t.push_back({"wipe_WipeFunc_CircleOut_param", "s16*4,u8*4", Bytes{200, 0, 0, 0, 128, 0, 96, 0, 0, 63, 32, 1}});
  t.push_back({"wipe_WipeFunc_CircleIn_param", "s16*4,u8*4", Bytes{0, 0, 200, 0, 128, 0, 96, 0, 0, 63, 32, 0}});
  for (const char *unit : {"palette_fade", "wipe", "wipe_wnd", "actor_tool"}) {
    Bytes name(32, 0);
    const std::string n = KitUnitFileName(unit);
    std::copy(n.begin(), n.end(), name.begin());
    t.push_back({std::string(unit) + "_sFileName", "u8", name});
  }
}

// The interface kit's tables: the type icons' palettes 0-2 in turn, the
// move categories' 0-2, and the source names of its units.
void UiKitTables(std::vector<Table> &t) {
  Bytes types(22);
  for (size_t i = 0; i < types.size(); i++) types[i] = uint8_t(i % 3);
  t.push_back({"app_menu_common_sTypeIconPalettes", "u8", types});
  t.push_back({"app_menu_common_sIconPalettes", "u8", Bytes{0, 1, 2}});
  // Slot s takes members 2s and 2s + 1, cells and then animations, so slot 2 names members 4 and
  // 5. Files pushes the text sprite archive in the same alternating order, and the two must change
  // together.
  Bytes cellSets;
  for (uint32_t slot = 0; slot < 3; slot++)
    for (uint32_t v : {kTextSpriteCellBytes, 2 * slot, 2 * slot + 1})
      for (int b = 0; b < 4; b++) cellSets.push_back(uint8_t(v >> (8 * b)));
  t.push_back({"text_sprite_sBmpOamCellResources", "u32", cellSets});
  // The two frame styles lie two members apart, as KitFrameMembers stores them. Each id is written
  // as a low byte and a zero, so it has to stay below 256.
  t.push_back({"win_frame_SYSTEM_MSGBOX_DATIDS_CHAR", "u16", Bytes{kFrameChars, 0, kFrameChars + 2, 0}});
  t.push_back({"win_frame_SYSTEM_MSGBOX_DATIDS_PALETTE", "u16", Bytes{kFramePalette, 0, 0, 0}});
  for (const char *unit : {"bgwin_frame", "bmp_menu_list", "confirm_dialog", "cursor_move", "blink_pal_anm", "app_task_menu", "text_sprite"}) {
    Bytes name(32, 0);
    const std::string n = KitUnitFileName(unit);
    std::copy(n.begin(), n.end(), name.begin());
    t.push_back({std::string(unit) + "_sFileName", "u8", name});
  }
}

void Put16(Bytes &b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}

// The item shooter's rows, the camera curves' constants and the
// information bar's tiles and colours.
void ScreenTables(std::vector<Table> &t) {
  Bytes shooter;
  // The cost grows by one step an item and starts at one step, not at 0, so the first item is not
  // free.
  for (uint16_t i = 0; i < kShooterItems; i++) {
    Put16(shooter, uint16_t(kShooterFirstItem + i));
    Put16(shooter, uint16_t(kShooterCostStep * (i + 1)));
  }
  t.push_back({"gauge_SHOOTER_ITEMS", "u16*2", shooter});
  // Copies n values without knowing the array's length, so the counts passed below must not exceed
  // the arrays.
  const auto row = [](const uint16_t *v, size_t n) {
    Bytes b;
    for (size_t i = 0; i < n; i++) Put16(b, v[i]);
    return b;
  };
  t.push_back({"info_win_ICON_TABLE", "u16", row(kInfoBarIcons, 11)});
  t.push_back({"info_win_CONNECTION_COLORS", "u16", row(kInfoBarConnectionColours, 4)});
  t.push_back({"info_win_SIGNAL_COLORS", "u16", row(kInfoBarSignalColours, 4)});
  t.push_back({"info_win_BATTERY_TILES", "u16", row(kInfoBarBatteryTiles, 6)});
  Bytes name(32, 0);
  const std::string n = KitUnitFileName("info_win");
  std::memcpy(name.data(), n.data(), n.size());
  t.push_back({"info_win_sFileName", "u8", name});
}

} // namespace

// Starts the list with the tables of the base units and then lets the other builders add theirs. A
// table is known by its name, so a name has to match the one the engine registers, while the type
// text tells how its bytes are laid out.
std::vector<Table> Tables(const Edition &e) {
  std::vector<Table> t;
  t.push_back({"main_HEAP_SETUP_QVT", "u32", romfix::HeapSetupRows(e.heapQvt)});
  t.push_back({"main_HEAP_SETUP_QVW", "u32", romfix::HeapSetupRows(e.heapQvw)});
  t.push_back({"main_VARC_PATH_LIST", "u8", romfix::ArchivePathSlots(kArchives)});
  // Four bytes of 0xFF are -1 as a signed word.
  t.push_back({"heap_sTrackedHeap", "s32", {0xFF, 0xFF, 0xFF, 0xFF}});
  t.push_back({"strbuf_sTerminator", "u16", {0xFF, 0xFF}});
  const romfix::AreaManLookups area = romfix::AreaManTables();
  t.push_back({"area_man_sEightMinusLastOneBit", "u8", area.eightMinusLastOneBit});
  t.push_back({"area_man_sFirstOneBit", "u8", area.firstOneBit});
  t.push_back({"area_man_sMaxContinuousZeroBits", "u8", area.maxContinuousZeroBits});
  t.push_back({"area_man_sBitCountMasks", "u8", area.bitCountMasks});
  t.push_back({"area_man_sActiveBits", "u8", area.activeBits});
  t.push_back({"vram_man_sVRAMBankSizes", "u32", romfix::VramBankSizeRows()});
  t.push_back({"vram_man_sObjTileMappingBoundaries", "u32", romfix::ObjMappingBoundaryRows()});
  Bytes days;
  // Counted for a common year: March has 59, 31 + 28, so a leap year's extra day has to be added
  // by the reader. Values above 255 are why the entries have 16 bits.
  for (uint16_t d : {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334}) {
    days.push_back(uint8_t(d));
    days.push_back(uint8_t(d >> 8));
  }
  t.push_back({"rtc_cache_sDaysBeforeMonth", "u16", days});
  t.push_back({"debug_print_sSystemFont", "u8", romfix::SystemFont()});
  t.push_back({"debug_print_sPunctuation", "u8,u16", romfix::SystemFontPunctuation()});
  t.push_back({"debug_print_sLineBreak", "u8", {'\n', 0, 0, 0}});
  t.push_back({"font_TEXT_COLOR_SHUFFLE_LUT", "u16", romfix::ColourShuffleTable()});
  t.push_back({"font_BIT_COUNT_TO_BIT_MASK", "u8", romfix::TopBitMasks()});
  // Signed bytes: 0xFE is -2 and 0xFC is -4, so the row reads 3, 1, -2, -4, 6.
  t.push_back({"text_speed_sTextSpeedWaits", "s8", {3, 1, 0xFE, 0xFC, 6}});
  {
    // One rule that masks no key, then the end: the game's input unchanged.
    Bytes keys(60, 0);
    keys[8] = 3;
    t.push_back({"boot_continue_sKeyTable", "u32", keys});
    // 26 + 26 + 10 + 2 characters make 64, one for each six-bit value: A is 0, a is 26, the digit
    // 0 is 52 and the dash is 63. The copy stops after 64, so the string's closing zero is left
    // out.
    const char *alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.-";
    t.push_back({"boot_continue_sUrlAlphabet", "u8", Bytes(alphabet, alphabet + 64)});
  }
  t.push_back({"key_cursor_sCursorBitmap", "u8", romfix::PatternTiles(4, kKeyCursorSeed)});
  t.push_back({"wordset_SPECIAL_COMPRESSED_CHAR_TABLE", "u16", romfix::PackedCharTable()});
  t.push_back({"wordset_tenExponents", "u32", romfix::TenExponents()});
  t.push_back({"wordset_mono_0_9_Q", "u16", romfix::DigitRow(false)});
  t.push_back({"wordset_ascii_0_9_Q", "u16", romfix::DigitRow(true)});
  // The online texts: the match key's name, the filter's format and the
  // game's name with the online services.
  const auto text = [](const char *s) {
    // The rest of the 32 bytes stays 0 and ends the text, which therefore may have at most 31
    // characters.
    Bytes b(32, 0);
    std::memcpy(b.data(), s, std::strlen(s));
    return b;
  };
  t.push_back({"xnc_rap_sMatchKeyName", "u8", text("kmvkey")});
  t.push_back({"xnc_rap_sFilterFormat", "u8", text("%s = %d")});
  t.push_back({"xnc_rap_common_sGameName", "u8", text("kmvonline")});
  for (const char *unit : kUnits) {
    Bytes name(32, 0);
    const std::string n = KitUnitFileName(unit);
    std::memcpy(name.data(), n.data(), n.size());
    t.push_back({std::string(unit) + "_sFileName", "u8", name});
  }
  ScreenEffectTables(t);
  UiKitTables(t);
  ScreenTables(t);
  G3dTables(t);
  SpriteTables(&t);
  ParticleTables(t);
  SaveTables(t);
  CreatureTables(e, t);
  ItemTables(t);
  BlockTables(t);
  ZoneTables(t);
  WeatherTables(t);
  SoundTables(t);
  FieldTables(t);
  MusicalTables(t);
  BeaconTables(t);
  NetErrorTables(t);
  TownTables(t);
  CutinTables(t);
  BattleCoreTables(t);
  return t;
}

// Writes into a list the caller has already sized: it must reach kFrameChars + 2 as well as
// kFramePalette. ParticleFiles sizes it to kFrameChars + 3 and puts the frames into the particle
// archive. Each style has nine tiles from its own seed, so the two can be told apart, and both
// share one palette.
void KitFrameMembers(std::vector<Bytes> &archive5) {
  for (uint32_t style = 0; style < 2; style++)
    archive5[kFrameChars + 2 * style] =
        romfix::G2dFile({romfix::G2dChar(1, 9, 3, romfix::PatternTiles(9, kFrameSeed + style))});
  archive5[kFramePalette] = romfix::Palette16(kFrameColourBase);
}

// In a screen entry the palette is in bits 12 to 15, the horizontal flip is bit 10 and the
// character takes the low bits. Entry 65 is odd and has character 1: 0x3000 | 0x0400 | 1 = 0x3401.
uint16_t KitUiBarEntry(uint32_t i) { return uint16_t(0x3000 | (i % 2 ? 0x0400 : 0) | i % 64); }

// Builds the archives of this file one by one and then lets the other builders add theirs. Blocks
// in braces keep their working vectors apart; the message list is filled in several steps whose
// order matters.
std::vector<romfix::File> Files(const Edition &e) {
  std::vector<romfix::File> f;
  {
    // Sized for the button frame as the highest member; members that are not set stay empty but
    // keep their numbers.
    std::vector<Bytes> ui(kUiButtonFrame + 1);
    std::vector<uint16_t> bar;
    // 32 x 24 cells cover 256 x 192 pixels, the size given to the screen file below.
    for (uint32_t i = 0; i < 32 * 24; i++) bar.push_back(KitUiBarEntry(i));
    ui[kUiBarScreen] = romfix::G2dFile({romfix::G2dScrn(256, 192, 0, bar)});
    ui[kUiButtonPalettes] = romfix::G2dFile({romfix::G2dPltt(3, Colours(32, kUiButtonColourStep))});
    ui[kUiButtonFrame] = romfix::G2dFile({romfix::G2dChar(1, kUiButtonTiles, 3, romfix::PatternTiles(kUiButtonTiles, kUiButtonSeed))});
    f.push_back({romfix::ArchivePath(kUiArchive), romfix::Varc(ui)});
    std::vector<Bytes> cellSets;
    // The three slots hold the same cells and animations, in the order the text sprite table
    // counts on.
    for (uint32_t slot = 0; slot < 3; slot++) {
      cellSets.push_back(KitSpriteMember(kSpriteCells));
      cellSets.push_back(KitSpriteMember(kSpriteAnims));
    }
    f.push_back({romfix::ArchivePath(kTextSpriteArchive), romfix::Varc(cellSets)});
  }
  f.push_back({romfix::ArchivePath(0), romfix::Varc(KitIconArchive(e.seed))});
  std::vector<Bytes> members;
  // Members below kLzMember are stored as they are and the two pushed after them as LZ data, so
  // kLzTinyMember has to be the number right after kLzMember.
  for (uint32_t m = 0; m < kLzMember; m++) members.push_back(KitMember(m));
  members.push_back(romfix::LzLiterals(KitMember(kLzMember)));
  members.push_back(romfix::LzLiterals(KitMember(kLzTinyMember)));
  f.push_back({romfix::ArchivePath(kMemberArchive), romfix::Varc(members)});
  std::vector<Bytes> messages = {romfix::MessageFile(KitMessages(kOneLanguageMessages), romfix::M1MessageKey()),
                                 romfix::MessageFile(KitMessages(kTwoLanguageMessages), romfix::M1MessageKey())};
  // Leaves the list exactly kSpeciesNames long, so that the species names pushed below land on
  // that number. The files set by number in between must lie below it.
  messages.resize(kSpeciesNames);  // files 2-69 are empty members but the box names
  messages[kSaveErrorMessages] = romfix::MessageFile(
      {{Codes(kSaveErrorTexts[0]), Codes(kSaveErrorTexts[1]), Codes(kSaveErrorTexts[2])}}, romfix::M1MessageKey());
  messages[kBoxNames] = romfix::MessageFile(KitBoxNames(), romfix::M1MessageKey());
  messages[kBeaconGreetings] = romfix::MessageFile(Numbered("HI", 18), romfix::M1MessageKey());
  messages[kTradeMessages] = romfix::MessageFile(Numbered("TR", 4), romfix::M1MessageKey());
  messages[kFacilityNames] = romfix::MessageFile(Numbered("T", kKitFacilityTrainers), romfix::M1MessageKey());
  messages.push_back(romfix::MessageFile(KitSpeciesNames(), romfix::M1MessageKey()));
  // This length decides where the pushes further down land: the seven sentence patterns become
  // files kWarningMessages + 1 to + 7 and the thirteen word lists + 8 to + 20. A push added in
  // between would shift them.
  messages.resize(kWarningMessages + 1);
  messages[kTrainerMessages] = romfix::MessageFile(KitTrainerMessages(), romfix::M1MessageKey());
  messages[kTrainerNames] = romfix::MessageFile(KitTrainerNames(), romfix::M1MessageKey());
  messages[kWarningMessages] = romfix::MessageFile(KitWarningMessages(), romfix::M1MessageKey());
  messages[kItemNames] = romfix::MessageFile(Numbered("ITEM", 4), romfix::M1MessageKey());
  messages[kCountryNames] = romfix::MessageFile(Numbered("COUNTRY", 3), romfix::M1MessageKey());
  messages[kItemDescriptions] = romfix::MessageFile(Numbered("ABOUT ITEM", 4), romfix::M1MessageKey());
  messages[kRegulationTexts] = romfix::MessageFile(Numbered("RULE", 24), romfix::M1MessageKey());
  messages[kBattleTypeNames] = romfix::MessageFile(Numbered("BATTLE TYPE", 7), romfix::M1MessageKey());
  for (uint32_t i = 0; i < 7; i++) messages.push_back(romfix::MessageFile(KitSentencePatterns(i), romfix::M1MessageKey()));
  for (uint32_t i = 0; i < 13; i++) messages.push_back(romfix::MessageFile(KitCategoryWords(i), romfix::M1MessageKey()));
  // Makes room up to the text patterns, with the month names set by number inside that room. The
  // region names pushed afterwards thus become file kTextPatterns + 1.
  messages.resize(kTextPatterns + 1);
  {
    // Thirteen lines, 0 to 12, because the first is dropped: twelve remain, and entry 0 reads
    // MONTH 1.
    auto months = Numbered("MONTH", 13);
    months[0].erase(months[0].begin());  // entry m - 1 is month m
    messages[kMonthNames] = romfix::MessageFile(months, romfix::M1MessageKey());
  }
  messages[kTextPatterns] = romfix::MessageFile(KitTextPatterns(), romfix::M1MessageKey());
  messages.push_back(romfix::MessageFile(Numbered("REGION", 8), romfix::M1MessageKey()));
  // Set by number into the list as it stands, so the number must be one that already exists after
  // the pushes above.
  messages[kCutinMessageFile] = KitCutinMessages();
  f.push_back({romfix::ArchivePath(kMessageArchive), romfix::Varc(messages)});
  // The two packed members follow the three plain ones; NetErrorTables names the packed pair for
  // both error backgrounds.
  f.push_back({romfix::ArchivePath(kWarningArchive),
               romfix::Varc({KitWarningMember(0), KitWarningMember(1), KitWarningMember(2),
                             romfix::LzLiterals(KitWarningMember(1)), romfix::LzLiterals(KitWarningMember(2))})});
  f.push_back({romfix::ArchivePath(kEmptyArchive), romfix::Varc({})});
  f.push_back({romfix::ArchivePath(kInfoBarArchive),
               romfix::Varc({romfix::G2dFile({romfix::G2dPltt(3, Colours(16, 0x0421))}),
                             romfix::G2dFile({romfix::G2dChar(8, 16, 3, romfix::PatternTiles(128, kInfoBarSeed))})})});
  {
    // The font members are copies of one font, and the palette pushed after them gets the number
    // kFontMembers.
    std::vector<Bytes> fonts(kFontMembers, romfix::LetterFont());
    std::vector<uint16_t> colours(16);
    for (uint16_t i = 0; i < 16; i++) colours[i] = uint16_t(i * 0x0421);
    fonts.push_back(romfix::G2dFile({romfix::G2dPltt(3, colours)}));
    f.push_back({romfix::ArchivePath(kFontArchive), romfix::Varc(fonts)});
  }
  {
    // 47 members so that 46 is the last: the palettes in 1, then three sets with cells in 32 to
    // 34, animations in 38 to 40 and characters in 44 to 46. The 80 colours are five palettes of
    // 16.
    std::vector<Bytes> icons(47);
    icons[1] = romfix::G2dFile({romfix::G2dPltt(3, Colours(80, 0x0421))});
    for (uint32_t i = 0; i < 3; i++) {
      icons[32 + i] = KitSpriteMember(kSpriteCells);
      icons[38 + i] = KitSpriteMember(kSpriteAnims);
      icons[44 + i] = KitG2dMember(kG2dChars);
    }
    f.push_back({romfix::ArchivePath(kQmsIconArchive), romfix::Varc(icons)});
  }
  f.push_back({romfix::ArchivePath(kWaitIconArchive),
               romfix::Varc({romfix::LzLiterals(
                   romfix::G2dFile({romfix::G2dChar(16, 2, 3, romfix::PatternTiles(32, kWaitIconSeed))}))})});
  // The order here fixes the first eleven member numbers. The two picture builders get the list
  // after that, so a member added here would move whatever they append.
  std::vector<Bytes> bg = {KitBgMember(kBgChars), KitBgMember(kBgPalette),
                           romfix::LzLiterals(KitBgMember(kBgLzScreen)), KitG2dMember(kG2dChars),
                           KitG2dMember(kG2dTwoPalettes), KitG2dMember(kG2dThreePalettes),
                           KitG2dMember(kG2dLzScreen), KitG2dMember(kG2dCharsCut), KitSpriteMember(kSpriteCells),
                           KitSpriteMember(kSpriteAnims), KitSpriteMember(kSprite256Chars)};
  McssPictureMembers(bg);
  CutinPictureMembers(bg);
  f.push_back({romfix::ArchivePath(kBgArchive), romfix::Varc(bg)});
  std::vector<Bytes> backdrop(kBackdropScreen + 1);
  backdrop[kBackdropPalette] = romfix::G2dFile({romfix::G2dPltt(3, Colours(kBackdropColours, kBackdropColourStep))});
  backdrop[kBackdropChars] = KitG2dMember(kG2dChars);
  // Each cell is character 7 with palette 0, which exists among the 160 characters shared with the
  // G2D members.
  backdrop[kBackdropScreen] =
      romfix::G2dFile({romfix::G2dScrn(256, 256, 0, std::vector<uint16_t>(kBgScreenBytes / 2, 0x0007))});
  f.push_back({romfix::ArchivePath(kBackdropArchive), romfix::Varc(backdrop)});
  f.push_back({romfix::ArchivePath(kIconArchive), romfix::Varc(KitIconMembers())});
  G3dFiles(f);
  ParticleFiles(f);
  CreatureFiles(f);
  ItemFiles(f);
  LinkBlockFiles(f);
  TrainerFiles(f);
  ZoneFiles(f);
  SoundFiles(f);
  FieldFiles(f);
  TownFiles(f);
  CutinFiles(f);
  return f;
}

} // namespace m1kit

namespace m1kit {

// The beacon type table, the special species and the open access
// points' name.
void BeaconTables(std::vector<Table> &t) {
  Bytes types, species;
  for (uint32_t type = 0; type < 52; type++) {
    // The priority keeps the low byte and must stay below 256; the lifetime lies above it. Written
    // low byte first, each entry starts with its priority.
    const uint32_t v = kBeaconLifetime << 8 | KitBeaconPriority(type);
    for (int i = 0; i < 4; i++) types.push_back(uint8_t(v >> (8 * i)));
  }
  // Fourteen species in a row from kBeaconFirstSpecialSpecies, two bytes each.
  for (uint32_t i = 0; i < 14; i++) {
    const uint32_t s = kBeaconFirstSpecialSpecies + i;
    species.push_back(uint8_t(s));
    species.push_back(uint8_t(s >> 8));
  }
  t.push_back({"game_beacon_sys_TYPE_INFO", "u32", types});
  t.push_back({"game_beacon_sys_SPECIAL_SPECIES", "u16", species});
  t.push_back({"wih_xnc_sFreeSpotName", "u8", Bytes(kKitFreeSpotName, kKitFreeSpotName + 8)});
}

// Both error backgrounds are the packed window; online message kind k is
// message kNetErrFirstMessage + k.
void NetErrorTables(std::vector<Table> &t) {
  Bytes rows, messages;
  const auto put = [](Bytes &b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  // Two equal rows of four 16-bit values: the archive, the packed characters, the packed screen
  // and 0.
  for (int row = 0; row < 2; row++)
    for (uint32_t v : {kWarningArchive, uint32_t(kNetErrPackedChars), uint32_t(kNetErrPackedScreen), 0u}) put(rows, v);
  // Sixteen numbers in a row, so message kind 3 gives kNetErrFirstMessage + 3.
  for (uint32_t k = 0; k < 16; k++) put(messages, kNetErrFirstMessage + k);
  t.push_back({"net_err_FATAL_ERROR_G2D_RESIDS", "u16", rows});
  t.push_back({"net_err_sOnlineMessages", "u16", messages});
}

} // namespace m1kit
