/*
 * Pulls typed, range-checked values out of a JSON object and turns each problem into a line of
 * text in the caller's list. The readers fetch through Get or find, check the type before the
 * value, and return zero, an empty value or the fallback on failure, so the caller can carry on
 * and collect further problems in one pass. Such a result looks like real data, so ok() must be
 * checked after the last read and before the entry is used.
 */
#pragma once

#include "platform/core/content.h"

#include <algorithm>
#include <string>
#include <vector>

namespace sl {

// Reads the fields of one entry of a content table, noting each problem with its place
// ("content/cars.json: cars[3].GearSpeed: expected 5 integers, got 4").
class EntryReader {
public:
    // The list is held by reference and must outlive the reader. Several readers may share one
    // list, while ok_ speaks for this entry alone.
    EntryReader(std::string where, std::vector<std::string>& errors) : where_(std::move(where)), errors_(errors) {}

    // Once false it stays false; a later successful read does not restore it.
    bool ok() const { return ok_; }

    void Fail(const std::string& field, const std::string& why) {
        errors_.push_back(where_ + "." + field + ": " + why);
        ok_ = false;
    }

    // `field` is what is looked up and `path` is what is printed, so a nested value can be
    // reported with its full place. The pointer leads into `obj` and is good only while that
    // document is alive and unchanged. A JSON null counts as present and is left to the caller's
    // type check.
    const Json* Get(const Json& obj, const std::string& path, const std::string& field) {
        auto it = obj.find(field);
        if (it == obj.end()) {
            Fail(path, "missing");
            return nullptr;
        }
        return &*it;
    }

    int Int(const Json& obj, const std::string& path, const std::string& field, int lo, int hi) {
        const Json* v = Get(obj, path, field);
        if (!v) return 0;
        // A number written as 5.0 is stored as floating point and refused here.
        if (!v->is_number_integer()) {
            Fail(path, "expected an integer");
            return 0;
        }
        // Read wide so that a value beyond int, such as 3000000000, reaches the range check
        // intact. Both limits are allowed values.
        long long n = v->get<long long>();
        if (n < lo || n > hi) {
            Fail(path, "expected " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " + std::to_string(n));
            return 0;
        }
        return static_cast<int>(n);
    }

    float Float(const Json& obj, const std::string& path, const std::string& field, float lo, float hi) {
        const Json* v = Get(obj, path, field);
        if (!v) return 0;
        // Whole numbers pass too: 4 is as good as 4.0.
        if (!v->is_number()) {
            Fail(path, "expected a number");
            return 0;
        }
        double d = v->get<double>();
        if (d < lo || d > hi) {
            Fail(path, "expected a number from " + Num(lo) + " to " + Num(hi) + ", got " + Num(static_cast<float>(d)));
            return 0;
        }
        return static_cast<float>(d);
    }

    std::string String(const Json& obj, const std::string& path, const std::string& field) {
        const Json* v = Get(obj, path, field);
        if (!v) return {};
        if (!v->is_string() || v->get<std::string>().empty()) {
            Fail(path, "expected a non-empty string");
            return {};
        }
        return v->get<std::string>();
    }

    // Unlike the other readers, a missing field is no error here and gives `fallback`. A value of
    // the wrong type also gives `fallback`, but marks the entry as failed.
    bool Bool(const Json& obj, const std::string& path, const std::string& field, bool fallback) {
        auto it = obj.find(field);
        if (it == obj.end()) return fallback;
        if (!it->is_boolean()) {
            Fail(path, "expected true or false");
            return fallback;
        }
        return it->get<bool>();
    }

    // An array of exactly `count` integers, each in lo..hi.
    std::vector<int> Ints(const Json& obj, const std::string& path, const std::string& field, size_t count, int lo,
                          int hi) {
        const Json* v = Get(obj, path, field);
        if (!v) return {};
        size_t got = v->is_array() ? v->size() : 0;
        // An empty array passes this test, so its message says "got 0".
        bool allInts =
            v->is_array() && std::all_of(v->begin(), v->end(), [](const Json& e) { return e.is_number_integer(); });
        if (!v->is_array() || !allInts || got != count) {
            // With 5 wanted, four integers report "got 4", an array holding a string reports "got
            // other values", and a lone string reports "got string".
            Fail(path,
                 "expected " + std::to_string(count) + " integers, got " +
                     (allInts ? std::to_string(got) : std::string(v->is_array() ? "other values" : v->type_name())));
            return {};
        }
        std::vector<int> out;
        for (size_t i = 0; i < count; ++i) {
            long long n = (*v)[i].get<long long>();
            if (n < lo || n > hi) {
                Fail(path + "[" + std::to_string(i) + "]",
                     "expected " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " + std::to_string(n));
                // One bad element drops the whole list, so the caller gets either exactly `count`
                // values or none.
                return {};
            }
            out.push_back(static_cast<int>(n));
        }
        return out;
    }

    // Works as Ints does, with the same all-or-nothing result, but takes whole and fractional
    // numbers alike.
    std::vector<float> Floats(const Json& obj, const std::string& path, const std::string& field, size_t count,
                              float lo, float hi) {
        const Json* v = Get(obj, path, field);
        if (!v) return {};
        bool allNums = v->is_array() && std::all_of(v->begin(), v->end(), [](const Json& e) { return e.is_number(); });
        if (!v->is_array() || !allNums || v->size() != count) {
            Fail(path, "expected " + std::to_string(count) + " numbers, got " +
                           (allNums ? std::to_string(v->size())
                                    : std::string(v->is_array() ? "other values" : v->type_name())));
            return {};
        }
        std::vector<float> out;
        for (size_t i = 0; i < count; ++i) {
            double d = (*v)[i].get<double>();
            if (d < lo || d > hi) {
                Fail(path + "[" + std::to_string(i) + "]",
                     "expected a number from " + Num(lo) + " to " + Num(hi) + ", got " + Num(static_cast<float>(d)));
                return {};
            }
            out.push_back(static_cast<float>(d));
        }
        return out;
    }

    // The field name doubles as its path, which suits members directly under the entry. The result
    // can be passed as `obj` to the other readers.
    const Json* Object(const Json& obj, const std::string& field) {
        const Json* v = Get(obj, field, field);
        if (!v) return nullptr;
        if (!v->is_object()) {
            Fail(field, "expected an object");
            return nullptr;
        }
        return v;
    }

private:
    // Trims the six decimals of std::to_string for messages: "2.500000" becomes "2.5". For
    // "10.000000" the loop stops at the point, which then goes too, leaving "10" with its own zero
    // kept.
    static std::string Num(float f) {
        std::string s = std::to_string(f);
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    std::string where_;
    std::vector<std::string>& errors_;
    bool ok_ = true;
};

}  // namespace sl
