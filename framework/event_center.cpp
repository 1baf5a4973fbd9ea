/*
 * Implements the parts of the event bus that do not depend on a payload type.
 */
#include "framework/event_center.h"

#include <cstdio>
#include <cstdlib>

void EventCenter::Clear() {
    TAVROSK_ASSERT_MAIN_THREAD();
    eventDic.clear();
}

size_t EventCenter::ListenerCount(const EventName& name) const {
    auto it = eventDic.find(Key(name));
    // Looking up with find keeps a mere query from adding an entry for an unknown name.
    return it == eventDic.end() ? 0 : it->second->Count();
}

void EventCenter::ReportMismatch(const std::string& name) {
#ifndef NDEBUG
    std::fprintf(stderr,
                 "tavrosk: event \"%s\" used with a payload kind other than the one it was "
                 "registered with\n",
                 name.c_str());
    std::abort();
#else
    (void)name;
#endif
}
