#pragma once
// Registers the game's three scenes; `themes` (which must outlive them) feeds the play screen.
class ThemeSwapController;
void RegisterScenes(ThemeSwapController* themes);
