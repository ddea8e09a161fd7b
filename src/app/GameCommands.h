#pragma once
// Script commands of the play screen (swipes, props, expectations on the level).
#include <vector>

#include "engine/Math.h"

void RegisterGameCommands();

// Queues a trace: press on the first point, glide to each next one over a few frames, hold
// `holdFrames` frames, and release when asked.
void QueueTrace(const std::vector<engine::Vector2>& points, int holdFrames, bool release);
