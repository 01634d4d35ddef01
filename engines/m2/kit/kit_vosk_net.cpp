// Engine M2's kit: the online data service client's certificate authority
// and the codes its largest response is taken over; the wrapper's host name
// and battle mode bits.
#include <cstring>

#include "m2_kit.h"

namespace m2kit {

void VoskNetTables(std::vector<Table> &t) {
  Bytes modulus(128);
  for (size_t i = 0; i < modulus.size(); i++) modulus[i] = (uint8_t)(0xC3 ^ (i * 29));
  t.push_back({"vosk_net_ssl_sVOSK_NET_SSL_CaModulo", "u8", modulus});
  const char *dn = "C=ZZ, O=Kit Authority, CN=Kit Data Service CA";
  Bytes name(dn, dn + std::strlen(dn));
  name.resize(88, 0);
  t.push_back({"vosk_net_ssl_sVOSK_NET_SSL_CaDn", "u8", name});
  t.push_back({"vosk_net_sResponseMaxCodes", "s32",
               Words({21000, 21001, 22000, 22001, 22002, 22003, 0xFFFFFFFF, 0xFFFFFFFF})});
  const char *host = "data.kit.example";
  Bytes h(host, host + std::strlen(host));
  h.resize(64, 0);
  t.push_back({"qdz_rap_sQdzHostName", "u8", h});
  // Per battle mode choice 0-19: two bit sets, the choice's own bit and a
  // rule mask.
  Bytes modes;
  for (uint32_t i = 0; i < 20; i++) {
    Add16(modes, (uint16_t)(1u << (i % 16)));
    Add16(modes, (uint16_t)(i < 10 ? 0x00FF : 0xFF00));
  }
  t.push_back({"qdz_rap_BattleModeBitTbl", "u16", modes});
}

} // namespace m2kit
