/*
 * Checks that a profile turned into JSON and read back keeps its values, and that input breaking
 * the format or the caller's own rules is refused with errors naming the problem. Some tests work
 * purely in memory, from text to ProfileBackup; others go through the store on disk, using
 * temporary folders. The store is reached through static calls, so its open folder is state shared
 * between tests, and those that open one close it as their last step.
 */
#include "platform/prefs/profile_backup.h"

#include "prefs_test_support.h"
#include <gtest/gtest.h>

#include <cfloat>

namespace sl {
namespace {

ProfileBackup Awkward() {
    ProfileBackup b;
    // Values at the edges of their types: both int limits, a float with no exact decimal form, a
    // subnormal (1e-45f rounds to about 1.4e-45), and text with quotes, control characters and
    // UTF-8. The two adjacent literals join into a single key, and the last entry's key is empty.
    b.profile = {
        {"Money", PrefValue::Int(INT32_MIN)},
        {"Gold", PrefValue::Int(INT32_MAX)},
        {"SliderVal", PrefValue::Float(0.1f)},
        {"Tiny", PrefValue::Float(1e-45f)},
        {"Huge", PrefValue::Float(-FLT_MAX)},
        {"Username", PrefValue::String("say \"hi\"\n\t\\ \xE2\x9C\x93")},
        {"EmailID", PrefValue::String("")},
        {"Night Run \xC3\xA9"
         "Prestige2",
         PrefValue::String("Win")},
        {"", PrefValue::Int(3)},
    };
    b.plain = {{"PhysicsType", PrefValue::String("Arcade")}, {"PauseAd", PrefValue::Int(1)}};
    return b;
}

// Takes both lists by value so that sorting them leaves the caller's data alone; order is
// therefore not part of the comparison. Sorting looks at the key only, so keys should be unique
// within a list. A failed ASSERT here leaves just this helper, and the calling test carries on.
void ExpectSameEntries(std::vector<PrefEntry> a, std::vector<PrefEntry> b) {
    auto byKey = [](const PrefEntry& x, const PrefEntry& y) { return x.key < y.key; };
    std::sort(a.begin(), a.end(), byKey);
    std::sort(b.begin(), b.end(), byKey);
    // Must stop on a mismatch, since the loop indexes b by the size of a.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].key, b[i].key);
        EXPECT_TRUE(a[i].value == b[i].value)
            << a[i].key << ": " << a[i].value.ToString() << " vs " << b[i].value.ToString();
    }
}

TEST(Backup, JsonRoundTripKeepsEveryValueExactly) {
    const ProfileBackup original = Awkward();
    const std::string text = BackupToJson(original);
    ProfileBackup back;
    std::vector<std::string> errors;
    // The message tests for an empty list first, because a refusal that gave no error would
    // otherwise index past the end.
    ASSERT_TRUE(BackupFromJson(text, "b.json", nullptr, back, errors)) << (errors.empty() ? "" : errors[0]);
    ExpectSameEntries(original.profile, back.profile);
    ExpectSameEntries(original.plain, back.plain);
    // Readable by a person: names and typed values in the clear.
    EXPECT_NE(text.find("\"Money\": {\n      \"type\": \"int\",\n      \"value\": -2147483648"), std::string::npos)
        << text;
}

TEST(Backup, ExportThenImportIntoAnEmptyFolderReadsTheSame) {
    test::TempFolder played, fresh;
    std::string error;
    ASSERT_EQ(ProfileStorage::Open(played.path(), error), ProfileStorage::Status::Ok) << error;
    const ProfileBackup original = Awkward();
    // Each entry goes through the setter of its own type, so the export below reads typed values
    // out of the store, not the list built in memory.
    for (const auto& e : original.profile) {
        if (e.value.type == PrefType::Int) ProfileStore::SetInt(e.key, e.value.i);
        if (e.value.type == PrefType::Float) ProfileStore::SetFloat(e.key, e.value.f);
        if (e.value.type == PrefType::String) ProfileStore::SetString(e.key, e.value.s);
    }
    // Repeats by hand the plain entries of Awkward(); a change there has to be made here too, or
    // the last plain comparison fails.
    PlainPrefs::SetString("PhysicsType", "Arcade");
    PlainPrefs::SetInt("PauseAd", 1);
    const std::string text = BackupToJson({ProfileStorage::ProfileEntries(), ProfileStorage::PlainEntries()});

    ASSERT_EQ(ProfileStorage::Open(fresh.path(), error), ProfileStorage::Status::Ok) << error;
    ProfileBackup parsed;
    std::vector<std::string> errors;
    ASSERT_TRUE(BackupFromJson(text, "b.json", nullptr, parsed, errors));
    ASSERT_TRUE(ProfileStorage::ReplaceAll(parsed.profile, parsed.plain, error)) << error;
    // Closing and opening again makes the checks below read what reached the folder, not what
    // ReplaceAll left in memory.
    ProfileStorage::Close();
    ASSERT_EQ(ProfileStorage::Open(fresh.path(), error), ProfileStorage::Status::Ok) << error;
    ExpectSameEntries(ProfileStorage::ProfileEntries(), original.profile);
    ExpectSameEntries(ProfileStorage::PlainEntries(), original.plain);
    EXPECT_EQ(ProfileStore::GetInt("Money"), INT32_MIN);
    EXPECT_EQ(ProfileStore::GetFloat("SliderVal"), 0.1f);
    EXPECT_EQ(PlainPrefs::GetString("PhysicsType"), "Arcade");
    ProfileStorage::Close();
}

TEST(Backup, ImportReplacesWhatWasThere) {
    test::TempFolder folder;
    std::string error;
    ASSERT_EQ(ProfileStorage::Open(folder.path(), error), ProfileStorage::Status::Ok) << error;
    ProfileStore::SetInt("Money", 5);
    ProfileStore::SetString("Leftover", "x");
    // The new list lacks Leftover, so a merge would keep that key while a replacement drops it.
    ASSERT_TRUE(ProfileStorage::ReplaceAll({{"Money", PrefValue::Int(9)}}, {}, error)) << error;
    ProfileStorage::Close();
    ASSERT_EQ(ProfileStorage::Open(folder.path(), error), ProfileStorage::Status::Ok) << error;
    EXPECT_EQ(ProfileStore::GetInt("Money"), 9);
    EXPECT_FALSE(ProfileStore::HasKey("Leftover"));
    ProfileStorage::Close();
}

TEST(Backup, AMalformedFileIsRefusedWholeWithWhereAndWhy) {
    // Ends in a comma after the version, so each case using it appends its remaining members and
    // the closing brace.
    const std::string head = R"({"format":"shiftlight-profile","version":1,)";
    struct Case {
        std::string text;
        std::string expected;  // a fragment of one of the errors
    };
    // Several numbers sit just past a limit: 2147483648 is INT32_MAX + 1, 1e39 fits a double but
    // exceeds the float maximum of about 3.4e38, and 33 << 20 is 34603008 bytes against 33554432
    // for 32 MB.
    const Case cases[] = {
        {"{not json", "not readable JSON"},
        {"[1,2]", "expected a JSON object"},
        {R"({"format":"other","version":1,"profile":{},"plain":{}})", "format"},
        {R"({"format":"shiftlight-profile","version":2,"profile":{},"plain":{}})", "version: expected 1, got 2"},
        {head + R"("plain":{}})", "profile: expected an object of entries"},
        {head + R"("profile":{"Money":{"type":"int","value":"lots"}},"plain":{}})",
         "profile.\"Money\".value: expected a whole number"},
        {head + R"("profile":{"Money":{"type":"int","value":2147483648}},"plain":{}})", "expected a whole number"},
        {head + R"("profile":{"Money":{"type":"int","value":1.5}},"plain":{}})", "expected a whole number"},
        {head + R"("profile":{"S":{"type":"float","value":1e39}},"plain":{}})", "expected a finite number"},
        {head + R"("profile":{"S":{"type":"bool","value":true}},"plain":{}})",
         "type: expected \"int\", \"float\" or \"string\""},
        {head + R"("profile":{"S":{"type":"string"}},"plain":{}})", ".value: missing"},
        {head + R"("profile":{"S":{"type":"string","value":"a","extra":1}},"plain":{}})", "unknown field \"extra\""},
        {head + R"("profile":{"S":5},"plain":{}})", "expected { \"type\""},
        {head + R"("profile":{"Money":{"type":"int","value":1},"Money":{"type":"int","value":2}},"plain":{}})",
         "the key \"Money\" is given twice"},
        // Hostile files: refused for what they are, never a crash.
        {std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 64 levels"},
        {head + R"("profile":{"Money":{"type":"int","value":1e999}},"plain":{}})", "number overflow"},
        {R"({"format":"shiftlight-profile","version":1.0,"profile":{},"plain":{}})", "version: expected 1, got 1.0"},
        {R"({"format":"shiftlight-profile","version":"1","profile":{},"plain":{}})", "version: expected 1"},
        {std::string(33 << 20, ' '), "larger than 32 MB"},
        {head + "\"profile\":{\"Bad\xFF\":{\"type\":\"int\",\"value\":1}},\"plain\":{}}", "not readable JSON"},
        {head + R"("profile":{},"plain":{},"cheats":true})", "unknown field \"cheats\""},
    };
    for (const auto& c : cases) {
        ProfileBackup out;
        // Puts an entry in the output beforehand, so the emptiness check below proves that a
        // refusal clears old contents as well as adding none.
        out.profile.push_back({"stale", PrefValue::Int(1)});
        std::vector<std::string> errors;
        EXPECT_FALSE(BackupFromJson(c.text, "b.json", nullptr, out, errors)) << c.text;
        EXPECT_TRUE(out.profile.empty() && out.plain.empty());
        std::string all;
        // The expected fragment may be in any of the reported errors, so they are searched as one
        // text.
        for (const auto& e : errors) all += e + "\n";
        EXPECT_NE(all.find(c.expected), std::string::npos) << c.text << "\n" << all;
        EXPECT_NE(all.find("b.json: "), std::string::npos) << all;
    }
}

TEST(Backup, ASaveWithTensOfThousandsOfKeysIsRead) {
    std::string text = R"({"format":"shiftlight-profile","version":1,"plain":{},"profile":{)";
    // Gives K0 to K39999, all different, so the refusal of repeated keys does not come into play;
    // the first entry gets no leading comma.
    for (int i = 0; i < 40000; ++i)
        text += (i ? "," : "") + std::string("\"K") + std::to_string(i) + R"(":{"type":"int","value":)" +
                std::to_string(i) + "}";
    text += "}}";
    ProfileBackup out;
    std::vector<std::string> errors;
    ASSERT_TRUE(BackupFromJson(text, "b.json", nullptr, out, errors)) << errors.front();
    ASSERT_EQ(out.profile.size(), 40000u);
}

TEST(Backup, GameRulesCanRefuseEntriesAndEveryProblemIsListed) {
    const std::string text = R"({"format":"shiftlight-profile","version":1,
        "profile":{"Money":{"type":"string","value":"x"},"Gold":{"type":"int","value":"y"},"Ok":{"type":"int","value":1}},
        "plain":{"Nope":{"type":"int","value":1}}})";
    // An empty result accepts the entry, and other text becomes part of the error. Gold would pass
    // this check, so its error comes from its value "y" not being a whole number, while Money is
    // well formed and fails only here.
    auto check = [](bool plain, const PrefEntry& e) -> std::string {
        if (plain) return e.key == "PhysicsType" ? "" : "not a plain key";
        return e.key == "Money" && e.value.type != PrefType::Int ? "Money holds int" : "";
    };
    ProfileBackup out;
    std::vector<std::string> errors;
    EXPECT_FALSE(BackupFromJson(text, "b.json", check, out, errors));
    // Three problems from four entries, as Ok passes. Stops on another count because the lines
    // below index the list, and they also fix its order: Gold, Money, then Nope, though the text
    // has Money first.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("\"Gold\""), std::string::npos);
    EXPECT_NE(errors[1].find("Money holds int"), std::string::npos);
    EXPECT_NE(errors[2].find("plain.\"Nope\": not a plain key"), std::string::npos);
}

}  // namespace
}  // namespace sl
