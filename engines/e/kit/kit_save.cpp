// The kit's saved game: the Kiblet list, the fashion data, the friend
// groups and rankings,
// the trainer card, the seal case, the recorded voice, the battle
// facilities, the roamers, the trade deposit, mixing records and globe, the friend roster, the mystery
// gifts, the migrated creatures, the athletics statues, the notice and plaza, the companion, the
// phone gear, the safari zone, the photo album, the athletics save, the
// fruit box, the pedometer and the trainer house written by field, a hall
// of fame of two entries, the battle hall's streaks and a recording in
// slot 0.
#include <map>
#include "romfix/fvoskfix.h"
#include <string>

#include "ekit.h"
#include "romfix/esavefix.h"
#include "romfix/fsavefix.h"
#include "xnc/xnc_offline.h"

namespace ekit {
namespace {

// Fills a saved game with fixed values and turns it into the bytes of a save file. Small builders
// each return one record, FilledSaveGame stores their packed forms under block numbers, and
// FilledSaveFile joins that game with the block sizes and slots from SaveLayout. Creatures take a
// longer path: a KitCreatureSpec becomes 128 plain bytes in PlainBlocks, then a stored or a party
// record, the latter with stats from KitStat. Units widens each character to 16 bits and adds no
// terminator, so it suits plain ASCII text. Several records repeat the same ids and names, so
// change those together.
std::vector<uint16_t> Units(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

romfix::ERoamers Roamers() {
  romfix::ERoamers r;
  r.random1 = 0x12345678, r.random2 = 0x9ABCDEF0, r.map = 412, r.previousMap = 411;
  // Entries 0 and 3 are set; the two between them keep whatever ERoamers starts with.
  r.roamers[0] = {300, 0x3FFFFFFF, 0xDEADBEEF, 243, 120, 40, 0, 1};
  r.roamers[3] = {0, 0x01020304, 0x55AA55AA, 381, 0, 35, 4, 0};
  r.location = {3, 0, 0, 9};
  r.outbreak = 1, r.repelSteps = 100, r.flute = 2;
  return r;
}

romfix::ESafari Safari() {
  romfix::ESafari s;
  // The two sets get different kinds in each area: 0, 2, 4, 6, 8, 10 in the first and 11, 10, 9,
  // 8, 7, 6 in the second, so a mix-up of sets shows in the result.
  for (uint8_t a = 0; a < 6; a++) s.sets[0].areas[a].kind = (uint8_t)(a * 2), s.sets[1].areas[a].kind = (uint8_t)(11 - a);
  s.sets[0].areas[0].objects = {{{7, 1, 2, 3}}, {{9, 4, 5, 6}}};
  s.sets[1].areas[5].objects = std::vector<std::array<uint8_t, 4>>(30, {{1, 1, 1, 1}});
  s.sets[0].levels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  s.leader.linkTime = 86400, s.leader.rtcOffset = -7, s.leader.isLinked = 1, s.leader.gender = 1;
  s.leader.trainerId = 777, s.leader.name = Units("LEO");
  s.level = 250, s.unlockLevel = 3, s.activeSet = 1, s.playTimeMark = 600;
  return s;
}

romfix::EFruitBox FruitBox() {
  romfix::EFruitBox f;
  f.fruitCounts = {5, 0, 99, 1, 0, 0, 7};
  f.ballMakerQuantity = 3, f.ballMakerColour = 2, f.servings = 4;
  f.blender = {3, 1, 0, 0, 0};
  f.blending = true;
  f.drink = {0, 40, {10, 0, 5, 0, 0}};
  // The step values belong together: 1049 is 49 past the start at 1000, one short of the 50 in
  // blendSteps.
  f.blendStartSteps = 1000, f.mildnessSteps = 1049, f.blendSteps = 50, f.blendNotice = 1;
  f.recipes = {{55, 1, 2, 10, Units("ANA"), {0x1234, 10, {0, 10, 0, 0, 0}}}};
  return f;
}

// The founded group, the joined one (another's) and one learned; rankings
// on board 0 (two entries) and board 13 (the group's, one).
std::vector<romfix::EGroup> Groups() {
  // The empty third element keeps its place in the list, so the learned group sits at index 3. The
  // ids 0x1111 and 0x2222 come back in Rankings.
  return {{Units("OWNERS"), Units("PLAYER"), 0, 2, 0x1111, 0xAAAA},
          {Units("FRIENDS"), Units("MAYA"), 1, 0, 0x2222, 0xBBBB},
          {},
          {Units("FAR"), Units("OLDTIMER"), 0, 0, 0x3333, 0xCCCC}};
}
std::map<uint32_t, std::vector<romfix::ERankingEntry>> Rankings() {
  // Entries stand in falling order of score, 400 before 300. MAYA appears with 0x2222, the id of
  // the FRIENDS group, and PLAYER with 0x1111, the id of OWNERS.
  return {{0, {{0x2222, 400, Units("MAYA")}, {0x1111, 300, Units("PLAYER")}}}, {13, {{0x2222, 77, Units("MAYA")}}}};
}

romfix::ESealCase SealCase() {
  romfix::ESealCase c;
  c.capsules[0] = {{1, 10, 20}, {80, 200, 100}};
  c.capsules[11] = std::vector<romfix::ESeal>(8, {5, 1, 2});
  c.stock[0] = 3, c.stock[4] = 91, c.stock[79] = 99;
  return c;
}

// A voice of a rising ramp, its 16th sample byte high.
std::vector<int8_t> Voice() {
  std::vector<int8_t> v(2000);
  // The ramp runs from -128 to 112 in steps of 16 and starts again after 16 samples, so no value
  // leaves the int8_t range and the low four bits are clear throughout.
  for (size_t i = 0; i < v.size(); i++) v[i] = (int8_t)((int)(i % 16) * 16 - 128);
  // Breaks the ramp at one pair of samples, where it would have given 96 and 112. Both new values
  // are still multiples of 16.
  v[30] = 48, v[31] = 32;
  return v;
}

romfix::EPhoneGear PhoneGear() {
  romfix::EPhoneGear g;
  g.lastUsedApp = 2, g.mapViewSetting = 1, g.radioCursorX = 30, g.radioCursorY = 200;
  // 0x1FF sets bits 0 to 8, so the chosen skin 5 is among the unlocked ones.
  g.unlockedSkins = 0x1FF, g.skin = 5, g.registeredCards = 3, g.mapUnlockLevel = 2;
  g.markings[0] = {112, {{1, 15, 3, 15}}, {{7, 0xFFFF, 9, 0xFFFF}}};
  g.markings[99] = {539, {{0, 0, 0, 0}}, {{1, 2, 3, 4}}};
  g.markings[50] = {540, {{1, 1, 1, 1}}, {{0, 0, 0, 0}}};  // past the maps: not in use
  // Contacts 4 and 74 also stand in the phoneBook list below.
  g.rematches[4] = {true, true, 17};
  g.rematches[74] = {false, true, 20};
  g.momGifts = {{25, 1}, {30, 2}};
  g.momSavings = 999999, g.momOneTimeGifts = 0x101, g.dojoDays = 3, g.dojoActive = true;
  g.safariArrangement = {4, 2, 9};
  g.callTriggerFlags = 0x1005;
  g.phoneBook = {0, 4, 74, 12};
  return g;
}

romfix::EPedometer Pedometer() {
  romfix::EPedometer p;
  p.linkState = 3, p.linkStateArg = 9;
  p.boxVren = romfix::Bytes(136, 0x5C);
  p.lastLinkValue = 0x4455, p.giftReceived = 1;
  // Gives 0x01010101 for the first word up to 0x0A0A0A0A for the tenth. The four bytes of a word
  // are equal, so these words read the same in either byte order.
  for (uint32_t i = 0; i < 10; i++) p.pairingWords[i] = 0x01010101u * (i + 1);
  p.connectionCount = 12, p.stepTotal = 123456, p.pointTotal = 9999999, p.unlockedCourses = 0x00200003;
  return p;
}

// Two trainers met, the second listing 1000 among its contacts.
std::vector<romfix::EKibletEntry> Kiblet() {
  romfix::EKibletEntry a{Units("KAI"), true, 1000, 2, 10, 0, {}, {}, {}, {}};
  // The four lists run in parallel with two items each. Contact 1000 is the id of the first entry,
  // while 3000 belongs to neither entry.
  romfix::EKibletEntry b{Units("ROSA"), true, 2000, 5, 11, 1, {1000, 3000}, {10, 11}, {2, 3}, {0, 1}};
  return {a, b};
}

// Slots 0 and 7 hold friends, slot 7 without a group name yet.
std::map<uint32_t, romfix::EFriend> Roster() {
  std::map<uint32_t, romfix::EFriend> slots;
  for (uint32_t slot : {0u, 7u}) {
    romfix::EFriend f;
    // The key token is written straight into this buffer, so it must have its 12 bytes before the
    // call below.
    f.friendData = romfix::Bytes(12, 0);
    XNC_CreateFriendKeyToken(f.friendData.data(), StubXnc_MakeFriendKey((int)(500 + slot), 0x4546584B));
    f.rosterName = Units(slot ? "NEO" : "MAYA");
    // The name matches the joined group in Groups. Slot 7 keeps the default, empty or not as
    // EFriend sets it.
    if (!slot) f.groupName = Units("FRIENDS");
    f.trainerId = 600 + slot, f.won = 9999, f.lost = 3, f.trades = 12, f.year = 2010;
    f.month = 4, f.day = 30, f.gender = slot ? 2 : 1, f.trainerClass = 9, f.further = 1;
    f.minigames = {5, 6, 7};
    slots[slot] = f;
  }
  return slots;
}

romfix::EMysteryGift MysteryGift() {
  romfix::EMysteryGift m;
  m.receivedFlags = {0, 9, 2047};
  // The gift and the card share the leading values 7 and 2 but differ in their fill byte, 0x3C
  // against 0x3D, which tells the two payloads apart.
  m.gifts[1] = {7, 2, romfix::Bytes(256, 0x3C)};
  m.cards[2] = {{7, 2, romfix::Bytes(256, 0x3D)}, 9, true};
  m.special = {{15, 0, {}}, 100, false};
  return m;
}

std::map<uint32_t, romfix::EAlbumPhoto> Album() {
  return {{0, {2, Units("PLAYER"), Units("LEADER"), romfix::Bytes(84, 0x41)}},
          {35, {6, Units("PLAYER"), Units("LASTONE"), romfix::Bytes(84, 0x42)}}};
}

romfix::EAthletics Athletics() {
  romfix::EAthletics a;
  a.courseResults = {10, 0, 300, 0, 65535};
  a.medals = {{1, 0x01}, {493, 0x1F}, {496, 0x10}};
  a.eventTotals = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // 70000 does not fit in 16 bits, so this counter needs a wider field than the course results,
  // whose 65535 is the 16-bit maximum.
  a.counters[0] = 70000, a.counters[27] = 5;
  a.scriptCounter = 3;
  a.athletePoints = 99999, a.receivedDataCards = 1u << 26, a.receivedDailyItems = 0x5;
  return a;
}

std::vector<romfix::ETrainerHouseSet> TrainerHouse() {
  romfix::ETrainerHouseSet s;
  s.trainerId = 4242, s.avatar = 3, s.gender = 1, s.name = Units("HOUSE");
  s.sentences[0] = {1, 0, 2, 0, 3, 0, 4, 0};
  s.party = {{25, 0, Units("ZAP")}, {201, 27, Units("LETTER")}};
  return {s};
}

// The player's photo with two accessories, one received; three counted
// accessories, two unique ones, two backdrops.
romfix::EFashion Fashion() {
  romfix::EFashion f;
  romfix::EFashionPhoto own;
  own.marker = 0x2345, own.personality = 0x0BADF00D, own.otId = 54321, own.species = 25;
  own.nickname = Units("SPARK"), own.photographer = Units("PLAYER");
  own.z = -20, own.x = 120, own.y = 90, own.form = 1, own.gender = 1;
  own.accessories = {{{12, 30, 40, 0xFB}}, {{70, 200, 10, 3}}};
  own.titleWord = 0x0123, own.backdrop = 5, own.language = 2;
  f.photos[0] = own;
  // Copies the finished photo, so own must be complete by now. Fields not replaced on the next
  // line, such as species, title word and backdrop, are the same in both photos.
  romfix::EFashionPhoto received = own;
  received.photographer = Units("FRIEND"), received.accessories = {}, received.language = 5;
  f.photos[1] = received;
  f.counted = {{0, 9}, {12, 2}, {60, 1}};
  f.owned = {61, 99};
  f.backdrops[5] = 0, f.backdrops[17] = 1;
  return f;
}

// Statistics, a friend's flag and statistic, a tower challenge in
// progress, the tower's data and a beaten room of the day, the streaks.
romfix::EFrontier Frontier() {
  romfix::EFrontier f;
  f.stats = {{0, 9999}, {3, 321}, {99, 1}};
  f.friendFlags = {{100, 3}, {110, 31}};
  f.friendStats = {{{3, 112}, 42}, {{31, 143}, 9999}};
  romfix::ETowerChallenge c;
  c.partner = true, c.mode = 3, c.partnerIndex = 6, c.battleNo = 5, c.tally1 = 7, c.tally2 = 300, c.tally3 = 2;
  // Three party slots are named; 0xFF fills the fourth.
  c.partySlots = {0, 2, 4, 0xFF};
  c.seed = 0xABCD1234;
  // The record is built from c as it stands here, so a challenge field set after this line would
  // not reach it.
  f.challenge = romfix::ETowerChallengeRecord(c);
  f.battlePoints = 9999, f.streak = 12, f.rank = 10, f.towerRandom = 0x600DCAFE, f.towerFlags = 1 << 4;
  f.modeCounters = {1, 2, 3, 4, 5, 6};
  f.rating = 2890;
  f.sentences[3] = {4, 0, 19, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  // Packs four bytes from the top down: 10, 4, 30 and 5 give 0x0A041E05. The first three agree
  // with the year 2010, month 4 and day 30 in Roster.
  f.roomsDate = 10u << 24 | 4u << 16 | 30u << 8 | 5u;
  // The last pair is rank 3, room 77, the same room the stored teams below belong to.
  f.beaten = {{1, 1}, {10, 200}, {3, 77}};
  f.teamsStored = 1, f.teamsRoom = 77, f.teamsRank = 3;
  romfix::ETowerOpponent o;
  o.team = romfix::Bytes(168, 0x19), o.name = Units("TOWERMAN"), o.flags = 1, o.trainerClass = 40;
  f.opponents = {o};
  f.factoryFlags = 0x81, f.hallFlags = 0x02, f.castleFlags = 0x04, f.castleMarker = 1, f.arcadeFlags = 0x08;
  return f;
}

romfix::EMigrated Migrated() {
  romfix::EMigrated m;
  m.creatures[2] = romfix::Bytes(236, 0x2A);
  // Ids and times are filled at the same two indexes, 0 and 19, so they pair up. 0x7FFFFFFF is the
  // largest signed 32-bit time.
  m.sourceIds[0] = 0x11223344, m.sourceIds[19] = 0x55667788;
  m.times[0] = 1000, m.times[19] = 0x7FFFFFFF;
  m.rtcOffset = -3600;
  // The first byte 0x02 marks a locally administered address, one that no manufacturer assigns.
  m.mac = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
  return m;
}

romfix::Bytes HallOfFame() {
  romfix::EHallOfFameVren a{25, 50, 0, 0x11111111, 54321, Units("SPARK"), Units("PLAYER"), {33, 45, 0, 0}};
  // The ten-letter nickname is as long as the names PlainBlocks can store.
  romfix::EHallOfFameVren b{133, 7, 2, 0x22222222, 54321, Units("ABCDEFGHIJ"), Units("PLAYER"), {1, 2, 3, 4}};
  std::vector<romfix::EHallOfFameEntry> ring(2);
  ring[0] = {{a, b}, 10, 4, 1};
  ring[1] = {{b}, 11, 12, 31};
  return romfix::EHallOfFameRecord(ring, 2, 2);
}

// A single battle of two parties of two, as a finished recording stores
// it: mode 1, number 7, every creature inside the checks' bounds.
romfix::Bytes Recording() {
  romfix::Bytes body(7268, 0);
  for (uint32_t p = 0; p < 2; p++) {
    // A party takes 676 bytes, a 4-byte head and room for six creatures of 112 bytes. The two
    // parties start at 4432 and 5108 and end at 5784, well inside the body.
    uint8_t *party = &body[4432 + 676 * p];
    party[0] = 6, party[2] = 2;
    for (uint32_t j = 0; j < 2; j++) {
      uint8_t *c = party + 4 + 112 * j;
      // Gives 100 and 101 for the first party and 200 and 201 for the second. The header's species
      // list below repeats them in this order, so both places must change together.
      const uint16_t species = (uint16_t)(100 * (p + 1) + j);
      c[6] = (uint8_t)species, c[7] = (uint8_t)(species >> 8);
      c[8] = 1, c[28] = 33;
    }
  }
  // The header carries the same two bytes at 72 and 73; keep the pairs equal.
  body[7266] = 0x81, body[7267] = 0xE2;
  romfix::Bytes header(100, 0);
  const uint16_t species[4] = {100, 101, 200, 201};
  // The high byte can be a plain 0 because the four ids are below 256; a larger species would need
  // it written out.
  for (uint32_t k = 0; k < 4; k++) header[2 * k] = (uint8_t)species[k], header[2 * k + 1] = 0;
  header[36] = 7, header[38] = 1, header[72] = 0x81, header[73] = 0xE2;
  romfix::EProfile profile;
  profile.name = Units("REC");
  profile.trainerId = 54321;
  return romfix::FRecordingImage(0, romfix::EProfileRecord(profile), header, body);
}

// Returns six base values for KitStat to index. The arrays outlive the call, and an unknown
// species gets six zeros instead of a null pointer.
const uint8_t *BaseOf(uint16_t species) {
  static const uint8_t none[6] = {};
  static const uint8_t c[6] = {20, 0, 0, 0, 0, 0};
  return species == kSpeciesA ? kSpeciesABase : species == kSpeciesB ? kSpeciesBBase : species == kSpeciesC ? c : none;
}
uint32_t RateOf(uint16_t species) { return species == kSpeciesB ? 1 : 0; }
uint8_t FriendshipOf(uint16_t species) {
  return species == kSpeciesA ? kSpeciesAFriendship : species == kSpeciesB ? 35 : species == kSpeciesC ? 90 : 0;
}
uint8_t AbilityOf(uint16_t species) {
  return species == kSpeciesA ? kSpeciesAAbilities[0] : species == kSpeciesB ? 30 : species == kSpeciesC ? 40 : 0;
}
// Species B and C have a fixed gender whatever their personality. For others the low byte decides:
// 0x21 is 33, below 127, and gives 1, while 127 and up give 0.
uint32_t GenderOf(uint16_t species, uint32_t personality) {
  return species == kSpeciesB ? 2 : species == kSpeciesC ? 1 : (personality & 0xFF) < 127 ? 1 : 0;
}
// Writes the low bytes of v in little-endian order, so 0x1234 with width 2 becomes 0x34, 0x12.
// Higher bytes are dropped. The buffer does not grow: b must already reach at + width, and width
// must not pass 4.
void Put(romfix::Bytes &b, size_t at, uint32_t v, int width) {
  for (int i = 0; i < width; i++) b[at + i] = (uint8_t)(v >> (8 * i));
}

// Builds the creature as four sections of 32 bytes at 0, 32, 64 and 96. The personality is not
// stored here; callers hand it to the record builder separately, though it does decide the gender
// bits.
romfix::Bytes PlainBlocks(const KitCreatureSpec &c) {
  romfix::Bytes b(128, 0);
  Put(b, 0, c.species, 2);
  Put(b, 4, kKitOtId, 4);
  Put(b, 8, KitExp(RateOf(c.species), c.level), 4);
  b[12] = FriendshipOf(c.species), b[13] = AbilityOf(c.species), b[15] = 2;
  // Takes at most four moves; unused places stay zero. Move 1, for example, has its id at 34 and
  // its PP at 41.
  for (size_t m = 0; m < c.moves.size() && m < 4; m++) Put(b, 32 + 2 * m, c.moves[m], 2), b[32 + 8 + m] = KitMovePP(c.moves[m]);
  uint32_t genes = 0;
  // Puts the same value into six 5-bit fields, and the mask keeps it from spilling into the next
  // one. A value of 10 gives 0x14A5294A, with the top two bits clear.
  for (int i = 0; i < 6; i++) genes |= (uint32_t)(c.ivs & 31) << (5 * i);
  Put(b, 32 + 16, genes, 4);
  // The shift leaves bit 0 clear, so gender 1 is stored as 2 and gender 2 as 4.
  Put(b, 32 + 24, GenderOf(c.species, c.personality) << 1, 2);
  const std::vector<uint16_t> name = KitName(kSpeciesBank, c.species);
  // Keeps up to ten units and fills the rest with 0xFFFF. The eleventh is 0xFFFF even for a longer
  // name, so the name always ends.
  for (size_t i = 0; i < 11; i++) Put(b, 64 + 2 * i, i < name.size() && i < 10 ? name[i] : 0xFFFF, 2);
  b[64 + 23] = 7;
  const std::string ot = "PLAYER";
  for (size_t i = 0; i < 8; i++) Put(b, 96 + 2 * i, i < ot.size() ? (uint16_t)ot[i] : 0xFFFF, 2);
  b[96 + 27] = 4, b[96 + 28] = c.level, b[96 + 30] = 4;
  return b;
}

} // namespace

// Index 0 is hit points, 1 to 5 the other stats; a higher index would read past the six base
// values.
uint32_t KitStat(const KitCreatureSpec &c, uint32_t index) {
  const uint8_t *base = BaseOf(c.species);
  // Multiplies before dividing, and the division rounds down. Base 20, ivs 10 and level 10 give 50
  // * 10 / 100 = 5, so hit points come to 5 + 10 + 10 = 25.
  const uint32_t raw = (2u * base[index] + c.ivs) * c.level / 100;
  if (index == 0) return raw + c.level + 10;
  const uint32_t nature = c.personality % 25, stat = index - 1;
  // The nature's quotient by 5 names the raised stat and its remainder the lowered one.
  // Personality 0x21 gives nature 8, which raises index 2 and lowers index 4. When both are equal,
  // as in nature 6, nothing changes; without this test the stat would be raised.
  const bool neutral = nature / 5 == nature % 5;
  const uint32_t value = raw + 5;
  // Rounds down as well: 31 becomes 34 here, or 27 when lowered.
  if (!neutral && stat == nature / 5) return value * 110 / 100;
  if (!neutral && stat == nature % 5) return value * 90 / 100;
  return value;
}

romfix::Bytes KitStoredCreature(const KitCreatureSpec &c) { return romfix::FBoxVoskel(c.personality, 0, PlainBlocks(c)); }

romfix::Bytes KitPartyCreature(const KitCreatureSpec &c) {
  romfix::Bytes party(100, 0);
  party[4] = c.level;
  // Current hit points equal the maximum, which the loop writes at 8 as stat 0, so the creature is
  // at full health.
  Put(party, 6, KitStat(c, 0), 2);
  for (uint32_t i = 0; i < 6; i++) Put(party, 8 + 2 * i, KitStat(c, i), 2);
  return romfix::FPartyVoskel(c.personality, 0, PlainBlocks(c), party);
}

std::vector<KitCreatureSpec> KitParty() {
  // The second creature knows a single move, so its other three move places stay zero.
  return {{kSpeciesA, 10, 10, 0x00000021, {2, 3, 4, 5}}, {kSpeciesB, 7, 5, 0x00012345, {11}}};
}
KitCreatureSpec KitStored() { return {kSpeciesC, 5, 20, 0x00C0FFEE, {20, 21, 22, 23}}; }

romfix::ESaveGame FilledSaveGame() {
  romfix::ESaveGame g;
  romfix::ETrainerCard card;
  card.badgeShine = {140, 0, 20, 140, 140, 60, 140, 5};
  card.signature = {0xF0F0F0F0, 0x0F0F0F0F, 2};
  std::vector<romfix::Bytes> party;
  for (const KitCreatureSpec &c : KitParty()) party.push_back(KitPartyCreature(c));
  g.blocks[2] = romfix::EPartyBlock(6, party);
  g.blocks[41] = romfix::EStorageBlock(0, {{kKitStoredBox, 0, KitStoredCreature(KitStored())}});
  // The day care as a new game leaves it: two empty slots (cleared records,
  // mail without names, no steps), no egg.
  romfix::Bytes daycare(480, 0);
  const romfix::Bytes empty = romfix::FBoxVoskel(0, 0, romfix::Bytes(128, 0));
  for (uint32_t slot = 0; slot < 2; slot++) {
    // The two records start at 0 and 236. They cover 472 bytes, and the last 8 of the block stay
    // zero.
    std::copy(empty.begin(), empty.end(), daycare.begin() + 236 * slot);
    // Marks two empty names in each slot's mail with 0xFFFF, the value that also ends names in
    // PlainBlocks. For slot 1 the offsets are 428 and 444.
    for (uint32_t at : {136u + 56u, 136u + 72u}) daycare[236 * slot + at] = 0xFF, daycare[236 * slot + at + 1] = 0xFF;
  }
  g.blocks[7] = daycare;
  g.blocks[8] = romfix::EKibletBlock(Kiblet());
  g.blocks[12] = romfix::EFashionBlock(Fashion());
  g.blocks[14] = romfix::EFriendGroupsBlock(Groups());
  g.blocks[15] = romfix::ETrainerCardBlock(card);
  g.blocks[17] = romfix::ESealCaseBlock(SealCase());
  g.blocks[18] = romfix::ERecordedVoiceBlock(true, Voice());
  g.blocks[19] = romfix::EFrontierBlock(Frontier());
  g.blocks[20] = romfix::ESpecialRibbonsBlock({1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
  g.blocks[21] = romfix::ERoamersBlock(Roamers());
  g.blocks[22] = romfix::ETradeDepositBlock(romfix::Bytes(236, 0x6D), true, 17, 0x0A040300, 0x0A050100);
  std::array<std::array<romfix::Bytes, 4>, 3> mixing;
  // Fills the first and the last place of the 3 by 4 grid; the ten between them stay empty.
  mixing[0][0] = romfix::Bytes(48, 0x71), mixing[2][3] = romfix::Bytes(48, 0x72);
  g.blocks[23] = romfix::EMixingRecordsBlock(1, mixing);
  g.blocks[24] = romfix::ERankingsBlock(Rankings());
  g.blocks[25] = romfix::EFriendRosterBlock(romfix::Bytes(64, 0x55), Roster());
  g.blocks[26] = romfix::EGlobeBlock({1, 20, 3, {{{20, 3}, 3}, {{1, 0}, 2}, {{255, 63}, 1}, {{103, 5}, 2}}});
  g.blocks[27] = romfix::EMysteryGiftBlock(MysteryGift());
  g.blocks[28] = romfix::EMigratedBlock(Migrated());
  g.blocks[29] = romfix::EStatuesBlock({{{25, 1, 2}, {0, 0, 0}, {493, 7, 8}}});
  g.blocks[31] = romfix::ENoticeBlock({"trainer@example.net", 1, 1234, 5678, 0xC0FFEE});
  g.blocks[32] = romfix::EPlazaBlock(7, 42);
  g.blocks[33] = romfix::ECompanionBlock(412, 2, true);
  g.blocks[34] = romfix::EPhoneGearBlock(PhoneGear());
  g.blocks[35] = romfix::ESafariBlock(Safari());
  g.blocks[36] = romfix::EPhotoAlbumBlock(Album());
  g.blocks[37] = romfix::EAthleticsBlock(Athletics());
  g.blocks[38] = romfix::EFruitBoxBlock(FruitBox());
  g.blocks[39] = romfix::EPedometerBlock(Pedometer());
  g.blocks[40] = romfix::ETrainerHouseBlock(TrainerHouse());
  // Lists block numbers, each of which is filled above. Renumbering one of those blocks means
  // changing it here too.
  g.checksummed = {23, 24, 26, 27, 31};
  g.hallOfFame = HallOfFame();
  g.hallRecords = romfix::EHallRecords(0, {{{0, 25}, 120}, {{2, 494}, 9999}});
  g.recordings[0] = Recording();
  g.saveNo = 5;
  return g;
}

romfix::ESaveLayout SaveLayout() {
  std::vector<uint32_t> bytes(std::begin(kSaveBlockBytes), std::end(kSaveBlockBytes));
  // One slot per block, 0 unless changed. The boxes block alone goes to slot 1, so its index must
  // lie within the size table.
  std::vector<int> slots(bytes.size(), 0);
  slots[kSaveBoxesBlock] = 1;
  return romfix::ESaveLayoutOf(bytes, slots);
}

romfix::Bytes FilledSaveFile() { return romfix::ESaveGameFile(SaveLayout(), FilledSaveGame(), kExtraChunkSectors); }

} // namespace ekit
