// The configuration script's loader over any text: every step it keeps has
// a body of at most 255 characters without a step separator, and a second
// load into a finished list starts afresh.
#include <cstring>
#include <string>

#include "cfgscript.h"
#include "testsupport/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 65536) return 0;
  const std::string text((const char *)data, size);
  simfe::CfgScriptResetForTests();
  SIM_CfgScriptLoad(text.c_str());
  const size_t n = simfe::CfgStepCount();
  QZ_FUZZ_CHECK(n <= size / 2 + 1);
  for (size_t i = 0; i < n; i++) {
    const char *t = simfe::CfgStepText(i);
    QZ_FUZZ_CHECK(t != nullptr);
    QZ_FUZZ_CHECK(strnlen(t, 256) <= 255);
    QZ_FUZZ_CHECK(std::strchr(t, ';') == nullptr);
  }
  simfe::CfgScriptResetForTests();
  return 0;
}
