#pragma once
// Script commands of the piggy bank and the lucky wheel (taps, the wheel's buttons, the
// player's bank and spins).
void RegisterRewardCommands();
