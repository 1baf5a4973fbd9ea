#pragma once
// The host activity behind CallNative: language, adverts, privacy page, contact page, log-out.
// host/ has the implementations (DesktopHost for this program, TestHost for tests).

class HostActivity {
  public:
    virtual ~HostActivity() = default;
    virtual int Lang() = 0;          // "lang": 1 zh, 3 jp, other hk
    virtual void ShowBanner() = 0;   // "showBanner"
    virtual void HidenBanner() = 0;  // "hidenBanner"
    virtual void ShowAd() = 0;       // "showAd": interstitial
    virtual void ShowReward() = 0;   // "showReward": answers "ActionDialog"
    virtual void
    ShowCustomHeroReward() = 0;          // "ShowCustomHeroReward": answers "AddCustomHeroDialog"
    virtual void JumpQQ() = 0;           // contact page
    virtual void PriviceAndroid() = 0;   // privacy page
    virtual void LoginOutAndroid() = 0;  // account log-out
    // False when the host has no accounts (the start screen then hides its log-out button).
    virtual bool HasAccounts() const = 0;
};
