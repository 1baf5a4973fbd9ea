/*
 * Pairs city records with the map's markers by list position and keeps the map picture's scale,
 * place and dragging in step. CollectCityMarkers supplies the marker list that labelling, scaling
 * and zooming work on. CityMapFit rewrites the picture's scale from its zoom field in Update, so
 * ZoomCityMap sets that field rather than the scale alone. Centring first brings the scale up to
 * date and then moves the picture.
 */
#include "commands/city_map.h"

#include <algorithm>
#include <map>
#include <string>

#include "commands/city_script.h"
#include "data/data_service.h"
#include "engine/core/game_object.h"
#include "engine/core/utf8.h"
#include "engine/ui/map_drag_area.h"
#include "framework/localization_manager.h"

std::string FirstCharacter(const std::string& text) {
    if (text.empty()) return {};
    engine::utf8::Decoded first = engine::utf8::DecodeAt(text, 0);
    if (!first.wellFormed) return {};
    // The decoded length counts bytes, so a text that starts with a three-byte character gives
    // those three bytes, not a broken piece.
    return text.substr(0, first.length);
}

std::vector<CityScript*> CollectCityMarkers(engine::GameObject* map) {
    std::vector<CityScript*> markers;
    if (!map) return markers;
    // Looks at direct children; one without a CityScript takes no index, so it does not shift the
    // pairing with the cities.
    for (engine::GameObject* child : map->Children())
        if (auto* marker = child->GetComponent<CityScript>()) markers.push_back(marker);
    return markers;
}

void LabelCityMarkers(DataService& store, const std::vector<CityScript*>& markers,
                      const std::function<void(int)>& onSelect) {
    std::vector<City> cities = store.GetCity();
    std::map<int, std::string> initials;  // kingdom -> first character of its ruler's name
    for (size_t i = 0; i < cities.size() && i < markers.size(); ++i) {
        const City& city = cities[i];
        CityScript* marker = markers[i];
        marker->CityId = city.id;
        marker->SetName(city.name.value_or(""));
        marker->SetType(city.country);
        marker->CityOnClick(onSelect);
        auto it = initials.find(city.country);
        // Markers of one kingdom share one ruler lookup. Kingdom 0, a missing ruler or a name
        // without a usable first character keeps the rulerNone text.
        if (it == initials.end()) {
            std::string initial = LocalizationManager::GetInstance().Text("rulerNone");
            if (city.country != 0)
                if (auto ruler = store.GetCountryKing(city.country))
                    if (std::string first = FirstCharacter(ruler->name.value_or(""));
                        !first.empty())
                        initial = first;
            it = initials.emplace(city.country, initial).first;
        }
        marker->SetCountry(it->second);
    }
}

float CityMapFit::Scale() const {
    const engine::GameObject* map = Owner();
    const engine::GameObject* view = map->Parent();
    engine::Vec2 own = map->Size();
    if (!view || own.x <= 0 || own.y <= 0) return kMapRestScale * zoom;
    engine::Vec2 room = view->Size();
    // The larger ratio covers both sides: a 1600 by 900 view over a 1000 by 800 map gives 1.6 and
    // 1.125, so 1.6 at rest and 2.88 at zoom 1.8.
    return std::max({room.x / own.x, room.y / own.y, kMapRestScale}) * zoom;
}

void CityMapFit::Update(double) {
    engine::GameObject* map = Owner();
    float s = Scale();
    if (map->Rect().localScale.x != s || map->Rect().localScale.y != s)
        map->Rect().localScale = {s, s};
    if (auto* drag = map->GetComponent<engine::MapDragArea>()) {
        engine::GameObject* view = map->Parent();
        engine::Vec2 room = view ? view->Size() : engine::Vec2{};
        engine::Vec2 own = map->Size();
        // Half a unit of slack keeps float rounding from enabling the drag on a map that just
        // fits.
        bool larger = own.x * s > room.x + 0.5f || own.y * s > room.y + 0.5f;
        drag->enable = larger;
        if (larger) drag->Clamp();
    }
}

void ScaleCityMarkers(const std::vector<CityScript*>& markers, bool biger) {
    float m = biger ? kMarkerZoom : 1.0f;
    for (CityScript* marker : markers) marker->Owner()->Rect().localScale = {m, m};
}

void ZoomCityMap(engine::GameObject* map, const std::vector<CityScript*>& markers,
                 engine::MapDragArea* drag, bool on, engine::Vec2 restPosition) {
    CityMapFit* fit = map ? map->GetComponent<CityMapFit>() : nullptr;
    if (map) {
        float s = on ? kMapZoom : 1.0f;
        if (fit) {
            fit->zoom = s;
            s = fit->Scale();
        }
        map->Rect().localScale = {s, s};
        if (!on) map->Rect().anchoredPosition = restPosition;
    }
    ScaleCityMarkers(markers, on);
    // With a fit, Update decides on dragging, since a resting map can also exceed its view;
    // without one, dragging follows the zoom.
    if (fit)
        fit->Update(0);
    else if (drag)
        drag->enable = on;
}

void CentreCityMapOn(engine::GameObject* map, const CityScript* marker, engine::MapDragArea* drag) {
    engine::GameObject* view = map ? map->Parent() : nullptr;
    if (!view || !marker) return;
    if (auto* fit = map->GetComponent<CityMapFit>()) fit->Update(0);
    // In the view's own units, so a dialog still opening (its frame scaled) moves it as well.
    const engine::GameObject* m = marker->Owner();
    engine::Vec2 inMap = m->Rect().ToParent(map->LocalRect()).Apply(m->LocalRect().Center());
    engine::Vec2 inView = map->Rect().ToParent(view->LocalRect()).Apply(inMap);
    // A marker 300 units right of the view's centre moves the map 300 units left; the clamp then
    // holds it to the edges.
    map->Rect().anchoredPosition += view->LocalRect().Center() - inView;
    if (drag) drag->Clamp();
}
