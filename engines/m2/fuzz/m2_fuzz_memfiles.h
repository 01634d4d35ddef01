// For an entry linked with --wrap=fopen: archive files the game reads many
// times an input are kept in memory, and the file system's reads of them are
// served from there. The game still opens, seeks and reads each one through
// its own path; only the host stream under it makes no system call. A file
// is known by its name and the folder it was kept in, and any other opening
// of it for writing (the fixture writer's, another entry's in a replay
// program) drops the copy.
#pragma once
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "romfix/romfix.h"

namespace m2fuzz {

struct MemFile {
  std::string name, folder;
  romfix::Bytes bytes;
};

constexpr int kMemFiles = 8;

inline MemFile *MemFiles() {
  static MemFile files[kMemFiles];
  return files;
}

inline std::string WorkFolder() {
  char cwd[PATH_MAX];
  return getcwd(cwd, sizeof cwd) ? cwd : "";
}

// The kept file that `path`, or `path` less a ".tmp" ending, names in the
// working folder; none. Only a name that matches asks for the folder.
inline MemFile *FindMemFile(const char *path, bool *exact) {
  const size_t n = std::strlen(path);
  for (int i = 0; i < kMemFiles; i++) {
    MemFile &f = MemFiles()[i];
    if (f.name.empty() || f.name.compare(0, std::string::npos, path, n < f.name.size() ? n : f.name.size()) != 0)
      continue;
    *exact = n == f.name.size();
    if (!*exact && std::strcmp(path + f.name.size(), ".tmp") != 0) continue;
    if (WorkFolder() == f.folder) return &f;
  }
  return nullptr;
}

// `name` (a path relative to the working folder) holds `bytes` from now on,
// both on disk and in memory (an empty file, which a memory stream can't
// hold, is read from disk).
inline bool KeepFile(const std::string &name, const romfix::Bytes &bytes) {
  if (!romfix::WriteFile(name, bytes)) return false;
  const std::string folder = WorkFolder();
  if (folder.empty() || name.empty() || name[0] == '/') return true;
  for (int i = 0; i < kMemFiles; i++) {
    MemFile &f = MemFiles()[i];
    if (f.name.empty() || (f.name == name && f.folder == folder)) {
      f.name = name;
      f.folder = folder;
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
  bool exact = false;
  if (path && mode)
    if (m2fuzz::MemFile *f = m2fuzz::FindMemFile(path, &exact)) {
      if (std::strcmp(mode, "rb") != 0) {
        f->name.clear();
        f->bytes.clear();
      } else if (exact && !f->bytes.empty()) {
        return fmemopen(f->bytes.data(), f->bytes.size(), "rb");
      }
    }
  return __real_fopen(path, mode);
}
