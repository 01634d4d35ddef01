// Engine E's save.bin for tests: two mirrors of a 0x23000-byte image at
// 0x00000 and 0x40000, each of two slots (blocks 0-40; block 41, the
// storage boxes) ending in a 16-byte footer {save number, slot size, magic,
// u16 slot, u16 CRC}. Erased memory and the extra chunks' footers are F's
// (FSaveErased, FSavePutExtra). CRCs are CRC-16/CCITT-FALSE (CrcCcitt).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "romfix/romfix.h"

namespace romfix {

constexpr uint32_t kESaveMirror = 0x40000, kESaveImage = 0x23000, kESaveFooter = 16, kESaveMagic = 0x20060623;
constexpr uint32_t kESaveBoxes = 18, kESaveBoxSize = 4096;

// Where the blocks and slots lie: blocks of ((bytes + 3) & ~3) + 4 in id
// order; each slot followed by its footer, the next one from a multiple of
// 256.
struct ESaveLayout {
  std::vector<uint32_t> blockOffset, blockSize;
  uint32_t slotOffset[2] = {}, slotSize[2] = {};  // the size with the footer
  uint32_t FooterAt(uint32_t slot) const { return slotOffset[slot] + slotSize[slot] - kESaveFooter; }
};
ESaveLayout ESaveLayoutOf(const std::vector<uint32_t> &blockBytes, const std::vector<int> &slots);

// The footer of `slot` over the image's bytes (its CRC one off when not
// `valid`).
Bytes ESaveFooter(const ESaveLayout &l, const Bytes &image, uint32_t slot, uint32_t saveNo, bool valid = true);
// Puts slot `slot` of the image with its footer into mirror `mirror` of
// save.bin.
void ESavePutSlot(Bytes *save, const ESaveLayout &l, const Bytes &image, uint32_t mirror, uint32_t slot,
                  uint32_t saveNo, bool valid = true);
// What is wrong with a slot's copy (first fault), empty when it passes;
// its save number into *saveNo.
std::string ESaveCheckSlot(const Bytes &save, const ESaveLayout &l, uint32_t mirror, uint32_t slot,
                           uint32_t *saveNo = nullptr);
// Block 9's fields for the keyed extra chunks, in an image: the flag that
// they exist (bit 8 of the word at 666) and chunk k's key record (1-5:
// current key at 680, previous at 700, mirror byte at 720).
constexpr uint32_t kESaveMiscBlock = 9;
void ESaveSetExtraChunksExist(Bytes *image, const ESaveLayout &l, bool exist);
void ESavePutKeyRecord(Bytes *image, const ESaveLayout &l, uint32_t chunk, uint32_t key, uint32_t prevKey,
                       uint8_t mirror);
// A keyed extra chunk's copy: its payload of `size` zero bytes but the tag
// in its first word, with F's footer (FSavePutExtra).
void ESavePutKeyedChunk(Bytes *save, uint32_t firstSector, uint32_t copy, uint16_t id, uint32_t size, uint32_t tag,
                        bool valid = true);
// The CRC of the 18 boxes at the start of slot 1 of an image.
uint16_t ESaveBoxCrc(const ESaveLayout &l, const uint8_t *image);

// A data-service profile record (128 bytes) as another player sends it:
// the name as given (ended by 0xFFFF when shorter than 8 codes), the
// fields, and the greeting's units (a sentence's 4 or a text's up to 40;
// the rest 0xFFFF), under the CRC of bytes 0-123 at 124.
struct EProfile {
  std::vector<uint16_t> name;
  uint32_t trainerId = 0;
  uint8_t gender = 0, birthMonth = 1, avatar = 0, country = 0, region = 0, version = 10, language = 2;
  uint8_t favoriteFlags = 0;
  uint16_t favoriteSpecies = 0;
  bool greetingIsText = false;
  std::vector<uint16_t> greeting;
};
Bytes EProfileRecord(const EProfile &p);

// A Kiblet entry (136 bytes) as another player's game sends it: the name's
// units (ended by 0xFFFF when shorter than 8 codes and `ended`), the
// trainer's fields, and up to 16 contacts' trainer ids, versions, languages
// and genders (the rest 0). An entry of no trainer has only its name ended.
struct EKibletEntry {
  std::vector<uint16_t> name;
  bool ended = true;
  uint32_t trainerId = 0;
  uint8_t language = 0, version = 0, gender = 0;
  std::vector<uint32_t> contactIds;
  std::vector<uint8_t> contactVersions, contactLanguages, contactGenders;
};
constexpr uint32_t kEKibletEntries = 16, kEKibletEntrySize = 136;
Bytes EKibletEntryBytes(const EKibletEntry &e);
// A merge's input as the records fuzz entry reads it: the stored list (16
// entries, the missing ones of no trainer), the count byte and the received
// entries.
Bytes EKibletMergeInput(const std::vector<EKibletEntry> &stored, uint8_t count,
                        const std::vector<EKibletEntry> &received);

}  // namespace romfix
