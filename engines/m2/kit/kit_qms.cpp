// Engine M2's kit: the sentence input's word lists, initials, search banks
// and touch tables.
//
// Groups (word codes): 0 species 1-100; 1 words 200-383; 2 moves 800-899;
// 3 words 600-647; 4 650-681; 5 greetings 700-747; 6 a duplicate group
// {1100, 1101, 1102} then 1103-1111; 7 1200-1247; 8 400-503; 9 1300-1347;
// 10 1348-1387; 11 ten numbers over 1000-1009.
// Initials: A's list {dup 1500, 1101, 1102}, 650, 651 (1500 is in no
// group); S's 271 lines are 200-383 then 400-486, the texts "SA<k>" except
// "ST<k>" for k % 10 == 5; each other letter L has "L0", "L1" for
// 1300 + 2 i, 1301 + 2 i; the other initial "?<k>" for 1200-1214, of which
// 1200-1209 are excluded. Banks in message files 800-826.
#include <cstdio>
#include <cstring>
#include <string>

#include "m2_kit.h"

namespace m2kit {
namespace {

// Capacity of each group's table in 16-bit units, indexed by group. Group 7 fills its 48 exactly,
// while group 0 puts 100 words in 656. Padded drops whatever exceeds the room, so a longer list
// needs a larger entry here.
constexpr uint16_t kRooms[12] = {656, 184, 560, 48, 32, 48, 72, 48, 104, 48, 40, 16};
// These capacities include the 0xFFFF end mark. S needs 271 + 1 = 272 and the other initial 15 + 1
// = 16, so neither can grow by a word without losing its end mark.
constexpr uint16_t kInitialRooms[27] = {88, 96, 128, 96, 56, 88, 88, 112, 48, 16, 40, 72, 136, 48,
                                        32, 120, 16, 80, 272, 104, 24, 40, 76, 4, 24, 16, 16};
const char *const kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr uint32_t kS = 18;

std::vector<uint16_t> Run(uint32_t first, uint32_t count) {
  std::vector<uint16_t> v;
  for (uint32_t i = 0; i < count; i++) v.push_back((uint16_t)(first + i));
  return v;
}

// 0xFFFE opens a duplicate group and the next value is its length, so A holds 7 entries for 5
// words. S joins 184 and 87 words into 271. An ordinary letter gets two words by its index: B (1)
// has 1302 and 1303.
std::vector<uint16_t> InitialList(uint32_t i) {
  if (i == 0) return {0xFFFE, 3, 1500, 1101, 1102, 650, 651};
  if (i == kS) {
    std::vector<uint16_t> v = Run(200, 184), rest = Run(400, 87);
    v.insert(v.end(), rest.begin(), rest.end());
    return v;
  }
  if (i == 26) return Run(1200, 15);
  return Run(1300 + 2 * i, 2);
}

// Fills the unused room with zeros and silently cuts words past it, so the table has its fixed
// size whatever the list's length.
Bytes Padded(const std::vector<uint16_t> &words, uint32_t room) {
  Bytes b;
  for (uint32_t k = 0; k < room; k++) Add16(b, k < words.size() ? words[k] : 0);
  return b;
}

// Each row is top, bottom, left, right, both ends being touchable coordinates. The sizes passed
// leave at least one row of 0xFF after the last rectangle as the end mark; rows beyond the size
// would not be cut.
Bytes Rects(std::initializer_list<std::initializer_list<uint8_t>> rows, uint32_t size) {
  Bytes b;
  for (auto r : rows) b.insert(b.end(), r.begin(), r.end());
  while (b.size() < size) b.push_back(0xFF);
  return b;
}

// Codes 252-254 stand for the three buttons under the initials and cannot collide with the
// initials' own indices 0-26. Columns 0-3, 4-6 and 7-8 share one button each.
uint8_t ButtonBelow(uint32_t column) { return column <= 3 ? 252 : column <= 6 ? 253 : 254; }

}  // namespace

std::vector<uint16_t> QmsInitialText(uint32_t initial, uint32_t line) {
  std::string s;
  if (initial == 26) s = "?" + std::to_string(line);
  else if (initial == kS) s = std::string(line % 10 == 5 ? "ST" : "SA") + std::to_string(line);
  else s = std::string(1, kLetters[initial]) + std::to_string(line);
  return std::vector<uint16_t>(s.begin(), s.end());
}

void QmsTables(std::vector<Table> &t) {
  const std::vector<uint16_t> groups[12] = {
      Run(1, 100), Run(200, 184), Run(800, 100), Run(600, 48), Run(650, 32), Run(700, 48),
      [] {
        std::vector<uint16_t> v = {0xFFFE, 3, 1100, 1101, 1102};
        for (uint16_t w = 1103; w <= 1111; w++) v.push_back(w);
        return v;
      }(),
      Run(1200, 48), Run(400, 104), Run(1300, 48), Run(1348, 40), Run(1000, 10)};
  // Counts are of selectable entries, kept by hand beside the lists. Group 6 stores 14 values but
  // counts 10: the duplicate group once, plus 1103-1111.
  const uint32_t counts[12] = {100, 184, 100, 48, 32, 48, 10, 48, 104, 48, 40, 10};
  Bytes countup;
  for (uint32_t g = 0; g < 12; g++) {
    char name[64];
    std::snprintf(name, sizeof name, "qms_input_data_sCategoryWords%02u", g + 1);
    t.push_back({name, "u16", Padded(groups[g], kRooms[g])});
    Add32(countup, 0);  // the function and the list are the program's
    Add32(countup, 0);
    Add32(countup, counts[g]);
  }
  t.push_back({"qms_input_data_sCategoryCountup", "ptr,ptr,u32", countup});
  Bytes pointers, initials, files, excluded;
  for (uint32_t i = 0; i < 27; i++) {
    std::vector<uint16_t> list = InitialList(i);
    list.push_back(0xFFFF);
    const std::string name = i == 26 ? "Other" : std::string(1, kLetters[i]);
    t.push_back({"qms_input_data_sInitialWords" + name, "u16", Padded(list, kInitialRooms[i])});
    Add32(pointers, 0);
    // The initials form three rows of nine. After the character and position come the neighbours
    // up, down, left and right: up and down leave the grid for a button, left and right wrap
    // within the row. J (9) gets 0, 18, 17 and 10.
    const uint32_t r = i / 9, c = i % 9;
    Add16(initials, i == 26 ? '?' : kLetters[i]);
    initials.push_back((uint8_t)(24 * c));
    initials.push_back((uint8_t)(24 * r));
    initials.push_back(r == 0 ? ButtonBelow(c) : (uint8_t)(i - 9));
    initials.push_back(r == 2 ? ButtonBelow(c) : (uint8_t)(i + 9));
    initials.push_back(c == 0 ? (uint8_t)(i + 8) : (uint8_t)(i - 1));
    initials.push_back(c == 8 ? (uint8_t)(i - 8) : (uint8_t)(i + 1));
    initials.push_back(0);
    initials.push_back((uint8_t)i);
    Add16(files, kQmsInitialFile + i);
  }
  // These are the first ten of the other initial's fifteen words, so 1210-1214 remain.
  for (uint16_t w = 1200; w < 1210; w++) Add16(excluded, w);
  t.push_back({"qms_input_data_sInitialWords", "ptr", pointers});
  t.push_back({"qms_input_data_sQMSIInitials", "u16,u8*8", initials});
  t.push_back({"qms_input_data_sQMSISearchInitialMsgFiles", "u16", files});
  t.push_back({"qms_input_data_sQMSISearchExcludedWords", "u16", excluded});

  t.push_back({"qms_input_sQMSInputModeButtonRects", "u8", Rects({{168, 191, 0, 47}}, 24)});
  t.push_back({"qms_input_key_sQMSInputWordSingleRects", "u8",
               Rects({{160, 183, 0, 127}, {160, 183, 128, 255}, {40, 71, 32, 223}}, 16)});
  t.push_back({"qms_input_key_sQMSInputWordDoubleRects", "u8",
               Rects({{160, 183, 0, 127}, {160, 183, 128, 255}, {40, 71, 8, 119}, {40, 71, 136, 247}}, 20)});
  t.push_back({"qms_input_key_sQMSInputSentenceRects", "u8",
               Rects({{144, 167, 0, 127}, {144, 167, 128, 255}, {8, 31, 0, 23}, {8, 31, 232, 255},
                      {100, 123, 0, 23}, {100, 123, 232, 255}},
                     28)});
  t.push_back({"qms_input_key_sQMSInputCategoryButtonRects", "u8", Rects({{168, 191, 200, 255}, {168, 191, 0, 47}}, 12)});
  t.push_back({"qms_input_key_sQMSInputSearchButtonRects", "u8",
               Rects({{136, 159, 0, 63}, {136, 159, 64, 127}, {136, 159, 128, 191}}, 16)});
  t.push_back({"qms_input_key_sQMSInputReturnButtonRects", "u8", Rects({{168, 191, 200, 255}}, 8)});
  t.push_back({"qms_input_key_sQMSInputWordWinScrollBarRects", "u8", Rects({{8, 160, 240, 255}}, 8)});
  Bytes moves;
  // Groups form four rows of three, with moves in the order up, down, left, right. 254 leaves the
  // grid at the top or bottom, and the sides wrap: group 0 gets 254, 3, 2, 1 and group 11 gets 8,
  // 254, 10, 9.
  for (uint32_t g = 0; g < 12; g++) {
    const uint32_t r = g / 3, c = g % 3;
    moves.push_back(r == 0 ? 254 : (uint8_t)(g - 3));
    moves.push_back(r == 3 ? 254 : (uint8_t)(g + 3));
    moves.push_back(c == 0 ? (uint8_t)(g + 2) : (uint8_t)(g - 1));
    moves.push_back(c == 2 ? (uint8_t)(g - 2) : (uint8_t)(g + 1));
  }
  t.push_back({"qms_input_key_sQMSInputGroupCursorMoves", "u8*4", moves});
}

void QmsMessageFiles(std::vector<Bytes> *members) {
  // Growing only when too short keeps members already placed beyond the initials' files.
  if (members->size() < kQmsInitialFile + 27) members->resize(kQmsInitialFile + 27);
  for (uint32_t i = 0; i < 27; i++) {
    std::vector<std::vector<uint16_t>> lines;
    const size_t n = InitialList(i).size() - (i == 0 ? 2 : 0);  // A's group counts once
    for (uint32_t k = 0; k < n; k++) lines.push_back(QmsInitialText(i, k));
    (*members)[kQmsInitialFile + i] = romfix::MessageFile({lines});
  }
}

} // namespace m2kit
