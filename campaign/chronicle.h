#pragma once
// Reading the state of the campaign as a whole: pending messages into the chronicle, and who holds
// how much of the map.

#include <optional>
#include <string>
#include <vector>

#include "data/data_service.h"

// Takes the oldest pending message, stores it as a chronicle entry (its hero and text, the current
// date and the hero's name if the hero exists) and deletes it. Returns it, or nothing when none is
// pending. This is what the map screen does with each message it shows.
std::optional<MessageTask> MovePendingMessageToChronicle(DataService& store);

// Every pending message moved the same way, oldest first, in one transaction (one synced commit
// for the whole lot instead of one each).
std::vector<MessageTask> MoveAllPendingMessagesToChronicle(DataService& store);

struct KingdomStanding {
    int country = 0;
    int rulerId = 0;  // 0 when the kingdom has no free ruler
    std::string ruler;
    int cities = 0;
    int heroes = 0;          // free heroes serving it
    long long soldiers = 0;  // led by those heroes
};

// Every kingdom that owns a city, the largest first (then by kingdom number).
std::vector<KingdomStanding> Standings(DataService& store);
