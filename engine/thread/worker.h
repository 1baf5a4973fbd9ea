#pragma once
// Worker tasks: long work (the scenario copy, a save-slot load, the monthly turn, the battle AI)
// runs on a small pool of threads and hands its result back only through MainThread::Post.

#include <exception>
#include <functional>
#include <memory>

namespace engine {

class TaskHandle {
  public:
    TaskHandle() = default;
    // True once the task has finished (or was dropped at shut-down).
    bool Done() const;
    // Blocks until the task has finished; rethrows what the task threw.
    void Wait() const;
    // True when the task ended with an exception.
    bool Failed() const;

    struct State;

  private:
    friend class Workers;
    explicit TaskHandle(std::shared_ptr<State> s) : state_(std::move(s)) {}
    std::shared_ptr<State> state_;
};

class Workers {
  public:
    // Queues `fn` on a worker thread. Exceptions are kept in the handle and reported on standard
    // error; they never reach the main thread by themselves.
    static TaskHandle Run(std::function<void()> fn);
    // Blocks until every queued and running task has finished.
    static void WaitIdle();
    // Drops tasks not yet started, waits for running ones and stops the threads. A later Run
    // starts the pool again.
    static void Shutdown();
    // True on a worker thread of the pool.
    static bool OnWorker();
};

}  // namespace engine
