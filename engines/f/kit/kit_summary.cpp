// Engine F's kit: the summary screen's tables and texts. The ribbons keep
// the record's ribbon values in id order (the first word's 29, the
// second's 32, the third's 19); ribbon r is named by message r of bank
// 535 and described by message 80 + r, but for the last 14, which read
// the save's special-ribbon byte r - 66. The memo's characteristics are
// messages 190 + 5 x stat + class of bank 455, its liked flavours 220-225.
#include "fkit.h"

#include <string>

#include "romfix/fmsgfix.h"

namespace fkit {

namespace {

std::vector<uint16_t> Codes(const std::string &s) { return romfix::FCodes(s.c_str()); }

// A text followed by the named placeholders, one space apart.
std::vector<uint16_t> Slotted(const std::string &text, std::initializer_list<uint16_t> slots) {
  std::vector<uint16_t> m = Codes(text);
  for (uint16_t slot : slots) {
    m.push_back(Codes(" ")[0]);
    for (uint16_t c : {0xFFFE, 0x0100, 1}) m.push_back(c);
    m.push_back(slot);
  }
  return m;
}

std::vector<std::vector<uint16_t>> Numbered(const char *prefix, uint32_t n) {
  std::vector<std::vector<uint16_t>> t;
  for (uint32_t i = 0; i < n; i++) t.push_back(Codes(prefix + std::to_string(i)));
  return t;
}

}  // namespace

void AddSummaryTables(std::vector<Table> *t) {
  Bytes ribbons;
  for (uint32_t r = 0; r < kRibbonCount; r++) {
    Add32(ribbons, kRibbonParam(r));
    Add16(ribbons, (uint16_t)(kSummaryRibbonGfx + r)), Add16(ribbons, (uint16_t)(r % 4));
    Add16(ribbons, (uint16_t)r);
    Add16(ribbons, r >= kRibbonFirstSpecial ? (uint16_t)(0x8000 | (r - kRibbonFirstSpecial)) : (uint16_t)(80 + r));
  }
  t->push_back({"trainer_memo_sRibbons", "u32,u16*4", ribbons});
  Bytes characteristics, flavors;
  for (uint32_t i = 0; i < 30; i++) Add16(characteristics, (uint16_t)(kMemoCharacteristic0 + i));
  for (uint32_t i = 0; i < 6; i++) Add16(flavors, (uint16_t)(kMemoLikedFlavor0 + i));
  t->push_back({"trainer_memo_sCharacteristics", "u16", characteristics});
  t->push_back({"trainer_memo_sLikedFlavors", "u16", flavors});
}

void AddSummaryFiles(std::vector<romfix::File> *, std::vector<Bytes> *banks) {
  // The summary's texts: "S<n>", the met texts with their nine slots, the
  // other-game one with five, the egg texts with the egg's four.
  auto summary = Numbered("S", kMemoLikedFlavor0 + 6);
  for (uint32_t m = 49; m <= 63; m++) summary[m] = Slotted("S" + std::to_string(m), {0, 1, 2, 3, 4, 5, 6, 7, 8});
  summary[64] = Slotted("S64", {0, 1, 2, 3, 4});
  for (uint32_t m = 101; m <= 104; m++) summary[m] = Slotted("S" + std::to_string(m), {5, 6, 7, 8});
  (*banks)[kSummaryBank] = romfix::FMessageBank(summary);
  (*banks)[kRibbonBank] = romfix::FMessageBank(Numbered("RB", 146 + 256));
}

}  // namespace fkit
