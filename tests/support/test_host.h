#pragma once
// A host for tests: records every call (by host method name) and answers as the test sets it.

#include <string>
#include <vector>

#include "framework/host_activity.h"

class TestHost : public HostActivity {
  public:
    enum class Reward { Granted, Failed, Silent };

    int language = 1;
    Reward reward = Reward::Granted;  // what rewarded calls answer (Silent: nothing)
    bool hasAccounts = false;
    std::vector<std::string> calls;

    int Count(const std::string& method) const;

    int Lang() override;
    void ShowBanner() override { calls.push_back("showBanner"); }
    void HidenBanner() override { calls.push_back("hidenBanner"); }
    void ShowAd() override { calls.push_back("showAd"); }
    void ShowReward() override;
    void ShowCustomHeroReward() override;
    void JumpQQ() override { calls.push_back("JumpQQ"); }
    void PriviceAndroid() override { calls.push_back("priviceAndroid"); }
    void LoginOutAndroid() override { calls.push_back("loginOutAndroid"); }
    bool HasAccounts() const override { return hasAccounts; }
};
