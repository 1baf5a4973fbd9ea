#pragma once
// The chronicle, panel "MessageDialog": the newest 100 entries, newest first, in a recycling list
// of rows 180 high. A row with a hero shows his portrait and name beside the text; a row without
// one shows the text across the whole width. An empty chronicle says so ("EmptyText", key
// "chronicleEmpty") instead of showing a blank sheet.

#include <vector>

#include "data/records.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/ui/dialog_script.h"

class DataService;
namespace engine {
class GameObject;
class Image;
class RecyclingList;
class Text;
}  // namespace engine

class MessageItemScript : public engine::Component {
  public:
    engine::Ref<engine::GameObject> Image;  // the portrait frame
    engine::Ref<engine::Image> HeadImage;
    engine::Ref<engine::Text> Name, ContextText, ContextText2, DateText;

    // `portrait`: the image id of the entry's hero (his own, which for a hero of the player's
    // making differs from his id).
    void SetData(const Message& message, int portrait);
    void Awake() override;
};

class MessageDialogScript : public DialogScript {
  public:
    static constexpr float kRowHeight = 180;

    engine::Ref<engine::GameObject> CloseObj;
    DataService* dataService = nullptr;
    std::vector<Message> messages;
    engine::Ref<engine::GameObject> ContentObject;
    engine::Ref<engine::RecyclingList> Scroll;
    engine::Ref<engine::GameObject> EmptyText;
    int Count = 0;

    // Reloads the entries (after the opening animation and on "CustomHeroDialogRefresh").
    void RefreshHero();
    void OnFillItem(int index, engine::GameObject* row);
    float OnHeightItem(int index) const;
    void ShowAddCustomHeroDialog();

    void Created() override;
    void Start() override;
    void OnAnimComplete() override;
    void OnClick(const std::string& btnName) override;
    void OnDestroy() override;
};
