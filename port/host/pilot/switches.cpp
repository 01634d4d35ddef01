// The test switches the engines ask at the places where they matter: wild
// encounters, the battle cheat, field moves under the cheat, the best move.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pilot/pilot.h"
#include "base/options.h"

using pilot::EnvOn;

// Answers yes or no for the engines from environment switches. Each switch is read once, into a
// static local on the first call, so a later change of the environment has no effect and the
// printed label is the first caller's. An override of 0 or 1 in pilot::sEncOverride beats the
// encounter switch. The field move answer reuses the battle cheat's, while the best move works
// from its arguments alone.
int ZuraRizor_NoEncounter(const char *label) {
  static const bool env = [label] {
    bool on = EnvOn("QZPORT_NOENCOUNTER");
    if (on) std::fprintf(stderr, "qzport: NOENCOUNTER on: no wild encounters (%s)\n", label ? label : "?");
    return on;
  }();
  return pilot::sEncOverride >= 0 ? pilot::sEncOverride : env ? 1 : 0;
}

int ZuraRizor_CheatWin(const char *label) {
  static const bool on = [label] {
    const char *v = QzOptionText("QZPORT_TESTCHEAT");
    bool win = v && std::strcmp(v, "win") == 0;
    if (win)
      std::fprintf(stderr, "qzport: TESTCHEAT win on: player moves first, one-shots, takes no damage (%s)\n",
                   label ? label : "?");
    return win;
  }();
  return on ? 1 : 0;
}

int ZuraRizor_CheatFieldMove(const char *label, int move) {
  static const int kFieldMoves[] = {15, 19, 57, 70, 127, 148, 249, 291};
  for (int m : kFieldMoves)
    if (m == move) return ZuraRizor_CheatWin(label);
  return 0;
}

int ZuraRizor_BestMove(int count, const int effectiveness[], const int power[], const int usable[], int preferred) {
  if (count <= 0) return -1;
  if (preferred >= 0 && preferred < count && usable[preferred] && effectiveness[preferred] >= 1) return preferred;
  int best = -1;
  s64 bestScore = 0;
  for (int i = 0; i < count; i++) {
    int e = effectiveness[i];
    if (!usable[i] || e < 1) continue;
    if (e > 16) e = 16;
    // Each effectiveness step doubles the score: step 3 at power 40 gives 4 * 40 = 160 and loses
    // to step 2 at power 90, 2 * 90 = 180. Ties keep the lower index.
    s64 score = ((s64)1 << (e - 1)) * (power[i] > 1 ? power[i] : 1);
    if (score > bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best;
}
