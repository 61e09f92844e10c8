#pragma once

#include "platform/core/math.h"
#include "platform/ui/layout.h"

#include <string>
#include <vector>

namespace sl {

class Button;
class GameObject;
class Label;

// The cards every race screen shows, in the house style: the count before the start, the intro card,
// a page of the first-race tutorial, the grade banners, the finish menu and the mission reward card.
// Each builder makes the widgets and hands them back; the race wires them to its own components.
namespace racecards {

// A place whose centre sits `offset` from an anchor point of the parent ({0.5, 0} the top middle).
ui::Place Around(Vector2 anchor, Vector2 offset, Vector2 size);
// Bold text with a soft shadow, for text over the race.
Label* Caption(ui::Parent parent, const std::string& name, const ui::Place& place, const std::string& text,
               int fontSize, Color color = ui::style::kText);

// Entry k shows k with a beep, entry 0 "GO!" with the start horn; all hidden, named "Count<k>".
std::vector<GameObject*> BuildCountdown(ui::Parent canvas, int countMax);

struct IntroText {
    std::string place;   // "SUNSET DRAG STRIP  -  QUARTER MILE"; no line when empty
    std::string title;   // the race's title
    std::string detail;  // what it is about
    std::string player;  // the player's car; no matchup line unless both names are given
    std::string rival;
};
struct IntroCard {
    GameObject* panel = nullptr;  // "IntroPanel": pops in with "PanelIn", dismissed by its AnimSpeed
    Button* start = nullptr;      // "RaceStart"
    Label* title = nullptr;
    Label* detail = nullptr;
    Label* startLabel = nullptr;   // the start button's caption
    Label* playerReady = nullptr;  // "PlayerReady": the other driver's state in an online race; hidden
};
IntroCard BuildIntroCard(ui::Parent canvas, const IntroText& text);

// A tutorial page over a dimmed race whose dim layer takes every touch, so nothing behind the page can
// be pressed. Named "TutorialPage<step>" and hidden; its button is "Ok".
struct TutorialPage {
    GameObject* page = nullptr;
    Button* ok = nullptr;
};
TutorialPage BuildTutorialPage(ui::Parent canvas, int step, int steps, const std::string& title,
                               const std::string& body);

// Three banners across the upper screen (early, perfect, late), each popping in with "GradeIn".
struct BannerText {
    std::string title;
    std::string note;
    Color color;
};
std::vector<GameObject*> BuildGradeBanners(ui::Parent canvas, const std::string& prefix, const BannerText (&text)[3]);

struct FinishMenu {
    GameObject* menu = nullptr;       // "FinishMenu", hidden
    GameObject* titleMain = nullptr;  // hidden, holds `title`
    Label* title = nullptr;
    Label* bonus = nullptr;           // "WIN BONUS"
    Label* cops = nullptr;            // "SHIFT BONUS"
    Label* drift = nullptr;           // "MOD POINTS"
    Label* gold = nullptr;            // "GOLD"
    GameObject* totalBase = nullptr;  // "Totalbase", hidden: the cash total and the mod points
    Label* total = nullptr;
    Label* mods = nullptr;
    Button* proceed = nullptr;  // "FinishContinue"
};
FinishMenu BuildFinishMenu(ui::Parent canvas, const std::string& bonusCaption = "SHIFT BONUS");

struct RewardCard {
    GameObject* screen = nullptr;    // "RewardScreen", hidden
    std::vector<GameObject*> faces;  // mod points, tokens, blueprint; hidden
    Label* carName = nullptr;        // on the blueprint face
    Label* amount = nullptr;         // on the blueprint face
    Button* flip = nullptr;          // "FlipCard": the card's back
    GameObject* effect = nullptr;    // "ButtonEffect", the flash of a flip
    Button* proceed = nullptr;       // "RewardContinue", hidden
};
RewardCard BuildRewardCard(ui::Parent canvas);

}  // namespace racecards
}  // namespace sl
