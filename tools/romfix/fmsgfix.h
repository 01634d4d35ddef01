// Engine F's message banks: entry count, bank key, the masked entry table
// and the scrambled texts, by the shared constants of base/qz_formats.h.
#pragma once
#include <cstdint>
#include <vector>

#include "romfix/romfix.h"

namespace romfix {

// Each text gets its end code (0xFFFF) appended and counted in its length.
Bytes FMessageBank(const std::vector<std::vector<uint16_t>> &texts, uint16_t key = 0x1234);
// Codes of plain ASCII text as the kit's character set spells it (code =
// byte; the tests only compare codes).
std::vector<uint16_t> FCodes(const char *text);

}  // namespace romfix
