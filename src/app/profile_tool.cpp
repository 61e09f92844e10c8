// `shiftlight profile ...`: reads and edits a save from the command line, and backs it up. It opens the
// profile folder like the game does, so it refuses to touch a save while a game is playing on it.

#include "app/subcommand.h"
#include "core/profile_keys.h"
#include "core/save_backup.h"
#include "platform/core/content.h"
#include "platform/core/file_target.h"
#include "platform/core/log.h"
#include "platform/prefs/profile_backup.h"
#include "platform/prefs/profile_storage.h"
#include "platform/prefs/profile_store.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace sl {
namespace {

constexpr const char* kUsage =
    "usage: shiftlight profile COMMAND [--profile-dir DIR]\n"
    "  list                                 every stored key of both stores, with its type\n"
    "  get KEY [--plain]                    the value stored under KEY\n"
    "  set KEY int|float|string VALUE [--plain]\n"
    "                                       store VALUE under KEY\n"
    "  export FILE                          write both stores to FILE as JSON (- for standard output)\n"
    "  import FILE                          replace both stores with a file written by export; the\n"
    "                                       whole file is checked first and nothing changes on a problem\n"
    "--plain works on the plain store (PhysicsType, PauseAd, MultiplayerAds) instead of the profile.\n";

// The tool's exit codes: kFailed is for a request that was well formed but could not be carried
// out, kBadUsage for a command line that makes no sense.
enum Exit { kOk = 0, kFailed = 1, kBadUsage = 2 };

// The command line after parsing. The words keep their order, with the command first and its
// operands after it, wherever the flags stood between them.
struct Args {
    std::vector<std::string> words;
    std::string folder;
    bool plain = false;
    bool help = false;
};

// Splits flags from words. An argument that is not a known flag becomes a word, so a negative
// number such as -5 can be given to set; surplus words are caught later by the word count in
// RunProfileTool.
bool ParseArgs(const std::vector<std::string>& in, Args& out, std::string& error) {
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == "--profile-dir") {
            if (i + 1 >= in.size()) {
                error = "--profile-dir needs a folder";
                return false;
            }
            out.folder = in[++i];
            // An empty folder would quietly mean the player's own save.
            if (out.folder.empty()) {
                error = "--profile-dir needs a folder";
                return false;
            }
        } else if (in[i] == "--plain") {
            out.plain = true;
        } else if (in[i] == "--help" || in[i] == "-h") {
            out.help = true;
        } else {
            out.words.push_back(in[i]);
        }
    }
    // Still empty here means the flag was not given, since an explicit empty folder was refused
    // above.
    if (out.folder.empty()) out.folder = ProfileStorage::DefaultFolder();
    return true;
}

// Turns text into a value of the given type. On failure it fills error and leaves out untouched,
// so Set can stop before anything is written.
bool ParseValue(PrefType type, const std::string& text, PrefValue& out, std::string& error) {
    const char* b = text.data();
    const char* e = b + text.size();
    switch (type) {
        case PrefType::Int: {
            int32_t v = 0;
            auto r = std::from_chars(b, e, v);
            // from_chars stops at the first character it can't use, so "12x" parses as 12 with
            // r.ptr at the x; comparing with e refuses it. A number outside 32 bits comes back as
            // an error code.
            if (text.empty() || r.ec != std::errc() || r.ptr != e) {
                error = "\"" + text + "\" is not a whole number from -2147483648 to 2147483647";
                return false;
            }
            out = PrefValue::Int(v);
            return true;
        }
        case PrefType::Float: {
            float v = 0;
            auto r = std::from_chars(b, e, v);
            // from_chars also reads "inf" and "nan" as floats, so finiteness needs its own test.
            if (text.empty() || r.ec != std::errc() || r.ptr != e || !std::isfinite(v)) {
                error = "\"" + text + "\" is not a finite number";
                return false;
            }
            out = PrefValue::Float(v);
            return true;
        }
        case PrefType::String:
            out = PrefValue::String(text);
            return true;
    }
    return false;
}

// Keys are shown as they are unless quoting is needed to see where they start and end.
std::string ShowKey(const std::string& key) {
    // Starts as false for an empty key, which is then printed as a pair of quotes instead of
    // nothing. A key like "My Car" is quoted too, as a space is not above ' '. The unsigned char
    // keeps UTF-8 bytes above 0x7f from turning negative and forcing quotes.
    bool plain = !key.empty();
    for (unsigned char c : key) plain = plain && c > ' ' && c != '"' && c != '\\' && c != 0x7f;
    // The replace handler swaps invalid UTF-8 for a substitute character; the default handler
    // would throw on a damaged key.
    return plain ? key : Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string ShowValue(const PrefValue& v) {
    // JSON quoting escapes tabs and line breaks inside a string, so each entry that List prints
    // stays on one line with its columns intact.
    return v.type == PrefType::String ? Json(v.s).dump(-1, ' ', false, Json::error_handler_t::replace) : v.ToString();
}

// Returns the failure code so that callers can report and leave in a single return statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "shiftlight profile: %s\n", message.c_str());
    return kFailed;
}

// Prints one line per entry with tabs between store, type, key and value, the profile's entries
// before the plain ones.
int List() {
    for (const auto& [store, entries] :
         {std::pair{"profile", ProfileStorage::ProfileEntries()}, std::pair{"plain", ProfileStorage::PlainEntries()}})
        for (const auto& e : entries)
            std::printf("%s\t%s\t%s\t%s\n", store, PrefTypeName(e.value.type), ShowKey(e.key).c_str(),
                        ShowValue(e.value).c_str());
    return kOk;
}

int Get(const std::string& key, bool plain) {
    const auto entries = plain ? ProfileStorage::PlainEntries() : ProfileStorage::ProfileEntries();
    for (const auto& e : entries) {
        if (e.key != key) continue;
        // A string is printed raw here, without the quotes List adds, so a script can use the
        // output as the value itself.
        std::printf("%s\n", e.value.type == PrefType::String ? e.value.s.c_str() : e.value.ToString().c_str());
        return kOk;
    }
    // The hint appears only when the key was looked up in the profile but belongs to the plain
    // store.
    return Fail(std::string(plain ? "the plain store" : "the profile") + " has no key " + ShowKey(key) +
                (!plain && keys::IsPlainKey(key) ? " (the game keeps it in the plain store: add --plain)" : ""));
}

// Checks everything before the first write: the type name, the store the key belongs to, the
// value's text, the backup rules and the type already stored. Only then are the setter and
// CommitAll called, so a refused request leaves the save as it was.
int Set(const std::string& key, const std::string& typeName, const std::string& text, bool plain) {
    PrefType type;
    if (!ParsePrefTypeName(typeName, type))
        return Fail("the type must be int, float or string, not \"" + typeName + "\"");
    // Refused early because the Float case of the switch below writes to the profile without
    // looking at plain.
    if (plain && type == PrefType::Float) return Fail("the plain store holds no floats");
    if (!plain && keys::IsPlainKey(key))
        return Fail(ShowKey(key) +
                    ": the game keeps this key in the plain store; add --plain (shiftlight profile set " +
                    ShowKey(key) + " " + typeName + " " + text + " --plain)");
    PrefEntry entry{key, {}};
    std::string error;
    if (!ParseValue(type, text, entry.value, error)) return Fail(error);
    // An empty answer means the entry is accepted; otherwise the text is the reason. The same
    // module handles export and import.
    std::string why = savebackup::CheckEntry(plain, entry);
    if (!why.empty()) return Fail(ShowKey(key) + ": " + why);
    // A key that isn't stored yet passes this loop with either type. One that holds an int can't
    // be turned into a string, even if the new text would be valid.
    for (const auto& e : plain ? ProfileStorage::PlainEntries() : ProfileStorage::ProfileEntries())
        if (e.key == key && e.value.type != type)
            return Fail(ShowKey(key) + " holds " + PrefTypeName(e.value.type) + " " + ShowValue(e.value) +
                        "; a key keeps its type");
    switch (type) {
        case PrefType::Int:
            plain ? PlainPrefs::SetInt(key, entry.value.i) : ProfileStore::SetInt(key, entry.value.i);
            break;
        case PrefType::Float:
            ProfileStore::SetFloat(key, entry.value.f);
            break;
        case PrefType::String:
            plain ? PlainPrefs::SetString(key, entry.value.s) : ProfileStore::SetString(key, entry.value.s);
            break;
    }
    // The setters alone don't count as success: the command reports it only once the commit has
    // gone through.
    if (!ProfileStorage::CommitAll()) return Fail("the change could not be saved (see the log above)");
    return kOk;
}

int Export(const std::string& path) {
    std::string error;
    if (!savebackup::Export(path, error)) return Fail(error);
    // The summary goes to standard error and is left out for "-", when the JSON itself goes to
    // standard output.
    if (path != "-")
        std::fprintf(stderr, "exported %zu profile keys and %zu plain keys to %s\n",
                     ProfileStorage::ProfileEntries().size(), ProfileStorage::PlainEntries().size(), path.c_str());
    return kOk;
}

int Import(const std::string& path) {
    savebackup::ImportResult result;
    std::vector<std::string> errors;
    if (!savebackup::Import(path, result, errors)) {
        // Every problem found, then the last line says what became of the save.
        for (size_t i = 0; i + 1 < errors.size(); ++i) std::fprintf(stderr, "%s\n", errors[i].c_str());
        return Fail(errors.empty() ? "the import failed" : errors.back());
    }
    // An empty kept means there is no kept copy to point the player to.
    if (!result.kept.empty()) std::fprintf(stderr, "the previous save was kept in %s\n", result.kept.c_str());
    std::fprintf(stderr, "imported %zu profile keys and %zu plain keys from %s\n", result.profileKeys, result.plainKeys,
                 path.c_str());
    return kOk;
}

int RunProfileTool(const std::vector<std::string>& argv) {
    Args args;
    std::string error;
    if (!ParseArgs(argv, args, error)) {
        std::fprintf(stderr, "shiftlight profile: %s\n%s", error.c_str(), kUsage);
        return kBadUsage;
    }
    // Answered before the word count is checked, so --help works with no command or an incomplete
    // one.
    if (args.help) {
        std::fputs(kUsage, stdout);
        return kOk;
    }
    const auto& w = args.words;
    const std::string cmd = w.empty() ? "" : w[0];
    // The number of words each command needs, counting the command itself: "set KEY int 5" makes
    // 4. Zero marks an unknown or absent command. A new command needs an entry here as well as in
    // the dispatch below.
    const size_t want = cmd == "list"                                        ? 1
                        : cmd == "get" || cmd == "export" || cmd == "import" ? 2
                        : cmd == "set"                                       ? 4
                                                                             : 0;
    if (want == 0 || w.size() != want) {
        // A known command with the wrong number of words gets the usage alone; only an unknown
        // word is named first. The temporary string behind c_str() lives until the whole fprintf
        // call is over.
        std::fprintf(stderr, "%s%s",
                     cmd.empty() || want ? "" : ("shiftlight profile: unknown command \"" + cmd + "\"\n").c_str(),
                     kUsage);
        return kBadUsage;
    }
    // Refused instead of ignored, since list and export cover both stores anyway.
    if (args.plain && cmd != "get" && cmd != "set") {
        std::fprintf(stderr, "shiftlight profile: --plain goes with get and set\n%s", kUsage);
        return kBadUsage;
    }
    // Tool messages go to the terminal; the store's own log lines only when something is wrong.
    Log::SetConsoleLevel(LogLevel::Warning);
    if (ProfileStorage::Open(args.folder, error) != ProfileStorage::Status::Ok) {
        // Reading needs no lock of its own: a save on a read-only disk or folder can still be listed and
        // exported.
        const bool reads = cmd == "list" || cmd == "get" || cmd == "export";
        // Kept apart from error, so that if the second attempt fails too, the message still gives
        // the reason the normal open failed.
        std::string readError;
        if (!reads || !std::filesystem::is_directory(args.folder) ||
            ProfileStorage::OpenForReading(args.folder, readError) != ProfileStorage::Status::Ok)
            return Fail(error);
    }
    // The commands return a code instead of exiting, so that control always comes back to Close
    // below, after a failed command too.
    int rc = kFailed;
    if (cmd == "list")
        rc = List();
    else if (cmd == "get")
        rc = Get(w[1], args.plain);
    else if (cmd == "set")
        rc = Set(w[1], w[2], w[3], args.plain);
    else if (cmd == "export")
        rc = Export(w[1]);
    else if (cmd == "import")
        rc = Import(w[1]);
    ProfileStorage::Close();
    return rc;
}

SubcommandRegistrar registrar("profile", "list, read, change, export and import the save", kUsage, &RunProfileTool);

}  // namespace
}  // namespace sl
