/*
 * Lays out a long vertical list by arithmetic and keeps row objects only for the part in view.
 * Recompute turns row heights into tops_ and the content's height; Refresh searches tops_ for the
 * visible range, moves rows that left it to spare_, and places and fills those that entered.
 * Recompute has to run before the scroll offset is set and before Refresh, since both depend on
 * its results. Update notices scrolling by comparing the scroll view with the offset and viewport
 * height stored by the last Refresh.
 */
#include "engine/ui/recycling_list.h"

#include <algorithm>
#include <climits>

#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/res/resources.h"
#include "engine/ui/scroll_view.h"

namespace engine {

ScrollView* RecyclingList::Scroll() const {
    return GetComponent<ScrollView>();
}

GameObject* RecyclingList::Content() const {
    ScrollView* s = Scroll();
    return s ? s->content : nullptr;
}

void RecyclingList::Awake() {
    if (!Scroll())
        LogWarning("RecyclingList on '" + Owner()->Path() +
                   "' needs a ScrollView on the same object");
}

void RecyclingList::Init(int count, FillFn fill, HeightFn height) {
    TAVROSK_ASSERT_MAIN_THREAD();
    fill_ = std::move(fill);
    height_ = std::move(height);
    count_ = std::max(0, count);
    for (auto& [i, row] : rows_) {
        row->SetActive(false);
        spare_.push_back(row);
    }
    rows_.clear();
    // The new content height must be in place first, because the scroll view clamps the offset
    // against it.
    Recompute(0);
    if (ScrollView* s = Scroll()) s->SetScrollOffset({s->ScrollOffset().x, 0});
    Refresh(0);
}

void RecyclingList::RedrawFrom(int index, int count) {
    TAVROSK_ASSERT_MAIN_THREAD();
    if (count >= 0) count_ = count;
    index = std::max(0, index);
    // Tops before `index` are reused and the sum goes on from them, so a height that changed above
    // `index` would be missed.
    Recompute(index);
    if (ScrollView* s = Scroll()) s->SetScrollOffset(s->ScrollOffset());  // clamp to the new height
    Refresh(index);
}

void RecyclingList::ScrollTo(int index) {
    if (index < 0 || index >= count_) return;
    if (ScrollView* s = Scroll())
        s->SetScrollOffset({s->ScrollOffset().x, tops_[index] - paddingTop});
    // INT_MAX is above every row index, so rows that stay in view are not filled again, only those
    // that enter.
    Refresh(INT_MAX);
}

float RecyclingList::RowTop(int index) const {
    return index >= 0 && index < static_cast<int>(tops_.size()) ? tops_[index] : 0;
}

void RecyclingList::Recompute(int from) {
    tops_.resize(count_);
    heights_.resize(count_);
    from = std::min(from, count_);
    for (int i = from; i < count_; ++i) {
        heights_[i] = height_ ? std::max(0.0f, height_(i)) : 100.0f;
        // With paddingTop 20, spacing 10 and heights of 100, the tops are 20, 130 and 240.
        tops_[i] = i == 0 ? paddingTop : tops_[i - 1] + heights_[i - 1] + spacing;
    }
    float total =
        count_ > 0 ? tops_.back() + heights_.back() + paddingBottom : paddingTop + paddingBottom;
    if (GameObject* content = Content()) {
        RectTransform& r = content->Rect();
        // Has to be read before pivot and height change: position 50, pivot 0.5 and height 100
        // give a top edge at 0.
        float y =
            r.anchoredPosition.y - r.pivot.y * r.sizeDelta.y;  // keep the top edge where it is
        r.anchorMin.y = r.anchorMax.y = 0;
        r.pivot.y = 0;
        r.sizeDelta.y = total;
        r.anchoredPosition.y = y;
    }
}

GameObject* RecyclingList::TakeRow() {
    // A spare whose object no longer exists is dropped and the next one tried.
    while (!spare_.empty()) {
        Ref<GameObject> ref(spare_.back());
        spare_.pop_back();
        if (GameObject* row = ref.Get()) {
            row->SetActive(true);
            return row;
        }
    }
    // Loaded when the first row is built and then kept; a template that was set directly wins over
    // itemPrefab.
    if (!template_ && !itemPrefab.empty()) template_ = Resources::LoadTemplate(itemPrefab);
    GameObject* content = Content();
    if (!template_ || !content) return nullptr;
    GameObject* row = template_->Instantiate(content);
    if (row) ++created_;
    return row;
}

void RecyclingList::Place(GameObject* row, int index) {
    RectTransform& r = row->Rect();
    r.anchorMin.y = r.anchorMax.y = 0;
    r.pivot.y = 0;
    r.anchoredPosition.y = tops_[index];
    r.sizeDelta.y = heights_[index];
}

void RecyclingList::Refresh(int refillFrom) {
    ScrollView* s = Scroll();
    if (!s || !Content()) return;
    float offset = s->ScrollOffset().y;
    float view = s->ViewportSize().y;
    lastOffset_ = offset;
    lastViewport_ = view;
    // Visible rows: bottom below the top of the view, top above its bottom.
    int first = 0, last = -1;
    if (count_ > 0) {
        // The binary searches need tops_ in ascending order. With tops 0, 110, 220, 330, heights
        // of 100, offset 105 and view 200, the search gives row 0, which ends at 100 and is
        // skipped, so first is 1; the end at 305 makes last 2.
        auto firstIt = std::upper_bound(tops_.begin(), tops_.end(), offset);
        first = std::max(0, static_cast<int>(firstIt - tops_.begin()) - 1);
        while (first < count_ && tops_[first] + heights_[first] <= offset) ++first;
        auto lastIt = std::lower_bound(tops_.begin(), tops_.end(), offset + view);
        last = static_cast<int>(lastIt - tops_.begin()) - 1;
        last = std::min(last, count_ - 1);
    }
    // Rows are given back before new ones are taken, so a single scroll step can reuse them.
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (it->first < first || it->first > last) {
            Ref<GameObject> ref(it->second);
            if (GameObject* row = ref.Get()) {
                row->SetActive(false);
                spare_.push_back(row);
            }
            it = rows_.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = first; i <= last; ++i) {
        auto it = rows_.find(i);
        bool fresh = it == rows_.end() || !Ref<GameObject>(it->second).Get();
        GameObject* row = fresh ? TakeRow() : it->second;
        if (!row) return;
        rows_[i] = row;
        Place(row, i);
        // The row is already placed and stored in rows_, so the callback can find it with RowAt.
        if ((fresh || i >= refillFrom) && fill_) fill_(i, row);
    }
}

void RecyclingList::Update(double) {
    ScrollView* s = Scroll();
    if (!s) return;
    if (s->ScrollOffset().y != lastOffset_ || s->ViewportSize().y != lastViewport_)
        Refresh(INT_MAX);
}

bool RecyclingList::WantsFrames() const {
    ScrollView* s = Scroll();
    // Without content Refresh returns before storing an offset, so the comparison alone would ask
    // for frames forever.
    return s && Content() &&
           (s->ScrollOffset().y != lastOffset_ || s->ViewportSize().y != lastViewport_);
}

GameObject* RecyclingList::RowAt(int index) const {
    auto it = rows_.find(index);
    return it == rows_.end() ? nullptr : Ref<GameObject>(it->second).Get();
}

std::vector<int> RecyclingList::VisibleIndexes() const {
    std::vector<int> out;
    for (const auto& [i, row] : rows_) out.push_back(i);
    return out;
}

void RecyclingList::Load(const Fields& f) {
    f.Read("itemPrefab", itemPrefab);
    f.Read("spacing", spacing);
    f.Read("paddingTop", paddingTop);
    f.Read("paddingBottom", paddingBottom);
}

}  // namespace engine
