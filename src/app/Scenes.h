#pragma once
// Registers the game's three scenes; `themes` (which must outlive them) feeds the play screen.
class IThemeProgress;
void RegisterScenes(IThemeProgress* themes);
