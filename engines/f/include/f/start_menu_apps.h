// The start menu's applications: the open function of each option, run
// once the field has faded out, and the return handler that reads the
// application's result and opens the next one, reopens the menu or closes.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct FieldTask;

BOOL StartMenu_OpenVoskzuv(FieldTask *task);
BOOL StartMenu_OpenPartyMenu(FieldTask *task);
BOOL StartMenu_Bag(FieldTask *task);
BOOL StartMenu_TrainerCase(FieldTask *task);
BOOL StartMenu_Options(FieldTask *task);
BOOL StartMenu_Chat(FieldTask *task);

BOOL StartMenu_ExitVoskzuv(FieldTask *task);
BOOL StartMenu_ExitPartyMenu(FieldTask *task);
BOOL StartMenu_ExitBag(FieldTask *task);
BOOL StartMenu_ExitTrainerCase(FieldTask *task);
BOOL StartMenu_ExitOptions(FieldTask *task);
BOOL StartMenu_ExitChat(FieldTask *task);
// After the town map item, the journal, the friend roster, the recorder
// and the treat case opened from the bag: the bag again.
// After the summary: the party menu again, finishing a move's teaching
// when a move was being chosen.
BOOL StartMenu_ExitSummary(FieldTask *task);
// The berry tag viewer: the chosen berry first, then every berry the bag
// holds; its end brings the bag back with the berries' scroll.
void StartMenu_ShowBerryTag(FieldTask *task, u16 item);
BOOL StartMenu_ExitBerryTag(FieldTask *task);
BOOL StartMenu_ExitTownMap(FieldTask *task);
// After the town map in fly mode: the fly to the chosen place, or the
// party menu on the same creature.
BOOL StartMenu_FlyDestinationSelected(FieldTask *task);
BOOL StartMenu_ExitJournal(FieldTask *task);
BOOL StartMenu_ExitKiblet(FieldTask *task);
BOOL StartMenu_ExitVsRecorder(FieldTask *task);
BOOL StartMenu_ExitSkaskandCase(FieldTask *task);
// Where the mail application was started from.
enum : u8 {
  MAIL_ORIGIN_PARTY_GIVE = 0,
  MAIL_ORIGIN_BAG_GIVE = 1,
  MAIL_ORIGIN_PARTY_READ = 2,
  MAIL_ORIGIN_BAG_READ = 3,
};
struct StartMenuMailData {
  u16 item;
  u8 slot;
  u8 origin;
};
StartMenuMailData *StartMenu_BuildMailData(u16 item, u8 origin, u8 slot);
BOOL StartMenu_ExitMail(FieldTask *task);

// The evolution scene the party menu asked for (states 6 and 7); its end
// reopens the bag on the creature with the map's music.
void StartMenu_EvolutionInit(FieldTask *task);
void StartMenu_Evolution(FieldTask *task);

}  // namespace QZ_NS
