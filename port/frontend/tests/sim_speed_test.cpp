// Settings by key, the speed classes, fast forward and the frame-skip rules.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "host/host_services.h"
#include "hw/sim_hw.h"
#include "frontend.h"
#include "speed.h"
#include "testsupport/capture.h"
#include "testsupport/temp_folder.h"

// Checks how settings keys, temporary class speeds and fast forward act on the one live
// s_SIM_config. Requests such as SIM_SetBattle only record a wish; the next SpeedTickBegin turns
// it into GameSpeed and logs the change, so cases make the request, call Tick and compare the
// printed line. Keys go through SIM_UISettingSet and SIM_UISettingGet, whose scale often differs
// from the stored field. File writes are held back by s_SIM_configNoSave, and the cases that need
// a real file lift it after moving the path to a temporary folder.
void SIM_Config_LoadDefaults(SIM_Config *cfg);
extern int s_SIM_configNoSave;
extern char qzport_sim_config_path[1100];
// The test program wraps the fast-forward switch; these cases reach the real one.
extern "C" void __real_SIM_FFSet(int on);

namespace {
class Speed : public ::testing::Test {
protected:
  void SetUp() override {
    s_SIM_configNoSave = 1;
    SIM_Config_LoadDefaults(&s_SIM_config);
    simfe::SpeedResetForTests();
    SIM::GUI::sDirty = 0;
    // The frame-skip case reads this register's top bit as a running display capture, which forces
    // drawing, so each case starts with it clear.
    SIM_Write<u32>(s_ioreg9, 0x064, 0);
  }
  // Saving is allowed again only as the last step, when the defaults are back in place.
  void TearDown() override {
    simfe::SpeedResetForTests();
    SIM_Config_LoadDefaults(&s_SIM_config);
    s_SIM_configNoSave = 0;
  }
  // Runs one tick's speed steps and returns what they printed.
  static std::string Tick() {
    CaptureStderr();
    simfe::SpeedTickBegin();
    return CapturedStderr();
  }
  SIM_Config &c = s_SIM_config;
};

bool Exists(const std::string &p) {
  struct stat st{};
  return stat(p.c_str(), &st) == 0;
}

// Each row starts from the defaults, applies its before hook, sets the key unless the value is
// INT32_MIN, and then compares both what Get reports and what the field holds.
TEST_F(Speed, TheKeyTable) {
  struct Row {
    const char *what;
    void (*before)(SIM_Config &);
    const char *key;
    int value;  // INT32_MIN: Get only
    int get;    // Get afterwards
    void (*check)(const SIM_Config &);
  };
  // Many keys use another scale than their field. Antialias is stored one higher, so 2 becomes 3,
  // and 9 is limited to 4 and stored as 5. Volume 50 of 100 becomes 63.5 of 127, rounded to 64.
  // Frameskip 4 stands for the stored 255. In PerfExperiments the first three bits are set when
  // the option is off: exp_inner on turns 7 into 6, while exp_dq on sets 8.
  const Row rows[] = {
      {"walkspeed 3 reads 2", [](SIM_Config &c) { c.WalkSpeed = 3; }, "walkspeed", INT32_MIN, 2, nullptr},
      {"walkspeed set 3", nullptr, "walkspeed", 3, 2, [](const SIM_Config &c) { EXPECT_EQ(c.WalkSpeed, 2); }},
      {"walkspeed set 7", nullptr, "walkspeed", 7, 4, [](const SIM_Config &c) { EXPECT_EQ(c.WalkSpeed, 4); }},
      {"walkspeed set 0", nullptr, "walkspeed", 0, 1, [](const SIM_Config &c) { EXPECT_EQ(c.WalkSpeed, 1); }},
      {"frameskip auto", [](SIM_Config &c) { c.FrameSkip = 255; }, "frameskip", INT32_MIN, 4, nullptr},
      {"frameskip 10", [](SIM_Config &c) { c.FrameSkip = 10; }, "frameskip", INT32_MIN, 3, nullptr},
      {"frameskip set 4", nullptr, "frameskip", 4, 4, [](const SIM_Config &c) { EXPECT_EQ(c.FrameSkip, 255); }},
      {"skipslow set 1", nullptr, "skipslow", 1, 1, [](const SIM_Config &c) { EXPECT_EQ(c.FrameSkip, 255); }},
      {"antialias 2 reads 1", [](SIM_Config &c) { c.Antialiasing = 2; }, "antialias", INT32_MIN, 1, nullptr},
      {"antialias 0 reads 0", [](SIM_Config &c) { c.Antialiasing = 0; }, "antialias", INT32_MIN, 0, nullptr},
      {"antialias set 0", nullptr, "antialias", 0, 0, [](const SIM_Config &c) { EXPECT_EQ(c.Antialiasing, 1); }},
      {"antialias set 2", nullptr, "antialias", 2, 2, [](const SIM_Config &c) { EXPECT_EQ(c.Antialiasing, 3); }},
      {"antialias set 9", nullptr, "antialias", 9, 4, [](const SIM_Config &c) { EXPECT_EQ(c.Antialiasing, 5); }},
      {"exp_dq on", nullptr, "exp_dq", 1, 1, [](const SIM_Config &c) { EXPECT_EQ(c.PerfExperiments, 8); }},
      {"exp_inner on", [](SIM_Config &c) { c.PerfExperiments = 7; }, "exp_inner", 1, 1,
       [](const SIM_Config &c) { EXPECT_EQ(c.PerfExperiments, 6); }},
      {"exp_edge2 off", nullptr, "exp_edge2", 0, 0, [](const SIM_Config &c) { EXPECT_EQ(c.PerfExperiments, 4); }},
      {"volume 100", nullptr, "volume", 100, 100, [](const SIM_Config &c) { EXPECT_EQ(c.MasterVolume, 127); }},
      {"volume 50", nullptr, "volume", 50, 50, [](const SIM_Config &c) { EXPECT_EQ(c.MasterVolume, 64); }},
      {"volume -5", nullptr, "volume", -5, 0, [](const SIM_Config &c) { EXPECT_EQ(c.MasterVolume, 0); }},
      {"smooth from 60", nullptr, "smooth", 1, 1,
       [](const SIM_Config &c) { EXPECT_EQ(c.FrameRate, 2); EXPECT_EQ(c.FrameRateRestore, 2); }},
      // The cap rule keeps the last cap other than unlimited, so the restore becomes 2.
      {"smooth from unlimited", [](SIM_Config &c) { c.FrameRate = 3; c.FrameRateRestore = 1; }, "smooth", 1, 1,
       [](const SIM_Config &c) { EXPECT_EQ(c.FrameRate, 2); EXPECT_EQ(c.FrameRateRestore, 2); }},
      {"framerate 3 from 1", [](SIM_Config &c) { c.FrameRate = 1; c.FrameRateRestore = 1; }, "framerate", 3, 3,
       [](const SIM_Config &c) { EXPECT_EQ(c.FrameRateRestore, 1); }},
      {"speed 9", nullptr, "speed", 9, 4, [](const SIM_Config &c) { EXPECT_EQ(c.GameSpeed, 4); }},
      {"renderer 7", nullptr, "renderer", 7, 2, [](const SIM_Config &c) { EXPECT_EQ(c.Renderer, 2); }},
      {"resolution -3", nullptr, "resolution", -3, 1, [](const SIM_Config &c) { EXPECT_EQ(c.Resolution, 1); }},
      {"battlespeed 0 reads 1", [](SIM_Config &c) { c.BattleSpeed = 0; }, "battlespeed", INT32_MIN, 1, nullptr},
      {"ffspeed 99", nullptr, "ffspeed", 99, 5, [](const SIM_Config &c) { EXPECT_EQ(c.FastForwardSpeed, 5); }},
      {"filter2d 9 reads 1", [](SIM_Config &c) { c.Filter2D = 9; }, "filter2d", INT32_MIN, 1, nullptr},
      {"metrics 2", nullptr, "metrics", 2, 2,
       [](const SIM_Config &c) { EXPECT_EQ(c.ShowMetrics, 1); EXPECT_EQ(c.OverlayDetail, 1); }},
      {"metrics 0", nullptr, "metrics", 0, 0, [](const SIM_Config &c) { EXPECT_EQ(c.ShowMetrics, 0); }},
      {"haptics 5", nullptr, "haptics", 5, 1, [](const SIM_Config &c) { EXPECT_EQ(c.Haptics, 1); }},
      {"unknown", nullptr, "warpspeed", INT32_MIN, -1, nullptr},
      {"volumelive reads as unknown", nullptr, "volumelive", INT32_MIN, -1, nullptr},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.what);
    SIM_Config_LoadDefaults(&c);
    if (r.before) r.before(c);
    if (r.value != INT32_MIN) {
      CaptureStderr();
      EXPECT_GT(SIM_UISettingSet(r.key, r.value), 0);
      // The log shows the value as requested, before any limit: speed 9 prints speed=9 although 4
      // is stored.
      EXPECT_EQ(CapturedStderr(), std::string("qzport: setting ") + r.key + "=" + std::to_string(r.value) + "\n");
    }
    EXPECT_EQ(SIM_UISettingGet(r.key), r.get);
    if (r.check) r.check(c);
  }
  // These two keys report a computed state instead of a stored field, so they are compared with
  // the functions that supply it.
  EXPECT_EQ(SIM_UISettingGet("fast3d"), SIM_Renderer3DFastState(nullptr));
  EXPECT_EQ(SIM_UISettingGet("scale"), SIM_RenderScale());
}

TEST_F(Speed, SetWritesTheFileExceptLiveVolumeAndUnknownKeys) {
  TempFolder dir;
  const std::string file = dir / "sim_config.ini";
  char saved[sizeof qzport_sim_config_path];
  std::memcpy(saved, qzport_sim_config_path, sizeof saved);
  std::snprintf(qzport_sim_config_path, sizeof qzport_sim_config_path, "%s", file.c_str());
  // Without this the missing file below would prove nothing, since saving would be off anyway.
  s_SIM_configNoSave = 0;

  CaptureStderr();
  // The live volume returns 0 and changes the setting without a log line or a write: 30 of 100 is
  // 38.1 of 127, stored as 38.
  EXPECT_EQ(SIM_UISettingSet("volumelive", 30), 0);
  // A nonzero result alone does not mean failure, because a successful ordinary set returns a
  // positive number.
  EXPECT_NE(SIM_UISettingSet("nosuchkey", 1), 0);
  EXPECT_NE(SIM_UISettingSet(nullptr, 1), 0);
  EXPECT_EQ(CapturedStderr(), "");
  EXPECT_EQ(c.MasterVolume, 38);
  EXPECT_FALSE(Exists(file));
  EXPECT_EQ(SIM_UISettingGet(nullptr), -1);

  // The same speed again changes nothing, marks nothing, yet writes and logs.
  c.GameSpeed = 2;
  CaptureStderr();
  EXPECT_GT(SIM_UISettingSet("speed", 2), 0);
  EXPECT_EQ(CapturedStderr(), "qzport: setting speed=2\n");
  EXPECT_EQ(SIM::GUI::sDirty, 0);
  EXPECT_TRUE(Exists(file));
  CaptureStderr();
  SIM_UISettingSet("speed", 3);
  CapturedStderr();
  EXPECT_EQ(SIM::GUI::sDirty, 1);
  EXPECT_EQ(c.GameSpeed, 3);

  std::memcpy(qzport_sim_config_path, saved, sizeof saved);
  s_SIM_configNoSave = 1;
}

extern "C" int SimTouch_Active(void);

TEST_F(Speed, TheSharedRules) {
  SIM::GUI::SetDisplayCap(0);
  EXPECT_EQ(SIM::GUI::sDirty, 0);
  SIM::GUI::SetDisplayCap(1);
  // Cap 3 is unlimited and is not remembered as the cap to return to, so the restore value stays
  // at 1. An unlimited cap also counts as fast forwarding.
  SIM::GUI::SetDisplayCap(3);
  EXPECT_EQ(c.FrameRate, 3);
  EXPECT_EQ(c.FrameRateRestore, 1);
  EXPECT_EQ(SIM_FastForwarding(), 1);
  EXPECT_EQ(SIM::GUI::sDirty, 1);

  SIM::GUI::sDirty = 0;
  c.FrameSkip = 10;
  // A stored 10 already reads as choice 3, so choosing 3 again must neither rewrite it nor mark
  // the settings dirty.
  SIM::GUI::SetFrameSkip(3);
  EXPECT_EQ(c.FrameSkip, 10);
  EXPECT_EQ(SIM::GUI::sDirty, 0);
  SIM::GUI::SetFrameSkip(4);
  EXPECT_EQ(c.FrameSkip, 255);
  SIM::GUI::SetFrameSkip(4);
  EXPECT_EQ(c.FrameSkip, 255);

  c.FastForwardSpeed = 9;
  // SetFF takes a position in the list of choices, not a speed: position 1 stores 3. The
  // out-of-range 9 already counts as position 3, so it stays untouched.
  SIM::GUI::SetFF(3);
  EXPECT_EQ(c.FastForwardSpeed, 9);
  SIM::GUI::SetFF(1);
  EXPECT_EQ(c.FastForwardSpeed, 3);
}

TEST_F(Speed, BattleClassOnAndOff) {
  c.BattleSpeed = 3;
  // The 5 only says that a battle is on; the speed comes from BattleSpeed.
  SIM_SetBattle(5);
  EXPECT_EQ(Tick(), "qzport: battle speed on (game speed 3)\n");
  // Only a change is logged, so a second tick in the same battle prints nothing.
  EXPECT_EQ(Tick(), "");
  EXPECT_EQ(c.GameSpeed, 3);
  // While the class is active, its speed 3 is translated back to the user's 1 for the file. Any
  // other value, such as 2, passes through, and after the battle so does 3.
  EXPECT_EQ(SIM_SpeedForFile(3), 1);
  EXPECT_EQ(SIM_SpeedForFile(2), 2);
  SIM_SetBattle(0);
  EXPECT_EQ(Tick(), "qzport: battle speed off (game speed 1)\n");
  EXPECT_EQ(c.GameSpeed, 1);
  EXPECT_EQ(SIM_SpeedForFile(3), 3);

  // A user speed above the class speed: no class.
  c.GameSpeed = 4;
  c.BattleSpeed = 2;
  SIM_SetBattle(1);
  EXPECT_EQ(Tick(), "");
  EXPECT_EQ(c.GameSpeed, 4);
}

// A settings write during a battle (any record: the writers hand over copies)
// stores the user's speed, not the battle's.
TEST_F(Speed, ASettingWrittenInBattleKeepsTheUsersSpeedInTheFile) {
  TempFolder dir;
  const std::string file = dir / "sim_config.ini";
  char saved[sizeof qzport_sim_config_path];
  std::memcpy(saved, qzport_sim_config_path, sizeof saved);
  std::snprintf(qzport_sim_config_path, sizeof qzport_sim_config_path, "%s", file.c_str());
  s_SIM_configNoSave = 0;
  c.BattleSpeed = 3;
  SIM_SetBattle(5);
  Tick();
  // If the battle speed were not in force here, finding the user's speed in the file would show
  // nothing.
  ASSERT_EQ(c.GameSpeed, 3);
  // Reads the file afresh on each call and returns the GameSpeed line with its newline, or an
  // empty string when the file or the line is missing.
  auto speedInFile = [&] {
    FILE *f = std::fopen(file.c_str(), "r");
    std::string found;
    char buf[256];
    while (f && std::fgets(buf, sizeof buf, f))
      if (std::strncmp(buf, "GameSpeed=", 10) == 0) found = buf;
    if (f) std::fclose(f);
    return found;
  };
  SIM_Config_SaveConfigFile(&c);
  EXPECT_EQ(speedInFile(), "GameSpeed=1\n");
  // The copy carries the battle's speed 3 at another address, so the writer has to correct the
  // value itself and not rely on being given the live record.
  SIM_Config copy = c;
  copy.MasterVolume = 40;
  SIM_Config_SaveConfigFile(&copy);
  EXPECT_EQ(speedInFile(), "GameSpeed=1\n");
  SIM_SetBattle(0);
  Tick();
  std::memcpy(qzport_sim_config_path, saved, sizeof saved);
  s_SIM_configNoSave = 1;
}

TEST_F(Speed, TransitionAndSaveClasses) {
  // Both classes ask for speed 2, and the log names the save class, which therefore goes first.
  SIM_SetTransition(2);
  SIM_SetSave(2);
  EXPECT_EQ(Tick(), "qzport: save speed on (game speed 2)\n");
  SIM_SetSave(0);
  // 99 is limited to 4. Going straight from one class to the other prints only the new class's
  // line, with no line for the save class ending.
  SIM_SetTransition(99);
  EXPECT_EQ(Tick(), "qzport: transition speed on (game speed 4)\n");
  // A negative request counts as none, so the user's speed 1 returns.
  SIM_SetTransition(-3);
  EXPECT_EQ(Tick(), "qzport: transition speed off (game speed 1)\n");

  // Fast forward "max" keeps a save speed out.
  c.FastForwardSpeed = 5;
  // FastForwardSpeed 5 is Max: GameSpeed stays at 1 and the pacing is uncapped instead.
  CaptureStderr();
  __real_SIM_FFSet(1);
  EXPECT_EQ(CapturedStderr(), "qzport: fast forward on: game speed 1 + uncapped (Max)\n");
  EXPECT_STREQ(SIM_FFLabel(), "FF Max");
  SIM_SetSave(4);
  EXPECT_EQ(Tick(), "");
  EXPECT_EQ(c.GameSpeed, 1);
}

TEST_F(Speed, FastForwardDuringAClassSpeed) {
  c.BattleSpeed = 4;
  c.FastForwardSpeed = 3;
  SIM_SetBattle(1);
  Tick();
  CaptureStderr();
  // The battle's 4 is above fast forward's 3 and stays in force, while the label still shows the
  // chosen 3x. When the battle ends the speed falls to 3, and only switching fast forward off
  // brings back the user's 1.
  __real_SIM_FFSet(1);
  EXPECT_EQ(CapturedStderr(), "qzport: fast forward on: game speed 4\n");
  EXPECT_EQ(c.GameSpeed, 4);
  EXPECT_STREQ(SIM_FFLabel(), "FF 3x");
  EXPECT_EQ(SIM_FFOn(), 1);
  SIM_SetBattle(0);
  EXPECT_EQ(Tick(), "qzport: battle speed off (game speed 3)\n");
  EXPECT_EQ(c.GameSpeed, 3);
  CaptureStderr();
  __real_SIM_FFSet(0);
  EXPECT_EQ(CapturedStderr(), "qzport: fast forward off: game speed 1\n");
  EXPECT_STREQ(SIM_FFLabel(), "");
  EXPECT_EQ(SIM_FFOn(), 0);
}

// Gives the frame-skip case a renderer to register without drawing anything.
const u8 *NoPicture() { return nullptr; }

TEST_F(Speed, FrameSkipFixedAndAuto) {
  EXPECT_EQ(SIM_FrameSkipDecide(), 1);
  SIM_SetFrameRenderer(NoPicture);
  c.FrameSkip = 2;
  std::string seen;
  for (u32 i = 0; i < 6; i++) {
    // The fixed pattern follows the blank count: with FrameSkip 2 one frame in three is drawn, at
    // counts 0 and 3.
    g_v_blank_count = i;
    seen += SIM_FrameSkipDecide() ? 'd' : 's';
  }
  EXPECT_EQ(seen, "dssdss");
  // The display capture needs every picture.
  SIM_Write<u32>(s_ioreg9, 0x064, 0x80000000u);
  // By the fixed pattern count 1 would be skipped, so a result of 1 comes from the capture bit
  // alone.
  g_v_blank_count = 1;
  EXPECT_EQ(SIM_FrameSkipDecide(), 1);
  SIM_Write<u32>(s_ioreg9, 0x064, 0);

  // Auto with a renderer far over budget: at most four skipped in a row.
  c.FrameSkip = 255;
  simfe::sDrawNow = SIM_FrameSkipDecide();
  SIM_FrameSkipEnd(60000000);
  seen.clear();
  for (int i = 0; i < 15; i++) {
    const bool d = SIM_FrameSkipDecide();
    seen += d ? 'd' : 's';
    // Drawn frames report a cost 60 times that of skipped ones, which keeps the automatic mode
    // pressing for skips.
    SIM_FrameSkipEnd(d ? 60000000 : 1000000);
  }
  // No run of five skips but at least one of four: the limit is reached and not passed. Fifteen
  // decisions leave room for three rounds of four skips and a draw.
  EXPECT_EQ(seen.find("sssss"), std::string::npos) << seen;
  EXPECT_NE(seen.find("ssss"), std::string::npos) << seen;
  SIM_SetFrameRenderer(nullptr);
}

// Run with QZPORT_SPEEDSCRIPT=2:3,4:9,5x,6:2.
TEST(SpeedScript, EntriesUntilTheFirstMalformedOne) {
  // This case runs outside the fixture, so it repeats the fixture's preparation and clean-up
  // itself.
  s_SIM_configNoSave = 1;
  SIM_Config_LoadDefaults(&s_SIM_config);
  simfe::SpeedResetForTests();
  std::string speeds;
  for (int i = 0; i < 8; i++) {
    simfe::SpeedTickBegin();
    speeds += char('0' + s_SIM_config.GameSpeed);
  }
  // Ticks count from 0: entry 2:3 acts on the third tick, and 4:9 on the fifth, limited to 4. The
  // malformed 5x ends the script, so 6:2 never lowers the speed.
  EXPECT_EQ(speeds, "11334444");
  simfe::SpeedResetForTests();
  SIM_Config_LoadDefaults(&s_SIM_config);
  s_SIM_configNoSave = 0;
}
}  // namespace
