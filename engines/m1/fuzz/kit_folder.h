// What the creature and trainer fuzz entries share: the kit's species,
// growth, learnset and move archives and species names in this process's
// game folder, the archive paths over it, the block order table filled,
// and the library's start-up once per run (its kept handles live on the
// heap, and each input frees what it takes).
#pragma once
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/asset.h"

#include "m1_fuzz.h"
#include "m1kit.h"
#include "romfix/kitfix.h"
#include "romfix/vskfix.h"
#include "m1/main.h"
#include "m1/personal.h"
#include "m1/std.h"

namespace m1fuzz {

// The kit's values of the engine's tables, by name, once per run.
inline void KitTablesFilled() {
  static bool filled = false;
  if (filled) return;
  filled = true;
  for (const m1kit::Table &t : m1kit::Tables(m1kit::kEditions[0])) {
    u32 size = 0;
    void *table = PORT_AssetTestFind("KXAO", t.name.c_str(), &size);
    if (table && size == t.bytes.size()) std::memcpy(table, t.bytes.data(), size);
  }
}

inline void KitCreatureStartUp() {
  static bool made = false;
  static std::vector<std::string> names;
  static std::vector<const char *> paths;
  if (made) return;
  made = true;
  ScratchArchive();
  std::vector<romfix::File> files;
  m1kit::CreatureFiles(files);
  std::vector<romfix::Bytes> messages(m1kit::kSpeciesNames);
  messages.push_back(romfix::MessageFile(m1kit::KitSpeciesNames(), romfix::M1MessageKey()));
  files.push_back({romfix::ArchivePath(2), romfix::Varc(messages)});
  for (const romfix::File &f : files) {
    std::filesystem::create_directories(std::filesystem::path(f.path).parent_path());
    romfix::WriteFile(f.path, f.data);
  }
  for (u32 n = 0; n < 100; n++) names.push_back(romfix::ArchivePath(n));
  for (const std::string &n : names) paths.push_back(n.c_str());
  u32 size = 0;
  if (void *order = PORT_AssetTestFind(QZ_GAME_CODE, "vsk_blockShufLUT", &size))
    std::memcpy(order, romfix::VskBlockOrderTable().data(), size);
  Heaps();
  QZ_NS::QJL_ArcSysInit(paths.data(), (u32)paths.size());
  QZ_NS::initTableArea(0);
  // The frame record the start-up makes, for its linear generator.
  static QZ_NS::QJL_FrameWork frame;
  QZ_NS::MATH_InitRand32(&frame.lc, 1);
  QZ_NS::sWork = &frame;
  QZ_NS::QVL_SpeciesNamesResidentInit(0);
  QZ_NS::QVL_PersonalInit(0);
}

} // namespace m1fuzz
