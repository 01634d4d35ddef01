// Music players at game speed: which driver players carry music, and their
// tempo ratio divided by the slow-down factor so music keeps its pace while
// the game runs faster.
#include <cstdio>
#include <cstdlib>

#include "base/machine_mem.h"
#include "host/host_services.h"
#include "hw/sim_snd.h"
#include "snd/snd.h"
#include "base/options.h"

namespace {

// Tracks a player number and the game's own tempo ratio for 32 driver players. Ratios pass through
// Scaled, which divides them for players whose number is in the music mask, and go out as player
// parameter 26. The undivided ratio is what is stored, so a new factor can be applied to it
// without piling up rounding, and factor 1 restores it in full.
constexpr int kPlayers = 32;

QZ_MACHDATA int sSlotPlayer[kPlayers] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                         -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
QZ_MACHDATA int sMusicSlow = 1;
QZ_MACHBSS int sGameRatio[kPlayers];

bool CarriesMusic(int p) {
  if (p < 0 || p >= kPlayers) return false;
  const int m = sSlotPlayer[p];
  // The range test keeps the shift within 32 bits. The default mask 0x41 has bits 0 and 6 set.
  return m >= 0 && m < 32 && (SIM_Snd_MusicPlayerMask() >> m & 1);
}

int Scaled(int p, int r) {
  const int f = sMusicSlow;
  if (f <= 1 || !CarriesMusic(p)) return r;
  // Divides with rounding to nearest: 256 by 3 is 515 / 6 = 85. Ratio 1 by 4 gives 6 / 8 = 0,
  // which is raised to 1.
  const int s = (2 * r + f) / (2 * f);
  return s < 1 ? 1 : s;
}

void PushRatio(int p) {
  const int r = sGameRatio[p] ? sGameRatio[p] : 256;
  SNDi_SetPlayerParam(p, 26, (u32)Scaled(p, r), 2);
}

}  // namespace

extern "C" {

void SIM_Snd_SeqPlayerAssign(int driverPlayer, int playerNo) {
  if (driverPlayer >= 0 && driverPlayer < kPlayers) sSlotPlayer[driverPlayer] = playerNo;
}

u32 SIM_Snd_MusicPlayerMask(void) {
  static const u32 mask = [] {
    const char *v = QzOptionText("QZPORT_MUSICPLAYERS");
    return v && *v ? (u32)std::strtoul(v, nullptr, 16) : 0x41u;
  }();
  return mask;
}

void SIM_Snd_SetMusicSlow(int factor) {
  if (factor == sMusicSlow) return;
  sMusicSlow = factor;
  for (int p = 0; p < kPlayers; p++)
    if (CarriesMusic(p)) PushRatio(p);
}

void SNDi_MusicBeforeStart(int player) { SIM_Audio_SlotMusic(player, CarriesMusic(player) ? 1 : 0); }

void SNDi_MusicAfterStart(int player) {
  static const bool log = QzOptionFlag("QZPORT_SNDLOG");
  const bool in = player >= 0 && player < kPlayers;
  if (log)
    std::fprintf(stderr, "snd: start slot %d qvs-player %d wav %llu\n", player, in ? sSlotPlayer[player] : -1,
                 (unsigned long long)SIM_Audio_WavFrames());
  if (!in) return;
  // Drops the previous sequence's ratio, so the push starts from 256: factor 4 sends 64.
  sGameRatio[player] = 0;
  if (sMusicSlow >= 2 && CarriesMusic(player)) PushRatio(player);
}

void SND_SetPlayerTempoRatio(int player, int ratio) {
  if (player >= 0 && player < kPlayers) sGameRatio[player] = ratio;
  SNDi_SetPlayerParam(player, 26, (u32)(player >= 0 && player < kPlayers ? Scaled(player, ratio) : ratio), 2);
}

}  // extern "C"
