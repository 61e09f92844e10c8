// The settings' SAVE BACKUP row: the player exports the save to the backups folder beside it, or picks
// one of the newest backups there (or one an import kept) and, once told what it replaces, imports it.
// After an import the garage is built again from the restored save, so nothing on screen still holds
// the old one, and the player is told where the save it replaced was kept.
#include "core/save_backup.h"
#include "menus/garage_refs.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/prefs/profile_storage.h"
#include "platform/ui/back_action.h"
#include "scenes/garage_screens.h"
#include "scenes/garage_ui.h"

#include <filesystem>
#include <functional>

namespace sl::garagescreens {
namespace {
namespace style = ui::style;
namespace sb = savebackup;

// The backup row's two buttons lead into three pop-ups that share one BackupScreens. Export goes
// straight to ShowNotice; import runs OpenList, Choose and then Import, each step relying on the
// list and index left by the one before. A successful import leaves its message in a static string
// and loads the garage scene, and the next BuildSaveBackup shows that message once. The constant
// is both the number of row buttons built and the limit given to ListBackups, so the two have to
// stay equal.
constexpr size_t kListed = 4;

// What to tell the player once the garage is built again after an import.
std::string& NoticeAfterImport() {
    // A function-local static outlives the scene load that ends an import, which the BackupScreens
    // of the old garage does not. It is returned by reference so that Import can fill it and
    // BuildSaveBackup can clear it.
    static std::string text;
    return text;
}

// One wording for the export notice, the list rows, the confirmation and the import notice. For
// example, money 1200, gold 5 and one car give "$1200, 5 gold, 1 car"; zero cars reads "0 cars".
std::string Describe(const sb::SaveSummary& s) {
    return "$" + std::to_string(s.money) + ", " + std::to_string(s.gold) + " gold, " + std::to_string(s.cars) +
           (s.cars == 1 ? " car" : " cars");
}

Label* Text(ui::Parent parent, const std::string& name, const ui::Place& place, int size = style::kBodySize,
            Color color = style::kTextDim) {
    // Made empty because each message depends on the moment its pop-up opens; wrapping is on
    // because the messages carry folder and file paths.
    Label* l = ui::MakeLabel(parent, name, place, "", size, color, TextAlign::TopLeft);
    l->wrap = true;
    return l;
}

Button* Chip(ui::Parent parent, const std::string& name, const ui::Place& place, const std::string& caption,
             Color color = style::kPanelRaised) {
    Button* b = ui::MakeButton(parent, name, place, caption, color);
    // The caption is looked up as the button's "Label" child. If there is none, the button is
    // still returned and just keeps its default text style.
    if (auto* t = b->gameObject()->transform()->Find("Label"))
        if (auto* l = t->gameObject()->GetComponent<Label>()) {
            l->bold = true;
            l->shrinkToFit = true;
            l->fontSize = style::kSmallSize;
        }
    return b;
}

void SetTitle(GameObject* popUp, const std::string& title) {
    // Depends on the pop-up having a "Card" with a "Title" under it; if either is not found, the
    // old title stays. The notice needs this because one pop-up serves export, failure and import
    // messages.
    if (auto* t = popUp->transform()->Find("Card/Title"))
        if (auto* l = t->gameObject()->GetComponent<Label>()) l->text = title;
}

// State shared by the pop-ups' handlers. The Build functions fill the widget pointers once;
// OpenList and Choose then set `shown` and `chosen`, which Import reads.
struct BackupScreens {
    GameObject* notice = nullptr;  // a title, a message and OK
    Label* noticeText = nullptr;
    GameObject* list = nullptr;  // the newest backups, one button each
    Label* listText = nullptr;
    std::vector<Button*> rows;
    GameObject* confirm = nullptr;  // what the chosen backup replaces
    Label* confirmText = nullptr;
    // The list as it was when OpenList ran. Row i stands for shown[i], so the file that gets
    // imported is the one whose name the player pressed, even if the folder has changed since.
    std::vector<sb::BackupFile> shown;
    // An index into `shown`. Its start value 0 is already out of range while `shown` is empty, so
    // Import checks it again.
    size_t chosen = 0;
};

void ShowNotice(BackupScreens& s, const std::string& title, const std::string& text) {
    SetTitle(s.notice, title);
    s.noticeText->text = text;
    s.notice->SetActive(true);
}

void Export(BackupScreens& s) {
    std::string path, error;
    // With the storage closed the export is not attempted and `error` stays empty; the messages
    // below use that to say the save is not kept on disk.
    if (!ProfileStorage::IsOpen() || !sb::ExportToBackupFolder(path, error)) {
        Log::Warning("save backup: " + (error.empty() ? std::string("the save is not on disk") : error));
        ShowNotice(
            s, "EXPORT FAILED",
            "The save could not be written: " + (error.empty() ? std::string("it is not kept on disk") : error) + ".");
        return;
    }
    Log::Info("save backup: exported to " + path);
    ShowNotice(s, "SAVE EXPORTED", "Your save (" + Describe(sb::CurrentSummary()) + ") is in\n" + path);
}

void OpenList(BackupScreens& s) {
    // Read afresh at each opening, so a backup exported a moment ago can appear without rebuilding
    // the screen. Closed storage is treated as an empty list.
    s.shown = ProfileStorage::IsOpen() ? sb::ListBackups(kListed) : std::vector<sb::BackupFile>{};
    s.listText->text = s.shown.empty() ? "No backups yet in " + sb::BackupFolder() + ". Export your save first."
                                       : "The newest backups in " + sb::BackupFolder() + ":";
    for (size_t i = 0; i < s.rows.size(); ++i) {
        GameObject* row = s.rows[i]->gameObject();
        // The rows are reused, so each one is switched on or off every time. With two backups,
        // rows 0 and 1 show and rows 2 and 3 are hidden, and the `continue` keeps them from
        // reading past the end of `shown`.
        row->SetActive(i < s.shown.size());
        if (i >= s.shown.size()) continue;
        const sb::BackupFile& f = s.shown[i];
        // "Name" and "Line" are the labels BuildList puts in each row. The lookups are not
        // checked, so the names must match there and here.
        row->transform()->Find("Name")->gameObject()->GetComponent<Label>()->text =
            (f.automatic ? "KEPT BY AN IMPORT  " : "") + f.name;
        row->transform()->Find("Line")->gameObject()->GetComponent<Label>()->text = Describe(f.summary);
    }
    s.list->SetActive(true);
}

void Choose(BackupScreens& s, size_t i) {
    if (i >= s.shown.size()) return;
    s.chosen = i;
    const sb::BackupFile& f = s.shown[i];
    s.confirmText->text = "Your save now: " + Describe(sb::CurrentSummary()) + ".\nIt is replaced by " + f.name + ": " +
                          Describe(f.summary) + ".\nThe save you have now is kept first, so this can be undone.";
    // The list stays open beneath, so KEEP MY SAVE brings the player back to it.
    s.confirm->SetActive(true);
}

void Import(BackupScreens& s) {
    if (s.chosen >= s.shown.size()) return;
    const sb::BackupFile f = s.shown[s.chosen];
    sb::ImportResult result;
    std::vector<std::string> errors;
    // Closed before the outcome is known, so a failure notice does not share the screen with the
    // question. The list is left open for another try.
    s.confirm->SetActive(false);
    if (!sb::Import(f.path, result, errors)) {
        for (const auto& e : errors) Log::Warning("save backup: " + e);
        // Every error goes to the log, but the player sees just the last one, with a full stop
        // added to it.
        ShowNotice(s, "IMPORT FAILED", errors.empty() ? "Nothing was imported." : errors.back() + ".");
        return;
    }
    Log::Info("save backup: imported " + f.path +
              (result.kept.empty() ? "" : "; the previous save is in " + result.kept));
    // Written before LoadScene, because the pop-ups of this scene go with it. The summary is taken
    // after the import, and an empty `kept` means there was no earlier save to put aside.
    NoticeAfterImport() = "Your save now comes from " + f.name + " (" + Describe(sb::CurrentSummary()) + ").\n" +
                          (result.kept.empty() ? std::string("There was no save before it.")
                                               : "The save it replaced was kept in\n" + result.kept);
    // The garage's screens were built from the old save: build them again from the new one.
    LoadScene("Garage");
}

Button* PopUpButton(Sprite* card, const std::string& name, const ui::Place& place, const std::string& caption,
                    Color color, const std::function<void()>& onClick) {
    Button* b = ui::MakeButton(card, name, place, caption, color);
    b->AddOnClick(onClick);
    return b;
}

void BuildNotice(GarageRefs& g, BackupScreens& s) {
    Sprite* card = nullptr;
    s.notice = garageui::PopUp(g.canvas, "BackupNotice", 640, 300, "SAVE BACKUP", &card);
    s.noticeText = Text(card, "Message", ui::At(24, 76, 592, 130));
    // The handler gets the pop-up's pointer by value, as the local variable is gone by the time OK
    // is pressed.
    GameObject* notice = s.notice;
    Button* ok = PopUpButton(card, "OkButton", ui::Anchored({0.5f, 1}, {0, -24}, {220, 60}), "OK", style::kAccent,
                             [notice] { notice->SetActive(false); });
    ok->preferredFocus = true;
    ui::SetBackButton(ok);
}

void BuildList(GarageRefs& g, BackupScreens& s) {
    Sprite* card = nullptr;
    s.list = garageui::PopUp(g.canvas, "BackupList", 640, 560, "IMPORT A SAVE", &card);
    s.listText = Text(card, "Message", ui::At(24, 70, 592, 50), style::kSmallSize);
    for (size_t i = 0; i < kListed; ++i) {
        // Rows are 84 apart and 74 high, so the fourth ends at 450, above CANCEL at 484. A fifth
        // would end at 534 and cover it. The handler holds `s` by reference, so the BackupScreens
        // must outlive the row.
        Button* row = PopUpButton(card, "Backup_" + std::to_string(i), ui::At(24, 124 + 84.0f * i, 592, 74), "",
                                  style::kPanelRaised, [&s, i] { Choose(s, i); });
        ui::MakeLabel(row, "Name", ui::At(16, 8, 560, 28), "", style::kBodySize - 2, style::kText, TextAlign::Left)
            ->shrinkToFit = true;
        ui::MakeLabel(row, "Line", ui::At(16, 40, 560, 24), "", style::kSmallSize, style::kGold, TextAlign::Left);
        s.rows.push_back(row);
    }
    GameObject* list = s.list;
    Button* cancel = PopUpButton(card, "CancelButton", ui::Anchored({0.5f, 1}, {0, -20}, {220, 56}), "CANCEL",
                                 style::kPanelRaised, [list] { list->SetActive(false); });
    ui::SetBackButton(cancel);
}

void BuildConfirm(GarageRefs& g, BackupScreens& s) {
    Sprite* card = nullptr;
    s.confirm = garageui::PopUp(g.canvas, "BackupConfirm", 640, 330, "REPLACE YOUR SAVE?", &card);
    s.confirmText = Text(card, "Message", ui::At(24, 76, 592, 150));
    GameObject* confirm = s.confirm;
    Button* keep = PopUpButton(card, "KeepButton", ui::At(24, 24, 280, 64).Anchor({0, 1}), "KEEP MY SAVE",
                               style::kPanelRaised, [confirm] { confirm->SetActive(false); });
    // Keeping the save is both the focused choice and the Back choice, so replacing it takes a
    // deliberate move to the other button.
    keep->preferredFocus = true;
    ui::SetBackButton(keep);
    PopUpButton(card, "ReplaceButton", ui::At(24, 24, 280, 64).Anchor({1, 1}), "REPLACE", style::kDanger,
                [&s] { Import(s); });
}

}  // namespace

void BuildSaveBackup(GarageRefs& g, GarageMenus& m) {
    // The screens' state lives as long as the garage scene's canvas does.
    auto holder = std::make_shared<BackupScreens>();
    BackupScreens& s = *holder;
    // The confirmation opens while the list is still up, and the failure notice can too, so the
    // pop-ups are built in the order in which they have to cover one another.
    BuildList(g, s);
    BuildConfirm(g, s);
    BuildNotice(g, s);
    // The settings screen must already exist with its "Card", since neither is checked.
    GameObject* card = m.settingsMenu->transform()->Find("Card")->gameObject();
    GameObject* row = ui::MakeNode(card, "Backup", ui::At(300, 14, 288, 62));
    ui::MakeLabel(row, "Caption", ui::At(0, 0, 288, 18), "SAVE BACKUP", style::kSmallSize - 2, style::kTextDim,
                  TextAlign::Left)
        ->bold = true;
    // The handlers of these two chips hold copies of `holder`, and those copies keep alive the
    // state that the pop-ups' own handlers merely refer to.
    Chip(row, "ExportButton", ui::At(0, 22, 140, 40), "EXPORT MY SAVE")->AddOnClick([holder] { Export(*holder); });
    Chip(row, "ImportButton", ui::At(148, 22, 140, 40), "IMPORT A SAVE")->AddOnClick([holder] { OpenList(*holder); });
    // Empty on an ordinary visit to the garage. After an import the message is shown and cleared,
    // so the next visit does not repeat it.
    if (!NoticeAfterImport().empty()) {
        ShowNotice(s, "SAVE IMPORTED", NoticeAfterImport());
        NoticeAfterImport().clear();
    }
}

}  // namespace sl::garagescreens
