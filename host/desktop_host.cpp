#include "host/desktop_host.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "engine/res/preferences.h"
#include "framework/call_native.h"

int DesktopHost::Lang() {
    return settings_.language ? *settings_.language : LanguageFromLocale(CurrentLocale());
}

std::string DesktopHost::CurrentLocale() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return v;
    return "";
}

int DesktopHost::LanguageFromLocale(std::string_view locale) {
    // "zh_TW.UTF-8", "zh-Hant-HK", "ja_JP@x": language, then region or script.
    std::string s;
    for (char c : locale) {
        if (c == '.' || c == '@') break;
        s += c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::string lang = s.substr(0, s.find('_'));
    if (lang == "ja") return 3;
    if (lang == "zh") {
        for (const char* traditional : {"_tw", "_hk", "_hant", "_mo"})
            if (s.find(traditional) != std::string::npos) return 0;
        return 1;
    }
    return 1;
}

bool DesktopHost::RewardsGranted() const {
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

std::string DesktopHost::PrivacyTitle(int language) {
    if (language == 1) return "隐私说明";
    if (language == 3) return "プライバシーについて";
    return "隱私權政策";  // the name of the button that opens it
}

std::string DesktopHost::PrivacyText(int language) {
    if (language == 1)
        return "本游戏不收集、不保存任何关于玩家的个人信息，也不向任何地方发送数据。"
               "战役进度、存档和设置只保存在本机的数据文件夹中，删除该文件夹即可全部清除。";
    if (language == 3)
        return "本ゲームはプレイヤーの個人情報を一切収集・保存せず、どこにもデータを送信しません。"
               "進行状況、セーブデータと設定はこのコンピューターのデータフォルダーにのみ保存され、"
               "フォルダーを削除すればすべて消去されます。";
    return "本遊戲不收集、不保存任何關於玩家的個人資料，也不向任何地方傳送資料。"
           "戰役進度、存檔和設定只保存在本機的資料夾中，刪除該資料夾即可全部清除。";
}

std::string DesktopHost::AboutTitle(int language) {
    if (language == 1) return "关于本游戏";
    if (language == 3) return "このゲームについて";
    return "關於本遊戲";
}

std::string DesktopHost::AboutText(int language) {
    std::string version = TAVROSK_VERSION;
    if (language == 1)
        return "Tavrosk " + version +
               "\n单机回合制三国策略游戏。没有网络服务，也没有需要联系的账号；"
               "游戏中的一切都保存在本机。";
    if (language == 3)
        return "Tavrosk " + version +
               "\nオフラインで遊ぶターン制の三国志戦略ゲームです。"
               "ネットワークサービスもアカウントもなく、すべてこのコンピューターに保存されます。";
    return "Tavrosk " + version +
           "\n單機回合制三國策略遊戲。沒有網絡服務，也沒有需要聯絡的帳號；"
           "遊戲中的一切都保存在本機。";
}
