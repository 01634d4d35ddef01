// The kit's saved game: the blocks of the facilities' neighbours, the
// trainer card, the roamers, the notice and plaza, the safari zone and the
// fruit box written by field, a hall of fame of two entries, the battle
// hall's streaks and a recording in slot 0.
#include <string>

#include "ekit.h"
#include "romfix/esavefix.h"
#include "romfix/fsavefix.h"

namespace ekit {
namespace {

std::vector<uint16_t> Units(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

romfix::ERoamers Roamers() {
  romfix::ERoamers r;
  r.random1 = 0x12345678, r.random2 = 0x9ABCDEF0, r.map = 412, r.previousMap = 411;
  r.roamers[0] = {300, 0x3FFFFFFF, 0xDEADBEEF, 243, 120, 40, 0, 1};
  r.roamers[3] = {0, 0x01020304, 0x55AA55AA, 381, 0, 35, 4, 0};
  r.location = {3, 0, 0, 9};
  r.outbreak = 1, r.repelSteps = 100, r.flute = 2;
  return r;
}

romfix::ESafari Safari() {
  romfix::ESafari s;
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
  f.blendStartSteps = 1000, f.mildnessSteps = 1049, f.blendSteps = 50, f.blendNotice = 1;
  f.recipes = {{55, 1, 2, 10, Units("ANA"), {0x1234, 10, {0, 10, 0, 0, 0}}}};
  return f;
}

romfix::Bytes HallOfFame() {
  romfix::EHallOfFameVren a{25, 50, 0, 0x11111111, 54321, Units("SPARK"), Units("PLAYER"), {33, 45, 0, 0}};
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
    uint8_t *party = &body[4432 + 676 * p];
    party[0] = 6, party[2] = 2;
    for (uint32_t j = 0; j < 2; j++) {
      uint8_t *c = party + 4 + 112 * j;
      const uint16_t species = (uint16_t)(100 * (p + 1) + j);
      c[6] = (uint8_t)species, c[7] = (uint8_t)(species >> 8);
      c[8] = 1, c[28] = 33;
    }
  }
  body[7266] = 0x81, body[7267] = 0xE2;
  romfix::Bytes header(100, 0);
  const uint16_t species[4] = {100, 101, 200, 201};
  for (uint32_t k = 0; k < 4; k++) header[2 * k] = (uint8_t)species[k], header[2 * k + 1] = 0;
  header[36] = 7, header[38] = 1, header[72] = 0x81, header[73] = 0xE2;
  romfix::EProfile profile;
  profile.name = Units("REC");
  profile.trainerId = 54321;
  return romfix::FRecordingImage(0, romfix::EProfileRecord(profile), header, body);
}

} // namespace

romfix::ESaveGame FilledSaveGame() {
  romfix::ESaveGame g;
  romfix::ETrainerCard card;
  card.badgeShine = {140, 0, 20, 140, 140, 60, 140, 5};
  card.signature = {0xF0F0F0F0, 0x0F0F0F0F, 2};
  g.blocks[15] = romfix::ETrainerCardBlock(card);
  g.blocks[20] = romfix::ESpecialRibbonsBlock({1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
  g.blocks[21] = romfix::ERoamersBlock(Roamers());
  g.blocks[31] = romfix::ENoticeBlock({"trainer@example.net", 1, 1234, 5678, 0xC0FFEE});
  g.blocks[32] = romfix::EPlazaBlock(7, 42);
  g.blocks[35] = romfix::ESafariBlock(Safari());
  g.blocks[38] = romfix::EFruitBoxBlock(FruitBox());
  g.checksummed = {31};
  g.hallOfFame = HallOfFame();
  g.hallRecords = romfix::EHallRecords(0, {{{0, 25}, 120}, {{2, 494}, 9999}});
  g.recordings[0] = Recording();
  g.saveNo = 5;
  return g;
}

romfix::ESaveLayout SaveLayout() {
  std::vector<uint32_t> bytes(std::begin(kSaveBlockBytes), std::end(kSaveBlockBytes));
  std::vector<int> slots(bytes.size(), 0);
  slots[kSaveBoxesBlock] = 1;
  return romfix::ESaveLayoutOf(bytes, slots);
}

romfix::Bytes FilledSaveFile() { return romfix::ESaveGameFile(SaveLayout(), FilledSaveGame(), kExtraChunkSectors); }

} // namespace ekit
