// The synthetic kit of engine M2: for each edition a ROM image whose main
// program holds every ROM table this engine registers, the map of those
// tables, a game folder (header.bin, the extracted tree, the image) and a
// library root with both editions' folders. Every value lives here, by the
// table's name.
//   m2kit <out-dir>
#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <tuple>
#include <vector>

#include "g3d_resfix.h"
#include "romfix/romfix.h"
#include "romfix/sndfix.h"
#include "script_builder.h"

namespace {

namespace fs = std::filesystem;
using romfix::Bytes;

constexpr uint32_t kMainLoad = 0x02000000;
constexpr uint32_t kMainSize = 0x14000;
constexpr uint32_t kSinCosAt = 0x8000;  // the SDK's sine and cosine table in it
constexpr uint32_t kSubSize = 0x1000;     // the second program
constexpr uint32_t kDriverTablesAt = 0x100;  // the sound driver's tables in it
constexpr uint32_t kMiddlewareAt = 0x7F00;  // the sound middleware's decibel table in the main program
constexpr uint32_t kTablesAt = 0x1000;  // the first table's offset in the main program
constexpr uint32_t kAtanAt = 0xC000;  // the SDK's arctangent table, after the sine and cosine
constexpr uint32_t kMoreTablesAt = 0xC200;  // where tables go on past the SDK's tables
constexpr uint32_t kOverlays = 344;
constexpr uint32_t kArchives = 308;
constexpr uint32_t kMessageArchive = 2;
constexpr uint32_t kFontArchive = 23;
constexpr uint32_t kMonthFile = 480;
constexpr uint32_t kWordFile = 490, kSentenceFile = 510, kSentenceTypes = 7, kSentences = 16, kWordCategories = 13;
uint32_t WordCategorySize(uint32_t c) { return c == kWordCategories - 1 ? 200 : 130; }
constexpr uint32_t kConfirmFile = 440;  // the yes/no dialog's two options
constexpr uint32_t kOverlayBase = 0x02100000;
constexpr uint32_t kOverlayStride = 0x1000;
constexpr uint32_t kOverlaySize = 0x400;
constexpr uint32_t kOverlayBss = 0x100;

struct Edition {
  const char *code;
  const char *title;
  const char *folder;  // the launcher's folder name
  uint32_t seed;
  uint32_t heapQvt[2], heapQvw[2];  // root sizes, doubled by the engine
  uint32_t battleOvls[3];           // the row's last battle overlay, the two non-battle ones
};

const Edition kEditions[] = {
    {"KXCO", "SYNTH M2 KAV", "Voskel Morvane 2", 0x4B415600, {0x80000, 0x100000}, {0x60000, 0xC0000}, {166, 300, 301}},
    {"KXDO", "SYNTH M2 KEV", "Voskel Lunvane 2", 0x4B455600, {0x80000, 0x100000}, {0x60000, 0xC0000}, {165, 302, 303}},
};

// The common year's days before each month.
const uint16_t kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Archive n's path: a/<n/100>/<(n/10)%10>/<n%10>.
std::string ArchivePath(uint32_t n) {
  return "a/" + std::to_string(n / 100) + "/" + std::to_string(n / 10 % 10) + "/" + std::to_string(n % 10);
}

// Overlay addresses: one page each, except a few pairs that touch, overlap
// or enclose one another for the collision cases, and one each in the
// instruction and data tightly-coupled memories. 12 and 27 meet nothing.
romfix::Overlay OverlayOf(uint32_t id, uint32_t seed) {
  romfix::Overlay o;
  o.ramAddr = kOverlayBase + id * kOverlayStride;
  o.ramSize = kOverlaySize;
  o.bssSize = kOverlayBss;
  o.data = romfix::Noise(seed + id, 16);
  switch (id) {
  case 1: o.ramAddr = kOverlayBase + 2 * kOverlayStride - kOverlaySize - kOverlayBss; break;  // ends where 2 begins
  case 3: o.ramAddr = kOverlayBase + 4 * kOverlayStride - 0x80; break;                        // overlaps 4
  case 5:  // encloses 6
    o.ramAddr = kOverlayBase + 6 * kOverlayStride - 0x100;
    o.ramSize = 0x800;
    break;
  case 7: o.ramAddr = 0x01FF8000; break;  // instruction memory
  case 8: o.ramAddr = 0x027E0000; break;  // data memory
  default: break;
  }
  return o;
}

struct Table {
  std::string name;
  std::string layout;
  Bytes bytes;
};

void Add32(Bytes &b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
}
Bytes Words(std::initializer_list<uint32_t> values) {
  Bytes b;
  for (uint32_t v : values) Add32(b, v);
  return b;
}

void Add16(Bytes &b, uint16_t v) {
  b.push_back((uint8_t)v);
  b.push_back((uint8_t)(v >> 8));
}

// The save descriptors: the main image where the host's check expects it,
// and the extra images packed after its second copy, clear of the outside
// stores at 0x7E000. There is no room for every extra image twice: only the
// battle examination and image 20 keep a second copy.
Bytes SaveDescriptor(uint32_t count, uint32_t copy1, uint32_t copy2, uint32_t area, uint32_t magic) {
  Bytes b;
  for (uint32_t v : {0u, count, copy1, copy2, area, magic}) Add32(b, v);  // the table pointer is the program's
  return b;
}
Bytes MainSaveDescriptor() { return SaveDescriptor(73, 0, 0x26000, 0x26000, 0x31053527); }
Bytes ExtraSaveDescriptors() {
  static const uint32_t kUsed[21] = {0x1914, 0x1914, 0x1914, 0x1914, 0x2714, 0x614, 0x17D14,
                                     0x6314, 0x1614, 0x514,  0x514,  0x514,  0x514, 0x514,
                                     0x514,  0x514,  0x514,  0x1314, 0x1314, 0x1314, 0x114};
  Bytes b;
  uint32_t at = 0x4C000;
  for (uint32_t id = 0; id < 21; id++) {
    uint32_t area = (kUsed[id] + 0xFF) & ~0xFFu;
    bool two = id == 5 || id == 20;
    Bytes d = SaveDescriptor(1, at, two ? at + area : at, area, 0x31053527);
    b.insert(b.end(), d.begin(), d.end());
    at += two ? 2 * area : area;
  }
  return b;
}

// The main image's 73 block sizes, in block order.
const std::vector<uint32_t> kMainBlocks = {
    992,  4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080, 4080,
    4080, 4080, 4080, 4080, 4080, 4080, 2540, 1332, 176,  168,  4920, 1988, 3412, 146,  1624, 2708, 428,  1004, 92,
    480,  168,  1120, 5120, 676,  224,  844,  1246, 248,  764,  148,  860,  468,  480,  240,  436,  1244, 52,   60,
    428,  2960, 172,  2128, 644,  16,   168,  364,  128,  252,  5800, 1174, 96,   252,  996,  240};

// A new game saved once: both copies whole in an otherwise erased file,
// the trainer record's region and edition set, every other block zero.
Bytes SavedNewGame(uint8_t edition) {
  std::vector<Bytes> blocks(kMainBlocks.size());
  blocks[27] = Bytes(176, 0);
  blocks[27][4 + 26] = 2;
  blocks[27][4 + 27] = edition;
  Bytes file(0x80000, 0xFF);
  const Bytes copy = romfix::SaveCopy(kMainBlocks, blocks, 0x31053527, 1);
  if (copy.size() != 0x25FA4) throw std::runtime_error("the main image's used size changed");
  for (uint32_t at : {0u, 0x26000u}) std::copy(copy.begin(), copy.end(), file.begin() + at);
  return file;
}

// The cell actor system's ready set-ups: both screens with all 128 sprites,
// 32 transfers and 32 slots of each kind; joined, the sub screen's surface
// lies below the main one.
Bytes ClActSetup(int16_t subY) {
  Bytes b;
  for (uint16_t v : {0, 0, 0, (int)(uint16_t)subY}) Add16(b, v);
  for (uint8_t v : {uint8_t(0), uint8_t(128), uint8_t(0), uint8_t(128)}) b.push_back(v);
  Add32(b, 32);
  for (uint16_t v : {32, 32, 32, 0, 0, 0}) Add16(b, v);
  return b;
}

// The standard surfaces: each whole screen, culled by transformed bounds.
Bytes ClActSurfaces() {
  Bytes b;
  for (uint32_t screen : {0u, 1u}) {
    for (uint32_t v : {0u, 256u | 192u << 16}) Add32(b, v);
    Add32(b, screen);
    Add32(b, 0);
  }
  return b;
}


// The menu cursor: an arrow in colours 1 (edge) and 2 (inside), never 15.
Bytes MenuCursor() {
  static const char *const rows[8] = {"1.......", "11......", "121.....", "1221....",
                                      "121.....", "11......", "1.......", "........"};
  Bytes b;
  for (const char *r : rows)
    for (int x = 0; x < 8; x += 2) {
      auto px = [&](int i) { return r[i] == '.' ? 0 : r[i] - '0'; };
      b.push_back((uint8_t)(px(x) | px(x + 1) << 4));
    }
  return b;
}

// The message wait cursor: a 16 x 16 picture whose rows 2-8, columns 0-9
// hold a downward arrow in colour 1 with a colour-2 edge.
Bytes WaitCursor() {
  static const char *const rows[7] = {"2222222222", ".21111112.", "..211112..", "...2112...",
                                      "....22....", "..........", ".........."};
  Bytes b(128, 0);
  for (int y = 0; y < 7; y++)
    for (int x = 0; x < 10; x++) {
      const int v = rows[y][x] == '.' ? 0 : rows[y][x] - '0';
      const int row = y + 2, at = ((row / 8) * 2 + x / 8) * 32 + (row % 8) * 4 + (x % 8) / 2;
      b[at] = (uint8_t)(b[at] | (x & 1 ? v << 4 : v));
    }
  return b;
}

// The area manager's byte tables follow from their definitions: free units
// at a byte's top (from bit 7 down), at its bottom, and its longest free run.
std::vector<Table> AreaTables() {
  Bytes top, bottom, longest;
  for (uint32_t v = 0; v < 256; v++) {
    uint8_t t = 0, b = 0, run = 0, best = 0;
    while (t < 8 && !(v & (0x80u >> t))) t++;
    while (b < 8 && !(v & (1u << b))) b++;
    for (int i = 0; i < 8; i++) {
      run = (v & (1u << i)) ? 0 : uint8_t(run + 1);
      if (run > best) best = run;
    }
    top.push_back(t);
    bottom.push_back(b);
    longest.push_back(best);
  }
  return {{"area_man_sEightMinusLastOneBit", "u8", top},
          {"area_man_sFirstOneBit", "u8", bottom},
          {"area_man_sMaxContinuousZeroBits", "u8", longest}};
}

// The unaccented letter of each code 0xC0-0xFF (the Latin-1 letters), 0
// where there is none.
Bytes AccentTable() {
  const char *plain = "AAAAAA\0CEEEEIIII\0NOOOOO\0\0UUUUY\0\0aaaaaa\0ceeeeiiii\0nooooo\0\0uuuuy\0y";
  Bytes b(plain, plain + 64);
  return b;
}

// The characters of packed codes 0x100-0x131.
Bytes PackedCharTable() {
  Bytes b;
  for (uint32_t i = 0; i < 50; i++) {
    b.push_back((uint8_t)(0x10 + i));
    b.push_back(0x30);
  }
  return b;
}

// The message archive's files: 0 in two languages, 1 and 5 in one, the
// month names at 480; the files between are empty.
std::vector<uint16_t> Text(const char *ascii) { return std::vector<uint16_t>(ascii, ascii + std::strlen(ascii)); }

// Trainer texts: names "Name<id>" (file 382), lines (file 381: string n is
// line record n of archive 89), and the facility trainers' two kinds of
// line (files 51 and 50, by id - 1280).
void TrainerMessages(std::vector<romfix::Bytes> *members) {
  auto file = [](const std::vector<std::string> &texts) {
    std::vector<std::vector<uint16_t>> t;
    for (const std::string &s : texts) t.push_back(Text(s.c_str()));
    return romfix::MessageFile({t});
  };
  std::vector<std::string> names, facility0, facility1;
  for (int i = 0; i < 10; i++) {
    names.push_back("Name" + std::to_string(i));
    facility0.push_back("Win" + std::to_string(i));
    facility1.push_back("Lose" + std::to_string(i));
  }
  (*members)[382] = file(names);
  (*members)[381] = file({"T1 start", "T1 two", "T2 one", "T4 zero"});
  (*members)[51] = file(facility0);
  (*members)[50] = file(facility1);
}

// The link records' texts: the battle box's name (file 13, string 6) and the
// default box names after it, the
// rules screen (356: titles 0-5 "R<n>", texts 6-23 "M<n>" and a level
// number), the rule sets' names (357), the sentence word categories
// ("W<word>") and the sentences ("T<type>S<n>", with their word slots).
void LinkRecordMessages(std::vector<romfix::Bytes> *members) {
  auto file = [](const std::vector<std::vector<uint16_t>> &texts) { return romfix::MessageFile({texts}); };
  const std::vector<uint16_t> slot0 = {0xF000, 0x0100, 1, 0}, slot1 = {0xF000, 0x0100, 1, 1};
  std::vector<std::vector<uint16_t>> box(7), rules, types;
  box[6] = Text("Battle Box");
  // Strings 6-29 are also the default box names: box 1 reads string 6.
  for (int i = 2; i <= 24; i++) box.push_back(Text(("Box " + std::to_string(i)).c_str()));
  (*members)[13] = file(box);
  for (uint32_t i = 0; i < 24; i++) {
    std::vector<uint16_t> line = Text(((i < 6 ? "R" : "M") + std::to_string(i)).c_str());
    if (i == 7 || i == 11) line.insert(line.end(), slot0.begin(), slot0.end());
    rules.push_back(line);
  }
  (*members)[356] = file(rules);
  for (const char *n : {"Single", "Double", "Triple", "Rotation", "Multi", "Free", "Flat"}) types.push_back(Text(n));
  (*members)[357] = file(types);
  if (members->size() < kSentenceFile + kSentenceTypes) members->resize(kSentenceFile + kSentenceTypes);
  uint32_t first = 0;
  for (uint32_t c = 0; c < kWordCategories; c++) {
    std::vector<std::vector<uint16_t>> words;
    for (uint32_t k = 0; k < WordCategorySize(c); k++) words.push_back(Text(("W" + std::to_string(first + k)).c_str()));
    (*members)[kWordFile + c] = file(words);
    first += WordCategorySize(c);
  }
  for (uint32_t t = 0; t < kSentenceTypes; t++) {
    std::vector<std::vector<uint16_t>> sentences;
    for (uint32_t n = 0; n < kSentences; n++) {
      std::vector<uint16_t> text = Text(("T" + std::to_string(t) + "S" + std::to_string(n) + " ").c_str());
      if (n % 3 >= 1) text.insert(text.end(), slot0.begin(), slot0.end());
      if (n % 3 == 2) text.push_back(' '), text.insert(text.end(), slot1.begin(), slot1.end());
      sentences.push_back(text);
    }
    (*members)[kSentenceFile + t] = file(sentences);
  }
}

// The trainer card's default texts (file 51 of the script message archive:
// the greeting at 337 is longer than the card keeps, the thanks at 345).
Bytes ScriptMessageArchive() {
  std::vector<romfix::Bytes> members(52);
  std::vector<std::vector<uint16_t>> card(383);
  card[337] = Text("Hello there!");
  card[345] = Text("Thanks");
  card[374] = Text("Lakeside");  // the hub's default name
  // The survey rank messages "Rank<k>" of ranks 0-5.
  for (int k = 0; k < 6; k++) card[377 + k] = Text(("Rank" + std::to_string(k)).c_str());
  members[51] = romfix::MessageFile({card});
  // The avenue's texts (file 609): its second name at 172, default lines
  // by trainer id "M1-<k>" (1770), "M2-<k>" (1840) and a greeting longer
  // than a person keeps, "G<k>-abcdefgh" (1910).
  std::vector<std::vector<uint16_t>> avenue(1974);
  avenue[172] = Text("Second");
  for (int k = 0; k < 64; k++) {
    avenue[1770 + k] = Text(("M1-" + std::to_string(k)).c_str());
    avenue[1840 + k] = Text(("M2-" + std::to_string(k)).c_str());
    avenue[1910 + k] = Text(("G" + std::to_string(k) + "-abcdefgh").c_str());
  }
  members.resize(610);
  members[609] = romfix::MessageFile({avenue});
  // The message command tests' own file (52): "M<k>" for k < 16, then
  // "Hi " with word 0 and "$" with word 2.
  const std::vector<uint16_t> word0 = {0xF000, 0x0100, 1, 0}, word2 = {0xF000, 0x0100, 1, 2};
  std::vector<std::vector<uint16_t>> own;
  for (int k = 0; k < 16; k++) own.push_back(Text(("M" + std::to_string(k)).c_str()));
  own.push_back(Text("Hi "));
  own.back().insert(own.back().end(), word0.begin(), word0.end());
  members[52] = romfix::MessageFile({own});
  // The money window's text (message 1 of file 208) and the list menu's
  // default entries (file 410).
  std::vector<std::vector<uint16_t>> money = {Text("Money"), Text("$")};
  money[1].insert(money[1].end(), word2.begin(), word2.end());
  members[208] = romfix::MessageFile({money});
  members[410] = romfix::MessageFile({{Text("Common0"), Text("Common1"), Text("About")}});
  // The set-up zone's texts (zone 8's file, 2008).
  members.resize(2009);
  members[2008] = romfix::MessageFile({{Text("Welcome to zone 8")}});
  return romfix::Varc(members);
}

// The regulations: rule set 1 (level rule 2 at 50, three of at least one,
// the shooter off), and a member shorter than a record.
Bytes RegulationArchive() {
  Bytes full(188, 0);
  full[0] = 1;
  full[2] = 1;
  full[3] = 3;
  full[4] = 50;
  full[5] = 2;
  full[8] = 1;
  full[181] = 1;
  // Members 19-23: one creature of any level, one of each held item.
  // Member 24: species 1-40 marked.
  Bytes oneEach(188, 0);
  oneEach[2] = 1;
  oneEach[3] = 1;
  oneEach[8] = 1;
  Bytes marked(188, 0);
  marked[10] = 0xFE;
  for (int i = 11; i < 15; i++) marked[i] = 0xFF;
  marked[15] = 0x01;
  std::vector<Bytes> members = {full, Bytes{2, 0, 2, 6}};
  members.resize(19);
  for (int i = 19; i < 24; i++) members.push_back(oneEach);
  members.push_back(marked);
  return romfix::Varc(members);
}

Bytes MessageArchive() {
  std::vector<std::vector<uint16_t>> first = {Text("Hello"), {0x48, 0xFFFE, 0x49}, {}, Text("Hello"),
                                               Text("0123456789A")};
  std::vector<std::vector<uint16_t>> second = {Text("Salut"), Text("L2"), {}, Text("Salut"), Text("9876543210Z")};
  std::vector<romfix::Bytes> members = {romfix::MessageFile({first, second}),
                                        romfix::MessageFile({{Text("Only"), Text("One")}})};
  members.resize(kMonthFile);  // files the kit leaves empty
  members[5] = romfix::MessageFile({{Text("Read"), Text("No answer"), Text("Write")}});  // the save-error screen's
  TrainerMessages(&members);
  // Species names "S<n>" (file 90) and the story character's name (file
  // 380, entry 92).
  std::vector<std::vector<uint16_t>> species, story(93, Text("Nobody"));
  for (int n = 0; n < 652; n++) species.push_back(Text(("S" + std::to_string(n)).c_str()));
  members[90] = romfix::MessageFile({species});
  story[92] = Text("Quorv");
  members[380] = romfix::MessageFile({story});
  // The festival missions' texts (file 36): "Find <target> x<goal>" and
  // "Done <goal>".
  {
    const std::vector<uint16_t> w0 = {0xF000, 0x0100, 1, 0}, w1 = {0xF000, 0x0100, 1, 1};
    std::vector<uint16_t> find = Text("Find "), done = Text("Done ");
    find.insert(find.end(), w0.begin(), w0.end());
    find.push_back(' ');
    find.push_back('x');
    find.insert(find.end(), w1.begin(), w1.end());
    done.insert(done.end(), w1.begin(), w1.end());
    members[36] = romfix::MessageFile({{find, done}});
  }
  members[64] = romfix::MessageFile({{Text("None"), Text("Ball")}});  // item names
  members[63] = romfix::MessageFile({{Text("Nothing"), Text("Catches")}});  // item descriptions
  std::vector<std::vector<uint16_t>> avenueName(122);
  avenueName[121] = Text("Main Street");
  members[109] = romfix::MessageFile({avenueName});  // the avenue's name
  // The facility trainers' lines (file 376), and the musical's computer
  // performers: their trainers' names (97) and their creatures' (98).
  members[376] = romfix::MessageFile({{Text("Line zero"), Text("Line one"), Text("Line two"), Text("Line three")}});
  members[97] = romfix::MessageFile({{Text("Ada"), Text("Bram"), Text("Cleo"), Text("Dov")}});
  members[98] = romfix::MessageFile({{Text("Pip"), Text("Rue"), Text("Sol"), Text("Tam")}});
  // The musical's prop kinds and their ranking words (file 96): "K<n>".
  std::vector<std::vector<uint16_t>> kinds;
  for (int n = 0; n < 10; n++) kinds.push_back(Text(("K" + std::to_string(n)).c_str()));
  members[96] = romfix::MessageFile({kinds});
  members.resize(kConfirmFile);  // files the kit leaves empty
  members.push_back(romfix::MessageFile({{Text("Yes"), Text("No")}}));
  members.resize(kMonthFile);
  std::vector<std::vector<uint16_t>> months;
  for (const char *m : {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})
    months.push_back(Text(m));
  members.push_back(romfix::MessageFile({months}));
  // Item names with their article (file 481) and plural (482); the medal
  // ranks (84).
  members.push_back(romfix::MessageFile({{Text("no None"), Text("a Ball")}}));
  members.push_back(romfix::MessageFile({{Text("Nones"), Text("Balls")}}));
  // The texts of the scripts of ids 2000-2999 (file 200).
  members[200] = romfix::MessageFile({{Text("Hello from a script"), Text("Goodbye")}});
  // The in-game trades' nicknames and owners' names (file 37).
  members[37] = romfix::MessageFile({{Text("Nicky"), Text("Olga"), Text("Tradey"), Text("Tom")}});
  members[84] = romfix::MessageFile({{Text("R0"), Text("R1"), Text("R2"), Text("R3"), Text("R4"), Text("R5")}});
  // The film studio: names "N<i>" (file 180, the trainers and film species)
  // and the studio's lines "M<i>" (file 354).
  std::vector<std::vector<uint16_t>> filmNames, studioLines;
  for (int i = 0; i < 200; i++) filmNames.push_back(Text(("N" + std::to_string(i)).c_str()));
  for (int i = 0; i < 84; i++) studioLines.push_back(Text(("M" + std::to_string(i)).c_str()));
  members[180] = romfix::MessageFile({filmNames});
  members[354] = romfix::MessageFile({studioLines});
  LinkRecordMessages(&members);
  return romfix::Varc(members);
}

// The built-in system font: 288 glyphs of 8 rows after a 16-byte header
// (glyphs at 16, widths after them, height 8 at byte 13). Glyph g has a
// bar over its top row (0xFC), 0x84 in rows 1-6 and g's low byte in row 7;
// it is 6 pixels wide, glyph 0 is 8.
Bytes SystemFont() {
  constexpr uint32_t kGlyphs = 288, kAt = 16;
  Bytes b(kAt + 9 * kGlyphs, 0);
  b[0] = kAt;
  b[4] = (uint8_t)(kAt + 8 * kGlyphs);
  b[5] = (uint8_t)((kAt + 8 * kGlyphs) >> 8);
  b[13] = 8;
  for (uint32_t g = 0; g < kGlyphs; g++) {
    for (uint32_t r = 0; r < 8; r++) b[kAt + 8 * g + r] = r == 0 ? 0xFC : r == 7 ? (uint8_t)g : 0x84;
    b[kAt + 8 * kGlyphs + g] = g == 0 ? 8 : 6;
  }
  if (b.size() != 2608) throw std::runtime_error("the system font's size changed");
  return b;
}

// ASCII characters outside the printer's ranges: {character, print code}
// with a pad byte; line break, tab, half tab, then glyphs.
Bytes SpecialChars() {
  static const struct {
    uint8_t ch;
    uint16_t code;
  } kRows[16] = {{'\n', 1}, {'\t', 2}, {' ', 3},    {':', 259}, {';', 260}, {'<', 261}, {'=', 262}, {'>', 263},
                 {'?', 264}, {'@', 265}, {'[', 266}, {']', 267}, {'_', 268}, {'~', 269}, {'|', 270}, {'^', 271}};
  Bytes b;
  for (const auto &r : kRows) {
    b.push_back(r.ch);
    b.push_back(0);
    b.push_back((uint8_t)r.code);
    b.push_back((uint8_t)(r.code >> 8));
  }
  return b;
}

// Four 2-bit pixels (leftmost on top) as four 4-bit ones (leftmost lowest)
// in the start-up colours: 1 letter, 2 shadow, 0 background.
Bytes ColourShuffle() {
  const uint8_t colour[4] = {0, 1, 2, 0};
  Bytes b;
  for (uint32_t v = 0; v < 256; v++) {
    uint32_t e = 0;
    for (uint32_t px = 0; px < 4; px++) e |= (uint32_t)colour[(v >> (6 - 2 * px)) & 3] << (4 * px);
    b.push_back((uint8_t)e);
    b.push_back((uint8_t)(e >> 8));
  }
  return b;
}

// The kit's font, member 0 of the font archive: cells of 8 x 16, line
// height 16. Glyph 0 is blank, glyphs 1-95 are ASCII 0x20-0x7E, 96 and 97
// the scan map's 0x110 and 0x120 (the scan map runs 0x100-0x1FF), 98 and 99
// the table map's 0x3000-0x3001. Pixel (x, y) of glyph g is (g + x + y) % 4;
// glyph 41 ('H') instead has a letter-coloured top row and a shadow column
// on its left. Its advance comes from its class g % 4: classes 0-2 advance
// 5, 6 and 7; class 3 has 9 from the hash when g % 8 is 3, and otherwise
// the first overflow group, which holds 10 for g % 16 == 7 and nothing for
// the rest (the default advance 8).
romfix::Bytes KitFont() {
  romfix::FontSpec f;
  f.lineHeight = 16;
  f.defaultAdvance = 8;
  f.cellWidth = 8;
  f.cellHeight = 16;
  f.common[0] = 5;
  f.common[1] = 6;
  f.common[2] = 7;
  f.groups.resize(1);
  for (uint32_t g = 0; g < 100; g++) {
    romfix::FontGlyph glyph;
    glyph.left = (uint8_t)(g % 2);
    glyph.width = 6;
    glyph.advance = g % 4 < 3 ? f.common[g % 4] : g % 8 == 3 ? 9 : g % 16 == 7 ? 10 : 8;  // as the table
    for (uint32_t y = 0; y < 16; y++)
      for (uint32_t x = 0; x < 8; x++)
        glyph.pixels.push_back(g == 0 ? 0 : g == 41 ? (y == 0 ? 1 : x == 0 ? 2 : 0) : (uint8_t)((g + x + y) % 4));
    f.glyphs.push_back(glyph);
    f.classes.push_back((uint8_t)(g % 4));
    if (g % 4 == 3) f.hash[g] = g % 8 == 3 ? 9 : -1;
    if (g % 16 == 7) f.groups[0].push_back({(uint16_t)g, 10});
  }
  f.maps.push_back({0x20, 0x7E, 0, {1}});
  f.maps.push_back({0x100, 0x1FF, 2, {2, 0x110, 96, 0x120, 97}});
  f.maps.push_back({0x3000, 0x3001, 1, {98, 99}});
  return romfix::Font(f);
}

// Number formatting: the full-width digit row (0xA2-0xAB, overflow 0xE2),
// the ASCII row (overflow '?'), the place values by digit count; the
// questionnaire's answer counts and message ids.
std::vector<Table> WordSetTables() {
  Bytes mono, ascii, tens, counts, ids;
  for (uint32_t i = 0; i < 16; i++) {
    uint16_t m = i < 10 ? (uint16_t)(0xA2 + i) : i == 10 ? 0xE2 : 0;
    uint16_t a = i < 10 ? (uint16_t)('0' + i) : i == 10 ? '?' : 0;
    mono.push_back((uint8_t)m);
    mono.push_back((uint8_t)(m >> 8));
    ascii.push_back((uint8_t)a);
    ascii.push_back((uint8_t)(a >> 8));
  }
  uint32_t p = 0;
  for (uint32_t d = 0; d < 11; d++, p = p ? p * 10 : 1) Add32(tens, p);
  for (uint32_t q = 0; q < 30; q++) {
    counts.push_back((uint8_t)(q % 5 + 2));
    for (uint32_t a = 0; a < 17; a++) ids.push_back((uint8_t)(q * 17 + a));
  }
  return {{"wordset_mono_0_9_Q", "u16", mono},
          {"wordset_ascii_0_9_Q", "u16", ascii},
          {"wordset_tenExponents", "u32", tens},
          {"wordset_sAnswerMsgIdCounts", "u8", counts},
          {"wordset_sAnswerMsgIds", "u8", ids}};
}

// VRAM banks A-I: {bank bit, KB}.
Bytes VramBankSizes() {
  static const uint32_t kKb[9] = {128, 128, 128, 128, 64, 16, 16, 32, 16};
  Bytes b;
  for (uint32_t i = 0; i < 9; i++) {
    Add32(b, 1u << i);
    Add32(b, kKb[i]);
  }
  return b;
}

// OBJ character mapping modes and their unit: one-dimensional 32, 64, 128
// and 256 KB, then two-dimensional.
Bytes ObjMappingBoundaries() {
  static const uint32_t kRows[5][2] = {{0x10, 32}, {0x100010, 64}, {0x200010, 128}, {0x300010, 256}, {0, 32}};
  Bytes b;
  for (const auto &r : kRows) {
    Add32(b, r[0]);
    Add32(b, r[1]);
  }
  return b;
}

// Nature n raises stat n / 5 and lowers stat n % 5; equal ones change none.
Bytes NatureTable() {
  Bytes b;
  for (int n = 0; n < 25; n++)
    for (int c = 0; c < 5; c++) b.push_back(n / 5 == n % 5 ? 0 : c == n / 5 ? 1 : c == n % 5 ? 0xFF : 0);
  return b;
}

// The records' maximum kinds and the maxima by kind: the 32-bit records take
// kinds 0-3, the 16-bit ones 4 and 5; records 70 and 166 have kinds past the
// maxima, so they stay 0.
Bytes RecordMaxKinds() {
  Bytes b;
  for (uint32_t r = 0; r < 167; r++) b.push_back(r == 70 ? 6 : r == 166 ? 7 : r < 71 ? r % 4 : 4 + r % 2);
  return b;
}

Bytes RecordMaxima() { return Words({999999999u, 9999999u, 999999u, 99999u, 9999u, 65535u}); }

// {best, today} of the five daily records.
Bytes DailyRecords() {
  Bytes b;
  for (uint16_t r : {10, 11, 12, 13, 14, 15, 16, 17, 80, 81}) {
    b.push_back((uint8_t)r);
    b.push_back((uint8_t)(r >> 8));
  }
  return b;
}

// Friendship changes for 0-99, 100-199 and 200-255, per event.
Bytes FriendshipDeltas() {
  static const int8_t kRows[8][3] = {{5, 3, 2}, {5, 3, 2}, {1, 1, 0}, {3, 2, 1}, {1, 1, 1}, {-1, -1, -1}, {-5, -5, -10}, {-10, -10, -20}};
  Bytes b;
  for (const auto &r : kRows)
    for (int8_t d : r) b.push_back((uint8_t)d);
  return b;
}

// {character file, palette file} pairs counting up from `first`.
Bytes FilePairs(uint32_t count, uint16_t first) {
  Bytes b;
  for (uint32_t i = 0; i < count; i++)
    for (uint16_t v : {uint16_t(first + 2 * i), uint16_t(first + 2 * i + 1)}) {
      b.push_back((uint8_t)v);
      b.push_back((uint8_t)(v >> 8));
    }
  return b;
}

// A curve's rotation keys in degrees (fx32 over 4096), 360 to the turn,
// 65536 angle units to the turn; the camera looks down -z with +y above.
Bytes CurveCameraConstants() {
  Bytes b;
  for (float f : {4096.0f, 360.0f, 65536.0f}) {
    uint32_t w;
    std::memcpy(&w, &f, 4);
    Add32(b, w);
  }
  for (int32_t v : {0, 0, -4096, 0, 4096, 0}) Add32(b, (uint32_t)v);
  return b;
}

// The 3D system's defaults: a perspective of aspect 4:3 (its angle is set
// at creation), one white light from above, a camera on the Z axis.
Bytes G3DSysProjection() {
  Bytes b;
  for (int32_t v : {0, 0, 0, 5461, 0, 4096, 0x400000, 0}) Add32(b, (uint32_t)v);
  return b;
}
Bytes G3DSysLight() { return Bytes{0x00, 0x00, 0x01, 0xF0, 0x00, 0x00, 0xFF, 0x7F}; }
Bytes G3DSysLookAt() {
  Bytes b;
  for (int32_t v : {0, 0, 0x40000, 0, 4096, 0, 0, 0, 0}) Add32(b, (uint32_t)v);
  return b;
}

// The field: controller types report themselves (the hybrid asks); VRAM
// with three texture banks (A-C), main 2D on E/F, sub 2D on H/I and the
// texture palettes on G; the split-screen cell actor set-up; four always
// loaded effects.
Bytes U16s(std::initializer_list<uint32_t> values);
std::vector<Table> FieldmapTables() {
  std::vector<Table> t;
  t.push_back({"fieldmap_sResolvedControllerTypes", "u8", Bytes{0, 1, 2, 0}});
  t.push_back({"fieldmap_FIELDMAP_VRAM_CONFIG", "s32",
               Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10})});
  t.push_back({"fieldmap_FIELD_CLACT_SETUP", "s16*4,u8*4,u32,u16*6", ClActSetup(0)});
  t.push_back({"fieldmap_STATIC_LOADED_FIELD_EFFECT_IDS", "u32", Words({0, 1, 4, 9})});
  t.push_back({"fieldmap_STATIC_LOADED_FIELD_EFFECT_COUNT", "u32", Words({4})});
  // Graphics: a grey ramp as the standard palette, graphics mode with the
  // 3D layer, a fog ramp, dark edges, the camera 64 units behind and 32
  // above the origin looking at it, one white light from above.
  Bytes palette;
  for (uint32_t i = 0; i < 16; i++) Add16(palette, (uint16_t)(i * 0x0421 * 2));
  t.push_back({"field_g3d_FIELD_STD_PALETTE", "u16", palette});
  t.push_back({"field_g3d_FIELD_UP_VECTOR", "s32", Words({0, 0x1000, 0})});
  t.push_back({"field_g3d_FIELD_LCD_CONFIG", "s32", Words({1, 0, 0, 1})});
  t.push_back({"field_g3d_FIELD_DEFAULT_FOG_TABLE", "u32",
               Words({0x03020100, 0x07060504, 0x0B0A0908, 0x0F0E0D0C, 0x13121110, 0x17161514, 0x1B1A1918,
                      0x1F1E1D1C})});
  t.push_back({"field_g3d_FIELD_DEFAULT_EDGE_COLOR_TABLE", "u16", U16s({0, 0x0421, 0x0842, 0x0C63, 0x1084, 0x14A5,
                                                                        0x18C6, 0x4210})});
  t.push_back({"field_g3d_FIELD_WILD_BB_SCALE", "s32", Words({0x1000, 0x1000, 0x1000})});
  t.push_back({"field_g3d_DEFAULT_FIELDCAMERA_POS", "s32", Words({0, 0x20000, 0x40000})});
  t.push_back({"field_g3d_DEFAULT_FIELDCAMERA_TGT", "s32", Words({0, 0, 0})});
  Bytes light{0, 0};
  Bytes dir = G3DSysLight();
  light.insert(light.end(), dir.begin(), dir.end());
  t.push_back({"field_g3d_FIELD_LIGHT_SETUP", "u8", light});
  t.push_back({"field_g3d_FIELD_LIGHT_SETUP_COUNT", "u8", Bytes{1}});
  return t;
}

// The screen texture's prototype: a texture file of one 256 x 256
// direct-colour texture of 0x18000 bytes whose image lies in VRAM, so the
// file ends after its names.
Bytes CaptureTexHeader() {
  Bytes b(140, 0);
  auto put16 = [&](size_t at, uint32_t v) { b[at] = (uint8_t)v, b[at + 1] = (uint8_t)(v >> 8); };
  auto put32 = [&](size_t at, uint32_t v) { put16(at, v), put16(at + 2, v >> 16); };
  std::memcpy(&b[0], "BTX0", 4);
  put16(4, 0xFEFF);
  put16(6, 1);
  put32(8, 140);
  put16(12, 16);
  put16(14, 1);
  put32(16, 20);           // the texture block
  std::memcpy(&b[20], "TEX0", 4);
  put32(24, 120);
  put16(20 + 12, 0x3000);  // 0x18000 bytes in 8-byte units
  put32(20 + 20, 124);     // the image: past the file, never read
  b[20 + 60 + 1] = 1;      // the names: one entry
  put16(20 + 60 + 6, 16);
  b[20 + 60 + 8 + 1] = 1;  // the tree: the root leads to node 1, entry 0
  put16(20 + 60 + 16, 8);
  put16(20 + 60 + 18, 12);
  put32(20 + 60 + 20, (7u << 26) | (5u << 23) | (5u << 20));
  std::memcpy(&b[20 + 60 + 28], "capture", 7);
  return b;
}

Bytes Vec(int32_t x, int32_t y, int32_t z) {
  Bytes b;
  for (int32_t v : {x, y, z}) Add32(b, (uint32_t)v);
  return b;
}

// Banks A-D with the capture destinations 0-3 at their starts.
Bytes CaptureBanks() {
  Bytes b;
  for (uint32_t i = 0; i < 4; i++) {
    Add32(b, 1u << i);
    Add32(b, i);
    Add32(b, 0);  // the program's address
  }
  return b;
}

// The billboard actors' tables: texture formats by index (format 3, 16
// colours, at index 0); size codes by exponent; quad corners by geometry
// origin (row 0 a unit quad round the position); and the default scene.
std::vector<Table> BillboardTables() {
  Bytes formats, sizes, quads, config;
  for (uint32_t f : {3u, 2u, 4u, 1u, 6u, 7u, 3u, 3u}) Add32(formats, f);
  for (uint32_t n = 0; n < 8; n++) {
    Add32(sizes, n);
    Add32(sizes, n);
  }
  for (int row = 0; row < 9; row++) {
    const int16_t v[4] = {4096, -4096, -4096, 4096};
    for (int16_t x : v) {
      quads.push_back((uint8_t)x);
      quads.push_back((uint8_t)(x >> 8));
    }
  }
  auto add16 = [&](uint16_t v) { config.push_back((uint8_t)v), config.push_back((uint8_t)(v >> 8)); };
  add16(4), add16(8);
  for (int32_t v : {4096, 4096, 4096}) Add32(config, (uint32_t)v);
  add16(0x7FFF), add16(0x7FFF), add16(0), add16(0);
  config.insert(config.end(), {1, 0, 0, 0});
  return {{"billboard_actor_BILLBOARD_ACTOR_PIXEL_FORMATS", "u32", formats},
          {"billboard_actor_ACTOR_BB_SIZETBL", "u32*2", sizes},
          {"billboard_actor_BILLBOARD_ACTOR_GEOM_QUADS", "fx16*4", quads},
          {"billboard_actor_BILLBOARD_ACTOR_DEFAULT_CONFIG", "u16*2,fx32*3,u16*4,u8*4", config}};
}

// The multi-cell sprites' tables: the spotted species' four spot patterns,
// (x, y) pairs ended by 255, each padded with 255 to its size; pattern 0
// starts at (8, 8) and (20, 9); and the orthographic look-at, up +y,
// looking down -z.
std::vector<Table> McssTables() {
  std::vector<Table> t;
  const uint32_t sizes[4] = {106, 106, 104, 150};
  for (uint32_t i = 0; i < 4; i++) {
    Bytes b(sizes[i], 255);
    const uint8_t pts[] = {8, 8, 20, 9, (uint8_t)(30 + i), (uint8_t)(12 + i)};
    std::copy(pts, pts + sizeof pts, b.begin());
    t.push_back({"mcss_tool_sMcssTorofeSpot" + std::to_string(i), "u8", b});
  }
  t.push_back({"mcss_draw_sMcssOrthoUp", "fx32*3", Vec(0, 4096, 0)});
  t.push_back({"mcss_draw_sMcssOrthoTarget", "fx32*3", Vec(0, 0, -4096)});
  return t;
}

// The creature records' block orders: rows 0-23 are the 24 orders of the
// four blocks, rows 24-31 repeat rows 0-7; each entry is a byte offset.
Bytes BlockShuffle() {
  Bytes b;
  for (uint32_t row = 0; row < 32; row++) {
    uint32_t r = row % 24, left[4] = {0, 1, 2, 3}, n = 4, pos[4];
    for (uint32_t k = 0, f = 6; k < 4; k++) {
      uint32_t i = r / f;
      r %= f;
      pos[k] = left[i];
      for (uint32_t j = i; j + 1 < n; j++) left[j] = left[j + 1];
      n--;
      f = n > 1 ? f / n : 1;
    }
    for (uint32_t k = 0; k < 4; k++) b.push_back((uint8_t)(pos[k] * 32));
  }
  return b;
}

// Hidden power index i gives type i + 1.
Bytes HiddenPowerTypes() {
  Bytes b;
  for (uint8_t i = 0; i < 16; i++) b.push_back((uint8_t)(i + 1));
  return b;
}

void Put16(Bytes &b, uint32_t at, uint32_t v) {
  b[at] = (uint8_t)v;
  b[at + 1] = (uint8_t)(v >> 8);
}

// One 76-byte personal record.
struct KitSpecies {
  uint32_t number;
  uint8_t base[6];
  uint8_t gender, growth, ability1, ability2, hidden;
  uint16_t formRecord;
  uint8_t forms;
  uint32_t machines0;
};

// The kit's species: 1 an ordinary one (ratio 31, growth 0, abilities 65,
// hidden 34), 2 with two abilities and always male, 3 with forms in records
// 700-701 and no sex, 29 always female, 32 always male, 292 with one hit
// point and 20 egg cycles; 700 and 701 are species 3's forms 1 and 2. Archive 302's records
// (the earlier editions) differ by one point of base hit points.
const KitSpecies kSpecies[] = {
    {1, {45, 49, 49, 45, 65, 65}, 31, 0, 65, 0, 34, 0, 1, 0x5},
    {2, {60, 62, 63, 60, 80, 80}, 0, 1, 10, 11, 0, 0, 1, 0},
    {3, {80, 82, 83, 80, 100, 100}, 255, 0, 20, 0, 0, 700, 3, 0},
    {29, {55, 47, 52, 41, 40, 40}, 254, 0, 38, 0, 0, 0, 1, 0},
    {32, {46, 57, 40, 50, 40, 40}, 0, 0, 38, 0, 0, 0, 1, 0},
    {292, {1, 90, 45, 40, 30, 30}, 255, 0, 25, 0, 0, 0, 1, 0},
    {700, {90, 92, 93, 90, 110, 110}, 255, 0, 21, 0, 0, 0, 3, 0},
    {701, {99, 92, 93, 90, 110, 110}, 255, 0, 22, 0, 0, 0, 3, 0},
};

Bytes PersonalArchive(uint32_t hpDelta) {
  std::vector<Bytes> members(710);
  for (Bytes &m : members) m.assign(76, 0);
  for (const KitSpecies &k : kSpecies) {
    Bytes &r = members[k.number];
    for (int i = 0; i < 6; i++) r[i] = k.base[i];
    r[0] = (uint8_t)(r[0] + hpDelta);
    r[6] = (uint8_t)(k.number % 17);
    r[7] = (uint8_t)(k.number % 13);
    Put16(r, 10, 0x1001);  // one hit-point effort point; the sprite doesn't bob
    r[18] = k.gender;
    r[20] = 70;  // base friendship
    r[21] = k.growth;
    r[24] = k.ability1;
    r[25] = k.ability2;
    r[26] = k.hidden;
    Put16(r, 28, k.formRecord);
    r[32] = k.forms;
    Put16(r, 34, 64);
    for (int i = 0; i < 4; i++) r[40 + i] = (uint8_t)(k.machines0 >> (8 * i));
  }
  // Sprite numbering of forms: species 3's first alternate form is sprite
  // form 5; species 412 has 3 forms that share its pictures (form index 7).
  Put16(members[3], 30, 5);
  members[412][32] = 3;
  Put16(members[412], 30, 7);
  members[292][19] = 20;  // egg cycles
  members[412][33] = 0x80;
  // Move tutors: species 1 learns from tutor entries 3 and 6 and the paid
  // lesson 5 of set 3; species 2 from entries 0 and 4.
  members[1][56] = 0x48;
  members[1][72] = 0x20;
  members[2][56] = 0x11;
  // The regional order: species 1-3, then two unused places.
  members[709].clear();
  for (uint32_t v : {1u, 2u, 3u, 999u, 999u}) {
    members[709].push_back((uint8_t)v);
    members[709].push_back((uint8_t)(v >> 8));
  }
  return romfix::Varc(members);
}

// Growth tables of 104 entries: table 0 is the cube of the level (0 at
// level 1), table 1 four fifths of it; entries past 100 repeat level 100.
Bytes GrowthArchive() {
  std::vector<Bytes> members;
  for (uint32_t t = 0; t < 2; t++) {
    Bytes m;
    for (uint32_t l = 0; l < 104; l++) {
      uint32_t lv = l > 100 ? 100 : l;
      uint32_t cube = lv <= 1 ? 0 : lv * lv * lv;
      Add32(m, t == 0 ? cube : cube * 4 / 5);
    }
    members.push_back(m);
  }
  return romfix::Varc(members);
}

// Level-up lists: species 1 learns moves 1-5 at level 1, 6 at 5 and 7 at
// 10; species 2 learns 10 at 1 and 11 at 7; species 3 learns 2 at 1 and
// again at 7.
Bytes LearnsetArchive() {
  std::vector<Bytes> members(702);
  auto list = [](std::initializer_list<std::pair<uint32_t, uint32_t>> entries) {
    Bytes m;
    for (auto [level, move] : entries) Add32(m, level << 16 | move);
    Add32(m, 0xFFFFFFFFu);
    return m;
  };
  members[1] = list({{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {5, 6}, {10, 7}});
  members[2] = list({{1, 10}, {7, 11}});
  members[3] = list({{1, 2}, {7, 2}});
  return romfix::Varc(members);
}

// In-game trades: trade 0 offers species 1 at level 20 (form 0) with
// fixed individual values 31, 0, 31, 0, 31, 0, the hidden ability, nature
// 7, item 1, owner id 4321 (a woman), nickname 0 and owner name 1 of the
// trade texts, and wants species 2 of any sex; trade 1 leaves every
// optional value as generated and wants species 3 of sex 1.
Bytes TradeArchive() {
  auto record = [](std::initializer_list<int32_t> values) {
    Bytes m;
    for (int32_t v : values) Add32(m, (uint32_t)v);
    return m;
  };
  return romfix::Varc({record({0, 1, 0, 20, 31, 0, 31, 0, 31, 0, 2, 7, 255, 4321, 1, 2, 3, 4, 5, 1, 1, 0, 2, 2, 2, 0, 1}),
                       record({0, 2, 0, 9, 255, 255, 255, 255, 255, 255, 0, 255, 255, 99, 0, 0, 0, 0, 0, 0, 0, 0, 2,
                               3, 1, 2, 3})});
}

// Move m: type m % 17, power 5m % 150, accuracy 100, power points
// 5 (m % 8 + 1), flag bit m % 32. Move 1 has 35 power points, 10 never
// misses, 11 is always critical, 7 lowers by 33 in byte 18 and changes two
// stats.
Bytes MoveArchive() {
  std::vector<Bytes> members;
  for (uint32_t m = 0; m < 300; m++) {
    Bytes r(36, 0);
    r[0] = (uint8_t)(m % 17);
    r[3] = (uint8_t)(m * 5 % 150);
    r[4] = m == 10 ? 101 : 100;
    r[5] = (uint8_t)(m == 1 ? 35 : 5 * (m % 8 + 1));
    r[14] = m == 11 ? 6 : 1;
    if (m == 7) {
      r[18] = (uint8_t)-33;
      r[21] = 1;
      r[22] = 3;
      r[24] = (uint8_t)-1;
      r[25] = 2;
    }
    uint32_t flags = 1u << (m % 32);
    for (int i = 0; i < 4; i++) r[32 + i] = (uint8_t)(flags >> (8 * i));
    members.push_back(m == 0 ? Bytes(36, 0) : r);
  }
  return romfix::Varc(members);
}

Bytes U16s(std::initializer_list<uint32_t> values) {
  Bytes b;
  for (uint32_t v : values) {
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
  }
  return b;
}

// u16 values first, first + 1, ...
Bytes U16Run(uint32_t count, uint32_t first) {
  Bytes b;
  for (uint32_t i = 0; i < count; i++) {
    b.push_back((uint8_t)(first + i));
    b.push_back((uint8_t)((first + i) >> 8));
  }
  return b;
}

// A 640-bit item set.
Bytes ItemBits(std::initializer_list<uint32_t> items) {
  Bytes b(80, 0);
  for (uint32_t i : items) b[i / 8] |= (uint8_t)(1u << (i % 8));
  return b;
}

// The item sets: machine i teaches move 100 + i (the hidden machines
// 192-197), mail items 137-148, berries 149-212, items 450 and 638 can't
// be held, 113-115 are dummies, items 1-25 are catching balls 1-25; species
// 479's form moves are 40-44 for forms 1-5; species 3, 100, 101 and 102
// share their base form's sprite.
std::vector<Table> ItemTables() {
  Bytes balls;
  for (uint32_t i = 1; i <= 25; i++) {
    Bytes pair = U16s({i, i});
    balls.insert(balls.end(), pair.begin(), pair.end());
  }
  return {{"qvl_item_TM_MOVE_LIST", "u16", U16Run(101, 100)},
          {"qvl_item_MAIL_ITEM_IDS", "u16", U16Run(12, 137)},
          {"qvl_item_BERRY_ITEM_IDS", "u16", U16Run(64, 149)},
          {"qvl_item_UNHOLDABLE_ITEMS", "u32", ItemBits({450, 638})},
          {"qvl_item_DUMMY_ITEMS", "u32", ItemBits({113, 114, 115})},
          {"qvl_item_VRENS_BALL_ITEMS", "u16*2", balls},
          {"vsk_moves_sFomaendFormMoves", "u16", U16s({0, 40, 41, 42, 43, 44})},
          {"vsk_moves_sSharedSpriteFormSpecies", "u16", U16s({3, 100, 101, 102})}};
}

// Item records: price item x 10, kind item % 3 (0 a byte, 1 an effect
// record, 2 neither), tail byte 16 = item x 7, for the effect records all
// single flags of the word at 20 set and -5 at 23. Item 0's tail byte is
// 0x5A.
Bytes ItemArchive() {
  std::vector<Bytes> members;
  for (uint32_t item = 0; item < 639; item++) {
    Bytes r(34, 0);
    r[0] = (uint8_t)item;
    r[1] = (uint8_t)(item >> 8);
    r[12] = (uint8_t)(item % 3);
    r[16] = item == 0 ? 0x5A : (uint8_t)(item * 7);
    if (item == 600) r[2] = 64;  // the hold effect that blocks evolution
    if (item % 3 == 1) {
      r[20] = 0xFF;
      r[21] = 0xFF;
      r[23] = (uint8_t)-5;
    }
    members.push_back(r);
  }
  return romfix::Varc(members);
}

// The battle calls' tables. Results by row (0 none, 1 won, 2 lost, 3 ran,
// 4 fled, 5 caught, 6 drawn) and battle type by column: 0 marks a defeat;
// a drawn trainer battle is one, and every result of type 4 would be.
std::vector<Table> BattleCallTables() {
  Bytes lut = {1, 1, 1, 1, 0,  1, 1, 1, 1, 0,  0, 0, 0, 0, 0,  1, 1, 1, 1, 0,
               1, 1, 1, 1, 0,  1, 1, 1, 1, 0,  1, 0, 1, 1, 0};
  Bytes wild = {0, 1, 2, 3, 4, 5, 255, 6, 7, 8, 9, 10, 255};
  Bytes enceff;
  for (uint8_t i = 0; i < 32; i++) enceff.push_back((uint8_t)(10 + i));
  Bytes bgm = U16s({1100, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108, 1109, 1110, 1111, 1112, 1113, 1114, 1115});
  // Terrain keys 0-34; keys 3 and 4 give forms 1 and 2, the others 0.
  Bytes fozo;
  for (uint32_t k = 0; k < 35; k++) {
    Bytes row = U16s({k, k == 3 ? 1u : k == 4 ? 2u : 0u});
    fozo.insert(fozo.end(), row.begin(), row.end());
  }
  return {{"event_battle_BTL_RESULT_LUT", "u8", lut},
          {"event_battle_WILD_BATTLE_RESULT", "u8", wild},
          {"event_battle_sSpecialBeaconTrainerClasses", "u16", U16s({30, 31, 32, 33, 34, 35, 36, 0})},
          {"event_battle_SPECIAL_TRAINER_BGM", "u16", bgm},
          {"event_battle_SPECIAL_TRAINER_ENCEFF", "u8", enceff},
          {"fozo_form_FOZO_FORMS", "u16*2", fozo}};
}

// Trainer classes: class c has front sprite c % 200, is female when odd,
// and meets the player with music 1000 + c; classes 0, 2, ..., 62 have back
// sprite 0x300 + c / 2; classes 10-38 are special, with music group
// (c - 10) % 16 and pedestal c - 10; class 145 fights on background 77.
std::vector<Table> TrainerClassTables() {
  Bytes res, back, special;
  for (uint32_t c = 0; c < 236; c++) {
    res.push_back((uint8_t)(c % 200));
    res.push_back((uint8_t)(c % 2));
    res.push_back((uint8_t)(1000 + c));
    res.push_back((uint8_t)((1000 + c) >> 8));
  }
  for (uint32_t i = 0; i < 32; i++) {
    Bytes pair = U16s({2 * i, 0x300 + i});
    back.insert(back.end(), pair.begin(), pair.end());
  }
  for (uint32_t i = 0; i < 29; i++)
    for (uint32_t v : {10 + i, i % 16, i}) special.push_back((uint8_t)v);
  return {{"trainer_data_TRAINER_CLASS_RESOURCES", "u8*2,u16", res},
          {"trainer_data_TRAINER_CLASS_BACK_SPRITES", "u16*2", back},
          {"trainer_data_SPECIAL_TRAINER_CLASSES", "u8*3", special},
          {"trainer_data_TR_CLASS_BATTLE_BG_OVERRIDES", "u16*2", U16s({145, 77})}};
}

// A trainer data record.
Bytes TrainerRecord(uint8_t format, uint8_t cls, uint8_t count, uint8_t ai) {
  Bytes r(20, 0);
  r[0] = format;
  r[1] = cls;
  r[2] = format % 2;
  r[3] = count;
  for (int i = 0; i < 4; i++) r[4 + 2 * i] = (uint8_t)(i + 1);
  r[12] = ai;
  r[16] = 1;
  r[17] = 8;
  r[18] = 50;
  return r;
}

// A party entry: the head, then the format's item and moves.
Bytes TrainerEntry(uint8_t format, uint8_t difficulty, uint8_t genderAbility, uint32_t level, uint32_t species,
                   uint32_t item = 0, std::initializer_list<uint32_t> moves = {0, 0, 0, 0}) {
  Bytes e = {difficulty, genderAbility};
  Bytes head = U16s({level, species, 0});
  e.insert(e.end(), head.begin(), head.end());
  if (format >= 2) {
    Bytes i = U16s({item});
    e.insert(e.end(), i.begin(), i.end());
  }
  if (format % 2) {
    Bytes m = U16s(moves);
    e.insert(e.end(), m.begin(), m.end());
  }
  return e;
}

// Trainers: 1 (class 0) a female species-1 creature of difficulty 0, then
// one that asks for nothing, of 255; 2 (a female class) one of format 1
// with the second ability asked and moves {33, 0, 0, 0}; 3 (format 3) one
// knowing move 218, holding item 7, of difficulty 9; 4 and 5 the same
// entry; 6 of the rival's class; 7 claims 9 entries; 8 has format 5; the
// facility records 660 and 661 have classes 7 and 9. Their lines: trainer
// 1 types 0 and 2, trainer 2 type 1, trainer 4 type 0, in an index of
// trainers 0-8. Trainer 9's class 24 has music group 14.
std::vector<romfix::File> TrainerArchives() {
  std::vector<Bytes> data(662, TrainerRecord(0, 0, 0, 0)), parties(662);
  data[1] = TrainerRecord(0, 0, 2, 7);
  parties[1] = TrainerEntry(0, 0, 0x02, 5, 1);
  Bytes second = TrainerEntry(0, 255, 0, 7, 1);
  parties[1].insert(parties[1].end(), second.begin(), second.end());
  data[2] = TrainerRecord(1, 3, 1, 0);
  parties[2] = TrainerEntry(1, 8, 0x20, 10, 1, 0, {33, 0, 0, 0});
  data[3] = TrainerRecord(3, 5, 1, 0);
  parties[3] = TrainerEntry(3, 9, 0, 10, 1, 7, {218, 1, 0, 0});
  data[4] = data[5] = TrainerRecord(0, 2, 1, 0);
  parties[4] = parties[5] = TrainerEntry(0, 50, 0, 10, 2);
  data[6] = TrainerRecord(0, 145, 0, 0);
  data[7] = TrainerRecord(0, 4, 9, 0);
  for (int i = 0; i < 6; i++) {
    Bytes e = TrainerEntry(0, 1, 0, 3, 2);
    parties[7].insert(parties[7].end(), e.begin(), e.end());
  }
  data[8] = TrainerRecord(5, 4, 1, 0);
  parties[8] = TrainerEntry(0, 1, 0, 3, 2);
  data[9] = TrainerRecord(0, 24, 1, 0);  // a special class of music group 14
  parties[9] = TrainerEntry(0, 1, 0, 3, 2);
  data[660] = TrainerRecord(0, 7, 0, 0);
  data[661] = TrainerRecord(0, 9, 0, 0);
  Bytes lines = U16s({1, 0, 1, 2, 2, 1, 4, 0});
  Bytes index = U16s({0, 0, 8, 12, 12, 16, 16, 16, 16});
  return {{ArchivePath(89), romfix::Varc({lines})},
          {ArchivePath(90), romfix::Varc({index})},
          {ArchivePath(91), romfix::Varc(data)},
          {ArchivePath(92), romfix::Varc(parties)}};
}

// Item pockets: balls 1-25 in pocket 1, machines 328-425 and 618-620 in 2,
// berries 149-212 in 3, key items 426-470 and 600-601 in 4, the rest in 0;
// the splicer pair is 600 and 601. Facing angles up, down, left, right.
std::vector<Table> BagTables() {
  Bytes pockets(639, 0);
  for (uint32_t i = 0; i < 639; i++) {
    if (i >= 1 && i <= 25) pockets[i] = 1;
    if ((i >= 328 && i <= 425) || (i >= 618 && i <= 620)) pockets[i] = 2;
    if (i >= 149 && i <= 212) pockets[i] = 3;
    if ((i >= 426 && i <= 470) || i == 600 || i == 601) pockets[i] = 4;
  }
  return {{"bag_save_sItemPockets", "u8", pockets},
          {"bag_save_sRovAvuzirod", "u16", U16s({600, 601})},
          {"player_save_DIRECTION_TO_3D_ANGLE", "u16", U16s({0x0000, 0x8000, 0x4000, 0xC000})}};
}

// Season s runs its day s hours late: periods 4 (late night) before 5 + s,
// 0 to 10 + s, 1 to 17 + s, 2 to 20 + s, 3 after; the light changes at the
// same hours, the last change at midnight. Key items 426-438 have shortcuts 1-13; the shooter's item i
// is 50 + i at cost 10 (i + 1).
std::vector<Table> SeasonTables() {
  Bytes parts, light, shortcuts, shooter;
  for (uint32_t season = 0; season < 4; season++) {
    for (uint32_t h = 0; h < 24; h++)
      parts.push_back(h < 5 + season ? 4 : h < 10 + season ? 0 : h < 17 + season ? 1 : h < 20 + season ? 2 : 3);
    for (uint32_t v : {5u, 10u, 17u, 20u, 24u}) light.push_back((uint8_t)(v + (v < 23 ? season : 0)));
  }
  for (uint32_t i = 0; i < 13; i++) Add16(shortcuts, (uint16_t)((426 + i) | (i + 1) << 10));
  for (uint32_t i = 0; i < 46; i++) {
    Add16(shooter, (uint16_t)(50 + i));
    Add16(shooter, (uint16_t)(10 * (i + 1)));
  }
  return {{"season_day_part", "u8", parts},
          {"season_LIGHT_CHANGE_HOURS", "u8", light},
          {"shortcut_sItemShortcuts", "u16", shortcuts},
          {"shortcut_SHOOTER_ITEMS", "u16*2", shooter}};
}

// The global script rows, highest first ids first as the lookup needs:
// 9600-9601 in file 1240 (texts 3/400), 3000-3099 in 1235 (3/300),
// 2000-2999 in 1234 (2/200); the other rows start at 0xFFFF and take none.
Bytes GlobalScriptTable() {
  Bytes b;
  const uint16_t rows[3][5] = {{9600, 9601, 1240, 3, 400}, {3000, 3099, 1235, 3, 300}, {2000, 2999, 1234, 2, 200}};
  for (uint32_t r = 0; r < 60; r++)
    for (uint32_t f = 0; f < 5; f++) Add16(b, r < 3 ? rows[r][f] : f < 2 ? 0xFFFF : 0);
  return b;
}

// The base commands' permissions: every command at level 0, even ones at
// level 1 too, multiples of three at level 2 too; the ROM's count, 755.
Bytes EvcmdPermTable() {
  Bytes b;
  for (uint32_t c = 0; c < 755; c++) b.push_back((uint8_t)(1 | (c % 2 == 0 ? 2 : 0) | (c % 3 == 0 ? 4 : 0)));
  return b;
}

// The comparison table: conditions 0-5 less, equal, greater, at most, at
// least and unequal by compare result; 6-9 never taken.
Bytes VmCmpTable() {
  const uint8_t taken[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
  Bytes b;
  for (uint32_t c = 0; c < 10; c++)
    for (uint32_t r = 0; r < 3; r++) b.push_back(c < 6 ? taken[c][r] : 0);
  return b;
}

// The film studio's film data (archive 269): film f's co-star and recorded
// opponent classes 30 + f and 40 + f (gender 0), 50 + f and 60 + f (gender
// 1), recorded class 70 + f, showing music 1300 + f and 1400 + f, values 7
// and 9; member 41 (the shipped movie) is empty.
Bytes FilmDataArchive() {
  std::vector<Bytes> members(44);
  for (uint32_t f = 0; f < 44; f++) {
    if (f == 41) continue;
    Bytes &m = members[f];
    m.assign(46, 0);
    Put16(m, 24, 30 + f);
    Put16(m, 26, 40 + f);
    Put16(m, 28, 50 + f);
    Put16(m, 30, 60 + f);
    Put16(m, 34, 70 + f);
    Put16(m, 38, 1300 + f);
    Put16(m, 40, 1400 + f);
    Put16(m, 42, 7);
    Put16(m, 44, 9);
  }
  return romfix::Varc(members);
}

// The film casts (archive 272): film 0 has none; film 1 one creature of its
// own (species 1, level 10, nature 3, item 17, moves 33 and 45, individual
// values 5j and effort 10j) and two opponents (species 2 shown as 652 at
// level 12, species 3 shown as 3 at level 14); film 2 claims 2 and 3 but
// holds three records.
Bytes CastArchive() {
  auto record = [](uint32_t species, uint32_t shown, uint32_t level, uint32_t nature, uint32_t item,
                   std::initializer_list<uint32_t> moves) {
    Bytes r(48, 0);
    Put16(r, 0, species);
    Put16(r, 2, shown);
    Put16(r, 4, level);
    Put16(r, 10, nature);
    Put16(r, 14, item);
    uint32_t at = 16;
    for (uint32_t mv : moves) {
      Put16(r, at, mv);
      at += 2;
    }
    for (uint32_t j = 0; j < 6; j++) {
      Put16(r, 24 + 4 * j, 5 * j);
      Put16(r, 26 + 4 * j, 10 * j);
    }
    return r;
  };
  auto cast = [](uint32_t own, uint32_t opponents, std::initializer_list<Bytes> records) {
    Bytes m;
    Add16(m, (uint16_t)own);
    Add16(m, (uint16_t)opponents);
    for (const Bytes &r : records) m.insert(m.end(), r.begin(), r.end());
    return m;
  };
  const Bytes own = record(1, 0, 10, 3, 17, {33, 45});
  const Bytes a = record(2, 652, 12, 5, 0, {10});
  const Bytes b = record(3, 3, 14, 7, 0, {10});
  return romfix::Varc({cast(0, 0, {}), cast(1, 2, {own, a, b}), cast(2, 3, {own, own, a})});
}

// The film studio: cast look-up pairs 10 + i -> 100 + i; five entries 500
// to 504; reward columns (row + column) % 4; reward values 1000 / 2000 +
// 10 * row + column; reward rows i % 5, entries 7 and 21 none (255). Film
// unlocks: 0 none (open from the start), 1 by film 0's success, 2 the
// studio flag, 3 level 2, 4 the audience, 5 all completed, 6 the first
// showing, 7 film 3 completed and the flag; films 8-39 by the film before.
// Slot values n % 7 + 10; grade ticks 100 + 10 * level plus below 5.
std::vector<Table> FilmStudioTables() {
  std::vector<Table> t;
  Bytes pairs, five, columns, valuesA, valuesB, rows, unlocks, slots, ticks;
  for (uint32_t i = 0; i < 15; i++) {
    Add16(pairs, (uint16_t)(10 + i));
    Add16(pairs, (uint16_t)(100 + i));
  }
  for (uint32_t i = 0; i < 5; i++) Add16(five, (uint16_t)(500 + i));
  for (uint32_t r = 0; r < 4; r++)
    for (uint32_t c = 0; c < 3; c++) Add16(columns, (uint16_t)((r + c) % 4));
  for (uint32_t r = 0; r < 5; r++)
    for (uint32_t c = 0; c < 4; c++) {
      Add16(valuesA, (uint16_t)(1000 + 10 * r + c));
      Add16(valuesB, (uint16_t)(2000 + 10 * r + c));
    }
  for (uint32_t i = 0; i < 22; i++) Add16(rows, (uint16_t)(i == 7 || i == 21 ? 255 : i % 5));
  static const uint8_t kUnlocks[8][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 2}, {4, 0}, {5, 0}, {6, 0}, {7, 3}};
  for (uint32_t n = 0; n < 40; n++) {
    unlocks.push_back(n < 8 ? kUnlocks[n][0] : 1);
    unlocks.push_back(n < 8 ? kUnlocks[n][1] : (uint8_t)(n - 1));
  }
  for (uint32_t n = 0; n < 44; n++) slots.push_back((uint8_t)(n % 7 + 10));
  for (uint32_t l = 0; l < 5; l++) {
    Add32(ticks, 100 + 10 * l);
    Add32(ticks, 5);
  }
  t.push_back({"scrcmd_zuridovu_sCastPairs", "u16*2", pairs});
  t.push_back({"scrcmd_zuridovu_sCastFive", "u16", five});
  t.push_back({"scrcmd_zuridovu_sRewardColumns", "u16*3", columns});
  t.push_back({"scrcmd_zuridovu_sRewardValuesA", "u16*4", valuesA});
  t.push_back({"scrcmd_zuridovu_sRewardValuesB", "u16*4", valuesB});
  t.push_back({"scrcmd_zuridovu_sRewardRows", "u16", rows});
  t.push_back({"event_cinevra_sMovieUnlocks", "u8*2", unlocks});
  t.push_back({"event_cinevra_sSlotInfo", "u8", slots});
  t.push_back({"event_cinevra_sGradeTicks", "u32*2", ticks});
  return t;
}

// The zone script plug-ins: row r lists zones 300 + r and 320 + r, rows 3
// and 4 both list zone 399 too, row 16 claims 40 zones in its list of 16;
// rows 1-5 load overlays 50-54, rows 6 and 7 load 55 with 56 and 57, row 8
// 58 and 59, rows 9-16 61-68.
std::vector<Table> ScriptPluginTables() {
  static const char *const kLists[16] = {"50", "51", "52", "53", "54", "55_56", "55_57", "58_59",
                                         "61", "62", "63", "64", "65", "66", "67", "68"};
  Bytes rows = Words({0, 0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu});
  std::vector<Table> t;
  for (uint32_t r = 1; r <= 16; r++) {
    uint32_t first = r <= 5 ? 49 + r : r <= 7 ? 55 : r == 8 ? 58 : 52 + r;
    uint32_t second = r == 6 ? 56 : r == 7 ? 57 : r == 8 ? 59 : 0xFFFFFFFFu;
    uint32_t count = r == 16 ? 40 : r == 3 || r == 4 ? 3 : 2;
    for (uint32_t v : {0u, 0u, count, first, second}) Add32(rows, v);  // the pointers are the program's
    Bytes zones;
    for (uint32_t i = 0; i < 16; i++) Add16(zones, (uint16_t)(i == 0 ? 300 + r : i == 1 ? 320 + r : i == 2 && (r == 3 || r == 4) ? 399 : 0));
    t.push_back({std::string("scr_plugin_OVL") + kLists[r - 1] + "_ZONES", "u16", zones});
  }
  t.push_back({"scr_plugin_SCRIPT_PLUGIN_TABLE", "ptr,ptr,u32*3", rows});
  return t;
}

// The subway's rewards: row r column c gives 10 r + c + 1, but row 0
// column 1 is 0; loss limits 2 a rank. Script flag indexes 0-8 name score
// flags 2-9, index 3 none.
std::vector<Table> SubwayTables() {
  Bytes rewards;
  for (uint32_t r = 0; r < 7; r++)
    for (uint32_t c = 0; c < 10; c++) rewards.push_back((uint8_t)(r == 0 && c == 1 ? 0 : 10 * r + c + 1));
  // Trainer ranges: normal stages from 1, 21 and 41, twenty wide, their last
  // rounds 100-109 and 110-119; super stages from 120 + 15 s, fifteen wide, their last
  // rounds 180 + 5 s, five wide.
  Bytes normal, normalLast, super, superLast, warps;
  // Passengers: entry j of group j % 3 + 1 (stages 0, 1, 3) at tile (j, 2 j),
  // model 10 + j, values j, 2 j and j % 2 (odd entries offer one).
  Bytes passengers;
  for (uint16_t j = 0; j < 5; j++)
    for (uint16_t v : {uint16_t(10 + j), uint16_t(j % 3 + 1), j, uint16_t(0), uint16_t(2 * j), j, uint16_t(2 * j), uint16_t(j % 2)})
      Add16(passengers, v);
  for (uint16_t v : {0xFFFF, 0, 0, 0, 0, 0, 0, 0}) Add16(passengers, v);
  // Online leaders: place k at tile (20 + k, 30 + k); models 50 + id mod
  // 10, or 60 + id mod 10 for flagged leaders; effects of kind 100 + i,
  // parameters {1, 2, 3} and {4, 5, 6}; viewer values 70 + mode.
  Bytes leaders;
  for (uint16_t k = 0; k < 5; k++)
    for (uint16_t v : {uint16_t(20 + k), uint16_t(0), uint16_t(30 + k), uint16_t(0)}) Add16(leaders, v);
  // Departure halls: zone 300 + m, at tile (m, 0, 2 m).
  for (uint32_t m = 0; m < 9; m++) for (uint32_t v : {m << 16, 0u, (2 * m) << 16}) Add32(warps, v);
  for (uint16_t s = 0; s < 3; s++) for (uint16_t v : {uint16_t(1 + 20 * s), uint16_t(20 + 20 * s)}) Add16(normal, v);
  for (uint16_t s = 0; s < 2; s++) for (uint16_t v : {uint16_t(100 + 10 * s), uint16_t(109 + 10 * s)}) Add16(normalLast, v);
  for (uint16_t s = 0; s < 4; s++) {
    for (uint16_t v : {uint16_t(120 + 15 * s), uint16_t(134 + 15 * s)}) Add16(super, v);
    for (uint16_t v : {uint16_t(180 + 5 * s), uint16_t(184 + 5 * s)}) Add16(superLast, v);
  }
  return {{"bsubway_scr_sBattlePointRewards", "u8", rewards},
          {"bsubway_scr_sWifiRankLoseLimits", "u8", Bytes(10, 2)},
          {"bsubway_trainer_sNormalTrainerRanges", "u16*2", normal},
          {"bsubway_trainer_sNormalLastTrainerRanges", "u16*2", normalLast},
          {"bsubway_trainer_sSuperTrainerRanges", "u16*2", super},
          {"bsubway_trainer_sSuperLastTrainerRanges", "u16*2", superLast},
          {"scrcmd_bsubway_sTable701a", "u16", U16s({2, 3, 4, 11, 5, 6, 7, 8, 9})},
          {"scrcmd_bsubway_sWarpZones", "u32", Words({300, 301, 302, 303, 304, 305, 306, 307, 308})},
          {"scrcmd_bsubway_sWarpPositions", "u32*3", warps},
          {"scrcmd_bsubway_sActors", "u16*8", passengers},
          {"scrcmd_bsubway_sStages", "u32", Words({0, 1, 3})},
          {"scrcmd_bsubway_sActorPositions", "u16*4", leaders},
          {"scrcmd_bsubway_sTable702c", "u16", U16s({50, 51, 52, 53, 54, 55, 56, 57, 58, 59})},
          {"scrcmd_bsubway_sTable7040", "u16", U16s({60, 61, 62, 63, 64, 65, 66, 67, 68, 69})},
          {"scrcmd_bsubway_sTable706c", "u32", Words({100, 101, 102, 103, 104, 105, 106, 107, 108})},
          {"scrcmd_bsubway_sTable7054", "u32*3", Words({1, 2, 3, 4, 5, 6})},
          {"bsubway_scr_sTable7008", "u16", U16s({70, 71, 72, 73, 74, 75, 76, 77, 78})}};
}

// The zone tables: the edition's zones 10-12 stand for 20-22 and areas 5,
// 7, 9 for 6, 8, 10; rails in zones 400-411 (rail i for zone 400 + i, and
// zones 460-475 with rails 12-27); tower zones 430-439, lobbies 440-443,
// ruins 230-237 outside and 238-241 inside, the stadium 450-454, cameras
// 1-9 for zones 470-478.
std::vector<Table> ZoneTables() {
  Bytes rails, railIds, cameras;
  for (uint32_t i = 0; i < 12; i++) Add16(rails, (uint16_t)(400 + i));
  for (uint32_t i = 0; i < 28; i++) Add16(railIds, (uint16_t)((i < 12 ? 400 + i : 448 + i) | i << 11));
  for (uint32_t i = 0; i < 9; i++) Add16(cameras, (uint16_t)((470 + i) | (i + 1) << 11));
  return {{"zone_data_VERSION_SPECIFIC_ZONES", "u16*2", U16s({10, 20, 11, 21, 12, 22})},
          {"zone_data_VERSION_SPECIFIC_AREAS", "u16*2", U16s({5, 6, 7, 8, 9, 10})},
          {"zone_data_ZONES_WITH_RAILS", "u16", rails},
          {"zone_data_MORVANE_TOWER_LUNVANE_TREEHOLLOW_ZONES", "u16", U16Run(10, 430)},
          {"zone_data_MORVANE_CITY_LUNVANE_FOREST_LOBBY_ZONES", "u16", U16Run(4, 440)},
          {"zone_data_ZAREDIV_RUINS_ZONES", "u16", U16Run(8, 230)},
          {"zone_data_ZAREDIV_RUINS_ZONES_INSIDE", "u16", U16Run(4, 238)},
          {"zone_data_FERROWICK_STADIUM_ZONES", "u16", U16Run(5, 450)},
          {"zone_data_ZONE_RAIL_ASSIGNMENTS", "u16", railIds},
          {"zone_data_ZONE_CAMERA_ASSIGNMENTS", "u16", cameras}};
}

// Battle terrains of tile values: grass 1, sand 2, snow 3, ice 4, surf
// water 5, swamp and mud 6, puddles 7; a later row for grass 4 never wins.
Bytes TileBattleTerrains() {
  Bytes b;
  const uint8_t rows[][2] = {{4, 1},  {5, 1},  {6, 1},  {7, 1},  {8, 1},  {9, 1},  {33, 1}, {34, 1},
                             {11, 2}, {12, 2}, {35, 2}, {25, 2}, {14, 3}, {15, 3}, {16, 4}, {24, 4},
                             {61, 5}, {62, 5}, {63, 5}, {66, 5}, {67, 5}, {28, 6}, {30, 6}, {2, 7},
                             {4, 9}};
  for (auto &r : rows) b.insert(b.end(), {r[0], r[1]});
  b.resize(80, 0);
  return b;
}

// The map configurations: every map type a window of 2 x 2 chunk slots of
// 512 units over the zone's matrix, chunk files in archive 65 with 32 KiB
// buffers, the area's textures, one early-drawn chunk and a 256 KiB field
// heap. The id list and the controllers are the program's.
Bytes MapConfigs() {
  Bytes rows;
  for (uint32_t type = 0; type < 29; type++) {
    Bytes r = Words({0x200000, 0x80000});
    Bytes a = U16s({2, 2});
    Bytes b = Words({1, 65});
    Bytes c = U16s({2, 2});
    Bytes d = Words({4, 0, 1, 14, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x8000});
    Bytes e = {1, 0, 0, 0};
    Bytes f = Words({0, 1, 0x40000});
    for (const Bytes *x : {&r, &a, &b, &c, &d, &e, &f}) rows.insert(rows.end(), x->begin(), x->end());
  }
  return rows;
}

// Chunk heights: slope 0 level, slope 1 rising half a unit a unit along x,
// slope 2 along z (its z stored negated); offset 1 lifts a plane 16 units.
// Chunk kinds GC, NG and RD by their letters, the end mark -1.
std::vector<Table> ChunkTerrainTables() {
  Bytes slopes, offsets;
  for (uint32_t i = 0; i < 317; i++) {
    const int16_t rows[3][3] = {{0, 4096, 0}, {-1832, 3664, 0}, {0, 3664, 1832}};
    for (int c = 0; c < 3; c++) Add16(slopes, (uint16_t)(i < 3 ? rows[i][c] : 0));
  }
  for (uint32_t i = 0; i < 1285; i++) {
    Bytes w = Words({i == 1 ? (uint32_t)-0x10000 : 0u});
    offsets.insert(offsets.end(), w.begin(), w.end());
  }
  return {{"field_chunk_accessor_MAP_HEIGHT_SLOPE_TABLE", "s16*3", slopes},
          {"field_chunk_accessor_MAP_HEIGHT_OFFSET_TABLE", "s32", offsets},
          {"field_chunk_accessor_FIELD_CHUNK_SIGNATURES", "u16", U16s({'G' | 'C' << 8, 'N' | 'G' << 8, 'R' | 'D' << 8})},
          {"field_chunk_accessor_FIELD_CHUNK_END_MARK", "u32", Words({0xFFFFFFFF})}};
}

// The map-replace events: row i has condition 3 + i, id i and is set
// when work 0x4020 + i holds 1 + i.
Bytes MapReplaceEvents() {
  Bytes b;
  for (uint32_t i = 0; i < 10; i++) {
    b.push_back((uint8_t)(3 + i));
    b.push_back((uint8_t)i);
    Add16(b, (uint16_t)(0x4020 + i));
    Add16(b, (uint16_t)(1 + i));
  }
  return b;
}

// A grove's file: creature slots 0-2 of the edition Lunvane 2, then of
// Morvane 2, then the item and hidden-item lists (entries 500 + i and
// 700 + i). Morvane 2's slot 0: species 25, 29, 3, 590, levels 10-14, 20
// with bound 20, 9 with bound 5 and 25-29, sex thresholds 1, 101, 0, 50,
// forms 0, 0, 1, 0; slot 1: 591, then 29 with threshold 255; slot 2:
// species 7-10 at level 3. Lunvane 2's species are 100 higher.
Bytes GroveFile() {
  Bytes b;
  for (uint32_t lunvane : {100u, 0u}) {
    const uint32_t species[3][4] = {{25, 29, 3, 590}, {591, 29, 25, 25}, {7, 8, 9, 10}};
    const uint8_t bound[3][4] = {{15, 20, 5, 30}, {10, 10, 10, 10}, {4, 4, 4, 4}};
    const uint8_t lowest[3][4] = {{10, 20, 9, 25}, {5, 5, 5, 5}, {3, 3, 3, 3}};
    const uint8_t threshold[3][4] = {{1, 101, 0, 50}, {0, 255, 0, 0}, {0, 0, 0, 0}};
    const uint8_t form[3][4] = {{0, 0, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    for (int slot = 0; slot < 3; slot++) {
      for (int g = 0; g < 4; g++) Add16(b, (uint16_t)(species[slot][g] + lunvane));
      for (const auto *col : {bound, lowest, threshold, form})
        for (int g = 0; g < 4; g++) b.push_back(col[slot][g]);
      Add16(b, 0);
    }
  }
  for (uint32_t i = 0; i < 16; i++) Add16(b, (uint16_t)(500 + i));
  for (uint32_t i = 0; i < 16; i++) Add16(b, (uint16_t)(700 + i));
  return b;
}

// The grove files (archive 273), one per grove; grove 1's is cut after 100
// bytes and grove 2's runs 80 bytes of 0xFF past the file's end.
Bytes GroveArchive() {
  std::vector<Bytes> members(20, GroveFile());
  members[1].resize(100);
  members[2].resize(300, 0xFF);
  return romfix::Varc(members);
}

// The medal data: 255 records of 12 bytes; kind (byte 9) = medal % 27,
// hint (byte 10) 1 for medals 0-9, 2 for 10-14, else none. Medals 250-254
// are of kind 26 only.
Bytes MedalArchive() {
  Bytes records(255 * 12, 0);
  for (uint32_t m = 0; m < 255; m++) {
    records[m * 12 + 9] = (uint8_t)(m >= 250 ? 26 : m % 27);
    records[m * 12 + 10] = (uint8_t)(m < 10 ? 1 : m < 15 ? 2 : 0);
  }
  return romfix::Varc({records});
}

// The field camera's files. Defaults (archive 59): record 0 follows at
// zoom 100, pitch 0x1000, 8 units over the player; record 1 looks at the
// fixed point (64, 0, 64) from zoom 50. Boundaries (109): file 0 keeps the
// target within x 0-512, z 0-512. Camera areas (110 rails, 111 zones): zone
// file 0 holds one rectangle along x from tile 8, 4 tiles long and 4 across,
// pitch 0x1000 to 0x2000, the other values kept.
std::vector<romfix::File> CameraArchives() {
  auto defaults = [](uint32_t zoom, uint16_t pitch, uint32_t follow, std::initializer_list<uint32_t> v) {
    Bytes r(44, 0);
    std::memcpy(&r[0], &zoom, 4);
    std::memcpy(&r[4], &pitch, 2);
    r[17] = 0;
    const uint16_t fov = 0x1000;
    std::memcpy(&r[18], &fov, 2);
    Bytes clip = Words({4096, 0x400 * 4096, follow});
    std::copy(clip.begin(), clip.end(), r.begin() + 20);
    Bytes vec = Words(v);
    std::copy(vec.begin(), vec.end(), r.begin() + 32);
    return r;
  };
  Bytes records = defaults(100, 0x1000, 1, {0, 8 * 4096, 0});
  Bytes fixed = defaults(50, 0x800, 0, {64 * 4096, 0, 64 * 4096});
  records.insert(records.end(), fixed.begin(), fixed.end());
  Bytes bounds = Words({1, 1, 0, 0, 512, 0, 512});
  Bytes rect(72, 0);
  Bytes head = U16s({8, 0, 1, 4, 4, 0, 0x1000, 0});
  std::copy(head.begin(), head.end(), rect.begin());
  Bytes zoom = Words({100 * 4096});
  std::copy(zoom.begin(), zoom.end(), rect.begin() + 16);
  Bytes end = U16s({0x2000, 0});
  std::copy(end.begin(), end.end(), rect.begin() + 20);
  std::copy(zoom.begin(), zoom.end(), rect.begin() + 24);
  Bytes fovs = U16s({0x1000, 0x1000, 0, 0, 1, 2, 2, 2});
  std::copy(fovs.begin(), fovs.end(), rect.begin() + 56);
  // Boundary sets 0-7: the zones of matrix 0 (3-6) each find theirs.
  std::vector<Bytes> boundSets(8, bounds);
  return {{ArchivePath(59), romfix::Varc({records})},
          {ArchivePath(109), romfix::Varc(boundSets)},
          {ArchivePath(112), romfix::Varc({Bytes{}})},
          {ArchivePath(113), romfix::Varc({rect})}};
}

// Map matrices (archive 9) and the map replacement table (archive 10).
// Matrix 0 is the 2 x 2 grid zone: chunks 10, 11, 12 and none, zones 3-6.
// Matrix 1: 3 x 1 without zones, chunks 100, 101, 100. Matrix 2: 1 x 1,
// chunk 200. Matrix 3: 2 x 1, chunks 300 and 301, zones 10 and 30.
// Matrix 4 is matrix 0's grid without zones, for zones that must stay
// themselves wherever the player walks (the walk zone 0, the set-up zone 8).
// Replacements: on matrix 1, chunk 100 by season (100 + 10s),
// then matrix 2 when event 0 is set, then chunk 101 by season; on matrix 2,
// chunk 200 by edition (201 where the edition has seasons); on matrix 3,
// chunk 300 by edition and season (310 + s), and an entry of kind 7.
std::vector<romfix::File> MapMatrixArchives() {
  auto matrix = [](uint16_t layout, uint16_t w, uint16_t h, std::initializer_list<uint32_t> chunks,
                   std::initializer_list<uint32_t> zones) {
    Bytes b = U16s({layout, 0, w, h});
    Bytes c = Words(chunks), z = Words(zones);
    b.insert(b.end(), c.begin(), c.end());
    b.insert(b.end(), z.begin(), z.end());
    return b;
  };
  std::vector<Bytes> matrices = {matrix(1, 2, 2, {10, 11, 12, 0xFFFFFFFF}, {3, 4, 5, 6}),
                                 matrix(0, 3, 1, {100, 101, 100}, {}), matrix(0, 1, 1, {200}, {}),
                                 matrix(1, 2, 1, {300, 301}, {10, 30}),
                                 matrix(0, 2, 2, {10, 11, 12, 0xFFFFFFFF}, {})};
  Bytes table;
  auto entry = [&table](uint16_t key, uint8_t kind, uint8_t cond, std::initializer_list<uint32_t> ids) {
    Add16(table, key);
    table.push_back(kind);
    table.push_back(cond);
    Bytes b = U16s(ids);
    b.resize(12, 0);
    table.insert(table.end(), b.begin(), b.end());
  };
  entry(1, 0, 0, {100, 110, 120, 130});
  entry(1, 1, 3, {1, 2});
  entry(1, 0, 0, {101, 111, 121, 131});
  entry(2, 0, 1, {200, 201});
  entry(3, 0, 2, {300, 310, 311, 312, 313});
  entry(3, 7, 4, {301, 999});
  return {{ArchivePath(9), romfix::Varc(matrices)}, {ArchivePath(10), romfix::Varc({table})}};
}

// The walking ground of chunk 10's layer 0, tile (column, row) from its
// north-west corner, around the start tile (4, 4): a wall two tiles east,
// a ledge dropping south below (5, 4) with ice under it that slides into a
// wall, grass to the west, water to the north and a catwalk entry and body
// further west. Every other tile is plain ground, attribute 0.
uint32_t WalkTileAttr(uint32_t column, uint32_t row) {
  switch (column << 8 | row) {
    case 6 << 8 | 4: return 0x0001u << 16;         // wall
    case 5 << 8 | 5: return 0x0001u << 16 | 117;   // ledge, down
    case 5 << 8 | 7:
    case 5 << 8 | 8: return 16;                     // ice
    case 5 << 8 | 9: return 0x0001u << 16;         // wall ending the slide
    case 3 << 8 | 4: return 0x0024u << 16 | 4;     // grass with encounters
    case 4 << 8 | 3: return 0x0002u << 16 | 61;    // water
    case 2 << 8 | 4: return 191;                    // catwalk entry
    case 1 << 8 | 4: return 190;                    // catwalk body
    case 10 << 8 | 12:                               // boulder holes: a full one and
    case 10 << 8 | 16: return 0x0001u << 16 | 29;    // the left half of a wide one
    case 10 << 8 | 14: return 0x0001u << 16;         // wall beside a boulder
    case 2 << 8 | 1: return 163;                    // jump start onto the hybrid tests' rail
    case 2 << 8 | 0: return 0x0001u << 16;         // wall above it
    default: return 0;
  }
}

// Map blocks (archive 65) for matrix 0's chunks 10-12: GC files of 32 x 32
// level tiles, layer 0 plain (attribute 0) but chunk 10's walking ground,
// layer 1 of the invalid class 255, each with a one-model section; chunk
// 10 places prop 5 (which brings its door, 7) at its centre. Members 0-9
// are empty.
Bytes MapBlockFile(bool prop) {
  auto put32 = [](Bytes &b, uint32_t v) {
    for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
  };
  auto set32 = [](Bytes &b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)(v >> (8 * i));
  };
  Bytes f = {'G', 'C', 0, 0};
  f.resize(24, 0);
  for (uint32_t layer = 0; layer < 2; layer++) {
    set32(f, 8 + 4 * layer, (uint32_t)f.size());
    Add16(f, 32);
    Add16(f, 32);
    for (uint32_t t = 0; t < 32 * 32; t++) {
      Add16(f, 1);
      Add16(f, 0);
      put32(f, layer ? 0xFF : prop ? WalkTileAttr(t % 32, t / 32) : 0);
    }
  }
  set32(f, 16, (uint32_t)f.size());
  if (prop) {
    put32(f, 1);
    for (uint32_t v : {0u, 0u, 0u}) put32(f, v);
    Add16(f, 0);
    f.push_back(0);
    f.push_back(5);
  }
  set32(f, 20, (uint32_t)f.size());
  while (f.size() & 3) f.push_back(0);
  set32(f, 4, (uint32_t)f.size());
  const Bytes model = g3dfix::Bmd0({g3dfix::Model("blk", {"root"})});
  f.insert(f.end(), model.begin(), model.end());
  return f;
}

// A prop bundle: the area kind's default resource (21 exterior, 20
// interior), resource 5 with door 7 one unit right, and the door; static,
// each with a one-model section.
Bytes PropBundle(uint16_t defaultId) {
  auto set32 = [](Bytes &b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)(v >> (8 * i));
  };
  const uint16_t rows[3][3] = {{defaultId, 1, 0xFFFF}, {5, 3, 7}, {7, 2, 0xFFFF}};
  Bytes b = {0, 0, 6, 0};
  b.resize(4 + 8 * 3, 0);
  for (uint32_t i = 0; i < 3; i++) {
    set32(b, 4 + 4 * i, (uint32_t)b.size());
    Bytes r = U16s({rows[i][0], rows[i][1], rows[i][2], i == 1 ? 1u : 0u, 0, 0, 0, 0});
    r.insert(r.end(), {0, 0, 0, 0});
    for (int k = 0; k < 4; k++) r.insert(r.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    b.insert(b.end(), r.begin(), r.end());
  }
  const Bytes model = g3dfix::Bmd0({g3dfix::Model("prop", {"root"})});
  for (uint32_t i = 0; i < 3; i++) {
    set32(b, 4 + 4 * (3 + i), (uint32_t)b.size());
    b.insert(b.end(), model.begin(), model.end());
    while (b.size() & 3) b.push_back(0);
  }
  return b;
}

std::vector<romfix::File> MapBlockArchives() {
  std::vector<Bytes> blocks(10);
  for (uint32_t id = 10; id <= 12; id++) blocks.push_back(MapBlockFile(id == 10));
  return {{ArchivePath(65), romfix::Varc(blocks)},
          {ArchivePath(174), romfix::Varc({})},
          {ArchivePath(175), romfix::Varc({})},
          {ArchivePath(225), romfix::Varc({PropBundle(21)})},
          {ArchivePath(226), romfix::Varc({PropBundle(20)})}};
}

// The areas' edge colour tables: table 0 a ramp of eight colours, table 1
// cut short after two.
romfix::Bytes EdgeColorArchive() {
  Bytes ramp = U16s({0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, 0x0008});
  Bytes cut = U16s({0x7C00, 0x03E0});
  return romfix::Varc({ramp, cut});
}

// The set-up zone's scripts (file 1008, ids 1-4): the new load and the
// reload (level 1) count themselves in 0x4031 and 0x4030; the scene change
// (level 0) answers 0x4010 = 1, sets it to 2, shows the zone's message 0
// for two frames and ends; the init (level 2, last, running off the file's
// end since level 2 has no halt) sets 0x4010 = 1 and 0x4033 = 8.
std::vector<uint8_t> SetupZoneScripts() {
  m2kit::Script newLoad, reload, sceneChange, init;
  newLoad.Cmd("WorkAdd", {0x4031, 1}).Cmd("VMHalt");
  reload.Cmd("WorkAdd", {0x4030, 1}).Cmd("VMHalt");
  sceneChange.Cmd("WorkSetConst", {0x4010, 2}).Raw(53, "any u16", {0, 1}).Cmd("VMSleep", {2});
  sceneChange.Cmd("SystemMsgClose").Cmd("VMHalt");
  init.Cmd("WorkSet", {0x4010, 1}).Cmd("WorkSet", {0x4033, 8});
  return m2kit::ScriptFile({newLoad, reload, sceneChange, init});
}
// Its entity file: no entities, then the set-up list: the scene-change
// record (its table 24 bytes on), init 4, new load 1, reload 2, the end,
// and the table {0x4010 = 1: script 3}.
Bytes SetupZoneEntities() {
  Bytes f = {4, 0, 0, 0, 0, 0, 0, 0};
  Bytes list = U16s({1, 24, 0, 2, 4, 0, 3, 1, 0, 4, 2, 0, 0, 0, 0, 0x4010, 1, 3, 0, 0, 0});
  f.insert(f.end(), list.begin(), list.end());
  return f;
}
// The plug-in zone's script (file 1301, id 1): a battle-train command,
// 0x4032 = 1, then 1004, past that plug-in's four commands, which ends it
// before 0x4032 = 2.
std::vector<uint8_t> PluginZoneScripts() {
  m2kit::Script s;
  s.PluginCmd("BSUBWAY_SCRIPT_COMMANDS", "CreateWork", {5, 6}).Cmd("WorkSetConst", {0x4032, 1});
  s.Raw(1004).Cmd("WorkSetConst", {0x4032, 2}).Cmd("VMHalt");
  return m2kit::ScriptFile({s});
}
// The lens flare's zone transits (destination, zone left, then the effect
// set for season s and day part p at s * 3 + p): 0 into the open zone 128
// plays set 0, season 3's evening set 2; 1 into 128 has set 1, whose first
// place is none; 0 into the rainy open zone 129 set 0.
Bytes LensFlareArchive() {
  return romfix::Varc({U16s({128, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2,  //
                              128, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  //
                              129, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})});
}
// Zone headers for all 615 zones: zone z has map type z % 5, area z, matrix
// z % 4, script 1000 + z, text 2000 + z, music 3000 + 4z + season,
// encounter table z with z % 8 above it, entity file z % 2, parent z / 2,
// place name z % 1024 shown as type 1, weather z % 64, the flags word
// 0x5400 | z % 32, camera bound z, icon z with z % 8 above it, and fly
// position (z, z + 1, z + 2); the start town, zone 427, is a grid zone on
// matrix 0 where a new game begins, its fly position on tile (4, 4). The kit's zones 3 and 4 have fog 7 and 8,
// zone 3 light 9 and flash 0x40; entity file 0 lists nothing, file 1 one
// warp and one trigger, file 2 (zone 0's, on matrix 4) its people and a
// warp. Zone 8 is the set-up zone (entity file 3, on matrix 4);
// zone 301, the plug-in zone of row 1, lies on matrix 0 like zone 0.
std::vector<romfix::File> ZoneArchives() {
  Bytes headers;
  for (uint32_t z = 0; z < 615; z++) {
    Bytes h(48, 0);
    const bool startTown = z == 427;
    h[0] = (uint8_t)(startTown ? 0 : z % 5);
    h[1] = (uint8_t)(z % 3);
    auto put16 = [&h](uint32_t at, uint32_t v) {
      h[at] = (uint8_t)v;
      h[at + 1] = (uint8_t)(v >> 8);
    };
    auto put32 = [&](uint32_t at, uint32_t v) {
      put16(at, v & 0xFFFF);
      put16(at + 2, v >> 16);
    };
    put16(2, z);
    put16(4, startTown || z == 301 ? 0 : z == 8 || z == 0 ? 4 : z % 4);
    put16(6, 1000 + z);
    put16(10, 2000 + z);
    for (uint32_t s = 0; s < 4; s++) put16(12 + 2 * s, 3000 + 4 * z + s);
    put16(20, z | (z % 8) << 13);
    put16(22, z == 8 ? 3 : z ? z % 2 : 2);
    put16(24, z / 2);
    put32(26, (z % 1024) | 1u << 10 | (z % 64) << 16);
    // Zones 128 and 129 are open air (flying allowed): clear and rainy.
    // Zone 4 lets the player warp into the linked hub.
    put16(30, 0x5400 | (z % 32) | (z == 128 || z == 129 ? 0x2000 : 0) | (z == 4 ? 0x8000 : 0));
    put16(32, z);
    put16(34, z | (z % 8) << 13);
    for (uint32_t i = 0; i < 3; i++) put32(36 + 4 * i, z + i);
    if (startTown)
      for (uint32_t i = 0; i < 3; i++) put32(36 + 4 * i, i == 1 ? 0 : 4);  // on tile (4, 4)
    headers.insert(headers.end(), h.begin(), h.end());
  }
  Bytes none = {0, 0, 0, 0, 0, 0, 0, 0};
  Bytes one = {0, 0, 0, 0, 0, 0, 1, 1};
  Bytes warp = U16s({5, 0, 0x0101, 0, 24, 0, 40, 1, 1, 0});  // zone 5 warp 0, side 1 stepped on, at (24, 0, 40)
  Bytes trigger = U16s({77, 0, 0, 0, 0, 2, 3, 1, 1, 0, 0});   // script 77 on tile (2, 3), any direction
  one.insert(one.end(), warp.begin(), warp.end());
  one.insert(one.end(), trigger.begin(), trigger.end());
  // Zone 0's people around its start tile (4, 4): a talker at (3, 5)
  // facing east with script 2010, a trainer at (20, 1) looking north, a
  // boulder at (8, 8); and a step-on warp to zone 3 at (4, 17).
  Bytes zone0 = {0, 0, 0, 0, 0, 3, 1, 0};
  auto person = [&zone0](uint16_t id, uint16_t code, uint16_t type, uint16_t script, uint16_t dir, uint16_t x,
                         uint16_t z) {
    Bytes p = U16s({id, code, 0, type, 0, script, dir, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 0, x, z, 0, 0});
    zone0.insert(zone0.end(), p.begin(), p.end());
  };
  person(1, 3, 0, 2010, 3, 3, 5);
  person(2, 3, 1, 3010, 0, 20, 1);
  person(3, 109, 0, 0xFFFF, 1, 8, 8);
  Bytes step = U16s({3, 0, 0x0000, 0, 4 * 16 + 8, 0, 17 * 16 + 8, 1, 1, 0});
  zone0.insert(zone0.end(), step.begin(), step.end());
  std::vector<Bytes> fog(29);
  fog.push_back(U16s({3, 7, 4, 8}));
  std::vector<Bytes> scripts(1302);
  scripts[1008] = SetupZoneScripts();
  scripts[1301] = PluginZoneScripts();
  return {{ArchivePath(12), romfix::Varc({headers})},
          {ArchivePath(80), romfix::Varc(fog)},
          {ArchivePath(149), romfix::Varc({U16s({3, 0x40})})},
          {ArchivePath(126), romfix::Varc({none, one, zone0, SetupZoneEntities()})},
          {ArchivePath(56), romfix::Varc(scripts)}};
}

// The difficulty adjustment changes the two opponents' parties.
Bytes BattleAdjustParties() {
  Bytes b;
  Add32(b, 1);
  Add32(b, 3);
  return b;
}

// The link records' tables. Sentences: seven types in files 510-516 of
// sixteen sentences each, sentence n of a type using n % 3 word slots;
// words: twelve categories of 130 and one of 200 (1760 words) in files
// 490-502; groups g of four words from 100 + 10 g; twelve excluded words
// from 1700; language codes 1-5, 7, 8 on flag bits 0-6.

std::vector<Table> LinkRecordTables() {
  std::vector<Table> t;
  t.push_back({"vsk_regulation_sNationalLegendaries", "u16",
               U16s({144, 145, 146, 150, 243, 244, 245, 249, 250, 377, 378, 379})});
  t.push_back({"vsk_regulation_sExtraRuleMoves", "u16", U16s({90, 329, 12})});
  Bytes modes;  // mode id 3 i + 1 at index i
  for (uint32_t i = 0; i < 41; i++) Add16(modes, 3 * i + 1);
  t.push_back({"battle_rec_sBattleRecModes", "u16", modes});
  Bytes files, counts, wordCounts, wordFiles, groups, excluded, languages;
  for (uint32_t i = 0; i < kSentenceTypes; i++) {
    Add16(files, kSentenceFile + i);
    Add16(counts, kSentences);
  }
  for (uint32_t c = 0; c < kWordCategories; c++) {
    Add16(wordCounts, WordCategorySize(c));
    Add16(wordFiles, kWordFile + c);
  }
  for (uint32_t g = 0; g < 13; g++) {
    Bytes words;
    for (uint32_t k = 0; k < 4; k++) Add16(words, 100 + 10 * g + k);
    t.push_back({"qms_data_sWordGroup" + std::to_string(g), "u16", words});
    Add32(groups, 0);  // the list's address is the program's
    Add32(groups, 4);
  }
  for (uint32_t w = 0; w < 12; w++) Add16(excluded, 1700 + w);
  for (uint8_t code : {1, 2, 3, 4, 5, 7, 8}) languages.insert(languages.end(), {code, uint8_t(languages.size() / 2)});
  t.push_back({"qms_data_sSentenceMsgFiles", "u16", files});
  t.push_back({"qms_data_sSentenceCounts", "u16", counts});
  t.push_back({"qms_data_sCategoryWordCounts", "u16", wordCounts});
  t.push_back({"qms_data_sCategoryMsgFiles", "u16", wordFiles});
  t.push_back({"qms_data_sWordGroups", "ptr,u32", groups});
  t.push_back({"qms_data_sExcludedWords", "u16", excluded});
  t.push_back({"qms_data_sLanguageFlags", "u8*2", languages});
  return t;
}

// The spotted species' spot shapes, each ended by an x of 255: shape 1
// holds (0, 0) and (5, 3), shape 2 (10, 10), shape 3 (20, 0), shape 4
// (1, 1).
std::vector<Table> SpotTables() {
  auto shape = [](std::initializer_list<uint8_t> pairs, size_t size) {
    Bytes b(pairs);
    b.push_back(255);
    b.resize(size, 0);
    return b;
  };
  return {{"voskgra_sTorofeSpot1", "u8", shape({0, 0, 5, 3}, 106)},
          {"voskgra_sTorofeSpot2", "u8", shape({10, 10}, 106)},
          {"voskgra_sTorofeSpot3", "u8", shape({20, 0}, 104)},
          {"voskgra_sTorofeSpot4", "u8", shape({1, 1}, 150)}};
}

// Icon palettes: entry i has palette i % 16 for sex 0 and (i / 16) % 16
// for the others.
Bytes IconPalettes() {
  Bytes b;
  for (uint32_t i = 0; i < 756; i++) b.push_back((uint8_t)((i & 15) | ((i >> 4) & 15) << 4));
  return b;
}

// The creature index's tables. Forms: species 3 with 3 forms, 351 with 4,
// 421, 555 and 648 with 2 (first bits 0, 3, 7, 9, 11). Completion leaves
// out 13 species from 637 on (national) and 4 from 646 on (regional).
// Evaluation tables: row i has threshold step x (i + 1) and value base + i;
// the last row ends the table (threshold 0).
Bytes ZuvFormList() {
  Bytes b = U16s({3, 3, 351, 4, 421, 2, 555, 2, 648, 2});
  b.resize(88, 0);
  return b;
}
Bytes ZuvEvaluation(uint32_t rows, uint32_t step, uint32_t base) {
  Bytes b;
  for (uint32_t i = 0; i < rows; i++) {
    Bytes row = U16s({i + 1 < rows ? step * (i + 1) : 0, base + i});
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}
std::vector<Table> ZuvTables() {
  return {{"voskzuv_savedata_voskelFormList", "u16*2", ZuvFormList()},
          {"voskzuv_savedata_NATIONAL_ZUV_COMPLETION_EXCLUSIONS", "u16", U16Run(13, 637)},
          {"voskzuv_savedata_VELMORA_ZUV_COMPLETION_EXCLUSIONS", "u16", U16Run(4, 646)},
          {"voskzuv_savedata_nationalCaughtMessages", "u16*2", ZuvEvaluation(17, 40, 100)},
          {"voskzuv_savedata_nationalUnks", "u16*2", ZuvEvaluation(6, 100, 1300)},
          {"voskzuv_savedata_velmoraSeenMessages", "u16*2", ZuvEvaluation(15, 20, 200)},
          {"voskzuv_savedata_velmoraCaughtMessages", "u16*2", ZuvEvaluation(15, 20, 300)},
          {"voskzuv_savedata_velmoraUnks", "u16*2", ZuvEvaluation(6, 50, 1320)}};
}

// The roaming creatures' zones, one per zone clock: 400 up.
Bytes RoamingZones() { return U16Run(17, 400); }

// An LZ stream of literal blocks only.
Bytes LzLiterals(const Bytes &plain) {
  Bytes out{0x10, (uint8_t)plain.size(), (uint8_t)(plain.size() >> 8), (uint8_t)(plain.size() >> 16)};
  for (size_t i = 0; i < plain.size(); i += 8) {
    out.push_back(0);
    for (size_t k = i; k < i + 8 && k < plain.size(); k++) out.push_back(plain[k]);
  }
  while (out.size() % 4) out.push_back(0);
  return out;
}

// The rail zone's network (archive 78, rail file 0, stored compressed; its
// tile map, member 1, empty), a grid step 16 units: line 0 runs right from
// P0 (0, 0, 0) four steps to the crossing P1 (64, 0, 0); there line 1 bends
// right and round to P2 (128, 0, 64), six steps of a quarter circle about
// (64, 0, 64); line 3 comes up from P4 (64, 0, 64) and line 2 goes on up
// to P3 (64, 0, -64), four steps each (the chain running from point A to
// point B through the crossing, as line 0 into line 1); line 3 is the one
// the rail tests disable. Every line is two steps wide on each side.
Bytes RailZoneFile() {
  struct Point {
    std::vector<std::pair<uint32_t, uint32_t>> slots;  // line, direction it leaves in
    int32_t x, z;
  };
  enum : uint32_t { UP = 1, RIGHT = 2, DOWN = 3, LEFT = 4, NONE = 0xFFFF };
  constexpr int32_t STEP = 16 << 12;
  const Point points[] = {{{{0, RIGHT}}, 0, 0},
                          {{{0, LEFT}, {1, RIGHT}, {2, UP}, {3, DOWN}}, 4 * STEP, 0},
                          {{{1, LEFT}}, 8 * STEP, 4 * STEP},
                          {{{2, DOWN}}, 4 * STEP, -4 * STEP},
                          {{{3, UP}}, 4 * STEP, 4 * STEP}};
  const uint32_t lines[4][4] = {{0, 1, RIGHT, 4}, {1, 2, RIGHT, 6}, {1, 3, UP, 4}, {4, 1, UP, 4}};  // a, b, key, steps
  Bytes body;
  Add32(body, 4096);  // the unit width
  const uint32_t pointsAt = 28 + 4;
  for (const Point &p : points) {
    for (uint32_t i = 0; i < 4; i++) Add32(body, i < p.slots.size() ? p.slots[i].first : NONE);
    for (uint32_t i = 0; i < 4; i++) Add32(body, i < p.slots.size() ? p.slots[i].second : 0);
    for (uint32_t i = 0; i < 4; i++) Add32(body, i < p.slots.size() ? 32 : 0);
    for (int32_t v : {p.x, 0, p.z}) Add32(body, (uint32_t)v);
    Add32(body, NONE);  // no camera
    body.resize(body.size() + 48, 0);
  }
  const uint32_t linesAt = pointsAt + (uint32_t)std::size(points) * 112;
  for (uint32_t l = 0; l < 4; l++) {
    for (uint32_t v : {lines[l][0], lines[l][1], lines[l][2], l == 1 ? 1u : 0u, (uint32_t)NONE, lines[l][3]}) Add32(body, v);
    body.resize(body.size() + 48, 0);
  }
  const uint32_t curvesAt = linesAt + 4 * 72;  // no cameras
  // Curve 0 straight, curve 1 the bend's arc in the ground plane.
  for (uint32_t kind : {0u, 1u}) {
    for (uint32_t v : {kind, kind ? (uint32_t)(4 * STEP) : 0u, 0u, kind ? (uint32_t)(4 * STEP) : 0u}) Add32(body, v);
    body.resize(body.size() + 20, 0);
  }
  const uint32_t end = curvesAt + 2 * 36;
  Bytes f;
  for (uint32_t v : {0u, 28u, pointsAt, linesAt, curvesAt, curvesAt, end}) Add32(f, v);
  f.insert(f.end(), body.begin(), body.end());
  return f;
}

// The item collectors' price lists (archive 205), each an LZ stream of
// literal blocks: group 0 lists items 50-52, one price above 65535; group 1
// lists item 60 twice, the first entry counting.
Bytes ItemCollectorArchive() {
  return romfix::Varc({LzLiterals(Words({50, 1000, 51, 70000, 52, 300})), LzLiterals(Words({60, 500, 60, 900}))});
}

// The encounter tables (archive 127), 232 bytes a record: member 0 one for
// all seasons, member 1 one per season, members 2 and 3 of the wrong
// counts. Byte 0 numbers the record, byte 7 carries a low bit of its own.
Bytes EncounterArchive() {
  std::vector<Bytes> members;
  for (uint32_t records : {1u, 4u, 2u, 3u}) {
    Bytes m;
    for (uint32_t r = 0; r < records; r++) {
      Bytes rec(232, 0);
      rec[0] = (uint8_t)(r + 1);
      rec[7] = 0x05;
      rec[231] = 0xEE;
      m.insert(m.end(), rec.begin(), rec.end());
    }
    members.push_back(m);
  }
  // The fishing challenge's zones 500-505: fishing (rate at 5, slots at
  // 192) and special-spot fishing (rate at 6, slots at 212), the species in
  // a slot's low 11 bits. 500 fishes 10-14 (its spots, rate 0, would give
  // 90); 501's spots give 15, 10, 16, 16, 17 (its fishing, rate 0, 20);
  // 502 fishes 10 and 0x800 | 18; 503 fishes 30 + season, a record a
  // season; 504 has no record and 505 fishes nothing.
  members.resize(506);
  auto record = [](uint8_t rate, uint8_t spotRate, std::vector<uint16_t> fish, std::vector<uint16_t> spots) {
    Bytes rec(232, 0);
    rec[5] = rate;
    rec[6] = spotRate;
    for (size_t i = 0; i < 5; i++) {
      Put16(rec, 192 + 4 * (uint32_t)i, i < fish.size() ? fish[i] : fish.back());
      Put16(rec, 212 + 4 * (uint32_t)i, i < spots.size() ? spots[i] : spots.back());
    }
    return rec;
  };
  members[500] = record(10, 0, {10, 11, 12, 13, 14}, {90});
  members[501] = record(0, 5, {20}, {15, 10, 16, 16, 17});
  members[502] = record(5, 0, {10, 0x800 | 18}, {90});
  for (uint16_t season = 0; season < 4; season++) {
    Bytes rec = record(7, 0, {(uint16_t)(30 + season)}, {90});
    members[503].insert(members[503].end(), rec.begin(), rec.end());
  }
  members[505] = record(0, 0, {40}, {41});
  return romfix::Varc(members);
}

// The respawn locations: entry i (location i + 1) has discover flag 100 + i,
// arrives at (i, 90 - i); entries 2k and 2k + 1 share zone 200 + k and town
// 300 + k, and only the odd one is a location found by its town.
Bytes RespawnZoneInfo() {
  Bytes b;
  for (uint32_t i = 0; i < 82; i++) {
    Add16(b, (uint16_t)(100 + i));
    Add16(b, i % 2 ? 3 : 0);
    Add16(b, (uint16_t)(200 + i / 2));
    b.push_back((uint8_t)i);
    b.push_back((uint8_t)(90 - i));
    Add16(b, (uint16_t)(300 + i / 2));
    for (int k = 0; k < 10; k++) b.push_back(0x77);
  }
  return b;
}

// The hidden items: item i's flag index is 2 i + 1, and every third item
// (0, 3, ...) may grow back.
Bytes HiddenItems() {
  Bytes b;
  for (uint32_t i = 0; i < 213; i++) {
    Add16(b, (uint16_t)(2 * i + 1));
    b.push_back((uint8_t)i);
    b.push_back(i % 3 == 0 ? 1 : 0);
    for (int k = 0; k < 6; k++) b.push_back(0x5A);
  }
  return b;
}

constexpr const char *kSndArcPath = "snd/sound.bin";
// The sound archive: music 1 and 2 (and 1227, 1's twin) on player 0, each with its own bank and
// wave archive (2's wave archive the larger); effects on a square-only bank:
// 1349, 2415 and the ringtone 1634 name player 5, 1350 player 3, 2414 player 4, the menu sounds
// 1351-1362 and 1605 player 1. Every sequence holds one long note. Group 0
// (the resident sounds) holds effect 1351.
Bytes SoundArchive() {
  romfix::SndArcSpec s;
  const uint32_t count = 2416;
  s.seqs.resize(count);
  for (auto &q : s.seqs) q.absent = true;
  auto seq = [&](uint32_t n, uint32_t file, uint16_t bank, uint8_t player) {
    s.seqs[n] = {file, bank, 100, 64, 64, player, false};
  };
  seq(1, 0, 0, 0);
  seq(2, 3, 1, 0);
  seq(1349, 6, 2, 5);
  seq(1350, 6, 2, 3);
  seq(2414, 6, 2, 4);
  seq(2415, 6, 2, 5);
  for (uint32_t n : {1351u, 1352u, 1356u, 1357u, 1361u, 1362u, 1605u}) seq(n, 6, 2, 1);
  seq(1634, 6, 2, 5);  // the ringtone
  seq(1227, 0, 0, 0);  // the festival's music, as music 1
  romfix::SndArcSpec::Bank b0, b1, b2;
  b0.file = 1;
  b0.waveArcs = {0, 0xFFFF, 0xFFFF, 0xFFFF};
  b1.file = 4;
  b1.waveArcs = {1, 0xFFFF, 0xFFFF, 0xFFFF};
  b2.file = 7;
  s.banks = {b0, b1, b2};
  // The cries' wave archives, by species: 1 the music's, 2 too large for
  // the cry buffer, 25 five samples at 8000 per second, 652 its own.
  s.waveArcs.resize(685);
  for (auto &w : s.waveArcs) w.absent = true;
  s.waveArcs[0] = {2, false, false};
  s.waveArcs[1] = {5, false, false};
  s.waveArcs[2] = {8, false, false};
  s.waveArcs[25] = {9, false, false};
  s.waveArcs[652] = {10, false, false};
  s.players.resize(7);
  for (auto &pl : s.players) pl = {1, 0xFFFF, 0, false};
  s.players[0].seqMax = 6;
  s.groups = {{{0, 0xFF, 1351}}};
  romfix::SndInst square;
  square.kind = 2;
  square.def.wave = 3;
  romfix::SndInst pcm;
  pcm.kind = 1;
  const Bytes notes = {0x81, 0, 0x3C, 127, 0x7F, 0xFF};
  const Bytes pcmNotes = {0x81, 1, 0x3C, 127, 0x7F, 0xFF};
  auto waves = [](size_t n) {
    Bytes samples(n);
    for (size_t i = 0; i < n; i++) samples[i] = uint8_t(i * 13);
    return romfix::SndWaveArcFile({{romfix::SndWave(0, true, 512, 0, uint32_t(n / 4), samples)}});
  };
  s.files = {romfix::SndSeqFile(pcmNotes), romfix::SndBank({square, pcm}, {0, 0, 0, 0}), waves(64),
             romfix::SndSeqFile(pcmNotes), romfix::SndBank({square, pcm}, {0, 0, 0, 0}), waves(4096),
             romfix::SndSeqFile(notes),    romfix::SndBank({square}, {0, 0, 0, 0}),
             waves(30000),
             romfix::SndWaveArcFile({{romfix::SndWave(0, false, 1000, 0, 2, {1, 2, 3, 4, 5}, 8000)}}),
             romfix::SndWaveArcFile({{romfix::SndWave(0, false, 1000, 0, 1, {9, 8, 7, 6}, 16000)}})};
  return romfix::SndArchive(s);
}

// The cries' parameters, one 4-byte member per species 0-684: byte 2 the
// volume, 20 + species % 100.
Bytes CryParamArchive() {
  std::vector<Bytes> members;
  for (uint32_t n = 0; n <= 684; n++) members.push_back(Bytes{0, 0, uint8_t(20 + n % 100), 0});
  return romfix::Varc(members);
}

// The field sound's request tables. States by the requests they take (1
// fade in, 2 fade out, 3 push, 4 pop, 5 change, 6 prepare, 7 play): Init the
// pop, change, prepare and play; Playing all; Idle the fade-in and play;
// ChangeOut and ChangeIn a push or a change; ChangeFinish a change; the rest
// none. Any request may follow any other.
Bytes FieldSndStateTable() {
  Bytes b(15 * 8, 0);
  auto allow = [&](int state, std::initializer_list<int> types) {
    for (int t : types) b[size_t(state * 8 + t)] = 1;
  };
  allow(0, {4, 5, 6, 7});
  allow(1, {1, 2, 3, 4, 5, 6, 7});
  allow(2, {1, 7});
  allow(8, {3, 5});
  allow(9, {3, 5});
  allow(10, {5});
  return b;
}
Bytes FieldSndSuccessorTable() {
  Bytes b(8 * 8, 0);
  for (int r = 1; r < 8; r++)
    for (int c = 1; c < 8; c++) b[size_t(r * 8 + c)] = 1;
  return b;
}
// Zone 5 plays music 2 while flag 100 is set; the other rows name no zone.
Bytes ZoneWorkBGM() {
  Bytes b;
  for (int i = 0; i < 14; i++) {
    Add16(b, i ? 0 : 100);
    Add16(b, i ? 0xFFFF : 5);
    Add32(b, i ? 0 : 2);
  }
  return b;
}

Bytes SoundArchivePath() {
  Bytes b(32, 0);
  std::memcpy(b.data(), kSndArcPath, std::strlen(kSndArcPath));
  return b;
}

// The interactive sound parts' table: part numbers equal to the rows, the
// operations the program's.
Bytes IssSubsystemRows() {
  Bytes b;
  for (uint32_t i = 0; i < 9; i++) Add32(b, i), Add32(b, 0), Add32(b, 0);
  return b;
}

std::vector<Table> TablesOf(const Edition &e) {
  std::vector<Table> t;
  Bytes qvt, qvw, paths, days, remaps, battle;
  for (int i = 0; i < 2; i++) {
    Add32(qvt, e.heapQvt[i]);
    Add32(qvt, 0);
    Add32(qvw, e.heapQvw[i]);
    Add32(qvw, 0);
  }
  for (uint32_t n = 0; n < kArchives; n++) {
    std::string p = ArchivePath(n);
    Bytes slot(8, 0);
    std::memcpy(slot.data(), p.data(), p.size() < 7 ? p.size() : 7);
    paths.insert(paths.end(), slot.begin(), slot.end());
  }
  for (uint16_t d : kDaysBeforeMonth) {
    days.push_back((uint8_t)d);
    days.push_back((uint8_t)(d >> 8));
  }
  // Starts with kind 0: nothing is remapped. The entries behind it (never
  // walked) carry values, so a fill is seen.
  for (uint32_t i = 0; i < 5; i++) {
    Add32(remaps, i ? 0x0200u >> (i - 1) : 0x0200u);  // keys A
    Add32(remaps, 0x0001u << i);                       // keys B
    for (uint8_t b : {uint8_t(i ? 1 + (i - 1) % 3 : 0), uint8_t(0), uint8_t(0), uint8_t(0)}) remaps.push_back(b);
  }
  for (uint32_t v : e.battleOvls) Add32(battle, v);
  t.push_back({"main_HEAP_SETUP_QVT", "u32", qvt});
  t.push_back({"main_HEAP_SETUP_QVW", "u32", qvw});
  t.push_back({"main_VARC_PATH_LIST", "u8", paths});
  t.push_back({"rtc_cache_sDaysBeforeMonth", "u16", days});
  t.push_back({"config_sKeyRemaps", "u32*2,u8*4", remaps});
  t.push_back({"qzgame_battleOvls", "u32", battle});
  t.push_back({"save_blocks_save_block_data", "ptr,u32*5", MainSaveDescriptor()});
  t.push_back({"save_blocks_sv_extra_blk_data", "ptr,u32*5", ExtraSaveDescriptors()});
  for (Table &a : AreaTables()) t.push_back(a);
  t.push_back({"strbuf_Aaaaaa", "u8", AccentTable()});
  t.push_back({"strbuf_SPECIAL_COMPRESSED_CHAR_TABLE", "u16", PackedCharTable()});
  t.push_back({"text_print_sDefaultFont", "u8", SystemFont()});
  t.push_back({"text_print_sSpecialChars", "u8,u16", SpecialChars()});
  t.push_back({"font_TEXT_COLOR_SHUFFLE_LUT", "u16", ColourShuffle()});
  t.push_back({"font_BIT_COUNT_TO_BIT_MASK", "u8", Bytes{0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF}});
  for (Table &w : WordSetTables()) t.push_back(w);
  t.push_back({"vram_man_sVRAMBankSizes", "u32*2", VramBankSizes()});
  t.push_back({"vram_man_sObjTileMappingBoundaries", "u32*2", ObjMappingBoundaries()});
  t.push_back({"vsk_util_natureStat", "s8", NatureTable()});
  t.push_back({"vsk_util_stat_nature_adjust", "s8", NatureTable()});
  t.push_back({"record_sRecordMaxKind", "u8", RecordMaxKinds()});
  Bytes unlockKeys;  // any 21 distinct constants serve
  for (uint32_t i = 0; i < 21; i++) Add32(unlockKeys, 0x4B390000u + i * 0x01010101u);
  t.push_back({"key_data_save_sUnlockKeys", "u32", unlockKeys});
  t.push_back({"key_data_save_sAreaFloorCounts", "u8", Bytes(10, 5)});
  Bytes towerPairs, towerPairsOwn;  // row r: (100 + r, 200 + r) and (300 + r, 400 + r)
  for (uint32_t r = 0; r < 11; r++) {
    Add32(towerPairs, 100 + r);
    Add32(towerPairs, 200 + r);
    Add32(towerPairsOwn, 300 + r);
    Add32(towerPairsOwn, 400 + r);
  }
  t.push_back({"scrcmd_morvane_tower_sUnkPairs", "s32", towerPairs});
  Bytes tessariZones;  // zones 290-314 of the shared forest, flags 2400-2424
  for (uint16_t i = 0; i < 25; i++) {
    Add16(tessariZones, (uint16_t)(290 + i));
    Add16(tessariZones, (uint16_t)(2400 + i));
  }
  t.push_back({"field_palace_resort_TESSARI_WORLD_ZONES", "u16*2", tessariZones});
  t.push_back({"scrcmd_morvane_tower_sUnkPairsMorvane2", "s32", towerPairsOwn});
  Bytes memoryConditions, memoryWorks;  // flags 0-5, supplier 0 linked, flag 9
  for (uint32_t p : {0u, 1u, 2u, 3u, 4u, 5u, 0u, 9u}) Add32(memoryConditions, p);
  for (uint16_t n = 0; n < 8; n++) Add16(memoryWorks, (uint16_t)(0x4100 + n));
  t.push_back({"memory_link_sMemoryConditions", "u32", memoryConditions});
  t.push_back({"memory_link_sMemoryEventWorks", "u16", memoryWorks});
  Bytes exploring, hollow;
  for (uint32_t c : {5u, 10u, 20u}) Add32(exploring, c);
  for (uint32_t c : {3u, 6u, 9u, 40u}) Add32(hollow, c);
  t.push_back({"pass_power_PASSPOWER_EXPLORING_CHANCES", "u32", exploring});
  t.push_back({"pass_power_PASSPOWER_HOLLOW_CHANCES", "u32", hollow});
  // Questions 0-5 take 3, 3, 3, 3, 2 and 3 bits, the rest 2; 25 and up are new.
  Bytes questions;
  for (uint32_t q = 0, bit = 0, answer = 0; q < 30; q++) {
    const uint32_t bits = q < 4 || q == 5 ? 3 : 2;
    for (uint32_t b : {q >= 25 ? 1u : 0u, bits, answer, bit}) questions.push_back((uint8_t)b);
    bit += bits;
    answer += (1u << bits) - 1;
  }
  t.push_back({"survey_save_sQuestions", "u8*4", questions});
  Bytes slotRanges;
  for (uint16_t v : {0, 20, 20, 50, 50, 170, 170, 530}) Add16(slotRanges, v);
  t.push_back({"survey_save_sSlotRanges", "u16*2", slotRanges});
  t.push_back({"record_nines", "u32", RecordMaxima()});
  t.push_back({"record_sRecordMoves", "u16*2", DailyRecords()});
  // The tournament's regulation descriptions: regulation 10 + i has message 30 + i.
  Bytes regulationMessages;
  for (uint16_t i = 0; i < 9; i++) {
    Add16(regulationMessages, 10 + i);
    Add16(regulationMessages, 30 + i);
  }
  t.push_back({"scrcmd_zaln_sRegulationMessages", "u16*2", regulationMessages});
  // The habitat lists: zone 5 has files 0 and 1 (the later one decides), the
  // other headers name no zone.
  Bytes habitatHeaders;
  for (uint16_t i = 0; i < 57; i++) {
    Add16(habitatHeaders, 0);
    Add16(habitatHeaders, i < 2 ? 5 : 0xFFFF);
    habitatHeaders.push_back((uint8_t)(i < 2 ? i : 0));
    habitatHeaders.push_back(0);
  }
  t.push_back({"scrcmd_leaves_HABITAT_LIST_HEADERS", "u16*2,u8*2", habitatHeaders});
  Bytes slots;
  for (uint8_t n = 0; n < 16; n++) slots.push_back(1 + n % 3);  // creature, item ball, hidden item
  t.push_back({"misc_save_slot_type", "u8", slots});
  // Grotto slot chances: rows of 100 percent, the last row only 50.
  Bytes hollowChances;
  for (uint32_t row = 0; row < 20; row++)
    for (uint8_t c : {5, 5, 10, 10, 10, 10, 10, 10, 15, 15}) hollowChances.push_back(row == 19 && c > 5 ? 5 : c);
  t.push_back({"fieldmap_proc_HOLLOW_SLOT_CHANCES", "u8", hollowChances});
  // Gimmick rows: overlay 290 for every gimmick but the empty rows 0, 30
  // and 51; the functions are the program's.
  Bytes gimmicks;
  for (uint32_t row = 0; row < 59; row++) {
    Add32(gimmicks, row == 0 || row == 30 || row == 51 ? 0 : 290);
    for (int f = 0; f < 3; f++) Add32(gimmicks, 0);
  }
  t.push_back({"field_exp_obj_GIMMICK_OVERLAY_INFO", "u32,ptr*3", gimmicks});
  t.push_back({"scrcmd_voskel_league_sRoomCameras", "u32", Words({3, 4, 5, 6})});
  // Grove exits: grove n leaves to zone 100 + n at grid (n, 0, 2n).
  Bytes hollowExits;
  for (uint32_t n = 0; n < 20; n++)
    for (uint32_t v : {100 + n, n, 0u, 2 * n}) Add32(hollowExits, v);
  t.push_back({"scrcmd_hollow_rival_HIDDEN_HOLLOW_ENTRANCES", "u32*4", hollowExits});
  // A mission's creature in grove n is at level 30 + n.
  Bytes missionLevels;
  for (uint32_t n = 0; n < 32; n++) missionLevels.push_back((uint8_t)(30 + n));
  t.push_back({"scrcmd_hollow_HOLLOW_MISSION_LEVELS", "u8", missionLevels});
  // The scripted lower-screen modes; the ambient sounds 1400 + i, looped
  // for odd i, but 1421's flag is 2; the quiz's answers 600 + i.
  t.push_back({"scrcmd_subscreen_SCRIPTED_SUBSCREEN_LUT", "u32", Words({3, 7, 9, 12})});
  Bytes ambient;
  for (uint32_t i = 0; i < 22; i++)
    for (uint32_t v : {1400 + i, i == 21 ? 2 : i % 2}) Add32(ambient, v);
  t.push_back({"scrcmd_subscreen_FIELD_AMBIENT_SOUNDS", "u32*2", ambient});
  Bytes answers;
  for (uint32_t i = 0; i < 31; i++) Add16(answers, (uint16_t)(600 + i));
  t.push_back({"scrcmd_subscreen_PEP_QUIZ_ANSWERS", "u16", answers});
  // Medal kinds 0-26 fall in categories 1-5 by kind % 5 + 1; the categories
  // are compared in the order 3, 1, 2, 4, 5.
  Bytes medalCategories;
  for (uint32_t kind = 0; kind < 27; kind++) Add32(medalCategories, kind % 5 + 1);
  t.push_back({"scrcmd_medal_sMedalKindCategories", "u32", medalCategories});
  t.push_back({"scrcmd_medal_sMedalCategoryOrder", "u32", Words({3, 1, 2, 4, 5})});
  // The avenue: value limits 10 + i, stays of 1-8 hours by data blocks
  // held, default shop kinds 0-6 by trainer id (kind 5 for id 5), and small
  // placement tables.
  Bytes valueMax, kinds, places, offsets;
  for (uint8_t i = 0; i < 16; i++) valueMax.push_back(10 + i);
  for (uint8_t r = 0; r < 7; r++)
    for (uint8_t c = 0; c < 7; c++) kinds.push_back(c == 0 ? r : 0);
  for (uint32_t i = 0; i < 52; i++) {
    Bytes e = U16s({i, 100 + i});
    Bytes w = Words({0x10000u + i});
    e.insert(e.end(), w.begin(), w.end());
    places.insert(places.end(), e.begin(), e.end());
  }
  for (uint32_t i = 0; i < 48; i++) {
    Bytes e = U16s({i, (uint32_t)(uint16_t)(-(int32_t)i)});
    offsets.insert(offsets.end(), e.begin(), e.end());
  }
  t.push_back({"dide_dovuvi_sValueMax", "u8", valueMax});
  t.push_back({"dide_dovuvi_sStayDurations", "u32",
               Words({3600u, 7200u, 10800u, 14400u, 18000u, 21600u, 25200u, 28800u})});
  t.push_back({"dide_dovuvi_sDefaultShopKinds", "u8", kinds});
  t.push_back({"dide_dovuvi_sZones", "u16", U16s({490, 491, 492})});
  t.push_back({"dide_dovuvi_sPlaces", "u16*2,u32", Bytes(places.begin(), places.begin() + 48 * 8)});
  t.push_back({"dide_dovuvi_sPlaces2", "u16*2,u32", Bytes(places.begin() + 48 * 8, places.end())});
  t.push_back({"dide_dovuvi_sShopOffsets", "s16*2", offsets});
  t.push_back({"dide_dovuvi_sUnk", "s32", Words({1, 2, 3, 4})});
  // Festival missions: log kind k of category k % 7; kind 5 targets with
  // detail limits 3, 0 (none), 5, ...
  Bytes categories;
  for (uint8_t k = 0; k < 46; k++) categories.push_back(k % 7);
  t.push_back({"fest_mission_FestMission_LogCategories", "u8", categories});
  t.push_back({"fest_mission_FestMission_Kind5Max", "u16", U16s({3, 0, 5, 5, 5, 5, 5, 5, 5})});
  // The festival's places: zones 300 and 301 share mission zone 5; level
  // rows of spot counts 1, 3, 8, 12 (past the eight a zone holds), none,
  // 2, 2 and of people counts 1, 2, 4, 6 (past four), none, 3, 3.
  {
    Bytes zones = U16s({300, 5, 301, 5});
    for (int i = 2; i < 10; i++) zones.insert(zones.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    t.push_back({"field_fest_mission_FEST_MISSION_ZONES", "u16*2", zones});
    Bytes spots, people;
    for (uint8_t n : {1, 3, 8, 12, 0, 2, 2}) spots.insert(spots.end(), 8, n);
    for (uint8_t n : {1, 2, 4, 6, 0, 3, 3}) people.insert(people.end(), 8, n);
    t.push_back({"field_fest_mission_sSparkleCounts", "u8", spots});
    t.push_back({"field_fest_mission_sActorCounts", "u8", people});
    // Species row r: 10r + 10 + i, weights 50, 30, 20 (row 1: all 0).
    Bytes species;
    for (uint32_t r = 0; r < 17; r++)
      for (uint32_t i = 0; i < 6; i++) {
        const uint32_t weight = r == 1 || i > 2 ? 0 : (i == 0 ? 50 : i == 1 ? 30 : 20);
        Bytes e = U16s({10 * r + 10 + i, weight});
        species.insert(species.end(), e.begin(), e.end());
      }
    t.push_back({"field_fest_mission_sSpecies", "u16*2", species});
    Bytes random, shop, battle, weighted, persons, sets, hollow, answers;
    for (uint32_t i = 0; i < 30; i++) {
      Bytes e = U16s({100 + i});
      random.insert(random.end(), e.begin(), e.end());
    }
    t.push_back({"field_fest_mission_sRandomParams", "u16", random});
    Bytes shopWeights(16, 0);
    shopWeights[0] = shopWeights[1] = 50;
    t.push_back({"field_fest_mission_sShopWeights", "u8", shopWeights});
    for (uint32_t r = 0; r < 5; r++)
      for (uint32_t d = 0; d < 16; d++) {
        Bytes e = U16s({100 * r + d, 1000 + 100 * r + d});
        shop.insert(shop.end(), e.begin(), e.end());
      }
    t.push_back({"field_fest_mission_sShopItems", "u16*2", shop});
    for (uint32_t r = 0; r < 3; r++)
      for (uint32_t c = 0; c < 6; c++) {
        Bytes e = U16s({10 * r + c + 1});
        battle.insert(battle.end(), e.begin(), e.end());
      }
    t.push_back({"field_fest_mission_sBattleParams", "u16", battle});
    for (uint32_t r = 0; r < 2; r++)
      for (uint32_t k = 0; k < 6; k++) {
        Bytes e = U16s({100 * (r + 1) + k, k == 1 ? 100u : 0u});
        weighted.insert(weighted.end(), e.begin(), e.end());
      }
    t.push_back({"field_fest_mission_sWeightedParams", "u16*2", weighted});
    // People 200 + i, every other one selling.
    for (uint32_t i = 0; i < 20; i++) {
      Bytes e = U16s({200 + i, i % 2});
      persons.insert(persons.end(), e.begin(), e.end());
    }
    t.push_back({"field_fest_mission_sTargetPeople", "u16*2", persons});
    for (uint32_t n : {1, 1, 6, 5, 1, 1, 3, 1, 1}) {
      Bytes e = Words({n, 0});
      sets.insert(sets.end(), e.begin(), e.end());
    }
    t.push_back({"field_fest_mission_sPeopleSets", "u32,ptr", sets});
    for (uint32_t r = 0; r < 27; r++) {
      Bytes e = U16s({600 + r, r % 3});
      hollow.insert(hollow.end(), e.begin(), e.end());
    }
    t.push_back({"field_fest_mission_sFesMissionHollowPeople", "u16,u8*2", hollow});
    t.push_back({"field_fest_mission_data_ov027_021711c0", "u8", Bytes{0, 1, 2, 0, 0, 0, 0}});
    for (uint32_t i = 0; i < 72; i++) {
      Bytes e = U16s({i});
      answers.insert(answers.end(), e.begin(), e.end());
    }
    t.push_back({"field_fest_mission_FesMissionPeople_Answers", "u16", answers});
  }
  t.push_back({"friendship_sFriendshipDeltas", "s8", FriendshipDeltas()});
  t.push_back({"friendship_ITEM_GRAPHICS_CHARS_AND_PALETTES", "u16*2", FilePairs(640, 1021)});
  t.push_back({"friendship_LIST_ITEM_GRAPHICS", "u16*2", FilePairs(46, 3000)});
  t.push_back({"g3d_curve_sCameraConstants", "u32*3,fx32*6", CurveCameraConstants()});
  // The season banner: brightness from -16 by 16 over a fade in both
  // forms; its own screen on banks A and C, 2D layers, a 256 x 256 text
  // layer 3 (screen at 31, characters at 16 KB). Scoreboard palettes of
  // four colours, one hue each.
  Bytes bannerFx;
  for (float f : {16.0f, -16.0f, 16.0f, -16.0f}) {
    uint32_t w;
    std::memcpy(&w, &f, 4);
    Add32(bannerFx, w);
  }
  t.push_back({"season_banner_sSeasonBannerFx", "u32*2", bannerFx});
  t.push_back({"season_banner_sBannerVramBanks", "s32", Words({1, 0, 4, 0, 2, 0, 8, 0, 0, 0, 0x10, 0x10})});
  t.push_back({"season_banner_sBannerLcdConfig", "s32", Words({1, 0, 0, 0})});
  Bytes bannerLayer = Words({0, 0, 0x800, 0});
  for (uint8_t b : {1, 0, 31, 1}) bannerLayer.push_back(b);
  Add32(bannerLayer, 0x4000);
  for (uint8_t b : {0, 0, 0, 0}) bannerLayer.push_back(b);
  Add32(bannerLayer, 0);
  t.push_back({"season_banner_sBannerLayerHeader", "s32*2,u32*2,u8*4,u32,u8*4,s32", bannerLayer});
  t.push_back({"season_banner_sScoreboardPalettes", "u16*4",
               U16s({0x001F, 0x0010, 0x0008, 0, 0x03E0, 0x0200, 0x0100, 0, 0x7C00, 0x4000, 0x2000, 0,
                     0x7FFF, 0x4210, 0x2108, 0})});
  // The forest: eight creature looks (style 1 wanders), the creatures'
  // cells of the top, upper-row and lower areas on a two-cell lattice, the
  // creature actor's template (a grid person facing down) and the arrival
  // points of the gate warp and of the return to the hub.
  {
    Bytes looks;
    for (int i = 0; i < 8; i++) {
      Add16(looks, i == 1 ? 3 : 0);
      looks.push_back((uint8_t)(i == 1 ? 2 : 1));
      looks.push_back((uint8_t)(i == 1 ? 2 : 1));
    }
    t.push_back({"totusky_forest_sActorAppearances", "u16,u8*2", looks});
    auto cells = [](int n) {
      Bytes b;
      for (int i = 0; i < n; i++) {
        b.push_back((uint8_t)(4 + i % 5 * 2));
        b.push_back((uint8_t)(4 + i / 5 * 2));
      }
      return b;
    };
    t.push_back({"totusky_forest_sVoskelPositions0", "u8*2", cells(20)});
    t.push_back({"totusky_forest_sVoskelPositions1", "u8*2", cells(10)});
    t.push_back({"totusky_forest_sVoskelPositions2", "u8*2", cells(20)});
    Bytes npc = U16s({0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0});
    Add32(npc, 0);
    for (uint16_t v : {0, 0}) Add16(npc, v);
    Add32(npc, 0);
    t.push_back({"totusky_forest_sVoskelNPC", "u16*12,u32,u16*2,s32", npc});
    t.push_back({"totusky_forest_sWarpPos", "s32*3", Words({0x88000, 0, 0x1E8000})});
    t.push_back({"totusky_forest_sWarpInPos", "s32*3", Words({0x1F8000, 0, 0x168000})});
  }
  // The pass power chances: row r is of category r % 6 from link level
  // 5 (r / 6), always taken; category 0's first two rows can't be chosen.
  {
    Bytes rows;
    for (int r = 0; r < 224; r++) {
      rows.push_back((uint8_t)(r % 6));
      rows.push_back((uint8_t)(r / 6 * 5));
      rows.push_back(100);
      rows.push_back(r == 0 || r == 6 ? 0 : 4);
    }
    t.push_back({"subscreen_events_sProbabilities_raw", "u8*4", rows});
  }
  // Texture sizes 8 to 512 with their size codes 0 to 6.
  t.push_back({"g3d_text_draw_TEX_DIM_LUT", "s32*3",
               Words({8, 0, 0, 16, 1, 1, 32, 2, 2, 64, 3, 3, 128, 4, 4, 256, 5, 5, 512, 6, 6})});
  t.push_back({"blink_pal_anm_sBlinkPattern", "u8", Bytes{1, 0, 0, 1}});  // on, off, off, on
  t.push_back({"g3d_sys_DEFAULT_CAMERA_PROJECTION", "s32,fx32*7", G3DSysProjection()});
  t.push_back({"g3d_sys_DEFAULT_GX_LIGHT", "fx16*3,u16", G3DSysLight()});
  t.push_back({"g3d_sys_DEFAULT_LOOKAT", "fx32*9", G3DSysLookAt()});
  Bytes views;  // trainer type 60 + view, class name id 100 + view, class 40 + view
  for (uint8_t v = 0; v < 16; v++)
    for (uint8_t b : {uint8_t(60 + v), uint8_t(0), uint8_t(100 + v), uint8_t(40 + v)}) views.push_back(b);
  t.push_back({"player_info_sUnionViews", "u16,u8*2", views});
  Bytes picks;  // the secret call zones: 15 zone ids from 20 on
  for (uint16_t i = 0; i < 15; i++) picks.insert(picks.end(), {uint8_t(20 + 7 * i), 0});
  t.push_back({"game_data_sPickValues", "u16", picks});
  t.push_back({"g3d_dual_CAPTURE_TEX_RESHEADER", "u8", CaptureTexHeader()});
  t.push_back({"g3d_dual_SCREEN_CAPTURE_BANK_INFO", "u32*2,ptr", CaptureBanks()});
  t.push_back({"g3d_dual_sHeadlessEye", "fx32*3", Vec(0, 0x8000, 0x40000)});
  // The balls on the healing machine and on the hall-of-fame recorder.
  Bytes healBalls, hofBalls;
  for (int32_t i = 0; i < 6; i++) {
    const Bytes h = Vec((i % 2) * 0x6000 - 0x3000, 0x9000, (i / 2) * 0x5000 - 0x5000);
    const Bytes f = Vec((i - 3) * 0x4000, 0x10000, 0x2000);
    healBalls.insert(healBalls.end(), h.begin(), h.end());
    hofBalls.insert(hofBalls.end(), f.begin(), f.end());
  }
  t.push_back({"voskcen_heal_VOSKCEN_HEAL_VRENSBALL_POSITIONS", "fx32*3", healBalls});
  t.push_back({"voskcen_heal_sBallPositions", "fx32*3", hofBalls});
  t.push_back({"g3d_dual_sHeadlessUp", "fx32*3", Vec(0, 4096, 0)});
  t.push_back({"particle_sDefaultCameraPos", "fx32*3", Vec(0, 0, 0x40000)});
  t.push_back({"particle_sDefaultCameraUp", "fx32*3", Vec(0, 4096, 0)});
  t.push_back({"particle_sDefaultCameraTarget", "fx32*3", Vec(0, 0, 0)});
  t.push_back({"particle_sUnitScale", "fx32*3", Vec(4096, 4096, 4096)});
  for (Table &b : BillboardTables()) t.push_back(b);
  for (Table &m : McssTables()) t.push_back(m);
  // Bitmap sprites: {cell bytes, cell file, animation file} of archive 50
  // for the 128 KB, 64 KB and 32 KB one-dimensional mappings.
  t.push_back({"bmp_oam_sBmpOamCellRows", "u32*3", Words({256, 0, 1, 256, 2, 3, 256, 4, 5})});
  // The UI archive's palette numbers: type t uses palette t % 6, move
  // category c palette 6 + c.
  Bytes typePalettes, categoryPalettes;
  for (uint8_t ty = 0; ty < 22; ty++) typePalettes.push_back(ty % 6);
  for (uint8_t c = 0; c < 3; c++) categoryPalettes.push_back(6 + c);
  t.push_back({"app_menu_common_sTypeIconPaletteIndex", "u8", typePalettes});
  t.push_back({"app_menu_common_sCategoryIconPaletteIndex", "u8", categoryPalettes});
  // The wireless icon's start of OAM: four entries hidden at y 192.
  Bytes oam;
  for (int e = 0; e < 4; e++)
    for (uint16_t v : {0x02C0, 0x0000, 0x0000, 0x0000}) Add16(oam, v);
  t.push_back({"wm_icon_sWmIconOamInit", "u16*4", oam});
  t.push_back({"vsk_blockShufLUT", "u8", BlockShuffle()});
  t.push_back({"personal_hpTypes", "u8", HiddenPowerTypes()});
  for (Table &i : ItemTables()) t.push_back(i);
  for (Table &c : TrainerClassTables()) t.push_back(c);
  for (Table &r : LinkRecordTables()) t.push_back(r);
  t.push_back({"btl_setup_DIFFICULTY_ADJUST_PARTIES", "u32", BattleAdjustParties()});
  t.push_back({"iss_ISS_SUBSYSTEM_FUNCS", "u8,ptr*2", IssSubsystemRows()});
  for (Table &z : ZuvTables()) t.push_back(z);
  for (Table &z : SpotTables()) t.push_back(z);
  t.push_back({"encount_ROAMING_VOSKEL_ZONES", "u16", RoamingZones()});
  t.push_back({"zone_change_HIDDEN_ITEMS", "u16,u8*8", HiddenItems()});
  t.push_back({"respawn_RESPAWN_ZONE_INFO", "u16*3,u8*2,u16,u8*10", RespawnZoneInfo()});
  // The zone-pair transitions: row = the source zone's type, column = the
  // destination's; every effect 0-10 appears, the entrances one further on.
  Bytes exits, entrances;
  for (uint32_t i = 0; i < 36; i++) {
    Add32(exits, i % 11);
    Add32(entrances, (i + 1) % 11);
  }
  t.push_back({"field_transition_table", "u32", exits});
  t.push_back({"field_transition_table_2", "u32", entrances});
  // The player shows 250.0 above the ground when arriving by quicksand.
  t.push_back({"field_warp_effect_sQuicksandArriveOffset", "fx32*3", Vec(0, 250 << 12, 0)});
  // The ruins' rock areas: about (10, 20) by 3 x 2 and (40, 50) by 5 x 5.
  t.push_back({"field_move_ZAREDIV_RUINS_FLASH_ROCK_RADIUS", "u16*4", U16s({10, 20, 3, 2})});
  t.push_back({"field_move_ZAREDIV_RUINS_STRENGTH_ROCK_RADIUS", "u16*4", U16s({40, 50, 5, 5})});
  t.push_back({"respawn_sRebattleTrainers", "u16", U16s({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120})});
  for (Table &b : BattleCallTables()) t.push_back(b);
  t.push_back({"vosk_icon_palette", "u8", IconPalettes()});
  // The infrared multi battle: positions 0-3 are clients 0, 2, 1, 3; the
  // other side's positions come after the own side's, and the two-player
  // child swaps them.
  t.push_back({"event_irc_sIrcPositionClients", "u32", Words({0, 2, 1, 3})});
  t.push_back({"event_irc_sIrcMultiRemap", "u32", Words({2, 3, 0, 1})});
  t.push_back({"event_irc_sIrcChildRemap", "u32", Words({1, 0})});
  // One tile north, south, west and east in 8 frames, each list ending
  // without being owned; the jump's arc rises to 16 units at step 8.
  t.push_back({"actor_event_ACMD_QUEUE_WALK_N_8F", "u16*2", U16s({12, 1, 254, 0})});
  t.push_back({"actor_event_ACMD_QUEUE_WALK_S_8F", "u16*2", U16s({13, 1, 254, 0})});
  t.push_back({"actor_event_ACMD_QUEUE_WALK_W_8F", "u16*2", U16s({14, 1, 254, 0})});
  t.push_back({"actor_event_ACMD_QUEUE_WALK_E_8F", "u16*2", U16s({15, 1, 254, 0})});
  {
    Bytes arc;
    for (uint32_t s = 0; s < 16; s++) Add32(arc, s * (16 - s) * 0x400);
    t.push_back({"actor_event_JUMP_ANY_HEIGHT_TABLE", "s32", arc});
  }
  // The Wi-Fi club's club results: 0 shuts the network down and leaves, 1
  // matches again, 2 the video call, 3 a trade, 7-14 the battle types, 15
  // leaves with the network up; the rest match again.
  {
    Bytes modes;
    const uint16_t next[16] = {28, 11, 23, 18, 11, 11, 11, 13, 13, 13, 13, 13, 13, 13, 13, 25};
    for (uint32_t r = 0; r < 16; r++) {
      modes.push_back((uint8_t)r);
      modes.push_back(0);
      Add16(modes, next[r]);
    }
    t.push_back({"event_wifi_club_sWifiClubModes", "u8*2,u16", modes});
  }
  // The calendar's days per month, with none before January.
  t.push_back({"calendar_sCalendarMonthDays", "u8", Bytes{0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}});
  // Weather w's light is member 20 + w of the weather light tables.
  t.push_back({"field_light_sWeatherLightIds", "u32", Words({20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34})});
  // Forest zones 290-314 (even ones), each with flag 3000 + its row.
  Bytes forest;
  for (uint32_t i = 0; i < 25; i++) {
    Bytes row = U16s({290 + 2 * i, 3000 + i});
    forest.insert(forest.end(), row.begin(), row.end());
  }
  t.push_back({"weather_TESSARI_WEATHER_FLAG_ZONE_LOOKUP", "u16*2", forest});
  // The building-entry zoom grows its scale by a quarter each frame.
  {
    const float step = 0.25f;
    uint32_t w;
    std::memcpy(&w, &step, 4);
    t.push_back({"ruder_edazu_floor_sScaleStep", "u32", Words({w})});
  }
  // The forest's clearings: grid i holds those numbered up to 5 + i of
  // one layout with every kind of neighbourhood.
  {
    const uint8_t layout[30] = {0, 1, 0, 2, 3, 4, 0, 5, 0, 6, 0, 7, 8, 0, 12, 9, 10, 11};
    for (int i = 0; i < 14; i++) {
      Bytes grid(layout, layout + 30);
      for (uint8_t &c : grid)
        if (c > 5 + i) c = 0;
      t.push_back({"symbol_map_SYMBOL_MAP_" + std::to_string(i), "u8", grid});
    }
  }
  // The gift card's ribbon bits, one creature ribbon each: 120 upwards.
  t.push_back({"gift_vsk_sRibbonParams", "u32",
               Words({120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134})});
  // The facilities' rental items by team position, and trainer classes 1-53
  // paired with object codes 101-153.
  t.push_back({"btl_inst_sRentalItems", "u16", U16s({41, 42, 43, 44})});
  Bytes objCodes;
  for (uint32_t c = 1; c <= 53; c++) {
    Bytes row = U16s({c, 100 + c});
    objCodes.insert(objCodes.end(), row.begin(), row.end());
  }
  t.push_back({"btl_inst_sTrainerClassObjCodes", "u16*2", objCodes});
  // The field camera's up vector and the reference direction of its round
  // boundaries (+z).
  t.push_back({"field_camera_sViewUpVector", "s32*3", Words({0, 4096, 0})});
  t.push_back({"field_camera_sCircleRefDir", "s32*3", Words({0, 0, 4096})});
  // The camera areas' archives (rail maps, zones) and both function tables whole.
  t.push_back({"field_scene_area_FIELD_CAMERA_ARCIDS", "u32", Words({112, 113})});
  t.push_back({"field_scene_area_CAM_FUNC_COUNTS", "u16", U16s({2, 8})});
  // The musical's audience: 10 gifts from 450 points down to 1 from 10; list
  // n offers props 10n to 10n + 9, the rest of its row none; the dressing
  // room at (64, 0, 96) and the hall at (128, 0, 160) or (192, 0, 224).
  t.push_back({"musical_event_sGiftCountPoints", "u16", U16s({450, 400, 350, 300, 250, 200, 150, 100, 50, 10})});
  {
    Bytes rows(7 * 40, 255);
    for (uint32_t n = 0; n < 7; n++)
      for (uint32_t i = 0; i < 10; i++) rows[n * 40 + i] = (uint8_t)(10 * n + i);
    t.push_back({"musical_event_sProgramGiftProps", "u8", rows});
  }
  t.push_back({"musical_event_sTheatreLocations", "s32*3",
               Words({64 << 12, 0, 96 << 12, 128 << 12, 0, 160 << 12, 192 << 12, 0, 224 << 12})});
  for (Table &b : BagTables()) t.push_back(b);
  for (Table &b : SeasonTables()) t.push_back(b);
  for (Table &z : ZoneTables()) t.push_back(z);
  for (Table &z : ScriptPluginTables()) t.push_back(z);
  for (Table &z : FilmStudioTables()) t.push_back(z);
  for (Table &z : SubwayTables()) t.push_back(z);
  // The avenue's own shop ids: entry i names shop 100 + i.
  {
    Bytes ids;
    for (uint16_t i = 0; i < 24; i++) Add16(ids, (uint16_t)(100 + i));
    t.push_back({"scrcmd_resort_sOwnShopIds", "u16", ids});
  }
  t.push_back({"script_work_GLOBAL_SCRIPT_TABLE", "u16*5", GlobalScriptTable()});
  t.push_back({"script_supervisor_EVCMD_PERM_TABLE", "u8", EvcmdPermTable()});
  t.push_back({"script_supervisor_EVCMD_MAX", "u32", Words({755})});
  // The script list menu's request: no count or lines of its own, labels at
  // pixel 12, text colour 1 on background 15 with shadow 2.
  t.push_back({"script_list_menu_sListMenuPreset", "u8*9", Bytes{0, 0, 0, 0, 12, 0, 0, 0x10, 0x2F}});
  t.push_back({"scrcmd_vm_VM_CMP_LUT", "u8", VmCmpTable()});
  t.push_back({"map_matrix_EVENT_MAP_REPLACE_TABLE", "s8,u8,s16,u16", MapReplaceEvents()});
  for (Table &c : ChunkTerrainTables()) t.push_back(c);
  // Props: day parts play animations 0, 1, 1, 2, 3; doors of raw types 1
  // and 2 sound 1500 + set and 1600 + set; raw types convert to type + 1
  // below 8 and to 0 above.
  t.push_back({"field_prop_FIELD_PROP_ANM_IDX_FOR_DAY_PART", "u8", Bytes{0, 1, 1, 2, 3}});
  t.push_back({"field_prop_DOOR_SOUND_ID_LUT", "u16*5",
               U16s({1, 1500, 1501, 1502, 1503, 2, 1600, 1601, 1602, 1603, 0xFFFF, 0, 0, 0, 0, 0xFFFF, 0, 0, 0, 0,
                     0xFFFF, 0, 0, 0, 0, 0xFFFF, 0, 0, 0, 0})});
  t.push_back({"field_prop_FIELD_PROP_TYPE_CONV", "u8", Bytes{1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0}});
  t.push_back({"field_g3d_mapper_MAP_CONFIGS", "s32,u32,u16*2,u32*2,u16*2,u32,ptr,u32*6,u8,ptr,u32*2", MapConfigs()});
  t.push_back({"map_tile_TILE_CLASS_BATTLE_TERRAINS", "u8*2", TileBattleTerrains()});
  for (Table &f : FieldmapTables()) t.push_back(f);
  // The player's looks, a row per sex: the plain walking codes 231 and 240
  // in slot 0, then cycling, surfing, diving and the poses, each keyed by
  // its slot.
  t.push_back({"field_player_PLAYER_SPRITE_MAP", "u16*2",
               U16s({231, 0, 251, 1, 252, 2, 253, 3, 254, 4, 255, 5, 256, 6, 257, 7, 258, 8, 259, 9,
                     240, 0, 261, 1, 262, 2, 263, 3, 264, 4, 265, 5, 266, 6, 267, 7, 268, 8, 269, 9})});
  // Hopping off a catwalk tries the facing, then turns clockwise.
  t.push_back({"field_player_grid_CATWALK_FALL_DIR_NEXT", "u8", Bytes{3, 2, 0, 1}});
  // The player's rail header: actor 255 with the rail standing code 69 on the
  // rails (form 1), the rest zero.
  t.push_back({"field_player_rail_sPlayerTemplate", "u16*12,u32,u16*2,s32",
               U16s({255, 0, 69, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0})});
  // Spinning turns clockwise (kind 0) or anticlockwise (kind 1).
  t.push_back({"field_player_rail_SPIN_FACE_DIRS", "u8", Bytes{0, 3, 1, 2, 0, 2, 1, 3}});
  // Step sounds: grass flags under the player, water and mirror flags ahead
  // (every third running step, every fourth cycling one), then the ground
  // classes ahead at 1360-1371, fallen leaves only in season 2.
  Bytes lay0 = Words({0x20, 1352}), lay1 = Words({0x02, 1353});
  for (uint16_t v : {3, 4}) Add16(lay0, v), Add16(lay1, v);
  Add32(lay1, 0x40), Add32(lay1, 1354), Add16(lay1, 3), Add16(lay1, 4);
  t.push_back({"field_player_grid_TILE_FLAG_SFX_LAY0", "u32*2,s16*2", lay0});
  t.push_back({"field_player_grid_TILE_FLAG_SFX_LAY1", "u32*2,s16*2", lay1});
  Bytes classes;
  for (uint32_t i = 0; i < 12; i++) {
    Add16(classes, (uint16_t)(1360 + i));
    classes.insert(classes.end(), {3, 4, (uint8_t)(i == 11 ? 2 : 4), 0});
  }
  t.push_back({"field_player_grid_TILE_CLASS_SFX_LAY1", "u16,s8*2,u8*2", classes});
  // The phrase inputs' maximum lengths for kinds 5-15.
  t.push_back({"field_ui_events_sMaxLengths", "u8", Bytes{8, 8, 16, 10, 10, 10, 10, 10, 10, 8, 8}});
  // The sunken ruins' step scripts; the slope classes 200-203, unused by
  // the kit's zones.
  t.push_back({"field_cruise_ruins_VELKRATH_RUINS_DULL_SOUND_SCRIPTS", "u16*2",
               U16s({10, 10470, 50, 10471, 100, 10472, 600, 10473, 700, 10474})});
  // The lens flare's effect sets (8 ends a set) and each flare's model and
  // animations in archive 232 (-1 none; flare 3 lacks its first and fourth).
  t.push_back({"field_lens_flare_LENS_FLARE_IDS", "u16*4",
               U16s({3, 5, 8, 8, 8, 2, 8, 8, 0, 1, 2, 7, 4, 8, 8, 8, 4, 8, 8, 8, 4, 8, 8, 8, 4, 8, 8, 8,
                     4, 8, 8, 8, 4, 8, 8, 8, 4, 8, 8, 8})});
  {
    Bytes res;
    for (uint32_t f = 0; f < 8; f++)
      for (uint32_t n = 0; n < 6; n++) {
        const uint32_t v = n == 5 ? 0 : f == 3 && (n == 0 || n == 3) ? 0xFFFF : 10 * f + n;
        res.push_back((uint8_t)v);
        res.push_back((uint8_t)(v >> 8));
      }
    t.push_back({"field_lens_flare_LENS_FLARE_RESOURCE_IDS", "s16*6", res});
  }
  // The card's record sums: row 0 adds records 1-3, row 1 record 4 alone,
  // row 2 starts with its end mark, row 7 adds records 5 and 6.
  t.push_back({"trainer_card_sys_TRCARD_RECORD_SUMS", "u16*7", [] {
                 Bytes b(9 * 7 * 2, 0);
                 auto put = [&](int row, int col, uint16_t v) {
                   b[(row * 7 + col) * 2] = (uint8_t)v;
                   b[(row * 7 + col) * 2 + 1] = (uint8_t)(v >> 8);
                 };
                 put(0, 0, 1), put(0, 1, 2), put(0, 2, 3), put(1, 0, 4), put(2, 1, 4), put(7, 0, 5), put(7, 1, 6);
                 return b;
               }()});
  // The survey questions (type, answer count, answers, threshold, hours):
  // 1 counted to 5 over answers 1-3, 2 timed for 12 hours over answers 4
  // and 5, 3 of a type never done; the rest counted with no answers.
  t.push_back({"survey_SURVEY_QUESTIONS", "u8*7", [] {
                 Bytes b(48 * 7, 0);
                 const uint8_t rows[3][7] = {{0, 3, 1, 2, 3, 5, 0}, {1, 2, 4, 5, 0, 0, 12}, {2, 1, 6, 0, 0, 1, 1}};
                 for (int r = 0; r < 3; r++)
                   for (int i = 0; i < 7; i++) b[(r + 1) * 7 + i] = rows[r][i];
                 return b;
               }()});
  t.push_back({"field_cruise_ruins_SLOPE_SLIP_TILES", "u16*4",
               U16s({200, 1, 2, 3, 201, 4, 5, 6, 202, 7, 8, 9, 203, 10, 11, 12})});
  // The furniture scripts, a row per tile test (direction, script): the
  // PC, the unused tile and the TV answer from below (facing up), the rest
  // from any side; the scripts are 3000 + the row.
  t.push_back({"field_step_events_SPECIAL_TILE_SCRIPTS", "u16*2",
               U16s({0, 3000, 0, 3001, 0, 3002, 9, 3003, 9, 3004, 9, 3005, 9, 3006, 9, 3007, 9, 3008, 9, 3009, 9,
                     3010, 9, 3011, 9, 3012})});
  // Directions up, down, left, right: their grid steps, inverses and angles;
  // the sixteenths of the circle by quarter, each quarter centred on its
  // direction's angle (0xE000-0x1FFF up), and each quarter's direction.
  t.push_back({"field_actor_grid_DIRECTION_VEC_X", "s32", Words({0, 0, (uint32_t)-1, 1})});
  t.push_back({"field_actor_grid_DIRECTION_VEC_Z", "s32", Words({(uint32_t)-1, 1, 0, 0})});
  t.push_back({"field_actor_grid_INV_DIR_TABLE", "u32", Words({1, 0, 3, 2})});
  t.push_back({"field_actor_grid_DIRECTION_ANGLES", "u16", U16s({0, 0x8000, 0x4000, 0xC000})});
  t.push_back({"field_actor_grid_ANGLE_SECTOR_QUARTERS", "u8",
               Bytes{0, 0, 2, 2, 2, 2, 1, 1, 1, 1, 3, 3, 3, 3, 0, 0}});
  t.push_back({"field_actor_grid_ROTATED_DIR_TABLE", "u8*4", Bytes{0, 0, 0, 0, 1, 1, 0, 0, 2, 2, 0, 0, 3, 3, 0, 0}});
  // Boulders that come back in their holes: the four of zone 485 (slots 0-3)
  // and person 5 of zone 10 (slot 4), then the end row.
  t.push_back({"field_actor_RELOADABLE_STRENGTH_ROCKS", "u16*2,u32",
               [] {
                 Bytes b;
                 for (auto [zone, id, slot] : {std::tuple{485u, 0u, 0u}, {485u, 1u, 1u}, {485u, 2u, 2u},
                                               {485u, 3u, 3u}, {10u, 5u, 4u}, {0xFFFFu, 0xFFFFu, 80u}}) {
                   Add16(b, (uint16_t)zone);
                   Add16(b, (uint16_t)id);
                   for (int k = 0; k < 4; k++) b.push_back((uint8_t)(slot >> (8 * k)));
                 }
                 return b;
               }()});
  // The command families by direction: each row's four codes from its first,
  // up, down, left, right; the two left-and-right jump pairs twice over.
  for (uint32_t first : {0x00u, 0x0Cu, 0x58u, 0x14u, 0x10u, 0xA7u, 0xA3u, 0x04u, 0x08u, 0x18u, 0x1Cu, 0x20u, 0x24u,
                         0x28u, 0x2Cu, 0x30u, 0x34u, 0x38u, 0x4Cu, 0x50u, 0x54u, 0x5Cu, 0x5Eu, 0x60u, 0x69u, 0x6Du,
                         0x75u, 0x71u, 0x79u, 0x7Du, 0x81u, 0x85u, 0x89u, 0x8Du, 0x91u, 0x95u, 0x9Bu}) {
    char name[48];
    std::snprintf(name, sizeof name, "field_acmd_tcb_sAcmdDirRow%02X", first);
    const bool pair = first == 0x5C || first == 0x5E;
    t.push_back({name, "u32",
                 pair ? Words({first, first + 1, first, first + 1}) : Words({first, first + 1, first + 2, first + 3})});
  }
  // The movement codes' direction sets as their record names spell them
  // (up 0, down 1, left 2, right 3), each ended by 9; 38 is the spinners'.
  {
    const std::vector<std::vector<uint32_t>> sets = {
        {0, 1, 2, 3}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}, {0, 1}, {2, 3},
        {0, 1, 2, 3}, {0, 1}, {2, 3},
        {0, 3, 2, 1}, {3, 2, 1, 0}, {1, 0, 3, 2}, {2, 1, 0, 3}, {2, 3, 1, 0}, {2, 3, 1, 0}, {1, 0, 2, 3},
        {3, 1, 0, 2}, {2, 0, 1, 3}, {0, 1, 3, 2}, {3, 2, 0, 1}, {1, 3, 2, 0}, {3, 0, 1, 2}, {0, 1, 2, 3},
        {2, 3, 0, 1}, {1, 2, 3, 0},
        {0, 2, 1, 3}, {1, 3, 0, 2}, {2, 1, 3, 0}, {3, 0, 2, 1}, {0, 3, 1, 2}, {1, 2, 0, 3}, {2, 0, 3, 1},
        {3, 1, 2, 0},
        {0, 1, 2, 3}};
    for (size_t n = 0; n < sets.size(); n++) {
      char name[48];
      std::snprintf(name, sizeof name, "field_actor_movecode_sDirSet%02zu", n);
      Bytes w;
      for (uint32_t d : sets[n])
        for (int k = 0; k < 4; k++) w.push_back((uint8_t)(d >> (8 * k)));
      for (int k = 0; k < 4; k++) w.push_back(k ? 0 : 9);
      t.push_back({name, "u32", w});
    }
  }
  t.push_back({"field_actor_movecode_sTurnWaitTimes", "u32", Words({32, 48, 64, 96, 128, 0xFFFFFFFF, 0, 0})});
  // The turn by B of each turning code: its set clockwise (up, right, down,
  // left), then the end row.
  t.push_back({"field_actor_movecode_sMoveCodeTurnDirs", "u16*6",
               U16s({2, 0, 3, 1, 2, 9,   6, 0, 2, 9, 9, 9,   7, 0, 3, 9, 9, 9,   8, 1, 2, 9, 9, 9,
                     9, 3, 1, 9, 9, 9,   10, 0, 1, 2, 9, 9,  11, 0, 3, 1, 9, 9,  12, 0, 3, 2, 9, 9,
                     13, 3, 1, 2, 9, 9,  45, 0, 1, 9, 9, 9,  46, 2, 3, 9, 9, 9,  255, 9, 9, 9, 9, 9})});
  t.push_back({"field_actor_movecode_sSpinOrderLeft", "u32", Words({0, 2, 1, 3, 9})});
  t.push_back({"field_actor_movecode_sSpinOrderRight", "u32", Words({0, 3, 1, 2, 9})});
  t.push_back({"field_actor_movecode_sMirrorTurnOrders", "u32*4", Words({0, 3, 1, 2, 0, 2, 1, 3})});
  t.push_back({"field_actor_movecode_sPlayerSightMoveCodes", "u32",
               Words({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 18, 19, 45, 255})});
  t.push_back({"field_actor_movecode_sLookAroundRows", "u32", Words({0, 0, 1, 1})});
  t.push_back({"field_actor_movecode_sLookAroundDirs", "u32*2", Words({2, 3, 0, 1})});
  t.push_back({"field_actor_movecode_sSpinTurnOrders", "u32*4", Words({0, 3, 1, 2, 0, 2, 1, 3})});
  // The reversing routes in pairs, then the end pair.
  t.push_back({"field_actor_movecode_route_sPatrolSwapMoveCodes", "u16*2",
               U16s({37, 38, 39, 40, 41, 42, 43, 44, 255, 255})});
  // The wall walkers by [facing x 2 + hand] (hand 0 left, 1 right): the tile
  // beside on the hand's side, the one behind it at an outer corner, the way
  // round that corner and the way away from a wall ahead.
  auto s32s = [](std::initializer_list<int32_t> v) {
    Bytes b;
    for (int32_t x : v)
      for (int k = 0; k < 4; k++) b.push_back((uint8_t)((uint32_t)x >> (8 * k)));
    return b;
  };
  t.push_back({"field_actor_movecode_route_sWallBesideOffsetsX", "u32", s32s({-1, 1, 1, -1, 0, 0, 0, 0})});
  t.push_back({"field_actor_movecode_route_sWallBesideOffsetsZ", "u32", s32s({0, 0, 0, 0, 1, -1, -1, 1})});
  t.push_back({"field_actor_movecode_route_sWallBehindOffsetsX", "u32", s32s({-1, 1, 1, -1, 1, 1, -1, -1})});
  t.push_back({"field_actor_movecode_route_sWallBehindOffsetsZ", "u32", s32s({1, 1, -1, -1, 1, -1, -1, 1})});
  t.push_back({"field_actor_movecode_route_sWallTurnToDirs", "u32", Words({2, 3, 3, 2, 1, 0, 0, 1})});
  t.push_back({"field_actor_movecode_route_sWallTurnFromDirs", "u32", Words({3, 2, 2, 3, 0, 1, 1, 0})});
  t.push_back({"field_actor_movecode_route_sOtherHands", "u32", Words({1, 0})});
  // A hidden actor's model two tiles below the ground.
  t.push_back({"field_actor_movecode_route_sHideWPosOffset", "fx32*3", s32s({0, -0x20000, 0})});
  // The walks by table (each adds up to a tile), the jump arcs, and the step
  // vectors: a tile over the step's frames in its motion direction.
  t.push_back({"field_actor_acmd_sWalk6FSteps", "fx32", Words({0x2000, 0x2800, 0x3000, 0x3000, 0x2800, 0x2000})});
  t.push_back({"field_actor_acmd_sWalk7FSteps", "fx32",
               Words({0x2000, 0x2400, 0x2800, 0x2800, 0x2400, 0x2000, 0x1C00})});
  t.push_back({"field_actor_acmd_sWalk12FSteps", "fx32",
               Words({0x1000, 0x1400, 0x1400, 0x1800, 0x1800, 0x1800, 0x1800, 0x1800, 0x1400, 0x1400, 0x1000,
                      0x0800})});
  t.push_back({"field_actor_acmd_sWalk3FSteps", "fx32", Words({0x5000, 0x6000, 0x5000})});
  t.push_back({"field_actor_acmd_sPortUphill3F", "fx32", Words({0x5000, 0x6000, 0x5000})});
  t.push_back({"field_actor_acmd_sPortUphill2F", "fx32", Words({0x8000, 0x8000})});
  for (int k = 0; k < 3; k++) {
    Bytes arc;
    for (int i = 0; i < 16; i++) {
      const int top = (k + 1) * 0x6000;
      const int v = top - top * (2 * i - 15) * (2 * i - 15) / 225;
      for (int b = 0; b < 4; b++) arc.push_back((uint8_t)((uint32_t)v >> (8 * b)));
    }
    t.push_back({std::string("field_actor_acmd_sJumpHeights") + char('0' + k), "fx32", arc});
  }
  t.push_back({"field_actor_acmd_sStepVecs", "fx32*3", [] {
                 const int motions[12] = {0, 1, 2, 3, 0, 1, 2, 2, 0, 1, 2, 3};
                 Bytes b;
                 auto put = [&](int motion, int frames) {
                   const int32_t step = 0x10000 / frames;
                   const int32_t v[3] = {motion == 2 ? -step : motion == 3 ? step : 0, 0,
                                         motion == 0 ? -step : motion == 1 ? step : 0};
                   for (int32_t c : v)
                     for (int k = 0; k < 4; k++) b.push_back((uint8_t)((uint32_t)c >> (8 * k)));
                 };
                 for (int m : motions) put(m, 8);
                 for (int m : motions) put(m, 4);
                 for (int m : {0, 1, 2, 3}) put(m, 4);
                 for (int m : {0, 1, 2, 3}) put(m, 2);
                 return b;
               }()});
  // The train's special dates: 1 January, 14 February, 5 May, 7 July, 24 December.
  t.push_back({"field_rail_tilemap_BRAROPA_SPECIAL_TRAIN_DATES", "s16",
               U16s({0x0101, 0x020E, 0x0505, 0x0707, 0x0C18})});
  // The daily train: models 700-710, the train of a day's last digit d
  // 3d % 10; the fishing challenge's zones 500-505 (their encounter records
  // are the archive's).
  t.push_back({"scrcmd_other_BRAROPA_TRAIN_MODEL_IDS", "u16", U16Run(11, 700)});
  t.push_back({"scrcmd_other_BRAROPA_TRAIN_INDICES_BY_DAY_DIGIT", "u8", Bytes{0, 3, 6, 9, 2, 5, 8, 1, 4, 7}});
  t.push_back({"scrcmd_other_CHALLENGE_FISHING_ZONES", "u16", U16Run(6, 500)});
  // Rail steps: speeds 0-3 take 16, 8, 4 and 2 frames a grid step, 4 one frame.
  t.push_back({"field_rail_sPendingSteps", "u8", Bytes{1, 2, 4, 8, 16, 16, 16, 16, 16, 16, 16, 16}});
  // A rail actor's direction by the sixteenth of the circle from its facing:
  // ahead up, then left, behind down, right.
  t.push_back({"field_rail_actor_move_FACE_DIRS_BY_ANGLE", "u8", Bytes{0, 0, 2, 2, 2, 2, 1, 1, 1, 1, 3, 3, 3, 3, 0, 0}});
  // The terrain animations' files: transform animations in archive 66,
  // pattern packs in 67; the texture edge by size code and the pixels a
  // byte holds by texture format.
  t.push_back({"field_terrain_anim_GND_ANIME_WK", "u16", U16s({0, 0, 66, 0, 67, 0})});
  t.push_back({"field_terrain_anim_TEXIMAGE_DIM_TO_PIXELS", "u16", U16s({8, 16, 32, 64, 128, 256, 512, 1024})});
  t.push_back({"field_terrain_anim_TEX_FMT_PIXELS_PER_BYTE", "u8", Bytes{0, 1, 4, 2, 1, 0, 1, 1}});
  // Deep sand sinks an actor four units.
  t.push_back({"actor_terrain_effect_DEEP_SAND_OFFSET", "fx32", Words({0, (uint32_t)-0x4000, 0})});
  // Rail people: their pauses, the direction lists (up 0, down 1, left 2,
  // right 3, each ending with 9), the facing turn from a line's key (rail up,
  // right, down, left) to a grid direction, its angles, and the codes of the
  // movement-code rows 69-84 (each row's own number).
  t.push_back({"field_rail_actor_WAIT_TIMES", "s32", Words({16, 24, 32, 48, 64, 80, 96, 0xFFFFFFFFu})});
  {
    const struct {
      const char *name;
      std::vector<uint32_t> dirs;
    } lists[] = {{"DIRS_ALL", {0, 1, 2, 3}},          {"DIRS_UP_LEFT", {0, 2}},        {"DIRS_UP_RIGHT", {0, 3}},
                 {"DIRS_DOWN_LEFT", {1, 2}},          {"DIRS_DOWN_RIGHT", {1, 3}},     {"DIRS_UP_DOWN_LEFT", {0, 1, 2}},
                 {"DIRS_UP_DOWN_RIGHT", {0, 1, 3}},   {"DIRS_UP_LEFT_RIGHT", {0, 2, 3}},
                 {"DIRS_DOWN_LEFT_RIGHT", {1, 2, 3}}, {"DIRS_UP_DOWN", {0, 1}},        {"DIRS_LEFT_RIGHT", {2, 3}}};
    for (const auto &l : lists) {
      Bytes d;
      for (uint32_t v : l.dirs) Add32(d, v);
      Add32(d, 9);
      t.push_back({std::string("field_rail_actor_") + l.name, "u32", d});
    }
    Bytes turns(32, 0);
    const uint32_t railOf[4] = {1, 3, 4, 2};
    for (uint32_t k = 1; k <= 4; k++)
      for (uint32_t d = 0; d < 4; d++) turns[k * 4 + d] = (uint8_t)((railOf[d] + 4 - k) % 4);
    t.push_back({"field_rail_actor_TURN_DIRS", "u8", turns});
    t.push_back({"field_rail_actor_DIR_ANGLES", "u16",
                 U16s({0, 0xC000, 0x8000, 0x4000, 0x2000, 0x6000, 0xA000, 0xE000})});
    const char *rows[] = {"Stay", "TurnRandom", "TurnRandomUpLeft", "TurnRandomUpRight", "TurnRandomDownLeft",
                          "TurnRandomDownRight", "TurnRandomUpDownLeft", "TurnRandomUpDownRight",
                          "TurnRandomUpLeftRight", "TurnRandomDownLeftRight", "TurnRandomUpDown",
                          "TurnRandomLeftRight", "WalkRandom", "WalkRandomUpDown", "WalkRandomUpDown2", "Patrol"};
    for (uint32_t r = 0; r < 16; r++)
      t.push_back({std::string("field_rail_actor_sMoveCodeRail") + rows[r], "u32,ptr*4", Words({69 + r, 0, 0, 0, 0})});
  }
  // The default rail camera: pitch, yaw and distance of the plain follow.
  t.push_back({"field_rail_DEFAULT_RAIL_CAMERA", "u32*9", Words({1, 0x1000, 0, 0x90000, 0, 0, 0, 0, 0})});
  // The default line shape: straight.
  {
    Bytes curve = Words({0, 0, 0, 0});
    curve.resize(36, 0);
    t.push_back({"field_rail_DEFAULT_RAIL_CURVE", "u32,fx32*3,u8*20", curve});
  }
  // The rail geometry's reference axes: the world's vertical.
  t.push_back({"field_rail_math_sRailStraightAxis", "fx32*3", Vec(0, 4096, 0)});
  t.push_back({"field_rail_math_sRailSpaceArcAxis", "fx32*3", Vec(0, 4096, 0)});
  t.push_back({"field_rail_math_sRailSegmentAxis", "fx32*3", Vec(0, 4096, 0)});
  // The field's billboards: three size classes (normal, large, small) with
  // their scales and frame sizes, one texture size code for every format,
  // a unit scene scale. Set 1 has 48 animations, sets 2 to 33 eight; a
  // written animation a shows frames 2a and 2a + 1 for 8 frames each and
  // loops.
  t.push_back({"field_billboard_actor_BILLBOARD_SCALES", "fx16*2", U16s({4096, 4096, 8192, 8192, 2048, 2048})});
  t.push_back({"field_billboard_actor_ACTOR_BILLBOARD_SIZES_INT", "s16*2", U16s({32, 32, 64, 64, 16, 16})});
  t.push_back({"field_billboard_actor_ACTOR_TEXTURE_ATLAS_SIZE_BITS", "u8", Bytes(128, 0x33)});
  t.push_back({"field_billboard_actor_BILLBOARD_ACTOR_SCENE_SCALE", "fx32*3", Vec(4096, 4096, 4096)});
  {
    Bytes sets;
    for (uint32_t n = 0; n < 34; n++) {
      Add32(sets, 0);  // the program's pointer
      Add32(sets, n == 0 ? 0 : n == 1 ? 48 : 8);
    }
    t.push_back({"field_billboard_actor_FIELD_BILLBOARD_ANIM_SETS", "ptr,u32", sets});
    // Only the first lists are written: set 1 eight, the others two; the
    // program's room past them stays empty.
    auto steps = [](uint32_t lists) {
      Bytes b;
      for (uint32_t a = 0; a < lists; a++)
        for (uint32_t k = 0; k < 8; k++) {
          const uint32_t code = k == 0 ? 2 * a : k == 1 ? 2 * a + 1 : k == 2 ? 0x3FFC : 0x3FFF;
          for (uint32_t v : {code, k < 2 ? 8u : 0u}) Add16(b, (uint16_t)v);
        }
      return b;
    };
    for (uint32_t n = 1; n <= 33; n++)
      t.push_back({"field_billboard_actor_sBillboardSet" + std::to_string(n) + "Animations", "u16*2",
                   steps(n == 1 ? 8 : 2)});
  }
  // The draws' tables: twelve multi-pattern codes 600 + i of kind i mod 5
  // (code 604 of kind 16 + 4) on base 10 i; a walk stopped at step s
  // resumes at step 3 - s.
  {
    Bytes rows;
    for (uint32_t i = 0; i < 12; i++) {
      Add16(rows, (uint16_t)(600 + i));
      rows.push_back((uint8_t)(i == 4 ? 20 : i % 5));
      rows.push_back((uint8_t)(10 * i));
    }
    t.push_back({"rail_actor_anim_RAIL_OBJ_ANIMS", "s16,u8*2", rows});
    t.push_back({"rail_actor_anim_sWalkResumeSteps", "u8", Bytes{3, 2, 1, 0}});
  }
  // The rail jumps' arcs: high, low and middle, rising to 16, 8 and 12
  // units at the middle of the sixteen and back to the ground.
  for (auto [name, top] : {std::pair{"HIGH", 16}, {"LOW", 8}, {"MID", 12}}) {
    Bytes arc;
    for (int i = 0; i < 16; i++) Add32(arc, (uint32_t)(top * 0x1000 * (i < 8 ? i : 15 - i) / 7));
    t.push_back({std::string("fld_act_rail_RAIL_JUMP_HEIGHTS_") + name, "fx32", arc});
  }
  // The bay's dive squares: zone 240 at (10, 20), (30, 20), (10, 40) and (30, 40) to the ruins 230-233.
  t.push_back({"fld_act_mat_color_GOUDAE_BAY_DIVE_WARPS", "u16*4",
               U16s({240, 10, 20, 230, 240, 30, 20, 231, 240, 10, 40, 232, 240, 30, 40, 233})});
  // The field menu's buttons: party list, index, bag, trainer card, save,
  // options, Wi-Fi notes, medal box and the town map.
  t.push_back({"field_menu_sFieldMenuAppIds", "s32", Words({0, 1, 2, 3, 4, 5, 9, 14, 8})});
  // The two ending positions (x, y, z) and the medal each of the 17 types earns.
  t.push_back({"event_game_clear_sEndingPositions", "fx32*3",
               Words({0x100000, 0, 0x200000, 0x180000, 0x8000, 0x80000})});
  {
    Bytes medals;
    for (uint16_t ty = 0; ty < 17; ty++) Add16(medals, uint16_t(120 + ty));
    t.push_back({"event_game_clear_sTypeMedals", "u16", medals});
  }
  // The overlays of the applications the field calls, by table entry; the
  // save and the dungeon retire run no application.
  t.push_back({"field_proc_link_sOverlayIds", "s32",
               Words({165, 170, 171, 172, 0xFFFFFFFFu, 173, 0xFFFFFFFFu, 207, 174, 175, 176, 177, 178, 179, 180})});
  t.push_back({"cl_act_gClActSysSetupSplitScreens", "s16*4,u8*4,u32,u16*6", ClActSetup(0)});
  t.push_back({"cl_act_gClActSysSetupJoinedScreens", "s16*4,u8*4,u32,u16*6", ClActSetup(192)});
  t.push_back({"cl_act_gClActVramTypes", "u32", Words({0, 1, 2, 2})});
  t.push_back({"cl_act_render_sClActSurfaceSetups", "s16*4,u32*2", ClActSurfaces()});
  // The character data record sprite VRAM is reserved from: 16 colours, the
  // rest set by the program.
  t.push_back({"cl_act_res_sClActCharDataProto", "u16*2,u32*4,ptr", Words({0, 3, 0, 0, 0, 0})});
  t.push_back({"snd_sSndArcPath", "u8", SoundArchivePath()});
  t.push_back({"field_snd_FIELD_SND_STATE_ALLOWS_COMMAND", "u8", FieldSndStateTable()});
  t.push_back({"field_snd_FIELD_SND_COMMAND_ALLOWS_SUCCESSOR", "u8", FieldSndSuccessorTable()});
  Bytes songs = U16s({1351, 1352, 1356, 1357, 1361, 1362, 1605, 2});
  songs.resize(37 * 2, 0);
  t.push_back({"field_snd_song_list", "u16", songs});
  t.push_back({"field_snd_ZONE_WK_BGM_MAP", "u16*2,u32", ZoneWorkBGM()});
  t.push_back({"field_snd_sRotadaBGMExcludedParentZones", "u16", U16s({40, 41})});
  t.push_back({"field_snd_sRotadaBGMExcludedZones", "u16", U16s({50, 51, 52, 53, 54, 55})});
  t.push_back({"vosk_voice_VOSK_VOICE_DEFAULT_CHANNEL_LIST", "u16", U16s({8, 9, 10, 11, 12, 13})});
  // {species, form, wave archive}: 652's row never applies (652 on have
  // their own), 25 form 1 cries with archive 1, 30 with 25's.
  t.push_back({"vosk_voice_VOSK_VOICE_EXTRA_ENTRIES", "u16",
               U16s({652, 0, 25, 25, 1, 1, 30, 0, 25, 0, 0, 0, 0, 0, 0, 0, 0, 0})});
  t.push_back({"snd_mic_sMicFilter", "u8", Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}});
  // Ringtone states by event (stop, ring, lid open, lid close): 0 idle, 1
  // ringing, 2 silent with the lid closed, 3 ringing with the lid closed.
  t.push_back({"ringtone_sRingtoneStateTransitions", "u8",
               Bytes{0, 1, 0, 0, 0, 1, 1, 3, 2, 3, 0, 2, 2, 3, 1, 3}});
  t.push_back({"bmp_menu_list_sBmpCursorPixels", "u8", MenuCursor()});
  t.push_back({"key_cursor_sKeyCursorPixels", "u8", WaitCursor()});
  {
    // The information bar: indicator characters off and on, two colours a
    // state, battery characters by icon and the successor's icon by level.
    t.push_back({"info_win_sWirelessTiles", "u16", U16s({64, 67})});
    t.push_back({"info_win_sWirelessColors", "u16", U16s({0x0000, 0x4210, 0x7C00, 0x03E0})});
    t.push_back({"info_win_sWifiTiles", "u16", U16s({96, 102})});
    t.push_back({"info_win_sWifiColors", "u16", U16s({0x0000, 0x4210, 0x001F, 0x7FFF})});
    t.push_back({"info_win_sSignalColors", "u16", U16s({0x2108, 0x4210, 0x7FE0, 0x7FFF})});
    t.push_back({"info_win_sBatteryColor", "u16", U16s({0x03FF})});
    t.push_back({"info_win_sBatteryChars", "u16", U16s({128, 130, 132, 134, 136, 138})});
    t.push_back({"info_win_sBatteryIconMap", "u8", Bytes{0, 1, 2, 3, 4, 5}});
  }
  {
    // The touch bar's built-in icons: sequences normal, inactive, pressed,
    // on; sound; key; press (0) or toggle (1). Kind 6 toggles.
    Bytes b;
    for (uint32_t k = 0; k < 7; k++) {
      Bytes r = U16s({4 * k, 4 * k + 1, 4 * k + 2, 4 * k + 3, 1356 + k, 0});
      for (uint32_t v : {k == 0 ? 0x0002u : 0u, k == 6 ? 1u : 0u}) Add32(r, v);
      b.insert(b.end(), r.begin(), r.end());
    }
    t.push_back({"touch_bar_sTouchBarIconKinds", "u16*6,u32*2", b});
  }
  // The two-choice menu: the flash (frame, palette), its buttons' touch
  // rectangles, the cursor's base per button and its corners' offsets.
  t.push_back({"two_choice_menu_sTwoChoiceFlash", "u16",
               U16s({0, 0, 1, 1, 3, 2, 5, 1, 7, 2, 9, 1, 11, 2, 13, 1, 15, 2, 17, 0})});
  t.push_back({"two_choice_menu_sTwoChoiceTouch", "u8", Bytes{40, 87, 8, 247, 88, 135, 8, 247, 255}});
  t.push_back({"two_choice_menu_sTwoChoiceCursorBase", "u8", Bytes{8, 40, 8, 88}});
  t.push_back({"two_choice_menu_sTwoChoiceCursorOffset", "u8", Bytes{0, 0, 232, 0, 0, 40, 232, 40}});
  // The frame list's flick thresholds: a decreasing set per drag frame count.
  {
    Bytes b;
    for (uint32_t count = 0; count < 6; count++)
      for (uint32_t level = 0; level < 6; level++) b.push_back((uint8_t)(48 - 8 * level + 4 * count));
    t.push_back({"frame_list_sFlickThresholds", "u8", b});
  }
  // The wipes' rectangles: start x1 y1 x2 y2, end, window, inside and
  // outside planes, cover at the end. A shrinking or growing window that
  // shows the picture (In kinds reveal it, Out kinds hide it) or the backdrop.
  const struct {
    const char *name;
    Bytes b;
  } rects[] = {{"wipe_rect_WipeFunc_ShrinkLeftOut_param", {0, 0, 255, 192, 0, 0, 0, 192, 0, 63, 32, 1}},
               {"wipe_rect_WipeFunc_GrowRightIn_param", {0, 0, 0, 192, 0, 0, 255, 192, 0, 63, 32, 0}},
               {"wipe_rect_WipeFunc_GrowRightOut_param", {0, 0, 0, 192, 0, 0, 255, 192, 0, 32, 63, 1}},
               {"wipe_rect_WipeFunc_ShrinkLeftIn_param", {0, 0, 255, 192, 0, 0, 0, 192, 0, 32, 63, 0}}};
  for (const auto &r : rects) t.push_back({r.name, "u8", r.b});
  // The line patterns: one range each, Out kinds cover at the end.
  for (const char *kind : {"LinesDownOut", "LinesDownIn", "LinesUpOut", "LinesUpIn"}) {
    Bytes b = Words({0});
    Add16(b, 1);
    Add16(b, std::string(kind).find("Out") != std::string::npos ? 1 : 0);
    t.push_back({std::string("wipe_line_WipeFunc_") + kind + "_pattern", "ptr,u16*2", b});
  }
  // The circles: radius 200 to 0 (Out) or 0 to 200 (In) about the screen's
  // centre, window 0 showing the picture inside.
  for (bool out : {true, false}) {
    Bytes b;
    for (uint16_t v : {out ? 200 : 0, out ? 0 : 200, 128, 96}) Add16(b, v);
    for (uint8_t v : {uint8_t(0), uint8_t(63), uint8_t(32), uint8_t(out ? 1 : 0)}) b.push_back(v);
    t.push_back({out ? "wipe_line_WipeFunc_CircleOut_param" : "wipe_line_WipeFunc_CircleIn_param", "s16*4,u8*4", b});
  }
  // The radar's special creatures: word 0x100 + n, bit 1 << n, species
  // 480 + n, form n % 2, third byte n.
  {
    Bytes b;
    for (uint32_t n = 0; n < 8; n++) {
      Add32(b, 0x100 + n);
      Add32(b, 1u << n);
      Add16(b, (uint16_t)(480 + n));
      b.push_back((uint8_t)(n % 2));
      b.push_back((uint8_t)n);
    }
    t.push_back({"somnar_world_sVoskel", "u32*2,u16,u8*2", b});
  }
  // The film studio's download slots: extra images 9 to 16.
  {
    Bytes b;
    for (uint32_t slot = 0; slot < 8; slot++) Add32(b, 9 + slot);
    t.push_back({"zuridovu_save_sSlotExtraBlocks", "u32", b});
  }
  // Countries: codes 1 to 130 may be chosen. Subdivided entry i is country
  // 21 + 5i (entry 0 country 1, entry 11 the home country 105), its region
  // names in file 400 + i, place data i; entries 1 to 15 have the order
  // lists, in their order, and as many regions as their list has codes
  // minus one; the others four regions and no list. List k holds k + 1,
  // k + 2, ...
  {
    static const struct {
      const char *name;
      uint32_t size;
    } kLists[] = {{"argentina_provinces_list", 24}, {"brazil_states_list", 27},   {"canada_provinces_list", 13},
                  {"china_provinces_list", 33},     {"germany_states_list", 16},  {"spain_communities_list", 17},
                  {"france_regions_list", 22},      {"uk_regions_list", 12},      {"india_states_list", 35},
                  {"italy_regions_list", 20},       {"japan_prefectures_list", 50}, {"norway_counties_list", 22},
                  {"poland_provinces_list", 16},    {"sweden_county_list", 21},   {"state_number_list", 51}};
    Bytes selectable, entries;
    for (uint32_t c = 1; c <= 130; c++) selectable.push_back((uint8_t)c);
    for (uint32_t i = 0; i < 19; i++) {
      const uint32_t length = i >= 1 && i <= 15 ? kLists[i - 1].size : 0;
      entries.push_back((uint8_t)(i == 0 ? 1 : i == 11 ? 105 : 21 + 5 * i));
      entries.push_back((uint8_t)i);
      Add16(entries, (uint16_t)(400 + i));
      for (int k = 0; k < 8; k++) entries.push_back(0);  // unused, then the program's pointer
      entries.push_back((uint8_t)length);
      entries.push_back((uint8_t)(length ? length - 1 : 4));
      for (int k = 0; k < 6; k++) entries.push_back(0);
    }
    t.push_back({"country_gSelectableCountries", "u8", selectable});
    t.push_back({"country_sSubdividedCountries", "u8*2,u16,u8*4,ptr,u8*8", entries});
    for (uint32_t k = 0; k < 15; k++) {
      Bytes list;
      for (uint32_t j = 0; j < kLists[k].size; j++) list.push_back((uint8_t)(k + 1 + j));
      t.push_back({std::string("country_") + kLists[k].name, "u8", list});
    }
  }
  // The script commands' tables: season trainers 1-8 with object codes
  // 201-208, soft-reset groups of bits 1, 2, 4 and 8; the parameters a
  // script may read (friendship, effort values, individual values, ...),
  // the individual values with their cap of 31, and seven forest places.
  t.push_back({"scrcmd_game_state_sSeasonTrainerObjCodes", "u16", U16s({201, 202, 203, 204, 205, 206, 207, 208})});
  t.push_back({"scrcmd_game_state_sSeasonTrainers", "u16", U16s({1, 2, 3, 4, 5, 6, 7, 8})});
  t.push_back({"scrcmd_game_state_sSystemUIFlags", "u32", Words({0x101, 2, 4, 8})});
  t.push_back({"scrcmd_voskel_stats_list", "u8",
               Bytes{9, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 70, 71, 72, 73, 74, 75, 110, 111}});
  t.push_back({"scrcmd_voskel_iv_set", "u16*2", U16s({70, 31, 71, 31, 72, 31, 73, 31, 74, 31, 75, 31})});
  t.push_back({"scrcmd_voskel_wf_location", "u16", U16s({121, 122, 123, 124, 125, 126, 127})});
  // The gift kinds 0-4 and the one-shot gifts 51-54 in slots 2-5.
  t.push_back({"scrcmd_gift_sGiftHandlers", "u32,ptr*5",
               Words({0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0})});
  t.push_back({"scrcmd_gift_sOneShotVZGifts", "u8*2", Bytes{51, 2, 52, 3, 53, 4, 54, 5}});
  // The shop camera's target offsets by facing: up, down, left, right.
  t.push_back({"scrcmd_shop_sCameraTargetOffsets", "fx32*3",
               Words({0, 0, 0xFFFF0000u, 0, 0, 0x10000, 0xFFFF0000u, 0, 0, 0x10000, 0, 0})});
  t.push_back({"scrcmd_item_ITEM_COLLECTOR_FILES", "u16", U16s({0, 1, 0, 1, 0, 1, 0, 1})});
  // The heap each cut-in kind needs: a page, except kind 116, which no heap
  // of the tests can hold.
  {
    Bytes heaps;
    for (uint32_t kind = 0; kind < 117; kind++) Add32(heaps, kind == 116 ? 0x7FFFFFFF : 0x1000);
    t.push_back({"field_effect_cutin_FIELD_EFFECT_HEAP_SIZE", "u32", heaps});
  }
  // The cut-in's two text textures and their palettes, 16 bytes a name.
  {
    Bytes names;
    for (const char *n : {"cutin_text0", "cutin_text0_pl", "cutin_text1", "cutin_text1_pl"})
      for (size_t i = 0; i < 16; i++) names.push_back(i < std::strlen(n) ? (uint8_t)n[i] : 0);
    t.push_back({"field_effect_cutin_sCutinTextNames", "u8", names});
  }
  // Script values 100 (twice: the first row wins) and 101, whose effect
  // number keeps only its low 8 bits; the other rows are empty.
  t.push_back({"scrcmd_fldeff_FIELD_EFFECT_SCRIPT_ENTRIES", "u16*2", U16s({100, 3, 100, 7, 101, 261, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})});
  // Face up, right, down, left: a clockwise quarter turn a step.
  t.push_back({"field_actor_task_sSpinDirAcmds", "u16", U16s({0, 3, 1, 2})});
  // One face command of one frame, then the end: north, south, west, east.
  t.push_back({"scrcmd_actor_motion_ACMD_QUEUE_TURN_N_8F", "u16", U16s({0, 1, 254, 0})});
  t.push_back({"scrcmd_actor_motion_ACMD_QUEUE_TURN_S_8F", "u16", U16s({1, 1, 254, 0})});
  t.push_back({"scrcmd_actor_motion_ACMD_QUEUE_TURN_W_8F", "u16", U16s({2, 1, 254, 0})});
  t.push_back({"scrcmd_actor_motion_ACMD_QUEUE_TURN_E_8F", "u16", U16s({3, 1, 254, 0})});
  t.push_back({"scrcmd_actor_motion_sTurnTriggerIds", "u16", U16s({0, 1, 2, 3})});
  // Curve animations 1 and 3 give the actor its movement back at the end.
  t.push_back({"field_actor_anm_FIELD_ACTOR_ANM_IS_ALLOW_MOVE_ON_END", "u8",
               Bytes{0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
  t.push_back({"field_actor_anm_sProcPriority", "u32", Words({5})});
  return t;
}

// The second processor driver's tables, which the host's driver reads from
// machine data: placed in the second program, copied by the fill.
std::string DriverTables(Bytes *arm7) {
  const Bytes b = romfix::SndDriverTableBytes(romfix::SndSyntheticTables());
  std::memcpy(arm7->data() + kDriverTablesAt, b.data(), b.size());
  struct Item {
    const char *symbol;
    uint32_t size;
  };
  static const Item kItems[] = {{"SNDi_DecibelSquareTable", 256}, {"SNDi_VolumeTable", 724}, {"SNDi_SinTable", 33},
                                {"SNDi_AttackTable", 19},         {"SNDi_ChannelAllocOrder", 16}, {"SNDi_RandomSeed", 4}};
  std::string map;
  uint32_t at = kDriverTablesAt;
  for (const Item &i : kItems) {
    char row[160];
    std::snprintf(row, sizeof row, "copy %s %u -2 0x%X\n", i.symbol, i.size, at);
    map += row;
    at += i.size;
  }
  if (at != kDriverTablesAt + b.size()) throw std::runtime_error("the driver tables' layout changed");
  return map;
}

// The SDK's sine table, 4096 pairs of sine and cosine with 12 fraction
// bits, in the main program: the affine layers' matrices read it.
std::string SinCosTable(Bytes *arm9) {
  for (uint32_t i = 0; i < 4096; i++) {
    double a = i * 2 * M_PI / 4096;
    int16_t v[2] = {(int16_t)std::trunc(std::sin(a) * 4096), (int16_t)std::trunc(std::cos(a) * 4096)};
    std::memcpy(arm9->data() + kSinCosAt + 4 * i, v, 4);
  }
  char row[96];
  std::snprintf(row, sizeof row, "copy FX_SinCosTable_ %u -1 0x%X\n", 4096u * 4, kSinCosAt);
  std::string rows = row;
  // The arctangent table: 129 angles for ratios 0-1 in 128ths.
  for (uint32_t i = 0; i <= 128; i++) {
    const int16_t v = (int16_t)std::lround(std::atan(i / 128.0) * 65536 / (2 * M_PI));
    std::memcpy(arm9->data() + kAtanAt + 2 * i, &v, 2);
  }
  std::snprintf(row, sizeof row, "copy FX_AtanIdxTable_ %u -1 0x%X\n", 129u * 2, kAtanAt);
  return rows + row;
}

// The sound middleware's decibel table, which it reads from machine data:
// placed in the main program, copied by the fill.
std::string MiddlewareTables(Bytes *arm9) {
  const romfix::SndTables t = romfix::SndSyntheticTables();
  for (size_t i = 0; i < t.decibel.size(); i++) {
    const uint16_t v = (uint16_t)t.decibel[i];
    (*arm9)[kMiddlewareAt + 2 * i] = (uint8_t)v;
    (*arm9)[kMiddlewareAt + 2 * i + 1] = (uint8_t)(v >> 8);
  }
  char row[80];
  std::snprintf(row, sizeof row, "copy SNDi_DecibelTable %u -1 0x%X\n", (unsigned)(2 * t.decibel.size()), kMiddlewareAt);
  return row;
}

// Evolution files, 7 entries of {method, parameter, target} per species:
// 1 evolves into 2 at level 20 (method 14) after a no-target method 15;
// 2 into 3 at level 10 or by item 80 (method 8); 64 into 65 at level 10;
// 3 into 4 in zone 196 (method 25) or when attack beats defence at 5;
// 29 into 30 with species 32 in the party, into 31 knowing move 33;
// 588 into 589 traded for 616; 32 into 33 traded, or holding item 7;
// 133 holding item 7 into 135 by day and 136 by night, else when friendly
// into 196 by day and 197 by night.
Bytes EvolutionArchive() {
  std::vector<Bytes> members(650, Bytes(42, 0));
  auto set = [&](uint32_t species, std::initializer_list<uint32_t> entries) {
    Bytes b = U16s(entries);
    b.resize(42, 0);
    members[species] = b;
  };
  set(1, {15, 0, 3, 14, 20, 2});
  set(2, {4, 10, 3, 8, 80, 29});
  set(64, {4, 10, 65});
  set(3, {25, 0, 4, 9, 5, 5});
  set(29, {22, 32, 30, 21, 33, 31});
  set(588, {7, 0, 589});
  set(32, {6, 7, 34, 5, 0, 33});
  set(133, {19, 7, 135, 20, 7, 136, 2, 0, 196, 3, 0, 197});
  return romfix::Varc(members);
}

// The icons (archive 7) and creature pictures (archive 4): one byte per
// member, the female variants empty but for species 29's (icon 67;
// pictures 581 and 583, backs 590 and 592).
Bytes IconArchive() {
  std::vector<Bytes> members(1500, Bytes{1});
  for (uint32_t i = 9; i < members.size(); i += 2) members[i].clear();
  members[67] = Bytes{2};
  return romfix::Varc(members);
}
Bytes PictureArchive() {
  std::vector<Bytes> members(700, Bytes{1});
  for (uint32_t base = 0; base + 20 <= members.size(); base += 20)
    for (uint32_t f : {1u, 3u, 10u, 12u})
      if (base != 580) members[base + f].clear();
  return romfix::Varc(members);
}

// The calendar (archive 96): zone 40's weather from byte 0 and zone 41's
// from byte 366 of member 0, a byte a day (1 + day % 7 and 10 + day % 5);
// member 1 lists them after its two leading bytes, the other 22 entries
// naming no zone.
Bytes CalendarArchive() {
  Bytes weather;
  for (uint32_t d = 0; d < 366; d++) weather.push_back((uint8_t)(1 + d % 7));
  for (uint32_t d = 0; d < 366; d++) weather.push_back((uint8_t)(10 + d % 5));
  Bytes zones{0, 0};
  for (uint32_t z : {40u, 0u, 41u, 366u}) Add16(zones, (uint16_t)z);
  for (uint32_t i = 2; i < 24; i++) Add32(zones, 0x0000FFFFu);
  return romfix::Varc({weather, zones});
}

// The area data file (archive 13, a flat array of 409 records): record i
// has props i, textures 1000 + i, animations i % 200 (record 5: 255 and
// 254), outdoors for odd i, lights i % 7, edges i % 5, actor colours i % 3.
Bytes AreaDataFile() {
  Bytes b;
  for (uint32_t i = 0; i < 409; i++) {
    Bytes r = U16s({i, 1000 + i});
    r.push_back(i == 5 ? 255 : (uint8_t)(i % 200));
    r.push_back(i == 5 ? 254 : (uint8_t)(i % 200));
    for (uint32_t v : {i % 2, i % 7, i % 5, i % 3}) r.push_back((uint8_t)v);
    b.insert(b.end(), r.begin(), r.end());
  }
  return b;
}

// A light table: entries ending at the given minutes after the light
// change at midnight (every change index 4), colour k of entry e being base + 10e + k
// and further colour k base + 10e + 5 + k, each direction (0, -2048, 0).
Bytes LightTable(uint32_t base, std::initializer_list<int32_t> ends) {
  Bytes b;
  uint32_t e = 0;
  for (int32_t minutes : ends) {
    Bytes entry = U16s({4, (uint32_t)(uint16_t)(int16_t)minutes, 0, 0});
    for (uint32_t k = 0; k < 4; k++) Add16(entry, base + 10 * e + k);
    for (uint32_t k = 0; k < 4; k++) {
      Bytes d = U16s({0, (uint32_t)(uint16_t)(int16_t)-2048, 0});
      entry.insert(entry.end(), d.begin(), d.end());
    }
    for (uint32_t k = 0; k < 4; k++) Add16(entry, base + 10 * e + 5 + k);
    entry.resize(52, 0);
    b.insert(b.end(), entry.begin(), entry.end());
    e++;
  }
  return b;
}

// Light tables by area (archive 60: lights id m, entries ending at 14:00,
// 19:00 and midnight when the light changes at midnight; m = 1 ends at
// 10:00 and 20:00), by weather (61: member 20 + w) and static (81: 3 and
// 9). Member 1 of 81 is the zone data's static light list: zone 3 uses 9.
std::vector<romfix::File> LightArchives() {
  std::vector<Bytes> area, weather(40, Bytes{}), fixed(10, Bytes{});
  for (uint32_t m = 0; m < 7; m++)
    area.push_back(m == 1 ? LightTable(100, {-840, -240}) : LightTable(100 * m, {-600, -300, 0}));
  for (uint32_t w = 0; w < 15; w++) weather[20 + w] = LightTable(6000 + 100 * w, {0});
  fixed[3] = LightTable(8000, {0});
  fixed[9] = fixed[3];
  fixed[1] = U16s({3, 9});
  return {{ArchivePath(60), romfix::Varc(area)}, {ArchivePath(61), romfix::Varc(weather)},
          {ArchivePath(81), romfix::Varc(fixed)}};
}

// The field creature table (archive 208): species 25 either sex, 29 female
// and male apart, 3's form 1; the object-code records (archive 47): code
// 4100's record is a huge billboard, code 300's a small one, code 360's
// collision box one cell; and the billboard resources.
std::vector<romfix::File> FieldCreatureArchives() {
  Bytes table = U16s({25, 2, 0, 4100, 29, 1, 0, 4101, 29, 0, 0, 8195, 3, 2, 1, 300});
  Bytes records(4 + 1008 * 28, 0);
  records[4 + 381 * 28 + 7] = 2;
  records[4 + 300 * 28 + 7] = 1;
  records[4 + 360 * 28 + 11] = 1;  // code 360 takes one cell
  records[4 + 360 * 28 + 12] = 1;
  // The billboard resources (archive 48): member 0, the one every record
  // names, a 32 x 32 sixteen-colour texture with its palette.
  g3dfix::TexData tex;
  tex.images.assign(512, 0x11);
  tex.palettes.assign(32, 0x22);
  tex.paletteNames = {{"p", 0, 0}};
  return {{ArchivePath(208), romfix::Varc({table})},
          {ArchivePath(47), romfix::Varc({records})},
          {ArchivePath(48), romfix::Varc({g3dfix::Btx0({{"t", 0, 0}}, tex)})}};
}

// The interactive sound archives. Music 1001 and 1009 use the road part,
// 1002 the city, 1003 the 3D sources, 1004 the dungeon, 1005 and 1007 the
// switch sets, 1006 the zone part; 1008 is listed with part 0.
std::vector<romfix::File> IssArchives() {
  Bytes info{8};
  for (auto [bgm, part] : {std::pair{1001, 2}, {1002, 3}, {1003, 4}, {1004, 5}, {1005, 7}, {1006, 8}, {1007, 7},
                           {1009, 2}}) {
    Add16(info, (uint16_t)bgm);
    info.push_back((uint8_t)part);
  }
  // City units: zone 10 about (0, 0, 0), zone 11 about (100, 0, 0); key
  // distances farthest first, the nearest 2 so that the very centre lies
  // below every key.
  auto city = [](uint16_t zone, int32_t x) {
    Bytes b;
    Add16(b, zone);
    Add16(b, 0);
    Add32(b, (uint32_t)x), Add32(b, 0), Add32(b, 0);
    for (uint8_t v : {0, 20, 50, 80, 110, 127}) b.push_back(v);
    for (int axis = 0; axis < 3; axis++)
      for (uint8_t d : {40, 32, 24, 16, 8, 2}) b.push_back(d);
    return b;
  };
  // Zone descriptions: zone, tracks on, tracks off, fade frames.
  auto zone = [](uint16_t z, uint16_t on, uint16_t off, uint16_t frames) {
    Bytes b;
    for (uint16_t v : {z, on, off, frames}) Add16(b, v);
    return b;
  };
  // Dungeon entries: zone, pitch and tempo by season.
  auto dungeon = [](uint16_t z, std::initializer_list<int16_t> pitch, std::initializer_list<uint16_t> tempo) {
    Bytes b;
    Add16(b, z);
    Add16(b, 0);
    for (int16_t v : pitch) Add16(b, (uint16_t)v);
    for (uint16_t v : tempo) Add16(b, v);
    while (b.size() < 28) Add16(b, 0);
    return b;
  };
  // Switch sets: music, nine track masks, the fade length, the zones.
  auto set = [](uint32_t bgm, uint16_t fade, std::initializer_list<uint16_t> zones) {
    Bytes b;
    Add32(b, bgm);
    for (uint32_t i = 0; i < 9; i++) Add16(b, (uint16_t)(1u << i));
    Add16(b, fade);
    b.push_back((uint8_t)zones.size());
    for (uint16_t z : zones) Add16(b, z);
    return b;
  };
  Bytes sound3d = Words({1003});
  Add16(sound3d, 0x00F0);
  Add16(sound3d, 0);
  return {{ArchivePath(86), romfix::Varc({info})},
          {ArchivePath(133), romfix::Varc({city(10, 0), city(11, 100)})},
          {ArchivePath(136), romfix::Varc({zone(20, 0x00FF, 0xFF00, 4), zone(21, 0x0F0F, 0xF0F0, 4),
                                           zone(22, 0x00FF, 0xFF00, 8)})},
          {ArchivePath(146), romfix::Varc({dungeon(30, {0, 64, -64, 128}, {256, 240, 272, 200}),
                                           dungeon(31, {8, 16, 24, 32}, {250, 260, 270, 280})})},
          {ArchivePath(147), romfix::Varc({set(1005, 10, {40, 41}), set(1007, 0, {42})})},
          {ArchivePath(182), romfix::Varc({sound3d})}};
}

// The creature data's archives: personal data (16 and 302), growth tables,
// level-up lists, evolutions and moves.
std::vector<romfix::File> CreatureArchives() {
  return {{ArchivePath(16), PersonalArchive(0)}, {ArchivePath(302), PersonalArchive(1)},
          {ArchivePath(17), GrowthArchive()},    {ArchivePath(18), LearnsetArchive()},
          {ArchivePath(19), EvolutionArchive()},
          {ArchivePath(7), IconArchive()},
          {ArchivePath(13), AreaDataFile()},
          {ArchivePath(4), PictureArchive()},
          {ArchivePath(21), MoveArchive()},      {ArchivePath(24), ItemArchive()}};
}

// Archive 0: a few members, so the game's folder has a file tree.
Bytes ArchiveZero(uint32_t seed) { return romfix::Varc({romfix::Noise(seed, 64), {}, romfix::Noise(seed + 1, 100)}); }

bool WriteText(const fs::path &p, const std::string &text) {
  return romfix::WriteFile(p.string(), Bytes(text.begin(), text.end()));
}

// The extracted tree, header.bin and the image into a game folder.
void WriteFolder(const fs::path &dir, const romfix::Image &img, const std::string &romName) {
  fs::create_directories(dir);
  for (const auto &[path, data] : img.files) {
    fs::path p = dir / path;
    fs::create_directories(p.parent_path());
    if (!romfix::WriteFile(p.string(), data)) throw std::runtime_error("can't write " + p.string());
  }
  if (!romfix::WriteFile((dir / "header.bin").string(), img.headerBin) ||
      !romfix::WriteFile((dir / romName).string(), img.rom))
    throw std::runtime_error("can't write into " + dir.string());
}

void Build(const fs::path &out) {
  for (const Edition &e : kEditions) {
    romfix::Spec s;
    s.title = e.title;
    s.code = e.code;
    s.seed = e.seed;
    s.arm9 = romfix::Noise(e.seed, kMainSize);
    s.arm9Load = kMainLoad;
    s.arm7 = romfix::Noise(e.seed + 1, kSubSize);
    std::string map = std::string("# Engine M2's kit: the ROM tables of ") + e.code + "\ngame " + e.code + "\n";
    map += DriverTables(&s.arm7);
    map += MiddlewareTables(&s.arm9);
    map += SinCosTable(&s.arm9);
    uint32_t at = kTablesAt;
    for (const Table &t : TablesOf(e)) {
      if (at < kMoreTablesAt && at + t.bytes.size() > kMiddlewareAt) at = kMoreTablesAt;
      if (at + t.bytes.size() > kMainSize) throw std::runtime_error("the tables don't fit the main program");
      std::memcpy(s.arm9.data() + at, t.bytes.data(), t.bytes.size());
      char row[200];
      std::snprintf(row, sizeof row, "row %s -1 0x%08X 0x%08X %s\n", t.name.c_str(), kMainLoad + at,
                    kMainLoad + at + (uint32_t)t.bytes.size(), t.layout.c_str());
      map += row;
      at = (at + (uint32_t)t.bytes.size() + 15) & ~15u;
    }
    for (uint32_t id = 0; id < kOverlays; id++) s.overlays.push_back(OverlayOf(id, e.seed + 0x100));
    s.files = {{ArchivePath(0), ArchiveZero(e.seed + 2)},
               {ArchivePath(kMessageArchive), MessageArchive()},
               {ArchivePath(kFontArchive), romfix::Varc({KitFont()})},
               {ArchivePath(3), ScriptMessageArchive()},
               {ArchivePath(106), RegulationArchive()},
               {ArchivePath(96), CalendarArchive()},
               {kSndArcPath, SoundArchive()},
               {ArchivePath(191), CryParamArchive()}};
    for (auto &f : CreatureArchives()) s.files.push_back(f);
    for (auto &f : TrainerArchives()) s.files.push_back(f);
    for (auto &f : IssArchives()) s.files.push_back(f);
    for (auto &f : LightArchives()) s.files.push_back(f);
    for (auto &f : FieldCreatureArchives()) s.files.push_back(f);
    for (auto &f : ZoneArchives()) s.files.push_back(f);
    for (auto &f : MapMatrixArchives()) s.files.push_back(f);
    for (auto &f : MapBlockArchives()) s.files.push_back(f);
    for (auto &f : CameraArchives()) s.files.push_back(f);
    s.files.push_back({ArchivePath(127), EncounterArchive()});
    s.files.push_back({ArchivePath(163), TradeArchive()});
    s.files.push_back({ArchivePath(78), romfix::Varc({LzLiterals(RailZoneFile()), Bytes()})});
    s.files.push_back({ArchivePath(205), ItemCollectorArchive()});
    s.files.push_back({ArchivePath(15), EdgeColorArchive()});
    // What a continued game's field reads besides: an empty festival mission
    // table, 24 empty actor model caches, one plain material colour preset
    // and a map texture archive without the area's set.
    s.files.push_back({ArchivePath(289), romfix::Varc({Bytes()})});
    s.files.push_back({ArchivePath(269), FilmDataArchive()});
    s.files.push_back({ArchivePath(272), CastArchive()});
    // The terrain animations' two archives, without animations: a map
    // loads with its terrain still.
    s.files.push_back({ArchivePath(66), romfix::Varc(std::vector<Bytes>(8))});
    s.files.push_back({ArchivePath(67), romfix::Varc(std::vector<Bytes>(8))});
    // The season banner's pictures (archive 150): palette, characters and
    // screen for each of the four seasons, all plain.
    {
      std::vector<Bytes> banner;
      for (int season = 0; season < 4; season++) {
        banner.push_back(romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(16, 0))}));
        banner.push_back(romfix::G2dFile({romfix::G2dChar(1, 1, 3, Bytes(32, 0))}));
        banner.push_back(romfix::G2dFile({romfix::G2dScrn(256, 192, 0, std::vector<uint16_t>(32 * 24, 0))}));
      }
      s.files.push_back({ArchivePath(150), romfix::Varc(banner)});
    }
    s.files.push_back({ArchivePath(57), romfix::Varc(std::vector<Bytes>(24))});
    s.files.push_back({ArchivePath(173), romfix::Varc({Bytes(36, 0)})});
    s.files.push_back({ArchivePath(14), romfix::Varc({Bytes()})});
    s.files.push_back({ArchivePath(235), MedalArchive()});
    s.files.push_back({ArchivePath(273), GroveArchive()});
    s.files.push_back({ArchivePath(241), LensFlareArchive()});
    // The forest creatures' levels by species (archive 223): 20, species 4 at 15.
    {
      Bytes levels(700, 20);
      levels[4] = 15;
      s.files.push_back({ArchivePath(223), romfix::Varc({LzLiterals(levels)})});
    }
    romfix::Image img = romfix::Build(s);
    std::string code = e.code;
    if (!romfix::WriteFile((out / (code + ".vhx")).string(), img.rom) || !WriteText(out / (code + ".map"), map))
      throw std::runtime_error("can't write into " + out.string());
    WriteFolder(out / "game" / code, img, code + ".vhx");
    if (!romfix::WriteFile((out / (code + "-saved.bin")).string(), SavedNewGame(code == "KXCO" ? 23 : 22)))
      throw std::runtime_error("can't write the saved game");
    WriteFolder(out / "root" / e.folder, img, std::string(e.folder) + ".vhx");
  }
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: m2kit OUT-DIR\n");
    return 1;
  }
  try {
    fs::create_directories(argv[1]);
    Build(argv[1]);
  } catch (const std::exception &e) {
    std::fprintf(stderr, "m2kit: %s\n", e.what());
    return 1;
  }
  return 0;
}
