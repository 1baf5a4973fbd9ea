#pragma once
// The slot list, panel "HistoryDialog": saving (model 1, from the map screen) and loading (model
// 2, from the start panel). Slot n of the layout has the portrait "Head" + n, the label "Text" + n
// and a button bound to BtnOnClick(n). The opener sets `model` (and, for loading, the listener) in
// its show callback.

#include <functional>

#include "framework/ui/dialog_script.h"

class HistoryDialogScript : public DialogScript {
  public:
    static constexpr int kSave = 1;
    static constexpr int kLoad = 2;

    std::function<void(int)> action;
    int model = kSave;

    void SetOnClickListener(std::function<void(int)> listener) { action = std::move(listener); }
    // The mode, for openers that know the dialog only by name (the map screen).
    void SetModel(int m) { model = m; }
    using DialogScript::initData;
    // Fills the slots that have a row: portrait, ruler, level and date.
    void initData();
    void BtnOnClick(int level);
    void Save(int level);

    void Start() override;
    void OnClick(const std::string& btnName) override;
};
