// What the library's fuzz targets share: a game folder of their own to
// work in, the driver's heap, and the runner in place of the driver.
#pragma once
#include <SDL.h>
#include <unistd.h>

#include <string>

#include "qvssnd/qvssnd.h"
#include "qvssnd/qvssnd_testing.h"
#include "romfix/romfix.h"
#include "sim7/snd7_testing.h"
#include "testsupport/fuzz_check.h"
#include "testsupport/fuzz_folder.h"

namespace qvssndfuzz {

inline void Setup(const char *name, u8 *heap, u32 size) {
  SDL_Init(SDL_INIT_TIMER);
  const std::string game = fuzzfolder::TempDir(name);
  QZ_FUZZ_CHECK(chdir(game.c_str()) == 0);
  QZ_FUZZ_CHECK(romfix::WriteFile("header.bin", romfix::Bytes(352, 0)));
  Snd7UseHeap(heap, size);
  Snd7FillTables();  // the ROM tables, the stream decoder's ADPCM ones among them
  QZ_FUZZ_CHECK(qvssndtest::UseRunner());
  QVS_SndInit();
}

}  // namespace qvssndfuzz
