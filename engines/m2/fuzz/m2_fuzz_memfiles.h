// For an entry linked with --wrap=fopen: archive files the game reads many
// times an input are kept in memory, and the file system's reads of them are
// served from there. The game still opens, seeks and reads each one through
// its own path; only the host stream under it makes no system call. A file
// is known by its full path, and any other opening of it for writing (the
// fixture writer's, another entry's in a replay program) drops the copy.
#pragma once
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "romfix/romfix.h"

namespace m2fuzz {

struct MemFile {
  std::string path;
  romfix::Bytes bytes;
};

constexpr int kMemFiles = 8;

inline MemFile *MemFiles() {
  static MemFile files[kMemFiles];
  return files;
}

// `name` as a full path ("" when the working directory can't be read).
inline std::string FullPath(const char *name) {
  if (name[0] == '/') return name;
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return "";
  return std::string(cwd) + "/" + name;
}

// The kept file that `name` or `name` less a ".tmp" ending is, or none.
inline MemFile *FindMemFile(const char *name) {
  std::string full = FullPath(name);
  if (full.empty()) return nullptr;
  for (int pass = 0; pass < 2; pass++) {
    for (int i = 0; i < kMemFiles; i++)
      if (!MemFiles()[i].path.empty() && MemFiles()[i].path == full) return &MemFiles()[i];
    if (full.size() < 4 || full.compare(full.size() - 4, 4, ".tmp") != 0) break;
    full.resize(full.size() - 4);
  }
  return nullptr;
}

// `name` holds `bytes` from now on, both on disk and in memory (an empty
// file, which a memory stream can't hold, is read from disk).
inline bool KeepFile(const std::string &name, const romfix::Bytes &bytes) {
  if (!romfix::WriteFile(name, bytes)) return false;
  const std::string full = FullPath(name.c_str());
  if (full.empty()) return true;
  for (int i = 0; i < kMemFiles; i++) {
    MemFile &f = MemFiles()[i];
    if (f.path.empty() || f.path == full) {
      f.path = full;
      f.bytes = bytes;
      return true;
    }
  }
  return true;
}

}  // namespace m2fuzz

// Weak: a replay program links several entries that include this.
extern "C" FILE *__real_fopen(const char *path, const char *mode);
extern "C" __attribute__((weak, used)) FILE *__wrap_fopen(const char *path, const char *mode) {
  if (path && mode)
    if (m2fuzz::MemFile *f = m2fuzz::FindMemFile(path)) {
      if (std::strcmp(mode, "rb") != 0) {
        f->path.clear();
        f->bytes.clear();
      } else if (!f->bytes.empty() && f->path == m2fuzz::FullPath(path)) {
        return fmemopen(f->bytes.data(), f->bytes.size(), "rb");
      }
    }
  return __real_fopen(path, mode);
}
