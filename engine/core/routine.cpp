/*
 * Drives coroutines from the frame loop: awaiting a frame, a time or a condition stores that wait
 * in the promise and suspends, and Tick resumes the innermost routine of a chain once Ready
 * accepts its wait. Resume then walks the chain, down into a child just awaited and back up to the
 * parent of one that finished. Stop and StopAll mark entries, and Compact frees them once no
 * resume is under way.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <limits>

#include "engine/core/engine.h"

namespace engine {

namespace {
// Slack for rounding in summed frame times: a wait until 0.5 is over at 0.4999995.
constexpr double kTimeEpsilon = 1e-6;
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = {};
    wait.kind = Wait::Frame;
    wait.frame = Engine::Get().FrameCount() + 1;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Frames f) {
    wait = {};
    wait.kind = Wait::Frame;
    // At least one frame: a count of 0 at frame 10 waits for frame 11, and a negative count can't
    // wrap to a huge unsigned value.
    wait.frame = Engine::Get().FrameCount() + static_cast<std::uint64_t>(std::max(1, f.count));
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Seconds s) {
    wait = {};
    wait.kind = Wait::Time;
    wait.time = Engine::Get().Time() + s.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = {};
    wait.kind = Wait::Until;
    wait.until = std::move(w.done);
    return {};
}

// Runs when the parent resumes. The error is copied out first because it lives in the child's
// frame, and the child is unlinked before it is destroyed so that the parent's promise won't
// destroy it a second time.
void Routine::promise_type::ChildAwaiter::await_resume() {
    if (!child) return;
    Handle parent = child.promise().parent;
    std::exception_ptr error = child.promise().error;
    if (parent) parent.promise().child = nullptr;
    child.destroy();
    child = nullptr;
    if (error) std::rethrow_exception(error);
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

RoutineHandle RoutineScheduler::Start(const Object* owner, Routine r) {
    Routine::Handle h = r.Release();
    if (!h) return {};
    Entry e{++lastId_, h, owner, owner ? owner->Token() : std::weak_ptr<char>{}};
    entries_.push_back(e);
    RoutineHandle handle{e.id};
    std::exception_ptr error = Resume(entries_.back());
    Compact();
    if (error) std::rethrow_exception(error);
    return handle;
}

bool RoutineScheduler::OwnerGone(const Entry& e) const {
    if (!e.owner) return false;
    // The token is checked first: once it has expired the owner pointer dangles and must not be
    // read.
    if (e.token.expired()) return true;
    return e.owner->IsDestroyed();
}

bool RoutineScheduler::Ready(Routine::Handle h, std::uint64_t frame, double time) const {
    const Routine::Wait& w = h.promise().wait;
    switch (w.kind) {
        case Routine::Wait::None:
            return true;
        case Routine::Wait::Frame:
            return frame >= w.frame;
        case Routine::Wait::Time:
            return time + kTimeEpsilon >= w.time;
        case Routine::Wait::Until:
            return !w.until || w.until();
    }
    return true;
}

std::exception_ptr RoutineScheduler::Resume(Entry& e) {
    Routine::Handle inner = e.root;
    while (inner.promise().child) inner = inner.promise().child;
    inner.promise().wait = {};
    int id = e.id;
    e.running = true;
    ++resumeDepth_;
    try {
        for (;;) {
            inner.resume();
            if (inner.done()) {
                // Finished: its parent takes the result at once; the root ends the chain.
                Routine::Handle parent = inner.promise().parent;
                if (!parent) break;
                inner = parent;
            } else if (Routine::Handle child = inner.promise().child; child && !child.done()) {
                inner = child;  // a routine just awaited starts at once
            } else {
                break;  // waiting for a frame, a time or a condition
            }
        }
    } catch (...) {
        --resumeDepth_;
        throw;
    }
    --resumeDepth_;
    // The vector may have grown while the routine ran: find the entry again.
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [id](const Entry& x) { return x.id == id; });
    it->running = false;
    if (it->root.done()) {
        // A child's exception is rethrown in its parent, so what arrives here is one that no
        // routine up the chain caught.
        std::exception_ptr error = it->root.promise().error;
        it->cancelled = true;
        return error;
    }
    return nullptr;
}

void RoutineScheduler::Tick(std::uint64_t frame, double time) {
    std::exception_ptr first;
    // Holds off Compact during the loop, so nested Start and Stop calls leave the indexes valid.
    ++resumeDepth_;
    size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.cancelled) continue;
        if (OwnerGone(e)) {
            e.cancelled = true;
            continue;
        }
        Routine::Handle inner = e.root;
        while (inner.promise().child) inner = inner.promise().child;
        if (!Ready(inner, frame, time)) continue;
        std::exception_ptr error = Resume(e);
        // One routine's failure doesn't keep the others from running; errors after the first are
        // dropped.
        if (error && !first) first = error;
    }
    --resumeDepth_;
    Compact();
    if (first) std::rethrow_exception(first);
}

double RoutineScheduler::NextWake(double time) const {
    double next = std::numeric_limits<double>::infinity();
    for (const Entry& e : entries_) {
        if (e.cancelled || OwnerGone(e)) continue;
        Routine::Handle inner = e.root;
        while (inner.promise().child) inner = inner.promise().child;
        const Routine::Wait& w = inner.promise().wait;
        // At time 2.0, waits ending at 2.5 and 3.0 give 2.5; one more routine waiting for a frame
        // makes it 2.0.
        if (w.kind != Routine::Wait::Time) return time;
        next = std::min(next, w.time);
    }
    return next;
}

void RoutineScheduler::Stop(RoutineHandle h) {
    for (auto& e : entries_)
        if (e.id == h.id) e.cancelled = true;
    Compact();
}

// A null owner stops the routines that nobody owns.
void RoutineScheduler::StopAll(const Object* owner) {
    for (auto& e : entries_)
        if (e.owner == owner) e.cancelled = true;
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    for (const auto& e : entries_)
        if (e.id == h.id) return !e.cancelled && !OwnerGone(e);
    return false;
}

void RoutineScheduler::Compact() {
    // While a routine runs, entries are only marked: the loop that resumed it holds indexes.
    if (resumeDepth_ > 0) return;
    // Entries that are running (a routine stopping itself) are destroyed after they suspend.
    std::vector<Routine::Handle> dead;
    auto keep = std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        if (e.cancelled && !e.running) {
            dead.push_back(e.root);
            return true;
        }
        return false;
    });
    entries_.erase(keep, entries_.end());
    // Destroyed after the erase, because destructors of a routine's locals may call back into the
    // scheduler. Each root takes its awaited children with it through ~promise_type.
    for (auto h : dead) h.destroy();
}

void RoutineScheduler::Clear() {
    std::vector<Entry> all;
    // Empties the member first, so destructors that run below find no entries left to stop.
    all.swap(entries_);
    for (auto& e : all) e.root.destroy();
}

}  // namespace engine
