#pragma once
// The slot list, panel "HistoryDialog": saving (model 1, from the map screen) and loading (model
// 2, from the start panel). Slot n of the layout has the portrait "Head" + n, the label "Text" + n
// and a button bound to BtnOnClick(n). The opener sets `model` (and, for loading, the listener) in
// its show callback.
//
// Where the player can exchange files (the browser), a used slot's row also has "Export" + n,
// which offers its save as a file, and slots 2 to 6 have "Import" + n, which takes a save file
// the player picks into the slot, once it is read and checked and the player agreed to replace
// what the slot held.

#include <functional>
#include <map>
#include <string>

#include "data/save_file.h"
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

    void Export(int slot);
    void Import(int slot);

    void Start() override;
    void OnClick(const std::string& btnName) override;

  private:
    // Writes `file` into `slot`; said done once the storage has it, and taken back otherwise.
    void PutImported(int slot, const save_file::SaveFile& file);
    std::map<int, std::string> emptyCaptions_;  // the layout's caption of each slot
};
