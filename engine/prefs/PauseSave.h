#pragma once

namespace eng {

class Engine;

// Saves the engine's preference store (whichever it holds at the time) each time the app goes to
// the background, after the components have stored what they keep: a phone may end a
// backgrounded app without a word. The app registers it; the engine itself knows no store.
// Pause hooks run in the order they were added: one that stores anything goes before this one.
void saveOnPause(Engine& engine);

}  // namespace eng
