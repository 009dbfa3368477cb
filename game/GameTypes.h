#pragma once

// Registers every component type of the game with the engine, so that templates, scenes,
// buttons and animation events can name them. Safe to call more than once.
void registerGameTypes();
