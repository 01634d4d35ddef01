// What the text cases share: the heaps, the kit's message archive (26) and
// password list (191) in the case's folder, failed checks counted, and
// strings as code vectors.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "romfix/fmsgfix.h"
#include "romfix/romfix.h"

#include "f/string.h"
#include "fkit.h"
#include "system_fixture.h"

namespace ftest {

extern u32 gAsserts;

class TextTest : public SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    UseKitFile(PathOf(26).c_str());
    UseKitFile(PathOf(191).c_str());
    gAsserts = 0;
  }
  // The kit's paths: archive n at a/<n/100>/<n/10%10>/<n%10>.
  static std::string PathOf(u32 n) {
    return "a/" + std::to_string(n / 100) + "/" + std::to_string(n / 10 % 10) + "/" + std::to_string(n % 10);
  }
  // Replaces archive `id` in the case's folder.
  static void WriteArchive(u32 id, const std::vector<romfix::Bytes> &members) {
    const std::string path = PathOf(id);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(romfix::WriteFile(path, romfix::Varc(members)));
  }
  static std::vector<u16> Codes(const QZ_NS::String *s) { return std::vector<u16>(s->data, s->data + s->size); }
  static std::vector<u16> Codes(const char *text) { return romfix::FCodes(text); }
  static QZ_NS::String *Of(const std::vector<u16> &codes, u32 capacity = 64) {
    QZ_NS::String *s = QZ_NS::String_Init(capacity, 0);
    for (u16 c : codes) QZ_NS::String_AppendChar(s, c);
    return s;
  }
};

}  // namespace ftest
