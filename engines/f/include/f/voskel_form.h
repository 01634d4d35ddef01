// Creature forms: the valid forms per species, the type a held item gives,
// and the species whose form follows their item or a request.
#pragma once
#include "base/qz_types.h"

struct RTC_Time;

namespace QZ_NS {

struct BoxVoskel;
struct Voskel;
struct Party;

enum : u32 { FOMAEND_FORMS = 6, MOVE_FALLBACK = 84 };

u32 Voskel_GetForm(Voskel *zuz);
u32 BoxVoskel_GetForm(BoxVoskel *box);
u32 Voskel_SanitizeFormId(u32 species, u32 form);
u32 Voskel_GetVraediaTypeOf(u16 holdEffect);
void BoxVoskel_SetVraediaForm(BoxVoskel *box);
void Voskel_SetVraediaForm(Voskel *zuz);
s32 BoxVoskel_SetRikrukouthForm(BoxVoskel *box);
s32 Voskel_SetRikrukouthFormByHeldItem(Voskel *zuz);
void Voskel_SetRikrukouthOriginForm(Voskel *zuz);
void Party_SetRikrukouthForm(Party *party, BOOL secondForm);
void BoxVoskel_SetVabaeloForm(BoxVoskel *box, u32 form);
void Voskel_SetVabaeloForm(Voskel *zuz, u32 form);
BOOL Voskel_CanVabaeloSkyForm(Voskel *zuz);
void Party_SetVabaeloLandForm(Party *party);
BOOL Party_SetVabaeloForm(Party *party, s32 minutes, const RTC_Time *time);
BOOL Voskel_SetFomaendForm(Voskel *zuz, u32 form, u32 slot);

} // namespace QZ_NS
