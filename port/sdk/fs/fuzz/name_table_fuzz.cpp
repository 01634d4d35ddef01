// A ROM FAT archive over a hostile memory image. The input is the image:
// bytes 0-5 give the allocation table's size and the name table's offset and
// size (u16 each, cut to the image), so every byte the archive may read lies
// in the input and anything else is a read outside a table. Listing and
// looking up must agree between the read callback and the loaded copy, and
// every listed plain name must be found again.
#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "fs/fs.h"
#include "fs/fs_internal.h"
#include "testsupport/fuzz_check.h"

namespace {

struct Listing {
  std::vector<std::string> lines;  // "<path> <kind> <id>"
  std::vector<std::string> files;  // plain paths to look up again
};

bool PlainName(const std::string &n) {
  if (n == "." || n == ".." || n.empty() || n[0] == '*') return false;
  for (unsigned char c : n)
    if (c < 0x21 || c >= 0x7F || c == '/' || c == '\\' || c == ':') return false;
  return true;
}

void List(const std::string &dir, int depth, Listing *out) {
  FS_File d;
  FS_InitFile(&d);
  if (!FS_OpenDirectory(&d, ("fz:" + dir).c_str(), FS_FILEMODE_R)) return;
  FS_DirectoryEntryInfo info;
  std::vector<std::string> subdirs;
  for (int i = 0; i < 64 && FS_ReadDirectory(&d, &info); i++) {
    const bool isDir = (info.attributes & FS_ATTRIBUTE_IS_DIRECTORY) != 0;
    const std::string name(info.longname, info.longname_length);
    out->lines.push_back(dir + name + (isDir ? " d " : " f ") + std::to_string(info.id));
    if (!PlainName(name)) continue;
    if (isDir) subdirs.push_back(dir + name + "/");
    else out->files.push_back(dir + name);
  }
  FS_CloseDirectory(&d);
  if (depth < 3)
    for (const std::string &s : subdirs) List(s, depth + 1, out);
}

Listing Walk() {
  Listing l;
  List("", 0, &l);
  for (const std::string &p : l.files) {
    // Another entry of the same name may come first, but a plain name is
    // found; it opens only when the allocation table has its id.
    FS_PathInfo pi;
    QZ_FUZZ_CHECK(FS_GetPathInfo(("fz:" + p).c_str(), &pi));
    FS_File f;
    FS_InitFile(&f);
    char buf[300];
    if (FS_OpenFileEx(&f, ("fz:" + p).c_str(), FS_FILEMODE_R)) {
      l.lines.push_back(FS_GetPathName(&f, buf, sizeof buf) ? buf : "-");
      FS_CloseFile(&f);
    } else {
      l.lines.push_back(p + " unopened");
    }
  }
  for (const char *p : {"fz:x", "fz:a/b", "fz:../..", "fz:./a/../b"}) {
    FS_PathInfo info;
    l.lines.push_back(std::string(p) + (FS_GetPathInfo(p, &info) ? " found" : " none"));
  }
  return l;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool once = (SDL_Init(SDL_INIT_TIMER), FS_Init(1), true);
  (void)once;
  if (size < 6 || size > 4096) return 0;
  std::vector<u8> image(data, data + size);
  auto u16at = [&](size_t i) { return (u32)(data[i] | data[i + 1] << 8); };
  const u32 fatSize = u16at(0) % (u32)(size + 1);
  const u32 fnt = u16at(2) % (u32)(size + 1);
  const u32 fntSize = u16at(4) % (u32)(size - fnt + 1);
  FS_Archive arc;
  FS_InitArchive(&arc);
  QZ_FUZZ_CHECK(FS_RegisterArchiveName(&arc, "fz", 2));
  // The allocation table from byte 0 may overlap the rest; its entries are
  // file ranges that nothing here reads.
  QZ_FUZZ_CHECK(FS_LoadArchive(&arc, (uintptr_t)image.data(), 0, fatSize & ~7u, fnt, fntSize, nullptr, nullptr));
  const Listing viaCallback = Walk();
  std::vector<u8> copy(FS_LoadArchiveTables(&arc, nullptr, 0) + 31);
  QZ_FUZZ_CHECK(FS_LoadArchiveTables(&arc, copy.data(), (u32)copy.size()) != 0);
  const Listing viaCopy = Walk();
  QZ_FUZZ_CHECK(viaCallback.lines == viaCopy.lines);
  FS_UnloadArchiveTables(&arc);
  FS_UnloadArchive(&arc);
  FS_ReleaseArchiveName(&arc);
  QZ_FUZZ_CHECK(std::memcmp(image.data(), data, size) == 0);  // reading writes nothing
  return 0;
}
