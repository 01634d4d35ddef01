// FS_OpenFile with any path: what opens is a regular file inside the game
// folder, and a plain relative path to one of its files always opens it.
#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fs/fs.h"
#include "fs/fs_internal.h"
#include "testsupport/fuzz_folder.h"

namespace {

std::string gGame;  // the game folder, the working directory

void NeverAsked(void) { QZ_FUZZ_CHECK(!"the ROM was asked for although header.bin is there"); }

void Write(const std::string &path, const char *text) {
  if (FILE *f = std::fopen(path.c_str(), "wb")) {
    std::fputs(text, f);
    std::fclose(f);
  }
}

// <tmp>/secret.txt beside <tmp>/game with header.bin, a/b.bin, A/C.BIN.
void Setup() {
  const std::string root = fuzzfolder::TempDir("path");
  gGame = root + "/game";
  mkdir(gGame.c_str(), 0755);
  mkdir((gGame + "/a").c_str(), 0755);
  mkdir((gGame + "/A").c_str(), 0755);
  Write(root + "/secret.txt", "secret");
  Write(gGame + "/header.bin", "header");
  Write(gGame + "/a/b.bin", "b");
  Write(gGame + "/A/C.BIN", "c");
  QZ_FUZZ_CHECK(chdir(gGame.c_str()) == 0);
  char real[PATH_MAX];
  QZ_FUZZ_CHECK(realpath(gGame.c_str(), real));
  gGame = real;
  SDL_Init(SDL_INIT_TIMER);
  FSi_PortRomMissing = NeverAsked;
}

// Whether the text after "rom:" and leading slashes is a plain relative path
// (no empty, "." or ".." component).
bool Plain(const std::string &p) {
  size_t i = 0;
  while (i <= p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    const std::string c = p.substr(i, j - i);
    if (c.empty() || c == "." || c == "..") return false;
    i = j + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool once = (Setup(), true);
  (void)once;
  if (size > 512) return 0;
  const std::string path((const char *)data, strnlen((const char *)data, size));
  FS_File f;
  FS_InitFile(&f);
  if (FS_OpenFile(&f, path.c_str())) {
    char link[64], real[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(f.hostFile));
    const ssize_t n = readlink(link, real, sizeof real - 1);
    QZ_FUZZ_CHECK(n > 0);
    real[n] = 0;
    QZ_FUZZ_CHECK(std::strncmp(real, gGame.c_str(), gGame.size()) == 0 && real[gGame.size()] == '/');
    struct stat st;
    QZ_FUZZ_CHECK(fstat(fileno(f.hostFile), &st) == 0 && S_ISREG(st.st_mode));
    QZ_FUZZ_CHECK(FS_GetFileLength(&f) == (u32)st.st_size);
    QZ_FUZZ_CHECK(FS_CloseFile(&f));
  } else {
    std::string rest = path.compare(0, 4, "rom:") == 0 && path.size() > 4 ? path.substr(4) : path;
    rest.erase(0, rest.find_first_not_of('/'));
    struct stat st;
    QZ_FUZZ_CHECK(!(Plain(rest) && stat(rest.c_str(), &st) == 0 && S_ISREG(st.st_mode)));
  }
  QZ_FUZZ_CHECK(FS_PortOpenFiles(nullptr) == 0);
  return 0;
}
