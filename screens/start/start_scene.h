#pragma once
// The start scene: the root canvas with its four panel layers, the StartScene component that sets
// the screen up and creates the services, and the start panel. BuildStartScene() makes it all;
// the program and the headless tests call it once the engine and the host are ready.
//
// StartScene, when created and before any panel is used: 60 frames a second; the drag threshold
// from the screen density; the canvas matched to the screen height on wide screens; the panel
// manager on this canvas with the battle screen registered as "PlayingPanel" (when the game has
// one); then, in this order, the battle image set, the store and the localisation service.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

class StartScene : public engine::Component {
  public:
    engine::Ref<engine::GameObject> mEventSystemObj;
    engine::Ref<engine::GameObject> GamePanel;
    engine::Ref<engine::GameObject> PlayingPanel;

    // Background music at volume 0.3 / paused.
    void PlayBg();
    void StopBg();

    void Awake() override;

  private:
    void RegisterBattleScreen();
};

// The scene on `root` (a canvas with the four layers), or on a new root canvas named "Canvas"
// when none is given; returns the canvas.
engine::GameObject* BuildStartScene(engine::GameObject* root = nullptr);
