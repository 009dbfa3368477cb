#include "game/SceneAssets.h"

#include "engine/app/ScenePreloader.h"

void registerSceneAssets(eng::ScenePreloader& preloader) {
  // The menu's own button click and music.
  preloader.addSceneAssets("Main", {"Sound/button", "Sound/Bgm"});
  // The game scene: the HUD the rules make at start-up; every gun a level, a gift or an offer
  // can hand out and the double-gun level's pair; every target kind the table cells name,
  // the centre bottles and the thrown objects of the special levels; the falling object and
  // the bomb; and every sound, since each gun, target and screen plays its own.
  preloader.addSceneAssets(
      "Menu", {"Prefab/UICanvas", "Prefab/gun/", "Prefab/DoubleGun/", "Prefab/Bottle/",
               "Prefab/Bottle 1/", "Prefab/Bottle 2/", "Prefab/Bottle 2 /", "Prefab/Bottle 3/",
               "Prefab/Bottle 4/", "Prefab/Bottle 5/", "Prefab/Bottle 6/", "Prefab/ThrowThing/",
               "Prefab/Bowi", "Prefab/Boom", "Sound/",
               // The special levels' spent miss icon, which only the HUD's code names.
               "Sprites/Happy/fun_icon_miss02"});
}
