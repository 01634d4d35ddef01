// The boot milestone: the kit program starts each edition from the kit's
// folders, by both roads, runs 120 frames into the boot screens and leaves
// an erased save; a soft
// reset held early starts the game again; a continued game's field is seen
// in the window's own pictures.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "kit_font.h"
#include "launcher/launcher_core.h"
#include "m2_kit.h"
#include "romfix/letters.h"
#include "testsupport/build_files.h"
#include "testsupport/child_process.h"
#include "testsupport/host_folder.h"
#include "testsupport/kit_tests.h"
#include "testsupport/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The kit program, which the build names KIT_PROGRAM by its path from here.
const std::string &KitProgram() {
  static const std::string path = BuildFile(KIT_PROGRAM, "the kit program (qzport_kit)");
  return path;
}

// A new temporary copy of the kit's Morvane folder with its continued save;
// empty when the folder can't be made.
std::string ContinuedGame(const char *prefix) {
  std::string tmp = NewTempDir(prefix);
  if (tmp.empty()) return tmp;
  fs::copy(m2test::Kit("/game/KXCO"), tmp, fs::copy_options::recursive);
  if (!romfix::WriteFile(tmp + "/save.bin", HostReadFile(m2test::Kit("/KXCO-saved.bin").c_str()))) return "";
  return tmp;
}

struct Case {
  const char *name;
  const char *code;
  const char *title;
  bool root;          // QZPORT_ROOT with QZPORT_GAME, else QZPORT_DIR
  const char *keys;   // QZPORT_KEYS, or none
};

const Case kCases[] = {
    {"MorvaneByItsFolder", "KXCO", "Voskel Morvane 2", false, nullptr},
    {"LunvaneThroughTheLibraryRoot", "KXDO", "Voskel Lunvane 2", true, nullptr},
    {"MorvaneSoftResetOnTheFirstBoot", "KXCO", "Voskel Morvane 2", false,
     "l*f10@f20#0,r*f10@f20#0,start*f10@f20#0,select*f10@f20#0"},
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class Boot : public testing::TestWithParam<Case> {};

TEST_P(Boot, RunsTheFramesAndLeavesAnErasedSave) {
  const Case &c = GetParam();
  std::string tmp = NewTempDir("qzm2boot");
  ASSERT_FALSE(tmp.empty());
  std::vector<std::string> env = {"QZPORT_EXIT_FRAME=120", "QZPORT_OVL_LOG=1"};
  const std::string game = qztest::CopyKitGame(m2test::Kit(""), c.code, c.title, c.root, tmp, &env);
  if (c.keys) env.push_back(std::string("QZPORT_KEYS=") + c.keys);
  ChildResult r = RunProgram(KitProgram(), env, tmp);
  const std::string &out = r.out;
  EXPECT_EQ(r.Code(), 0) << out;
  EXPECT_NE(out.find(std::string("assets: ") + c.code + ": " + std::to_string(qztest::KitTableRows(m2test::Kit("/") + c.code + ".map")) + " tables"),
            std::string::npos) << out;
  EXPECT_NE(out.find(std::string("qzport: game: ") + c.title), std::string::npos) << out;
  size_t ov12 = out.find("load ov012"), ov27 = out.find("load ov027");
  ASSERT_NE(ov12, std::string::npos) << out;
  ASSERT_NE(ov27, std::string::npos) << out;
  EXPECT_LT(ov12, ov27);
  // The boot screens (overlay 162) are still up at frame 120.
  EXPECT_NE(out.find("qzport: state: frame=120 ovl=12,27,162\n"), std::string::npos) << out;
  // The personal data's two archives, the sound archive and the species
  // names' message archive stay open for the whole run.
  EXPECT_NE(out.find("openfiles: now 4 peak"), std::string::npos) << out;
  EXPECT_EQ(out.find("can't read the sound archive"), std::string::npos) << out;
  EXPECT_NE(out.find("qzport: exit-frame 120\n"), std::string::npos) << out;
  if (c.keys) {
    EXPECT_NE(out.find("qzport: the game reset the system (from QJL_HIDDoSoftRes): starting again"),
              std::string::npos) << out;
    // Each start loads the field's overlays, loads them again when the
    // network's boot has looked at the online device, and puts them back
    // twice after the online overlays were in for the fresh friend list (the
    // game data's and the save block's): two starts, eight loads.
    EXPECT_EQ(qztest::CountOf(out, "] load ov012"), 8u) << out;
    EXPECT_EQ(qztest::CountOf(out, "] unload ov011"), 6u) << out;
  } else {
    EXPECT_EQ(out.find("reset the system"), std::string::npos) << out;
  }
  romfix::Bytes save = HostReadFile((game + "/save.bin").c_str());
  ASSERT_EQ(save.size(), 524288u);
  size_t erased = 0;
  for (uint8_t b : save) erased += b == 0xFF;
  EXPECT_EQ(erased, save.size());
  std::error_code ec;
  fs::remove_all(tmp, ec);
}

INSTANTIATE_TEST_SUITE_P(Kit, Boot, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &i) { return std::string(i.param.name); });

} // namespace

namespace {

// A saved game boots and loading writes nothing: the kit's saved new game,
// and the same file with a block broken in its first copy (the second
// copy's block is taken; only the next save mends the first).
TEST(BootWithASave, LoadingLeavesTheFileAsItWas) {
  for (bool broken : {false, true}) {
    std::string tmp = NewTempDir("qzm2save");
    ASSERT_FALSE(tmp.empty());
    fs::copy(m2test::Kit("/game/KXCO"), tmp, fs::copy_options::recursive);
    romfix::Bytes save = HostReadFile(m2test::Kit("/KXCO-saved.bin").c_str());
    ASSERT_EQ(save.size(), 524288u);
    if (broken) save[0x1FF00 + 3] ^= 0x5A;  // the event work block's data, copy 1
    ASSERT_TRUE(romfix::WriteFile(tmp + "/save.bin", save));
    ChildResult r = RunProgram(KitProgram(), {"QZPORT_EXIT_FRAME=60", "QZPORT_DIR=" + tmp}, tmp);
    EXPECT_EQ(r.Code(), 0) << r.out;
    EXPECT_NE(r.out.find("qzport: exit-frame 60\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("save error"), std::string::npos) << r.out;
    EXPECT_TRUE(HostReadFile((tmp + "/save.bin").c_str()) == save) << (broken ? "broken" : "whole");
    std::error_code ec;
    fs::remove_all(tmp, ec);
  }
}

// The start-up loop at boot: the boot screens (some 340 frames), the intro
// demo twice and the title; Start on the title opens the start menu in its
// place; with the menus skipped and a usable save, the continue screen and
// then the game's field; with a broken save, the skip's "no save" line and
// the loop.
TEST(BootStartUp, TheLoopAndTheSkipToTheContinueScreen) {
  struct Run {
    const char *what;
    bool skip, save, broken;
  } runs[] = {{"the loop", false, false, false}, {"the skip", true, true, false}, {"a broken save", true, true, true}};
  // Start pressed once the title is up; its cry and fade-out take some 30
  // frames before the start menu replaces it.
  constexpr int kStartFrame = 470;
  for (const Run &c : runs) {
    SCOPED_TRACE(c.what);
    std::string tmp = NewTempDir("qzm2start");
    ASSERT_FALSE(tmp.empty());
    fs::copy(m2test::Kit("/game/KXCO"), tmp, fs::copy_options::recursive);
    if (c.save) {
      romfix::Bytes save = HostReadFile(m2test::Kit("/KXCO-saved.bin").c_str());
      if (c.broken)
        for (size_t i = 0; i < save.size(); i += 7) save[i] ^= 0x5A;
      ASSERT_TRUE(romfix::WriteFile(tmp + "/save.bin", save));
    }
    const bool continues = c.skip && !c.broken;
    // A continued game shows the season banner (about 210 frames) before its
    // field comes up.
    std::vector<std::string> env = {continues ? "QZPORT_EXIT_FRAME=300" : "QZPORT_EXIT_FRAME=600", "QZPORT_OVL_LOG=1",
                                    "QZPORT_DIR=" + tmp};
    if (c.skip) env.push_back("QZPORT_SKIPMENU=1");
    else env.push_back("QZPORT_KEYS=start*f4@f" + std::to_string(kStartFrame) + "#0");
    ChildResult r = RunProgram(KitProgram(), env, tmp);
    const std::string &out = r.out;
    EXPECT_EQ(r.Code(), 0) << out;
    EXPECT_EQ(out.find("qzport: skipmenu: CONTINUE at V-blank") != std::string::npos, continues) << out;
    if (c.broken) {
      EXPECT_NE(out.find("skipmenu: no save to continue"), std::string::npos) << out;
    }
    // Overlay 162 serves the continue screen, the boot screens, the title
    // and the start menu; 264 the intro demo. Each load with its frame.
    std::vector<std::string> loads;
    std::vector<int> frames;
    for (size_t at = out.find("] load ov"); at != std::string::npos; at = out.find("] load ov", at + 1)) {
      const std::string id = out.substr(at + 7, 5);
      if (id != "ov162" && id != "ov264") continue;
      loads.push_back(id);
      const size_t f = out.rfind("[f", at);
      frames.push_back(f == std::string::npos ? -1 : std::atoi(out.c_str() + f + 2));
    }
    if (continues) {
      // The continue screen leads into the game: its field comes up and the
      // loop does not come round again.
      EXPECT_EQ(loads, std::vector<std::string>{"ov162"}) << out;
      EXPECT_NE(out.find("qzport: field: up at V-blank"), std::string::npos) << out;
      std::error_code ec;
      fs::remove_all(tmp, ec);
      continue;
    }
    // Boot screens, demo, demo, title, and the start menu only after Start:
    // the title's time-out is far past the run's end.
    std::vector<std::string> expect = {"ov162", "ov264", "ov264", "ov162", "ov162"};
    if (c.broken) {
      expect.pop_back();
      EXPECT_EQ(loads, expect) << out;
      std::error_code ec;
      fs::remove_all(tmp, ec);
      continue;
    }
    EXPECT_EQ(loads, expect) << out;
    ASSERT_EQ(frames.size(), expect.size()) << out;
    EXPECT_GT(frames[1], 300) << "the boot screens run their whole course";
    EXPECT_LT(frames[3], kStartFrame) << "the title is up before Start";
    EXPECT_GT(frames[4], kStartFrame) << "the start menu follows Start";
    std::error_code ec;
    fs::remove_all(tmp, ec);
  }
}

} // namespace

namespace {

// A saved game continued with the menus skipped enters the overworld: the
// game system's field overlays load, the field comes up, and the save is
// left as it was; both editions, the second through the library root.
TEST(BootIntoTheField, AContinuedGameBringsItsFieldUp) {
  struct Run {
    const char *code, *title;
    bool root;
  } runs[] = {{"KXCO", "Voskel Morvane 2", false}, {"KXDO", "Voskel Lunvane 2", true}};
  for (const Run &c : runs) {
    SCOPED_TRACE(c.code);
    std::string tmp = NewTempDir("qzm2field");
    ASSERT_FALSE(tmp.empty());
    std::vector<std::string> env = {"QZPORT_EXIT_FRAME=300", "QZPORT_OVL_LOG=1", "QZPORT_SKIPMENU=1"};
    const std::string game = qztest::CopyKitGame(m2test::Kit(""), c.code, c.title, c.root, tmp, &env);
    romfix::Bytes save = HostReadFile((m2test::Kit("/") + c.code + "-saved.bin").c_str());
    ASSERT_EQ(save.size(), 524288u);
    ASSERT_TRUE(romfix::WriteFile(game + "/save.bin", save));
    ChildResult r = RunProgram(KitProgram(), env, tmp);
    const std::string &out = r.out;
    EXPECT_EQ(r.Code(), 0) << out;
    EXPECT_NE(out.find("qzport: skipmenu: CONTINUE at V-blank"), std::string::npos) << out;
    size_t ov36 = out.find("load ov036"), ov33 = out.find("load ov033");
    ASSERT_NE(ov36, std::string::npos) << out;
    ASSERT_NE(ov33, std::string::npos) << out;
    EXPECT_LT(ov36, ov33) << "the field process before the field's own overlay";
    EXPECT_NE(out.find("qzport: field: up at V-blank"), std::string::npos) << out;
    const size_t state = out.find("qzport: state: frame=300 ovl=");
    ASSERT_NE(state, std::string::npos) << out;
    const std::string line = out.substr(state, out.find('\n', state) - state);
    EXPECT_NE(line.find(",33,"), std::string::npos) << line;
    EXPECT_NE(line.find(",36"), std::string::npos) << line;
    EXPECT_EQ(out.find("communication-error screen"), std::string::npos) << out;
    EXPECT_TRUE(HostReadFile((game + "/save.bin").c_str()) == save) << "the save is left as it was";
    std::error_code ec;
    fs::remove_all(tmp, ec);
  }
}

// The pilot driving the kit's Morvane from a continued save through the
// field: a walk planned on the map adapter's fill ends at its tile; an
// unknown token ends the run with 2, a tile behind the zone's wall with 1,
// each with the pilot's one line.
TEST(BootPilot, WalksTheKitsZoneAndEndsBadRunsWithTheirStatus) {
  struct Run {
    const char *script;
    int code;
    const char *line;
  } runs[] = {
      {"G:4,6", 0, "pilot: G:4,6 done at 4,6 zone 0"},
      {"Zq", 2, "pilot: unknown token Zq"},
      {"G:6,4", 1, "pilot: stuck: no path"},
  };
  const romfix::Bytes save = HostReadFile(m2test::Kit("/KXCO-saved.bin").c_str());
  ASSERT_EQ(save.size(), 524288u);
  for (const Run &c : runs) {
    SCOPED_TRACE(c.script);
    std::string tmp = NewTempDir("qzm2pilot");
    ASSERT_FALSE(tmp.empty());
    fs::copy(m2test::Kit("/game/KXCO"), tmp, fs::copy_options::recursive);
    ASSERT_TRUE(romfix::WriteFile(tmp + "/save.bin", save));
    ChildResult r = RunProgram(KitProgram(),
                               {"QZPORT_DIR=" + tmp, "QZPORT_SKIPMENU=1", "QZPORT_PILOT_TIMEOUT=900",
                                std::string("QZPORT_PILOT=") + c.script},
                               tmp);
    EXPECT_EQ(r.Code(), c.code) << r.out;
    EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
    std::error_code ec;
    fs::remove_all(tmp, ec);
  }
}

} // namespace

namespace {

// The window's own pictures of a continued kit game: the season banner's
// backdrop, then the field's textured ground, the brick wall two tiles east
// of the player's start (0, 0) and the player; three presses of Right walk
// one tile (the wall stops the rest), so the wall comes a tile nearer the
// player and the map's west edge a tile further from him. The pictures
// either side of the walk are taken at frames, not seconds: a slow run
// reaches the walk after the last timed one.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  bool Load(const std::string &path) {
    int n = 0;
    uint8_t *p = stbi_load(path.c_str(), &width, &height, &n, 3);
    if (!p) return false;
    rgb.assign(p, p + (size_t)width * height * 3);
    stbi_image_free(p);
    return true;
  }
};

// What a picture shows left of the side panel: pixel counts and the spans
// of the grass, the bricks and the player's red clothes.
struct Scene {
  size_t grass = 0, brick = 0, player = 0, backdrop = 0;
  int grassLeft = 1 << 30, brickLeft = 1 << 30, playerLeft = 1 << 30, playerRight = -1;
  double PlayerX() const { return (playerLeft + playerRight) / 2.0; }
};

Scene Look(const Picture &p) {
  Scene s;
  for (int y = 0; y < p.height; y++)
    for (int x = 0; x < p.width / 2; x++) {
      const uint8_t *c = &p.rgb[((size_t)y * p.width + x) * 3];
      const int r = c[0], g = c[1], b = c[2];
      if (g > r + 40 && g > b + 40) {
        s.grass++;
        s.grassLeft = std::min(s.grassLeft, x);
      } else if (r > 110 && r < 170 && g > 40 && g < 90 && b < 60) {
        s.brick++;
        s.brickLeft = std::min(s.brickLeft, x);
      } else if (r > 160 && g < 50 && b < 50) {
        s.player++;
        s.playerLeft = std::min(s.playerLeft, x);
        s.playerRight = std::max(s.playerRight, x);
      } else if (r >> 3 == 10 && g >> 3 == 0 && b >> 3 == 9) {
        s.backdrop++;  // spring's banner backdrop, 0x240A
      }
    }
  return s;
}

TEST(BootIntoTheField, TheWindowShowsTheBannerThenTheFieldAndThePlayerWalking) {
  std::string tmp = NewTempDir("qzm2shots");
  ASSERT_FALSE(tmp.empty());
  fs::copy(m2test::Kit("/game/KXCO"), tmp, fs::copy_options::recursive);
  ASSERT_TRUE(romfix::WriteFile(tmp + "/save.bin", HostReadFile(m2test::Kit("/KXCO-saved.bin").c_str())));
  const std::string shots = tmp + "/shots";
  fs::create_directories(shots);
  // A picture a second to catch the banner early in the run;
  // the walk's pictures are taken at their frames.
  constexpr int kSeconds = 50;
  std::string times;
  for (int t = 1; t <= kSeconds; t++) times += "," + std::to_string(t);
  ChildResult r = RunProgram(KitProgram(),
                             {"QZPORT_DIR=" + tmp, "QZPORT_SKIPMENU=1", "QZPORT_EXIT_FRAME=800",
                              "QZPORT_KEYS=right*f6@f480,right*f6@f540,right*f6@f600", "QZPORT_SHOTS=" + shots + times,
                              "QZPORT_CFGSCRIPT=f470:shot=before;f790:shot=after"},
                             tmp);
  ASSERT_EQ(r.Code(), 0) << r.out;
  std::vector<Scene> seen;
  for (int t = 1; t <= kSeconds; t++) {
    char name[16];
    std::snprintf(name, sizeof name, "/s%03d.png", t);
    Picture p;
    if (p.Load(shots + name)) seen.push_back(Look(p));
  }
  ASSERT_GE(seen.size(), 4u) << r.out;
  bool banner = false;
  for (const Scene &s : seen) banner |= s.backdrop > 20000;
  EXPECT_TRUE(banner) << "the banner's season backdrop fills the upper screen";
  // The field just before the walk and just before the exit.
  auto whole = [](const Scene &s) { return s.grass > 5000 && s.brick > 2000 && s.player > 200; };
  Picture beforeShot, afterShot;
  ASSERT_TRUE(beforeShot.Load(shots + "/before.png")) << r.out;
  ASSERT_TRUE(afterShot.Load(shots + "/after.png")) << r.out;
  const Scene before = Look(beforeShot), after = Look(afterShot);
  ASSERT_TRUE(whole(before)) << "the field shows its ground, a wall and the player before the walk";
  ASSERT_TRUE(whole(after));
  EXPECT_LT(before.playerRight, before.brickLeft) << "the wall stands east of the player";
  const double wallGap = before.brickLeft - before.PlayerX(), wallGapAfter = after.brickLeft - after.PlayerX();
  const double edgeGap = before.PlayerX() - before.grassLeft, edgeGapAfter = after.PlayerX() - after.grassLeft;
  EXPECT_LT(wallGapAfter, wallGap - 20) << "the player walked toward the wall";
  EXPECT_GT(wallGapAfter, 0) << "and stopped before it";
  EXPECT_GT(edgeGapAfter, edgeGap + 20) << "away from the map's west edge";
  // The lower screen (the window's lower half, left of the side panel)
  // shows the no-hub panel's picture: its field and bands, two colours
  // that each cover a good part of it.
  std::map<uint32_t, size_t> colours;
  for (int y = beforeShot.height / 2 + 20; y < beforeShot.height; y++)
    for (int x = 0; x < beforeShot.width / 2; x++) {
      const uint8_t *c = &beforeShot.rgb[((size_t)y * beforeShot.width + x) * 3];
      colours[(uint32_t)c[0] << 16 | c[1] << 8 | c[2]]++;
    }
  size_t large = 0;
  for (const auto &[rgb, n] : colours) large += n > 4000;
  EXPECT_GE(large, 2u) << "the lower screen is more than one colour";
  std::error_code ec;
  fs::remove_all(tmp, ec);
}

} // namespace

namespace {

// The pilot plays the kit's Morvane end to end from a continued save: it
// walks to the talker the map adapter lists, talks (the talker's script
// sets its work value, which the story log reports), and takes the warp to
// zone 3; a script with an unknown token ends with 2 and one whose step is
// a wall with 1, each with the pilot's line, after the talk; the trainer
// sees him and they fight. One run a case: each is a whole game.
struct EndToEnd {
  const char *name, *script;
  int code;
  std::vector<const char *> lines;  // in this order
};

void PrintTo(const EndToEnd &c, std::ostream *os) { *os << c.name; }

const EndToEnd kEndToEnd[] = {
    {"TalksAndTakesTheWarp",
     "G:npc:1 G:warp:3 Wf:300",
     0,
     {"pilot: G: at 2,5, facing the target (dir 3)", "pilot: G: A facing 3 at 2,5", "story: work 0x4036 0 -> 1",
      "pilot: G:npc:1 done at 2,5 zone 0", "pilot: G: at 3,17, into the warp (dir 3)",
      "pilot: G:warp:3 done at 1,2 zone 3", "pilot: Wf:300 done", "pilot: script done"}},
    {"AnUnknownTokenEndsWithTwo", "G:npc:1 Zq", 2, {"story: work 0x4036 0 -> 1", "pilot: unknown token Zq"}},
    {"AWallEndsWithOne", "G:npc:1 G:6,4", 1, {"story: work 0x4036 0 -> 1", "pilot: stuck: no path"}},
    // The boulder has no script: the way to it is there, the talk starts nothing.
    {"ATalkThatStartsNothingEndsWithOne", "G:npc:3", 1,
     {"pilot: no event started: A facing 3 at 7,8", "pilot: no event started at V-blank"}},
    // Trainer 10 at 20,1 looks north: the step onto 20,0 puts the player in
    // his sight, his script starts the battle, and the pilot's A presses in
    // it (Wb) take Fight and the first move, 280, until both his creatures
    // fall. Then the field again, his flag (1530) set, and the money, 0
    // before, is his prize: at least 96 (0x403a 1) and not 97 (0x403b 0).
    {"WalksIntoTheTrainersSightWinsAndIsPaid",
     "X:vren:1:20:0:280 X:money:0 G:20,0 Wb Wf:30",
     0,
     {"cheat: vren 1 level 20 added, party 1 (move 1 set)", "cheat: money set to 0",
      "pilot: G:20,0 done at 20,0 zone 0", "pilot: event on", "story: flag 0x05fa 0 -> 1",
      "story: work 0x403a 0 -> 1", "story: work 0x403b 1 -> 0", "pilot: event off", "pilot: Wb done",
      "pilot: script done", "pos: KAV Z zone 0 20,0"}},
    // From his side, out of his sight, talking to him runs his own script
    // (3010): the same battle, flag and prize.
    {"TalksToTheTrainerAndWins",
     "X:vren:1:20:0:280 X:money:0 G:21,2 G:npc:2 Wf:30",
     0,
     {"pilot: G: A facing 2 at 21,1", "story: flag 0x05fa 0 -> 1", "story: work 0x403a 0 -> 1",
      "pilot: G:npc:2 done at 21,1 zone 0", "pilot: script done"}},
};

class BootPilotEndToEnd : public testing::TestWithParam<EndToEnd> {};

// What the kit lacks shows in the log: a read of an archive or member the
// running game asks for and the kit doesn't carry, or an assertion (the
// engine's or the host's).
void ExpectTheKitCarriesWhatItReads(const std::string &out) {
  for (const char *line : {"can't be opened", "not below the member count", "assertion failed", "ASSERTION FAILED"})
    EXPECT_EQ(out.find(line), std::string::npos) << line << "\n" << out;
}

TEST_P(BootPilotEndToEnd, TalksToTheTalkerAndTakesTheWarp) {
  const EndToEnd &c = GetParam();
  const romfix::Bytes save = HostReadFile(m2test::Kit("/KXCO-saved.bin").c_str());
  ASSERT_EQ(save.size(), 524288u);
  std::string tmp = NewTempDir("qzm2e2e");
  ASSERT_FALSE(tmp.empty());
  fs::copy(m2test::Kit("/game/KXCO"), tmp, fs::copy_options::recursive);
  ASSERT_TRUE(romfix::WriteFile(tmp + "/save.bin", save));
  // Unpaced, and three frames in four not drawn: the run is some 700 frames.
  ChildResult r = RunProgram(KitProgram(),
                             {"QZPORT_DIR=" + tmp, "QZPORT_SKIPMENU=1", "QZPORT_PILOT_TIMEOUT=1500",
                              "QZPORT_STORYLOG=1", "QZPORT_FRAMERATE=unlimited", "QZPORT_FRAMESKIP=4",
                              std::string("QZPORT_PILOT=") + c.script},
                             tmp);
  EXPECT_EQ(r.Code(), c.code) << r.out;
  size_t at = 0;
  for (const char *line : c.lines) {
    const size_t found = r.out.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n" << r.out;
    at = found;
  }
  ExpectTheKitCarriesWhatItReads(r.out);
  std::error_code ec;
  fs::remove_all(tmp, ec);
}

INSTANTIATE_TEST_SUITE_P(Kit, BootPilotEndToEnd, testing::ValuesIn(kEndToEnd),
                         [](const testing::TestParamInfo<EndToEnd> &i) { return std::string(i.param.name); });

// The save through the field menu: the pilot walks to 4,6, opens the menu,
// takes SAVE and answers yes; the report waits for the saving pose to hold
// its frame, writes the file, shows its closing message and gives the field
// back. The file has changed, and the game continued from it starts on the
// saved tile.
TEST(BootFieldSave, TheMenusSaveFinishesAndARestartContinuesOnTheSavedTile) {
  const romfix::Bytes save = HostReadFile(m2test::Kit("/KXCO-saved.bin").c_str());
  const std::string tmp = ContinuedGame("qzm2save");
  ASSERT_FALSE(tmp.empty());
  const std::vector<std::string> env = {"QZPORT_DIR=" + tmp, "QZPORT_SKIPMENU=1", "QZPORT_PILOT_TIMEOUT=1500",
                                        "QZPORT_FRAMERATE=unlimited", "QZPORT_FRAMESKIP=4"};
  std::vector<std::string> first = env;
  first.push_back("QZPORT_PILOT=G:4,6 S Wf:30");
  ChildResult r = RunProgram(KitProgram(), first, tmp);
  ASSERT_EQ(r.Code(), 0) << r.out;
  size_t at = 0;
  for (const char *line : {"pilot: G:4,6 done at 4,6 zone 0", "pilot: S: SAVE chosen", "qzport: field application 4 (save)",
                           "qzport: save step 8", "qzport: save step 9", "qzport: save step 10", "qzport: save step 11",
                           "qzport: save end", "pilot: S: done", "pos: KAV Z zone 0 4,6"}) {
    const size_t found = r.out.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n" << r.out;
    at = found;
  }
  ExpectTheKitCarriesWhatItReads(r.out);
  EXPECT_NE(HostReadFile((tmp + "/save.bin").c_str()), save) << "the save is written";
  std::vector<std::string> second = env;
  second.push_back("QZPORT_PILOT=Wf:30");
  r = RunProgram(KitProgram(), second, tmp);
  EXPECT_EQ(r.Code(), 0) << r.out;
  EXPECT_NE(r.out.find("pos: KAV Z zone 0 4,6"), std::string::npos) << r.out;
  std::error_code ec;
  fs::remove_all(tmp, ec);
}

// What the program says of a folder it can't play, and of the pictures it
// is asked for: an empty game folder names what it lacks, once; a picture
// folder that doesn't exist yet is made, and each picture is compressed and
// named with its whole path.
size_t Count(const std::string &text, const std::string &line) {
  size_t n = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) n++;
  return n;
}

TEST(BootMessages, AnEmptyFolderSaysWhatItLacksOnce) {
  std::string tmp = NewTempDir("qzm2empty");
  ASSERT_FALSE(tmp.empty());
  ChildResult r = RunProgram(KitProgram(), {"QZPORT_DIR=" + tmp}, tmp);
  EXPECT_EQ(r.Code(), 1) << r.out;
  EXPECT_EQ(Count(r.out, "qzport: no game in " + tmp +
                             ": the folder holds no ROM (.vhx) and no extracted files (header.bin)"),
            1u)
      << r.out;
  EXPECT_EQ(r.out.find("no game engine"), std::string::npos) << r.out;
  std::error_code ec;
  fs::remove_all(tmp, ec);
}

TEST(BootMessages, PicturesGoIntoAFolderMadeForThemCompressed) {
  const std::string tmp = ContinuedGame("qzm2pics");
  ASSERT_FALSE(tmp.empty());
  const std::string shots = tmp + "/not/yet";
  ChildResult r = RunProgram(KitProgram(),
                             {"QZPORT_DIR=" + tmp, "QZPORT_SKIPMENU=1", "QZPORT_EXIT_FRAME=300",
                              "QZPORT_FRAMERATE=unlimited", "QZPORT_SHOTS=" + shots,
                              "QZPORT_CFGSCRIPT=f250:shot=field,oops"},
                             tmp);
  ASSERT_EQ(r.Code(), 0) << r.out;
  EXPECT_NE(r.out.find("qzport: shot " + fs::canonical(shots).string() + "/field.png\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("cfgscript: 'oops' is not key=value (ignored)"), std::string::npos) << r.out;
  Picture p;
  ASSERT_TRUE(p.Load(shots + "/field.png"));
  const uintmax_t size = fs::file_size(shots + "/field.png");
  EXPECT_LT(size, (uintmax_t)p.width * p.height) << "a quarter of the raw pixels at most";
  std::error_code ec;
  fs::remove_all(tmp, ec);
}

// The kit program knows its kits' images as the supported dumps: an empty
// library imports the kit's Morvane named by QZPORT_ROM and plays it.
TEST(BootMessages, TheKitProgramImportsItsKitsImage) {
  const std::string root = NewTempDir("qzm2import");
  ASSERT_FALSE(root.empty());
  ChildResult r = RunProgram(KitProgram(),
                             {"QZPORT_ROOT=" + root, "QZPORT_ROM=" + m2test::Kit("/KXCO.vhx"), "QZPORT_GAME=KXCO",
                              "QZPORT_EXIT_FRAME=200", "QZPORT_FRAMERATE=unlimited"},
                             root);
  EXPECT_EQ(r.Code(), 0) << r.out;
  EXPECT_NE(r.out.find("qzport: launcher: imported Voskel Morvane 2 into " + root + "/Voskel Morvane 2"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("without the digests"), std::string::npos) << r.out;
  std::error_code ec;
  fs::remove_all(root, ec);
}

// Game > Games... from a game started by its folder: with a library root
// it opens the launcher on that library, whose two kit games it lists;
// without one the request is refused with the reason and the game goes on.
TEST(BootGamesFromAFolder, TheLauncherOpensOnTheUsersLibraryOrSaysThereIsNone) {
  const std::string tmp = ContinuedGame("qzm2lib");
  ASSERT_FALSE(tmp.empty());
  const std::string root = NewTempDir("qzm2libroot");
  ASSERT_FALSE(root.empty());
  fs::copy(m2test::Kit("/root"), root, fs::copy_options::recursive);
  ChildResult r = RunProgram(KitProgram(),
                             {"QZPORT_DIR=" + tmp, "QZPORT_ROOT=" + root, "QZPORT_SKIPMENU=1",
                              "QZPORT_FRAMERATE=unlimited", "QZPORT_CFGSCRIPT=f200:games=1",
                              "QZPORT_LAUNCHER_TEST=wait=1;quit"},
                             tmp);
  EXPECT_EQ(r.Code(), 0) << r.out;
  EXPECT_NE(r.out.find("qzport: games: the launcher after the reset"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("qzport: launcher: up (1), 2 games"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("can't enter the root"), std::string::npos) << r.out;
  // No QZPORT_ROOT, and no run folder beside the kit program.
  r = RunProgram(KitProgram(),
                 {"QZPORT_DIR=" + tmp, "QZPORT_SKIPMENU=1", "QZPORT_FRAMERATE=unlimited",
                  "QZPORT_CFGSCRIPT=f200:games=1", "QZPORT_EXIT_FRAME=400"},
                 tmp);
  if (fs::is_directory(fs::path(KitProgram()).parent_path() / "run")) GTEST_SKIP() << "a run folder lies beside the program";
  EXPECT_EQ(r.Code(), 0) << r.out;
  EXPECT_NE(r.out.find("qzport: games: This game was started from its folder (QZPORT_DIR) and there is no library"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("qzport: launcher: up"), std::string::npos) << r.out;
  std::error_code ec;
  fs::remove_all(tmp, ec);
  fs::remove_all(root, ec);
}

// Each button of the field menu opens its application. The continued game
// has the radar and the index (their story flags), so the menu shows all
// six buttons, two to a row; X opens it, the first arrow only shows the
// cursor, up, up and left take it to the first button, the moves to the
// button, A presses it. The log names the application the field starts.
struct MenuButton {
  const char *name, *moves, *line;
};

void PrintTo(const MenuButton &c, std::ostream *os) { *os << c.name; }

const MenuButton kMenuButtons[] = {
    {"PartyList", "", "qzport: field application 0 (party list)"},
    {"Index", "KR:1 Kr:12", "qzport: field application 1 (index)"},
    {"Bag", "KD:1 Kr:12", "qzport: field application 2 (bag)"},
    {"TrainerCard", "KD:1 Kr:12 KR:1 Kr:12", "qzport: field application 3 (trainer card)"},
    {"Save", "KD:1 Kr:12 KD:1 Kr:12", "qzport: field application 4 (save)"},
    {"Options", "KD:1 Kr:12 KD:1 Kr:12 KR:1 Kr:12", "qzport: field application 5 (options)"},
};

// X opens the menu, R held as a wait; the cursor to the first button, the
// moves, A, and R held while the application opens.
std::string PressMenuButton(const char *moves) {
  return std::string("Kx:1 Kr:80 KU:1 Kr:12 KU:1 Kr:12 KL:1 Kr:12 ") + moves + " Ka:1 Kr:240";
}

class BootFieldMenu : public testing::TestWithParam<MenuButton> {};

TEST_P(BootFieldMenu, EachButtonOpensItsApplication) {
  const MenuButton &c = GetParam();
  const std::string tmp = ContinuedGame("qzm2menu");
  ASSERT_FALSE(tmp.empty());
  // R (a shoulder key neither the menu nor the applications use) is held
  // for the waits: a plain wait would answer the menu's event with B. The
  // talker's gifts first: the index's and the radar's flags show all six.
  const std::string script = "G:npc:1 Wf:30 " + PressMenuButton(c.moves);
  ChildResult r = RunProgram(KitProgram(),
                             {"QZPORT_DIR=" + tmp, "QZPORT_SKIPMENU=1", "QZPORT_PILOT_TIMEOUT=1500",
                              "QZPORT_FRAMERATE=unlimited", "QZPORT_FRAMESKIP=4", "QZPORT_PILOT=" + script},
                             tmp);
  EXPECT_EQ(r.Code(), 0) << r.out;
  EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("qzport: field application", r.out.find("qzport: field application") + 1), std::string::npos)
      << "one application opens\n" << r.out;
  ExpectTheKitCarriesWhatItReads(r.out);
  std::error_code ec;
  fs::remove_all(tmp, ec);
}

INSTANTIATE_TEST_SUITE_P(Kit, BootFieldMenu, testing::ValuesIn(kMenuButtons),
                         [](const testing::TestParamInfo<MenuButton> &i) { return std::string(i.param.name); });

} // namespace

namespace {

// One chunk of a video-state capture, empty when the file has none.
romfix::Bytes VcsChunk(const romfix::Bytes &file, const char *tag) {
  for (size_t at = 8; at + 8 <= file.size();) {
    const uint32_t n = file[at + 4] | file[at + 5] << 8 | file[at + 6] << 16 | (uint32_t)file[at + 7] << 24;
    if (at + 8 + n > file.size()) break;
    if (std::memcmp(&file[at], tag, 4) == 0) return romfix::Bytes(file.begin() + at + 8, file.begin() + at + 8 + n);
    at += 8 + n + (4 - n % 4) % 4;
  }
  return {};
}

struct Blob {
  int n = 0, x0 = 999, x1 = -1, y0 = 999, y1 = -1;
};

// The continued game's field drawn by the software renderer while the
// pilot walks the player to 2,4, next to the talker at 3,5: over the grass
// and the wall stand the player's and the talker's billboards, whose faces
// are the only skin-coloured patches on the top screen, two of them, the
// talker's below and to the right of the player's.
TEST(BootDrawing, ThePlayerAndTheTalkerStandOutFromTheBackdrop) {
  std::string tmp = NewTempDir("qzm2draw");
  ASSERT_FALSE(tmp.empty());
  fs::copy(m2test::Kit("/game/KXCO"), tmp, fs::copy_options::recursive);
  ASSERT_TRUE(romfix::WriteFile(tmp + "/save.bin", HostReadFile(m2test::Kit("/KXCO-saved.bin").c_str())));
  const std::string shots = tmp + "/vcs";
  fs::create_directories(shots);
  ChildResult r = RunProgram(KitProgram(),
                             {"QZPORT_DIR=" + tmp, "QZPORT_SKIPMENU=1", "QZPORT_PILOT=G:2,4",
                              "QZPORT_FRAMERATE=unlimited", "QZPORT_VCAPTURE=" + shots + ",330"},
                             tmp);
  ASSERT_EQ(r.Code(), 0) << r.out;
  const romfix::Bytes file = HostReadFile((shots + "/f000330.vcs").c_str());
  const romfix::Bytes shot = VcsChunk(file, "LSHT");
  ASSERT_EQ(shot.size(), 256u * 384 * 4) << r.out;
  // The top screen's skin-coloured pixels (neither grass, brick, mortar nor
  // backdrop), in blobs of touching pixels.
  auto differs = [&](int x, int y) {
    const uint8_t *c = &shot[(y * 256 + x) * 4];
    return c[0] > 150 && c[1] > 110 && c[2] > 70 && c[0] > c[2] + 50;
  };
  std::vector<int> seen(256 * 192, 0);
  std::vector<Blob> blobs;
  for (int y = 0; y < 192; y++)
    for (int x = 0; x < 256; x++) {
      if (seen[y * 256 + x] || !differs(x, y)) continue;
      Blob b;
      std::vector<std::pair<int, int>> todo = {{x, y}};
      seen[y * 256 + x] = 1;
      while (!todo.empty()) {
        auto [px, py] = todo.back();
        todo.pop_back();
        b.n++;
        b.x0 = std::min(b.x0, px), b.x1 = std::max(b.x1, px), b.y0 = std::min(b.y0, py), b.y1 = std::max(b.y1, py);
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int qx = px + dx, qy = py + dy;
          if (qx < 0 || qy < 0 || qx >= 256 || qy >= 192 || seen[qy * 256 + qx] || !differs(qx, qy)) continue;
          seen[qy * 256 + qx] = 1;
          todo.push_back({qx, qy});
        }
      }
      blobs.push_back(b);
    }
  // The faces; the hands are specks of a few pixels.
  std::erase_if(blobs, [](const Blob &b) { return b.n < 50; });
  ASSERT_EQ(blobs.size(), 2u) << "the player and the talker";
  std::sort(blobs.begin(), blobs.end(), [](const Blob &a, const Blob &b) { return a.x0 < b.x0; });
  const Blob &player = blobs[0], &talker = blobs[1];
  EXPECT_GT(talker.x0, player.x1) << "the talker stands to the right";
  EXPECT_GT(talker.y0, player.y1) << "and nearer the camera, lower on the screen";
  std::error_code ec;
  fs::remove_all(tmp, ec);
}

} // namespace

namespace {

// A new game from the menus on a card without a save: Start on the title,
// A on the start menu's first entry; the introduction (B answers its menu)
// and the name entries run while the first save is written a step a
// frame: the player's name is the letter under the cursor (A), then Start
// and A take it; the rival's default is taken with Start and A. Then the
// new game's field comes up. The file left is a whole save the launcher
// takes.
// Start on the title, A on the start menu's first entry, B for the
// introduction's menu, the names some 60 frames after each entry opens.
const char kNewGameKeys[] =
    "QZPORT_KEYS=start*f4@f470#0,a*f4@f600#0,b*f2@f660#0,b*f2@f700#0,a*f4@f772#0,start*f4@f792#0,"
    "a*f4@f812#0,start*f4@f900#0,a*f4@f920#0";

TEST(BootNewGame, TheMenusStartANewGameThatSavesInStepsAndEntersTheField) {
  std::string tmp = NewTempDir("qzm2newgame");
  ASSERT_FALSE(tmp.empty());
  fs::copy(m2test::Kit("/game/KXCO"), tmp, fs::copy_options::recursive);
  fs::remove(tmp + "/save.bin");
  // Start once the title is up (as the start-up case), A once the start
  // menu has faded in; B for the introduction's menu, the names some 60
  // frames after each entry opens (frames 712 and 840).
  ChildResult r = RunProgram(KitProgram(),
                             {"QZPORT_EXIT_FRAME=1400", "QZPORT_OVL_LOG=1", "QZPORT_DIR=" + tmp, kNewGameKeys},
                             tmp);
  const std::string &out = r.out;
  EXPECT_EQ(r.Code(), 0) << out;
  // The introduction (294) and the name entry (280) as the new game's
  // children: first part, player's name, question, rival's name, last part.
  std::vector<std::string> children;
  for (size_t at = out.find("] load ov"); at != std::string::npos; at = out.find("] load ov", at + 1)) {
    const std::string id = out.substr(at + 7, 5);
    if (id == "ov294" || id == "ov280") children.push_back(id);
  }
  EXPECT_EQ(children, (std::vector<std::string>{"ov280", "ov294", "ov294", "ov280", "ov294", "ov280", "ov294"}))
      << "the sound lists' overlays, then the children in order";
  EXPECT_NE(out.find("qzport: field: up at V-blank"), std::string::npos) << out;
  EXPECT_EQ(out.find("communication-error screen"), std::string::npos) << out;
  EXPECT_EQ(out.find("first save could not be written"), std::string::npos) << out;
  const std::string save = tmp + "/save.bin";
  ASSERT_EQ(fs::file_size(save), 524288u);
  char message[256] = "";
  EXPECT_EQ(LC_CheckSaveFile(LC_GameByCode("KXCO"), save.c_str(), message, sizeof message), 0) << message;
  std::error_code ec;
  fs::remove_all(tmp, ec);
}

// The new game's first field, the start town on the grid whose first cell
// is zone 3: its ground and walls carry the kit's textures, the first
// start's script shows the player on his tile (4, 4), which the camera
// centres, and the town's clear weather draws no layer over it: the
// window's pictures some 100 and 400 frames into the field (it comes up
// near frame 1230) show his red clothes at the screen's middle, over the
// grass, and the log names no missing texture, fog or weather.
TEST(BootNewGame, TheFirstFieldShowsThePlayerOnHisTile) {
  std::string tmp = NewTempDir("qzm2first");
  ASSERT_FALSE(tmp.empty());
  fs::copy(m2test::Kit("/game/KXCO"), tmp, fs::copy_options::recursive);
  fs::remove(tmp + "/save.bin");
  const std::string shots = tmp + "/shots";
  fs::create_directories(shots);
  ChildResult r = RunProgram(KitProgram(),
                             {"QZPORT_EXIT_FRAME=1640", "QZPORT_DIR=" + tmp, kNewGameKeys, "QZPORT_SHOTS=" + shots,
                              "QZPORT_CFGSCRIPT=f1330:shot=f100;f1630:shot=f400"},
                             tmp);
  ASSERT_EQ(r.Code(), 0) << r.out;
  ASSERT_NE(r.out.find("qzport: field: up at V-blank"), std::string::npos) << r.out;
  for (const char *line : {"map textures", "fog data", "weather id", "can't be opened"})
    EXPECT_EQ(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  for (const char *name : {"/f100.png", "/f400.png"}) {
    SCOPED_TRACE(name);
    Picture p;
    ASSERT_TRUE(p.Load(shots + name)) << r.out;
    const Scene s = Look(p);
    EXPECT_GT(s.grass, 20000u) << "the textured ground";
    EXPECT_GT(s.player, 200u) << "the player's clothes";
    EXPECT_NEAR(s.PlayerX(), 256, 40) << "on his tile, at the screen's middle";
  }
  std::error_code ec;
  fs::remove_all(tmp, ec);
}

} // namespace

namespace {

// The screens carry text that can be read: in the software pictures of a
// stretch of frames, some picture shows a letter of the kit's font whole,
// its ink one colour and the blank pixels between its strokes others. The
// texts: the title's, the start menu's labels and panel, the naming
// screen's "Name 0" and its keyboard's keys, the sign's "LAKESIDE TOWN",
// the place-name banner's, the battle's "What will S1 do?", its command
// buttons, its gauges' names and the field menu's labels with the trainer
// card's.
struct TextScreen {
  const char *name;
  bool continued;               // from the continued save, else a new game
  std::vector<std::string> env;  // the keys or the pilot
  const char *frames;           // QZPORT_VCAPTURE's frame range
  int exitFrame;                // the run ends there, whatever the pilot is doing
  char letter;
};

void PrintTo(const TextScreen &c, std::ostream *os) { *os << c.name; }

const TextScreen kTextScreens[] = {
    // The start menu over the continued save: "CONTINUE" above "NEW GAME".
    {"StartMenu", true, {"QZPORT_KEYS=start*f4@f470#0"}, "540-600/20", 620, 'C'},
    // Its lower panel: the saved game's place, "M17 Place 0".
    {"StartMenuPanel", true, {"QZPORT_KEYS=start*f4@f470#0"}, "540-600/20", 620, 'P'},
    // The title: "PRESS START" below its name.
    {"Title", true, {"QZPORT_KEYS=start*f4@f470#0"}, "400-460/20", 470, 'R'},
    {"Naming", false, {kNewGameKeys}, "780-840/10", 900, 'N'},
    // The keyboard's labels: "A" to "Z", then the characters after them.
    {"NamingKeyboard", false, {kNewGameKeys}, "780-840/10", 900, 'Q'},
    {"Sign", true, {"QZPORT_SKIPMENU=1", "QZPORT_PILOT=G:5,4 KR:1 Wf:10 Ka:1 Wf:60"}, "400-480/10", 500, 'K'},
    {"Battle", true,
     {"QZPORT_SKIPMENU=1", "QZPORT_PILOT=X:vren:1:20:0:280 X:money:0 G:20,0 Wb Wf:30"},
     "900-1700/20", 1720, 'W'},
    // The field menu's labels: "Team", "Index", "Bag", "Save", "Setup"
    // (the talker's gifts show the index's and the radar's buttons).
    {"FieldMenu", true, {"QZPORT_SKIPMENU=1", "QZPORT_PILOT=G:npc:1 Wf:30 Kx:1 Kr:80 Wf:30"},
     "520-660/20", 680, 'B'},
    // The trainer card's button: the player's name, "Ada".
    {"TrainerCardLabel", true, {"QZPORT_SKIPMENU=1", "QZPORT_PILOT=G:npc:1 Wf:30 Kx:1 Kr:80 Wf:30"},
     "520-660/20", 680, 'A'},
    // The place-name banner after zone 0's warp: "Place 3".
    {"Banner", true, {"QZPORT_SKIPMENU=1", "QZPORT_PILOT=G:warp:3 Wf:200"}, "680-860/20", 880, 'P'},
    // The lower screen's command page: "FIGHT" over "BAG", "TEAM" and "RUN".
    {"BattleButtons", true,
     {"QZPORT_SKIPMENU=1", "QZPORT_PILOT=X:vren:1:20:0:280 X:money:0 G:20,0 Wb Wf:30"},
     "1100-1300/5", 1320, 'F'},
    // The foe's name, "S29", on his gauge.
    {"BattleGauge", true,
     {"QZPORT_SKIPMENU=1", "QZPORT_PILOT=X:vren:1:20:0:280 X:money:0 G:20,0 Wb Wf:30"},
     "900-1700/20", 1720, '9'},
};

// Whether the 256 x 384 picture shows `letter` somewhere: its ink pixels
// all one colour, none of its blank ones (in its four columns) that colour.
bool ShowsLetter(const romfix::Bytes &shot, char letter) {
  const uint32_t g = m2kit::KitGlyphOf((uint8_t)letter);
  const uint32_t top = m2kit::kKitLetterTop;
  auto at = [&](int x, int y) {
    const uint8_t *c = &shot[((size_t)y * 256 + x) * 4];
    return (uint32_t)c[0] << 16 | c[1] << 8 | c[2];
  };
  for (int y = 0; y + romfix::kLetterHeight <= 384; y++)
    for (int x = 0; x + romfix::kLetterWidth <= 256; x++) {
      bool first = true, same = true;
      uint32_t ink = 0;
      for (int dy = 0; dy < romfix::kLetterHeight && same; dy++)
        for (int dx = 0; dx < romfix::kLetterWidth && same; dx++) {
          if (m2kit::KitGlyphPixel(g, dx, top + dy) != 1) continue;
          if (first) ink = at(x + dx, y + dy), first = false;
          same = at(x + dx, y + dy) == ink;
        }
      for (int dy = 0; dy < romfix::kLetterHeight && same; dy++)
        for (int dx = 0; dx < romfix::kLetterWidth && same; dx++)
          if (m2kit::KitGlyphPixel(g, dx, top + dy) == 0) same = at(x + dx, y + dy) != ink;
      if (same && !first) return true;
    }
  return false;
}

class BootScreenText : public testing::TestWithParam<TextScreen> {};

TEST_P(BootScreenText, AScreensTextShowsItsLetters) {
  const TextScreen &c = GetParam();
  std::string tmp = c.continued ? ContinuedGame("qzm2text") : NewTempDir("qzm2text");
  ASSERT_FALSE(tmp.empty());
  if (!c.continued) fs::copy(m2test::Kit("/game/KXCO"), tmp, fs::copy_options::recursive);
  const std::string shots = tmp + "/vcs";
  fs::create_directories(shots);
  std::vector<std::string> env = {"QZPORT_DIR=" + tmp, "QZPORT_PILOT_TIMEOUT=1500",
                                  "QZPORT_VCAPTURE=" + shots + "," + c.frames,
                                  "QZPORT_EXIT_FRAME=" + std::to_string(c.exitFrame)};
  // Keys come at frames of the paced run; the pilot's runs go unpaced.
  if (c.env[0].rfind("QZPORT_KEYS", 0) != 0) env.push_back("QZPORT_FRAMERATE=unlimited");
  env.insert(env.end(), c.env.begin(), c.env.end());
  ChildResult r = RunProgram(KitProgram(), env, tmp);
  EXPECT_EQ(r.Code(), 0) << r.out;
  int pictures = 0;
  bool shown = false;
  for (const auto &e : fs::directory_iterator(shots)) {
    const romfix::Bytes shot = VcsChunk(HostReadFile(e.path().c_str()), "LSHT");
    if (shot.size() != 256u * 384 * 4) continue;
    pictures++;
    shown = shown || ShowsLetter(shot, c.letter);
  }
  EXPECT_GT(pictures, 0) << r.out;
  EXPECT_TRUE(shown) << "no picture shows " << c.letter << "\n" << r.out;
  std::error_code ec;
  fs::remove_all(tmp, ec);
}

INSTANTIATE_TEST_SUITE_P(Kit, BootScreenText, testing::ValuesIn(kTextScreens),
                         [](const testing::TestParamInfo<TextScreen> &i) { return std::string(i.param.name); });

// The wild battle's two creatures once the battle has come in: the foe,
// species 29 in its blue, on the upper screen's right half, and the
// player's own species 1, its back picture in red, on the lower left,
// beside its gauge. Their pictures need the textures' second bank, where
// the creatures' pictures lie, and quads that stand on their places.
TEST(BootBattlePictures, BothCreaturesStandOnTheField) {
  std::string tmp = ContinuedGame("qzm2foe");
  ASSERT_FALSE(tmp.empty());
  const std::string shots = tmp + "/vcs";
  fs::create_directories(shots);
  ChildResult r = RunProgram(KitProgram(),
                             {"QZPORT_DIR=" + tmp, "QZPORT_PILOT_TIMEOUT=1500", "QZPORT_FRAMERATE=unlimited",
                              "QZPORT_VCAPTURE=" + shots + ",1000-1700/50", "QZPORT_EXIT_FRAME=1720",
                              "QZPORT_SKIPMENU=1",
                              "QZPORT_PILOT=X:vren:1:20:0:280 X:money:0 G:20,0 Wb Wf:30"},
                             tmp);
  EXPECT_EQ(r.Code(), 0) << r.out;
  size_t foe = 0, own = 0;
  for (const auto &e : fs::directory_iterator(shots)) {
    const romfix::Bytes shot = VcsChunk(HostReadFile(e.path().c_str()), "LSHT");
    if (shot.size() != 256u * 384 * 4) continue;
    size_t blue = 0, red = 0;
    for (int y = 0; y < 192; y++)
      for (int x = 0; x < 256; x++) {
        const uint8_t *c = &shot[((size_t)y * 256 + x) * 4];
        if (x >= 128) blue += c[2] >= 200 && c[0] < 64 && c[1] < 32;
        else if (y >= 96) red += c[0] >= 200 && c[1] < 32 && c[2] < 64;
      }
    foe = std::max(foe, blue);
    own = std::max(own, red);
  }
  EXPECT_GT(foe, 200u) << "the foe's picture\n" << r.out;
  EXPECT_GT(own, 400u) << "the player's creature's back picture\n" << r.out;
  std::error_code ec;
  fs::remove_all(tmp, ec);
}

} // namespace

namespace {

// A player's hour in one pilot script, on a card without a save: the menus
// into a new game, its two names, the first field (zone 3) and its warp to
// zone 0, the talker, the sign, wild battles in the grass, the trainer,
// each button of the field menu, the save through the menu, a soft reset
// and the continue from the start menu, and zone 0's warp. The pilot lives
// outside machine memory, so the script goes on through the reset.
struct Road {
  const char *name, *code, *title;
  bool root;  // through the library root, else by the game's folder
};

void PrintTo(const Road &c, std::ostream *os) { *os << c.name; }

const Road kRoads[] = {
    {"MorvaneByItsFolder", "KXCO", "Voskel Morvane 2", false},
    {"LunvaneThroughTheLibraryRoot", "KXDO", "Voskel Lunvane 2", true},
};

// Start taps, R held between them, until the start menu is up: Start skips
// the boot screens and the intro demo and opens the start menu from the
// title, and the start menu ignores it. Then A on its first entry.
std::string StartMenuFirstEntry() {
  std::string s;
  for (int i = 0; i < 20; i++) s += "Ks:2 Kr:30 ";
  return s + "Ka:4 ";
}

std::string PlayersHour() {
  std::string s = StartMenuFirstEntry();  // NEW GAME: there is no save
  // The naming steps tap B through the introduction and its menu until
  // each name entry comes; the new game's field follows.
  s += "Kr:60 Pk Pk Wf:30 ";
  s += "G:warp:0 ";       // from the first field into zone 0
  // The talker gives the first creature, the index and the radar (whose
  // flags show all six of the field menu's buttons).
  s += "G:npc:1 ";
  s += "G:bg:0 Wf:30 ";   // the sign on the wall, its message closed
  s += "E:on ";           // wild encounters in the grass patch
  for (int i = 0; i < 6; i++) s += "G:9,20 G:10,20 ";
  s += "E:off ";
  // The trainer's sight; a new game has no money, so his script's answers
  // (at least the prize, not more) show the prize paid.
  s += "G:20,0 Wb Wf:30 ";
  // Each application is closed by the wait's B taps.
  for (const MenuButton &b : kMenuButtons) s += PressMenuButton(b.moves) + " Wf:30 ";
  s += "G:4,6 S Wf:30 ";
  // L, R, Start and Select for one frame reset the game (a longer hold
  // would press them again once the game is back, and reset it again);
  // CONTINUE is the start menu's first entry now.
  s += "Klrse:1 Kr:30 " + StartMenuFirstEntry() + "Wf:30 ";
  return s + "G:warp:3 Wf:60";
}

class BootPilotRoad : public testing::TestWithParam<Road> {};

TEST_P(BootPilotRoad, PlaysFromANewGameToTheWarpAfterTheContinue) {
  const Road &c = GetParam();
  std::string tmp = NewTempDir("qzm2road");
  ASSERT_FALSE(tmp.empty());
  std::vector<std::string> env = {"QZPORT_PILOT_TIMEOUT=1500", "QZPORT_STORYLOG=1", "QZPORT_FRAMERATE=unlimited",
                                  "QZPORT_FRAMESKIP=4", "QZPORT_PILOT=" + PlayersHour()};
  const std::string game = qztest::CopyKitGame(m2test::Kit(""), c.code, c.title, c.root, tmp, &env);
  std::error_code ec;
  fs::remove(game + "/save.bin", ec);
  ChildResult r = RunProgram(KitProgram(), env, tmp);
  EXPECT_EQ(r.Code(), 0) << r.out;
  std::vector<std::string> lines = {
      "pilot: Pk: naming screen up", "pilot: Pk done", "pilot: Pk: naming screen up", "pilot: Pk done",
      "qzport: field: up at V-blank", "pilot: G:warp:0 done at 4,17 zone 0",
      "story: flag 0x0961 0 -> 1", "story: flag 0x0962 0 -> 1", "story: work 0x4036 0 -> 1",
      "pilot: G:npc:1 done at 4,5 zone 0",
      "pilot: G: A facing 3 at 5,4", "pilot: G:bg:0 done at 5,4 zone 0",
      "qzport: wild battle, kind 0", "pilot: encounters off",
      "pilot: G:20,0 done at 20,0 zone 0", "story: flag 0x05fa 0 -> 1", "story: work 0x403a 0 -> 1",
      "story: work 0x403b 1 -> 0", "pilot: Wb done"};
  for (const MenuButton &b : kMenuButtons) lines.push_back(b.line);
  // After the reset the last walk sets out from the saved tile (a new game
  // would start on 4,4 in zone 3).
  for (const char *line : {"pilot: S: SAVE chosen", "qzport: field application 4 (save)", "qzport: save end",
                           "pilot: S: done", "reset the system (from QJL_HIDDoSoftRes)", "qzport: field: up at V-blank",
                           "pilot: G: 4,6 -> waypoint", "pilot: G:warp:3 done at 1,2 zone 3", "pilot: script done"})
    lines.push_back(line);
  size_t at = 0;
  for (const std::string &line : lines) {
    const size_t found = r.out.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n" << r.out;
    at = found;
  }
  // One reset (the keys are let go before the game starts again), and the
  // file the menu's save left is a whole save.
  EXPECT_EQ(qztest::CountOf(r.out, "reset the system"), 1u) << r.out;
  // The game earns all it has on the road: no cheat sets anything.
  EXPECT_EQ(r.out.find("cheat:"), std::string::npos) << r.out;
  ExpectTheKitCarriesWhatItReads(r.out);
  // Both zones carry their textures, whichever way they are entered.
  for (const char *line : {"map textures", "fog data", "weather id"})
    EXPECT_EQ(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  char message[256] = "";
  EXPECT_EQ(LC_CheckSaveFile(LC_GameByCode(c.code), (game + "/save.bin").c_str(), message, sizeof message), 0) << message;
  fs::remove_all(tmp, ec);
}

INSTANTIATE_TEST_SUITE_P(Kit, BootPilotRoad, testing::ValuesIn(kRoads),
                         [](const testing::TestParamInfo<Road> &i) { return std::string(i.param.name); });

} // namespace
