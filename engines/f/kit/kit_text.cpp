// Engine F's kit: the message archive (26) with the banks the text units
// and the creatures read, the fixed phrases' word and pattern banks, the
// password word list (archive 191), and the text units' tables.
#include "fkit.h"
#include "kit_fieldmap.h"

#include <algorithm>
#include <string>

#include "romfix/fmsgfix.h"

namespace fkit {

namespace {

using Texts = std::vector<std::vector<uint16_t>>;

std::vector<uint16_t> Codes(const std::string &s) { return romfix::FCodes(s.c_str()); }

// `n` entries named prefix + number.
Texts Numbered(const char *prefix, uint32_t n) {
  Texts t;
  for (uint32_t i = 0; i < n; i++) t.push_back(Codes(prefix + std::to_string(i)));
  return t;
}

// A pattern with `blanks` placeholders for slots 0 and 1.
std::vector<uint16_t> Pattern(uint32_t n, uint32_t blanks) {
  std::vector<uint16_t> p = Codes("P" + std::to_string(n) + " ");
  for (uint16_t slot = 0; slot < blanks; slot++) {
    for (uint16_t c : {(uint16_t)0xFFFE, (uint16_t)0x0100, (uint16_t)1, slot}) p.push_back(c);
    p.push_back(' ');
  }
  return p;
}

}  // namespace

void AddTextTables(std::vector<Table> *t) {
  Bytes powers, hex;
  for (uint32_t i = 0, p = 1; i < 10; i++, p *= 10) Add32(powers, p);
  for (uint16_t d = 0; d < 16; d++) Add16(hex, (uint16_t)(kDigitCode0 + d));
  t->push_back({"char_code_sPowersOfTen", "u32", powers});
  t->push_back({"char_code_sHexadecimalDigits", "u16", hex});
  Bytes met;
  for (uint16_t b : kMetLocationBanks) Add16(met, b);
  t->push_back({"string_template_sMetLocationBanks", "u16", met});
  Bytes banks, counts, byType;
  for (uint32_t i = 0; i < 11; i++) Add16(banks, kWordBanks[i]), Add16(counts, (uint16_t)kWordCounts[i]);
  for (uint32_t i = 0; i < 5; i++) Add16(byType, (uint16_t)(kPatternBank0 + i));
  t->push_back({"easy_chat_sTextBanks", "u16", banks});
  t->push_back({"easy_chat_sTextBankEntryCounts", "u16", counts});
  t->push_back({"easy_chat_sTextBanksByType", "u16", byType});
  // Defaults {type, id, (bank, entry) x 2}: 0 has two words, 1 one, 2 and 3 none.
  Bytes frontier;
  const int16_t rows[4][6] = {{0, 1, (int16_t)kWordBanks[0], 5, (int16_t)kWordBanks[1], 2},
                              {1, 2, (int16_t)kWordBanks[2], 0, -1, 0},
                              {2, 3, -1, 0, -1, 0},
                              {3, 0, -1, 0, -1, 0}};
  for (const auto &r : rows) {
    frontier.push_back((uint8_t)r[0]);
    frontier.push_back((uint8_t)r[1]);
    for (int i = 2; i < 6; i++) Add16(frontier, (uint16_t)r[i]);
  }
  t->push_back({"easy_chat_defaultFrontierSentenceData", "u8,u8,s16,u16,s16,u16", frontier});
  // {language, greeting bit}: the kit's language (2) has greeting 3.
  t->push_back({"easy_chat_greetingMapping", "u8", Bytes{1, 0, 2, 3, 3, 1, 4, 2, 5, 4, 7, 5}});
}

// A text followed by the placeholders 0 .. slots - 1, one space apart.
static std::vector<uint16_t> WithSlots(const std::string &text, uint32_t slots) {
  std::vector<uint16_t> m = Codes(text);
  for (uint32_t i = 0; i < slots; i++) {
    if (i) m.push_back(Codes(" ")[0]);
    for (uint16_t c : {0xFFFE, 0x0100, 1}) m.push_back(c);
    m.push_back((uint16_t)i);
  }
  return m;
}

// A text followed by the named placeholders, one space apart.
static std::vector<uint16_t> WithSlotList(const std::string &text, std::initializer_list<uint16_t> slots) {
  std::vector<uint16_t> m = Codes(text);
  bool first = true;
  for (uint16_t slot : slots) {
    if (!first) m.push_back(Codes(" ")[0]);
    first = false;
    for (uint16_t c : {0xFFFE, 0x0100, 1}) m.push_back(c);
    m.push_back(slot);
  }
  return m;
}

void AddTextFiles(std::vector<romfix::File> *f) {
  std::vector<Bytes> banks(kMessageBanks);
  Texts species;
  for (uint32_t s = 0; s < kSpeciesMembers; s++) species.push_back(KitSpeciesName(s));
  // The kit's message: an argument (slot 0), a wait with the arrow, and a
  // second page on a new line.
  std::vector<uint16_t> message = Codes("HELLO ");
  for (uint16_t c : {0xFFFE, 0x0100, 1, 0, 0x25BC}) message.push_back(c);
  for (uint16_t c : Codes("BYE")) message.push_back(c);
  banks[kMessageBank] = romfix::FMessageBank({message, Codes("YES"), Codes("NO")}, 0x0100);
  // The battle messages: entry n "M<n>:" and its six slots.
  Texts battle;
  for (uint32_t n = 0; n < kBattleMessages; n++) battle.push_back(WithSlots("M" + std::to_string(n) + ":", 6));
  // The naming screen's box lines after a nickname in battle: the name,
  // the current box and the box that takes the creature.
  battle.resize(kNamingBoxMessageFirst);
  for (uint32_t n = 0; n < 4; n++) battle.push_back(WithSlots("BOX" + std::to_string(n) + ":", 3));
  // The evolution scene's lines, as the battle's.
  battle.resize(kEvolutionMessageLast + 1);
  for (uint32_t n : kEvolutionMessages) battle[n] = WithSlots("M" + std::to_string(n) + ":", 2);
  // The health boxes' name line and their safari and park ball texts.
  if (battle.size() < 1222) battle.resize(1222);
  battle[964] = WithSlots("", 1);
  for (uint32_t n : {950u, 1220u}) battle[n] = Codes(("BALLS" + std::to_string(n)).c_str());
  for (uint32_t n : {951u, 1221u}) battle[n] = WithSlots("LEFT" + std::to_string(n) + ":", 1);
  // The lower screen's labels: the action menu's buttons, back, the PP
  // count (current and maximum) and label, the targets' names, the
  // answers of the rule questions and the recording's stop.
  battle.resize(std::max<size_t>(battle.size(), 1261));
  for (uint32_t n : {924u, 925u, 926u, 927u, 928u, 929u, 930u, 931u, 932u, 933u, 938u, 1215u, 1216u, 1217u, 1218u,
                     1223u, 1260u})
    if (battle[n].empty()) battle[n] = Codes("B" + std::to_string(n));
  battle[937] = WithSlots("", 2);
  for (uint32_t n : {962u, 963u}) battle[n] = WithSlots("", 1);
  banks[kBattleMessageBank] = romfix::FMessageBank(battle, 0x0368);
  banks[412] = romfix::FMessageBank(species, 0x0412);
  banks[21] = romfix::FMessageBank(Numbered("TOWER", kKitTowerTrainers));  // the tower trainers' names
  Texts records = {WithSlotList("RECORDS ", {0}), Codes("LINK")};
  for (const char *kind : {"COOL", "BEAUTY", "CUTE", "SMART", "TOUGH"}) records.push_back(Codes(kind));
  for (const char *place : {"1ST", "2ND", "3RD", "4TH"}) records.push_back(Codes(place));
  records.push_back(WithSlotList("", {0}));
  banks[kContestRecordBank] = romfix::FMessageBank(records);
  // The acting stage's rows, and the contest effects' messages.
  Texts acting, effects(200 + 10 * kContestEffectCount);
  // Past the rows' 47: the ranks' and categories' names and the way back.
  for (uint32_t n = 0; n < 54; n++) acting.push_back(WithSlots("AM" + std::to_string(n) + ":", 5));
  for (uint32_t e = 0; e < kContestEffectCount; e++)
    for (uint32_t v = 0; v < 5; v++)
      effects[200 + 10 * e + v] = WithSlots("EF" + std::to_string(e) + "." + std::to_string(v) + ":", 3);
  banks[kKitActingMessageBank] = romfix::FMessageBank(acting);
  banks[kKitActingEffectBank] = romfix::FMessageBank(effects);
  banks[210] = romfix::FMessageBank(Numbered("DESC", 100 + 2 * kContestEffectCount));
  banks[413] = romfix::FMessageBank(Numbered("a VSK", kSpeciesMembers), 0x0413);
  banks[647] = romfix::FMessageBank(Numbered("MOVE", kMoves));
  banks[392] = romfix::FMessageBank(Numbered("ITEM", kItems));
  // The items' descriptions and plural names, for the bag.
  banks[391] = romfix::FMessageBank(Numbered("ABOUT", kItems));
  banks[394] = romfix::FMessageBank(Numbered("ITEMS", kItems));
  // Box names from entry 6 on.
  banks[18] = romfix::FMessageBank(Numbered("BOX", 6 + 18));
  banks[kMetLocationBanks[0]] = romfix::FMessageBank(Numbered("PLACE", 20));
  banks[kMetLocationBanks[1]] = romfix::FMessageBank(Numbered("SPOT", 13));
  banks[kMetLocationBanks[2]] = romfix::FMessageBank(Numbered("EVENT", 5));
  Texts fieldMessages = Numbered("G", 70);
  fieldMessages[36] = WithSlots("G36 ", 1);
  banks[213] = romfix::FMessageBank(fieldMessages);
  // The erase screen's, fatal screens' and reset screen's messages, and the
  // save-status notice's six.
  banks[4] = romfix::FMessageBank(Numbered("ERASE", 3));
  banks[5] = romfix::FMessageBank(Numbered("NOBACKUP", 2));
  banks[6] = romfix::FMessageBank(Numbered("WRITEFAIL", 2));
  banks[214] = romfix::FMessageBank(Numbered("LINKERR", 4));
  banks[406] = romfix::FMessageBank(Numbered("SAVESTATUS", 6));
  // The blackout's messages: entry 3, and entry 4 on map 414, with the
  // player's name.
  Texts blackOut = Numbered("BO", 5);
  blackOut[3] = WithSlots("HURRIED ", 1);
  blackOut[4] = WithSlots("RAN HOME ", 1);
  banks[373] = romfix::FMessageBank(blackOut);
  // The start menu's labels (the trainer case's with the player's name)
  // and the ball count's titles and count.
  Texts startMenu = Numbered("SM", 12);
  startMenu[3] = WithSlots("", 1);
  startMenu[11] = WithSlots("BALLS ", 1);
  banks[367] = romfix::FMessageBank(startMenu);
  // The mailbox screen's title, actions, cancel and messages 0-5 (6-11);
  // messages 0-2 name the mail's author.
  Texts mailbox = Numbered("MB", 12);
  for (uint32_t i : {6u, 7u, 8u}) mailbox[i] = WithSlots("MB" + std::to_string(i) + " ", 1);
  banks[408] = romfix::FMessageBank(mailbox);
  // The bag's messages: the counting key items' show their numbers.
  Texts bag = Numbered("BAG", 113);
  bag[57] = WithSlots("COINS ", 1);
  bag[92] = WithSlots("SEALS ", 1);
  bag[93] = WithSlots("CASE ", 2);
  bag[97] = WithSlots("BP ", 1);
  banks[7] = romfix::FMessageBank(bag);
  banks[414] = romfix::FMessageBank(Numbered("MONTH", 12));
  // The party menu's messages; each slot's name message "N<slot> " and the
  // nickname.
  Texts partyMenu = Numbered("PM", kPartyMenuMessages);
  for (uint32_t slot = 0; slot < 6; slot++)
    partyMenu[kPartySlotNameMessage + slot] = WithSlots("N" + std::to_string(slot) + " ", 1);
  partyMenu[191] = WithSlots("R", 1);  // a level-up's rise of a stat
  // The link partner preview's panel names and gender marks.
  for (uint32_t p = 0; p < 6; p++) partyMenu[8 + p] = WithSlots("", 1);
  partyMenu[27] = Codes("M");
  partyMenu[28] = Codes("F");
  partyMenu[192] = WithSlots("", 1);   // and its new value
  banks[kPartyMenuBank] = romfix::FMessageBank(partyMenu);
  // The battle party screen's messages: entry n "BP<n>:" and two slots.
  Texts battleParty;
  for (uint32_t n = 0; n < kKitBattlePartyMessages; n++)
    battleParty.push_back(WithSlots("BP" + std::to_string(n) + ":", 2));
  banks[3] = romfix::FMessageBank(battleParty);
  // The battle bag screen's messages: entry n "BB<n>:" and two slots.
  Texts battleBag;
  for (uint32_t n = 0; n < kKitBattleBagMessages; n++) battleBag.push_back(WithSlots("BB" + std::to_string(n) + ":", 2));
  banks[2] = romfix::FMessageBank(battleBag);
  // The shop's messages; those that print numbers or names carry their slots.
  Texts shop = Numbered("SHOP", 39);
  for (uint32_t i : {4u, 9u, 11u, 13u, 19u, 20u, 21u, 22u, 32u, 33u, 34u, 38u})
    shop[i] = WithSlots("S" + std::to_string(i) + " ", 1);
  for (uint32_t i : {6u}) shop[i] = WithSlots("S6 ", 2);
  for (uint32_t i : {5u, 35u}) shop[i] = WithSlots("S" + std::to_string(i) + " ", 3);
  for (uint32_t i : {27u, 36u}) shop[i] = WithSlots("S" + std::to_string(i) + " ", 4);
  banks[543] = romfix::FMessageBank(shop);
  // The regulation menu's (221) and its rules' (353) texts.
  Texts regulations = Numbered("REG", 124);
  regulations[107] = WithSlots("TOO FEW ", 2);
  regulations[113] = WithSlots("RULE ", 1);
  regulations[121] = WithSlots("OVER ", 2);
  banks[221] = romfix::FMessageBank(regulations);
  Texts accessories = Numbered("ACC", 20);
  for (uint32_t i : {7u, 12u}) accessories[i] = WithSlots("ACC" + std::to_string(i) + " ", 3);
  for (uint32_t i : {16u, 17u, 18u}) accessories[i] = WithSlots("ACC" + std::to_string(i) + " ", 3);
  banks[572] = romfix::FMessageBank(accessories);
  banks[386] = romfix::FMessageBank(Numbered("ACCESSORY", 100));  // the accessories' names
  // Map A's own: what its sign reads.
  banks[kMapA] = romfix::FMessageBank({Codes(kKitSignText)});
  banks[kMapClockGym] = romfix::FMessageBank(Numbered("CLOCK", kClockGymMessages));
  // The title's press-start line.
  banks[609] = romfix::FMessageBank({Codes("PRESS START")});
  // The introduction's messages and preset rival names, the lesson's
  // message and the naming screen's default names.
  Texts intro = Numbered("PRAESK", 41);
  // The preset rival names fit the name's seven characters.
  for (uint32_t i = 0; i < 4; i++) intro[kIntroRivalPresetFirst + i] = Codes(("RIVAL" + std::to_string(i + 1)).c_str());
  banks[389] = romfix::FMessageBank(intro);
  Texts trades;
  for (const char *who : {"TRADE", "OT"})
    for (uint32_t n = 0; n < 4; n++) trades.push_back(Codes((who + std::to_string(n)).c_str()));
  banks[370] = romfix::FMessageBank(trades);
  banks[607] = romfix::FMessageBank(Numbered("TV", 1));
  banks[624] = romfix::FMessageBank(Numbered("TYPE", 18));
  // The move tester's: a grade for each count, then "none", wider than
  // the type windows.
  Texts grades = Numbered("GRADE", kKitMoveTesterTexts - 1);
  grades.push_back(Codes(kKitMoveTesterNone));
  banks[456] = romfix::FMessageBank(grades);
  // The link searcher's: the intro's title, searching, the errors' title,
  // the two errors, the results' title, the four labels and the intro.
  banks[kKitLinkSearcherBank] = romfix::FMessageBank(Numbered("LINK", 11));
  // The creature history's title.
  banks[458] = romfix::FMessageBank({Codes("HISTORY")});
  // The rankings machine's bank: statistic names, the rank line (rank and
  // name) and the value formats.
  Texts rankings = Numbered("RANK", 40);
  rankings[14] = WithSlotList("", {0, 1});
  for (uint32_t i = 15; i <= 21; i++) rankings[i] = WithSlotList("", {0});
  banks[532] = romfix::FMessageBank(rankings);
  for (uint32_t type = 1; type <= 5; type++) {
    Texts tv = Numbered(("NEWS" + std::to_string(type) + " ").c_str(), 60);
    if (type == 2) {
      tv[0] = WithSlotList("CAUGHT", {0, 1, 2, 3, 4});
      tv[1] = WithSlotList("CAUGHT", {0, 1, 2, 3});
    }
    banks[kTVBank0 + type - 1] = romfix::FMessageBank(tv);
  }
  banks[427] = romfix::FMessageBank(Numbered("NAME", 90));
  // The naming screen's prompts (the nickname's with the species), the
  // group name's suffix (7).
  Texts naming = Numbered("ASK", 9);
  naming[1] = WithSlots("NICK ", 1);
  naming[7] = Codes("GROUP");
  banks[422] = romfix::FMessageBank(naming);
  banks[425] = romfix::FMessageBank(Numbered("SIGN", 13));  // the signature pad's
  // The starter choice: the prompts, the three questions and the balls' labels.
  banks[360] = romfix::FMessageBank(Numbered("STARTER", 8));
  // The trainer card's: the time (15 with its colon, 16 without), the
  // date, the counts with slot 5, the colon itself and the labels (30-40).
  Texts card = Numbered("CARD", 41);
  card[11] = Codes(":");
  card[12] = Codes("--");
  card[14] = WithSlotList("MONEY ", {5});
  card[15] = WithSlots("TIME ", 2);
  card[16] = WithSlots("TIME ", 2);
  card[17] = WithSlotList("DATE ", {2, 3, 4});
  card[21] = WithSlotList("SEEN ", {5});
  card[22] = WithSlotList("LINKS ", {5});
  banks[616] = romfix::FMessageBank(card);
  banks[615] = romfix::FMessageBank(Numbered("TMAP", 8));
  // The hall of fame's: the species line with slots 0 and 1, the owner's
  // with slot 0, the obtained lines 5 and 6 with the place, and the
  // player's line with the name, id, hours and minutes.
  Texts fame = Numbered("FAME", 14);
  for (uint32_t m : {1u, 2u, 3u}) fame[m] = WithSlotList("LV ", {0, 1});
  fame[4] = WithSlotList("OT ", {0});
  for (uint32_t m : {5u, 6u}) fame[m] = WithSlotList("AT ", {0});
  fame[13] = WithSlotList("ID ", {0, 1, 2, 3});
  banks[kHallOfFameBank] = romfix::FMessageBank(fame);
  // The viewer's: the title with number, year, month and day; the level.
  Texts viewer = Numbered("HOFV", 6);
  viewer[0] = WithSlotList("HOFV0:", {0, 1, 2, 3});
  viewer[1] = WithSlotList("HOFV1:", {0});
  banks[kPCHallOfFameBank] = romfix::FMessageBank(viewer);
  // The two stock names a downloaded opponent may be shown under: 22 and 23.
  banks[22] = romfix::FMessageBank(Numbered("STOCK", 24));
  // Bank 361, the field menus' and windows', is the field windows' kit's.
  banks[553] = romfix::FMessageBank(Numbered("PAL", 2));
  banks[465] = romfix::FMessageBank(Numbered("TREAT", 29));
  banks[619] = romfix::FMessageBank(Numbered("CLASS", 10));
  banks[618] = romfix::FMessageBank(Numbered("TR", kKitTrainers));
  // The gym leaders' name in their battle entry: "LEADER " and the trainer's.
  banks[359] = romfix::FMessageBank({WithSlots("LEADER ", 1)});
  banks[617] = romfix::FMessageBank(Numbered("TMSG", 8));
  // The frontier sentences' task: message 8 names the sentence's first word.
  Texts frontier = Numbered("FS", 16);
  frontier[8] = WithSlots("FS8 ", 1);
  banks[420] = romfix::FMessageBank(frontier);
  // The predefined regulations' names: messages 70-74.
  Texts rules = Numbered("RULE", 102);
  for (uint32_t i = 84; i < 102; i++) rules[i] = WithSlots("RV" + std::to_string(i) + " ", 2);
  rules[95] = WithSlots("TITLE ", 1);
  // The wireless club's: the host's name in slot 1 of the entry question,
  // the acceptance, the refusal and a two-player group; the player's card;
  // a host's row and trainer id; the member count; the per-type entrant
  // questions 40-49; the type-8 messages from 103 on.
  rules.resize(128);
  for (uint32_t i = 102; i < 128; i++) rules[i] = Codes("RULE" + std::to_string(i));
  for (uint32_t i : {1u, 2u, 4u, 5u, 57u}) rules[i] = WithSlotList("CLUB" + std::to_string(i) + " ", {1});
  for (uint32_t i = 40; i < 50; i++) rules[i] = WithSlotList("ASK" + std::to_string(i) + " ", {1});
  rules[62] = WithSlots("CARD ", 2);
  rules[63] = WithSlots("HOST ", 2);
  rules[64] = WithSlots("ROW ", 1);
  rules[65] = WithSlotList("ID ", {2});
  rules[66] = WithSlots("MEMBER ", 1);
  rules[67] = WithSlots("MISSING ", 1);
  rules[68] = WithSlots("COUNTED ", 1);
  banks[353] = romfix::FMessageBank(rules);
  for (uint32_t i = 0; i < 11; i++)
    banks[kWordBanks[i]] = romfix::FMessageBank(Numbered(("W" + std::to_string(i) + "_").c_str(), kWordCounts[i]));
  // Set t's pattern n has n % 3 blanks.
  for (uint32_t type = 0; type < 5; type++) {
    Texts patterns;
    for (uint32_t n = 0; n < 20; n++) patterns.push_back(Pattern(n, n % 3));
    banks[kPatternBank0 + type] = romfix::FMessageBank(patterns, (uint16_t)(0x700 + type));
  }
  // The index's own messages, and the game's categories and entries.
  banks[697] = romfix::FMessageBank(Numbered("ZUV", 128));
  banks[711] = romfix::FMessageBank(Numbered("KIND", kSpeciesMembers));
  banks[706] = romfix::FMessageBank(Numbered("ENTRY", kSpeciesMembers));
  // The index's texts in the met languages (position 1 is the game's own).
  for (uint32_t p = 0; p < 6; p++) {
    if (p == 1) continue;
    const std::string tag = std::to_string(p) + "_";
    banks[kIndexNameBank0 + p] = romfix::FMessageBank(Numbered(("N" + tag).c_str(), kSpeciesMembers));
    banks[kIndexCategoryBank0 + p] = romfix::FMessageBank(Numbered(("C" + tag).c_str(), kSpeciesMembers));
    banks[kIndexEntryBank0 + p] = romfix::FMessageBank(Numbered(("E" + tag).c_str(), kSpeciesMembers));
  }
  // The berry tag's texts (its number and the size with their numbers),
  // and the berries' names and descriptions.
  {
    Texts tag = Numbered("TAG", 16);
    tag[6] = WithSlots("No", 1);
    tag[9] = WithSlots("SIZE", 2);
    // The firmness words, each a letter longer than the last.
    for (uint32_t i = 0; i < 5; i++) tag[11 + i] = Codes(std::string(i + 1, 'F'));
    banks[398] = romfix::FMessageBank(tag);
    banks[424] = romfix::FMessageBank(Numbered("BERRY", 64));
    banks[423] = romfix::FMessageBank(Numbered("ABOUT", 64));
  }
  // The treat cooking's texts: a berry's name (1), a player's (2, 20), the
  // clock (11), counts (13, 15) and the treat line (17).
  {
    Texts cook = Numbered("COOK", 26);
    for (uint32_t i : {1u, 2u, 13u, 15u, 20u}) cook[i] = WithSlots("C" + std::to_string(i) + " ", 1);
    cook[11] = WithSlots("TIME ", 3);
    cook[17] = WithSlots("TREAT ", 4);
    banks[464] = romfix::FMessageBank(cook);
  }
  // The treat case's texts: a row (name, level), the smoothness, and the
  // throw-away question and answer with the treat's name.
  {
    Texts treats = Numbered("CASE", 23);
    treats[4] = WithSlots("SM ", 1);
    treats[7] = WithSlots("THROW ", 1);
    treats[8] = WithSlots("GONE ", 1);
    treats[22] = WithSlots("ROW ", 2);
    banks[kTreatCaseBank] = romfix::FMessageBank(treats);
    // The feeding's three reactions, each with the creature's name.
    banks[kFeedingBank] = romfix::FMessageBank({WithSlots("LIKED ", 1), WithSlots("DISLIKED ", 1),
                                                WithSlots("NEUTRAL ", 1)});
  }
  // The journal's texts, each "J" and its number with two slots.
  {
    Texts journal;
    for (uint32_t n = 0; n <= kJournalMessages; n++) journal.push_back(WithSlots("J" + std::to_string(n) + ":", 2));
    banks[kJournalBank] = romfix::FMessageBank(journal);
  }
  AddJournalFiles(f);
  AddBerryTagFiles(f);
  AddTreatCaseFiles(f);
  AddCookingFiles(f);
  AddBagFiles(f, &banks);
  AddFieldWindowTexts(&banks);
  AddBoxFiles(f, &banks);
  AddEasyChatFiles(f, &banks);
  AddPartyMenuFiles(f);
  AddLinkScreenFiles(f);
  AddOptionsMenuFiles(f, &banks);
  AddMailFiles(f, &banks);
  AddSummaryFiles(f, &banks);
  AddContestFiles(f, &banks);
  AddFrontierBanks(&banks);
  f->push_back({ArchivePath(26), romfix::Varc(banks)});
  Bytes words;
  for (uint32_t w : {7u, 3u, 40u, 3u}) Add32(words, w);
  f->push_back({ArchivePath(191), romfix::Varc({words})});
}

}  // namespace fkit
