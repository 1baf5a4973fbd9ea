#pragma once
// The host of the desktop program. Language from --lang, else from the locale; no adverts (a
// desktop game shows none); rewarded calls are granted at once unless rewards are off
// (--no-rewards, or the stored preference "Rewards" = 0), and the answer reaches the named panel on
// the main thread; the privacy and contact pages are the game's own texts; there are no accounts.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/host_activity.h"

class DesktopHost : public HostActivity {
  public:
    struct Settings {
        std::optional<int> language;  // from --lang
        bool noRewards = false;       // --no-rewards
    };
    explicit DesktopHost(Settings settings) : settings_(settings) {}

    int Lang() override;
    void ShowBanner() override {}
    void HidenBanner() override {}
    void ShowAd() override {}
    void ShowReward() override;
    void ShowCustomHeroReward() override;
    void JumpQQ() override;
    void PriviceAndroid() override;
    void LoginOutAndroid() override {}
    bool HasAccounts() const override { return false; }

    bool RewardsGranted() const;
    // Where the privacy and about pages go (a dialog, once the screens set one); without a viewer
    // they are printed on standard output.
    void SetDocumentViewer(
        std::function<void(const std::string& title, const std::string& body)> viewer) {
        viewer_ = std::move(viewer);
    }

    // zh_CN and other zh -> 1, zh_TW and zh_HK -> 0, ja -> 3, anything else -> 1.
    static int LanguageFromLocale(std::string_view locale);
    // The locale of messages: LC_ALL, else LC_MESSAGES, else LANG.
    static std::string CurrentLocale();
    static std::string PrivacyTitle(int language);
    static std::string PrivacyText(int language);
    static std::string AboutTitle(int language);
    static std::string AboutText(int language);
    // A text of the language file of `language`; empty when it is missing.
    static std::string PageText(int language, const std::string& key);

  private:
    void Show(const std::string& title, const std::string& body);
    Settings settings_;
    std::function<void(const std::string&, const std::string&)> viewer_;
};
