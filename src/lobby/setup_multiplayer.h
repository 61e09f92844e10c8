#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/net/web_client.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sl {

class BackButton;
class CheckConnection;
class Label;
class Sprite;
class TextInput;
struct Image;

// The online lobby: the player's online profile, creating a game and waiting for a player, finding a
// lobby, the opponent's card and the countdown into the race. The match is played on the device
// against the AI; only the connectivity probe goes out to the network. Every waiting time is a
// random whole number of seconds of game time.
class SetupMultiplayer : public Component {
    SL_COMPONENT(SetupMultiplayer)
public:
    Ref<GameObject> ConnectingObj;
    Ref<Label> ConnectingLabel;
    Ref<GameObject> Prompt;
    Ref<GameObject> ProfileSetup;
    Ref<TextInput> Username;
    Ref<TextInput> EmailID;
    Ref<GameObject> MultiplayerMenu;
    std::string url;
    std::vector<std::string> CarNames, CarDisplayNames, CarSpriteNames;
    Ref<Sprite> SelectedCar;
    Ref<Label> PRLabel, ProfileLabel, DisplayNameLabel;
    Ref<GameObject> CreateButton, FindButton;
    Ref<Label> TitleLabel;
    Ref<GameObject> CreateMain;
    Ref<TextInput> ServerName;
    Ref<GameObject> NightSelected, DaySelected, DragSelected;
    Ref<GameObject> SearchMainObj;
    Ref<GameObject> SearchPlayer;
    Ref<GameObject> EnemyMain;
    Ref<Label> EnemyNameLabel, EnemyPRLabel, CarNameLabel, ServerLabel;
    Ref<Sprite> EnemyCarSprite;
    std::vector<int> EnemyStockPR, EnemyLeastPR;
    std::vector<std::string> EnemyNames;
    Ref<GameObject> StartsIn;
    Ref<Label> CountLabel;
    Ref<GameObject> StartButton;
    Ref<CheckConnection> connectionCheck;
    Ref<BackButton> backButton;
    Ref<GameObject> CreateFailed, EnemyDeatilsFailed, SearchFailed;
    std::string GameType = "MultiPlayer";
    int myBonus = 0;
    std::string RaceTitle, RaceDetail;
    bool isSeries = false;
    std::string LevelName;

    // Run time.
    Ref<GameObject> FullScreenAd;
    int SelectedIndex = 0;
    int CarPR = 0;
    std::string ProfileName;
    int SelectedEnemy = 0;
    int EnemyPR = 0;
    bool isSearching = false;
    int totalCount = 15;
    bool isNight = true;
    bool isDrag = false;

    // The picture a sprite name stands for (the garage's car pictures); unset: pictures stay as built.
    std::function<std::shared_ptr<Image>(const std::string&)> SpriteByName;

    static constexpr const char* kTapHere = "Tap here to Type";
    static constexpr int kCountFrom = 15;
    static constexpr float kNoticeSeconds = 1.5f;

    void Awake() override;
    void OnEnable() override;

    void SaveProfile();
    void CreateMenu();
    void SearchMain();
    void LoadServer();
    void NightTrack();
    void DayTrack();
    void DragTrack();
    void StartButtonClicked();

    void BackToMain();
    void BackFromSearchServer();
    void BackFromSearch();
    void BackFromEnemyDetails();

private:
    bool Connected() const;
    Sequence OpenLobby();
    Sequence ProfileLoad();
    void StartProfileLoad();
    void OpenMainScreen();
    Sequence LoadEnemyData();
    Sequence LoadServerEnemy();
    Sequence StartCountDown();
    // Shows a failure notice for kNoticeSeconds.
    void Notice(const Ref<GameObject>& notice);
    Sequence HideLater(Ref<GameObject> notice);
    void PrepareEnemy();
    void LobbyAd();
    void SelectTrack(int choice);  // 0 night, 1 day, 2 drag
    void StopSearching();
    void ShowChoices();
    void SetTitle(const std::string& title);
    void SetBackState(int state);
    void StartRace();
    void ShowSprite(const Ref<Sprite>& sprite, int car);

    WebRequest lobbyProbe_;
    // The track of a created game: the authored one until a track button is pressed. A joined lobby
    // draws its own scene into LevelName, which must not become the next created game's track.
    std::string createdLevel_;
};

}  // namespace sl
