// Shared pieces of the file-system tests: SDL for the SDK threads, a
// temporary game folder as the working directory, and catching the SDK's
// fatal stops.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "os/os_reset.h"
#include "romfix/romfix.h"
#include "testsupport/temp_folder.h"

namespace fstest {

struct Sdl : ::testing::Environment {
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0); }
};

// A fresh folder that is the working directory while it lives.
class GameFolder : public TempWorkDir {
 public:
  GameFolder() : TempWorkDir("qzfs") {}
  const std::string &Path() const { return path(); }
  // Writes `data` at `rel`, making the folders on the way.
  void Put(const std::string &rel, const romfix::Bytes &data) const {
    std::filesystem::path p = std::filesystem::path(path()) / rel;
    std::filesystem::create_directories(p.parent_path());
    ASSERT_TRUE(romfix::WriteFile(p.string(), data)) << rel;
  }
};

// OS_Terminate throws this while a test expects a fatal stop.
struct Terminated {};
inline void ThrowTerminated(void *) { throw Terminated{}; }

#define EXPECT_TERMINATES(statement)                            \
  do {                                                          \
    OSi_SetTerminateCallback(fstest::ThrowTerminated, nullptr); \
    EXPECT_THROW(statement, fstest::Terminated);                \
    OSi_SetTerminateCallback(nullptr, nullptr);                 \
  } while (0)

}  // namespace fstest
