// Plays the start flow as a player would and draws the screens the documentation shows, through
// the SDL backend's renderer into memory (no window needed):
//   tavrosk_startflow_screenshots OUTPUT_DIR
// Every frame advances 1/60 s, so the pictures come out the same on every run.
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "data/data_folder.h"
#include "data/data_service.h"
#include "data/save_slots.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/res/preferences.h"
#include "engine/sdl/canvas_fit.h"
#include "engine/sdl/image_cache.h"
#include "engine/sdl/picture.h"
#include "engine/sdl/renderer.h"
#include "engine/sdl/text_renderer.h"
#include "engine/thread/worker.h"
#include "engine/ui/controls.h"
#include "framework/call_native.h"
#include "framework/event_center.h"
#include "framework/random.h"
#include "framework/ui/ui_manager.h"
#include "screens/screen_components.h"
#include "screens/screen_store.h"
#include "screens/start/start_components.h"
#include "screens/start/start_scene.h"
#include "support/test_db.h"
#include "support/test_host.h"

namespace {

// Input from the script, drawing into memory on request.
class ShotBackend : public engine::Backend {
  public:
    // Must succeed before the engine gets the backend. On failure it returns false with the reason
    // in *error, which may not be null. The renderer gets its target last, once both canvas and
    // text are ready.
    bool Init(std::string* error) {
        if (!canvas_.Ok()) {
            *error = "no software renderer";
            return false;
        }
        if (!text_.Init("zh", error)) return false;
        renderer_.SetTarget(canvas_.Renderer());
        return true;
    }
    // Hands over the whole queue in the order it was pushed, so the press and release of one click
    // reach the engine in the same frame.
    void PollInput(std::vector<engine::InputEvent>& out) override {
        while (!queue_.empty()) {
            out.push_back(queue_.front());
            queue_.pop_front();
        }
    }
    double NextFrameDelta() override { return 1.0 / 60.0; }
    void Render(const engine::DrawList& list) override {
        // Without a requested picture the frame is not drawn at all, which keeps the long waits of
        // the script cheap.
        if (shot_.empty()) return;
        renderer_.Draw(list,
                       engine::sdl::FitCanvas(list.canvasSize, canvas_.Width(), canvas_.Height()),
                       canvas_.Width(), canvas_.Height());
        std::string error;
        if (!engine::sdl::SavePicture(canvas_.Read(), shot_, &error))
            std::fprintf(stderr, "%s\n", error.c_str());
        else
            std::printf("%s\n", shot_.c_str());
        // One request gives one picture. The name is cleared after a failed save too, so the next
        // frame does not try again.
        shot_.clear();
    }
    const engine::TextMetrics& Metrics() const override { return text_; }
    // The first two numbers have to match the size of canvas_ below, or the layout and the picture
    // would differ in shape.
    engine::ScreenInfo Screen() const override { return {1080, 1920, 400, 1}; }

    void Push(const engine::InputEvent& e) { queue_.push_back(e); }
    void ShootNextFrame(std::string file) { shot_ = std::move(file); }

  private:
    engine::sdl::OffscreenCanvas canvas_{1080, 1920};
    engine::sdl::TextRenderer text_;
    engine::sdl::ImageCache images_;
    // Takes references to the two members above, so it must stay declared after them: members are
    // built in the order of declaration.
    engine::sdl::Renderer renderer_{text_, images_};
    std::deque<engine::InputEvent> queue_;
    std::string shot_;
};

// Drives the scene through the backend's queue and the engine's frames. It owns neither the
// backend nor the root, and both have to outlive it.
class Player {
  public:
    Player(ShotBackend& backend, engine::GameObject* root, std::string out)
        : b_(backend), root_(root), out_(std::move(out)) {}

    void Frames(int n) { engine::Engine::Get().RunFrames(n); }
    void Seconds(double s) { engine::Engine::Get().RunSeconds(s); }
    engine::GameObject* Find(const std::string& path) const { return root_->Find(path); }
    bool Click(const std::string& path) {
        // Brings positions up to date first, since the click goes to the object's centre and a
        // panel that has just opened may not have been laid out yet.
        engine::Engine::Get().UpdateLayout();
        engine::GameObject* o = Find(path);
        // An object that is missing or hidden gets no events, and no frame runs. Most callers
        // ignore the result and notice a lost click when the next WaitFor fails.
        if (!o || !o->ActiveInHierarchy()) {
            std::fprintf(stderr, "no shown object %s\n", path.c_str());
            return false;
        }
        engine::Vec2 p = o->CanvasCenter();
        b_.Push(engine::InputEvent::Down(p));
        b_.Push(engine::InputEvent::Up(p));
        Frames(1);
        return true;
    }
    // Frames until the panel is registered and shown, waiting for workers as a player would.
    bool WaitFor(const std::string& panel) {
        // Gives up after 3000 frames, which is 50 seconds of game time at 60 frames a second.
        for (int i = 0; i < 3000; ++i) {
            if (UIManager::GetInstance().IsRegistered(panel) && engine::Engine::Get().Find(panel))
                return true;
            // Frames here run faster than real time, so the loop could use them up while a worker
            // is still busy. Blocking on every 30th frame, at i = 29, 59 and so on, gives the
            // workers their time.
            if (i % 30 == 29) engine::Workers::WaitIdle();
            Frames(1);
        }
        std::fprintf(stderr, "%s never opened\n", panel.c_str());
        return false;
    }
    void Shoot(const std::string& name) {
        // The request has to come before the frame, as Render looks for it only while drawing.
        b_.ShootNextFrame(out_ + "/" + name);
        Frames(1);
    }

  private:
    ShotBackend& b_;
    engine::GameObject* root_;
    std::string out_;
};

// Fills in what the pictures do not vary, such as loyalty and level. The six numbers are all ints,
// so the compiler will not notice two that are swapped.
void AddCustom(DataService& store, const char* name, int leader, int arm, int imgid, int strength,
               int wit, int soldiers) {
    HeroCustom h;
    h.name = name;
    h.leader = leader;
    h.arm = arm;
    h.imgid = imgid;
    h.strength = strength;
    h.wit = wit;
    h.loyal = 100;
    h.ap = 100;
    h.soldiers = soldiers;
    h.lv = 1;
    h.action = 1;
    store.AddCustomHero(h);
}

int Run(const std::string& out) {
    Rng::SetMasterSeed(11);  // the same portraits on every run
    // An empty folder keeps the pictures independent of earlier runs. The paths are set before the
    // preferences are reloaded and the store is asked for, so that both use this folder.
    testing_support::TempDir data;
    DataFolder::SetPath(data.Path());
    engine::Application::SetDataPath(data.Path());
    engine::Preferences::Reload();
    auto host = std::make_shared<TestHost>();
    CallNative::SetHost(host);

    auto backendOwner = std::make_unique<ShotBackend>();
    std::string error;
    if (!backendOwner->Init(&error)) {
        std::fprintf(stderr, "cannot draw: %s\n", error.c_str());
        return 1;
    }
    // Taken before the pointer is moved into the engine, which owns the backend from then on. The
    // reference holds until the engine is reset at the end.
    ShotBackend& backend = *backendOwner;
    engine::Engine::Reset(std::move(backendOwner));
    RegisterScreenComponents();
    RegisterStartFlowComponents();
    engine::GameObject* root = BuildStartScene();
    Player p(backend, root, out);
    DataService& store = ScreenStore();

    p.Frames(30);
    p.Shoot("start-panel.png");

    p.Click("Bot/StartPanel/StartBtn");
    if (!p.WaitFor("LvSelectDialog")) return 1;
    p.Seconds(0.5);
    p.Shoot("level-dialog.png");

    p.Click("Top/LvSelectDialog/Frame/Lv2Btn");
    if (!p.WaitFor("IntroducePanel")) return 1;
    // 150 frames are 2.5 seconds, which catches the text partly typed.
    p.Frames(150);
    p.Shoot("introduction-typing.png");
    // Skips the typing, allows two frames, then continues. The same pair of clicks follows once
    // more before the ruler choice is awaited.
    p.Click("Mid/IntroducePanel/SkipArea");
    p.Frames(2);
    p.Click("Mid/IntroducePanel/ContinueBtn");
    p.Click("Mid/IntroducePanel/SkipArea");
    p.Frames(2);
    p.Click("Mid/IntroducePanel/ContinueBtn");

    if (!p.WaitFor("SelectKingPanel")) return 1;
    p.Seconds(1.0);
    p.Click("Mid/SelectKingPanel/KingScroll/Content/KingButton2");
    p.Seconds(0.45);  // the markers of his cities at the top of their pulse
    p.Shoot("ruler-choice.png");

    p.Click("Mid/SelectKingPanel/StartBtn");
    if (!p.WaitFor("GamePanel")) return 1;
    p.Seconds(1.0);
    // Two saves, the second after some months of play.
    save_slots::Save(store, 2);
    King k = *store.GetKing();
    k.year = 183;
    k.month = 6;
    store.UpdateKing(k);
    // The date was changed directly in the store, so the screens have to be told before the next
    // picture.
    EventCenter::GetInstance().EventTrigger<int>(events::GAME_REFRESH, 0);
    p.Click("Mid/GamePanel/TopBar/HeadBg");
    if (!p.WaitFor("HistoryDialog")) return 1;
    p.Seconds(0.5);
    p.Click("Top/HistoryDialog/Frame/Slot3");
    p.Seconds(2.3);  // the toast has gone
    p.Shoot("save-dialog.png");
    p.Click("Top/HistoryDialog/Frame/CloseButton");
    p.Seconds(2.5);

    // Back on the start panel: the heroes of the player's own.
    p.Click("Mid/GamePanel/TopBar/BackButton");
    if (!p.WaitFor("CheckingDialog")) return 1;
    p.Seconds(0.4);
    p.Click("Top/CheckingDialog/Frame/OKButton");
    p.Seconds(1.5);
    // Written to the store before the dialog is opened, so that its list already holds them.
    AddCustom(store, "陆伯言", 1, 5, 173, 62, 96, 1500);
    AddCustom(store, "关兴", 0, 4, 81, 85, 55, 1400);
    AddCustom(store, "张良", 0, 5, 212, 30, 98, 1000);
    AddCustom(store, "项籍", 1, 4, 140, 100, 60, 2100);
    AddCustom(store, "韩信", 0, 1, 96, 80, 95, 1800);
    p.Click("Bot/StartPanel/HeroBtn");
    p.Seconds(0.6);
    p.Shoot("custom-heroes.png");

    // Creating one: sliders, arm and rank, and the name on the keyboard.
    p.Click("Top/CustomHeroDialog/Frame/AddButton");
    if (!p.WaitFor("AddCustomHeroDialog")) return 1;
    p.Seconds(0.5);
    // Sets the value on the control directly instead of dragging it. A name that is not found, or
    // an object without a slider, is passed over silently.
    auto set = [&](const char* slider, float v) {
        if (engine::GameObject* o = p.Find(std::string("Top/AddCustomHeroDialog/Frame/") + slider))
            if (auto* s = o->GetComponent<engine::Slider>()) s->SetValue(v);
    };
    set("StrengthSlider", 96);
    set("WitSlider", 44);
    set("LoyalSlider", 80);
    set("ApSlider", 100);
    set("SolderSlider", 1800);
    p.Click("Top/AddCustomHeroDialog/Frame/ArmGroup/Toggle4");
    p.Click("Top/AddCustomHeroDialog/Frame/LeaderGroup/LeaderToggle2");
    p.Click("Top/AddCustomHeroDialog/Frame/NameBtn");
    if (!p.WaitFor("KeyBoard")) return 1;
    p.Frames(2);
    p.Click("Top/KeyBoard/Board/Keys/Key4");  // 马
    // Three presses of the switch button change the page, so Key23 is looked up on a different
    // page from Key4. Each click runs a frame, so the keys are already exchanged by then.
    for (int i = 0; i < 3; ++i) p.Click("Top/KeyBoard/Board/SwitchBtn");
    p.Click("Top/KeyBoard/Board/Keys/Key23");  // 超
    p.Seconds(0.3);
    p.Shoot("custom-hero-keyboard.png");

    // The order matters: workers finish first, then the engine is reset and with it the backend
    // goes, and last the host is detached. The temporary folder outlives all this, being declared
    // at the top.
    engine::Workers::WaitIdle();
    engine::Engine::Reset();
    CallNative::SetHost(nullptr);
    return 0;
}

}  // namespace

// Returns 2 for a wrong call, 1 when drawing cannot start or an awaited panel never opens, and 0
// when the script reached its end.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    return Run(argv[1]);
}
