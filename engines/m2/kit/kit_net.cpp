// Engine M2's kit: the communication error screen's tables.
#include "m2_kit.h"

namespace m2kit {

void NetTables(std::vector<Table> &t) {
  // {archive, characters, screen, palette} of the error and the assertion
  // backgrounds: the kit carries no such archive, so each read fails cleanly.
  Bytes bg;
  for (uint16_t v : {900, 0, 1, 2, 900, 3, 4, 5}) Add16(bg, v);
  t.push_back({"net_err_FATAL_ERROR_G2D_RESIDS", "u16", bg});
  // Online error messages by kind: the extended model's numbers are 100 higher.
  Bytes vqhy, plain;
  for (uint16_t k = 0; k < 16; k++) {
    Add16(vqhy, (uint16_t)(120 + k));
    Add16(plain, (uint16_t)(20 + k));
  }
  t.push_back({"net_err_sWifiErrorMessagesVQHy", "u16", vqhy});
  t.push_back({"net_err_sWifiErrorMessages", "u16", plain});
}

} // namespace m2kit
