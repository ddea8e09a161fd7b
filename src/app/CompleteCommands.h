#pragma once
// Script commands of the level-complete panel: its buttons, bars and state.
void RegisterCompleteCommands();
