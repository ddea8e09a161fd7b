#pragma once
// Script commands for the theme and cash panels and the text fields.
void RegisterPanelCommands();
