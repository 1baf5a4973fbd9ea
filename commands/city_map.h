#pragma once
// The campaign map as both the map screen and the map selection dialog show it: the markers in
// the kingdoms' colours with their rulers' initials, and the zoom that enlarges the map, shrinks
// the markers and lets the map be dragged within its bounds.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class CityScript;
class DataService;
namespace engine {
class GameObject;
class MapDragArea;
}  // namespace engine

constexpr float kMapZoom = 1.8f;  // the map when zoomed in
// The map at rest is never drawn smaller than this: its markers' 28-unit labels come out at 30
// or more, the smallest text anywhere.
constexpr float kMapRestScale = 1.1f;
constexpr float kMarkerZoom = 0.65f;  // the markers on the zoomed map

// On the map picture: keeps it covering its view, whatever the view's shape. At rest its scale
// is the view's larger side over the map's (a view taller or wider than the map shows it larger,
// to be dragged across), at least kMapRestScale, times `zoom`; dragging is on whenever the map
// is larger than the view.
class CityMapFit : public engine::Component {
  public:
    float zoom = 1;
    // The scale the map is drawn at now (1 in a view of the map's own size, at rest).
    float Scale() const;
    void Update(double dt) override;
};

// The markers below the map picture, in child order (the i-th shows the i-th city).
std::vector<CityScript*> CollectCityMarkers(engine::GameObject* map);

// Marker i shows the city at list position i (cities beyond the markers have none): its id and
// name, its flag in the kingdom's colour and the first character of the kingdom's ruler's name
// ("空" for a kingdom without one). A click on it calls `onSelect` with the city's id.
void LabelCityMarkers(DataService& store, const std::vector<CityScript*>& markers,
                      const std::function<void(int)>& onSelect);

// The markers at their size on the zoomed map (biger) or at rest.
void ScaleCityMarkers(const std::vector<CityScript*>& markers, bool biger);

// Zooms the map in (on) or back (off, to `restPosition`), scales the markers with it and
// switches the dragging (a map with a CityMapFit keeps covering its view and drags whenever it
// is larger than the view).
void ZoomCityMap(engine::GameObject* map, const std::vector<CityScript*>& markers,
                 engine::MapDragArea* drag, bool on, engine::Vec2 restPosition);

// Moves the map so that `marker` (one of its markers) is in the middle of the map's view, as near
// as the map's edges allow, at the scale its CityMapFit gives it: a map opens on the city it is
// about, whatever part of the map the screen's shape shows.
void CentreCityMapOn(engine::GameObject* map, const CityScript* marker, engine::MapDragArea* drag);

// The first character (code point) of a UTF-8 text; empty for an empty text or one that does
// not start with a well-formed character.
std::string FirstCharacter(const std::string& text);
