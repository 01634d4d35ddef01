// Least forms of what a battle from the field calls and whose units are not
// built yet, one per operation: the encounter effects end at once, until
// their own units replace the entries.
#include "m1/enc_eff.h"
#include "m1/game_system.h"

namespace QZ_NS {

static int EndsAtOnce(GameEvent *, int *, void *) { return GAME_EVENT_FINISHED; }
static GameEvent *EffectEndingAtOnce(GSYS *gsys) { return GameEvent_Create(gsys, nullptr, EndsAtOnce, 0); }

// ---------------------------------------------------------------- encounter effects

// Stands in for EncEffModel_CreateModel7: the effect ends at once.
GameEvent *EncEffModel_CreateModel7(GSYS *gsys, Field *, u32) { return EffectEndingAtOnce(gsys); }
// Stands in for EncEffModel_CreateModel9: the effect ends at once.
GameEvent *EncEffModel_CreateModel9(GSYS *gsys, Field *, u32) { return EffectEndingAtOnce(gsys); }
// Stands in for EncEffModel_CreateModel5: the effect ends at once.
GameEvent *EncEffModel_CreateModel5(GSYS *gsys, Field *, u32) { return EffectEndingAtOnce(gsys); }
// Stands in for EncEffModel_CreateModel3: the effect ends at once.
GameEvent *EncEffModel_CreateModel3(GSYS *gsys, Field *, u32) { return EffectEndingAtOnce(gsys); }
// Stands in for EncEffModel_CreateModel1: the effect ends at once.
GameEvent *EncEffModel_CreateModel1(GSYS *gsys, Field *, u32) { return EffectEndingAtOnce(gsys); }
// Stands in for EncEffModel_CreateKlyvia: the effect ends at once.
GameEvent *EncEffModel_CreateKlyvia(GSYS *gsys, Field *, u32) { return EffectEndingAtOnce(gsys); }
// Stands in for EncEffRipple_CreateLight: the effect ends at once.
GameEvent *EncEffRipple_CreateLight(GSYS *gsys, Field *, u32) { return EffectEndingAtOnce(gsys); }
// Stands in for EncEffRipple_CreateDark: the effect ends at once.
GameEvent *EncEffRipple_CreateDark(GSYS *gsys, Field *, u32) { return EffectEndingAtOnce(gsys); }
// Stands in for EncEffCells_Create: the effect ends at once.
GameEvent *EncEffCells_Create(GSYS *gsys, Field *, u32) { return EffectEndingAtOnce(gsys); }
// Stands in for EncEffSpread_Create: the effect ends at once.
GameEvent *EncEffSpread_Create(GSYS *gsys, Field *, u32) { return EffectEndingAtOnce(gsys); }
// Stands in for EncEffColumns_Create: the effect ends at once.
GameEvent *EncEffColumns_Create(GSYS *gsys, Field *, u32) { return EffectEndingAtOnce(gsys); }
// Stands in for EventEncountEffectCutin_Create: the cut-in ends at once.
GameEvent *EventEncountEffectCutin_Create(GSYS *gsys, Field *, u32, u32) { return EffectEndingAtOnce(gsys); }
// Stands in for EncEffModel_Render: nothing drawn.
void EncEffModel_Render(EncEff *, u32, u32, u32) {}
// Stands in for EncEffRipple_ClearAndDraw: nothing drawn.
void EncEffRipple_ClearAndDraw(EncEff *, u32, u32, u32) {}
// Stands in for EncEffGrid_ClearAndDraw: nothing drawn.
void EncEffGrid_ClearAndDraw(EncEff *, u32, u32, u32) {}

}  // namespace QZ_NS
