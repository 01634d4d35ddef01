/*
 * Builds an image in which two directories share one file list, extracts it and compares the
 * result with the files the builder promises. Output lands in the working directory, so the test
 * enters an empty "game" folder for the call, while the image stays one level up, out of the
 * output.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "testsupport/capture.h"
#include "romfix/romfix.h"
#include "hw/sim_vhx.h"
#include "testsupport/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// "twin" shares the table entry of a directory with files: those files are
// written once, where they were met first, not once per directory.
TEST(SimVhxSharedList, DirectoriesSharingOneListWriteEachFileOnce) {
  romfix::Spec s = romfix::Newer();
  s.sharedList = true;
  const romfix::Image img = romfix::Build(s);
  const TempFolder temp("vhxshare");
  const std::string &top = temp.path();
  const fs::path out = fs::path(top) / "game";
  fs::create_directories(out);
  ASSERT_TRUE(romfix::WriteFile(top + "/image.vhx", img.rom));
  // The old working directory is put back before the checks, so a failed one can't leave later
  // tests inside the temporary folder.
  const fs::path back = fs::current_path();
  fs::current_path(out);
  CaptureStdout();
  const int result = SIM_VHXExtract(top + "/image.vhx");
  const std::string log = CapturedStdout();
  fs::current_path(back);

  EXPECT_EQ(result, 0) << log;
  for (const auto &[path, data] : img.files) {
    std::ifstream f(out / path, std::ios::binary);
    std::stringstream got;
    got << f.rdbuf();
    EXPECT_EQ(got.str(), std::string(data.begin(), data.end())) << path;
  }
  // The second directory is still created, but stays empty because its files were already written
  // under the first.
  EXPECT_TRUE(fs::is_directory(out / "twin"));
  EXPECT_TRUE(fs::is_empty(out / "twin")) << log;
  EXPECT_NE(log.find("of a file already written, skipping it"), std::string::npos) << log;
}

}  // namespace
