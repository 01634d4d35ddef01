// Engine E's save.bin writer and checker for tests.
#include "romfix/esavefix.h"

#include <algorithm>
#include <cstring>

#include "romfix/fsavefix.h"
#include "romfix/fvoskfix.h"

namespace romfix {

namespace {
// Writes the low byte first by shifting, so the result depends neither on the host's byte order
// nor on p's alignment. The caller guarantees the four bytes; nothing here checks room.
void Put32(uint8_t *p, uint32_t v) {
  for (int i = 0; i < 4; i++) p[i] = (uint8_t)(v >> (8 * i));
}
// The top byte is widened to uint32_t before its shift because as a promoted int a value of 128 or
// more would not fit once moved up by 24.
uint32_t Get32(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
void Put16(uint8_t *p, uint16_t v) { p[0] = (uint8_t)v, p[1] = (uint8_t)(v >> 8); }
// At most `most` bytes of a field the caller may leave empty (an empty
// vector's data may be null, which memcpy must never be given).
template <class Field> void CopyUpTo(void *to, const Field &from, size_t most) {
  // A field shorter than `most` leaves the rest of the target as it was, so the target must
  // already hold the wanted fill, such as a zeroed block or a cleared record.
  const size_t n = std::min<size_t>(from.size(), most);
  if (n) std::memcpy(to, from.data(), n);
}
// Low word first, then the high one. The value goes through uint64_t before the shift, so a
// negative time or offset keeps its two's complement bits.
void Put64(uint8_t *p, int64_t v) {
  Put32(p, (uint32_t)v);
  Put32(p + 4, (uint32_t)((uint64_t)v >> 32));
}
// A name of `units` 16-bit units: the given ones (cut to leave room for
// the end), then 0xFFFF.
void PutName(uint8_t *p, const std::vector<uint16_t> &name, size_t units) {
  // The last unit is 0xFFFF whatever the name's length. With 8 units, a 3-unit name is followed by
  // five 0xFFFF and a 10-unit name keeps its first seven. The field takes 2 * units bytes.
  for (size_t i = 0; i < units; i++) Put16(p + 2 * i, i + 1 < units && i < name.size() ? name[i] : 0xFFFF);
}
// Eight bytes in all: a 16-bit value, one byte, then five flavour bytes at 3 to 7.
void PutDrink(uint8_t *p, const EDrink &d) {
  Put16(p, d.shareValue);
  p[2] = d.mildness;
  for (size_t i = 0; i < 5; i++) p[3 + i] = d.flavours[i];
}
}  // namespace

// Lays the blocks end to end in the order given and closes a slot, with room for its footer, where
// the slot number changes. Blocks of one slot must therefore stand together, and `slots` needs an
// entry for each block. The numbers index the slot arrays directly.
ESaveLayout ESaveLayoutOf(const std::vector<uint32_t> &blockBytes, const std::vector<int> &slots) {
  ESaveLayout l;
  uint32_t offset = 0;
  for (size_t i = 0; i < blockBytes.size(); i++) {
    // Rounds the body up to a multiple of 4 and adds a 4-byte trailer, whose first half
    // ESaveGameImage can fill with a CRC. A block of 5 bytes takes 8 + 4 = 12.
    const uint32_t size = ((blockBytes[i] + 3) & ~3u) + 4;
    l.blockOffset.push_back(offset);
    l.blockSize.push_back(size);
    offset += size;
    // The end test comes first so that slots[i + 1] is not read past the last block.
    if (i + 1 == blockBytes.size() || slots[i + 1] != slots[i]) {
      offset += kESaveFooter;
      const int s = slots[i];
      // The size counts the footer but not the padding added below, so the body that the CRC
      // covers is this size less kESaveFooter.
      l.slotSize[s] = offset - l.slotOffset[s];
      if (s == 0) {
        // Slot 1 starts on a 256-byte boundary: an end at 1000 moves to 1024, and an end already
        // at 1024 stays.
        offset = (offset + 255) / 256 * 256;
        l.slotOffset[1] = offset;
      }
    }
  }
  return l;
}

// Builds the footer from the image alone, so the slot's blocks must be final before this is
// called. Byte 13 stays 0, which makes the slot field right only for numbers below 256.
Bytes ESaveFooter(const ESaveLayout &l, const Bytes &image, uint32_t slot, uint32_t saveNo, bool valid) {
  Bytes f(kESaveFooter, 0);
  Put32(&f[0], saveNo);
  Put32(&f[4], l.slotSize[slot]);
  Put32(&f[8], kESaveMagic);
  f[12] = (uint8_t)slot;
  // Covers the slot's body up to the footer, block trailers included, and not the footer's own
  // fields.
  uint16_t crc = CrcCcitt(image.data() + l.slotOffset[slot], l.slotSize[slot] - kESaveFooter);
  // Adding one gives a different 16-bit value in each case, since 0xFFFF wraps to 0, so an invalid
  // slot differs from a valid one in its CRC alone.
  if (!valid) crc++;
  f[14] = (uint8_t)crc;
  f[15] = (uint8_t)(crc >> 8);
  return f;
}

// Copies one slot's body into the chosen mirror, then its footer. The other slot, the other mirror
// and the padding between slots are left alone, so tests can give each copy its own number or
// validity. `save` must already be large enough, as nothing is resized.
void ESavePutSlot(Bytes *save, const ESaveLayout &l, const Bytes &image, uint32_t mirror, uint32_t slot,
                  uint32_t saveNo, bool valid) {
  const uint32_t base = mirror * kESaveMirror;
  std::memcpy(save->data() + base + l.slotOffset[slot], image.data() + l.slotOffset[slot],
              l.slotSize[slot] - kESaveFooter);
  const Bytes f = ESaveFooter(l, image, slot, saveNo, valid);
  std::memcpy(save->data() + base + l.FooterAt(slot), f.data(), f.size());
}

// Returns an empty string for a good slot, or else names the first check that failed. Sizes and
// offsets come from the layout, not from the footer, so a wrong size field can't lead the CRC
// outside the slot.
std::string ESaveCheckSlot(const Bytes &save, const ESaveLayout &l, uint32_t mirror, uint32_t slot,
                           uint32_t *saveNo) {
  // This must come before the reads below: the footer is the slot's last part, so a file that
  // holds it holds the body too.
  if (save.size() < mirror * kESaveMirror + l.FooterAt(slot) + kESaveFooter) return "save.bin is short";
  const uint8_t *base = save.data() + mirror * kESaveMirror;
  const uint8_t *f = base + l.FooterAt(slot);
  // Handed out before the other checks, so the caller gets the number even from a slot that is
  // then refused. It stays unset only when the file is short.
  if (saveNo) *saveNo = Get32(f);
  if (Get32(f + 4) != l.slotSize[slot]) return "the footer's size";
  if (Get32(f + 8) != kESaveMagic) return "the footer's magic";
  if ((uint32_t)(f[12] | f[13] << 8) != slot) return "the footer's slot";
  // Computed over the save's own bytes, so a change anywhere in the slot's body is compared with
  // the stored CRC.
  const uint16_t crc = CrcCcitt(base + l.slotOffset[slot], l.slotSize[slot] - kESaveFooter);
  if ((f[14] | f[15] << 8) != crc) return "the footer's CRC";
  return "";
}

// Changes bit 0 of the byte and keeps the other seven. As the byte lies within a slot's body, call
// this before ESavePutSlot takes the CRC.
void ESaveSetExtraChunksExist(Bytes *image, const ESaveLayout &l, bool exist) {
  uint8_t &b = (*image)[l.blockOffset[kESaveMiscBlock] + 667];
  b = (uint8_t)(exist ? b | 1 : b & ~1);
}

// The misc block holds three arrays of five: keys at 680, previous keys at 700 and mirror bytes at
// 720. `chunk` runs from 1 to 5, as chunk 0 has no record here. Chunk 3 writes at 688, 708 and
// 722. Like the flag above, this must precede the slot's CRC.
void ESavePutKeyRecord(Bytes *image, const ESaveLayout &l, uint32_t chunk, uint32_t key, uint32_t prevKey,
                       uint8_t mirror) {
  uint8_t *m = image->data() + l.blockOffset[kESaveMiscBlock];
  Put32(m + 680 + 4 * (chunk - 1), key);
  Put32(m + 700 + 4 * (chunk - 1), prevKey);
  m[720 + chunk - 1] = mirror;
}

// Makes a chunk that is zero but for the tag in its first word, so `size` must be at least 4. The
// 1 stands where ESaveGameFile passes its save number, so chunks made here carry number 1.
void ESavePutKeyedChunk(Bytes *save, uint32_t firstSector, uint32_t copy, uint16_t id, uint32_t size, uint32_t tag,
                        bool valid) {
  Bytes payload(size, 0);
  Put32(payload.data(), tag);
  FSavePutExtra(save, firstSector, copy, id, payload, 1, valid);
}

// Starts at slot 1's offset rather than at a block's, so it holds only while the boxes are the
// first thing in that slot. What follows the boxes in their block is not covered.
uint16_t ESaveBoxCrc(const ESaveLayout &l, const uint8_t *image) {
  return CrcCcitt(image + l.slotOffset[1], kESaveBoxes * kESaveBoxSize);
}

Bytes EProfileRecord(const EProfile &p) {
  Bytes b(128, 0);
  auto put16 = [&](size_t at, uint16_t v) { b[at] = (uint8_t)v, b[at + 1] = (uint8_t)(v >> 8); };
  // Unlike PutName, this writes one 0xFFFF after the name and leaves the rest 0; a name of 8 or
  // more units gets no end mark. Three units fill bytes 0 to 5, the mark is at 6 and bytes 8 to 15
  // stay 0.
  for (size_t i = 0; i < 8; i++)
    if (i < p.name.size() || i == p.name.size()) put16(2 * i, i < p.name.size() ? p.name[i] : 0xFFFF);
  for (int i = 0; i < 4; i++) b[16 + i] = (uint8_t)(p.trainerId >> (8 * i));
  b[20] = p.gender, b[21] = p.birthMonth, b[22] = p.avatar, b[23] = p.country, b[24] = p.region;
  b[25] = p.version, b[26] = p.language, b[27] = p.favoriteFlags;
  put16(28, p.favoriteSpecies);
  b[30] = p.greetingIsText ? 1 : 0;
  // The greeting is padded with 0xFFFF to its end, and one of 40 units or more fills the field
  // with no mark.
  for (size_t i = 0; i < 40; i++) put16(32 + 2 * i, i < p.greeting.size() ? p.greeting[i] : 0xFFFF);
  // Must stay the last write, since it covers all 124 bytes before it, including the zero gap from
  // 112.
  put16(124, CrcCcitt(b.data(), 124));
  return b;
}

Bytes EKibletEntryBytes(const EKibletEntry &e) {
  Bytes b(kEKibletEntrySize, 0);
  for (size_t i = 0; i < 8; i++) {
    // The end mark is written only when the entry asks for it and the name leaves room, so a test
    // can make an unended name. Units after the mark are 0.
    const uint16_t unit = i < e.name.size() ? e.name[i] : i == e.name.size() && e.ended ? 0xFFFF : 0;
    b[2 * i] = (uint8_t)unit, b[2 * i + 1] = (uint8_t)(unit >> 8);
  }
  Put32(&b[16], e.trainerId);
  b[20] = e.language, b[21] = e.version, b[22] = e.gender;
  // The four contact lists are checked apart, so they may differ in length; a contact missing from
  // one list reads 0 there. The offsets leave room for sixteen contacts.
  for (size_t i = 0; i < kEKibletEntries; i++) {
    if (i < e.contactIds.size()) Put32(&b[24 + 4 * i], e.contactIds[i]);
    if (i < e.contactVersions.size()) b[88 + i] = e.contactVersions[i];
    if (i < e.contactLanguages.size()) b[104 + i] = e.contactLanguages[i];
    if (i < e.contactGenders.size()) b[120 + i] = e.contactGenders[i];
  }
  return b;
}

// Joins the stored table, one count byte and the received entries. The table is padded or cut to
// kEKibletEntries, which keeps the count at a fixed offset. `count` is written as given and need
// not match either list's length, while the received entries are all appended.
Bytes EKibletMergeInput(const std::vector<EKibletEntry> &stored, uint8_t count,
                        const std::vector<EKibletEntry> &received) {
  Bytes b;
  for (size_t i = 0; i < kEKibletEntries; i++) {
    const Bytes e = EKibletEntryBytes(i < stored.size() ? stored[i] : EKibletEntry{});
    b.insert(b.end(), e.begin(), e.end());
  }
  b.push_back(count);
  for (const EKibletEntry &r : received) {
    const Bytes e = EKibletEntryBytes(r);
    b.insert(b.end(), e.begin(), e.end());
  }
  return b;
}


// ---------------------------------------------------------------- blocks by field

Bytes ETrainerCardBlock(const ETrainerCard &c) {
  // Eight words take bytes 0 to 31 and 384 signature words the other 1536. A short signature
  // leaves zeros, a long one is cut.
  Bytes b(1568, 0);
  for (size_t i = 0; i < 8; i++) Put32(&b[4 * i], c.badgeShine[i]);
  for (size_t i = 0; i < 384 && i < c.signature.size(); i++) Put32(&b[32 + 4 * i], c.signature[i]);
  return b;
}

// The only block here with no spare bytes: its length is that of the array.
Bytes ESpecialRibbonsBlock(const std::array<uint8_t, 14> &ribbons) { return Bytes(ribbons.begin(), ribbons.end()); }

Bytes ERoamersBlock(const ERoamers &r) {
  Bytes b(104, 0);
  Put32(&b[0], r.random1), Put32(&b[4], r.random2), Put32(&b[8], r.map), Put32(&b[12], r.previousMap);
  // Four records of 20 bytes fill 16 to 95, and the location bytes follow at 96, one for each
  // roamer. Byte 19 of a record stays 0.
  for (size_t i = 0; i < 4; i++) {
    const ERoamer &m = r.roamers[i];
    uint8_t *p = &b[16 + 20 * i];
    Put32(p, m.map), Put32(p + 4, m.ivs), Put32(p + 8, m.personality);
    Put16(p + 12, m.species), Put16(p + 14, m.hp);
    p[16] = m.level, p[17] = m.status, p[18] = m.active;
    b[96 + i] = r.location[i];
  }
  b[100] = r.outbreak, b[101] = r.repelSteps, b[103] = r.flute;
  return b;
}

Bytes ENoticeBlock(const ENotice &n) {
  Bytes b(64, 0);
  // Stops at 51 characters so that byte 51, the last before optIn, stays 0 and ends the string.
  for (size_t i = 0; i < 51 && i < n.address.size(); i++) b[i] = (uint8_t)n.address[i];
  Put32(&b[52], n.optIn);
  Put16(&b[56], n.issued1), Put16(&b[58], n.issued2);
  Put32(&b[60], n.confirmation);
  return b;
}

Bytes EPlazaBlock(int32_t value0, uint32_t value1) {
  Bytes b(8, 0);
  Put32(&b[0], (uint32_t)value0), Put32(&b[4], value1);
  return b;
}

// Two sets of 744 bytes, the leader's record at 1488, then the levels and the mark from 1528. A
// set is six areas of 122 bytes (2 + 30 * 4) and twelve level bytes at 732.
Bytes ESafariBlock(const ESafari &s) {
  Bytes b(1532, 0);
  for (size_t set = 0; set < 2; set++) {
    uint8_t *base = &b[744 * set];
    for (size_t a = 0; a < 6; a++) {
      const ESafariArea &area = s.sets[set].areas[a];
      uint8_t *p = base + 122 * a;
      // The cut count is used for both the stored byte and the copy, so the byte can't claim
      // objects beyond the area's thirty.
      const size_t count = std::min<size_t>(area.objects.size(), 30);
      p[0] = area.kind, p[1] = (uint8_t)count;
      for (size_t o = 0; o < count; o++) std::memcpy(p + 2 + 4 * o, area.objects[o].data(), 4);
    }
    std::memcpy(base + 732, s.sets[set].levels.data(), 12);
  }
  uint8_t *l = &b[1488];
  Put64(l, s.leader.linkTime), Put64(l + 8, s.leader.rtcOffset);
  l[16] = s.leader.isLinked, l[17] = s.leader.gender, l[18] = s.leader.language, l[19] = s.leader.version;
  Put32(l + 20, s.leader.trainerId);
  PutName(l + 24, s.leader.name, 8);
  b[1528] = s.level;
  // Six bits of level under two bits of set: level 5 with set 1 gives 0x45. Larger values lose
  // their upper bits instead of spilling into the neighbour.
  b[1529] = (uint8_t)((s.unlockLevel & 0x3F) | (s.activeSet & 3) << 6);
  Put16(&b[1530], s.playTimeMark);
  return b;
}

Bytes ERecipeRecord(const ERecipe &r) {
  Bytes b(32, 0);
  Put32(&b[0], r.trainerId);
  b[4] = r.gender, b[5] = r.language, b[6] = r.version;
  PutName(&b[8], r.name, 8);
  PutDrink(&b[24], r.drink);
  return b;
}

// Counts and blender state fill the first 32 bytes; three 32-byte recipe records follow, of which
// the list's first three are used.
Bytes EFruitBoxBlock(const EFruitBox &f) {
  Bytes b(128, 0);
  std::memcpy(&b[0], f.fruitCounts.data(), 7);
  b[7] = f.ballMakerQuantity, b[8] = f.ballMakerColour, b[9] = f.servings;
  uint16_t blender = f.blending ? 0x8000 : 0;
  // Five 3-bit values from bit 0 up, with bit 15 for blending. Values 1, 2, 0, 0, 0 while blending
  // give 0x8011.
  for (size_t k = 0; k < 5; k++) blender = (uint16_t)(blender | (f.blender[k] & 7) << (3 * k));
  Put16(&b[10], blender);
  PutDrink(&b[12], f.drink);
  Put32(&b[20], f.blendStartSteps), Put32(&b[24], f.mildnessSteps);
  // Steps keep the low 30 bits and the notice takes the top two, widened first so that its shift
  // stays unsigned.
  Put32(&b[28], (f.blendSteps & 0x3FFFFFFF) | (uint32_t)(f.blendNotice & 3) << 30);
  for (size_t i = 0; i < 3; i++) {
    // An unused slot as a new game leaves it: no owner, an empty name.
    const Bytes r = i < f.recipes.size() ? ERecipeRecord(f.recipes[i]) : [] {
      Bytes e(32, 0);
      for (size_t u = 0; u < 8; u++) Put16(&e[8 + 2 * u], 0xFFFF);
      return e;
    }();
    std::memcpy(&b[32 + 32 * i], r.data(), 32);
  }
  return b;
}


Bytes EFriendGroupsBlock(const std::vector<EGroup> &groups) {
  Bytes b(264, 0);
  for (size_t i = 0; i < 6; i++) {
    uint8_t *e = &b[44 * i];
    // A group not given is still written through PutName, so its names carry their 0xFFFF end and
    // don't read as zeros.
    const EGroup g = i < groups.size() ? groups[i] : EGroup{};
    PutName(e, g.name, 8), PutName(e + 16, g.leader, 8);
    e[32] = g.gender, e[33] = g.founder;
    Put32(e + 36, g.id), Put32(e + 40, g.random);
  }
  return b;
}

Bytes ERankingsBlock(const std::map<uint32_t, std::vector<ERankingEntry>> &boards) {
  Bytes b(3744, 0);
  for (size_t board = 0; board < 26; board++)
    for (size_t i = 0; i < 6; i++) {
      uint8_t *e = &b[144 * board + 24 * i];
      // All 26 boards get six entries of 24 bytes. A missing board or rank goes through
      // FRankingsEntry too, so blanks have the same form as real entries.
      const auto it = boards.find((uint32_t)board);
      const ERankingEntry r = it != boards.end() && i < it->second.size() ? it->second[i] : ERankingEntry{};
      const Bytes entry = FRankingsEntry(r.groupId, r.name, r.value);
      std::memcpy(e, entry.data(), entry.size());
    }
  return b;
}

Bytes ESealCaseBlock(const ESealCase &c) {
  Bytes b(368, 0);
  // Twelve capsules of eight 3-byte seals fill the first 288 bytes; seals past the eighth are
  // dropped. The 80 stock bytes end the block.
  for (size_t k = 0; k < 12; k++)
    for (size_t i = 0; i < 8 && i < c.capsules[k].size(); i++) {
      uint8_t *seal = &b[24 * k + 3 * i];
      seal[0] = c.capsules[k][i].kind, seal[1] = c.capsules[k][i].x, seal[2] = c.capsules[k][i].y;
    }
  std::memcpy(&b[288], c.stock.data(), 80);
  return b;
}

Bytes ERecordedVoiceBlock(bool present, const std::vector<int8_t> &samples) {
  Bytes b(1004, 0);
  Put32(&b[0], present ? 1 : 0);
  // Turns a signed 8-bit sample into 4 bits centred on 8: -128 gives 0, 0 gives 8 and 127 gives
  // 15. A missing sample is 8, the level of silence, so a short recording is padded quietly.
  auto nibble = [&](size_t i) { return (uint8_t)(i < samples.size() ? (samples[i] / 16 + 8) & 15 : 8); };
  // Two samples share a byte, the earlier in the low half, so the block holds 2000; later ones are
  // ignored.
  for (size_t k = 0; k < 1000; k++) b[4 + k] = (uint8_t)(nibble(2 * k) | nibble(2 * k + 1) << 4);
  return b;
}

Bytes ESysInfoBlock(int64_t rtcOffset, const std::array<uint8_t, 6> &mac) {
  Bytes b(92, 0);
  Put32(&b[0], (uint32_t)rtcOffset);
  Put32(&b[4], (uint32_t)((uint64_t)rtcOffset >> 32));
  std::memcpy(&b[8], mac.data(), mac.size());
  return b;
}

// Adds the clock at byte 16 to the shorter form's block, whose offset and address bytes stay as
// that form wrote them.
Bytes ESysInfoBlock(int64_t rtcOffset, const std::array<uint8_t, 6> &mac, const ESysClock &clock) {
  Bytes b = ESysInfoBlock(rtcOffset, mac);
  uint8_t *c = &b[16];
  Put32(c, clock.valid);
  for (uint32_t i = 0; i < 4; i++) Put32(c + 4 + 4 * i, clock.date[i]);
  for (uint32_t i = 0; i < 3; i++) Put32(c + 20 + 4 * i, clock.time[i]);
  Put32(c + 32, clock.dayNumber);
  Put64(c + 36, clock.startSeconds), Put64(c + 44, clock.clearSeconds);
  Put32(c + 52, clock.penalty);
  return b;
}

Bytes EPartyBlock(uint32_t capacity, const std::vector<Bytes> &creatures) {
  Bytes b(kEPartyBlockSize, 0);
  // The count is the list's full length, though only six records are stored, so a test can make a
  // party whose count exceeds its slots.
  Put32(&b[0], capacity), Put32(&b[4], (uint32_t)creatures.size());
  // Unused slots hold what FPartyVoskel makes of all-zero data, rather than the block's own zero
  // fill.
  const Bytes cleared = FPartyVoskel(0, 0, Bytes(128, 0), Bytes(100, 0));
  for (size_t i = 0; i < 6; i++) CopyUpTo(&b[8 + 236 * i], i < creatures.size() ? creatures[i] : cleared, 236);
  return b;
}

Bytes EStorageBlock(uint32_t activeBox, const std::vector<EStored> &stored,
                    const std::vector<std::vector<uint16_t>> &names) {
  Bytes b(kEStorageBlockSize, 0);
  const Bytes cleared = FBoxVoskel(0, 0, Bytes(128, 0));
  // Each place is cleared first and the given records are laid over that, so the order of the two
  // loops matters. Of two records for one place the later wins, and records outside the boxes are
  // skipped.
  for (uint32_t box = 0; box < kESaveBoxes; box++)
    for (uint32_t slot = 0; slot < 30; slot++) CopyUpTo(&b[kESaveBoxSize * box + 136 * slot], cleared, 136);
  for (const EStored &c : stored)
    if (c.box < kESaveBoxes && c.slot < 30) CopyUpTo(&b[kESaveBoxSize * c.box + 136 * c.slot], c.record, 136);
  Put32(&b[73728], activeBox);
  for (uint32_t box = 0; box < kESaveBoxes; box++) {
    // A box without a name gets twenty 0xFFFF units.
    PutName(&b[73736 + 40 * box], box < names.size() ? names[box] : std::vector<uint16_t>{}, 20);
    // The byte after the names repeats every 16 boxes: box 15 has 15 and box 16 has 0.
    b[74456 + box] = (uint8_t)(box % 16);
  }
  return b;
}

// Only the current location and the player's record are filled; the bytes from 20 to 107 stay 0.
Bytes ELocalFieldDataBlock(const ELocation &current, const EPlayerRecord &player) {
  Bytes b(128, 0);
  const int32_t words[5] = {current.map, current.warp, current.x, current.z, current.facing};
  for (size_t i = 0; i < 5; i++) Put32(&b[4 * i], (uint32_t)words[i]);
  Put16(&b[108], player.runningShoes), Put16(&b[110], player.runningShoesLock), Put32(&b[112], player.state);
  return b;
}

Bytes EMapObjectsBlock(const std::vector<ESavedMapObject> &objects) {
  Bytes b(5120, 0);
  for (size_t i = 0; i < objects.size() && i < 64; i++) {
    const ESavedMapObject &o = objects[i];
    uint8_t *r = &b[80 * i];
    // Bit 0 is set whatever the caller's flags say, so a given object differs from the unused,
    // all-zero records. Objects past the 64th are dropped.
    Put32(&r[0], o.flags | 1u), Put32(&r[4], o.flags2);
    r[8] = o.id, r[9] = o.movement;
    const int8_t bytes[5] = {o.xRange, o.zRange, o.initialFacing, o.facing, o.nextFacing};
    for (size_t k = 0; k < 5; k++) r[10 + k] = (uint8_t)bytes[k];
    const uint16_t words[5] = {o.mapId, o.spriteId, o.type, o.eventFlag, o.script};
    for (size_t k = 0; k < 5; k++) Put16(&r[16 + 2 * k], words[k]);
    const int16_t halves[9] = {o.params[0], o.params[1], o.params[2], o.initialX, o.initialY,
                               o.initialZ,  o.x,         o.y,         o.z};
    for (size_t k = 0; k < 9; k++) Put16(&r[26 + 2 * k], (uint16_t)halves[k]);
    Put32(&r[44], (uint32_t)o.positionY);
    std::memcpy(&r[48], o.behaviorData, 16);
    std::memcpy(&r[64], o.typeData, 16);
  }
  return b;
}

Bytes ECompanionBlock(uint32_t mapId, uint8_t followMode, bool inhibited) {
  Bytes b(8, 0);
  Put32(&b[0], mapId);
  // The mode has bits 0 and 1, the inhibit flag bit 2, so a mode above 3 can't set the flag.
  b[4] = (uint8_t)((followMode & 3) | (inhibited ? 4 : 0));
  return b;
}

Bytes EPedometerBlock(const EPedometer &p) {
  Bytes b(308, 0);
  Put16(&b[0], p.linkState), Put16(&b[2], p.linkStateArg);
  // Takes up to 136 bytes; from there to byte 247 the block stays 0.
  CopyUpTo(&b[4], p.boxVren, 136);
  Put16(&b[248], p.lastLinkValue), Put16(&b[250], p.giftReceived);
  for (size_t i = 0; i < 10; i++) Put32(&b[252 + 4 * i], p.pairingWords[i]);
  Put16(&b[292], p.connectionCount);
  Put32(&b[296], p.stepTotal), Put32(&b[300], p.pointTotal), Put32(&b[304], p.unlockedCourses);
  return b;
}

Bytes EPhoneGearBlock(const EPhoneGear &g) {
  Bytes b(1624, 0);
  b[0] = g.lastUsedApp, b[1] = g.mapViewSetting, b[2] = g.radioCursorX, b[3] = g.radioCursorY;
  // Packs skins in bits 0 to 8, the chosen skin at 18, cards at 25 and the map level at 27. Bits 9
  // to 17 stay 0. Skins 1 with skin 2 gives 0x80001.
  Put32(&b[4], (g.unlockedSkins & 0x1FFu) | (uint32_t)(g.skin & 0x7F) << 18 | (uint32_t)(g.registeredCards & 3) << 25 |
                   (uint32_t)(g.mapUnlockLevel & 3) << 27);
  for (const auto &[index, m] : g.markings) {
    if (index >= 100) continue;
    uint8_t *e = &b[8 + 12 * index];
    Put16(e, m.mapId);
    // Four icons of four bits each, the first lowest: 1, 2, 3, 4 becomes 0x4321.
    Put16(e + 2, (uint16_t)((m.icons[0] & 15) | (m.icons[1] & 15) << 4 | (m.icons[2] & 15) << 8 | (m.icons[3] & 15) << 12));
    for (size_t w = 0; w < 4; w++) Put16(e + 4 + 2 * w, m.words[w]);
  }
  uint8_t *calls = &b[1208];
  // All 75 callers get a record with bit 2 set, even those with no rematch given; bits 0 and 1
  // then add the rematch and the gift.
  for (uint32_t caller = 0; caller < 75; caller++) {
    const auto it = g.rematches.find(caller);
    const ERematch r = it != g.rematches.end() ? it->second : ERematch{};
    calls[4 * caller] = (uint8_t)(4 | (r.seeksRematch ? 1 : 0) | (r.holdsGift ? 2 : 0));
    Put16(calls + 4 * caller + 2, r.giftItem);
  }
  for (size_t i = 0; i < 5 && i < g.momGifts.size(); i++) {
    Put16(calls + 300 + 4 * i, g.momGifts[i].first);
    Put16(calls + 302 + 4 * i, g.momGifts[i].second);
  }
  Put32(calls + 320, g.momSavings);
  Put16(calls + 324, g.momOneTimeGifts);
  calls[326] = (uint8_t)((g.dojoDays & 0x7F) | (g.dojoActive ? 0x80 : 0));
  // The loop below runs on this stored, cut count, so at most six bytes are written and the flags
  // at 334 are not touched.
  calls[327] = (uint8_t)std::min<size_t>(g.safariArrangement.size(), 6);
  for (size_t i = 0; i < calls[327]; i++) calls[328 + i] = g.safariArrangement[i];
  Put16(calls + 334, g.callTriggerFlags);
  // Unused phone book places are 0xFF, since a 0 would read as an entry's value.
  for (size_t i = 0; i < 75; i++) b[1548 + i] = i < g.phoneBook.size() ? g.phoneBook[i] : 0xFF;
  return b;
}


// The same fixed table that opens EKibletMergeInput: missing entries are default ones and surplus
// entries are dropped.
Bytes EKibletBlock(const std::vector<EKibletEntry> &entries) {
  Bytes b;
  for (size_t i = 0; i < kEKibletEntries; i++) {
    const Bytes e = EKibletEntryBytes(i < entries.size() ? entries[i] : EKibletEntry{});
    b.insert(b.end(), e.begin(), e.end());
  }
  return b;
}

Bytes ETradeDepositBlock(const Bytes &creature, bool deposited, uint16_t place, uint32_t date0, uint32_t date1) {
  Bytes b(248, 0);
  CopyUpTo(b.data(), creature, 236);
  // The flag is independent of the record, so a deposit can be marked with no creature, or the
  // reverse.
  Put16(&b[236], deposited ? 1 : 0), Put16(&b[238], place);
  Put32(&b[240], date0), Put32(&b[244], date1);
  return b;
}

Bytes EMixingRecordsBlock(uint8_t mixedByte, const std::array<std::array<Bytes, 4>, 3> &areas) {
  Bytes b(3016, 0);
  b[8] = mixedByte;
  // Three areas of four 48-byte records run from byte 12 to 587; the remainder of the block stays
  // 0.
  for (size_t a = 0; a < 3; a++)
    for (size_t e = 0; e < 4; e++)
      CopyUpTo(&b[12 + 192 * a + 48 * e], areas[a][e], 48);
  return b;
}

Bytes EGlobeBlock(const EGlobe &g) {
  Bytes b(4088, 0);
  b[4] = g.nonJapanese, b[5] = g.country, b[6] = g.region;
  for (const auto &[place, state] : g.seen) {
    const auto [country, region] = place;
    if (country < 1 || country > 255 || region > 63) continue;
    // Each country has 16 bytes, two bits for each of 64 regions. Country 2, region 5 falls in
    // byte 7 + 16 + 1 = 24 at shift 2. Countries count from 1, so 0 must be skipped above or the
    // offset would wrap.
    uint8_t &byte = b[7 + (country - 1) * 16 + region / 4];
    const int shift = 2 * (int)(region % 4);
    // Clears the region's two bits before setting them, which keeps the three other regions in the
    // byte.
    byte = (uint8_t)((byte & ~(3 << shift)) | (state & 3) << shift);
  }
  return b;
}

Bytes EFriendRosterBlock(const Bytes &userData, const std::map<uint32_t, EFriend> &slots) {
  Bytes b(2240, 0);
  CopyUpTo(b.data(), userData, 64);
  // Every slot is written in two places: 12 bytes of friend data in the table at 64 and a 56-byte
  // roster record at 448. Slots missing from the map still get ended names.
  for (uint32_t slot = 0; slot < 32; slot++) {
    const auto it = slots.find(slot);
    const EFriend f = it != slots.end() ? it->second : EFriend{};
    CopyUpTo(&b[64 + 12 * slot], f.friendData, 12);
    uint8_t *r = &b[448 + 56 * slot];
    PutName(r, f.groupName, 8), PutName(r + 16, f.rosterName, 8);
    Put32(r + 32, f.trainerId);
    Put16(r + 36, f.won), Put16(r + 38, f.lost), Put16(r + 40, f.trades), Put16(r + 42, f.year);
    r[44] = f.month, r[45] = f.day, r[46] = f.gender, r[47] = f.trainerClass;
    Put16(r + 48, f.further);
    for (size_t m = 0; m < 3; m++) Put16(r + 50 + 2 * m, f.minigames[m]);
  }
  return b;
}

namespace {
// Writes 260 bytes at most and clears nothing, so the target must be zeroed beforehand.
void PutGift(uint8_t *p, const EGift &g) {
  Put16(p, g.tag), Put16(p + 2, g.cardBits);
  CopyUpTo(p + 4, g.data, 256);
}
// A card begins with a gift and adds its own fields from 336; the bytes between are left as they
// were. PutGift must have room for its 260 bytes first.
void PutCard(uint8_t *p, const ECard &c) {
  PutGift(p, c.gift);
  Put16(p + 336, c.eventId);
  p[338] = c.carriesGift ? 8 : 0;
}
}  // namespace

Bytes EMysteryGiftBlock(const EMysteryGift &m) {
  Bytes b(5760, 0);
  // One bit for each flag, lowest first: flag 10 is bit 2 of byte 1. Flags from 2048 up would run
  // into the gifts at 256 and are ignored.
  for (uint32_t flag : m.receivedFlags)
    if (flag < 2048) b[flag / 8] = (uint8_t)(b[flag / 8] | 1 << (flag % 8));
  for (size_t i = 0; i < 8; i++) PutGift(&b[256 + 260 * i], m.gifts[i]);
  for (size_t i = 0; i < 3; i++) PutCard(&b[2336 + 856 * i], m.cards[i]);
  PutCard(&b[4904], m.special);
  return b;
}

Bytes EStatuesBlock(const std::array<std::array<uint16_t, 3>, 3> &statues) {
  Bytes b(40, 0);
  for (size_t i = 0; i < 3; i++) {
    Put16(&b[4 * i], statues[i][0]);
    // The second and third values are stored as single bytes, so only their low eight bits
    // survive.
    b[4 * i + 2] = (uint8_t)statues[i][1], b[4 * i + 3] = (uint8_t)statues[i][2];
  }
  return b;
}

Bytes EPhotoAlbumBlock(const std::map<uint32_t, EAlbumPhoto> &photos) {
  Bytes b(4756, 0);
  // All 36 slots are written, so an absent photo still has ended names. Its first seven bytes stay
  // 0.
  for (uint32_t slot = 0; slot < 36; slot++) {
    uint8_t *p = &b[4 + 132 * slot];
    const auto it = photos.find(slot);
    const EAlbumPhoto ph = it != photos.end() ? it->second : EAlbumPhoto{};
    p[7] = ph.creatures;
    PutName(p + 8, ph.playerName, 8), PutName(p + 24, ph.nickname, 12);
    CopyUpTo(p + 48, ph.rest, 84);
  }
  return b;
}

Bytes EAthleticsBlock(const EAthletics &a) {
  Bytes b(2944, 0);
  for (size_t c = 0; c < 5; c++) Put16(&b[44 * c + 6], a.courseResults[c]);
  // One byte for each species from 1 to 496, five medal bits in each. Species 496 lands on byte
  // 715, just before the event tables.
  for (const auto &[species, bits] : a.medals)
    if (species >= 1 && species <= 496) b[220 + species - 1] = (uint8_t)(bits & 0x1F);
  // Every event's five entries start with no entry.
  for (size_t e = 0; e < 10; e++)
    for (size_t i = 0; i < 5; i++) Put16(&b[716 + 44 * e + 8 * i], 0xFFFF), Put16(&b[1156 + 164 * e + 8 * i], 0xFFFF);
  for (size_t e = 0; e < 10; e++) Put16(&b[2796 + 2 * e], a.eventTotals[e]);
  for (size_t c = 0; c < 28; c++) Put32(&b[2816 + 4 * c], a.counters[c]);
  Put16(&b[2816 + 112], a.scriptCounter);
  Put32(&b[2932], a.athletePoints), Put32(&b[2936], a.receivedDataCards), Put32(&b[2940], a.receivedDailyItems);
  return b;
}

Bytes ETrainerHouseBlock(const std::vector<ETrainerHouseSet> &sets) {
  Bytes b(3840, 0);
  for (size_t i = 0; i < 10; i++) {
    uint8_t *s = &b[384 * i];
    // A set not given is written with zero numbers and ended names; sets past the tenth are
    // dropped.
    const ETrainerHouseSet t = i < sets.size() ? sets[i] : ETrainerHouseSet{0, 0, 0, 0, 0, {}, {}, {}};
    Put32(s, t.trainerId);
    s[4] = t.avatar, s[5] = t.language, s[6] = t.version, s[7] = t.gender;
    PutName(s + 8, t.name, 8);
    for (size_t k = 0; k < 3; k++) std::memcpy(s + 24 + 8 * k, t.sentences[k].data(), 8);
    for (size_t v = 0; v < 6; v++) {
      uint8_t *c = s + 48 + 56 * v;
      const ETrainerHouseVren m = v < t.party.size() ? t.party[v] : ETrainerHouseVren{};
      // Eleven bits of species under five of form: species 25 with form 1 gives 25 + 2048 = 2073.
      Put16(c, (uint16_t)((m.species & 0x7FF) | (m.form & 0x1F) << 11));
      PutName(c + 36, m.nickname, 10);
    }
  }
  return b;
}


Bytes EFashionBlock(const EFashion &f) {
  Bytes b(2100, 0);
  for (uint32_t i = 0; i < 11; i++) {
    uint8_t *p = &b[116 * i];
    const auto it = f.photos.find(i);
    const EFashionPhoto ph = it != f.photos.end() ? it->second : EFashionPhoto{};
    Put32(p, ph.marker);
    Put32(p + 4, ph.personality), Put32(p + 8, ph.otId);
    Put16(p + 12, ph.species);
    PutName(p + 14, ph.nickname, 11), PutName(p + 36, ph.photographer, 8);
    p[52] = (uint8_t)ph.z, p[53] = ph.x, p[54] = ph.y, p[55] = ph.form, p[56] = ph.gender;
    uint32_t placed = 0;
    // `placed` gathers one bit for each accessory copied, so the mask agrees with the list: three
    // accessories give 7, and any past the tenth count in neither.
    for (size_t k = 0; k < 10 && k < ph.accessories.size(); k++) {
      placed |= 1u << k;
      std::memcpy(p + 72 + 4 * k, ph.accessories[k].data(), 4);
    }
    Put32(p + 60, placed);
    // The title: a sentence of no bank whose first word is the title.
    Put16(p + 64, 0xFFFF), Put16(p + 66, 0);
    Put16(p + 68, ph.titleWord), Put16(p + 70, 0xFFFF);
    p[112] = ph.backdrop, p[113] = ph.language;
  }
  // These five 152-byte records lie between the photos and the counts; only the first word of each
  // is set.
  for (uint32_t r = 0; r < 5; r++) Put32(&b[1276 + 152 * r], 0x1234);
  uint8_t *c = &b[2036];
  for (const auto &[id, count] : f.counted)
    if (id <= 60) {
      // Eight 4-bit counts share a word: id 13 is word 1 at shift 20. The word is read back so
      // that the seven others survive. A count keeps its low four bits, so 16 is stored as 0.
      uint8_t *word = c + 4 * (id / 8);
      const uint32_t shift = 4 * (id % 8);
      Put32(word, (Get32(word) & ~(15u << shift)) | (uint32_t)(count & 15) << shift);
    }
  for (uint32_t id : f.owned)
    if (id >= 61 && id <= 99) {
      // Ids from 61 are single bits after the 32 bytes of counts: id 93 is bit 0 of the second
      // word.
      uint8_t *word = c + 32 + 4 * ((id - 61) / 32);
      Put32(word, Get32(word) | 1u << ((id - 61) % 32));
    }
  std::memcpy(c + 40, f.backdrops.data(), 18);
  return b;
}

Bytes ETowerChallengeRecord(const ETowerChallenge &c) {
  Bytes b(60, 0);
  // Partner in bit 0, saved in bit 1, three bits of mode, three of partner index. Both flags with
  // mode 2 and index 1 give 0x2B. Byte 1 stays 0.
  b[0] = (uint8_t)((c.partner ? 1 : 0) | (c.saved ? 2 : 0) | (c.mode & 7) << 2 | (c.partnerIndex & 7) << 5);
  b[2] = c.battleNo, b[3] = c.tally1;
  Put16(&b[4], c.tally2), Put16(&b[6], c.tally3);
  std::memcpy(&b[8], c.partySlots.data(), 4);
  CopyUpTo(&b[12], c.trainers, 28);
  Put32(&b[40], c.seed);
  CopyUpTo(&b[44], c.partnerData, 16);
  return b;
}

Bytes EFrontierBlock(const EFrontier &f) {
  Bytes b(5672, 0);
  for (const auto &[id, v] : f.stats)
    if (id < 100) Put16(&b[2 * id], v);
  for (const auto &[id, slot] : f.friendFlags) {
    if (id < 100 || id > 110 || slot > 31) continue;
    // A flag id spans two halfwords, 16 slots in each: id 102 with slot 17 is bit 1 of halfword
    // 103. The next id's first half is that same halfword, so ids should step by two.
    uint8_t *word = &b[2 * (id + slot / 16)];
    Put16(word, (uint16_t)((word[0] | word[1] << 8) | 1 << (slot % 16)));
  }
  // Each of 32 friends has 32 halfwords from byte 224, for ids 112 to 143. Friend 1 with id 113 is
  // at 224 + 64 + 2 = 290.
  for (const auto &[at, v] : f.friendStats)
    if (at.first < 32 && at.second >= 112 && at.second < 144) Put16(&b[224 + 64 * at.first + 2 * (at.second - 112)], v);
  CopyUpTo(&b[2272], f.challenge, 116);
  uint8_t *t = &b[2388];
  Put16(t, f.battlePoints);
  t[2] = f.streak, t[3] = f.rank;
  Put32(t + 4, f.towerRandom);
  Put16(t + 8, f.towerFlags);
  for (size_t i = 0; i < 6; i++) Put16(t + 10 + 2 * i, f.modeCounters[i]);
  Put16(t + 22, f.rating);
  CopyUpTo(t + 24, f.teams, 336);
  for (size_t i = 0; i < 4; i++) std::memcpy(&b[2748 + 8 * i], f.sentences[i].data(), 8);
  uint8_t *r = &b[2780];
  Put32(r, f.roomsDate);
  for (const auto &[rank, room] : f.beaten) {
    if (rank < 1 || rank > 10 || room < 1 || room > 200) continue;
    // Ranks and rooms count from 1, and 200 rooms make a rank. Rank 2, room 1 is bit 200: byte 29
    // of this part, bit 0. The range test above keeps the bits within the 250 bytes before
    // teamsStored.
    const uint32_t n = (rank - 1) * 200 + (room - 1);
    r[4 + n / 8] = (uint8_t)(r[4 + n / 8] | 1 << (n % 8));
  }
  r[254] = f.teamsStored, r[255] = f.matchesStored;
  r[256] = f.teamsRoom, r[257] = f.teamsRank, r[258] = f.matchesRoom, r[259] = f.matchesRank;
  // Seven records of 228 bytes; absent ones stay wholly zero, names included, unlike the blocks
  // that write default entries.
  for (size_t i = 0; i < 7 && i < f.opponents.size(); i++) {
    const ETowerOpponent &o = f.opponents[i];
    uint8_t *p = r + 260 + 228 * i;
    CopyUpTo(p, o.team, 168);
    PutName(p + 168, o.name, 8);
    p[200] = o.flags, p[201] = o.trainerClass;
    for (size_t k = 0; k < 3; k++) std::memcpy(p + 202 + 8 * k, o.sentences[k].data(), 8);
  }
  CopyUpTo(r + 1856, f.matchList, 1020);
  b[5656] = f.factoryFlags, b[5660] = f.hallFlags, b[5664] = f.castleFlags, b[5665] = f.castleMarker;
  b[5668] = f.arcadeFlags;
  return b;
}

Bytes EMigratedBlock(const EMigrated &m) {
  Bytes b(1672, 0);
  for (size_t i = 0; i < 6; i++) CopyUpTo(&b[236 * i], m.creatures[i], 236);
  // Twenty ids at 1416 and twenty 8-byte times at 1496 run in parallel, so index i in both belongs
  // together.
  for (size_t i = 0; i < 20; i++) Put32(&b[1416 + 4 * i], m.sourceIds[i]), Put64(&b[1496 + 8 * i], m.times[i]);
  Put64(&b[1656], m.rtcOffset);
  std::memcpy(&b[1664], m.mac.data(), 6);
  return b;
}

// ---------------------------------------------------------------- the extra chunks by field

Bytes EHallOfFameRecord(const std::vector<EHallOfFameEntry> &ring, uint32_t next, uint32_t total) {
  Bytes b(kEHallOfFameSize, 0);
  // Entries go in ring order as given. `next` and `total` are stored without being checked against
  // the ring, so the caller keeps them consistent.
  for (size_t e = 0; e < kEHallOfFameEntries && e < ring.size(); e++) {
    uint8_t *entry = &b[364 * e];
    for (size_t i = 0; i < 6 && i < ring[e].party.size(); i++) {
      const EHallOfFameVren &v = ring[e].party[i];
      uint8_t *p = entry + 60 * i;
      Put16(p, v.species);
      p[2] = v.level, p[3] = v.form;
      Put32(p + 4, v.personality), Put32(p + 8, v.otId);
      PutName(p + 12, v.nickname, 11);
      PutName(p + 34, v.otName, 8);
      for (size_t m = 0; m < 4; m++) Put16(p + 50 + 2 * m, v.moves[m]);
    }
    Put16(entry + 360, ring[e].year);
    entry[362] = ring[e].month, entry[363] = ring[e].day;
  }
  Put32(&b[10920], next), Put32(&b[10924], total);
  return b;
}

Bytes EHallRecords(uint32_t key, const std::map<std::pair<uint32_t, uint32_t>, uint16_t> &streaks) {
  Bytes b(kEHallRecordsSize, 0);
  Put32(&b[0], key);
  for (const auto &[at, streak] : streaks)
    if (at.first < 3 && at.second < kEHallSpecies) Put16(&b[4 + 990 * at.first + 2 * at.second], streak);
  return b;
}

Bytes ESaveGameImage(const ESaveLayout &l, const ESaveGame &g) {
  Bytes image(kESaveImage, 0);
  // Copies each block up to its body size, leaving the 4-byte trailer free. Ids without a place in
  // the layout are skipped.
  for (const auto &[id, bytes] : g.blocks)
    if (id < l.blockOffset.size())
      CopyUpTo(&image[l.blockOffset[id]], bytes, l.blockSize[id] - 4);
  // Runs after the copy because it sums the finished body, its padding included; the CRC goes in
  // the first half of the trailer.
  for (uint32_t id : g.checksummed) {
    if (id >= l.blockOffset.size()) continue;
    const uint32_t body = l.blockSize[id] - 4;
    Put16(&image[l.blockOffset[id] + body], CrcCcitt(&image[l.blockOffset[id]], body));
  }
  // The keyed chunks' records: the ones given under their key, the others
  // with none, as a new game that made its chunks leaves them.
  ESaveSetExtraChunksExist(&image, l, true);
  for (uint32_t chunk = 1; chunk < 6; chunk++) {
    const Bytes &payload = chunk == 1 ? g.hallRecords : g.recordings[chunk - 2];
    // The key must equal the one ESaveGameFile stamps into the payload: chunk 1 is the hall
    // records and chunks 2 to 5 the recordings, each with the base plus its number.
    const uint32_t key = payload.empty() ? 0xFFFFFFFF : kEChunkKeyBase + chunk;
    ESavePutKeyRecord(&image, l, chunk, key, 0xFFFFFFFF, 0);
  }
  return image;
}

// Builds the image once, starts from an erased file and writes both slots to both mirrors under
// one save number, then the extra chunks. `chunkSectors` gives the first sector of all six chunks,
// in chunk order.
Bytes ESaveGameFile(const ESaveLayout &l, const ESaveGame &g, const uint32_t chunkSectors[6]) {
  const Bytes image = ESaveGameImage(l, g);
  Bytes save = FSaveErased();
  for (uint32_t mirror = 0; mirror < 2; mirror++)
    for (uint32_t slot = 0; slot < 2; slot++) ESavePutSlot(&save, l, image, mirror, slot, g.saveNo);
  // Chunk 0 has no key record; it is written alike in both copies, or left erased when the game
  // has none.
  if (!g.hallOfFame.empty())
    for (uint32_t copy = 0; copy < 2; copy++) FSavePutExtra(&save, chunkSectors[0], copy, 0, g.hallOfFame, g.saveNo);
  const uint32_t sizes[6] = {kEHallOfFameSize, kEHallRecordsSize, 7504, 7504, 7504, 7504};
  for (uint32_t chunk = 1; chunk < 6; chunk++) {
    Bytes payload = chunk == 1 ? g.hallRecords : g.recordings[chunk - 2];
    if (payload.empty()) {
      // An absent chunk is still written, in both copies, with the same 0xFFFFFFFF that its key
      // record holds.
      for (uint32_t copy = 0; copy < 2; copy++) ESavePutKeyedChunk(&save, chunkSectors[chunk], copy, (uint16_t)chunk,
                                                                   sizes[chunk], 0xFFFFFFFF);
      continue;
    }
    // Cut or zero-filled to the chunk's size on a local copy, so the caller's data is unchanged.
    // The key then replaces the first four bytes, which a payload must leave for it.
    payload.resize(sizes[chunk], 0);
    Put32(payload.data(), kEChunkKeyBase + chunk);
    // Only copy 0 is written, as the key record's mirror byte is 0; the other copy stays erased.
    FSavePutExtra(&save, chunkSectors[chunk], 0, (uint16_t)chunk, payload, g.saveNo);
  }
  return save;
}

}  // namespace romfix
