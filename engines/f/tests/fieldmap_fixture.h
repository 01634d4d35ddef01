// What the field map's module cases share: the primary heaps with heap 4,
// the kit's archives in the case's folder, the failed checks counted and
// the time of day pinned by the clock's wrap.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "romfix/romfix.h"

#include "f/field_system.h"
#include "f/heap.h"
#include "kit_fieldmap.h"
#include "system_fixture.h"

namespace ftest {

extern u32 gAsserts;
// Seconds since midnight the clock answers while pinned (at or above
// 86,400: the clock's own).
extern u32 gFieldMapSeconds;

class FieldMapModuleTest : public SystemTest {
 protected:
  static constexpr u32 kFieldMapHeapSize = 0x40000;
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    ASSERT_TRUE(QZ_NS::Heap_Create(3, QZ_NS::HEAP_FIELD_MAP, kFieldMapHeapSize));
    free_ = QZ_NS::HeapExp_FndGetTotalFreeSize(QZ_NS::HEAP_FIELD_MAP);
    gAsserts = 0;
    gFieldMapSeconds = 86400;
  }
  void TearDown() override {
    gFieldMapSeconds = 86400;
    SystemTest::TearDown();
  }
  bool HeapBack() const { return QZ_NS::HeapExp_FndGetTotalFreeSize(QZ_NS::HEAP_FIELD_MAP) == free_; }
  static std::string PathOf(u32 n) {
    return "a/" + std::to_string(n / 100) + "/" + std::to_string(n / 10 % 10) + "/" + std::to_string(n % 10);
  }
  static void UseKitArchive(u32 n) { UseKitFile(PathOf(n).c_str()); }
  // The kit's area, prop and map texture archives and the material/shape
  // table, as an area's load reads them.
  static void UseAreaFiles() {
    for (u32 a : {fkit::kPropModelArchive, fkit::kAreaArchive, fkit::kPropListArchive, fkit::kMapTextureArchive,
                  fkit::kPropTextureArchive, fkit::kPropAnimArchive, fkit::kPropAnimListArchive})
      UseKitArchive(a);
    UseKitFile(fkit::kMaterialShapePath);
  }
  static void WriteArchive(u32 id, const std::vector<romfix::Bytes> &members) {
    std::filesystem::create_directories(std::filesystem::path(PathOf(id)).parent_path());
    ASSERT_TRUE(romfix::WriteFile(PathOf(id), romfix::Varc(members)));
  }
  u32 free_ = 0;
};

} // namespace ftest
