// Engine M2's kit: the message archives, the fonts, and the tables of the
// strings, the text printer and the word sets.
#include <cstring>
#include <stdexcept>

#include "kit_intro.h"
#include "kit_font.h"
#include "m2_kit.h"

namespace m2kit {
namespace {

constexpr uint32_t kMonthFile = 480;
constexpr uint32_t kConfirmFile = 440;  // the yes/no dialog's two options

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
// default box names after it, the storage box's menu entries and yes/no, the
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
  // The storage box's menu entries (100-109) and its yes/no (110, 111).
  box.resize(100);
  // The storage box's panel lines: species (0) and nickname (1) by word 0,
  // the sex signs (95, 96), and ability, nature and item by word 0 (97-99).
  box[0] = box[1] = box[97] = box[98] = box[99] = slot0;
  box[95] = Text("M");
  box[96] = Text("F");
  for (const char *n : {"Withdraw", "Deposit", "Move", "Summary", "Mark", "Release", "Item", "Pick", "Take", "Cancel",
                        "Yes", "No"})
    box.push_back(Text(n));
  BoxSearchTexts(&box);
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

} // namespace

// The unaccented letter of each code 0xC0-0xFF (the Latin-1 letters), 0
// where there is none.
Bytes AccentTable() {
  const char *plain = "AAAAAA\0CEEEEIIII\0NOOOOO\0\0UUUUY\0\0aaaaaa\0ceeeeiiii\0nooooo\0\0uuuuy\0y";
  Bytes b(plain, plain + 64);
  return b;
}

// The characters of packed codes 0x100-0x131.
Bytes PackedCharTable() { return romfix::PackedCharTable(); }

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
  // The hub's power panel (file 25): the two questions, the notices, the
  // explanation and yes/no.
  members[25] = romfix::MessageFile(
      {{Text("On?"), Text("Switched on"), Text("Off?"), Text("Either way"), Text("No wireless"), Text("Yes"), Text("No")}});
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
  // The special texts' names "N<r>" (600 + row), greetings "Hi<k>" and
  // personal texts "A<k>", "B<k>" (620, 640 and 660 + key).
  for (int r = 0; r < 6; r++) avenue[600 + r] = Text(("N" + std::to_string(r)).c_str());
  for (int k = 0; k < 8; k++) {
    avenue[620 + k] = Text(("Hi" + std::to_string(k)).c_str());
    avenue[640 + k] = Text(("A" + std::to_string(k)).c_str());
    avenue[660 + k] = Text(("B" + std::to_string(k)).c_str());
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
  money.resize(23);
  money[22] = Text("No wireless here");  // download play's and the championship menu's
  members[208] = romfix::MessageFile({money});
  members[410] = romfix::MessageFile({{Text("Common0"), Text("Common1"), Text("About")}});
  // The set-up zone's texts (zone 8's file, 2008).
  members.resize(2009);
  members[2008] = romfix::MessageFile({{Text("Welcome to zone 8")}});
  members[613] = ShopMessageFile();  // the shop's
  members[169] = VselMessageFile();  // the starter selection's
  members[661] = QrhAwardMessageFile();  // the trial certificate's
  if (members[2].empty()) members[2] = VoskzuvAwardMessageFile();  // the index diplomas'
  // The egg scene's lines (file 408): the hatch and the nickname question,
  // each naming the species.
  {
    auto line = [&](const char *before, const char *after) {
      std::vector<uint16_t> t = Text(before);
      t.insert(t.end(), word0.begin(), word0.end());
      for (uint16_t c : Text(after)) t.push_back(c);
      return t;
    };
    members[408] = romfix::MessageFile({{Text("-"), line("Out came ", "!"), line("Name ", "?")}});
  }
  members[610] = ResortShopMessageFile();  // the avenue shop's
  return romfix::Varc(members);
}

// The regulations: rule set 1 (level rule 2 at 50, three of at least one,
// the shooter off), a member shorter than a record, the level cap of 12
// and the union room's level limit of 5.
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
  // Member 5 (the union room's first colosseum battles): one to six
  // creatures of levels up to 30.
  members[5].assign(188, 0);
  members[5][0] = 2;
  members[5][2] = 1;
  members[5][3] = 6;
  members[5][4] = 30;
  members[5][5] = 2;
  // Member 12 (the tournament's third style): levels above 30 brought to 30.
  members[12].assign(188, 0);
  members[12][4] = 30;
  members[12][5] = 3;
  for (int i = 19; i < 24; i++) members.push_back(oneEach);
  members.push_back(marked);
  return romfix::Varc(members);
}

// The introduction's texts.
Bytes IntroMessageFile() {
  // 4: "Named <word 0>".
  std::vector<uint16_t> named = Text("Named ");
  for (uint16_t v : {0xF000, 0x0100, 1, 0}) named.push_back(v);
  return romfix::MessageFile(
      {{Text("Welcome"), Text("Boy"), Text("Girl"), Text("Your name?"), named, Text("Saving")}});
}

// The championship menu's texts (file 7): "H<n>"; 19 the reward line
// "<word 0> won <word 1>".
static Bytes ChampionshipMessageFile() {
  std::vector<std::vector<uint16_t>> texts;
  for (int n = 0; n < 22; n++) texts.push_back(Text(("H" + std::to_string(n)).c_str()));
  std::vector<uint16_t> won = {0xF000, 0x0100, 1, 0};
  for (uint16_t c : Text(" won ")) won.push_back(c);
  for (uint16_t c : {0xF000, 0x0100, 1, 1}) won.push_back(c);
  texts[19] = won;
  return romfix::MessageFile({texts});
}

Bytes MessageArchive() {
  std::vector<std::vector<uint16_t>> first = {Text("Hello"), {0x48, 0xFFFE, 0x49}, {}, Text("Hello"),
                                               Text("0123456789A")};
  std::vector<std::vector<uint16_t>> second = {Text("Salut"), Text("L2"), {}, Text("Salut"), Text("9876543210Z")};
  std::vector<romfix::Bytes> members = {romfix::MessageFile({first, second}),
                                        BattleBagMessageFile()};  // the battle bag's texts
  members.resize(kMonthFile);  // files the kit leaves empty
  members[5] = romfix::MessageFile({{Text("Read"), Text("No answer"), Text("Write")}});  // the save-error screen's
  {
    // The beacon view's (file 11): 0 the count, 1 the total, 2 the thanks
    // prompt, 3 the thanks, 7 the greeting changed, 22 a new sender, then
    // the kinds' messages "K<n>", each with word 0.
    const std::vector<uint16_t> w0 = {0xF000, 0x0100, 1, 0};
    auto with = [&](const char *before) {
      std::vector<uint16_t> t = Text(before);
      t.insert(t.end(), w0.begin(), w0.end());
      return t;
    };
    std::vector<std::vector<uint16_t>> view(81);
    for (int n = 0; n < 81; n++) view[n] = with(("K" + std::to_string(n) + " ").c_str());
    view[0] = with("");
    view[1] = with("Total ");
    view[2] = Text("Thank whom?");
    view[3] = with("Thanks, ");
    view[7] = with("Now: ");
    view[22] = with("Met ");
    members[11] = romfix::MessageFile({view});
    // The festival mission view's (file 40): 5 the member count, 7 the
    // greeting changed, the others "F<n>", each with word 0.
    std::vector<std::vector<uint16_t>> fest(80);
    for (int n = 0; n < 80; n++) fest[n] = with(("F" + std::to_string(n) + " ").c_str());
    fest[5] = with("Members ");
    fest[7] = with("Now: ");
    if (members[40].empty()) members[40] = romfix::MessageFile({fest});
    if (members[12].empty())
      members[12] = romfix::MessageFile({{Text("Details"), Text("Yes"), Text("No"), Text("Quit")}});
  }
  members[6] = BagMessageFile();  // the bag's
  ManualMessageFiles(members);  // the manual's
  KeySystemMessageFiles(members);  // the link application's
  members[8] = RecorderMessageFile();  // the battle recorder's
  MedalBoxMessageFiles(members);  // the medal box's
  MailMessageFiles(members);  // the mailbox's and the mail screen's
  QxtNegoMessageFile(members);  // the trade-station negotiation's
  MysteryGiftMessageFile(members);  // mystery gift's
  MedalInfoMessageFiles(members);  // the medal viewer's
  BeaconDetailMessageFiles(members);  // the beacon detail's
  DownloadPlayMessageFiles(members);  // download play's
  TrainerCardMessageFiles(members);  // the trainer card's and the badge case's
  members[21] = BattleInputTexts();  // the battle's lower-screen texts
  members[2] = BattlePlistMessageFile();  // the battle party list's
  TrainerMessages(&members);
  // Species names "S<n>" (file 90, with the films' species 652); file 380
  // (with the story character's name at entry 92) is the status screen's
  // memo, written with its texts.
  std::vector<std::vector<uint16_t>> species;
  for (int n = 0; n < 653; n++) species.push_back(Text(("S" + std::to_string(n)).c_str()));
  members[90] = romfix::MessageFile({species});
  // The avenue street's bubble lines (file 203): "B<n>", line 29 the event's.
  if (members[203].empty()) {
    std::vector<std::vector<uint16_t>> bubbles;
    for (int n = 0; n < 30; n++) bubbles.push_back(Text(("B" + std::to_string(n)).c_str()));
    bubbles[29] = Text("Grand day");
    members[203] = romfix::MessageFile({bubbles});
  }
  // The trade station's main texts (file 415), "W<n>" but for the number
  // font's two; the names a refused
  // name becomes (file 101, entries 24 and 25), the second longer than a
  // trainer name may be.
  {
    std::vector<std::vector<uint16_t>> texts;
    for (int n = 0; n < 260; n++) texts.push_back(Text(("W" + std::to_string(n)).c_str()));
    // The number font's number (word 0) and its separator.
    texts[253] = {0xF000, 0x0100, 1, 0};
    texts[254] = Text("/");
    if (members[415].empty()) members[415] = romfix::MessageFile({texts});
    std::vector<std::vector<uint16_t>> names(26);
    names[24] = Text("Renamed");
    names[25] = Text("Replaced");
    if (members[101].empty()) members[101] = romfix::MessageFile({names});
  }
  // The live competition's texts (file 69), "V<n>"; the match cards' (file
  // 417), "C<n>", the first the default name of a partner.
  {
    std::vector<std::vector<uint16_t>> live, cards;
    for (int n = 0; n < 60; n++) live.push_back(Text(("V" + std::to_string(n)).c_str()));
    for (int n = 0; n < 130; n++) cards.push_back(Text(("C" + std::to_string(n)).c_str()));
    cards[0] = Text("Rival");
    if (members[69].empty()) members[69] = romfix::MessageFile({live});
    if (members[417].empty()) members[417] = romfix::MessageFile({cards});
    // The cards' counts (file 266): "/", then "<n>" twice.
    const std::vector<uint16_t> number = {0xF000, 0x0100, 1, 0};
    if (members[266].empty()) members[266] = romfix::MessageFile({{Text("/"), number, number}});
  }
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
  // The festival mission application's texts (file 39): "M<n>".
  {
    std::vector<std::vector<uint16_t>> texts;
    for (int n = 0; n < 110; n++) texts.push_back(Text(("M" + std::to_string(n)).c_str()));
    members[39] = romfix::MessageFile({texts});
  }
  // Item names (file 64): "None", "Ball", then "I<n>"; with the plurals
  // (482) "Nones", "Balls", "I<n>s". The pocket names (65), and the move
  // names (403): "Mv<n>".
  std::vector<std::vector<uint16_t>> itemNames = {Text("None"), Text("Ball")};
  std::vector<std::vector<uint16_t>> itemPlurals = {Text("Nones"), Text("Balls")};
  for (int n = 2; n < 639; n++) {
    itemNames.push_back(Text(("I" + std::to_string(n)).c_str()));
    itemPlurals.push_back(Text(("I" + std::to_string(n) + "s").c_str()));
  }
  members[64] = romfix::MessageFile({itemNames});
  members[65] = romfix::MessageFile(
      {{Text("Items"), Text("Medicine"), Text("Machines"), Text("Berries"), Text("Key Items"), Text("Free Space")}});
  std::vector<std::vector<uint16_t>> moveNames;
  for (int n = 0; n < 560; n++) moveNames.push_back(Text(("Mv" + std::to_string(n)).c_str()));
  members[403] = romfix::MessageFile({moveNames});
  members[401] = MoveTutorMessageFile();  // the move tutor's
  members[369] = CreditsMessageFile();     // the staff roll's
  members[42] = BattleLoseMessageFile();   // the lost battle's
  members[28] = CodeInputMessageFile();    // the code input's
  // The evolution scene's lines (file 364): the opening, the cancelled
  // line, and the congratulation naming the old name and the new species.
  {
    const std::vector<uint16_t> w0 = {0xF000, 0x0100, 1, 0}, w1 = {0xF000, 0x0100, 1, 1};
    auto line = [&](const char *before, const std::vector<uint16_t> &w, const char *after) {
      std::vector<uint16_t> t = Text(before);
      t.insert(t.end(), w.begin(), w.end());
      for (uint16_t c : Text(after)) t.push_back(c);
      return t;
    };
    std::vector<uint16_t> congrats = line("", w0, " became ");
    congrats.insert(congrats.end(), w1.begin(), w1.end());
    members[364] = romfix::MessageFile({{line("What? ", w0, "!"), line("", w0, " stopped."), congrats}});
  }
  members[402] = MoveDescriptionFile();
  members[63] = romfix::MessageFile({{Text("Nothing"), Text("Catches")}});  // item descriptions
  // The place names (file 109): place n is "Place <n>", the avenue's 121
  // "Main Street".
  std::vector<std::vector<uint16_t>> placeNames;
  for (int n = 0; n < 154; n++) placeNames.push_back(Text(("Place " + std::to_string(n)).c_str()));
  placeNames[121] = Text("Main Street");
  members[109] = romfix::MessageFile({placeNames});
  members[371] = StartMessageFile();  // the start menu's
  members[439] = StartNoticeFile();
  members[54] = NewGameNameFile();  // the new game's default names
  members[4] = DeleteSaveMessageFile();  // the save deletion's
  members[363] = DebugGameStartMessageFile();  // the debug start menu's
  members[104] = PartySelectMessageFile();  // the party select list's
  members[399] = UnionMessageFile();        // the union room's
  // The union room panel's states, marks and the greeting's state.
  members[400] = romfix::MessageFile({{Text("Trade?"), Text("Battle?"), Text("Draw?"), Text("Card?"),
                                       Text("Friend"), Text("Met"), Text("Hello")}});
  members[24] = HelpMessageFile();          // the hub's help pages
  members[44] = JorvixMessageFile();        // game sync's
  members[418] = WifiNoteMessageFile();     // the Wi-Fi notes'
  members[26] = CommVrdMessageFile();       // the video-call device screen's
  LocalVrdMessageFiles(members);            // the video-call device's own
  members[33] = CommEntryMessageFile();     // the group entry menu's
  members[103] = DrawingMessageFile();      // the drawing board's
  members[46] = SpinTradeGameMessageFile();     // the spin trade game's
  members[47] = SpinTradeReceiptMessageFile();  // the spin trade gathering's
  members[107] = VswAccMessageFile();       // the account screen's
  members[178] = PartyListMessageFile();    // the party list's
  members[177] = TradeMessageFile();        // the trade's
  // The facility trainers' lines (file 376), and the musical's computer
  // performers: their trainers' names (97) and their creatures' (98).
  members[376] = romfix::MessageFile({{Text("Line zero"), Text("Line one"), Text("Line two"), Text("Line three")}});
  members[97] = romfix::MessageFile({{Text("Ada"), Text("Bram"), Text("Cleo"), Text("Dov")}});
  members[98] = romfix::MessageFile({{Text("Pip"), Text("Rue"), Text("Sol"), Text("Tam")}});
  // The musical's prop kinds and their ranking words (file 96): "K<n>";
  // from 16 the dressing room's category names "C<n>".
  std::vector<std::vector<uint16_t>> kinds;
  for (int n = 0; n < 10; n++) kinds.push_back(Text(("K" + std::to_string(n)).c_str()));
  for (int n = 10; n < 24; n++) kinds.push_back(Text(((n < 16 ? "K" : "C") + std::to_string(n)).c_str()));
  members[96] = romfix::MessageFile({kinds});
  // The dressing room's messages (file 35), words 0 and 1 marked, and its
  // prop names (file 93): "P<id>" from message 3.
  {
    const std::vector<uint16_t> w0 = {0xF000, 0x0100, 1, 0}, w1 = {0xF000, 0x0100, 1, 1};
    auto line = [](std::vector<uint16_t> t, const std::vector<uint16_t> &w) {
      t.insert(t.end(), w.begin(), w.end());
      return t;
    };
    members[35] = romfix::MessageFile({{line(Text("Dress "), w0), Text("All set?"), Text("Waiting"),
                                        line(line(Text("Prop "), w0), w1), line(Text("Only "), w0), Text("All props"),
                                        line(Text("First time, "), w0)}});
    std::vector<std::vector<uint16_t>> props = {{}, {}, {}};
    for (int n = 0; n < 12; n++) props.push_back(Text(("P" + std::to_string(n)).c_str()));
    members[93] = romfix::MessageFile({props});
  }
  // The world tournament (file 405): messages 10-13 the styles "Style<n>",
  // 18 the rental creatures' trainer "Rental", 54 and 55 the party list,
  // 101-115 the tournaments
  // "Cup<n>"; its trainers' names (409) "Tr<n>".
  {
    std::vector<std::vector<uint16_t>> cup(116, Text("-"));
    for (int n = 0; n < 4; n++) cup[10 + n] = Text(("Style" + std::to_string(n)).c_str());
    cup[18] = Text("Rental");
    // The stadium's party list: 54 "Rest " and 55 (a swap pick) "Pick ",
    // each followed by word 0.
    for (int n : {54, 55}) {
      cup[n] = Text(n == 55 ? "Pick " : "Rest ");
      cup[n].insert(cup[n].end(), {0xF000, 0x0100, 1, 0});
    }
    for (int n = 1; n <= 15; n++) cup[100 + n] = Text(("Cup" + std::to_string(n)).c_str());
    members[405] = romfix::MessageFile({cup});
    std::vector<std::vector<uint16_t>> names;
    for (int n = 0; n < 12; n++) names.push_back(Text(("Tr" + std::to_string(n)).c_str()));
    members[409] = romfix::MessageFile({names});
    // Their class names (410) "Cl<n>", lines (407) "L<n>" and the
    // downloaded trainers' built-in lines (408) "D<n>".
    std::vector<std::vector<uint16_t>> classes, lines, builtIn;
    for (int n = 0; n < 12; n++) classes.push_back(Text(("Cl" + std::to_string(n)).c_str()));
    for (int n = 0; n < 120; n++) lines.push_back(Text(("L" + std::to_string(n)).c_str()));
    for (int n = 0; n < 24; n++) builtIn.push_back(Text(("D" + std::to_string(n)).c_str()));
    members[410] = romfix::MessageFile({classes});
    members[407] = romfix::MessageFile({lines});
    members[408] = romfix::MessageFile({builtIn});
  }
  members.resize(kConfirmFile);  // files the kit leaves empty
  // Yes and no; the evolution's forget question (2, 3) and give-up
  // question (4, 5, naming the move).
  {
    const std::vector<uint16_t> w0 = {0xF000, 0x0100, 1, 0};
    std::vector<uint16_t> giveUp = Text("Give up "), keep = Text("Keep ");
    giveUp.insert(giveUp.end(), w0.begin(), w0.end());
    keep.insert(keep.end(), w0.begin(), w0.end());
    members.push_back(romfix::MessageFile({{Text("Yes"), Text("No"), Text("Forget"), Text("Keep"), giveUp, keep}}));
  }
  members.resize(kMonthFile);
  std::vector<std::vector<uint16_t>> months;
  for (const char *m : {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})
    months.push_back(Text(m));
  members.push_back(romfix::MessageFile({months}));
  // Item names with their article (file 481) and plural (482); the medal
  // ranks (84).
  members.push_back(romfix::MessageFile({{Text("no None"), Text("a Ball")}}));
  members.push_back(romfix::MessageFile({itemPlurals}));
  // Species names as running text (file 483): "the S<n>".
  {
    std::vector<std::vector<uint16_t>> speciesText;
    for (int n = 0; n < 30; n++) speciesText.push_back(Text(("the S" + std::to_string(n)).c_str()));
    members.push_back(romfix::MessageFile({speciesText}));
  }
  // The texts of the scripts of ids 2000-2999 (file 200).
  members[200] = romfix::MessageFile({{Text("Hello from a script"), Text("Goodbye"), PrinterTalkText(), SignText()}});
  // The in-game trades' nicknames and owners' names (file 37).
  members[37] = romfix::MessageFile({{Text("Nicky"), Text("Olga"), Text("Tradey"), Text("Tom")}});
  members[38] = FieldMenuNameFile();  // the field menu's item names
  members[359] = ReportMessageFile();  // the save report's
  members[58] = IrcAppBarMessageFile();  // the checker bar's labels
  members[60] = IrcResultMessageFile();  // the checker's result texts
  members[59] = IrcRankingMessageFile();  // the checker's ranking texts
  members[32] = OptionsMessageFile();  // the options' texts
  // The story passwords (file 48), by the script work that picks one; the
  // frigate's door asks for word (trainer id & 0xFF) % 5.
  members[48] = romfix::MessageFile(
      {{Text("OPEN"), Text("SESAME"), {0xC9, 'C', 'R', 'I', 'N'}, Text("HAVEN"), Text("TIDE")}});
  members[68] = SubwayRecordsMessageFile();  // the subway records' texts
  members[406] = ZalnListMessageFile();  // the tournament bracket's texts
  members[404] = TDownloadMessageFile();  // the tournament download's
  members[411] = WinRecordMessageFile();  // the win record screen's
  members[105] = HallOfFamePCMessageFile();  // the hall-of-fame viewer's texts
  members[85] = romfix::MessageFile({{Text("Mic test"), Text("Speak"), Text("Back")}});  // the microphone test's
  members[365] = ShortcutNameFile();  // the shortcuts' names
  GateBoardMessages(&members);  // the gates' news board's
  members[84] = romfix::MessageFile({{Text("R0"), Text("R1"), Text("R2"), Text("R3"), Text("R4"), Text("R5")}});
  // The film studio's names "N<i>" (file 180, the trainers and film
  // species); its lines (file 354) are the studio screens'.
  std::vector<std::vector<uint16_t>> filmNames;
  for (int i = 0; i < 200; i++) filmNames.push_back(Text(("N" + std::to_string(i)).c_str()));
  members[180] = romfix::MessageFile({filmNames});
  members[kIntroMessageFile] = IntroMessageFile();  // the introduction's
  LinkRecordMessages(&members);
  BoxSearchMessageFiles(&members);
  BattleLinkMessages(&members);
  BattleStringMessages(&members);
  BattleViewMessages(&members);
  VscMessages(&members);
  members[377] = TownMapMessageFile();
  QmsMessageFiles(&members);
  QmsViewMessageFiles(&members);
  VoskzuvInfoMessageFiles(members);
  VStatusMessageFiles(members);
  VoskzuvFormMessageFiles(members);
  VoskzuvSearchMessageFiles(members);
  VStatusRibbonMessageFiles(members);
  VoskzuvHabitatMessageFiles(members);
  GameClearMessageFiles(members);
  members[99] = MusicalShotMessageFile();  // the musical photo's
  members[7] = ChampionshipMessageFile();  // the championship menu's
  BattleScenarioMessageFiles(members);
  ResearchRadarMessageFiles(members);  // the research radar's
  StudioScreenMessageFiles(members);
  GPowerAppMessageFiles(members);  // the pass power application's
  UnSelectMessageFiles(members);  // the floor selection's
  BoardMessageFiles(members);  // the tunnel board's
  BtlRecSelMessageFile(members);  // the save question's
  NythiavMessageFiles(members);  // the globe's
  return romfix::Varc(members);
}

// Four 2-bit pixels (leftmost on top) as four 4-bit ones (leftmost lowest)
// in the start-up colours: 1 letter, 2 shadow, 0 background.
Bytes ColourShuffle() { return romfix::ColourShuffleTable(); }

// The kit's font, member 0 of the font archive: the fixture builder's
// letter font (kit_font.h).
romfix::Bytes KitFont() { return romfix::LetterFont(); }

// Number formatting: the full-width digit row (0xA2-0xAB, overflow 0xE2),
// the ASCII row (overflow '?'), the place values by digit count; the
// questionnaire's answer counts and message ids.
std::vector<Table> WordSetTables() {
  Bytes counts, ids;
  for (uint32_t q = 0; q < 30; q++) {
    counts.push_back((uint8_t)(q % 5 + 2));
    for (uint32_t a = 0; a < 17; a++) ids.push_back((uint8_t)(q * 17 + a));
  }
  return {{"wordset_mono_0_9_Q", "u16", romfix::DigitRow(false)},
          {"wordset_ascii_0_9_Q", "u16", romfix::DigitRow(true)},
          {"wordset_tenExponents", "u32", romfix::TenExponents()},
          {"wordset_sAnswerMsgIdCounts", "u8", counts},
          {"wordset_sAnswerMsgIds", "u8", ids}};
}

} // namespace m2kit
