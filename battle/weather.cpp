/*
 * Picks the day's weather by season from one percentile draw.
 */
#include "battle/weather.h"

int RollWeather(int month, int current, Rng& rng) {
    // Drawn even for a month outside 1 to 12, which keeps the current weather.
    int d = rng.Next(100);
    switch (month) {
        case 12:
        case 1:
        case 2:
            // Winter: 0 to 40 fair, 41 to 80 snow, 81 to 99 dry.
            if (d >= 41 && d <= 80) return weather::Snow;
            return d >= 81 ? weather::Dry : weather::Fair;
        case 3:
        case 4:
        case 5:
            return d >= 51 ? weather::Rain : weather::Fair;
        case 6:
        case 7:
        case 8:
            if (d >= 51 && d <= 79) return weather::Rain;
            return d >= 81 ? weather::Dry : weather::Fair;
        case 9:
        case 10:
        case 11:
            return d >= 51 ? weather::Dry : weather::Fair;
        default:
            return current;
    }
}
