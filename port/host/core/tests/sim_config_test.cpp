// The settings file: reading rules, retired keys, the speed model, the
// environment overrides, writing, and the default file.
#include "core/sim_config.h"
#include "hw/sim_hw.h"
#include "testsupport/capture.h"
#include "testsupport/temp_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Feeds settings files to SIM_Config and checks the record that comes out, and the files written
// from it. The fixture's Load writes a text to a temporary path, fills the record with defaults
// and reads the file over them, with the QZPORT_ variables overriding the file. The save tests go
// the other way and compare whole files or load them again. The settings path, the no-save flag
// and the environment are global, so the fixture resets them around each test.
const char *const kOverrides[] = {
  "QZPORT_RENDERER", "QZPORT_PRESENT", "QZPORT_GPU_API", "QZPORT_GPU_SCALE", "QZPORT_RESOLUTION",
  "QZPORT_AA", "QZPORT_GPU_DOT", "QZPORT_GPU_LINE", "QZPORT_GPU_EDGE", "QZPORT_GPU_FILTER",
  "QZPORT_RENDERER3D", "QZPORT_GAMESPEED", "QZPORT_SPEED", "QZPORT_TEXTSPEED", "QZPORT_FADESPEED",
  "QZPORT_WALKSPEED", "QZPORT_RUNSPEED", "QZPORT_SURFSPEED", "QZPORT_SAVESPEED", "QZPORT_BATTLESPEED",
  "QZPORT_SOUNDQUALITY", "QZPORT_MUSICNORMAL", "QZPORT_FRAMERATE", "QZPORT_DISPLAYCAP",
  "QZPORT_SMOOTH", "QZPORT_INTERP", "QZPORT_FRAMESKIP", "QZPORT_SOUND",
};

// A variable left set in the shell would change what a load gives. An override used by a test has
// to be in kOverrides, or it stays set for the next one.
void ClearEnv() {
  for (const char *v : kOverrides) unsetenv(v);
}

std::string ReadFile(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path &p, const std::string &text) {
  std::ofstream(p, std::ios::binary) << text;
}

std::string MacText(const u8 *m) {
  char b[13];
  std::snprintf(b, sizeof b, "%02x%02x%02x%02x%02x%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
  return b;
}

// Prints units as decimal numbers, zeros included, so a comparison also covers what lies behind
// the text and a failure shows the whole field.
std::string Units(const u16 *u, int n) {
  std::string s;
  for (int i = 0; i < n; i++) s += std::to_string(u[i]) + " ";
  return s;
}

class SimConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearEnv();
    s_SIM_configNoSave = 0;
    dir = folder.path();
    UsePath(dir / "sim_config.ini");
  }
  void TearDown() override {
    ClearEnv();
    s_SIM_configNoSave = 0;
    std::snprintf(qzport_sim_config_path, sizeof qzport_sim_config_path, "./sim_config.ini");
  }
  // Keeps the fixture's path and the global one the settings code uses the same; with only one
  // changed, a test would look at a different file from the one loaded or saved.
  void UsePath(const fs::path &p) {
    path = p;
    std::snprintf(qzport_sim_config_path, sizeof qzport_sim_config_path, "%s", p.c_str());
  }
  // Returns the load's own result, 1 for a file that was read. The defaults go in first, as the
  // load keeps them for what the file does not set.
  int Load(const std::string &text, SIM_Config *c) {
    WriteFile(path, text);
    SIM_Config_LoadDefaults(c);
    return SIM_Config_LoadConfigFile(c);
  }
  // GoogleTest builds a fixture for each test, so each has its own folder and no settings file is
  // carried over.
  TempFolder folder{"sim_config_test"};
  fs::path dir, path;
};

// One file text, the overrides set while it is loaded, and the check of the result. The checks are
// lambdas without captures, which lets them be plain function pointers.
struct LoadCase {
  const char *name;
  std::string ini;
  std::vector<std::pair<const char *, const char *>> env;
  void (*check)(const SIM_Config &);
};

// In the case that uses it, Renderer=gpu follows on the same line from character 200. Reading the
// line in pieces of 199 characters would make that tail look like a setting.
const std::string kLongComment = "; " + std::string(197, 'x');  // 199 characters

// The checks compare stored codes. For the frame rates these are 0 for 60, 1 for 120, 2 for
// monitor and 3 for unlimited or off.
const LoadCase kLoadCases[] = {
  {"only true is true", "[General]\nFullScreen=1\nIntegerScale=true\nSwapScreens=TRUE\n", {},
   [](const SIM_Config &c) {
     // 1 and TRUE both leave a switch off: the value has to be the word true in lower case.
     EXPECT_EQ(c.FullScreen, 0);
     EXPECT_EQ(c.IntegerScale, 1);
     EXPECT_EQ(c.SwapScreens, 0u);
   }},
  {"Fullscreen spelling", "[General]\nFullscreen=true\n", {},
   [](const SIM_Config &c) { EXPECT_EQ(c.FullScreen, 1); }},
  {"game speed becomes fast forward", "[General]\nGameSpeed=3\n", {},
   [](const SIM_Config &c) {
     // GameSpeed in a file is taken as the fast forward speed: the 3 moves to FastForwardSpeed and
     // the game itself runs at 1.
     EXPECT_EQ(c.GameSpeed, 1);
     EXPECT_EQ(c.FastForwardSpeed, 3);
   }},
  {"fast forward key wins", "[General]\nGameSpeed=3\nFastForwardSpeed=2\n", {},
   [](const SIM_Config &c) {
     // The file's own FastForwardSpeed keeps the 3 from moving over it.
     EXPECT_EQ(c.GameSpeed, 1);
     EXPECT_EQ(c.FastForwardSpeed, 2);
   }},
  {"fast forward max, and a speed out of range is the default", "[General]\nFastForwardSpeed=Max\nBattleSpeed=9\n", {},
   [](const SIM_Config &c) {
     // Max is a name for 5. BattleSpeed=9 is not pulled to the nearest speed but replaced by the
     // default.
     EXPECT_EQ(c.FastForwardSpeed, 5);
     EXPECT_EQ(c.BattleSpeed, 1);
   }},
  {"fixed frame skip becomes automatic", "[General]\nFrameSkip=7\n", {},
   [](const SIM_Config &c) { EXPECT_EQ(c.FrameSkip, 255); }},
  {"QZPORT_FRAMESKIP sets a fixed skip", "[General]\nFrameSkip=7\n", {{"QZPORT_FRAMESKIP", "2"}},
   [](const SIM_Config &c) { EXPECT_EQ(c.FrameSkip, 1); }},
  {"QZPORT_FRAMESKIP clamps", "", {{"QZPORT_FRAMESKIP", "100"}},
   [](const SIM_Config &c) { EXPECT_EQ(c.FrameSkip, 60); }},
  {"retired CapFrameRate", "[General]\nCapFrameRate=false\n", {},
   [](const SIM_Config &c) {
     // CapFrameRate=false is read as unlimited, code 3, while the rate to restore stays a real
     // cap, 60.
     EXPECT_EQ(c.FrameRate, 3);
     EXPECT_EQ(c.FrameRateRestore, 0);
   }},
  {"retired DisplayCap", "[General]\nDisplayCap=120\n", {},
   [](const SIM_Config &c) {
     EXPECT_EQ(c.FrameRate, 1);
     EXPECT_EQ(c.FrameRateRestore, 1);
   }},
  {"restore follows the frame rate", "[General]\nFrameRate=monitor\n", {},
   [](const SIM_Config &c) {
     // The file has no FrameRateRestore, so it takes the value of FrameRate.
     EXPECT_EQ(c.FrameRate, 2);
     EXPECT_EQ(c.FrameRateRestore, 2);
   }},
  {"restore never unlimited", "[General]\nFrameRate=off\nFrameRateRestore=unlimited\n", {},
   [](const SIM_Config &c) {
     // Unlimited is refused as the rate to restore even when the key asks for it, and 60 takes its
     // place.
     EXPECT_EQ(c.FrameRate, 3);
     EXPECT_EQ(c.FrameRateRestore, 0);
   }},
  {"retired Speed, Interpolation and Scale", "[General]\nSpeed=3\nInterpolation=on\nScale=4\n", {},
   [](const SIM_Config &c) {
     // Retired keys still fill the fields that replaced them. Speed goes the way of GameSpeed, so
     // its 3 ends up in FastForwardSpeed.
     EXPECT_EQ(c.GameSpeed, 1);
     EXPECT_EQ(c.FastForwardSpeed, 3);
     EXPECT_EQ(c.SmoothMotion, 1);
     EXPECT_EQ(c.Resolution, 4);
   }},
  {"Scale after Resolution is ignored", "[General]\nResolution=2\nScale=4\n", {},
   [](const SIM_Config &c) { EXPECT_EQ(c.Resolution, 2); }},
  {"UiScale below 50 is the default", "[General]\nUiScale=10\n", {},
   [](const SIM_Config &c) { EXPECT_EQ(c.UiScale, 0); }},
  {"UiScale above 255 is the default", "[General]\nUiScale=300\n", {},
   [](const SIM_Config &c) { EXPECT_EQ(c.UiScale, 0); }},
  {"MasterVolume", "[General]\nMasterVolume=200\n", {},
   [](const SIM_Config &c) { EXPECT_EQ(c.MasterVolume, 127); }},
  {"MasterVolume out of range is the default", "[General]\nMasterVolume=257\n", {},
   [](const SIM_Config &c) { EXPECT_EQ(c.MasterVolume, 127); }},
  {"Antialiasing lite", "[General]\nAntialiasing=4 samples (lite)\n", {},
   [](const SIM_Config &c) { EXPECT_EQ(c.Antialiasing, 5); }},
  {"Antialiasing off", "[General]\nAntialiasing=off\n", {},
   [](const SIM_Config &c) { EXPECT_EQ(c.Antialiasing, 1); }},
  {"Antialiasing by number never SMAA", "[General]\nAntialiasing=3\n", {},
   [](const SIM_Config &c) { EXPECT_EQ(c.Antialiasing, 2); }},
  {"TextureSmoothing then Filter", "[General]\nTextureSmoothing=off\nFilter=bilinear\n", {},
   [](const SIM_Config &c) { EXPECT_EQ(c.TextureSmoothing, 0); }},
  {"Filter bilinear alone", "[General]\nFilter=bilinear\n", {},
   [](const SIM_Config &c) { EXPECT_EQ(c.TextureSmoothing, 1); }},
  {"Filter nearest alone", "[General]\nFilter=nearest\n", {},
   [](const SIM_Config &c) { EXPECT_EQ(c.TextureSmoothing, 2); }},
  {"speed names", "[General]\nFadeSpeed=3\nTextSpeed=FASTEST\nWalkSpeed=3\nRunSpeed=9\nSurfSpeed=\n", {},
   [](const SIM_Config &c) {
     // A speed may be a number or a name, and the case of a name does not matter: FASTEST is 2.
     // WalkSpeed=3 is stored as 2, while the empty SurfSpeed gives 1.
     EXPECT_EQ(c.FadeSpeed, 3);
     EXPECT_EQ(c.TextSpeed, 2);
     EXPECT_EQ(c.WalkSpeed, 2);
     EXPECT_EQ(c.RunSpeed, 1);  // 9: out of range, the default
     EXPECT_EQ(c.SurfSpeed, 1);
   }},
  {"speed names that match nothing", "[General]\nTextSpeed=7\nFadeSpeed=slow\n", {},
   [](const SIM_Config &c) {
     EXPECT_EQ(c.TextSpeed, 0);
     EXPECT_EQ(c.FadeSpeed, 0);
   }},
  {"metrics and graph bands", "[General]\nMetricsRefresh=0.3\nGraphPeriod=23\n", {},
   [](const SIM_Config &c) {
     // Both fields hold the code of a step, not the number in the file: 0.3 lands on step 0 and 23
     // on step 1.
     EXPECT_EQ(c.MetricsRefresh, 0);
     EXPECT_EQ(c.GraphPeriod, 1);
   }},
  {"nickname cut to 10 units", "[OSNVRAM]\nOwner_Nickname=ABCDEFGHIJKLM\n", {},
   [](const SIM_Config &c) {
     // Ten of the thirteen letters fit. J fills the last unit and leaves no room for a terminator,
     // so the end of a full nickname is known only from the field's size and the length.
     EXPECT_EQ(c.Owner.Owner_NicknameLength, 10);
     EXPECT_EQ(c.Owner.Owner_Nickname[9], 'J');
   }},
  {"nickname UTF-8",
   // e-acute, euro, a lone continuation byte, a 4-byte character, a
   // three-byte lead without its last continuation.
   "[OSNVRAM]\nOwner_Nickname=\xC3\xA9\xE2\x82\xAC\x80\xF0\x9F\x98\x80\xE2\x82x\n", {},
   [](const SIM_Config &c) {
     // Broken UTF-8 does not end the text. The lone 0x80 is stored as itself, the four-byte
     // character, too big for one unit, becomes '?', and of the unfinished sequence the lead byte
     // is dropped while 0x82 and x are kept. That makes six units, with zeros after them.
     const u16 want[10] = {0xE9, 0x20AC, 0x80, '?', 0x82, 'x'};
     EXPECT_EQ(Units(c.Owner.Owner_Nickname, 10), Units(want, 10));
     EXPECT_EQ(c.Owner.Owner_NicknameLength, 6);
   }},
  {"owner bits", "[OSNVRAM]\nOwner_FavoriteColor=31\nAlarm_DaysOfWeek=255\nAlarm_Enabled=true\n"
                 "Option_Language=9\nOption_ZUPLCD=3\nOption_NicknameSet=1\nOption_RTCOffset=-1234567890123\n", {},
   [](const SIM_Config &c) {
     EXPECT_EQ(c.Owner.Owner_FavoriteColor, 15);
     EXPECT_EQ(c.Owner.Alarm_Flags, 0xFF);
     // Language 9 comes out as 1, the lowest bit here. Option_NicknameSet=1 is not the word true,
     // so that flag goes off and the default flags 0xF800 become 0x7800. Option_ZUPLCD is a
     // number, and 3 sets its flag.
     EXPECT_EQ(c.Owner.Option_Flags, 0x7801 | SIM_OPT_ZUPLCD);
     EXPECT_EQ(c.Owner.Option_RTCOffset, -1234567890123LL);
   }},
  {"ServerIp cut to 15", "[LAN]\nServerIp=12345678901234567890\n", {},
   [](const SIM_Config &c) { EXPECT_STREQ(c.ServerIp, "123456789012345"); }},
  {"ServerIp under Net", "[Net]\nServerIp=10.0.0.2\n", {},
   [](const SIM_Config &c) { EXPECT_STREQ(c.ServerIp, "10.0.0.2"); }},
  {"BOM, comments, duplicates, unknown sections",
   "\xEF\xBB\xBF[General]\n; a comment\n# another\nRenderer=gpu ; the GPU\nResolution=3\n"
   "Resolution=5\n[Other]\nRenderer=vcore\n[General]\nSwapScreens=true\nnot a key line\n"
   "Dot = fine\nLine:thin\n", {},
   [](const SIM_Config &c) {
     // Renderer under the unknown section [Other] does not replace gpu, and the text after the
     // semicolon is no part of the value. [General] may come again later in the file, and the last
     // of two Resolution lines wins. Blanks around the equals sign are accepted, and so is a colon
     // in its place.
     EXPECT_EQ(c.Renderer, 2);
     EXPECT_EQ(c.Resolution, 5);
     EXPECT_EQ(c.SwapScreens, 1u);
     EXPECT_EQ(c.Dot, 1);
     EXPECT_EQ(c.Line, 1);
   }},
  {"indented line continues the value", "[General]\nRenderer=vcore\n  gpu\n", {},
   [](const SIM_Config &c) { EXPECT_EQ(c.Renderer, 2); }},
  {"an over-long line's tail sets nothing",
   "[General]\n" + kLongComment + "Renderer=gpu\nResolution=2\n" + "Sound=" + std::string(250, 'y') +
       "\nSwapScreens=true\n",
   {},
   [](const SIM_Config &c) {
     // Renderer=gpu at the end of the long comment has no effect, and the next real line,
     // Resolution=2, is read as usual.
     EXPECT_EQ(c.Renderer, 0);
     EXPECT_EQ(c.Resolution, 2);
     EXPECT_EQ(c.Sound, 1);  // the cut value names no engine: the default
     EXPECT_EQ(c.SwapScreens, 1u);
   }},
  {"renderer overrides",
   "[General]\nRenderer=gpu\nResolution=2\n",
   {{"QZPORT_RENDERER", "vcore"}, {"QZPORT_GPU_SCALE", "3"}, {"QZPORT_RESOLUTION", "12"},
    {"QZPORT_PRESENT", "gl"}, {"QZPORT_GPU_API", "metal"}, {"QZPORT_AA", "lite"},
    {"QZPORT_GPU_FILTER", "nearest"}, {"QZPORT_GPU_DOT", "fine"}},
   [](const SIM_Config &c) {
     // An override beats the file: vcore, code 1, replaces gpu, code 2.
     EXPECT_EQ(c.Renderer, 1);
     // QZPORT_RESOLUTION wins over QZPORT_GPU_SCALE, and its 12 is clamped to 8. In a file, a
     // value above 8 gives the default 1 instead.
     EXPECT_EQ(c.Resolution, 8);
     EXPECT_EQ(c.Present, 1);
     EXPECT_EQ(c.Antialiasing, 5);
     // QZPORT_GPU_FILTER=nearest gives 0, whereas Filter=nearest in a file gives 2.
     EXPECT_EQ(c.TextureSmoothing, 0);
     EXPECT_EQ(c.Dot, 1);
   }},
  {"unknown renderer changes nothing", "[General]\nRenderer=gpu\n",
   {{"QZPORT_RENDERER", "fast"}, {"QZPORT_AA", "smaa"}, {"QZPORT_SOUND", "libqvt"}},
   [](const SIM_Config &c) {
     // fast names no renderer, so the file's choice stays; the default does not come back.
     EXPECT_EQ(c.Renderer, 2);
     // Code 3 can be had by the name smaa, while the number 3 in a file is turned into 2.
     EXPECT_EQ(c.Antialiasing, 3);
     EXPECT_EQ(c.Sound, 0);
   }},
  {"game speed overrides run after the speed model", "[General]\nGameSpeed=2\n",
   {{"QZPORT_GAMESPEED", ""}, {"QZPORT_SPEED", "3"}, {"QZPORT_BATTLESPEED", "0"},
    {"QZPORT_TEXTSPEED", "Instant"}, {"QZPORT_WALKSPEED", ""}},
   [](const SIM_Config &c) {
     // The file's GameSpeed=2 has already moved to fast forward when the overrides run, so the 3
     // from QZPORT_SPEED reaches GameSpeed and stays there. The empty QZPORT_GAMESPEED counts as
     // not set.
     EXPECT_EQ(c.GameSpeed, 3);
     EXPECT_EQ(c.FastForwardSpeed, 2);
     EXPECT_EQ(c.BattleSpeed, 1);
     EXPECT_EQ(c.TextSpeed, 3);
     EXPECT_EQ(c.WalkSpeed, 1);
   }},
  {"frame rate overrides", "[General]\nFrameRate=120\nFrameRateRestore=120\n",
   {{"QZPORT_FRAMERATE", "unlimited"}, {"QZPORT_SMOOTH", "true"}, {"QZPORT_INTERP", "on"}},
   [](const SIM_Config &c) {
     EXPECT_EQ(c.FrameRate, 3);
     // Overriding the running rate leaves the file's rate to restore, 120, alone.
     EXPECT_EQ(c.FrameRateRestore, 1);
     // QZPORT_SMOOTH=true does not turn smooth motion on, and here QZPORT_INTERP=on does not
     // either.
     EXPECT_EQ(c.SmoothMotion, 0);
   }},
  {"DisplayCap override sets the restore rate", "",
   {{"QZPORT_FRAMERATE", ""}, {"QZPORT_DISPLAYCAP", "monitor"}, {"QZPORT_MUSICNORMAL", "off"},
    {"QZPORT_SOUNDQUALITY", "exact"}},
   [](const SIM_Config &c) {
     // The empty QZPORT_FRAMERATE is passed over, so QZPORT_DISPLAYCAP sets the rate and, with it,
     // the rate to restore.
     EXPECT_EQ(c.FrameRate, 2);
     EXPECT_EQ(c.FrameRateRestore, 2);
     EXPECT_EQ(c.MusicNormalSpeed, 0);
     EXPECT_EQ(c.SoundQuality, 0);
   }},
};

TEST_F(SimConfig, LoadCases) {
  for (const LoadCase &k : kLoadCases) {
    SCOPED_TRACE(k.name);
    ClearEnv();
    // Set before the load, which reads the variables, and cleared right after it, so nothing leaks
    // into the next case.
    for (auto &[name, value] : k.env) setenv(name, value, 1);
    SIM_Config c;
    EXPECT_EQ(Load(k.ini, &c), 1);
    ClearEnv();
    k.check(c);
  }
}

// A junk file: every line that is no setting, and every value out of its
// range, is named once with what is used instead, and the value used is the
// default (a key stays bound, the resolution stays 1).
TEST_F(SimConfig, BadLinesAreNamedAndTakeTheDefault) {
  SIM_Config c;
  CaptureStderr();
  // Good lines stand between the bad ones and must give no message. The full MacAddr keeps the
  // load from appending an address to the file.
  Load("[General]\nResolution=99\nGameSpeed=junk\nRendrer=gpu\nhello there\nDot=fine\nTextSpeed=Fastest\n"
       "Sp\x1B[2Jeed=\x01\x7F\n\x1B]0;t\x07\n"
       "MacAddr=0123456789ab\n[PAD]\nAKey=junk\nBJoyKey=0x10\nUpJoyKey=65540\n[Sound]\nVolume=3\n"
       "[OSNVRAM]\nAlarm_Hour=seven\nOwner_Nickname=Ann\n",
       &c);
  // Messages come in file order. Control characters are spelled out as hex, so they reach the
  // terminal as plain text. A line that has no key is named by its number, counted from 1 with
  // [General] as the first.
  EXPECT_EQ(CapturedStderr(),
            "qzport: sim_config.ini: [General] Resolution=99 is out of its range (1..8): the default 1 is used\n"
            "qzport: sim_config.ini: [General] GameSpeed=junk is out of its range (1..4): the default 1 is used\n"
            "qzport: sim_config.ini: [General] Rendrer=gpu is not a setting: ignored\n"
            "qzport: sim_config.ini: line 5 (hello there) is not a setting: ignored\n"
            "qzport: sim_config.ini: [General] Sp\\x1B[2Jeed=\\x01\\x7F is not a setting: ignored\n"
            "qzport: sim_config.ini: line 9 (\\x1B]0;t\\x07) is not a setting: ignored\n"
            "qzport: sim_config.ini: [PAD] AKey=junk is out of its range (a key code): the default 122 is used\n"
            "qzport: sim_config.ini: [PAD] BJoyKey=0x10 is out of its range (a controller input): the default 1 is "
            "used\n"
            "qzport: sim_config.ini: [Sound] Volume=3 is not a setting: ignored\n"
            "qzport: sim_config.ini: [OSNVRAM] Alarm_Hour=seven is out of its range (a whole number): the default 0 "
            "is used\n");
  EXPECT_EQ(c.Resolution, 1);
  EXPECT_EQ(c.AKey, 122);
  EXPECT_EQ(c.BJoyKey, 1);
  EXPECT_EQ(c.UpJoyKey, 65540);
  EXPECT_EQ(c.Dot, 1);
  EXPECT_EQ(c.TextSpeed, 2);
  EXPECT_EQ(c.Owner.Owner_NicknameLength, 3);

  // What the program writes itself reads back without a word.
  SIM_Config_LoadDefaults(&c);
  // Two values with a form of their own in the file: UiScale is auto by default, and 5 is the
  // speed read from the name Max.
  c.UiScale = 150;
  c.FastForwardSpeed = 5;
  SIM_Config_SaveConfigFile(&c);
  CaptureStderr();
  ASSERT_EQ(SIM_Config_LoadConfigFile(&c), 1);
  EXPECT_EQ(CapturedStderr(), "");
  // WriteDefaultConfig writes to the current folder and only when no file is there, so the saved
  // file goes first and the folder is changed around the call. It is changed back before the next
  // ASSERT can end the test.
  fs::remove(path);
  const fs::path cwd = fs::current_path();
  fs::current_path(dir);
  WriteDefaultConfig();
  fs::current_path(cwd);
  CaptureStderr();
  ASSERT_EQ(SIM_Config_LoadConfigFile(&c), 1);
  EXPECT_EQ(CapturedStderr(), "");
}

TEST_F(SimConfig, MissingFileKeepsDefaultsUnderOverrides) {
  setenv("QZPORT_RENDERER", "gpu", 1);
  SIM_Config c;
  SIM_Config_LoadDefaults(&c);
  // The result is 0 for a missing file, yet the overrides are applied: code 2 for gpu comes from
  // the environment alone. Loading does not create the file either.
  EXPECT_EQ(SIM_Config_LoadConfigFile(&c), 0);
  EXPECT_EQ(c.Renderer, 2);
  EXPECT_EQ(c.TextureSmoothing, 2);
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(SimConfig, MacAddressAppendedOnceAndKept) {
  SIM_Config a, b;
  // Four digits are too few for an address, so the load settles on a whole one and appends it in a
  // second [General] block. The short line stays in the file.
  ASSERT_EQ(Load("[General]\nMacAddr=0251\n", &a), 1);
  EXPECT_EQ(a.MacAddr[0], 0x02);
  EXPECT_EQ(a.MacAddr[1], 0x51);
  EXPECT_EQ(a.MacAddr[2], 0x5A);
  const std::string once = "[General]\nMacAddr=0251\n\n[General]\nMacAddr=" + MacText(a.MacAddr) + "\n";
  EXPECT_EQ(ReadFile(path), once);

  // The defaults draw another address for b, so a match has to come from the file, where the
  // appended line wins as the last one. With a whole address found, nothing is appended again.
  SIM_Config_LoadDefaults(&b);
  ASSERT_EQ(SIM_Config_LoadConfigFile(&b), 1);
  EXPECT_EQ(MacText(b.MacAddr), MacText(a.MacAddr));
  EXPECT_EQ(ReadFile(path), once);
}

TEST_F(SimConfig, DefaultsDrawDifferentAddresses) {
  // Two roots set up within the same second must not share an address.
  SIM_Config a, b;
  SIM_Config_LoadDefaults(&a);
  SIM_Config_LoadDefaults(&b);
  EXPECT_NE(MacText(a.MacAddr), MacText(b.MacAddr));
}

// Every written field with a value other than its default.
#define WRITTEN_FIELDS(X)                                                                         \
  X(WindowWidth, 1280u) X(WindowHeight, 800u) X(FullScreen, 1) X(IntegerScale, 1)                \
  X(MasterVolume, 99) X(ScreenLayout, 2u) X(SwapScreens, 1u) X(VsyncInterval, 2)                  \
  X(FrameRateRestore, 1) X(ShowInputPanel, 0) X(ShowMetrics, 0) X(ShowMenuBar, 0)                 \
  X(MetricsRefresh, 2) X(GraphPeriod, 3) X(FullscreenMenuBar, 1) X(UiScale, 150) X(Renderer, 2)   \
  X(Sound, 0) X(Resolution, 6) X(Antialiasing, 4) X(Dot, 1) X(Line, 1) X(Edge, 1)                 \
  X(SoundQuality, 0) X(MusicNormalSpeed, 0) X(FrameRate, 2) X(SmoothMotion, 1)                    \
  X(TextureSmoothing, 1) X(Filter2D, 2) X(Fog, 1) X(Color, 1) X(Renderer3D, 1)                    \
  X(PerfExperiments, 10) X(Overlay, 0) X(OverlayCorner, 1) X(OverlayDetail, 1)                    \
  X(HideTouchWithController, 0) X(Haptics, 0) X(FastForwardSpeed, 5) X(TextSpeed, 3)              \
  X(FadeSpeed, 2) X(WalkSpeed, 2) X(RunSpeed, 4) X(SurfSpeed, 2) X(SaveSpeed, 4) X(BattleSpeed, 3) \
  X(AKey, 97) X(BKey, 98) X(XKey, 100) X(YKey, 101) X(UpKey, 1073741910) X(DownKey, 7)            \
  X(LeftKey, 8) X(RightKey, 11) X(LKey, 12) X(RKey, 14) X(StartKey, 15) X(SelectKey, 16)          \
  X(GUIKey, 17) X(FrameCapToggleKey, 18) X(FrameCapKey, 19) X(JoyAxisDeadzone, 1234)              \
  X(AJoyKey, -1) X(BJoyKey, 5) X(XJoyKey, 6) X(YJoyKey, 7) X(UpJoyKey, 0x20003)                   \
  X(DownJoyKey, 0x40002) X(LeftJoyKey, 0x10008) X(RightJoyKey, 0x10002) X(LJoyKey, 11)            \
  X(RJoyKey, 12) X(StartJoyKey, 13) X(SelectJoyKey, 14)

TEST_F(SimConfig, SaveThenLoadGivesBackEveryWrittenField) {
  SIM_Config a, b;
  SIM_Config_LoadDefaults(&a);
// Gives each listed field the value from the list. CHECK below goes over the same list, so one new
// entry there is both set and compared.
#define SET(f, v) a.f = v;
  WRITTEN_FIELDS(SET)
#undef SET
  a.GameSpeed = 3;
  a.FrameSkip = 7;
  const u8 mac[6] = {0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x01};
  std::memcpy(a.MacAddr, mac, 6);
  SIM_OwnerBlock &o = a.Owner;
  // The block is emptied first and later compared byte for byte, so the unused units of the
  // nickname have to come back as zeros.
  o = SIM_OwnerBlock{};
  o.Owner_FavoriteColor = 12;
  o.Owner_BirthdayMonth = 11;
  o.Owner_BirthdayDay = 30;
  const u16 nick[] = {'Q', 0xE9, 0x20AC, 'z'};
  std::memcpy(o.Owner_Nickname, nick, sizeof nick);
  o.Owner_NicknameLength = 4;
  for (int i = 0; i < 26; i++) o.Owner_Comment[i] = (u16)('a' + i);  // full: no terminator
  o.Owner_CommentLength = 26;
  o.Alarm_Hour = 23;
  o.Alarm_Minute = 59;
  o.Alarm_Second = 58;
  // 0x55 sets every second day bit, so days moved by one bit would show.
  o.Alarm_Flags = 0x55 | SIM_ALARM_ENABLED;
  o.TP_RawX1 = 0x123;
  o.TP_RawY1 = 0x456;
  o.TP_dx1 = 200;
  o.TP_dy1 = 17;
  o.TP_RawX2 = 0xABC;
  o.TP_RawY2 = 0xDEF;
  o.TP_dx2 = 33;
  o.TP_dy2 = 190;
  o.Option_Flags = 5 | SIM_OPT_ZUPLCD | SIM_OPT_PULLOUT_CARD | SIM_OPT_AUTOBOOT | SIM_OPT_TP_CALIBRATED |
                   SIM_OPT_RTC_SET;
  o.Option_Timezone = 9;
  o.Option_RTCClockAdjust = 250;
  o.Option_RTCOffset = -123456789012345LL;
  // Fifteen characters, the most the field keeps.
  std::strcpy(a.ServerIp, "192.168.100.200");

  SIM_Config_SaveConfigFile(&a);
  // A save writes to this name first and then renames it over the settings file, so nothing may be
  // left under it.
  EXPECT_FALSE(fs::exists(dir / "sim_config.ini.tmp"));
  SIM_Config_LoadDefaults(&b);
  ASSERT_EQ(SIM_Config_LoadConfigFile(&b), 1);

#define CHECK(f, v) EXPECT_EQ(b.f, a.f) << #f;
  // FastForwardSpeed comes back as 5 although the file also holds GameSpeed=3, because the fast
  // forward key wins.
  WRITTEN_FIELDS(CHECK)
#undef CHECK
  EXPECT_EQ(b.GameSpeed, 1);    // the speed model
  // The 7 set above is a fixed skip, which a file can't ask for: it is read as automatic.
  EXPECT_EQ(b.FrameSkip, 255);
  EXPECT_EQ(MacText(b.MacAddr), MacText(a.MacAddr));
  EXPECT_EQ(std::memcmp(&b.Owner, &a.Owner, sizeof a.Owner), 0);
  EXPECT_EQ(Units(b.Owner.Owner_Nickname, 10), Units(a.Owner.Owner_Nickname, 10));
  EXPECT_STREQ(b.ServerIp, a.ServerIp);
  // The file holds UTF-8: 0xE9 takes two bytes and 0x20AC three.
  EXPECT_NE(ReadFile(path).find("\nOwner_Nickname=Q\xC3\xA9\xE2\x82\xAC" "z\n"), std::string::npos);
}

// Each layout is written with the name it is read back by; the older
// default file's "Vertical" still reads as vertical; a name in another case
// or no name at all is named once, with the default used.
TEST_F(SimConfig, ScreenLayoutReadsBackAsWritten) {
  for (u32 layout : {0u, 1u, 2u}) {
    SIM_Config a, b;
    SIM_Config_LoadDefaults(&a);
    a.ScreenLayout = layout;
    SIM_Config_SaveConfigFile(&a);
    CaptureStderr();
    SIM_Config_LoadDefaults(&b);
    ASSERT_EQ(SIM_Config_LoadConfigFile(&b), 1);
    EXPECT_EQ(CapturedStderr(), "");
    EXPECT_EQ(b.ScreenLayout, layout);
  }
  // Code 0 is both vertical and the fallback, so the layout alone can't tell an accepted Vertical
  // from a refused LARGE. The last field says whether a message is due.
  const struct {
    const char *value;
    u32 layout;
    bool named;
  } kCases[] = {{"Vertical", 0, false}, {"large", 2, false},   {"Horizontal", 0, true},
                {"LARGE", 0, true},     {"sideways", 0, true}, {"", 0, true}};
  for (const auto &k : kCases) {
    SCOPED_TRACE(k.value);
    SIM_Config c;
    CaptureStderr();
    Load(std::string("[General]\nScreenLayout=") + k.value + "\n", &c);
    EXPECT_EQ(c.ScreenLayout, k.layout);
    EXPECT_EQ(CapturedStderr(), k.named ? std::string("qzport: sim_config.ini: [General] ScreenLayout=") + k.value +
                                              " is out of its range (vertical, horizontal or large): the default "
                                              "vertical is used\n"
                                        : "");
  }
}

TEST_F(SimConfig, DefaultRecordIsWrittenInKeyOrder) {
  SIM_Config c;
  SIM_Config_LoadDefaults(&c);
  c.Owner.Owner_Comment[0] = 5;  // control characters are written as '?'
  // Half of a surrogate pair, which is no character by itself. It is written as the three bytes ED
  // A0 80.
  c.Owner.Owner_Comment[1] = 0xD800;
  SIM_Config_SaveConfigFile(&c);
  // The order and spelling of the keys are part of the check, so a new or moved key changes this
  // text. AKey is 122 here, the record's own default, while the file from WriteDefaultConfig sets
  // 120.
  const std::string want =
      "[General]\nWindowHeight=0\nWindowWidth=0\nFullScreen=false\nIntegerScale=false\n"
      "MasterVolume=127\nScreenLayout=vertical\nSwapScreens=false\nVsyncInterval=1\n"
      "ShowInputPanel=true\nShowMetrics=true\nShowMenuBar=true\nFullscreenMenuBar=autohide\n"
      "MetricsRefresh=0.5\nGraphPeriod=30\nUiScale=auto\nSound=acore\nRenderer=auto\nResolution=1\n"
      "Antialiasing=off\nDot=block\nLine=wide\nEdge=vqh\nTextureSmoothing=mips\nFilter=bilinear\n"
      "Filter2D=scale2x\nFog=vqh\nColor=vqh\nRenderer3D=exact\nPerfExperiments=0\nGameSpeed=1\n"
      "TextSpeed=game\nFadeSpeed=1\nWalkSpeed=1\nRunSpeed=1\nSurfSpeed=1\nSaveSpeed=1\nBattleSpeed=1\n"
      "FastForwardSpeed=4\nSoundQuality=enhanced\nMusicNormalSpeed=on\nOverlay=on\nOverlayCorner=left\n"
      "HideTouchWithController=on\nHaptics=on\nOverlayDetail=compact\nSmoothMotion=off\nFrameRate=60\n"
      "FrameRateRestore=60\nFrameSkip=0\nMacAddr=" + MacText(c.MacAddr) + "\n"
      "\n[PAD]\nJoyAxisDeadzone=8191\nAKey=122\nBKey=120\nXKey=99\nYKey=118\nUpKey=1073741906\n"
      "DownKey=1073741905\nLeftKey=1073741904\nRightKey=1073741903\nLKey=113\nRKey=101\nStartKey=13\n"
      "SelectKey=1073742053\nGUIKey=96\nFrameCapKey=32\nFrameCapToggleKey=9\nAJoyKey=0\nBJoyKey=1\n"
      "XJoyKey=2\nYJoyKey=3\nUpJoyKey=65537\nDownJoyKey=65540\nLeftJoyKey=65544\nRightJoyKey=65538\n"
      "LJoyKey=9\nRJoyKey=10\nStartJoyKey=6\nSelectJoyKey=4\n"
      "\n[OSNVRAM]\nOwner_FavoriteColor=0\nOwner_BirthdayMonth=0\nOwner_BirthdayDay=0\n"
      "Owner_Nickname=Player\nOwner_Comment=?\xED\xA0\x80\nAlarm_Hour=0\nAlarm_Minute=0\nAlarm_Second=0\n"
      "Alarm_DaysOfWeek=0\nAlarm_Enabled=false\nTP_RawX1=0\nTP_RawY1=0\nTP_dx1=0\nTP_dy1=0\nTP_RawX2=0\n"
      "TP_RawY2=0\nTP_dx2=0\nTP_dy2=0\nOption_Language=0\nOption_ZUPLCD=0\nOption_PullOutCardFlag=0\n"
      "Option_PullOutCtrdgFlag=0\nOption_AutoBootFlag=false\nOption_FavoriteColorSet=true\n"
      "Option_TouchPanelCalibrated=true\nOption_LanguageSet=true\nOption_RTCSet=true\n"
      "Option_NicknameSet=true\nOption_Timezone=0\nOption_RTCClockAdjust=0\nOption_RTCOffset=0\n"
      "\n[LAN]\nServerIp=127.0.0.1\n\n";
  EXPECT_EQ(ReadFile(path), want);
}

TEST_F(SimConfig, WriteFailuresKeepTheOldFile) {
  SIM_Config c;
  SIM_Config_LoadDefaults(&c);
  const fs::path tmp = dir / "sim_config.ini.tmp";
  WriteFile(path, "old\n");

  // A folder in place of the temporary file makes opening it fail, before the settings file is
  // touched.
  fs::create_directory(tmp);
  CaptureStderr();
  SIM_Config_SaveConfigFile(&c);
  EXPECT_EQ(CapturedStderr(),
            std::string("qzport: sim_config.ini: cannot write (") + std::strerror(EISDIR) +
                "); the old file stays\n");
  EXPECT_EQ(ReadFile(path), "old\n");
  fs::remove(tmp);

  // /dev/full can be opened but fails with ENOSPC when written, which puts the error after a good
  // open.
  fs::create_symlink("/dev/full", tmp);
  CaptureStderr();
  SIM_Config_SaveConfigFile(&c);
  EXPECT_EQ(CapturedStderr(),
            std::string("qzport: sim_config.ini: write failed (") + std::strerror(ENOSPC) +
                "); the old file stays\n");
  EXPECT_EQ(ReadFile(path), "old\n");
  // symlink_status looks at the link itself; a plain exists would follow it to /dev/full.
  EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));

  UsePath(dir / "adir");
  // A file can't be renamed over a folder, so this failure comes at the last step, after a good
  // write.
  fs::create_directory(path);
  CaptureStderr();
  SIM_Config_SaveConfigFile(&c);
  EXPECT_EQ(CapturedStderr(),
            std::string("qzport: sim_config.ini: rename failed (") + std::strerror(EISDIR) + ")\n");

  UsePath(dir / "nosave.ini");
  // With the flag set, a save leaves no file behind even though the path could be written.
  s_SIM_configNoSave = 1;
  SIM_Config_SaveConfigFile(&c);
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(SimConfig, DefaultFileWrittenOnlyWhenMissing) {
  const fs::path cwd = fs::current_path();
  fs::current_path(dir);
  WriteDefaultConfig();
  const std::string text = ReadFile(dir / "sim_config.ini");
  // Changed back before the checks, so relative paths mean the same again for whatever follows.
  fs::current_path(cwd);

  EXPECT_EQ(text,
            "; qz-port's defaults (port/src/main_start); delete this file for them again\n"
            "[General]\nRenderer=auto\nResolution=1\nSound=acore\nFullScreen=false\nMasterVolume=127\n"
            "ScreenLayout=vertical\nSwapScreens=false\nFrameRate=60\n\n[PAD]\nAKey=120\nBKey=122\n"
            "XKey=115\nYKey=97\nUpKey=1073741906\nDownKey=1073741905\nLeftKey=1073741904\n"
            "RightKey=1073741903\nLKey=113\nRKey=119\nStartKey=13\nSelectKey=1073742053\nGUIKey=96\n"
            "FrameCapToggleKey=9\nFrameCapKey=32\n");
  // One comment line, nine lines of [General], a blank one and sixteen of [PAD].
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 27);
  EXPECT_FALSE(fs::exists(dir / "sim_config.ini.tmp"));

  SIM_Config c;
  SIM_Config_LoadDefaults(&c);
  ASSERT_EQ(SIM_Config_LoadConfigFile(&c), 1);
  EXPECT_EQ(c.AKey, 120);
  EXPECT_EQ(c.RKey, 119);
  // The same number as the 1073742053 in the file.
  EXPECT_EQ(c.SelectKey, 0x400000E5);
  // The default file sets no controller inputs, so the record's own default stays.
  EXPECT_EQ(c.XJoyKey, 2);
  EXPECT_EQ(c.ScreenLayout, 0u);
  // The default file has no address either, so the first load appends one and leaves the text
  // before it as it was.
  EXPECT_EQ(ReadFile(path), text + "\n[General]\nMacAddr=" + MacText(c.MacAddr) + "\n");

  // A file with no more than a section name still counts as present and is kept.
  WriteFile(path, "[General]\n");
  fs::current_path(dir);
  WriteDefaultConfig();
  fs::current_path(cwd);
  EXPECT_EQ(ReadFile(path), "[General]\n");
}

TEST_F(SimConfig, OwnerBlockGoesToTheSystemArea) {
  SIM_Config c;
  SIM_Config_LoadDefaults(&c);
  c.Owner.Option_RTCOffset = 0x0102030405060708LL;
  SIM_Config_SetOSNVRAMConfig(&c);
  const u8 *p = s_HW_MAIN_MEM_SYSTEM + SIM_SYS_OWNER;
  // The block is copied whole, so the offsets checked below are the layout a reader of the system
  // area gets.
  EXPECT_EQ(std::memcmp(p, &c.Owner, 128), 0);
  // The nickname Player starts at byte 6. Its ten units take 20 bytes, which puts its length, 6,
  // at byte 26.
  EXPECT_EQ(p[6], 'P');
  EXPECT_EQ(p[26], 6);
  // The five flags that are on by default are the top five bits of this byte.
  EXPECT_EQ(p[105], 0xF8);
  // The offset is stored lowest byte first, so its 0x08 comes at the start.
  EXPECT_EQ(p[112], 0x08);
  EXPECT_EQ(SIM_GetConfigPtr(), &s_SIM_config);
  // Compares pointers, not text: called without a buffer, ConfigSavePath gives back the global
  // path itself.
  EXPECT_EQ(ConfigSavePath(nullptr, 0), qzport_sim_config_path);
}

}  // namespace
