// Engine M2's kit: the battle's message files and the strings' tables.
#include <algorithm>

#include "m2_kit.h"

namespace m2kit {
namespace {

constexpr uint32_t kFirstFile = 530;  // the nine battle files, in slot order
constexpr uint32_t kFileMessages = 700;
constexpr uint32_t kFilmMessages = 264;

// A word tag: category 1 words, 2 numbers (command + 1 digits).
std::vector<uint16_t> Tag(uint32_t category, uint32_t command, uint32_t slot) {
  return {0xF000, (uint16_t)(category << 8 | command), 1, (uint16_t)slot};
}
std::vector<uint16_t> Line(std::initializer_list<std::vector<uint16_t>> parts) {
  std::vector<uint16_t> s;
  for (const auto &p : parts) s.insert(s.end(), p.begin(), p.end());
  return s;
}
std::vector<uint16_t> T(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

} // namespace

// The message files' ids; the 27 standard messages with an opposing-side
// twin (10 among them); the set messages with their own formatter: stat
// changes 300 and 302, stat limits 400 and 402, an item's stat rise 450,
// the client's side 500, then eight one-creature messages from 600.
void BattleStringTables(std::vector<Table> &t) {
  std::vector<uint32_t> side;
  for (uint32_t i = 0; i < 27; i++) side.push_back(10 + 2 * i);
  t.push_back({"btl_string_sMsgFiles", "s16", U16s({530, 531, 532, 533, 534, 535, 536, 537, 538})});
  Bytes sideBytes;
  for (uint32_t v : side) sideBytes.push_back((uint8_t)v), sideBytes.push_back((uint8_t)(v >> 8));
  t.push_back({"btl_string_sSideMessages", "u16", sideBytes});
  t.push_back({"btl_string_sHandlers", "u16",
               U16s({300, 302, 400, 402, 450, 500, 600, 601, 602, 603, 604, 605, 606, 607})});
  // Film 1's studio messages are file 264; the other films have none.
  t.push_back({"btl_string_sMovieMsgFiles", "u32", Words({0, kFilmMessages})});
}

// Every message reads "M<id>" unless set here. Standard (slot 0): 10 "Mine"
// and its twin 11 "Theirs"; 5 "<class 0> <name 1> <2-digit 2>"; the side
// messages 33-35; 69 the action prompt "What will <nick 0> do?". Set (slot 1): 100 "Own/Wild/Foe <nick 0>", 200 the seven
// two-creature variants "V<k> <nick 0> <nick 1>" (220 the same with two
// numbers after), 300 "Stat <nick 0>".
// Moves (slot 2): "U<n> <nick 0>", three lines (own, wild, foe) for every
// move of the kit's move archive. UI (slot 3): 16 and 17 six numbers.
// Learning (slot 5): 0 "Learn <nick 0>". Trainers (slot 7): "L<n>".
void BattleStringMessages(std::vector<romfix::Bytes> *members) {
  if (members->size() < kFirstFile + 9) members->resize(kFirstFile + 9);
  std::vector<std::vector<std::vector<uint16_t>>> f(9);
  for (uint32_t s = 0; s < 9; s++)
    for (uint32_t i = 0; i < kFileMessages; i++) f[s].push_back(T((s == 7 ? "L" : "M") + std::to_string(i)));
  const auto nick0 = Tag(1, 2, 0), nick1 = Tag(1, 2, 1);
  f[0][10] = T("Mine");
  f[0][11] = T("Theirs");
  f[0][5] = Line({Tag(1, 14, 0), T(" "), Tag(1, 0, 1), T(" "), Tag(2, 1, 2)});
  f[0][69] = Line({T("What will "), nick0, T(" do?")});  // the prompt over the action buttons
  f[0][33] = T("Own side");
  f[0][34] = T("Wild side");
  f[0][35] = T("Trainer side");
  f[1][100] = Line({T("Own "), nick0});
  f[1][101] = Line({T("Wild "), nick0});
  f[1][102] = Line({T("Foe "), nick0});
  for (uint32_t k = 0; k < 7; k++) f[1][200 + k] = Line({T("V" + std::to_string(k) + " "), nick0, T(" "), nick1});
  // 220: the two-creature variants with four tags, "W<k> <nick 0> <nick 1>
  // <2-digit 2> <3-digit 3>".
  for (uint32_t k = 0; k < 7; k++)
    f[1][220 + k] = Line({T("W" + std::to_string(k) + " "), nick0, T(" "), nick1, T(" "), Tag(2, 1, 2), T(" "), Tag(2, 2, 3)});
  for (uint32_t i = 300; i < 363; i++) f[1][i] = Line({T("Stat" + std::to_string(i) + " "), nick0});
  const uint32_t moveLines = std::max<uint32_t>(kFileMessages, 3 * (uint32_t)KitMoveRecords().size());
  f[2].clear();
  for (uint32_t i = 0; i < moveLines; i++) f[2].push_back(Line({T("U" + std::to_string(i) + " "), nick0}));
  f[3][16] = Line({Tag(2, 1, 0), T(","), Tag(2, 1, 1), T(","), Tag(2, 1, 2), T(","), Tag(2, 1, 3), T(","),
                               Tag(2, 1, 4), T(","), Tag(2, 1, 5)});
  f[3][17] = Line({Tag(2, 2, 0), T(","), Tag(2, 2, 5)});
  f[5][0] = Line({T("Learn "), nick0});
  for (uint32_t s = 0; s < 9; s++) (*members)[kFirstFile + s] = romfix::MessageFile({f[s]});
  // Movie 0's studio scripts: "B<n>" (file 181), "A<n>" (182, for a player
  // of gender 0).
  std::vector<std::vector<uint16_t>> b, a;
  for (uint32_t i = 0; i < 4; i++) b.push_back(T("B" + std::to_string(i))), a.push_back(T("A" + std::to_string(i)));
  (*members)[181] = romfix::MessageFile({b});
  (*members)[182] = romfix::MessageFile({a});
  // Film 1's studio messages: "F<n>".
  std::vector<std::vector<uint16_t>> film;
  for (uint32_t i = 0; i < 40; i++) film.push_back(T("F" + std::to_string(i)));
  if (members->size() <= kFilmMessages) members->resize(kFilmMessages + 1);
  (*members)[kFilmMessages] = romfix::MessageFile({film});
}

} // namespace m2kit
