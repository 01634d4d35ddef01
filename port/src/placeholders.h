// Services of later subsystems that start-up calls, in their least form.
#pragma once

// Arms the menu skipping for the game about to start.
void PORT_SkipMenuArm(void);
// Enables the card library.
void CARD_Enable(int on);
