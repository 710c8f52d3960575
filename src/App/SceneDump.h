#pragma once
#include <nlohmann/json.hpp>

class World;

// The object tree as JSON: one entry per object in creation order (hidden hosts left out).
nlohmann::json DumpScene(const World& world);
nlohmann::json DumpPrefs();
