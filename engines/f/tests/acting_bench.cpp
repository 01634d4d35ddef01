// One acting performance's four scoring steps on the kit's moves, against
// adding the same points worked out beforehand.
#include <benchmark/benchmark.h>

#include <memory>

#include "f/acting_competition.h"
#include "f/contest.h"
#include "f_kit.h"
#include "fkit.h"

using namespace QZ_NS;

namespace f_acting_bench {

// Times one contestant's scoring against a bare addition of the same points. Stage sets up a
// contest with fixed order, moves and judges and prepares the turn once; Perform then runs the
// appeal from begin to end in the order the steps build on the shared result.
struct Stage {
  std::unique_ptr<Contest> contest = std::make_unique<Contest>();
  std::unique_ptr<ActingCompetition> work = std::make_unique<ActingCompetition>();
  Stage() {
    work->contest = contest.get();
    for (u8 c = 0; c < 4; c++) {
      work->progress.order[c] = c;
      work->progress.moves[c] = (u16)(fkit::kKitActingMoves + 3 * c + 1);
      work->progress.judges[c] = (u8)(c % 3);
    }
    ActingCompetition_PrepareTurn(work.get());
  }
  s32 Perform(u32 position) {
    ActingResult *r = &work->performance.result;
    const u32 actor = work->progress.order[position];
    ActingCompetition_BeginAppeal(work.get(), r);
    ActingCompetition_StepBaseAppeal(work.get(), r, actor);
    ActingCompetition_StepEffects(work.get(), r, actor, position);
    ActingCompetition_StepCarry(work.get(), r, actor);
    ActingCompetition_StepVoltage(work.get(), r, actor);
    ActingCompetition_EndAppeal(work.get(), r);
    return r->contestants[actor].points;
  }
};

void ActingScoringSteps(benchmark::State &state) {
  ftest::BenchInKitHeaps();
  Stage stage;
  for (auto _ : state) {
    // Voltage is part of the stage's lasting progress, so it is zeroed to start every pass from
    // the same level.
    stage.work->progress.voltage[0] = stage.work->progress.voltage[1] = stage.work->progress.voltage[2] = 0;
    benchmark::DoNotOptimize(stage.Perform(1));
  }
}
BENCHMARK(ActingScoringSteps);

void ActingPrecomputedPoints(benchmark::State &state) {
  ftest::BenchInKitHeaps();
  Stage stage;
  // Worked out before the loop, so scoring stays out of the timing.
  const s32 points = stage.Perform(1);
  s16 total = 0;
  for (auto _ : state) {
    // The cast narrows the sum back to 16 bits on each pass.
    total = (s16)(total + points);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(ActingPrecomputedPoints);

}  // namespace f_acting_bench
