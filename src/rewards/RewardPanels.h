#pragma once
// Registers the prefabs of the theme and cash panels under their resource paths.
void RegisterRewardPanels();
