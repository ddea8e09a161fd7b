#pragma once
// Script commands of the home screen and its panels (taps on their buttons, switches, the daily
// reward, free-coin videos) and expectations on preferences, panels, music and fades.
void RegisterHomeCommands();
