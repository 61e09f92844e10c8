/*
 * Drives the loading screen through the test engine: a test stores the target scene name, enters
 * "Loading", lets simulated time pass and checks which scene is active. The run-wide DontShow flag
 * decides whether an information panel holds the load back, so tests about the load itself set it
 * before they enter the scene. Dismissing the panel or following its link sets the flag and starts
 * the same delayed load. The tips are checked both as the label on that screen and as a file
 * parser given good and bad input.
 */
#include "core/load_level.h"

#include "core/game_settings.h"
#include "core/race_setup.h"
#include "core/tips_loader.h"
#include "core/url_click.h"
#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_bar.h"

#include "core_fixture.h"

#include <fstream>

namespace sl {
namespace {

class LoadLevelTest : public test::CoreTest {
protected:
    // The scene change protocol: the target into the record, then the loading screen.
    void GoThroughLoading(const std::string& target) {
        LoadLevel::LevelName = target;
        ASSERT_TRUE(engine->LoadSceneNow("Loading"));
        // One frame passes before a test looks at the screen, so its objects have had an update.
        engine->Frame(kFrame);
    }
    // The chain has no null checks, so call it only while the "Loading" scene is active.
    GameObject* Panel() { return engine->FindRoot("LoadingCanvas")->transform()->Find("MainPanel")->gameObject(); }
    // Looked up on each call, so no pointer is kept across a scene change.
    LoadLevel* Loader() { return engine->FindObjectOfType<LoadLevel>(); }
};

TEST_F(LoadLevelTest, InformationPanelWaitsOnTheFirstLoadOfARunOnly) {
    GoThroughLoading("Garage");
    EXPECT_TRUE(Panel()->ActiveSelf());
    Run(5.0f);
    EXPECT_EQ(engine->ActiveSceneName(), "Loading") << "nothing loads while the panel waits";
    Panel()->GetComponent<URLClick>()->Hide();
    // The load starts after a wait of about two seconds: 1.9 s after Hide the screen is still up,
    // and at 2.2 s the target is active.
    Run(1.9f);
    EXPECT_EQ(engine->ActiveSceneName(), "Loading");
    Run(0.3f);
    EXPECT_EQ(engine->ActiveSceneName(), "Garage");

    // The next load of the run goes straight to the wait.
    GoThroughLoading("Garage");
    // Hide left DontShow set and the flag outlives the scene change, so the panel starts hidden
    // here. ResetRaceSetup below clears it again.
    EXPECT_FALSE(Panel()->ActiveSelf());
    Run(2.2f);
    EXPECT_EQ(engine->ActiveSceneName(), "Garage");

    // A new run shows it again.
    ResetRaceSetup();
    GoThroughLoading("Garage");
    EXPECT_TRUE(Panel()->ActiveSelf());
}

TEST_F(LoadLevelTest, LinkOpensTheInformationPageAndStillLoadsTheTarget) {
    GoThroughLoading("Garage");
    // Sent by name to the panel, which opens the page and then carries on exactly as a dismissal
    // does, flag included.
    Panel()->SendMessage("OpenURL");
    ASSERT_EQ(OpenedUrls().size(), 1u);
    EXPECT_EQ(OpenedUrls()[0], GameSettings::Get().InformationURL);
    EXPECT_TRUE(GameManager::DontShow);
    Run(2.2f);
    EXPECT_EQ(engine->ActiveSceneName(), "Garage");
}

TEST_F(LoadLevelTest, DismissButtonAndLinkTogetherLoadOnce) {
    GoThroughLoading("Garage");
    Loader()->gameObject()->SendMessage("DontShowAgain");
    // The first request has already been made. The panel is switched back on so that a second one
    // can come from it while the load is pending.
    Panel()->SetActive(true);
    Panel()->SendMessage("Hide");
    EXPECT_TRUE(Loader()->Loading);
    Run(2.2f);
    EXPECT_EQ(engine->ActiveSceneName(), "Garage");
    // Counting the log lines that name the scene shows that the second request was dropped; the
    // active scene alone would look the same after two loads.
    EXPECT_EQ(Log::Count("scene \"Garage\""), 1);
}

TEST_F(LoadLevelTest, ProgressFollowsTheSceneLoad) {
    GameManager::DontShow = true;
    // Spreading the load over several frames gives the progress bar values between empty and full
    // to show.
    engine->SetAsyncLoadFrames(4);
    GoThroughLoading("Garage");
    Run(1.9f);
    // The wait before the load counts as no progress, so bar and label stay at zero through it.
    EXPECT_FLOAT_EQ(Loader()->LoadProgress, 0.0f);
    EXPECT_EQ(Loader()->ProgressLabel->text, "LOADING 0%");
    std::vector<float> seen;
    std::vector<std::string> shown;
    // The cap of 200 samples ends the loop if the scene never changes.
    while (engine->ActiveSceneName() == "Loading" && seen.size() < 200) {
        engine->Frame(kFrame);
        // The frame may have switched the scene, and the loader belongs to the one just left, so
        // this check must come before the reads below.
        if (engine->ActiveSceneName() != "Loading") break;
        seen.push_back(Loader()->LoadProgress);
        shown.push_back(Loader()->ProgressLabel->text);
        EXPECT_FLOAT_EQ(Loader()->Progress->value, seen.back());
    }
    EXPECT_NE(std::find(shown.begin(), shown.end(), "LOADING 50%"), shown.end());
    EXPECT_EQ(engine->ActiveSceneName(), "Garage");
    ASSERT_GE(seen.size(), 3u);
    // Progress may stand still between two frames but must not go backwards.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.back(), 0.0f);
    // The margin lets a last sample of exactly 1 pass, along with float rounding.
    EXPECT_LT(seen.back(), 1.0f + 1e-6f);
}

TEST_F(LoadLevelTest, MissingSceneSaysSoAndReturnsToTheGarage) {
    GameManager::DontShow = true;
    GoThroughLoading("NoSuchStrip");
    Run(2.2f);
    // The failed load leaves the player on the loading screen with a message, and the way back to
    // the garage comes a few seconds later.
    EXPECT_EQ(engine->ActiveSceneName(), "Loading");
    EXPECT_TRUE(Log::Contains("cannot load \"NoSuchStrip\""));
    EXPECT_TRUE(Loader()->StatusLabel->gameObject()->ActiveSelf());
    EXPECT_EQ(Loader()->StatusLabel->text, "\"NoSuchStrip\" IS NOT OPEN YET: BACK TO THE GARAGE");
    Run(3.0f);
    EXPECT_EQ(engine->ActiveSceneName(), "Garage");
    // The record is rewritten as well, so it no longer names the scene that could not be loaded.
    EXPECT_EQ(LoadLevel::LevelName, "Garage");
}

TEST_F(LoadLevelTest, LoadingScreenShowsOneOfTheTips) {
    std::vector<std::string> tips;
    std::string error;
    ASSERT_TRUE(TipsLoader::LoadTips(ContentPath("tips.json"), tips, error));
    GoThroughLoading("Garage");
    auto* loader = engine->FindObjectOfType<TipsLoader>();
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(loader->myLabel);
    // Any entry of the list is accepted, as the test does not fix which tip gets picked.
    EXPECT_NE(std::find(tips.begin(), tips.end(), loader->myLabel->text), tips.end()) << loader->myLabel->text;
}

TEST(TipsLoaderFile, ShippedTipsAreManyAndBadFilesAreNamed) {
    std::vector<std::string> tips;
    std::string error;
    ASSERT_TRUE(TipsLoader::LoadTips(ContentPath("tips.json"), tips, error)) << error;
    EXPECT_GE(tips.size(), 20u);

    // Each error is a part of the expected message, not the whole. Indexes in messages count from
    // zero, so the number 3, second in its list, is reported as Tips[1].
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {{R"({"Tips": []})", "the list is empty"},
                 {R"({"Tips": ["ok", 3]})", "Tips[1]: expected a text"},
                 {R"({"Hints": ["x"]})", "Tips: expected a list"},
                 {"{", "tips_bad.json"}};
    const std::string path = ::testing::TempDir() + "tips_bad.json";
    for (const Case& c : cases) {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before LoadTips reads it.
        std::ofstream(path) << c.json;
        std::vector<std::string> kept = {"kept"};
        EXPECT_FALSE(TipsLoader::LoadTips(path, kept, error)) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // A failed load must leave the caller's list alone, even when an earlier entry such as
        // "ok" was readable.
        EXPECT_EQ(kept, std::vector<std::string>{"kept"});
    }
}

}  // namespace
}  // namespace sl
