// The game descriptor table and the choice of edition.
#include "host/qzgame.h"

#include <cstdio>
#include <cstring>

#include "launcher/launcher_core.h"
#include "host/ovl.h"
#include "host/host_services.h"

// Table order; an absent edition's row has a null address.
static const qzgame *const sBuilt[QZ_GAME_COUNT] = {
    &kmv::qzgame, &kiv::qzgame, &kav::qzgame, &kev::qzgame,
    &kov::qzgame, &vaz::qzgame, &vaz::kyv_qzgame,
};

const qzgame *PORT_Game = &kmv::qzgame;

const qzgame *const *PORT_BuiltGames(void) { return sBuilt; }

const qzgame *PORT_GameByCode(const char *code) {
  if (!code) return sBuilt[0];
  for (const qzgame *g : sBuilt)
    if (g && g->code && std::strcmp(g->code, code) == 0) return g;
  return nullptr;
}

void PORT_SetGame(const char *code) {
  const qzgame *row = PORT_GameByCode(code);
  if (!row) {
    std::fprintf(stderr,
                 "qzport: this build has no game %s: its ROM was not there when the program was built: Morvane runs\n",
                 code ? code : "(none)");
    row = sBuilt[0];
  }
  // The first choice is named too: Morvane, the row before any choice,
  // gets its line when it is chosen.
  static const qzgame *announced = nullptr;
  if (row != announced) {
    announced = row;
    const LC_Game *lc = row ? LC_GameByCode(row->code) : nullptr;
    std::fprintf(stderr, "qzport: game: %s\n", lc ? lc->title : row ? row->code : "(none)");
  }
  PORT_Game = row;
  PortOvl_SetGame(row);
}

void GameFromHeader(void) {
  FILE *f = std::fopen("header.bin", "rb");
  if (!f) return;
  unsigned char h[16];
  size_t n = std::fread(h, 1, sizeof h, f);
  std::fclose(f);
  if (n < sizeof h) return;
  char code[5];
  std::memcpy(code, h + 12, 4);
  code[4] = 0;
  PORT_SetGame(code);
}

void Host_PORT_SoundHeap(u8 **base, u32 *size) {
  const qzgame *g = PORT_Game;
  void *b = g ? (g->sndHeapFn ? g->sndHeapFn() : g->sndHeap) : nullptr;
  *base = (u8 *)b;
  *size = b ? g->sndHeapSize : 0;
}
