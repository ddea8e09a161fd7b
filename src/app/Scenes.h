#pragma once
// Registers the game's three scenes.
void RegisterScenes();
