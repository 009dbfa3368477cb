#pragma once

namespace eng {
class ScenePreloader;
}

// Tells the preloader what the game's code makes and plays by name in each scene, beyond
// what the scene data names, so that both scenes are read whole while they load.
void registerSceneAssets(eng::ScenePreloader& preloader);
