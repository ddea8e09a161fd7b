#pragma once
// Connects the analytics, session, attribution and remote-configuration services to the
// seams of the layers below them (core hooks, ads facade, player data).
void WireAnalyticsServices();
