#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "dgt/dgt.h"

namespace {

std::string Hex(const u8 *d) {
  std::string s;
  char b[3];
  for (int i = 0; i < DGT_HASH2_DIGEST_SIZE; i++) std::snprintf(b, sizeof b, "%02x", d[i]), s += b;
  return s;
}

// One prepared key serves several messages; a key over a block is hashed first.
TEST(DgtHmac, PreparedKeyServesManyMessages) {
  const std::string jefe = "Jefe";
  DGTHmacKey k;
  DGTi_Hash2SetHmacKey(&k, jefe.data(), (s32)jefe.size());
  u8 d[DGT_HASH2_DIGEST_SIZE];
  const std::string m = "what do ya want for nothing?";
  for (int round = 0; round < 2; round++) {
    DGTi_Hash2CalcHmacWith(&k, d, m.data(), (u32)m.size());
    EXPECT_EQ(Hex(d), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
  }
  const std::string aa(80, '\xaa'), big = "Test Using Larger Than Block-Size Key - Hash Key First";
  DGTi_Hash2SetHmacKey(&k, aa.data(), (s32)aa.size());
  DGTi_Hash2CalcHmacWith(&k, d, big.data(), (u32)big.size());
  EXPECT_EQ(Hex(d), "aa4ae5e15272d00e95705637ce8a3b55ed402112");
  // A negative length is the empty key, as is length 0.
  u8 e[DGT_HASH2_DIGEST_SIZE];
  DGTi_Hash2SetHmacKey(&k, "x", -1);
  DGTi_Hash2CalcHmacWith(&k, d, "", 0);
  DGTi_Hash2SetHmacKey(&k, nullptr, 0);
  DGTi_Hash2CalcHmacWith(&k, e, "", 0);
  EXPECT_EQ(Hex(d), Hex(e));
  EXPECT_EQ(Hex(d), "fbdb1d1b18aa6c08324b7d64b71fb76370690e1d");
}

}  // namespace
