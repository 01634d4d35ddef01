// Settings values cut to their field: what is saved reads back the same.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "core/sim_config.h"
#include "hw/sim_hw.h"
#include "testsupport/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Checks that a settings value too long for its field settles at once: the load cuts it and drops
// blanks the cut leaves at its end, and a save and a second load change nothing more. Each case
// gives a small file and the text expected in the field it is about, with null for fields not
// checked. The fixture points the global settings path into a temporary folder for the test and
// puts the usual path back afterwards.
struct CutCase {
  const char *name;
  const char *ini;
  const char *nickname, *comment, *serverIp;  // as stored after the load
};

const CutCase kCutCases[] = {
    {"nickname's tenth unit is a blank", "[OSNVRAM]\nOwner_Nickname=ABCDEFGHI JK\n", "ABCDEFGHI", nullptr, nullptr},
    {"nickname cut after blanks", "[OSNVRAM]\nOwner_Nickname=AB        CD\n", "AB", nullptr, nullptr},
    {"nickname's blank inside stays", "[OSNVRAM]\nOwner_Nickname=AB CDEFGHIJKL\n", "AB CDEFGHI", nullptr, nullptr},
    {"comment cut at a blank", "[OSNVRAM]\nOwner_Comment=abcdefghijklmnopqrstuvwxy z\n", nullptr,
     "abcdefghijklmnopqrstuvwxy", nullptr},
    {"server address cut at a blank", "[LAN]\nServerIp=192.168.100.10 9\n", nullptr, nullptr, "192.168.100.10"},
    {"server address of 15 stays", "[LAN]\nServerIp=192.168.100.101\n", nullptr, nullptr, "192.168.100.101"},
};

void PrintTo(const CutCase &c, std::ostream *os) { *os << c.name; }

// Stops at a zero unit or after n, as a full field has no terminator. Units are narrowed to char,
// so this suits ASCII text only.
std::string Utf16(const u16 *u, int n) {
  std::string s;
  for (int i = 0; i < n && u[i]; i++) s += (char)u[i];
  return s;
}

std::string Slurp(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class SettingsCut : public ::testing::TestWithParam<CutCase> {
 protected:
  void SetUp() override {
    dir.emplace("sim_config_cut");
    std::snprintf(qzport_sim_config_path, sizeof qzport_sim_config_path, "%s/sim_config.ini", dir->path().c_str());
    s_SIM_configNoSave = 0;
  }
  void TearDown() override {
    std::snprintf(qzport_sim_config_path, sizeof qzport_sim_config_path, "./sim_config.ini");
    dir.reset();
  }
  static void Load(SIM_Config *c) {
    SIM_Config_LoadDefaults(c);
    SIM_Config_LoadConfigFile(c);
  }
  std::optional<TempFolder> dir;
};

TEST_P(SettingsCut, SaveAndReloadGiveTheSameValue) {
  const CutCase &k = GetParam();
  // A whole MacAddr keeps the load from appending one to the file.
  std::ofstream(qzport_sim_config_path) << k.ini << "[General]\nMacAddr=020000000001\n";
  SIM_Config a, b;
  Load(&a);
  const SIM_OwnerBlock &o = a.Owner;
  if (k.nickname) {
    EXPECT_EQ(Utf16(o.Owner_Nickname, 10), k.nickname);
    // The length counts what is left: AB, eight blanks and CD are cut to ten units and stored as
    // AB, length 2.
    EXPECT_EQ(o.Owner_NicknameLength, std::strlen(k.nickname));
  }
  if (k.comment) {
    EXPECT_EQ(Utf16(o.Owner_Comment, 26), k.comment);
    EXPECT_EQ(o.Owner_CommentLength, std::strlen(k.comment));
  }
  if (k.serverIp) {
    EXPECT_STREQ(a.ServerIp, k.serverIp);
  }

  SIM_Config_SaveConfigFile(&a);
  const std::string saved = Slurp(qzport_sim_config_path);
  Load(&b);
  EXPECT_EQ(std::memcmp(&a.Owner, &b.Owner, sizeof a.Owner), 0);
  EXPECT_STREQ(a.ServerIp, b.ServerIp);
  SIM_Config_SaveConfigFile(&b);
  // The second save has to give the same bytes, so a value that shrank again on reload would show
  // here.
  EXPECT_EQ(Slurp(qzport_sim_config_path), saved);
}

INSTANTIATE_TEST_SUITE_P(BadInput, SettingsCut, ::testing::ValuesIn(kCutCases), [](const auto &info) {
  std::string n = info.param.name;
  // GoogleTest takes only letters, digits and underscores in a test name.
  for (char &ch : n)
    if (!isalnum((unsigned char)ch)) ch = '_';
  return n;
});

}  // namespace
