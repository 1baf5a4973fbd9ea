/*
 * Logs each host call by name and, for rewarded calls, answers the waiting panel before the call
 * returns.
 */
#include "support/test_host.h"

#include <algorithm>

#include "framework/call_native.h"

int TestHost::Count(const std::string& method) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), method));
}

int TestHost::Lang() {
    calls.push_back("lang");
    return language;
}

void TestHost::ShowReward() {
    calls.push_back("showReward");
    // A Silent reward is still logged, but the panel hears nothing.
    if (reward != Reward::Silent)
        CallNative::DeliverToPanel("ActionDialog",
                                   reward == Reward::Granted ? "OnSescure" : "OnSescureFail");
}

void TestHost::ShowCustomHeroReward() {
    calls.push_back("ShowCustomHeroReward");
    // Success is reported here as "AddHero", not "OnSescure"; the failure message is the same for
    // both dialogs.
    if (reward != Reward::Silent)
        CallNative::DeliverToPanel("AddCustomHeroDialog",
                                   reward == Reward::Granted ? "AddHero" : "OnSescureFail");
}
