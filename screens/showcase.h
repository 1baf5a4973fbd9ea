#pragma once
// Opens the map screen on the campaign in the data folder, with one scene on top, so that the
// screens can be looked at and pictured without playing up to them (tavrosk --scene NAME).
//   map          the map screen          map-zoomed  zoomed in on the player's capital
//   chronicle    the chronicle           city-info   the information of a neighbouring enemy city
//   confirm      the leave confirmation  tip         a hero's tip with his portrait
//   toast        the toast of touching an enemy city
//   strategy     the strategy guide      settings    the sound settings
//   enemy        the enemy heroes a hero of the capital may solicit
//   captives     the captives of the player's city that holds the most
//   transfer     conscription in the player's capital (the amount dialog)
//   transport    the transport dialog    map-select  the map dialog choosing a march target
//   equip        fitting equipment from the capital's stock (taking it off when it has none)
//   battle       a battle with a neighbour, ten heroes a side, at the player's phase
//   battle-marks a piece selected, its move and attack cells marked
//   battle-plan  its stratagem list       battle-pause the battle's pause dialog
//   menu-interior, menu-military, menu-diplomacy, menu-personnel   a command group's menu
//   action       the hero list of reclaiming in the selected city
//   load-list    the slot list for loading, the autosave first (written when there is none)
// A campaign whose row names no ruler of the player (as `tavrosk sim` leaves it) gets the first
// ruler who holds a city, as the ruler choice would write him.

#include <string>
#include <vector>

const std::vector<std::string>& ShowcaseScenes();

// Builds the root canvas and the scene; false with a reason when there is no campaign or the
// scene is unknown.
bool BuildShowcase(const std::string& scene, std::string* error);
