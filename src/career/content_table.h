#pragma once

#include "platform/core/content.h"
#include "platform/core/log.h"

#include <string>
#include <vector>

namespace sl::content {

// Reads a career table file with its type's Parse(table, label, out, errors); a file that cannot be
// read is one error naming it.
template <class T>
bool LoadTable(const std::string& path, const std::string& label, T& out, std::vector<std::string>& errors) {
    Json doc;
    std::string error;
    if (!LoadJsonFile(path, doc, error)) {
        errors.push_back(label + ": " + error);
        return false;
    }
    return T::Parse(doc, label, out, errors);
}

// The game's copy of a table under content/, read on first use with its problems logged once.
template <class T>
T LoadGameTable(const std::string& file) {
    T table;
    std::vector<std::string> errors;
    T::LoadFile(ContentPath(file), "content/" + file, table, errors);
    for (const std::string& e : errors) Log::Error(e);
    return table;
}

}  // namespace sl::content
