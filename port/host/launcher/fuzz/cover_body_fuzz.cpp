// The cover download's handling of a body: whatever a source answers with a
// 200, the game's folder ends with no downloaded file and no temporary one,
// and holds a cover only when it is a picture of at most 1500 pixels a
// side. The download itself is taken over here: the first address answers
// with the input, every other with 404.
#include <stb_image.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "launcher/launcher_core.h"
#include "testsupport/fuzz_folder.h"

namespace fs = std::filesystem;

namespace {
const uint8_t *sBody;
size_t sSize;
int sCalls;
}  // namespace

// int PORT_HttpGet(const char *, const char *, char *, int)
extern "C" int __real__Z12PORT_HttpGetPKcS0_Pci(const char *url, const char *path, char *error, int errorSize);
extern "C" int __wrap__Z12PORT_HttpGetPKcS0_Pci(const char *url, const char *path, char *error, int errorSize) {
  if (!sBody) return __real__Z12PORT_HttpGetPKcS0_Pci(url, path, error, errorSize);
  if (sCalls++ > 0) return 404;
  FILE *f = std::fopen(path, "wb");
  if (!f) return -1;
  if (sSize) std::fwrite(sBody, 1, sSize, f);
  std::fclose(f);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const fuzzfolder::Folders f = [] {
    fuzzfolder::Folders r = fuzzfolder::Make("lccover");
    LC_Init(r.root.c_str(), r.root.c_str());
    LC_SetCoverDownloads(1);
    return r;
  }();
  if (size > 1 << 16) return 0;
  const LC_Game *row = LC_GameByCode("KXAO");
  const fs::path game = f.root / row->folder;
  std::error_code ec;
  fs::remove_all(game, ec);
  const auto before = fuzzfolder::Snapshot(f);
  fs::create_directories(game);
  sBody = data, sSize = size, sCalls = 0;
  char msg[400];
  const int rc = LC_FetchCover(row, msg, sizeof msg);
  sBody = nullptr;
  for (const auto &e : fs::directory_iterator(game, ec)) {
    const std::string name = e.path().filename().string();
    QZ_FUZZ_CHECK(name == "cover.jpg" || name == "cover.txt");
  }
  const fs::path cover = game / "cover.jpg";
  QZ_FUZZ_CHECK((rc == 0) == fs::exists(cover));
  if (rc == 0) {
    int w = 0, h = 0, n = 0;
    QZ_FUZZ_CHECK(stbi_info(cover.c_str(), &w, &h, &n) && w >= 1 && h >= 1 && w <= 1500 && h <= 1500);
  }
  fs::remove_all(game, ec);
  QZ_FUZZ_CHECK(fuzzfolder::Snapshot(f) == before);
  return 0;
}
