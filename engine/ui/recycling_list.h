#pragma once
// A vertical list of many rows in a scroll view, of which only the rows in view exist (rows that
// leave the view are kept aside, inactive, and reused). The screen gives the row count and two
// callbacks: one fills a row object for an index, the other gives a row's height.
//
//     list->Init(count, [this](int i, GameObject* row) { Fill(i, row); }, [](int) { return 180.f;
//     }); list->RedrawFrom(index, newCount);   // after rows from `index` on changed
//
// Rows are built from the template named by "itemPrefab" (or SetItemTemplate) and laid out top
// to bottom under the scroll view's content, which gets the height of all rows.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class GameObject;
class ScrollView;
class Template;

class RecyclingList : public Component {
  public:
    using FillFn = std::function<void(int index, GameObject* row)>;
    using HeightFn = std::function<float(int index)>;

    std::string itemPrefab;
    float spacing = 0;
    float paddingTop = 0;
    float paddingBottom = 0;

    void SetItemTemplate(std::shared_ptr<const Template> t) { template_ = std::move(t); }
    // Starts over with `count` rows, scrolled to the top.
    void Init(int count, FillFn fill, HeightFn height);
    void SetFill(FillFn fill) { fill_ = std::move(fill); }
    void SetHeight(HeightFn height) { height_ = std::move(height); }
    // Heights and rows from `index` on are computed and filled again; the scroll position is
    // kept (within the new bounds). A count of -1 keeps the count.
    void RedrawFrom(int index, int count = -1);
    // Fills every visible row again.
    void Redraw() { RedrawFrom(0); }
    // Scrolls so that row `index` is at the top (or as near as the bounds allow).
    void ScrollTo(int index);

    int Count() const { return count_; }
    // The row object showing `index`, or null when that row is not in view.
    GameObject* RowAt(int index) const;
    // Indexes of the rows that exist (in view), in order.
    std::vector<int> VisibleIndexes() const;
    // Row objects made so far (in view or kept aside).
    int RowsCreated() const { return created_; }
    float RowTop(int index) const;

    void Awake() override;
    void Update(double dt) override;
    bool WantsFrames() const override;  // the list moved and its rows are not placed yet
    void Load(const Fields& f) override;

  private:
    ScrollView* Scroll() const;
    GameObject* Content() const;
    void Recompute(int from);
    void Refresh(int refillFrom);
    GameObject* TakeRow();
    void Place(GameObject* row, int index);

    FillFn fill_;
    HeightFn height_;
    std::shared_ptr<const Template> template_;
    int count_ = 0;
    std::vector<float> tops_;  // top of each row
    std::vector<float> heights_;
    std::map<int, GameObject*> rows_;
    std::vector<GameObject*> spare_;
    float lastOffset_ = -1;
    float lastViewport_ = -1;
    int created_ = 0;
};

}  // namespace engine
