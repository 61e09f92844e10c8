#pragma once

#include <string>

namespace sl {

// Files the game writes are made beside their target and renamed over it. A target that exists and is
// not a regular file (a device such as /dev/null, a FIFO, a socket, a folder) would be replaced by the
// rename, so it is refused: false with the reason in `error`. A symbolic link is replaced itself, never
// what it points to, and is allowed.
bool CheckReplaceableTarget(const std::string& path, std::string& error);

}  // namespace sl
