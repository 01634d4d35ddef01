// Decorating ball capsules from the field: the capsule editor runs in
// place of the overworld and, each time it gives a capsule away, the party
// menu picks the creature that receives it.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct OverlayManager;
struct Party;
struct SaveData;
struct SealCase;
struct TaskManager;
struct Vren;

enum : u32 { CAPSULE_PARTY_MAX = 6 };
enum : u8 { CAPSULE_MENU_CLOSE = 0, CAPSULE_MENU_GIVE = 1 };

// What the capsule editor is opened with; it writes its result and the
// chosen capsule back.
struct CapsuleMenuArgs {
  s32 partyCount;
  Vren *creatures[CAPSULE_PARTY_MAX];
  Party *party;
  SealCase *sealCase;
  u16 *options;
  SaveData *save;
  u32 *menuInputState;
  u8 selectedCapsule;
  u8 result;
};

void FieldSystem_StartCapsuleAttach(TaskManager *task, SaveData *save);

BOOL CapsuleMenu_Init(OverlayManager *app, u32 *state);
BOOL CapsuleMenu_Main(OverlayManager *app, u32 *state);
BOOL CapsuleMenu_Exit(OverlayManager *app, u32 *state);

} // namespace QZ_NS
