/*
 * Builds the scene the menu tests run against: a recording camera, a Back button whose panel
 * fields point at new objects, and two cars with the second selected. The constructor stores each
 * panel pointer both in the Back button and in the panels map, so a test can look a panel up by
 * name and see what menu code did to it. Stores, race flags and the random seed are set before the
 * scene's objects are made. The clip helpers read the camera's animation state.
 */
#include "menu_fixture.h"

#include "platform/core/reflection.h"

namespace sl::test {

SL_REGISTER(MessageProbe)
void MessageProbe::Reflect(ClassInfo<MessageProbe>& c) {
    using T = MessageProbe;
    c.Name("MessageProbe")
        .Message("EnableCam", &T::EnableCam)
        .Message("DisableCam", &T::DisableCam)
        .Message("BackToMain", &T::BackToMain)
        .Message("BackFromSearchServer", &T::BackFromSearchServer)
        .Message("BackFromEnemyDetails", &T::BackFromEnemyDetails)
        .Message("BackFromSearch", &T::BackFromSearch)
        .Message("AnimateNow", &T::AnimateNow);
}

MenuTest::MenuTest() {
    ProfileStore::UseInMemory();
    PlainPrefs::UseInMemory();
    ResetRaceSetup();
    Log::ClearSink();
    Random::Seed(7);
    camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    cameraProbe = camera->AddComponent<MessageProbe>();
    cameraAnim = camera->AddComponent<Animation>();
    // With automatic play on, a clip could run without being asked for, and ClipPlayingForward
    // would report a move no button started.
    cameraAnim->playAutomatically = false;
    for (const char* clip : kClips) cameraAnim->AddClip(AnimationClip(clip, 1.0f));

    back = GameObject::Create("BackButton")->AddComponent<BackButton>();
    using B = BackButton;
    // Pairs a name with a pointer to member, so one loop can create, register and assign each
    // panel.
    const std::pair<const char*, B::Panel B::*> single[] = {
        {"MainMenu", &B::MainMenu},
        {"StoryMain", &B::StoryMain},
        {"GarageMain", &B::GarageMain},
        {"UpgradesMain", &B::UpgradesMain},
        {"UpgradesTiles", &B::UpgradesTiles},
        {"CustomizationMain", &B::CustomizationMain},
        {"ColorsTypeMain", &B::ColorsTypeMain},
        {"ColorButons", &B::ColorButons},
        {"RimColorPalette", &B::RimColorPalette},
        {"BodyColorPalette", &B::BodyColorPalette},
        {"CustomizationSub", &B::CustomizationSub},
        {"RimModsMenu", &B::RimModsMenu},
        {"BlackMarketMain", &B::BlackMarketMain},
        {"BlackMarketSub", &B::BlackMarketSub},
        {"CarSelectionMain", &B::CarSelectionMain},
        {"ClickIcon", &B::ClickIcon},
        {"SettingsMenu", &B::SettingsMenu},
        {"BluePrintMain", &B::BluePrintMain},
        {"ExitMenu", &B::ExitMenu},
        {"CarSeriesMain", &B::CarSeriesMain},
        {"CarSeriesCards", &B::CarSeriesCards},
        {"MultiplayerMain", &B::MultiplayerMain},
        {"MultiplayerSetup", &B::MultiplayerSetup},
        {"SeasonsMain", &B::SeasonsMain},
        {"NoColor", &B::NoColor},
    };
    for (auto [name, field] : single) {
        GameObject* p = GameObject::Create(name);
        panels[name] = p;
        back->*field = p;
    }
    // Must follow the loop above: the map's operator[] would give a null pointer for a name not
    // yet added.
    panels["CarSeriesMain"]->AddComponent<MessageProbe>();
    panels["MultiplayerSetup"]->AddComponent<MessageProbe>();
    const std::pair<const char*, B::PanelList B::*> lists[] = {
        {"UpgradePopUps", &B::UpgradePopUps},       {"CarSpecs", &B::CarSpecs},
        {"CarHoodsMenus", &B::CarHoodsMenus},       {"CarHeadlightMenus", &B::CarHeadlightMenus},
        {"CarScoopMenus", &B::CarScoopMenus},       {"CarSpoilerMenus", &B::CarSpoilerMenus},
        {"CarRSpoilerMenus", &B::CarRSpoilerMenus}, {"CarBodyKitsMenus", &B::CarBodyKitsMenus},
        {"CarSeriesSubs", &B::CarSeriesSubs},
    };
    for (auto [name, field] : lists)
        for (int i = 0; i < kCars; ++i) {
            // For "CarSpecs" this gives "CarSpecs[0]" and "CarSpecs[1]"; the push order keeps the
            // list index equal to the car index.
            std::string entry = std::string(name) + "[" + std::to_string(i) + "]";
            GameObject* p = GameObject::Create(entry);
            panels[entry] = p;
            (back->*field).push_back(p);
        }

    cars = GameObject::Create("CarManager")->AddComponent<CarManager>();
    for (int i = 0; i < kCars; ++i) {
        GameObject* model = GameObject::Create("Car" + std::to_string(i));
        model->SetActive(false);
        auto* look = model->AddComponent<CarCustomizationData>();
        look->CarName = i == 0 ? "ZR3" : "VLT4";
        look->Colors.assign(21, Color::White());
        looks.push_back(look);
        cars->Cars.push_back(model);
    }
    // Car 1 is the displayed one, so code that ignores CarIndex and takes entry 0 shows the wrong
    // panel and fails.
    cars->CarIndex = 1;
    back->carManager = cars;
    tile = GameObject::Create("CarTile")->AddComponent<SelectCar>();
    back->SelectButton = tile;
}

void MenuTest::SetAllPanels(bool active) {
    for (auto& [name, panel] : panels) panel->SetActive(active);
}

bool MenuTest::ClipRewound(const std::string& clip) const {
    const AnimationState* s = cameraAnim->GetState(clip);
    // True just after a clip is set to play backwards from its end. Ask before a frame runs: on a
    // 1 s clip one frame of 1/60 s brings the normalized time to about 0.983, below the limit.
    return s && s->enabled && s->speed == -1.0f && s->normalizedTime() > 0.999f;
}

bool MenuTest::ClipPlayingForward(const std::string& clip) const {
    const AnimationState* s = cameraAnim->GetState(clip);
    // A clip without a state counts as not playing.
    return s && s->enabled && s->speed > 0;
}

}  // namespace sl::test
