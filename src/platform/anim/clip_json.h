#pragma once

#include "platform/anim/animation_clip.h"
#include "platform/core/content.h"

#include <string>
#include <vector>

namespace sl {

// Clips authored as JSON:
//   {"name": "CamToCar", "length": 1.2, "wrap": "Once",
//    "tracks": [{"path": "", "field": "Transform.localPosition", "interpolation": "Smooth",
//                "keys": [[0, [0, 2, -6]], [1.2, [1.5, 1, -3]]]}]}
// A key is [time, value] with the value a number, [x, y], [x, y, z], [r, g, b, a] or "RRGGBB[AA]".
// "length" (default: the last key), "wrap" ("Once", "Loop", "PingPong", "ClampForever"; default Once),
// "path" (default "") and "interpolation" ("Linear", "Smooth", "Step"; default Linear) are optional.
// On an error returns false with where and why in `error` ("clips[2].tracks[0].keys[1]: ...");
// `where` prefixes the location (a file name).
bool ParseAnimationClip(const Json& json, AnimationClip& out, std::string& error, const std::string& where = "clip");
// A list of clips, or an object {"clips": [...]}. Stops at the first bad clip; the good ones before it
// are kept in `out`.
bool ParseAnimationClips(const Json& json, std::vector<AnimationClip>& out, std::string& error,
                         const std::string& where = "clips");
// Reads a content file of clips (see ContentPath).
bool LoadAnimationClips(const std::string& path, std::vector<AnimationClip>& out, std::string& error);

}  // namespace sl
