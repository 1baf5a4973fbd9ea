#pragma once
// Tips and toasts.
//   ShowTip(hero, msg, action)            the tip dialog "ActionDetialDialog" with the hero's
//                                         portrait and name, or the text alone without a hero
//   ShowTip(hero, tipName, msg, action)   the same under another panel name ("GameOverTip")
//   ShowToast(msg)                        a toast from the pool ("Prefabs/Toast") at the centre
//                                         of the Top layer; it goes back to the pool after 2 s
// `hero` is any hero record with `imgid` and `name` (Hero, HeroCustom), an optional one, a pointer
// to one, or nullptr for none; this layer does not depend on the game's records.

#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/base_manager.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

// What a tip shows of a hero.
struct TipFace {
    int imgid = 0;
    std::string name;

    template <class H>
    static TipFace Of(const H& hero) {
        TipFace f;
        f.imgid = hero.imgid;
        if constexpr (std::is_convertible_v<decltype(hero.name), std::string>)
            f.name = hero.name;
        else
            f.name = hero.name.value_or("");
        return f;
    }
};

class ToastMgr : public BaseManager<ToastMgr> {
  public:
    static constexpr const char* kToastPrefab = "Prefabs/Toast";

    template <class H>
    // Moved from, not copied: clang-tidy 14 misreads std::move inside a template.
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    void ShowTip(const H& hero, const std::string& msg, std::function<void()> action) {
        ShowTipFace(Face(hero), "", msg, std::move(action));
    }
    template <class H>
    void ShowTip(const H& hero, const std::string& tipName, const std::string& msg,
                 // NOLINTNEXTLINE(performance-unnecessary-value-param)
                 std::function<void()> action) {
        ShowTipFace(Face(hero), tipName, msg, std::move(action));
    }
    // `tipName` empty: "ActionDetialDialog".
    void ShowTipFace(std::optional<TipFace> face, const std::string& tipName,
                     const std::string& msg, std::function<void()> action);

    void ShowToast(const std::string& msg);

  private:
    friend class BaseManager<ToastMgr>;
    ToastMgr() = default;

    static std::optional<TipFace> Face(std::nullptr_t) { return std::nullopt; }
    static std::optional<TipFace> Face(std::nullopt_t) { return std::nullopt; }
    static std::optional<TipFace> Face(const std::optional<TipFace>& f) { return f; }
    static std::optional<TipFace> Face(const TipFace& f) { return f; }
    template <class H>
    static std::optional<TipFace> Face(const std::optional<H>& hero) {
        if (!hero) return std::nullopt;
        return TipFace::Of(*hero);
    }
    template <class H>
    static std::optional<TipFace> Face(const H* hero) {
        if (!hero) return std::nullopt;
        return TipFace::Of(*hero);
    }
    template <class H>
    static std::optional<TipFace> Face(const H& hero) {
        return TipFace::Of(hero);
    }
};

// On the toast template: plays "Toast" each time it becomes active and returns itself to the pool,
// under its own object name, 2 seconds later.
class ToastScript : public engine::Component {
  public:
    engine::Ref<engine::Text> msgText;
    engine::Ref<engine::Animator> animator;
    static constexpr double kShowSeconds = 2.0;

    void SetText(const std::string& msg);

    void Awake() override;
    void OnEnable() override;
    void Load(const engine::Fields& f) override;

  private:
    engine::Routine BackToPool();
    engine::RoutineHandle pending_;
};
