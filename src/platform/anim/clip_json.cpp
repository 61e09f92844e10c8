/*
 * Turns JSON into animation clips and checks it on the way. Data goes from the file loader to the
 * list parser, then to the parser for one clip, which hands the entries of a key list to a reader
 * that picks the channel count from the shape of the value. A failed check writes a location and a
 * reason into the caller's error string and returns false, which the callers pass up unchanged.
 * The location gets longer on the way down, so the message names the clip, track and key at fault.
 */
#include "platform/anim/clip_json.h"

#include <cmath>

namespace sl {
namespace {

// Returns false so that a check can report and leave in one return statement. The message replaces
// what `error` held.
bool Fail(std::string& error, const std::string& where, const std::string& why) {
    error = where + ": " + why;
    return false;
}

// `out` is written only on success, so a caller's default survives a refused value.
bool ReadFinite(const Json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d)) return false;
    out = static_cast<float>(d);
    return true;
}

// Reads one key and appends it to the track. The track is touched only after all checks have
// passed, so a refused key adds nothing.
bool ReadKey(const Json& key, AnimationTrack& track, std::string& error, const std::string& where) {
    if (!key.is_array() || key.size() != 2) return Fail(error, where, "expected [time, value]");
    float time = 0;
    if (!ReadFinite(key[0], time) || time < 0) return Fail(error, where, "the time must be a number of seconds >= 0");
    const Json& v = key[1];
    int channels = 0;
    float c[4] = {0, 0, 0, 1};
    if (v.is_number()) {
        if (!ReadFinite(v, c[0])) return Fail(error, where, "the value is not a finite number");
        channels = 1;
    } else if (v.is_array() && v.size() >= 2 && v.size() <= 4) {
        channels = static_cast<int>(v.size());
        for (int i = 0; i < channels; ++i)
            if (!ReadFinite(v[static_cast<size_t>(i)], c[i]))
                return Fail(error, where, "value entry " + std::to_string(i) + " is not a finite number");
    } else if (v.is_string()) {
        Color col;
        if (!Color::FromHex(v.get<std::string>(), col))
            return Fail(error, where, "\"" + v.get<std::string>() + "\" is not a colour (RRGGBB or RRGGBBAA)");
        // A hex colour becomes the same four channels as [r, g, b, a], so both spellings can be
        // mixed in one track.
        c[0] = col.r, c[1] = col.g, c[2] = col.b, c[3] = col.a;
        channels = 4;
    } else {
        return Fail(error, where, "the value must be a number, a list of 2 to 4 numbers or a colour");
    }
    // A count of 0 accepts a value of any size. Otherwise the sizes must agree: [1, 2] in a track
    // of 3 channels is refused.
    if (track.channels != 0 && track.channels != channels)
        return Fail(error, where,
                    "a key of " + std::to_string(channels) + " values in a track of " + std::to_string(track.channels));
    // The type of the argument selects the overload of Key. `channels` is 1 to 4 here, so the
    // default case means exactly 4.
    switch (channels) {
        case 1:
            track.Key(time, c[0]);
            break;
        case 2:
            track.Key(time, Vector2{c[0], c[1]});
            break;
        case 3:
            track.Key(time, Vector3{c[0], c[1], c[2]});
            break;
        default:
            track.Key(time, Color{c[0], c[1], c[2], c[3]});
            break;
    }
    return true;
}

// A missing optional entry leaves `out` as it was, so callers put the default there first. An
// entry that is present but not a string is an error even when it is optional.
bool ReadString(const Json& obj, const char* name, std::string& out, bool required, std::string& error,
                const std::string& where) {
    auto it = obj.find(name);
    // The || stops at an optional entry, so Fail does not run and `error` stays untouched.
    if (it == obj.end()) return !required || Fail(error, where, std::string("\"") + name + "\" is missing");
    if (!it->is_string()) return Fail(error, where + "." + name, "expected a string");
    out = it->get<std::string>();
    return true;
}

}  // namespace

// Fills a local clip and moves it to `out` at the very end, so a failure leaves `out` unchanged.
bool ParseAnimationClip(const Json& json, AnimationClip& out, std::string& error, const std::string& where) {
    if (!json.is_object()) return Fail(error, where, "expected an object");
    AnimationClip clip;
    if (!ReadString(json, "name", clip.name, true, error, where)) return false;
    if (clip.name.empty()) return Fail(error, where + ".name", "is empty");
    if (auto it = json.find("length"); it != json.end()) {
        float len = 0;
        if (!ReadFinite(*it, len) || len <= 0) return Fail(error, where + ".length", "expected seconds > 0");
        clip.SetLength(len);
    }
    std::string wrap = "Once";
    if (!ReadString(json, "wrap", wrap, false, error, where)) return false;
    if (wrap == "Once")
        clip.wrapMode = WrapMode::Once;
    else if (wrap == "Loop")
        clip.wrapMode = WrapMode::Loop;
    else if (wrap == "PingPong")
        clip.wrapMode = WrapMode::PingPong;
    else if (wrap == "ClampForever")
        clip.wrapMode = WrapMode::ClampForever;
    else
        return Fail(error, where + ".wrap", "\"" + wrap + "\" is not Once, Loop, PingPong or ClampForever");
    auto tracks = json.find("tracks");
    if (tracks == json.end() || !tracks->is_array() || tracks->empty())
        return Fail(error, where + ".tracks", "expected a list of at least one track");
    for (size_t t = 0; t < tracks->size(); ++t) {
        const Json& tj = (*tracks)[t];
        // With `where` as "clips[2]" and t = 0 this is "clips[2].tracks[0]"; key 1 then adds
        // ".keys[1]".
        const std::string tw = where + ".tracks[" + std::to_string(t) + "]";
        if (!tj.is_object()) return Fail(error, tw, "expected an object");
        std::string path, field, interp = "Linear";
        if (!ReadString(tj, "path", path, false, error, tw) || !ReadString(tj, "field", field, true, error, tw) ||
            !ReadString(tj, "interpolation", interp, false, error, tw))
            return false;
        // The search for a dot must come first: an empty field has none, so front() and back() are
        // not called on an empty string. "Transform.localPosition" passes, ".x" and "x." do not.
        if (field.find('.') == std::string::npos || field.front() == '.' || field.back() == '.')
            return Fail(error, tw + ".field", "\"" + field + "\" is not Class.field");
        Interpolation mode;
        if (interp == "Linear")
            mode = Interpolation::Linear;
        else if (interp == "Smooth")
            mode = Interpolation::Smooth;
        else if (interp == "Step")
            mode = Interpolation::Step;
        else
            return Fail(error, tw + ".interpolation", "\"" + interp + "\" is not Linear, Smooth or Step");
        AnimationTrack& track = clip.Track(path, field, mode);
        // Tracks accepted earlier hold at least one key, because empty key lists are refused
        // below. Keys found here therefore mean that this path and field were already listed.
        if (!track.keys.empty()) return Fail(error, tw, "a second track for \"" + field + "\" of \"" + path + "\"");
        auto keys = tj.find("keys");
        if (keys == tj.end() || !keys->is_array() || keys->empty())
            return Fail(error, tw + ".keys", "expected a list of at least one key");
        for (size_t k = 0; k < keys->size(); ++k)
            if (!ReadKey((*keys)[k], track, error, tw + ".keys[" + std::to_string(k) + "]")) return false;
    }
    out = std::move(clip);
    return true;
}

bool ParseAnimationClips(const Json& json, std::vector<AnimationClip>& out, std::string& error,
                         const std::string& where) {
    const Json* list = &json;
    std::string at = where;
    if (json.is_object()) {
        auto it = json.find("clips");
        if (it == json.end()) return Fail(error, where, "expected a list of clips or {\"clips\": [...]}");
        list = &*it;
    }
    if (!list->is_array()) return Fail(error, where, "expected a list of clips");
    for (size_t i = 0; i < list->size(); ++i) {
        AnimationClip clip;
        if (!ParseAnimationClip((*list)[i], clip, error, at + "[" + std::to_string(i) + "]")) return false;
        // Appends, so clips already in `out` from an earlier call are kept.
        out.push_back(std::move(clip));
    }
    return true;
}

bool LoadAnimationClips(const std::string& path, std::vector<AnimationClip>& out, std::string& error) {
    Json json;
    if (!LoadJsonFile(path, json, error)) return false;
    // The prefix puts the file's path in front of the location, as in "PATH: clips[2].tracks[0]".
    return ParseAnimationClips(json, out, error, path + ": clips");
}

}  // namespace sl
