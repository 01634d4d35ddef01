// Temporary folders for tests, made under $TMPDIR (or /tmp) and removed with
// everything in them, whether the test passed or not; and the folder for the
// pictures tests write for people to look at.
#pragma once
#include <string>
#include <sys/types.h>

// The folder temporary files go in: $TMPDIR, else /tmp.
std::string TempRoot();

// A fresh folder that lives as long as the object. Only the process that
// made it removes it, so a forked child that returns leaves it alone.
class TempFolder {
 public:
  explicit TempFolder(const char *tag = "qztest");
  // The folder in `root` instead of TempRoot().
  TempFolder(const char *tag, const std::string &root);
  ~TempFolder();
  TempFolder(const TempFolder &) = delete;
  TempFolder &operator=(const TempFolder &) = delete;

  const std::string &path() const { return path_; }
  // `name` inside the folder.
  std::string operator/(const std::string &name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  pid_t owner_;
};

// A fresh folder that is the working directory while it lives.
class TempWorkDir : public TempFolder {
 public:
  explicit TempWorkDir(const char *tag = "qztest");
  ~TempWorkDir();

 private:
  std::string old_;
};

// A fresh folder removed when the test program ends, for helpers that hand
// out paths (each CTest case is a program run of its own).
std::string NewTempDir(const char *tag = "qztest");

// The same in memory (/dev/shm) where the system has it, else as NewTempDir:
// for the fuzz targets, which write and sync files for every input.
std::string NewScratchDir(const char *tag);

// Where a test writes the pictures it makes for people to look at:
// $QZPORT_TEST_PICTURES/<group> when that variable is set (made if missing,
// and kept), else a temporary folder removed when the test program ends.
// Never the working directory, which may be the source tree.
std::string PictureFolder(const char *group);
