// launcher.ini as a user may be handed it. The input is the file. What it
// says reads back the same once written, and a second write gives the same
// text.
#include <string>

#include "launcher/launcher_core.h"
#include "launcher/launcher_util.h"
#include "testsupport/fuzz_folder.h"

namespace {

struct Values {
  const LC_Game *last;
  int start, layout, covers, skip;
  bool operator==(const Values &) const = default;
};

Values Read() { return {LC_LastGame(), LC_StartMode(), LC_Layout(), LC_CoverDownloads(), LC_SkipMenu()}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::string root = [] {
    const std::string t = fuzzfolder::TempDir("lcini");
    LC_Init(t.c_str(), t.c_str());
    return t;
  }();
  if (size > 16384) return 0;
  const std::string ini = root + "/launcher.ini";
  fuzzfolder::Put(ini, std::string((const char *)data, size));
  lc::ForgetIni();
  const Values a = Read();
  // Writing the layout it has writes the whole file.
  QZ_FUZZ_CHECK(LC_SetLayout(a.layout) == 0);
  const std::string first = fuzzfolder::Slurp(ini);
  lc::ForgetIni();
  const Values b = Read();
  QZ_FUZZ_CHECK(a == b);
  QZ_FUZZ_CHECK(LC_SetLayout(b.layout) == 0);
  QZ_FUZZ_CHECK(fuzzfolder::Slurp(ini) == first);
  return 0;
}
