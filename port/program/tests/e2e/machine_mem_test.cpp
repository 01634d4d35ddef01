// Where the linker put the fake engine's globals: each kind of machine
// memory in its region, zero-fill regions not stored in the file, overlay
// data ordered by copy and overlay, and every engine copy apart.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fake_engine.h"
#include "base/machine_mem.h"
#include "hw/sim_hw.h"

namespace {

// The end is exclusive: with a region from 0x1000 to 0x2000, 16 bytes at 0x1FF0 fit, while the
// same 16 at 0x1FF8 don't.
bool In(const void *p, size_t n, const u8 *begin, const u8 *end) {
  auto *b = static_cast<const u8 *>(p);
  return b >= begin && b + n <= end;
}

// The few header fields the tests look at. The type tells whether the contents are stored in the
// file, the flags whether the section is writable once loaded.
struct Section {
  u32 type;
  u64 flags, addr, size;
};

// The section headers of this program's own file.
std::map<std::string, Section> OwnSections() {
  // Stays empty when the file can't be opened or fails a bounds check; the caller's count()
  // assertion then reports the missing sections.
  std::map<std::string, Section> out;
  FILE *f = std::fopen("/proc/self/exe", "rb");
  if (!f) return out;
  // The file is read whole because headers and names are reached by offsets that can point
  // anywhere in it.
  std::vector<u8> file;
  u8 buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) file.insert(file.end(), buf, buf + n);
  std::fclose(f);
  if (file.size() < sizeof(Elf64_Ehdr)) return out;
  Elf64_Ehdr eh;
  std::memcpy(&eh, file.data(), sizeof eh);
  // The header table must end inside the file and the name table's index must lie inside that
  // table, or the copy and the lookup below would read out of bounds.
  if (eh.e_shoff + (u64)eh.e_shnum * sizeof(Elf64_Shdr) > file.size() || eh.e_shstrndx >= eh.e_shnum) return out;
  std::vector<Elf64_Shdr> sh(eh.e_shnum);
  // Copied rather than cast, so the headers are properly aligned wherever e_shoff points.
  std::memcpy(sh.data(), file.data() + eh.e_shoff, eh.e_shnum * sizeof(Elf64_Shdr));
  const Elf64_Shdr &names = sh[eh.e_shstrndx];
  for (const Elf64_Shdr &s : sh) {
    // A section whose name would start beyond the file is left out, and the others are still
    // collected.
    if (names.sh_offset + s.sh_name >= file.size()) continue;
    std::string name(reinterpret_cast<const char *>(file.data() + names.sh_offset + s.sh_name));
    // Keyed by name: if two sections share one, the later header replaces the earlier.
    out[name] = {s.sh_type, s.sh_flags, s.sh_addr, s.sh_size};
  }
  return out;
}

// The variables are taken from different engine copies on purpose: a region holds the data of
// several copies, not of one. The fill-in constants have no region number and are checked against
// the linker's own start and end symbols.
TEST(MachineMemory, EachKindOfGlobalLiesInItsRegion) {
  QzRegion data = QzMachineRegion(0), bss = QzMachineRegion(1), odata = QzMachineRegion(2),
           obss = QzMachineRegion(3);
  EXPECT_TRUE(In(&kmv::gFakeData, sizeof(int), data.begin, data.end));
  EXPECT_TRUE(In(kmv::gFakeWords, sizeof kmv::gFakeWords, data.begin, data.end));
  EXPECT_TRUE(In(vaz::gFakeList, sizeof vaz::gFakeList, data.begin, data.end));
  EXPECT_TRUE(In(kiv::gFakeZero, sizeof kiv::gFakeZero, bss.begin, bss.end));
  EXPECT_TRUE(In(kov::gFakeZeroB, sizeof kov::gFakeZeroB, bss.begin, bss.end));
  EXPECT_TRUE(In(s_HW_MAIN_MEM_SYSTEM, SIM_SYSTEM_AREA_SIZE, bss.begin, bss.end));
  EXPECT_TRUE(In(&kav::gFakeOvl0Data, sizeof(int), odata.begin, odata.end));
  EXPECT_TRUE(In(&kev::gFakeOvl1Data, sizeof(int), odata.begin, odata.end));
  EXPECT_TRUE(In(kmv::gFakeOvl0Bss, sizeof kmv::gFakeOvl0Bss, obss.begin, obss.end));
  EXPECT_TRUE(In(kmv::gFakeOvl1Bss, sizeof kmv::gFakeOvl1Bss, obss.begin, obss.end));
  EXPECT_TRUE(In(kmv::gFakeConst, sizeof kmv::gFakeConst, __qz_rofill_start, __qz_rofill_end));

  // Initialised values come from the file; zero-fill is zero.
  EXPECT_EQ(kmv::gFakeData, 7);
  EXPECT_EQ(kiv::gFakeOvl0Data, 10);
  EXPECT_EQ(kiv::gFakeOvl1Data, 11);
  // ASSERT leaves at the first nonzero byte, where EXPECT would report one failure per byte.
  for (u8 b : kmv::gFakeZero) ASSERT_EQ(b, 0);
}

TEST(MachineMemory, RegionsArePageAlignedAndApart) {
  std::vector<QzRegion> r;
  for (int i = 0; i < 4; i++) r.push_back(QzMachineRegion(i));
  r.push_back({"rofill", __qz_rofill_start, __qz_rofill_end});
  for (const QzRegion &a : r) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a.begin) % 4096, 0u) << a.name;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a.end) % 4096, 0u) << a.name;
    // Strictly less, so an empty region fails too. Without this, a region that received no
    // variables would pass the alignment checks.
    EXPECT_LT(a.begin, a.end) << a.name;
    for (const QzRegion &b : r) {
      // Compared by address, to skip the region itself. Each pair is met in both orders.
      if (&a != &b) {
        // Ends are exclusive, so two regions may touch: one ending at 0x3000 and another beginning
        // there are still apart.
        EXPECT_TRUE(a.end <= b.begin || b.end <= a.begin) << a.name << " and " << b.name;
      }
    }
  }
}

TEST(MachineMemory, ZeroFillRegionsTakeNoRoomInTheFile) {
  auto s = OwnSections();
  // Must come before the lookups: operator[] on a missing name would insert a zeroed Section, and
  // the checks for a clear write flag would pass on it.
  ASSERT_TRUE(s.count("machdata") && s.count("machbss") && s.count("ovldata") && s.count("ovlbss") &&
              s.count("qzrofill") && s.count("qzfl"));
  // A NOBITS section has a size in memory but no bytes in the file; PROGBITS below means the
  // contents are stored.
  EXPECT_EQ(s["machbss"].type, (u32)SHT_NOBITS);
  EXPECT_EQ(s["ovlbss"].type, (u32)SHT_NOBITS);
  EXPECT_EQ(s["machdata"].type, (u32)SHT_PROGBITS);
  EXPECT_EQ(s["ovldata"].type, (u32)SHT_PROGBITS);
  EXPECT_TRUE(s["machdata"].flags & SHF_WRITE);
  EXPECT_TRUE(s["ovldata"].flags & SHF_WRITE);
  EXPECT_FALSE(s["qzrofill"].flags & SHF_WRITE);
  EXPECT_FALSE(s["qzfl"].flags & SHF_WRITE);
  // The whole zero page array is in the region, not in .bss.
  EXPECT_GE(s["machbss"].size, sizeof kmv::gFakeZero * 6);
}

TEST(MachineMemory, OverlayDataRunsByCopyThenOverlay) {
  // Copies sort by name: kav, kev, kiv, kmv, kov, vaz.
  const int *runs[][2] = {{&kav::gFakeOvl0Data, &kav::gFakeOvl1Data}, {&kev::gFakeOvl0Data, &kev::gFakeOvl1Data},
                          {&kiv::gFakeOvl0Data, &kiv::gFakeOvl1Data}, {&kmv::gFakeOvl0Data, &kmv::gFakeOvl1Data},
                          {&kov::gFakeOvl0Data, &kov::gFakeOvl1Data}, {&vaz::gFakeOvl0Data, &vaz::gFakeOvl1Data}};
  // Neighbours are compared in a chain: overlay 0 before overlay 1 within a copy, then overlay 1
  // before the next copy's overlay 0. Together this orders all twelve addresses. The last copy has
  // no successor, hence the inner bound.
  for (size_t i = 0; i < std::size(runs); i++) {
    EXPECT_LT(runs[i][0], runs[i][1]) << "copy " << i;
    if (i + 1 < std::size(runs)) {
      EXPECT_LT(runs[i][1], runs[i + 1][0]) << "copy " << i;
    }
  }
  EXPECT_LT(kmv::gFakeOvl0Bss, kmv::gFakeOvl1Bss);
}

TEST(MachineMemory, EngineCopiesAreApart) {
  EXPECT_NE(&kmv::gFakeData, &kiv::gFakeData);
  kav::gFakeData = 99;
  EXPECT_EQ(kev::gFakeData, 7);
  // Put back because the variable lives as long as the process, and a later test would otherwise
  // find 99.
  kav::gFakeData = 7;
  // Identical functions are not folded: each copy keeps its own.
  EXPECT_NE(reinterpret_cast<void *>(&kmv::FakeListSize), reinterpret_cast<void *>(&kiv::FakeListSize));
  // Each copy's function must return its own copy's table, which shows that names inside an engine
  // copy resolve within its namespace.
  EXPECT_EQ(kmv::FakeListTable(), kmv::gFakeList);
  EXPECT_EQ(kiv::FakeListTable(), kiv::gFakeList);
}

} // namespace
