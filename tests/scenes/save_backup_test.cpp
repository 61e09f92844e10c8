/*
 * Plays one long session of backing up and restoring a save through taps on the garage's screens,
 * and checks the store's values, the files on disk and the label texts against each other. The
 * fixture opens the settings and reads labels, folders and files; the test's stages build on one
 * another, so their order matters. 5000 with 12 gold marks the exported save and 250 with 1 gold
 * the one it replaces, which lets a check tell which of the two it sees.
 */
#include "core/credit_manager.h"
#include "core/profile_keys.h"
#include "platform/core/game_object.h"
#include "platform/prefs/profile_storage.h"
#include "platform/prefs/profile_store.h"
#include "platform/ui/label.h"

#include "support/game_harness.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace sl {
namespace {

namespace fs = std::filesystem;

class SaveBackupTest : public test::GameTest {
protected:
    void OpenSettings() {
        ProfileStore::SetString(keys::kFirstRun, "Done");
        ASSERT_TRUE(LoadScene("Garage"));
        Run(0.5f);
        // The reward card may be absent. Looking it up first matters, because a tap on a target
        // that matches nothing is recorded as a test failure.
        if (GameObject* reward = Find("path:RewardScreens/RewardMenu/Card/CloseButton")) Tap(reward);
        Run(0.3f);
        Tap("path:GarageCanvas/MainMenu/SettingsButton");
        Run(0.6f);
    }
    // A missing object gives "(no <target>)" instead of a null dereference, so a failed comparison
    // prints the path that was not found. An object that is found must carry a Label.
    std::string Text(const std::string& target) const {
        GameObject* o = Find(target);
        return o ? o->GetComponent<Label>()->text : "(no " + target + ")";
    }
    // With the error code, a folder that does not exist gives an empty list rather than an
    // exception. The order of the entries is unspecified, so callers check for exactly one file
    // before they index.
    static std::vector<fs::path> Files(const fs::path& folder, const std::string& prefix) {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
        return out;
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// The player exports, spends, looks at what an import would replace, keeps the save once, then
// imports: the old money is back in the store and on screen (nothing left over from the old garage
// writes the spent sum back), and the save it replaced is kept and named.
TEST_F(SaveBackupTest, ExportThenImportBringsTheOldSaveBackAndKeepsTheReplacedOne) {
    ProfileStore::SetInt(keys::kMoney, 5000);
    ProfileStore::SetInt(keys::kGold, 12);
    OpenSettings();
    Tap("path:GarageCanvas/SettingsMenu/Card/Backup/ExportButton");
    Step(2);
    const fs::path backups = fs::path(ProfileFolder()) / "backups";
    const auto exported = Files(backups, "save-");
    ASSERT_EQ(exported.size(), 1u);
    EXPECT_NE(Text("path:GarageCanvas/BackupNotice/Card/Message").find(exported[0].string()), std::string::npos);
    Tap("path:GarageCanvas/BackupNotice/Card/OkButton");
    Step(2);

    // Spending is simulated by writing smaller sums straight to the store, so the live save
    // differs from the exported one in both currencies.
    ProfileStore::SetInt(keys::kMoney, 250);
    ProfileStore::SetInt(keys::kGold, 1);
    Find("name:CreditManager")->GetComponent<CreditManager>()->UpdateCredits();
    Tap("path:GarageCanvas/SettingsMenu/Card/Backup/ImportButton");
    Step(2);
    ASSERT_TRUE(Find("path:GarageCanvas/BackupList/Card/Backup_0")->ActiveSelf());
    // Find also returns inactive objects, so a row's presence proves nothing; ActiveSelf tells
    // that one export fills just one row.
    EXPECT_FALSE(Find("path:GarageCanvas/BackupList/Card/Backup_1")->ActiveSelf());
    Tap("path:GarageCanvas/BackupList/Card/Backup_0");
    Step(2);
    const std::string confirm = Text("path:GarageCanvas/BackupConfirm/Card/Message");
    EXPECT_NE(confirm.find("$250, 1 gold"), std::string::npos) << confirm;
    EXPECT_NE(confirm.find("$5000, 12 gold"), std::string::npos) << confirm;
    Tap("path:GarageCanvas/BackupConfirm/Card/KeepButton");
    Step(2);
    // Declining must leave no trace: the store keeps 250 and no before-import file is written yet.
    EXPECT_EQ(ProfileStore::GetInt(keys::kMoney), 250);
    EXPECT_TRUE(Files(ProfileFolder(), "before-import-").empty());

    Tap("path:GarageCanvas/BackupList/Card/Backup_0");
    Step(2);
    Tap("path:GarageCanvas/BackupConfirm/Card/ReplaceButton");
    Run(1.0f);
    EXPECT_EQ(ProfileStore::GetInt(keys::kMoney), 5000);
    EXPECT_EQ(ProfileStore::GetInt(keys::kGold), 12);
    const auto kept = Files(ProfileFolder(), "before-import-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(Read(kept[0]).find("\"value\": 250"), std::string::npos);
    // The garage was built again from the restored save and says where the replaced one went.
    ASSERT_TRUE(Find("path:GarageCanvas/BackupNotice")->ActiveSelf());
    EXPECT_NE(Text("path:GarageCanvas/BackupNotice/Card/Message").find(kept[0].string()), std::string::npos);
    EXPECT_EQ(Text("path:GarageCanvas/TopBar/CreditManager/ChipMONEY/Value"), "5000");
    // Committing, running another second and reading again catches a late write that would put 250
    // back over the restored 5000.
    ASSERT_TRUE(ProfileStorage::CommitAll());
    Run(1.0f);
    EXPECT_EQ(ProfileStore::GetInt(keys::kMoney), 5000);
    // The kept save is offered for import too, newest first.
    Tap("path:GarageCanvas/BackupNotice/Card/OkButton");
    Step(2);
    Tap("path:GarageCanvas/MainMenu/SettingsButton");
    Run(0.6f);
    Tap("path:GarageCanvas/SettingsMenu/Card/Backup/ImportButton");
    Step(2);
    // Two saves exist by now, and the kept one must take row 0 ahead of the earlier export.
    EXPECT_NE(Text("path:GarageCanvas/BackupList/Card/Backup_0/Name").find(kept[0].filename().string()),
              std::string::npos);
    EXPECT_NE(Text("path:GarageCanvas/BackupList/Card/Backup_0/Line").find("$250"), std::string::npos);
}

}  // namespace
}  // namespace sl
