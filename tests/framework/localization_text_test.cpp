// The localisation service created through the host and the resource loader, and labels that
// take their text by key.

#include "framework/localization_text.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "framework/call_native.h"
#include "framework/localization_manager.h"
#include "support/ui_harness.h"

namespace {

TEST(LocalizationThroughTheHost, CodesPickTheResource) {
    // Declared outside the loop so that the files outlive each harness that reads them.
    testing_support::AssetDir assets;
    assets.Write("Language/chinese_zh.txt", "str1=简\n");
    assets.Write("Language/chinese_hk.txt", "str1=繁\n");
    assets.Write("Language/chinese_jp.txt", "str1=日\n");
    struct Case {
        int code;
        const char* text;
    };
    for (Case c : {Case{0, "繁"}, Case{1, "简"}, Case{2, "繁"}, Case{3, "日"}}) {
        // A new harness for each code, because the language is read once, when the service is
        // created. The second value is the code that the host reports.
        testing_support::UiHarness ui({{assets.Path()}, c.code});
        EXPECT_EQ(LocalizationManager::GetInstance().GetValue("str1"), c.text) << c.code;
        EXPECT_EQ(LocalizationManager::languageValue, c.code);
        // The host is asked once, although both the instance and the stored value are read.
        EXPECT_EQ(ui.Host().Count("lang"), 1);
    }
}

TEST(LocalizationThroughTheHost, LabelsShowTheirKeyWhenFirstShown) {
    testing_support::AssetDir assets;
    assets.Write("Language/chinese_zh.txt", "str7=第一行\\n第二行\\u3002\nstr8=plain\n");
    assets.Write("Panels/Labels.json", R"({"root": {"name": "Labels", "children": [
        {"name": "A", "components": [{"type": "Text", "text": "layout"}, {"type": "LocalizationText", "key": "str7"}]},
        {"name": "B", "components": [{"type": "Text", "text": "layout"}, {"type": "LocalizationText", "key": "nokey"}]}]}})");
    testing_support::UiHarness ui({{assets.Path()}, 1});
    ui.Load("Panels/Labels");
    EXPECT_EQ(ui.TextOf("A"), "layout") << "set at the first show, not at creation";
    ui.RunFrames(1);
    EXPECT_EQ(ui.TextOf("A"), "第一行\n第二行。");
    // A key without an entry clears the label; the layout text does not remain as a fallback.
    EXPECT_EQ(ui.TextOf("B"), "");
}

TEST(LocalizationThroughTheHost, WithoutAHostTheTextsAreTraditional) {
    testing_support::AssetDir assets;
    assets.Write("Language/chinese_hk.txt", "str1=繁\n");
    testing_support::UiHarness ui({{assets.Path()}});
    CallNative::SetHost(nullptr);
    // Must follow the removal of the host: the next GetInstance then builds the service anew and
    // finds no host to ask, which gives code 0.
    LocalizationManager::Reset();
    EXPECT_EQ(CallNative::GetLanguage(), 0);
    EXPECT_EQ(LocalizationManager::GetInstance().GetValue("str1"), "繁");
    EXPECT_EQ(LocalizationManager::language, "chinese_hk");
}

}  // namespace
