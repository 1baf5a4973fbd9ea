/*
 * Polling empties the queue in push order, so an event is delivered once; rendering keeps the
 * latest command count.
 */
#include "engine/headless/headless_backend.h"

namespace engine {

void HeadlessBackend::PollInput(std::vector<InputEvent>& out) {
    while (!queue_.empty()) {
        out.push_back(std::move(queue_.front()));
        queue_.pop_front();
    }
}

void HeadlessBackend::Render(const DrawList& list) {
    ++frames_;
    lastCommands_ = list.commands.size();
}

}  // namespace engine
