// Replays the checked-in fuzz corpus through the entry point.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

TEST(G3dFuzzCorpus, EveryInputRunsThrough) {
  size_t n = 0;
  // The iteration order is unspecified, so no input may depend on another having run before it.
  for (const auto &e : std::filesystem::directory_iterator(QZ_G3D_CORPUS)) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Adds the input's path to a failure message.
    SCOPED_TRACE(e.path().string());
    EXPECT_EQ(LLVMFuzzerTestOneInput((const uint8_t *)bytes.data(), bytes.size()), 0);
    n++;
  }
  // An empty folder would pass the loop without a single check, so a minimum count is required.
  EXPECT_GE(n, 4u);
}
