#pragma once
// The calls into the host activity. Without a host every call does nothing and GetLanguage
// answers 0. The host answers reward calls later by calling a method, by name, on the panel
// object named after its panel (DeliverToPanel), always on the main thread.

#include <memory>
#include <string>

#include "framework/host_activity.h"

class CallNative {
  public:
    static int GetLanguage();
    static void ShowBanner();
    static void HidenBanner();
    static void ShowInterstitial();
    static void ShowReward();
    static void ShowCustomHeroReward();
    static void JumpQQ();
    static void PriviceDialig();
    static void LoginOut();
    static bool HasAccounts();

    // The running host (null: none).
    static void SetHost(std::shared_ptr<HostActivity> host);
    static HostActivity* Host();

    // Queues, for the main thread, a call of the method named `method` (taking no argument) on the
    // active scene object named `panel`. Nothing happens when there is no such object or method.
    static void DeliverToPanel(const std::string& panel, const std::string& method);
};
