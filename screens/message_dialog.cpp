/*
 * Shows the chronicle's entries in a recycling list. Created finds the controls and subscribes to
 * the refresh event, Start opens the dialog, and the end of the animation triggers the first load.
 * RefreshHero copies the entries from the store and sets up the list, whose callback leads through
 * OnFillItem, where the portrait is chosen, to the row's SetData. The event runs the same reload
 * later, until OnDestroy unsubscribes.
 */
#include "screens/message_dialog.h"

#include "data/data_service.h"
#include "engine/audio/audio_source.h"  // music_mgr.h needs the complete type
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "framework/event_center.h"
#include "framework/hero_image_utils.h"
#include "framework/music_mgr.h"
#include "framework/ui/ui_manager.h"
#include "screens/screen_store.h"

namespace {
// Gives null both when no object has the name and when it lacks the component, so the row's fields
// can be empty and SetData tests each one.
template <class T>
T* Named(engine::GameObject* root, const char* name) {
    engine::GameObject* o = root->FindDeep(name);
    return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace

void MessageItemScript::Awake() {
    engine::GameObject* root = Owner();
    // Kept as an object rather than a component, so that SetData can switch the whole frame on or
    // off.
    Image = root->FindDeep("Image");
    HeadImage = Named<engine::Image>(root, "HeadImage");
    Name = Named<engine::Text>(root, "Name");
    ContextText = Named<engine::Text>(root, "ContextText");
    ContextText2 = Named<engine::Text>(root, "ContextText2");
    DateText = Named<engine::Text>(root, "DateText");
}

// A hero id of 0 marks an entry without a hero. It decides which of the two text controls is
// visible: ContextText goes with the name and frame, ContextText2 stands in when they are hidden.
void MessageItemScript::SetData(const Message& message, int portrait) {
    bool withHero = message.heroid != 0;
    if (engine::GameObject* o = Image.Get()) o->SetActive(withHero);
    if (engine::Text* t = Name.Get()) t->Owner()->SetActive(withHero);
    if (engine::Text* t = ContextText.Get()) t->Owner()->SetActive(withHero);
    if (engine::Text* t = ContextText2.Get()) t->Owner()->SetActive(!withHero);
    if (withHero) {
        if (engine::Image* head = HeadImage.Get())
            HeroImageUtils::GetInstance().SetSprite(head, portrait);
        if (engine::Text* t = Name.Get()) t->SetText(message.name.value_or(""));
    }
    std::string text = message.data.value_or("");
    // Both controls get the text though only one is visible, so a reused row holds no earlier
    // entry's text in either.
    if (engine::Text* t = ContextText.Get()) t->SetText(text);
    if (engine::Text* t = ContextText2.Get()) t->SetText(text);
    if (engine::Text* t = DateText.Get()) t->SetText(message.date.value_or(""));
}

void MessageDialogScript::Created() {
    dataService = &ScreenStore();
    CloseObj = ControlObject("CloseButton");
    EmptyText = ControlObject("EmptyText");
    if (auto* scroll = GetControl<engine::ScrollView>("Scroll")) {
        Scroll = scroll->Owner()->GetComponent<engine::RecyclingList>();
        ContentObject = scroll->content;
    }
    // The removal in OnDestroy has to name the same event, object and method as this call.
    EventCenter::GetInstance().AddEventListener(events::CustomHeroDialogRefresh, this,
                                                &MessageDialogScript::RefreshHero);
}

void MessageDialogScript::OnDestroy() {
    EventCenter::GetInstance().RemoveEventListener(events::CustomHeroDialogRefresh, this,
                                                   &MessageDialogScript::RefreshHero);
}

void MessageDialogScript::Start() {
    Open();
}

void MessageDialogScript::OnAnimComplete() {
    RefreshHero();
}

void MessageDialogScript::RefreshHero() {
    messages = dataService->GetMessages();
    // Taken right after the copy, because OnFillItem trusts Count as the bound for indexing
    // `messages`; the two must change together.
    Count = static_cast<int>(messages.size());
    // Done before the list is looked up, so the notice for an empty chronicle works even without a
    // list.
    if (engine::GameObject* empty = EmptyText.Get()) empty->SetActive(Count == 0);
    engine::RecyclingList* list = Scroll.Get();
    if (!list) return;
    engine::Ref<MessageDialogScript> self(this);
    // An empty chronicle clears the list too, so no stale rows stay behind.
    list->Init(
        Count,
        [self](int index, engine::GameObject* row) {
            if (auto* d = self.Get()) d->OnFillItem(index, row);
        },
        [self](int index) { return self.Get() ? self->OnHeightItem(index) : kRowHeight; });
}

void MessageDialogScript::OnFillItem(int index, engine::GameObject* row) {
    if (index < 0 || index >= Count) return;
    auto* item = row->GetComponent<MessageItemScript>();
    if (!item) return;
    const Message& message = messages[static_cast<size_t>(index)];
    // The hero's own portrait while he exists; an entry outlives its hero and keeps his number.
    int portrait = message.heroid;
    // An entry with hero 12 whose record has image 40 gets portrait 40; if the store no longer
    // finds him, 12 itself is used. For id 0 the lookup is skipped, and SetData ignores the
    // portrait.
    if (message.heroid != 0)
        if (auto hero = dataService->GetHero(message.heroid)) portrait = hero->imgid;
    item->SetData(message, portrait);
}

// Each row has the same height whatever its text, so the index is not used.
float MessageDialogScript::OnHeightItem(int) const {
    return kRowHeight;
}

void MessageDialogScript::ShowAddCustomHeroDialog() {
    UIManager::GetInstance().ShowPanel<BasePanel>("AddCustomHeroDialog", E_UI_Layer::Top);
}

void MessageDialogScript::OnClick(const std::string& btnName) {
    // The sound belongs to the close button alone; other names pass silently.
    if (btnName == "CloseButton") {
        MusicMgr::GetInstance().PlaySound("click");
        Close();
    }
}
