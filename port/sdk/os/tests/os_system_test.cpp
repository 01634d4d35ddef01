/*
 * Checks the OS system queries against values the tests plant themselves. A case writes an owner
 * block, boot word, address, settings record or entropy inputs into the simulated memory, calls
 * the query and compares the answer. That memory and the stored console type belong to the whole
 * process, so a case has to set up what it reads. Two cases run in a death-test child, because
 * what they change must not reach the others, and the child's exit code carries the verdict.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "os/os_system.h"
#include "host/host_services.h"
#include "hw/sim_hw.h"

namespace {

// The owner block as the settings file puts it into the system area.
SIM_Config OwnerConfig(int nickLength, int commentLength) {
  SIM_Config cfg = {};
  SIM_OwnerBlock &o = cfg.Owner;
  o.Owner_FavoriteColor = 0xA7;  // bits 4-7 are not the colour
  o.Owner_BirthdayMonth = 12;
  o.Owner_BirthdayDay = 31;
  // All ten units are filled whatever nickLength says, so a copy that stopped at the length would
  // be noticed.
  for (int i = 0; i < 10; i++) o.Owner_Nickname[i] = (u16)(u'A' + i);
  o.Owner_NicknameLength = (u16)nickLength;
  for (int i = 0; i < 26; i++) o.Owner_Comment[i] = (u16)(u'a' + i);
  o.Owner_CommentLength = (u16)commentLength;
  // 0x0D is binary 1101: the low three bits give 5, while a reader that also took bit 3 would get
  // 13.
  o.Option_Flags = SIM_OPT_LANGUAGE_SET | 0x0D;  // language 5 in the low 3 bits
  o.Option_RTCOffset = -123456789;
  return cfg;
}

TEST(OsSystem, OwnerDataFromTheSystemArea) {
  SIM_Config cfg = OwnerConfig(8, 26);
  SIM_Config_SetOSNVRAMConfig(&cfg);
  OS_OwnerInfo info;
  // The 0xEE fill shows that the zeros after the name and the comment are written by the call.
  std::memset(&info, 0xEE, sizeof info);
  OS_GetOwnerInfo(&info);
  EXPECT_EQ(info.language, 5);
  EXPECT_EQ(info.favoriteColor, 7);
  EXPECT_EQ(info.birthdayMonth, 12);
  EXPECT_EQ(info.birthdayDay, 31);
  EXPECT_EQ(info.nickNameLength, 8);
  EXPECT_EQ(info.nickName[7], u'H');
  EXPECT_EQ(info.nickName[8], u'I');  // the 9th and 10th units as stored
  EXPECT_EQ(info.nickName[9], u'J');
  EXPECT_EQ(info.nickName[10], 0);
  EXPECT_EQ(info.commentLength, 26);
  EXPECT_EQ(info.comment[25], u'z');
  EXPECT_EQ(info.comment[26], 0);
  EXPECT_EQ(OS_GetOwnerRtcOffset(), -123456789);

  OS_OwnerInfoEx ex;
  std::memset(&ex, 0xEE, sizeof ex);
  OS_GetOwnerInfoEx(&ex);
  // This compares raw bytes, padding included, so the extended record must begin with exactly the
  // layout of OS_OwnerInfo. Both were filled with 0xEE, which keeps unwritten padding equal.
  EXPECT_EQ(0, std::memcmp(&ex, &info, sizeof info));
  EXPECT_EQ(ex.exInfo, 0);
}

TEST(OsSystem, OwnerLengthsAreClampedToTheFields) {
  SIM_Config cfg = OwnerConfig(200, 99);
  SIM_Config_SetOSNVRAMConfig(&cfg);
  OS_OwnerInfo info;
  OS_GetOwnerInfo(&info);
  EXPECT_EQ(info.nickNameLength, 10);
  EXPECT_EQ(info.commentLength, 26);
}

TEST(OsSystem, MacAddressAndColours) {
  const u8 mac[6] = {0x00, 0x09, 0xBF, 0x12, 0x34, 0x56};
  std::memcpy(SIM_GetConfigPtr()->MacAddr, mac, 6);
  u8 out[6] = {};
  OS_GetMacAddress(out);
  EXPECT_EQ(0, std::memcmp(out, mac, 6));
  EXPECT_EQ(OS_GetFavoriteColorTable()[0], 0x4E0C);
  EXPECT_EQ(OS_GetFavoriteColorTable()[15], 0x481F);
}

TEST(OsSystem, ConsoleTypeOfTheOlderModel) {
  SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_BOOT_INFO, 0);
  OSi_DeviceTypeTable[0] = 0x20;
  OSi_ConsoleType = -1;
  EXPECT_FALSE(OS_IsRunOnQvw());
  EXPECT_EQ(OS_GetConsoleType(), 0x80000021u);
  EXPECT_FALSE(OS_IsRunOnEmulator());
  EXPECT_FALSE(OS_IsRunOnDebugger());
  EXPECT_EQ(OS_GetBootType(), 0);
  EXPECT_FALSE(MB_IsMultiBootChild());
  EXPECT_EQ(OS_GetBootInfo(), s_HW_MAIN_MEM_SYSTEM + SIM_SYS_BOOT_INFO);
  // The table entry and the stored type go back, so later cases do not inherit this console.
  OSi_DeviceTypeTable[0] = 0;
  OSi_ConsoleType = -1;
}

TEST(OsSystem, SuccessorQueriesAnswerNone) {
  u8 serial[15];
  std::memset(serial, 0xEE, sizeof serial);
  OS_GetSerialNo(serial);
  for (u8 b : serial) EXPECT_EQ(b, 0);
  u8 id[16];
  std::memset(id, 0xEE, sizeof id);
  OS_GetMovableUniqueID(id);
  EXPECT_EQ(id[15], 0);
  EXPECT_EQ(OS_IsAvailableWireless(), 1);
  EXPECT_EQ(OS_IsAgreeEULA(), 0);
  EXPECT_EQ(OS_GetParentalControlInfoPtr(), nullptr);
  EXPECT_EQ(OS_IsParentalControledApp(nullptr), 0);
  EXPECT_EQ(OS_GetRegionCodeA3(0), nullptr);
  EXPECT_EQ(OS_GetRegion(), 0);
  EXPECT_EQ(OS_GetValidLanguageBitmap(), 0u);
}

// The successor model is decided once per process: a child of its own.
void SuccessorChild() {
  // This has to precede the first OS query in the child, because the model decision is not
  // repeated.
  s_HW_PRV_WRAM[0xFFC8] = 1 << 2;
  // The host view of console address 0x02001000: main memory starts at 0x02000000, so the record
  // lies 0x1000 bytes in.
  u8 *rec = s_HW_MAIN_MEM + 0x1000;
  SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_SETTINGS_ADDR, 0x02001000);
  SIM_Write<u32>(rec, 0, (1u << 24));  // agreed, wireless off
  rec[5] = 0x42;
  rec[6] = 3;
  rec[148] = 1;   // parental control on
  rec[155] = 2;   // organisation 2
  rec[156] = 12;  // age limit
  s_HW_MAIN_MEM_SYSTEM[SIM_SYS_HW_INFO + 8] = 2;
  // Entry 2 matches organisation 2 and carries 15, above the age limit of 12, so the parental
  // check must answer 1.
  const u8 ratings[16] = {0, 0, 0x80 | 15};
  OS_OwnerInfoEx ex;
  OS_GetOwnerInfoEx(&ex);
  bool ok = OS_IsRunOnQvw() && OS_GetConsoleType() == 0x01800004u && ex.language == 3 && ex.exInfo == 0x42 &&
            OS_IsAgreeEULA() && !OS_IsAvailableWireless() && OS_IsParentalControledApp(ratings) == 1 &&
            OS_GetRegion() == 2 && std::strcmp(OS_GetRegionCodeA3(2), "EUR") == 0;
  // An address outside the simulated main memory is not followed.
  SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_SETTINGS_ADDR, 0x02FFFF00);
  ok = ok && OS_GetParentalControlInfoPtr() == nullptr;
  std::exit(ok ? 0 : 1);
}

TEST(OsSystem, SuccessorSettingsFollowTheirConsoleAddress) {
  // The threadsafe style runs the test binary afresh for the child, so no earlier case has already
  // decided the model there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(SuccessorChild(), testing::ExitedWithCode(0), "");
}

void BenchClockChild() {
  setenv("QZPORT_BENCH_CLOCK", "", 1);
  u32 a[8], b[8];
  OS_GetLowEntropyData(a);
  SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, 0x1E8, 0x12345678);
  OS_GetLowEntropyData(b);
  // The words are multiples of one constant in 32-bit arithmetic: the eighth wraps to 0xF1BBCDC8.
  // Changing an input between the two calls must not matter.
  std::exit(std::memcmp(a, b, sizeof a) == 0 && a[0] == 0x9E3779B9u && a[7] == 8 * 0x9E3779B9u ? 0 : 1);
}

TEST(OsSystem, EntropyIsFixedUnderTheBenchmarkClock) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(BenchClockChild(), testing::ExitedWithCode(0), "");
}

TEST(OsSystem, EntropyFollowsItsSources) {
  if (std::getenv("QZPORT_BENCH_CLOCK")) GTEST_SKIP() << "pinned by the benchmark clock";
  SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, 0x1E8, 0x12345678);
  SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, 0x1EC, 0x9ABCDEF0);
  SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3B2, 0x1111);
  SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3B4, 0x2222);
  u32 w[8];
  OS_GetLowEntropyData(w);
  EXPECT_EQ(w[3], 0x12345678u);
  EXPECT_EQ(w[4], 0x9ABCDEF0u);
  // The halfword at 0x3B2 lands in the upper half and the one at 0x3B4 in the lower.
  EXPECT_EQ(w[6], 0x11112222u);
}

}  // namespace
