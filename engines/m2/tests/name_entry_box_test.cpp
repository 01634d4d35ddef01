// The name entry's name box and word checks: editing against the length
// limit, composing with the word tables, cycling through the conversion
// groups, the questions on OK, drawing, and the word lists' refusals and
// digit rule, with the input data and lists short of what they claim.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kit_name_entry.h"
#include "m2_test.h"
#include "m2_text.h"
#include "romfix/romfix.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/font.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/name_entry_box.h"
#include "m2/name_entry_prof_word.h"
#include "m2/name_input_data.h"
#include "m2/print_queue.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"

namespace name_entry_box_test {

using m2test::M2Test;
using namespace QZ_NS;

constexpr u16 EOM = 0xFFFF;

// Widens each character as it is, so it suits plain ASCII; kana are given by their codes instead.
std::vector<u16> Text(const std::string &s) {
  std::vector<u16> t(s.begin(), s.end());
  t.push_back(EOM);
  return t;
}

// The flags and pointers tell TearDown what was made. A test that frees its box itself must clear
// open_, or the box would be freed twice.
class NameEntryBox : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
    UseKitArchive("a/0/2/3");
    UseKitArchive("a/1/2/0");
    UseKitArchive("a/2/1/6");
    Archives();
  }
  void TearDown() override {
    // Things go in the reverse order of DrawnBox: the box first, since it was handed the queue and
    // the font, and the window allocator and backgrounds last, since its window lies on them.
    if (open_) NameBox_Free(&box_);
    if (queue_) PrintQueue_Free(queue_);
    if (font_) QJL_FontFree(font_);
    if (layer_) {
      BmpWin_FreeAllocator();
      QJL_BGSysFree();
    }
    M2Test::TearDown();
  }
  // The font, the input data and the lists from the case's folder; every
  // other archive is missing.
  static void Archives() {
    static const char *paths[PROF_WORD_ARC + 1];
    // The index is the archive's number. Each entry gets a path first, so none stays null, and the
    // three archives in use then replace theirs.
    for (u32 i = 0; i <= PROF_WORD_ARC; i++) paths[i] = "a/0/0/0";
    paths[23] = "a/0/2/3";
    paths[NAME_INPUT_ARC] = "a/1/2/0";
    paths[PROF_WORD_ARC] = "a/2/1/6";
    QJL_ArcSysInit(paths, PROF_WORD_ARC + 1);
  }
  // A box without a screen or markers: the editing alone.
  NameBox &Box(u16 maximum, const std::string &initial = "") {
    // One box serves case after case, so it is zeroed to keep nothing of the last one.
    std::memset(&box_, 0, sizeof box_);
    const std::vector<u16> t = Text(initial);
    // The text dies when this returns; the tests read the name from the box's own array.
    NameBox_Init(&box_, t.data(), maximum, nullptr, nullptr, nullptr, 0);
    open_ = true;
    return box_;
  }
  // A box drawn into a window of text layer 0.
  NameBox &DrawnBox(u16 maximum) {
    m2test::TextLayerZero();
    layer_ = true;
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    font_ = QJL_FontCreate(23, 0, FONT_CACHED, FALSE, 0);
    queue_ = PrintQueue_CreateDefault(0);
    std::memset(&box_, 0, sizeof box_);
    // The null text means no initial name. The font and queue must exist by now, as the box is
    // handed both.
    NameBox_Init(&box_, nullptr, maximum, font_, queue_, nullptr, 0);
    open_ = true;
    return box_;
  }
  // The terminator is left out, so tests that care about it look at name[length] themselves.
  static std::vector<u16> Name(const NameBox &b) { return std::vector<u16>(b.name, b.name + b.length); }
  static std::vector<u16> Pending(const NameBox &b) {
    return std::vector<u16>(b.compose, b.compose + b.composeLength);
  }
  NameBox box_{};
  bool open_ = false, layer_ = false;
  QJL_Font *font_ = nullptr;
  PrintQueue *queue_ = nullptr;
};

TEST_F(NameEntryBox, AddsUpToTheMaximumAndDeletesBackToEmpty) {
  NameBox &b = Box(3);
  EXPECT_FALSE(NameBox_DeleteChar(&b));
  for (char c : std::string("ABC")) EXPECT_TRUE(NameBox_AddChar(&b, (u16)c));
  EXPECT_TRUE(NameBox_IsFull(&b));
  EXPECT_FALSE(NameBox_AddChar(&b, 'D'));
  EXPECT_EQ(Name(b), std::vector<u16>({'A', 'B', 'C'}));
  // The terminator comes after the last allowed character, so a name needs room for one more than
  // its maximum.
  EXPECT_EQ(b.name[3], EOM);
  for (int i = 0; i < 3; i++) EXPECT_TRUE(NameBox_DeleteChar(&b));
  EXPECT_FALSE(NameBox_DeleteChar(&b));
  EXPECT_EQ(NameBox_GetLength(&b), 0);
  // Setting a text stops at the first refusal.
  NameBox_SetString(&b, Text("WXYZ").data());
  // The box was emptied above, so W, X and Y fill its three places and Z is refused.
  EXPECT_EQ(Name(b), std::vector<u16>({'W', 'X', 'Y'}));
  QJL_StrBuf *s = QJL_StrBufCreate(16, 0);
  NameBox_GetString(&b, s);
  EXPECT_EQ(QJL_StrBufGetCharCount(s), 3u);
  QJL_StrBufFree(s);
  NameBox_Clear(&b);
  EXPECT_EQ(NameBox_GetLength(&b), 0);
}

TEST_F(NameEntryBox, InitialNameAndMaximumAreBounded) {
  // The kept maximum is at most 10, whatever is asked for: 40 becomes 10, and twelve letters are
  // cut to the first ten.
  const struct {
    u16 maximum;
    std::string initial;
    u16 length, kept;
  } cases[] = {{5, "HELLOWORLD", 5, 5}, {5, "", 0, 5}, {10, "ABCDEFGHIJKL", 10, 10}, {40, "ABCDEFGHIJKL", 10, 10}};
  for (const auto &c : cases) {
    NameBox &b = Box(c.maximum, c.initial);
    EXPECT_EQ(b.length, c.length) << c.maximum;
    EXPECT_EQ(b.maximum, c.kept) << c.maximum;
    EXPECT_EQ(b.name[b.length], EOM);
    // Only short names are centred: a maximum of 5 is below 9, one of 10 is not.
    EXPECT_EQ(b.centred, c.kept < 9);
    NameBox_Free(&b);
    open_ = false;
  }
}

TEST_F(NameEntryBox, ComposesTheLongestMatchingTail) {
  // Page 0 gives hiragana and page 1 katakana. A tail is tried whole before it is shortened: on
  // page 1 "XA" matches as it stands and gives 0x30A1, while on page 0 only "A" matches, so X goes
  // into the name as typed, followed by 0x3042.
  const struct {
    std::string typed;
    u32 page;
    std::vector<u16> name, pending;
  } cases[] = {
      {"KA", 0, {0x304B}, {}},
      {"KA", 1, {0x30AB}, {}},
      {"A", 0, {0x3042}, {}},
      // A doubled consonant: the small kana, and the second stays pending.
      {"KK", 0, {0x3063}, {'K'}},
      {"KKA", 0, {0x3063, 0x304B}, {}},
      // "XA" has no first-page result: the search goes on to "A".
      {"XA", 0, {'X', 0x3042}, {}},
      {"XA", 1, {0x30A1}, {}},
      {"Q", 0, {}, {'Q'}},
  };
  for (const auto &c : cases) {
    NameBox &b = Box(10);
    // True means that the key was taken, not that anything was composed: Q matches nothing and is
    // only left pending.
    for (char ch : c.typed) EXPECT_TRUE(NameBox_AddComposeChar(&b, (u16)ch, c.page));
    EXPECT_EQ(Name(b), c.name) << c.typed << " page " << c.page;
    EXPECT_EQ(Pending(b), c.pending) << c.typed << " page " << c.page;
    NameBox_Free(&b);
    open_ = false;
  }
}

TEST_F(NameEntryBox, CompositionKeepsToItsRoomAndTheNamesMaximum) {
  NameBox &b = Box(2);
  // Three characters may be pending although the name takes two, as the composition has room of
  // its own; the fourth is refused.
  for (char ch : std::string("QRS")) EXPECT_TRUE(NameBox_AddComposeChar(&b, (u16)ch, 0));
  EXPECT_FALSE(NameBox_AddComposeChar(&b, 'T', 0));
  // Deleting takes the pending characters first.
  EXPECT_TRUE(NameBox_DeleteChar(&b));
  EXPECT_EQ(Pending(b), std::vector<u16>({'Q', 'R'}));
  // Committing drops what passes the maximum.
  NameBox_AddComposeChar(&b, 'S', 0);
  NameBox_CommitCompose(&b);
  // Q, R and S were pending again, and the name had two free places, so S is lost and the
  // composition is emptied all the same.
  EXPECT_EQ(Name(b), std::vector<u16>({'Q', 'R'}));
  EXPECT_EQ(NameBox_GetComposeLength(&b), 0);
  // With the name full a key is refused even though nothing is pending.
  EXPECT_FALSE(NameBox_AddComposeChar(&b, 'A', 0));
  // A composition at the limit can't write past the name's room.
  NameBox &c = Box(1);
  NameBox_AddComposeChar(&c, 'X', 0);
  NameBox_AddComposeChar(&c, 'A', 0);
  // X and the kana from A would make two characters; X takes the only place and the kana is
  // dropped.
  EXPECT_EQ(Name(c), std::vector<u16>({'X'}));
  EXPECT_EQ(c.name[1], EOM);
}

TEST_F(NameEntryBox, ModifierTablesReplaceTheLastCharacter) {
  // A table changes only the characters it lists: 0x306F becomes 0x3071 by table 1 but stays as it
  // is under table 0.
  const struct {
    u16 last;
    u32 table;
    bool changed;
    u16 after;
  } cases[] = {{0x304B, 0, true, 0x304C}, {0x306F, 1, true, 0x3071}, {0x306F, 0, false, 0x306F},
               {0x3042, 0, false, 0x3042}, {0x304B, 2, false, 0x304B}};
  for (const auto &c : cases) {
    NameBox &b = Box(5);
    EXPECT_FALSE(NameBox_Compose(&b, c.table));
    // The Z in front shows that nothing before the last character is touched.
    NameBox_AddChar(&b, 'Z');
    NameBox_AddChar(&b, c.last);
    EXPECT_EQ(NameBox_Compose(&b, c.table), c.changed) << std::hex << c.last;
    EXPECT_EQ(Name(b), std::vector<u16>({'Z', c.after})) << std::hex << c.last;
    NameBox_Free(&b);
    open_ = false;
  }
  // The name's own character is replaced while a composition is pending.
  NameBox &b = Box(5);
  NameBox_AddChar(&b, 0x304B);
  NameBox_AddComposeChar(&b, 'Q', 0);
  EXPECT_TRUE(NameBox_Compose(&b, 0));
  EXPECT_EQ(Name(b), std::vector<u16>({0x304C}));
  EXPECT_EQ(Pending(b), std::vector<u16>({'Q'}));
}

TEST_F(NameEntryBox, CyclesTheLastCharacterThroughItsGroup) {
  // True means that the character has a group, not that it differs afterwards: 0x3093 is followed
  // by itself and still counts. Z and 0x3000 have no group here and stay.
  const struct {
    u16 last;
    bool changed;
    u16 after;
  } cases[] = {{0x3084, true, 0x3083}, {0x3083, true, 0x3084}, {0x3064, true, 0x3063}, {0x3063, true, 0x3064},
               {'a', true, 'A'},       {0x3093, true, 0x3093}, {'Z', false, 'Z'},       {0x3000, false, 0x3000}};
  for (const auto &c : cases) {
    NameBox &b = Box(5);
    EXPECT_FALSE(NameBox_CycleLast(&b));
    NameBox_AddChar(&b, c.last);
    EXPECT_EQ(NameBox_CycleLast(&b), c.changed) << std::hex << c.last;
    EXPECT_EQ(b.name[0], c.after) << std::hex << c.last;
    NameBox_Free(&b);
    open_ = false;
  }
}

TEST_F(NameEntryBox, AnswersTheQuestionsOnOk) {
  // An empty name passes the ID check but has no visible character. Other names need ten
  // characters in these cases: nine are too few, and a 1 or a space among ten is refused, while
  // small letters are accepted.
  const struct {
    std::string name;
    bool visible, id;
  } cases[] = {{"", false, true},           {"   ", false, false},       {" A", true, false},
               {"23456789AB", true, true},  {"abcdefghjk", true, true}, {"23456789A", true, false},
               {"23456789A1", true, false}, {"2345678 9A", true, false}};
  for (const auto &c : cases) {
    NameBox &b = Box(10, c.name);
    EXPECT_EQ(NameBox_HasVisibleChar(&b), c.visible) << '"' << c.name << '"';
    EXPECT_EQ(NameBox_IsValidGameSyncId(&b), c.id) << '"' << c.name << '"';
    NameBox_Free(&b);
    open_ = false;
  }
  QJL_StrBuf *s = QJL_StrBufCreate(16, 0);
  QJL_StrBufLoadString(s, Text("abcdefghijklmn").data());
  NameEntry_UpperCaseName(s);
  // Fourteen letters go in and the first ten remain, so the last one is J.
  EXPECT_EQ(QJL_StrBufGetCharCount(s), 10u);
  EXPECT_EQ(QJL_StrBufGetStringPtr(s)[0], 'A');
  EXPECT_EQ(QJL_StrBufGetStringPtr(s)[9], 'J');
  QJL_StrBufFree(s);
}

// Non-zero pixels of the box's window.
u32 Ink(const NameBox &b) {
  // Needs a box with a window, so only one from DrawnBox. The tests compare counts rather than
  // exact pixels, which keeps them free of the font's glyph shapes.
  const QJL_Bitmap *bm = BmpWin_GetBitmap(b.window);
  u32 n = 0;
  for (u32 y = 0; y < QJL_BitmapGetHeight(bm); y++)
    for (u32 x = 0; x < QJL_BitmapGetWidth(bm); x++) n += m2test::Pixel(bm, x, y) != 0;
  return n;
}

TEST_F(NameEntryBox, DrawsWhenChangedAndFinishesWithTheQueue) {
  NameBox &b = DrawnBox(7);
  ASSERT_NE(b.window, nullptr);
  // With nothing to draw the box is finished at its first update, without a turn of the queue.
  EXPECT_TRUE(NameBox_Update(&b));
  EXPECT_EQ(Ink(b), 0u);
  NameBox_AddChar(&b, 'A');
  NameBox_AddComposeChar(&b, 'Q', 0);
  // Both loops below share this count, so a print that never ends stops the test's waiting after
  // some sixty turns in all.
  u32 frames = 0;
  while (!NameBox_Update(&b) && frames++ < 60) PrintQueue_Main(queue_);
  EXPECT_TRUE(NameBox_IsPrintDone(&b));
  EXPECT_FALSE(b.dirty);
  const u32 two = Ink(b);
  EXPECT_GT(two, 0u);
  // The pending Q goes first and A remains, so the ink must shrink but need not vanish.
  NameBox_DeleteChar(&b);
  while (!NameBox_Update(&b) && frames++ < 60) PrintQueue_Main(queue_);
  EXPECT_LT(Ink(b), two);
  NameBox_Clear(&b);
  // Wiping the window does not wait for the queue: one update is enough.
  EXPECT_TRUE(NameBox_Update(&b));
  EXPECT_EQ(Ink(b), 0u);
}

// ---------------------------------------------------------------- word checks

std::vector<u16> Block(const std::vector<u16> &chars) {
  // The text must be shorter than PROF_WORD_CHARS, as the terminator follows it inside the block;
  // the rest stays zero.
  std::vector<u16> b(PROF_WORD_CHARS, 0);
  for (size_t i = 0; i < chars.size(); i++) b[i] = chars[i];
  b[chars.size()] = EOM;
  return b;
}

std::vector<u16> Wide(const std::string &s, u16 base) {
  std::vector<u16> t;
  // The base is the code of the wanted alphabet's A, and the input must be capitals: with 0xFF21,
  // B becomes 0xFF22.
  for (char c : s) t.push_back((u16)(base + (c - 'A')));
  return t;
}

TEST_F(NameEntryBox, RefusesListedWordsInEveryFoldedForm) {
  // Case, full width and the two kana sets are folded before comparing; 0x30EF is 0x308F plus
  // 0x60. The match is of the whole name, so one letter more or less than a listed word passes.
  const struct {
    std::vector<u16> name;
    bool listed;
  } cases[] = {
      {m2kit::NameText("BADWORD"), true},
      {m2kit::NameText("badword"), true},
      {m2kit::NameText("BaDwOrD"), true},
      {Wide("BADWORD", 0xFF21), true},
      {Wide("BADWORD", 0xFF41), true},
      {m2kit::NameText("rotten"), true},
      {{0x308F, 0x308B}, true},  // as listed
      {{0x30EF, 0x30EB}, true},  // its katakana
      {m2kit::NameText("NASTY"), true},
      {m2kit::NameText("GRIME"), true},  // before a cut-off entry
      {m2kit::NameText("BADWORDS"), false},
      {m2kit::NameText("BADWOR"), false},
      {m2kit::NameText("GOOD"), false},
      {{}, false},
  };
  ProfWord *set = ProfWord_LoadLists(0);
  EXPECT_EQ(set->lengths[1], 0u);
  // Ten bytes are left after the last whole entry, so this list ends in the middle of a word;
  // GRIME, which comes before it, must still be found.
  EXPECT_EQ(set->lengths[2] % PROF_WORD_ENTRY_BYTES, 10u);
  // Measured with the set already loaded, so any difference at the end comes from the checks.
  const u32 before = QJL_HeapGetFreeSize(0);
  for (const auto &c : cases) {
    const std::vector<u16> text = Block(c.name);
    EXPECT_EQ(ProfWord_Check(set, text.data(), 0), c.listed) << c.name.size();
    // Without a set the check loads the lists itself, and must give the same answer.
    EXPECT_EQ(ProfWord_Check(nullptr, text.data(), 0), c.listed) << c.name.size();
  }
  EXPECT_EQ(QJL_HeapGetFreeSize(0), before);  // the lists loaded per check are freed
  ProfWord_FreeLists(set);
  // The name box itself as the text, shorter than a block.
  NameBox &b = Box(10, "badword");
  // The reading has to end at the terminator, since the box's name has no full block behind it.
  EXPECT_TRUE(ProfWord_Check(nullptr, b.name, 0));
}

TEST_F(NameEntryBox, RefusesFiveDigitsAnywhere) {
  const u16 w1 = 0xFF11;
  // Digits are counted over the whole name, not in a run, and both widths count together: three
  // wide ones, a plain 3 and one more wide after X make five. The slash and colon are the
  // neighbours of 0 and 9 and must not count.
  const struct {
    std::vector<u16> name;
    bool many;
  } cases[] = {{m2kit::NameText("AB1234"), false},
               {m2kit::NameText("12345"), true},
               {m2kit::NameText("1A2B3C4D5"), true},
               {{w1, w1, '3', w1, 'X', w1}, true},
               {{w1, w1, w1, w1}, false},
               {m2kit::NameText("////::::"), false}};
  for (const auto &c : cases)
    EXPECT_EQ(ProfWord_HasManyDigits(c.name.data(), (u32)c.name.size(), 0), c.many) << c.name.size();
  // A length past the block: only its first 32 characters are read.
  std::vector<u16> forty(40, 'A');
  // Seven nines lie from index 33 on, past what is read, so they must not count.
  for (u32 i = 33; i < 40; i++) forty[i] = '9';
  EXPECT_FALSE(ProfWord_HasManyDigits(forty.data(), 40, 0));
  // Four digits at the front and one at index 31, the last character read, make exactly five;
  // reading one character fewer would find only four.
  forty[0] = forty[1] = forty[2] = forty[3] = forty[31] = '1';
  EXPECT_TRUE(ProfWord_HasManyDigits(forty.data(), 40, 0));
}

TEST_F(NameEntryBox, ShortMembersReadAsTheirRows) {
  using m2kit::Form;
  // Tables claiming more rows than they hold, an empty list and a missing one.
  std::vector<romfix::Bytes> input(9);
  input[5] = m2kit::NameWordTable({{{Form({0x304B}), Form({0x304C}), Form({}), Form({})}}}, 500);
  input[6] = {1};
  input[7] = m2kit::NameWordTable({{{Form({'A'}), Form({0x3042}), Form({0x30A2}), Form({})}}}, 0xFFFF);
  input[8] = m2kit::NameConvTable({Form({'a', 'A'})}, 4000);
  // The files must be replaced before the box is made, since it loads its tables then; if writing
  // failed, the kit's full tables would be read instead.
  ASSERT_TRUE(romfix::WriteFile("a/1/2/0", romfix::Varc(input)));
  ASSERT_TRUE(romfix::WriteFile("a/2/1/6", romfix::Varc({m2kit::ProfWordList({m2kit::NameText("BAD")}, 63), {}})));
  NameBox &b = Box(5);
  // Each table counts the rows it really holds: one instead of 500, none in a single byte, one
  // instead of 0xFFFF.
  EXPECT_EQ(b.words[0]->count, 1);
  EXPECT_EQ(b.words[1]->count, 0);
  EXPECT_EQ(b.words[2]->count, 1);
  EXPECT_EQ(b.conv->count, 1);
  NameBox_AddChar(&b, 0x304B);
  EXPECT_TRUE(NameBox_Compose(&b, 0));
  // Table 1 is the empty one, so it changes nothing and reads no row.
  EXPECT_FALSE(NameBox_Compose(&b, 1));
  EXPECT_TRUE(NameBox_AddComposeChar(&b, 'A', 0));
  // Table 0 turned 0x304B into 0x304C, and the composed A was added after it.
  EXPECT_EQ(Name(b), std::vector<u16>({0x304C, 0x3042}));
  NameBox_AddChar(&b, 'Z');
  EXPECT_FALSE(NameBox_CycleLast(&b));
  ProfWord *set = ProfWord_LoadLists(0);
  // The length stays the member's size in bytes, with the 63 left over, so a check must count
  // whole entries by itself.
  EXPECT_EQ(set->lengths[0], PROF_WORD_ENTRY_BYTES + 63u);
  for (u32 i = 1; i < PROF_WORD_LISTS; i++) EXPECT_EQ(set->lengths[i], 0u) << i;
  EXPECT_TRUE(ProfWord_Check(set, Block(m2kit::NameText("bad")).data(), 0));
  // A word that is not listed makes the check go through the entire list, up to the incomplete
  // entry at its end.
  EXPECT_FALSE(ProfWord_Check(set, Block(m2kit::NameText("good")).data(), 0));
  EXPECT_FALSE(ProfWord_Check(nullptr, Block(m2kit::NameText("good")).data(), 0));
  ProfWord_FreeLists(set);
}

}  // namespace name_entry_box_test
