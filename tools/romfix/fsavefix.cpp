// Engine F's save.bin writer and checker for tests.
#include "romfix/fsavefix.h"
#include "romfix/fvoskfix.h"

#include <algorithm>

#include "base/qz_formats.h"

#include <cstring>

namespace romfix {

namespace {
void Put32(uint8_t *p, uint32_t v) {
  for (int i = 0; i < 4; i++) p[i] = (uint8_t)(v >> (8 * i));
}
// The top byte is widened before its shift so that it cannot run into the sign bit of an int.
uint32_t Get32(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
}  // namespace

// Needs one region number, 0 or 1, for each block, with region 0's blocks first. Blocks of 10 and
// 12 bytes in regions 0 and 1 give pages of 16 and 20 bytes; region 0 is then 36 bytes with its
// footer, and region 1 starts at 36 and is 40 bytes long.
FSaveLayout FSaveLayoutOf(const std::vector<uint32_t> &blockBytes, const std::vector<int> &regions) {
  FSaveLayout l;
  uint32_t offset = 0;
  for (size_t i = 0; i < blockBytes.size(); i++) {
    // The padding is 1 to 4 bytes, never 0: a size that is already a multiple of 4 still gains 4.
    const uint32_t page = blockBytes[i] + (4 - blockBytes[i] % 4) + 4;
    l.pageOffset.push_back(offset);
    l.pageSize.push_back(page);
    offset += page;
    // A region closes at the last block or where the next block's region differs. The footer is
    // added to the running offset, so the next region's pages start behind it.
    if (i + 1 == blockBytes.size() || regions[i + 1] != regions[i]) {
      offset += kFSaveFooter;
      const int r = regions[i];
      l.regionSize[r] = offset - l.regionOffset[r];
      if (r == 0) l.regionOffset[1] = offset;
    }
  }
  return l;
}

Bytes FSaveErased() { return Bytes(kFSaveSize, 0xFF); }

// The image must reach the end of the region's pages. The CRC covers those pages alone, so the
// counters do not affect it; byte 17 stays zero.
Bytes FSaveFooter(const FSaveLayout &l, const Bytes &image, uint32_t region, uint32_t globalCounter,
                  uint32_t regionCounter, bool valid) {
  Bytes f(kFSaveFooter, 0);
  Put32(&f[0], globalCounter);
  Put32(&f[4], regionCounter);
  Put32(&f[8], l.regionSize[region]);
  Put32(&f[12], kFSaveMagic);
  f[16] = (uint8_t)region;
  uint16_t crc = CrcCcitt(image.data() + l.regionOffset[region], l.regionSize[region] - kFSaveFooter);
  if (!valid) crc++;
  f[18] = (uint8_t)crc;
  f[19] = (uint8_t)(crc >> 8);
  return f;
}

// Writes just this region's pages and footer and leaves the rest of the save alone, so regions and
// copies can be put one by one into the same buffer. The buffer must already have its full size,
// as FSaveErased returns it.
void FSavePutRegion(Bytes *save, const FSaveLayout &l, const Bytes &image, uint32_t copy, uint32_t region,
                    uint32_t globalCounter, uint32_t regionCounter, bool valid) {
  const uint32_t base = copy * kFSaveHalf + l.regionOffset[region];
  std::memcpy(save->data() + base, image.data() + l.regionOffset[region], l.regionSize[region] - kFSaveFooter);
  const Bytes f = FSaveFooter(l, image, region, globalCounter, regionCounter, valid);
  std::memcpy(save->data() + copy * kFSaveHalf + l.FooterAt(region), f.data(), f.size());
}

// The checks run from size to CRC and stop at the first mismatch. The counters are not compared; a
// caller that cares about them must read them itself.
std::string FSaveCheckRegion(const Bytes &save, const FSaveLayout &l, uint32_t copy, uint32_t region) {
  // The full size covers both halves, so for copy 0 or 1 the footer reads below stay inside the
  // buffer as long as the layout fits a half.
  if (save.size() < kFSaveSize) return "save.bin is short";
  const uint8_t *base = save.data() + copy * kFSaveHalf;
  const uint8_t *f = base + l.FooterAt(region);
  if (Get32(f + 8) != l.regionSize[region]) return "the footer's size";
  if (Get32(f + 12) != kFSaveMagic) return "the footer's magic";
  if (f[16] != region) return "the footer's region";
  const uint16_t crc = CrcCcitt(base + l.regionOffset[region], l.regionSize[region] - kFSaveFooter);
  if ((f[18] | f[19] << 8) != crc) return "the footer's CRC";
  return "";
}

void FSavePutExtra(Bytes *save, uint32_t firstSector, uint32_t copy, uint16_t id, const Bytes &data, uint32_t counter,
                   bool valid) {
  // Data and footer are built in one buffer because the CRC runs on from the data into the first
  // 14 footer bytes.
  Bytes b = data;
  b.resize(data.size() + kFSaveExtraFooter, 0);
  uint8_t *f = b.data() + data.size();
  Put32(f, kFSaveMagic);
  Put32(f + 4, counter);
  Put32(f + 8, (uint32_t)data.size());
  f[12] = (uint8_t)id;
  f[13] = (uint8_t)(id >> 8);
  uint16_t crc = CrcCcitt(b.data(), data.size() + 14);
  if (!valid) crc++;
  f[14] = (uint8_t)crc;
  f[15] = (uint8_t)(crc >> 8);
  // 64 sectors of 0x1000 bytes make one half: first sector 32 of copy 1 lands at (32 + 64) *
  // 0x1000 = 0x60000.
  std::memcpy(save->data() + (firstSector + copy * 64) * kFSaveSector, b.data(), b.size());
}

// The footer is looked for right behind dataSize bytes, so the caller must know the size in
// advance, and the save must reach past that footer.
bool FSaveExtraValid(const Bytes &save, uint32_t firstSector, uint32_t copy, uint16_t id, uint32_t dataSize,
                     uint32_t *counter) {
  const uint8_t *d = save.data() + (firstSector + copy * 64) * kFSaveSector;
  const uint8_t *f = d + dataSize;
  // Stored before the checks, so the caller gets the counter field even when the result is false.
  if (counter) *counter = Get32(f + 4);
  if (Get32(f) != kFSaveMagic || Get32(f + 8) != dataSize || (f[12] | f[13] << 8) != id) return false;
  return (f[14] | f[15] << 8) == CrcCcitt(d, dataSize + 14);
}

Bytes FRegulationRecord(const FRegulation &r) {
  Bytes b(32, 0);
  for (size_t i = 0; i < 12; i++) {
    // A short name gets one end code and then zeros: with 3 codes, slot 3 is 0xFFFF and slots 4-11
    // are 0. A name of 12 codes fills the field and has no end code.
    const uint16_t c = i < r.name.size() ? r.name[i] : i == r.name.size() ? 0xFFFF : 0;
    b[2 * i] = (uint8_t)c, b[2 * i + 1] = (uint8_t)(c >> 8);
  }
  b[24] = (uint8_t)r.maxTotalLevel, b[25] = (uint8_t)(r.maxTotalLevel >> 8);
  b[26] = r.count, b[27] = r.maxLevel, b[28] = (uint8_t)r.height, b[29] = (uint8_t)r.weight;
  b[30] = r.flags, b[31] = r.unused;
  return b;
}

namespace {
// XORs each 16-bit word with the high half of a generator state that is stepped before use. XOR
// undoes itself, so the same call with the same seed also descrambles.
void ScrambleRecordingBody(uint8_t *p, size_t n, uint32_t seed) {
  uint32_t state = seed;
  for (size_t i = 0; i + 1 < n; i += 2) {
    state = state * QZ_F_SCRAMBLE_MUL + QZ_F_SCRAMBLE_ADD;
    p[i] ^= (uint8_t)(state >> 16);
    p[i + 1] ^= (uint8_t)(state >> 24);
  }
}
// The parts lie end to end: 4 + 128 = 132, 132 + 100 = 232 and 232 + 7268 = 7500.
constexpr size_t kRecProfile = 4, kRecHeader = 132, kRecBody = 232, kRecBodySize = 7268, kRecCrc = 7500;
}  // namespace

// Parts that are too short are filled with zeros and parts that are too long are cut, so the image
// has its fixed size whatever the caller passes.
Bytes FRecordingImage(uint32_t key, const Bytes &profile, const Bytes &header, const Bytes &body, bool headerCrcOk,
                      bool bodyCrcOk) {
  Bytes b(7504, 0);
  for (int i = 0; i < 4; i++) b[i] = (uint8_t)(key >> (8 * i));
  std::copy_n(profile.begin(), std::min<size_t>(profile.size(), 128), b.begin() + kRecProfile);
  std::copy_n(header.begin(), std::min<size_t>(header.size(), 100), b.begin() + kRecHeader);
  std::copy_n(body.begin(), std::min<size_t>(body.size(), kRecBodySize), b.begin() + kRecBody);
  // Overwrites whatever the caller's header held at bytes 96 and 97. Header bytes 88-95 are
  // outside this CRC.
  const uint16_t hcrc = (uint16_t)(CrcCcitt(b.data() + kRecHeader, 88) + (headerCrcOk ? 0 : 1));
  b[kRecHeader + 96] = (uint8_t)hcrc, b[kRecHeader + 97] = (uint8_t)(hcrc >> 8);
  // Taken over the clear body, since the scramble's seed is made from it: a CRC of 0x1234 gives
  // the seed 0xEDCB1234.
  const uint16_t crc = CrcCcitt(b.data() + kRecBody, kRecBodySize);
  ScrambleRecordingBody(b.data() + kRecBody, kRecBodySize, crc | (uint32_t)(uint16_t)~crc << 16);
  // The body is scrambled with the true CRC even when a wrong one is stored, so FRecordingBody
  // then starts from another seed and does not return the original body.
  const uint16_t stored = (uint16_t)(crc + (bodyCrcOk ? 0 : 1));
  b[kRecCrc] = (uint8_t)stored, b[kRecCrc + 1] = (uint8_t)(stored >> 8);
  return b;
}

// Needs an image of at least 7502 bytes. The stored CRC serves as the seed and is not checked
// against the result.
Bytes FRecordingBody(const Bytes &image) {
  Bytes body(image.begin() + kRecBody, image.begin() + kRecBody + kRecBodySize);
  const uint16_t crc = (uint16_t)(image[kRecCrc] | image[kRecCrc + 1] << 8);
  ScrambleRecordingBody(body.data(), body.size(), crc | (uint32_t)(uint16_t)~crc << 16);
  return body;
}

// Bytes 7, 26 and 27 stay zero; the last two put the date word at 28.
Bytes FTVReceivedRecord(const FTVReceived &r) {
  Bytes b(72, 0);
  for (uint32_t i = 0; i < 4; i++) b[i] = (uint8_t)(r.trainerId >> (8 * i));
  b[4] = r.gender, b[5] = r.version, b[6] = r.language;
  for (size_t i = 0; i < 8; i++) {
    const uint16_t c = i < r.name.size() ? r.name[i] : i == r.name.size() ? 0xFFFF : 0;
    b[8 + 2 * i] = (uint8_t)c, b[9 + 2 * i] = (uint8_t)(c >> 8);
  }
  b[24] = r.segmentId, b[25] = r.timesShown;
  for (uint32_t i = 0; i < 4; i++) b[28 + i] = (uint8_t)(r.date >> (8 * i));
  for (size_t i = 0; i < 40 && i < r.content.size(); i++) b[32 + i] = r.content[i];
  return b;
}

// Unlike the other name fields padded with zeros, every slot after the name is 0xFFFF here, and an
// eight-code name has no end code.
Bytes FRankingsEntry(uint32_t groupSeed, const std::vector<uint16_t> &name, uint32_t value) {
  Bytes e(24, 0);
  for (uint32_t i = 0; i < 4; i++) e[i] = (uint8_t)(groupSeed >> (8 * i)), e[4 + i] = (uint8_t)(value >> (8 * i));
  for (size_t i = 0; i < 8; i++) {
    const uint16_t c = i < name.size() ? name[i] : 0xFFFF;
    e[8 + 2 * i] = (uint8_t)c, e[9 + 2 * i] = (uint8_t)(c >> 8);
  }
  return e;
}

// Always writes 13 entries: a statistic without a value gets 0 but still carries the seed and
// name, and values past the thirteenth are ignored.
Bytes FRankingsRecord(uint32_t groupSeed, const std::vector<uint16_t> &name, const std::vector<uint32_t> &values) {
  Bytes b;
  for (size_t s = 0; s < 13; s++) {
    const Bytes e = FRankingsEntry(groupSeed, name, s < values.size() ? values[s] : 0);
    b.insert(b.end(), e.begin(), e.end());
  }
  return b;
}

namespace {
// Appends the low n bytes of v, lowest first. The blocks built with it have no explicit offsets,
// so the order of the calls is the layout.
void Le(Bytes &b, uint32_t v, int n) {
  for (int i = 0; i < n; i++) b.push_back((uint8_t)(v >> (8 * i)));
}
}  // namespace

Bytes FSystemDataBlock(const FSystemData &s) {
  Bytes b;
  Le(b, (uint32_t)s.rtcOffset, 4);
  // The cast to unsigned makes the shift bring in zeros for a negative offset too.
  Le(b, (uint32_t)((uint64_t)s.rtcOffset >> 32), 4);
  b.insert(b.end(), s.mac, s.mac + 6);
  b.insert(b.end(), {s.birthMonth, s.birthDay});
  const FGameClock &c = s.clock;
  for (uint32_t v : {c.running, c.year, c.month, c.day, c.week, c.hour, c.minute, c.second, c.dayNumber}) Le(b, v, 4);
  for (int64_t v : {c.startTimestamp, c.firstCompletionTimestamp}) {
    Le(b, (uint32_t)v, 4);
    Le(b, (uint32_t)((uint64_t)v >> 32), 4);
  }
  Le(b, c.penaltyMinutes, 4);
  // The fields above end at byte 72; the rest of the block is zero.
  b.resize(92, 0);
  return b;
}

// The 288 variables take bytes 0-575 and the flags the 364 bytes from 576 on, which makes 940.
Bytes FVarsFlagsBlock(const FVarsFlags &v) {
  Bytes b(940, 0);
  for (const auto &[var, value] : v.vars) {
    // Numbers outside the range are dropped without notice. The first test has to stay, as a
    // smaller number would give a negative index. Variable 0x4005 goes to bytes 10 and 11.
    if (var < 0x4000 || var - 0x4000 >= 288) continue;
    b[2 * (var - 0x4000)] = (uint8_t)value;
    b[2 * (var - 0x4000) + 1] = (uint8_t)(value >> 8);
  }
  for (uint16_t f : v.flags)
    if (f / 8u < 364) b[576 + f / 8u] |= (uint8_t)(1u << (f % 8u));
  return b;
}

Bytes FHoneyTreeRecords(uint8_t lastSlathered, const std::vector<FHoneyTree> &trees) {
  Bytes b = {lastSlathered, 0, 0, 0};
  for (uint32_t i = 0; i < kFHoneyTrees; i++) {
    // The count is fixed: missing trees become default records and extra ones are ignored.
    const FHoneyTree t = i < trees.size() ? trees[i] : FHoneyTree{};
    Le(b, (uint32_t)t.minutes, 4);
    b.insert(b.end(), {t.slot, t.table, t.group, t.shakes});
  }
  return b;
}

Bytes FDaycareBlock(const FDaycareSlot &first, const FDaycareSlot &second, uint32_t eggPersonality,
                    uint8_t stepCounter) {
  Bytes b;
  for (const FDaycareSlot *slot : {&first, &second}) {
    Bytes creature = slot->creature.empty() ? FBoxVoskel(0, 0, Bytes(128, 0)) : slot->creature;
    // Cuts or fills to the stored size, so a 236-byte record from FPartyVoskel can be passed and
    // just its first 136 bytes are kept.
    creature.resize(136, 0);
    b.insert(b.end(), creature.begin(), creature.end());
    // The zeroed mail entry. Each slot comes to 136 + 96 + 4 = 236 bytes, so the personality lands
    // at 472.
    b.resize(b.size() + 96, 0);
    Le(b, slot->steps, 4);
  }
  Le(b, eggPersonality, 4);
  b.insert(b.end(), {stepCounter, 0, 0, 0});
  return b;
}

// The five locations take 100 bytes, and the fields follow in stored order. The zero byte after
// the camera puts the history index at 108, a multiple of 4.
Bytes FOverworldStateBlock(const FOverworldState &s) {
  Bytes b;
  for (const FLocation *l : {&s.player, &s.entrance, &s.prev, &s.special, &s.exit})
    for (int32_t v : {l->map, l->warp, l->x, l->z, l->facing}) Le(b, (uint32_t)v, 4);
  Le(b, s.specialBgm, 2);
  Le(b, s.weather, 2);
  Le(b, s.blackOutWarp, 2);
  Le(b, s.camera, 1);
  Le(b, 0, 1);
  Le(b, s.historyIndex, 4);
  Le(b, s.historyLastX, 1);
  Le(b, s.historyLastZ, 1);
  for (const FMapHistoryEntry &e : s.history) b.insert(b.end(), {e.x, e.z, e.facing, e.valid});
  // Moves the cycling gear from 138 to 140, which puts the avatar state at 144.
  Le(b, 0, 2);
  Le(b, s.cyclingGear, 2);
  Le(b, s.runningShoes, 2);
  Le(b, s.avatarState, 4);
  Le(b, s.poisonSteps, 2);
  Le(b, s.safariSteps, 2);
  Le(b, s.safariBalls, 2);
  b.resize(160, 0);
  return b;
}

// An object's fields add up to exactly 80 bytes: 8 of status, 8 single bytes, 10 of ids, 18 of
// data and tiles, 4 of height and 32 of work areas. A changed field width would shift every later
// object.
Bytes FOverworldSaveBlock(const std::vector<FSavedMapObject> &objects) {
  Bytes b;
  for (const FSavedMapObject &o : objects) {
    Le(b, o.status, 4);
    Le(b, o.status2, 4);
    b.insert(b.end(), {o.localId, o.movementType, (uint8_t)o.rangeX, (uint8_t)o.rangeZ, (uint8_t)o.initialDir,
                       (uint8_t)o.facing, (uint8_t)o.moving, 0});
    for (uint16_t v : {o.map, o.graphics, o.trainerType, o.flag, o.script}) Le(b, v, 2);
    for (int16_t v : {o.data[0], o.data[1], o.data[2], o.initialX, o.initialY, o.initialZ, o.x, o.y, o.z})
      Le(b, (uint16_t)v, 2);
    Le(b, (uint32_t)o.height, 4);
    b.insert(b.end(), o.movementWork, o.movementWork + 16);
    b.insert(b.end(), o.trainerWork, o.trainerWork + 16);
  }
  // Fills the unused slots with zeros and also cuts off objects past the 64th.
  b.resize(64 * 80, 0);
  return b;
}

// Fields go to fixed offsets in a zeroed record, so the gaps at 22-23 and 58-59 stay zero.
Bytes FTrainerCaseRecord(const FTrainerCase &r) {
  Bytes b(1648, 0);
  uint8_t *p = b.data();
  p[0] = r.version, p[1] = r.language, p[2] = r.hiddenFaces, p[3] = r.level, p[4] = r.flags, p[5] = r.appearance;
  for (size_t i = 0; i < 8; i++) {
    const uint16_t c = i < r.name.size() ? r.name[i] : 0xFFFF;
    p[6 + 2 * i] = (uint8_t)c, p[7 + 2 * i] = (uint8_t)(c >> 8);
  }
  Put32(p + 24, (uint32_t)r.pointer), Put32(p + 28, (uint32_t)(r.pointer >> 32));
  Put32(p + 32, r.money), Put32(p + 36, r.seen), Put32(p + 40, r.score);
  for (uint32_t i = 0; i < 3; i++) {
    const uint16_t v = i == 0 ? r.idLow : i == 1 ? r.playHours : r.hallHour;
    p[44 + 2 * i] = (uint8_t)v, p[45 + 2 * i] = (uint8_t)(v >> 8);
  }
  const uint8_t bytes[8] = {r.playMinutes, r.startYear, r.startMonth, r.startDay,
                            r.hallYear,    r.hallMonth, r.hallDay,    r.hallMinute};
  for (uint32_t i = 0; i < 8; i++) p[50 + i] = bytes[i];
  for (uint32_t i = 0; i < 4; i++) Put32(p + 60 + 4 * i, r.links[i]);
  for (uint32_t i = 0; i < 8; i++) Put32(p + 76 + 4 * i, r.badges[i]);
  // 108 + 1536 = 1644, so a longer signature is cut just before the checksum.
  for (size_t i = 0; i < r.signature.size() && i < 1536; i++) p[108 + i] = r.signature[i];
  uint16_t sum = 0;
  // Has to run after every field up to 1643 is in place. It folds single bytes, so the stored high
  // byte is 0; the received word lies behind it and is not covered.
  for (uint32_t i = 0; i < 1644; i++) sum ^= p[i];
  p[1644] = (uint8_t)sum, p[1645] = (uint8_t)(sum >> 8);
  p[1646] = (uint8_t)r.received, p[1647] = (uint8_t)(r.received >> 8);
  return b;
}

Bytes FCookingBlockRecord(const FCookingBlock &b) {
  Bytes r(b.touchX, b.touchX + 4);
  r.insert(r.end(), b.touchY, b.touchY + 4);
  // Opens bytes 8-11 for the angle and speed; the eight single bytes appended afterwards complete
  // the 20.
  r.resize(12, 0);
  r[8] = (uint8_t)b.angle, r[9] = (uint8_t)(b.angle >> 8), r[10] = (uint8_t)b.speed, r[11] = (uint8_t)(b.speed >> 8);
  r.insert(r.end(), {b.speedSign, b.phase, b.decided, b.together, b.gauge, b.direction, b.burn, b.spill});
  return r;
}

Bytes FCookingStateRecord(uint8_t x, uint8_t y, uint16_t magnitude, uint8_t direction, const FCookingBlock &b) {
  // The three zero bytes after the direction bring the stroke to 8 bytes, so the block starts at
  // 8.
  Bytes r = {x, y, (uint8_t)magnitude, (uint8_t)(magnitude >> 8), direction, 0, 0, 0};
  const Bytes block = FCookingBlockRecord(b);
  r.insert(r.end(), block.begin(), block.end());
  return r;
}

Bytes FCookingStartRecord(const uint32_t berries[4], const FCookingBlock &b) {
  Bytes r(16, 0);
  for (int i = 0; i < 4; i++) Put32(r.data() + 4 * i, berries[i]);
  const Bytes block = FCookingBlockRecord(b);
  r.insert(r.end(), block.begin(), block.end());
  return r;
}

Bytes FCookingResultsRecord(uint32_t spills, uint32_t burns, uint32_t bonus, uint8_t kind, uint8_t level,
                            uint8_t minutes, uint8_t seconds, uint8_t hundredths) {
  // The single bytes end at 16; 17-19 stay zero.
  Bytes r(20, 0);
  Put32(r.data(), spills), Put32(r.data() + 4, burns), Put32(r.data() + 8, bonus);
  r[12] = kind, r[13] = level, r[14] = minutes, r[15] = seconds, r[16] = hundredths;
  return r;
}

}  // namespace romfix
