#pragma once
// Script commands of the extra-word button and list and of the dictionary.
void RegisterWordCommands();
