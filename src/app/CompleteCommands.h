#pragma once
// Script commands of the level-complete panel (its buttons, bars and state) and one that plays
// the current level through.
void RegisterCompleteCommands();
