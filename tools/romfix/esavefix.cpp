// Engine E's save.bin writer and checker for tests.
#include "romfix/esavefix.h"

#include <cstring>

#include "romfix/fsavefix.h"

namespace romfix {

namespace {
void Put32(uint8_t *p, uint32_t v) {
  for (int i = 0; i < 4; i++) p[i] = (uint8_t)(v >> (8 * i));
}
uint32_t Get32(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
}  // namespace

ESaveLayout ESaveLayoutOf(const std::vector<uint32_t> &blockBytes, const std::vector<int> &slots) {
  ESaveLayout l;
  uint32_t offset = 0;
  for (size_t i = 0; i < blockBytes.size(); i++) {
    const uint32_t size = ((blockBytes[i] + 3) & ~3u) + 4;
    l.blockOffset.push_back(offset);
    l.blockSize.push_back(size);
    offset += size;
    if (i + 1 == blockBytes.size() || slots[i + 1] != slots[i]) {
      offset += kESaveFooter;
      const int s = slots[i];
      l.slotSize[s] = offset - l.slotOffset[s];
      if (s == 0) {
        offset = (offset + 255) / 256 * 256;
        l.slotOffset[1] = offset;
      }
    }
  }
  return l;
}

Bytes ESaveFooter(const ESaveLayout &l, const Bytes &image, uint32_t slot, uint32_t saveNo, bool valid) {
  Bytes f(kESaveFooter, 0);
  Put32(&f[0], saveNo);
  Put32(&f[4], l.slotSize[slot]);
  Put32(&f[8], kESaveMagic);
  f[12] = (uint8_t)slot;
  uint16_t crc = CrcCcitt(image.data() + l.slotOffset[slot], l.slotSize[slot] - kESaveFooter);
  if (!valid) crc++;
  f[14] = (uint8_t)crc;
  f[15] = (uint8_t)(crc >> 8);
  return f;
}

void ESavePutSlot(Bytes *save, const ESaveLayout &l, const Bytes &image, uint32_t mirror, uint32_t slot,
                  uint32_t saveNo, bool valid) {
  const uint32_t base = mirror * kESaveMirror;
  std::memcpy(save->data() + base + l.slotOffset[slot], image.data() + l.slotOffset[slot],
              l.slotSize[slot] - kESaveFooter);
  const Bytes f = ESaveFooter(l, image, slot, saveNo, valid);
  std::memcpy(save->data() + base + l.FooterAt(slot), f.data(), f.size());
}

std::string ESaveCheckSlot(const Bytes &save, const ESaveLayout &l, uint32_t mirror, uint32_t slot,
                           uint32_t *saveNo) {
  if (save.size() < mirror * kESaveMirror + l.FooterAt(slot) + kESaveFooter) return "save.bin is short";
  const uint8_t *base = save.data() + mirror * kESaveMirror;
  const uint8_t *f = base + l.FooterAt(slot);
  if (saveNo) *saveNo = Get32(f);
  if (Get32(f + 4) != l.slotSize[slot]) return "the footer's size";
  if (Get32(f + 8) != kESaveMagic) return "the footer's magic";
  if ((uint32_t)(f[12] | f[13] << 8) != slot) return "the footer's slot";
  const uint16_t crc = CrcCcitt(base + l.slotOffset[slot], l.slotSize[slot] - kESaveFooter);
  if ((f[14] | f[15] << 8) != crc) return "the footer's CRC";
  return "";
}

void ESaveSetExtraChunksExist(Bytes *image, const ESaveLayout &l, bool exist) {
  uint8_t &b = (*image)[l.blockOffset[kESaveMiscBlock] + 667];
  b = (uint8_t)(exist ? b | 1 : b & ~1);
}

void ESavePutKeyRecord(Bytes *image, const ESaveLayout &l, uint32_t chunk, uint32_t key, uint32_t prevKey,
                       uint8_t mirror) {
  uint8_t *m = image->data() + l.blockOffset[kESaveMiscBlock];
  Put32(m + 680 + 4 * (chunk - 1), key);
  Put32(m + 700 + 4 * (chunk - 1), prevKey);
  m[720 + chunk - 1] = mirror;
}

void ESavePutKeyedChunk(Bytes *save, uint32_t firstSector, uint32_t copy, uint16_t id, uint32_t size, uint32_t tag,
                        bool valid) {
  Bytes payload(size, 0);
  Put32(payload.data(), tag);
  FSavePutExtra(save, firstSector, copy, id, payload, 1, valid);
}

uint16_t ESaveBoxCrc(const ESaveLayout &l, const uint8_t *image) {
  return CrcCcitt(image + l.slotOffset[1], kESaveBoxes * kESaveBoxSize);
}

Bytes EProfileRecord(const EProfile &p) {
  Bytes b(128, 0);
  auto put16 = [&](size_t at, uint16_t v) { b[at] = (uint8_t)v, b[at + 1] = (uint8_t)(v >> 8); };
  for (size_t i = 0; i < 8; i++)
    if (i < p.name.size() || i == p.name.size()) put16(2 * i, i < p.name.size() ? p.name[i] : 0xFFFF);
  for (int i = 0; i < 4; i++) b[16 + i] = (uint8_t)(p.trainerId >> (8 * i));
  b[20] = p.gender, b[21] = p.birthMonth, b[22] = p.avatar, b[23] = p.country, b[24] = p.region;
  b[25] = p.version, b[26] = p.language, b[27] = p.favoriteFlags;
  put16(28, p.favoriteSpecies);
  b[30] = p.greetingIsText ? 1 : 0;
  for (size_t i = 0; i < 40; i++) put16(32 + 2 * i, i < p.greeting.size() ? p.greeting[i] : 0xFFFF);
  put16(124, CrcCcitt(b.data(), 124));
  return b;
}

Bytes EKibletEntryBytes(const EKibletEntry &e) {
  Bytes b(kEKibletEntrySize, 0);
  for (size_t i = 0; i < 8; i++) {
    const uint16_t unit = i < e.name.size() ? e.name[i] : i == e.name.size() && e.ended ? 0xFFFF : 0;
    b[2 * i] = (uint8_t)unit, b[2 * i + 1] = (uint8_t)(unit >> 8);
  }
  Put32(&b[16], e.trainerId);
  b[20] = e.language, b[21] = e.version, b[22] = e.gender;
  for (size_t i = 0; i < kEKibletEntries; i++) {
    if (i < e.contactIds.size()) Put32(&b[24 + 4 * i], e.contactIds[i]);
    if (i < e.contactVersions.size()) b[88 + i] = e.contactVersions[i];
    if (i < e.contactLanguages.size()) b[104 + i] = e.contactLanguages[i];
    if (i < e.contactGenders.size()) b[120 + i] = e.contactGenders[i];
  }
  return b;
}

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

}  // namespace romfix
