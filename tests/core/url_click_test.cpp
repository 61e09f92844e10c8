/*
 * Checks the two ways off the information panel: a link that opens a web page and a button that
 * does not. Both must set DontShow, hide the panel and send LoadLevelNow to the loader once. A
 * probe component takes the loader's place and counts those messages, so no scene has to load.
 */
#include "core/url_click.h"

#include "core/race_setup.h"
#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

#include "core_fixture.h"

namespace sl {

// Stands in for the loading screen's loader.
class LoaderProbe : public Component {
    SL_COMPONENT(LoaderProbe)
public:
    void LoadLevelNow() { ++loads; }
    int loads = 0;
};
SL_REGISTER(LoaderProbe)
void LoaderProbe::Reflect(ClassInfo<LoaderProbe>& c) {
    // Messages are found by their registered name, so this text must match the one URLClick sends.
    c.Name("LoaderProbe").Message("LoadLevelNow", &LoaderProbe::LoadLevelNow);
}

namespace {

class URLClickTest : public test::CoreTest {
protected:
    URLClickTest() {
        panel = GameObject::Create("MainPanel");
        loader = GameObject::Create("Loader")->AddComponent<LoaderProbe>();
        // The link is a child of the panel, so hiding the panel also takes the link out of the
        // active scene.
        click = GameObject::Create("Link", panel)->AddComponent<URLClick>();
        click->MainPanel = panel;
        click->MainLoader = loader->gameObject();
    }
    GameObject* panel = nullptr;
    LoaderProbe* loader = nullptr;
    URLClick* click = nullptr;
};

TEST_F(URLClickTest, LinkOpensTheBrowserAndStillCarriesOnToTheLoad) {
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {{"https://en.wikipedia.org/wiki/Drag_racing", true},
                 {"file:///etc/passwd", false},
                 {"https://x.example/a b", false}};
    // Only the browser depends on the address. The file scheme and the address with a space are
    // refused, yet the load goes on, so a bad link cannot hold the player up.
    for (const Case& c : cases) {
        // The list of opened addresses grows over the cases, so the difference is compared.
        // Counter, flag and panel are put back by hand below.
        const size_t before = OpenedUrls().size();
        loader->loads = 0;
        GameManager::DontShow = false;
        panel->SetActive(true);
        click->url = c.url;
        click->gameObject()->SendMessage("OpenURL");
        EXPECT_EQ(OpenedUrls().size() - before, c.opens ? 1u : 0u) << c.url;
        EXPECT_EQ(loader->loads, 1) << c.url;
        EXPECT_TRUE(GameManager::DontShow);
        EXPECT_FALSE(panel->ActiveSelf());
    }
}

TEST_F(URLClickTest, OtherButtonLoadsWithoutTheBrowser) {
    click->url = "https://example.com/";
    click->Hide();
    // A valid address is set, so an empty list shows that Hide never looks at it.
    EXPECT_TRUE(OpenedUrls().empty());
    EXPECT_EQ(loader->loads, 1);
    EXPECT_TRUE(GameManager::DontShow);
    EXPECT_FALSE(panel->ActiveSelf());
}

}  // namespace
}  // namespace sl
