/*
 * Runs queued callables on a fixed set of threads that Run starts on first use. Each task is a
 * State shared by the queue and its TaskHandle, so either may let go first. A worker pops a task,
 * runs it unlocked, records the outcome through Finish, which wakes waiters on that task, and then
 * lowers the running count that WaitIdle watches. The pool's lock and a task's lock are never held
 * together.
 */
#include "engine/thread/worker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace engine {

struct TaskHandle::State {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::exception_ptr error;
    std::function<void()> fn;
};

namespace {

constexpr int kThreads = 2;
thread_local bool onWorker = false;

struct Pool {
    std::mutex m;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::shared_ptr<TaskHandle::State>> queue;
    std::vector<std::thread> threads;
    // Tasks popped but not yet finished. It is raised under the same lock as the pop, so WaitIdle
    // cannot miss a task between the two.
    int running = 0;
    bool stopping = false;

    void Loop() {
        onWorker = true;
        for (;;) {
            std::shared_ptr<TaskHandle::State> task;
            {
                std::unique_lock lock(m);
                wake.wait(lock, [&] { return stopping || !queue.empty(); });
                if (queue.empty()) return;  // stopping
                task = std::move(queue.front());
                queue.pop_front();
                ++running;
            }
            std::exception_ptr error;
            try {
                task->fn();
            } catch (const std::exception& e) {
                error = std::current_exception();
                LogWarning(std::string("worker task failed: ") + e.what());
            } catch (...) {
                error = std::current_exception();
                LogWarning("worker task failed");
            }
            // Comes before the count drops, so the handles of finished tasks already report done
            // when WaitIdle returns.
            Finish(*task, error);
            {
                std::lock_guard lock(m);
                --running;
                if (running == 0 && queue.empty()) idle.notify_all();
            }
        }
    }

    static void Finish(TaskHandle::State& s, std::exception_ptr error) {
        std::lock_guard lock(s.m);
        // Releases what the callable captured now, since a handle may keep the State alive much
        // longer.
        s.fn = nullptr;
        s.error = std::move(error);
        s.done = true;
        s.cv.notify_all();
    }
};

// Never destroyed: at exit the idle threads simply end with the process.
Pool& ThePool() {
    static Pool* pool = new Pool();
    return *pool;
}

}  // namespace

bool TaskHandle::Done() const {
    // An empty handle counts as finished and not failed, so Wait on it returns at once.
    if (!state_) return true;
    std::lock_guard lock(state_->m);
    return state_->done;
}

bool TaskHandle::Failed() const {
    if (!state_) return false;
    std::lock_guard lock(state_->m);
    return state_->error != nullptr;
}

void TaskHandle::Wait() const {
    if (!state_) return;
    std::unique_lock lock(state_->m);
    state_->cv.wait(lock, [&] { return state_->done; });
    if (state_->error) std::rethrow_exception(state_->error);
}

TaskHandle Workers::Run(std::function<void()> fn) {
    auto state = std::make_shared<TaskHandle::State>();
    state->fn = std::move(fn);
    Pool& pool = ThePool();
    {
        std::lock_guard lock(pool.m);
        // Also true after Shutdown has taken the threads away, which is how the pool restarts.
        // With stopping still set, new threads would exit as soon as they found the queue empty.
        if (pool.threads.empty()) {
            pool.stopping = false;
            for (int i = 0; i < kThreads; ++i) pool.threads.emplace_back([&pool] { pool.Loop(); });
        }
        pool.queue.push_back(state);
    }
    pool.wake.notify_one();
    return TaskHandle(state);
}

void Workers::WaitIdle() {
    Pool& pool = ThePool();
    std::unique_lock lock(pool.m);
    pool.idle.wait(lock, [&] { return pool.running == 0 && pool.queue.empty(); });
}

void Workers::Shutdown() {
    Pool& pool = ThePool();
    std::vector<std::thread> threads;
    std::deque<std::shared_ptr<TaskHandle::State>> dropped;
    {
        std::lock_guard lock(pool.m);
        pool.stopping = true;
        dropped.swap(pool.queue);
        threads.swap(pool.threads);
    }
    pool.wake.notify_all();
    // Dropped tasks finish without an error, so Wait on them returns normally. This precedes the
    // joins because a running task may be waiting on a dropped one.
    for (auto& s : dropped) Pool::Finish(*s, nullptr);
    for (auto& t : threads) t.join();
    std::lock_guard lock(pool.m);
    // Emptying the queue can make the pool idle without a worker reaching its own notify, so
    // WaitIdle callers are woken here.
    pool.idle.notify_all();
}

bool Workers::OnWorker() {
    return onWorker;
}

}  // namespace engine
