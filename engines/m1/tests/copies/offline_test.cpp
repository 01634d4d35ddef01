/*
 * Calls the game copies' network-facing functions directly and checks the fixed answers they give:
 * failure codes, null results and cleared out-values. Buffers and out-values are filled with
 * non-zero data first, so that a cleared one can be told from an untouched one. Trade sessions
 * belong to one copy each, while the connection state is shared by both copies through the
 * library. The trade test expects the other copy's session to be closed, so a test that opens one
 * has to close it again.
 */
#include "m1/offline.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/machine_mem.h"
#include "hw/sim_hw.h"
#include "xnc/xnc_services.h"

namespace {

TEST(M1TradeStation, SessionRequestsAndEnd) {
  kmv::func_ov114_021c7ba0(nullptr, nullptr, nullptr);
  EXPECT_EQ(kmv::func_ov114_021c866c(), 1);
  EXPECT_EQ(kmv::func_ov114_021c86a8(), 0);
  // The request fails with -13 but leaves the session open, and the result stays readable until
  // the session is closed.
  kmv::func_ov114_021c8b18();
  EXPECT_EQ(kmv::func_ov114_021c866c(), 1);
  EXPECT_EQ(kmv::func_ov114_021c86a8(), -13);
  kmv::func_ov114_021c89f0();  // cancel changes nothing
  XvwTr_Cancel();
  EXPECT_EQ(kmv::func_ov114_021c86a8(), -13);
  kmv::func_ov114_021c8658();
  EXPECT_EQ(kmv::func_ov114_021c866c(), 0);
  // The other copy keeps its own session.
  EXPECT_EQ(kiv::func_ov114_021c866c(), 0);
}

// The request alone turns the state to 1 with result -5, and the next call leaves that result as
// it is. The last two calls bring state and result back to 0.
TEST(M1BattleSubway, ARequestWithoutAStart) {
  kiv::func_ov114_021c9530();
  EXPECT_EQ(kiv::func_ov114_021c93d0(), 1);
  EXPECT_EQ(kiv::func_ov114_021c940c(), -5);
  kiv::func_ov114_021c9634();
  EXPECT_EQ(kiv::func_ov114_021c940c(), -5);
  kiv::func_ov114_021c93bc();
  EXPECT_EQ(kiv::func_ov114_021c93d0(), 0);
  kiv::func_ov114_021c8f2c();
  EXPECT_EQ(kiv::func_ov114_021c940c(), 0);
}

int sEndCalls;
// Returns the counter's address, a value the test can recognise, to show that the caller hands
// back the callback's own result.
void *EndCallback() {
  sEndCalls++;
  return &sEndCalls;
}
// Stores a new callback while it is itself being run. Its null return is what the taking call then
// reports.
void *StoresAnother() {
  kmv::func_ov013_021af18c(EndCallback);
  return nullptr;
}

TEST(M1VoiceChat, TheEndCallbackIsTakenOnce) {
  sEndCalls = 0;
  kmv::func_ov013_021af18c(EndCallback);
  EXPECT_EQ(kmv::func_ov013_021af13c(), &sEndCalls);
  EXPECT_EQ(kmv::func_ov013_021af13c(), nullptr);
  EXPECT_EQ(sEndCalls, 1);
  // A callback that stores a new one while it runs keeps it.
  kmv::func_ov013_021af18c(StoresAnother);
  EXPECT_EQ(kmv::func_ov013_021af13c(), nullptr);
  // Runs the EndCallback stored during the previous call, taking the count from 1 to 2. Had the
  // slot been emptied after the callback ran instead of before, the new one would be lost and the
  // count would stay at 1.
  kmv::XNCRapVChat_RequestEnd();
  EXPECT_EQ(sEndCalls, 2);
  kmv::XNCRapVChat_SetEndCallback(EndCallback);
  // Ending leaves no callback to take and does not run the one just set, so the count stays at 2.
  kmv::XNCRapVChat_End();
  EXPECT_EQ(kmv::func_ov013_021af13c(), nullptr);
  EXPECT_EQ(sEndCalls, 2);
}

TEST(M1Services, FailuresAndOutValues) {
  EXPECT_STREQ(kmv::func_ov009_0215fa9c(0x0100007F), "0.0.0.0");
  EXPECT_EQ(kmv::func_ov009_0215f428(), -1);
  EXPECT_EQ(kmv::func_ov009_0215f650("host"), nullptr);
  u64 v = 5;
  EXPECT_EQ(kmv::func_ov114_021be838(nullptr, &v), -1);
  EXPECT_EQ(v, 0u);
  EXPECT_EQ(kmv::func_ov114_021be838(nullptr, nullptr), -1);
  // Both start at 1, so values left untouched would add up to 2.
  u32 got = 1, total = 1;
  EXPECT_EQ(kmv::func_ov114_021bf4b0(nullptr, &got, &total), -1);
  EXPECT_EQ(got + total, 0u);
  EXPECT_EQ(kmv::func_ov114_021caa70(nullptr, 0, nullptr, nullptr), 0);

  void *p = &v;
  EXPECT_EQ(kmv::func_ov175_021df23c(nullptr, &p), 7);
  EXPECT_EQ(p, nullptr);
  u8 record[12];
  std::memset(record, 0xEE, sizeof record);
  EXPECT_EQ(kmv::func_ov175_021df490(record), 7);
  // Byte 7 is cleared while byte 8 keeps its 0xEE, which marks where the write stops.
  EXPECT_EQ(record[7], 0);
  EXPECT_EQ(record[8], 0xEE);
  EXPECT_EQ(kmv::func_ov175_021df20c(), kmv::func_ov175_021df224());
  EXPECT_NE(kmv::func_ov175_021df20c(), kiv::func_ov175_021df20c());
  EXPECT_EQ(kmv::func_ov175_021e1434(), 0);

  s32 count = 3;
  EXPECT_EQ(kmv::func_ov013_021b3064(&count), &count);
  EXPECT_EQ(count, 0);
  u8 packet[4] = {9, 9, 9, 9};
  EXPECT_EQ(kmv::IrcLinkHw_Receive(packet), 0);
  EXPECT_EQ(packet[0], 0);
  EXPECT_EQ(packet[1], 9);
  std::vector<u8> online(1024, 0xEE);
  EXPECT_EQ(kmv::WifiConfig_ClearOnline(online.data()), nullptr);
  EXPECT_EQ(online, std::vector<u8>(1024, 0));
  EXPECT_EQ(kmv::func_0202eb0c(), 0);
  EXPECT_EQ(kmv::hasLicenseBeenAccepted(), 1);
}

TEST(M1Console, BirthdayFromTheOwnerSettings) {
  s_HW_MAIN_MEM_SYSTEM[SIM_SYS_OWNER + 3] = 12;
  s_HW_MAIN_MEM_SYSTEM[SIM_SYS_OWNER + 4] = 31;
  u8 month = 0, day = 0;
  kiv::getBirthdayMonthDay(&month, &day);
  EXPECT_EQ(month, 12);
  EXPECT_EQ(day, 31);
  kiv::getBirthdayMonthDay(nullptr, nullptr);
}

// One copy's call is followed by the other's, and both copies and the library then report the same
// connection.
TEST(M1Connection, AddressNamesShareTheLibrarysState) {
  std::vector<u8> r(XNC_INET_RECORD_SIZE);
  kmv::func_0205c6ac(r.data(), 2);
  kiv::func_0205c758();
  EXPECT_EQ(kmv::func_0205c88c(), 1);
  EXPECT_EQ(XNC_GetInetStatus(), 7);
  EXPECT_EQ(kiv::func_0205ca20(), 7);
  s32 code;
  EXPECT_EQ(XNC_GetLastErrorEx(&code, nullptr), 5);
  s32 bad = 4;
  EXPECT_EQ(kmv::func_ov009_0217bc44(nullptr, 1, nullptr, 0, nullptr, &bad), 0);
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(kmv::NdRap_InitAsync(nullptr, "a", "b"), 0);
  EXPECT_EQ(kmv::func_ov009_02168124(), 4);
  u8 fd[12] = {};
  StubXnc_SetDataType(fd, 3);
  // Bits 5 and 6 of byte 1 are bits 13 and 14 of the little-endian word (0x6000). Or-ing them in
  // keeps whatever the data type call put in that byte.
  fd[1] |= 0x60;  // both registration flags (bits 13 and 14)
  EXPECT_EQ(kiv::func_0205912c(fd), 1);
}

} // namespace
