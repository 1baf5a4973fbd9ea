#pragma once
// One city marker of the campaign map: the kingdom's flag with the first character of its ruler's
// name, the city's name, and the selection animation ("City" while selected, "Nomal" at rest).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

class CityScript : public engine::Component {
  public:
    int CityId = 0;
    engine::Ref<engine::Text> CityNameText;
    engine::Ref<engine::Text> CountryNameText;
    engine::Ref<engine::Image> IvFlag;
    std::vector<engine::Color> colors;  // by kingdom number mod 39
    engine::Ref<engine::Animator> animator;
    std::function<void(int)> actions;

    // Colours the flag with colors[type mod 39]; the kingdom label turns dark or light to stay
    // readable on it.
    void SetType(int type);
    void SetName(const std::string& name);
    void SetCountry(const std::string& name);
    // Dims the marker of a city the order cannot choose; a reachable one is drawn as it is.
    void SetReachable(bool reachable);
    bool Reachable() const { return reachable_; }
    void StartAnim();
    void StopAnim();
    void CityOnClick(std::function<void(int)> action) { actions = std::move(action); }

    void Awake() override;
    void Load(const engine::Fields& f) override;

  private:
    void Resolve();
    bool resolved_ = false;
    bool reachable_ = true;
};
