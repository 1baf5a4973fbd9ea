#pragma once
// Waiting routines as C++20 coroutines:
//
//     engine::Routine Panel::LoadRows() {
//         co_await engine::NextFrame();        // wait one frame
//         co_await engine::Seconds(0.1);       // wait 0.1 seconds of game time
//         co_await OtherRoutine();             // run another routine to its end
//     }
//     StartCoroutine(LoadRows());
//
// A routine belongs to an owner (a component or scene object). It runs at once up to its first
// wait, is resumed by the frame loop when the wait is over, and is destroyed, never to resume,
// when its owner is destroyed. Write routines as member functions or functions taking their
// arguments by value: a lambda's captures do not live inside the routine.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "engine/core/object.h"

namespace engine {

struct NextFrame {};
struct Frames {
    int count = 1;
};
struct Seconds {
    explicit Seconds(double s) : seconds(s) {}
    double seconds;
};
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> f) : done(std::move(f)) {}
    std::function<bool()> done;
};

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct Wait {
        enum Kind { None, Frame, Time, Until } kind = None;
        std::uint64_t frame = 0;
        double time = 0;
        std::function<bool()> until;
    };

    struct promise_type {
        Wait wait;
        Handle child;   // an awaited routine that has not finished
        Handle parent;  // the routine awaiting this one
        std::exception_ptr error;

        ~promise_type() {
            if (child) child.destroy();
        }
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // The awaiters return void: the scheduler resumes the next routine of a chain itself
        // (a child that was just awaited, or the parent of one that finished), so no compiler
        // has to turn the hand-over into a tail call.
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(Handle) noexcept {}
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(Frames f);
        std::suspend_always await_transform(Seconds s);
        std::suspend_always await_transform(WaitUntil w);

        struct ChildAwaiter {
            Handle child;
            bool await_ready() { return !child || child.done(); }
            void await_suspend(Handle self) {
                self.promise().child = child;
                child.promise().parent = self;
            }
            void await_resume();
        };
        ChildAwaiter await_transform(Routine&& r) { return ChildAwaiter{r.Release()}; }
        ChildAwaiter await_transform(Routine& r) { return ChildAwaiter{r.Release()}; }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.Release()) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.Release();
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(handle_); }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

struct RoutineHandle {
    int id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Runs the routines of the frame loop.
class RoutineScheduler {
  public:
    ~RoutineScheduler();
    // Starts `r` owned by `owner` (null: owned by nobody, runs to its end) and runs it to its
    // first wait. Rethrows what the routine throws before that wait.
    RoutineHandle Start(const Object* owner, Routine r);
    void Stop(RoutineHandle h);
    void StopAll(const Object* owner);
    bool IsRunning(RoutineHandle h) const;
    // Resumes every routine whose wait is over; routines started during the tick wait for the
    // next one. Rethrows the first exception a routine threw.
    void Tick(std::uint64_t frame, double time);
    size_t Count() const { return entries_.size(); }
    // When the next routine wants to be resumed, in game time: `time` (or earlier) when one
    // waits for a frame or a condition (conditions are checked every frame), infinity when
    // there are none.
    double NextWake(double time) const;
    // Destroys every routine without resuming it.
    void Clear();

  private:
    struct Entry {
        int id;
        Routine::Handle root;
        const Object* owner;
        std::weak_ptr<char> token;
        bool running = false;
        bool cancelled = false;
    };
    bool OwnerGone(const Entry& e) const;
    bool Ready(Routine::Handle h, std::uint64_t frame, double time) const;
    // Resumes the innermost routine of the entry; returns the exception, if any, that ended it.
    std::exception_ptr Resume(Entry& e);
    void Compact();

    std::vector<Entry> entries_;
    int lastId_ = 0;
    int resumeDepth_ = 0;  // routines being resumed right now (Start may nest)
};

}  // namespace engine
