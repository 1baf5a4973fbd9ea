#pragma once
// The root canvas of the screens: an object filling the canvas with the four panel layers
// "Bot", "Mid", "Top" and "System" as children, drawn in that order (later above earlier).

#include <string>

namespace engine {
class GameObject;
}

engine::GameObject* CreateUiRoot(const std::string& name = "Canvas");

// Every component type of the framework, registered under its name for layout files.
void RegisterFrameworkComponents();
