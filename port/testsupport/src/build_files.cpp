/*
 * Finds files by their place relative to the running executable's folder, so the working directory
 * does not matter; BuildFile ends the program with status 2 when nothing exists at the resulting
 * path.
 */
#include "testsupport/build_files.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

fs::path Self() {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) {
    std::perror("/proc/self/exe");
    std::exit(2);
  }
  // readlink adds no terminator; the size passed above keeps this byte free.
  self[n] = '\0';
  return self;
}

}  // namespace

std::string BesideProgram(const char *relative) {
  return (Self().parent_path() / relative).lexically_normal().string();
}

std::string BuildFile(const char *relative, const char *what) {
  const std::string path = BesideProgram(relative);
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    std::fprintf(stderr, "%s: %s is missing: nothing at %s\n", Self().filename().c_str(), what, path.c_str());
    std::exit(2);
  }
  return path;
}
