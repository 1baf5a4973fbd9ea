/*
 * Hands over queued input and advances counters in place of a window.
 */
#include "engine/headless/headless_backend.h"

#include "engine/thread/main_thread.h"

namespace engine {

void HeadlessBackend::PollInput(std::vector<InputEvent>& out) {
    while (!queue_.empty()) {
        out.push_back(std::move(queue_.front()));
        queue_.pop_front();
    }
}

double HeadlessBackend::WaitForEvents(double seconds) {
    // Written as !(seconds > 0) so that NaN returns 0 as well and never reaches idle_.
    if (!queue_.empty() || MainThread::PendingCount() > 0 || !(seconds > 0)) return 0;
    idle_ += seconds;
    return seconds;
}

void HeadlessBackend::Render(const DrawList& list) {
    ++frames_;
    lastCommands_ = list.commands.size();
}

}  // namespace engine
