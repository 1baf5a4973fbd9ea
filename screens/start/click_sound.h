#pragma once
// The button sound every start-flow control plays.

#include "engine/audio/audio_source.h"  // music_mgr.h needs the complete type
#include "framework/music_mgr.h"

inline void PlayClick() {
    MusicMgr::GetInstance().PlaySound("click");
}
