// sim_config.ini as a user may be handed it. The input is the file. After a
// load and a save, a second load and save write the same text, and the
// values the owner block and the server address hold survive the round.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/sim_config.h"
#include "hw/sim_hw.h"
#include "testsupport/fuzz_folder.h"

namespace {

std::string Slurp(const char *path) {
  std::string s;
  if (FILE *f = std::fopen(path, "rb")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
    std::fclose(f);
  }
  return s;
}

void Load(SIM_Config *c) {
  SIM_Config_LoadDefaults(c);
  SIM_Config_LoadConfigFile(c);
}

// The units as they are written: up to the first 0 unit, a control
// character as "?".
std::string Units(const u16 *u, int max) {
  std::string s;
  for (int i = 0; i < max && u[i]; i++) s += std::to_string(u[i] < 32 ? '?' : u[i]) + ",";
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool once = [] {
    const std::string t = fuzzfolder::TempDir("config");
    std::snprintf(qzport_sim_config_path, sizeof qzport_sim_config_path, "%s/sim_config.ini", t.c_str());
    s_SIM_configNoSave = 0;
    return true;
  }();
  (void)once;
  if (size > 16384) return 0;
  if (FILE *f = std::fopen(qzport_sim_config_path, "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  static SIM_Config a, b;
  Load(&a);
  SIM_Config_SaveConfigFile(&a);
  const std::string first = Slurp(qzport_sim_config_path);
  QZ_FUZZ_CHECK(!first.empty());
  Load(&b);
  SIM_Config_SaveConfigFile(&b);
  const std::string second = Slurp(qzport_sim_config_path);
  QZ_FUZZ_CHECK(first == second);
  QZ_FUZZ_CHECK(Units(a.Owner.Owner_Nickname, 10) == Units(b.Owner.Owner_Nickname, 10));
  QZ_FUZZ_CHECK(Units(a.Owner.Owner_Comment, 26) == Units(b.Owner.Owner_Comment, 26));
  QZ_FUZZ_CHECK(std::strncmp(a.ServerIp, b.ServerIp, 15) == 0);
  QZ_FUZZ_CHECK(std::memchr(a.ServerIp, 0, sizeof a.ServerIp) != nullptr);
  return 0;
}
