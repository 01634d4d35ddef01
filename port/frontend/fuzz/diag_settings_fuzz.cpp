// SIM_DiagSettings over any settings file: the block always ends inside the
// buffer, and copies lines only while more than 300 bytes stay free.
#include <cstdio>
#include <cstring>
#include <string>

#include "host/host_services.h"
#include "frontend/sim_gui.h"
#include "testsupport/fuzz_check.h"
#include "testsupport/temp_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::string dir = NewScratchDir("fuzzdiag");
  static const bool once = [] {
    SIM_Config_LoadDefaults(&s_SIM_config);
    std::snprintf(qzport_sim_config_path, sizeof qzport_sim_config_path, "%s/sim_config.ini", dir.c_str());
    return true;
  }();
  (void)once;
  if (size > 65536) return 0;
  if (FILE *o = std::fopen(qzport_sim_config_path, "wb")) {
    std::fwrite(data, 1, size, o);
    std::fclose(o);
  }
  for (int n : {1, 64, 300, 301, 700, 4096}) {
    std::string buf((size_t)n + 16, '\x7f');
    SIM_DiagSettings(buf.data(), n);
    const size_t len = strnlen(buf.data(), (size_t)n);
    QZ_FUZZ_CHECK(len < (size_t)n);
    QZ_FUZZ_CHECK(buf[(size_t)n] == '\x7f');
    if (n <= 300) QZ_FUZZ_CHECK(std::strstr(buf.c_str(), "\nini ") == nullptr);
  }
  return 0;
}
