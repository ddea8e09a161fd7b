#pragma once
// Connects the core's seams to the systems above it.
void WireGame();
void UnwireGame();
