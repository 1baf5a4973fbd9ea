#include "host/desktop_host.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "engine/res/preferences.h"
#include "framework/call_native.h"
#include "framework/localization_manager.h"
#include "framework/res_mgr.h"

int DesktopHost::Lang() {
    return settings_.language ? *settings_.language : LanguageFromLocale(CurrentLocale());
}

std::string DesktopHost::CurrentLocale() {
    // An empty variable counts as unset: with LC_ALL="" and LANG="ja_JP.UTF-8" the result is the
    // latter.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return v;
    return "";
}

int DesktopHost::LanguageFromLocale(std::string_view locale) {
    // "zh_TW.UTF-8", "zh-Hant-HK", "ja_JP@x": language, then region or script.
    std::string s;
    // Dropping the encoding or modifier and folding case and '-' leaves one form to match:
    // "zh-Hant-HK" becomes "zh_hant_hk". The cast to unsigned char matters because tolower is
    // undefined for negative char values.
    for (char c : locale) {
        if (c == '.' || c == '@') break;
        s += c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::string lang = s.substr(0, s.find('_'));
    if (lang == "ja") return 3;
    if (lang == "zh") {
        // The whole string is searched because a script may stand before the region: "zh_hant"
        // gives 0 without any region, while "zh_cn" matches nothing here and gives 1.
        for (const char* traditional : {"_tw", "_hk", "_hant", "_mo"})
            if (s.find(traditional) != std::string::npos) return 0;
        return 1;
    }
    return 1;
}

bool DesktopHost::RewardsGranted() const {
    // The default of 1 means that a player with no stored preference gets rewards.
    return !settings_.noRewards && engine::Preferences::Instance().GetInt("Rewards", 1) != 0;
}

void DesktopHost::ShowReward() {
    CallNative::DeliverToPanel("ActionDialog", RewardsGranted() ? "OnSescure" : "OnSescureFail");
}

void DesktopHost::ShowCustomHeroReward() {
    CallNative::DeliverToPanel("AddCustomHeroDialog",
                               RewardsGranted() ? "AddHero" : "OnSescureFail");
}

void DesktopHost::Show(const std::string& title, const std::string& body) {
    if (viewer_) {
        viewer_(title, body);
        return;
    }
    std::printf("%s\n\n%s\n", title.c_str(), body.c_str());
}

void DesktopHost::PriviceAndroid() {
    int l = Lang();
    Show(PrivacyTitle(l), PrivacyText(l));
}

void DesktopHost::JumpQQ() {
    int l = Lang();
    Show(AboutTitle(l), AboutText(l));
}

std::string DesktopHost::PageText(int language, const std::string& key) {
    // The pages are asked for in the language the player chose, which need not be the one the
    // game's text table was filled with yet.
    auto text = ResMgr::GetInstance().LoadText(std::string("Language/") +
                                               LocalizationManager::ResourceFor(language));
    auto texts = LocalizationManager::Parse(text.value_or(""));
    auto it = texts.find(key);
    return it == texts.end() ? "" : it->second;
}

std::string DesktopHost::PrivacyTitle(int language) {
    return PageText(language, "privacyTitle");
}

std::string DesktopHost::PrivacyText(int language) {
    return PageText(language, "privacyText");
}

std::string DesktopHost::AboutTitle(int language) {
    return PageText(language, "aboutTitle");
}

std::string DesktopHost::AboutText(int language) {
    return std::string("Tavrosk ") + TAVROSK_VERSION + "\n" + PageText(language, "aboutText");
}
