#pragma once
// Script commands of the play screen (swipes, props, expectations on the level).
void RegisterGameCommands();
