/*
 * Tells from the type of the entry at a path whether a rename may replace it.
 */
#include "platform/core/file_target.h"

#include <sys/stat.h>

namespace sl {

bool CheckReplaceableTarget(const std::string& path, std::string& error) {
    struct stat st {};
    // Any lstat failure passes too, not only a missing path, and error keeps its old text.
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) return true;
    const char* kind = S_ISDIR(st.st_mode)    ? "a folder"
                       : S_ISFIFO(st.st_mode) ? "a FIFO"
                       : S_ISSOCK(st.st_mode) ? "a socket"
                                              : "a device";
    error = path + " is " + std::string(kind) + ", not a file; give the path of a file to write";
    return false;
}

}  // namespace sl
