/*
 * Turns a quality name into a rendering preset and keeps the chosen name in the profile.
 * QualityLevelFor decides which names are valid; ApplyQuality and Start both take its -1 as a sign
 * to leave the preset alone. The component applies the stored name at start, while the settings
 * menu calls ApplyQuality directly.
 */
#include "menus/quality_manager.h"

#include "core/profile_keys.h"
#include "platform/app/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/prefs/profile_store.h"
#include "platform/render/render_settings.h"

namespace sl {

int QualityLevelFor(std::string_view name) {
    // The match is exact and case sensitive, so "high" gives -1. Levels differ from the menu's
    // mark indices: "High" is level 4 but mark 2.
    if (name == "High") return 4;
    if (name == "Medium") return 1;
    if (name == "Low") return 0;
    return -1;
}

std::string StoredQuality() {
    // The stored text is returned unchecked, so callers must expect names that QualityLevelFor
    // rejects.
    return ProfileStore::HasKey(keys::kQuality) ? ProfileStore::GetString(keys::kQuality) : std::string("Medium");
}

bool ApplyQuality(std::string_view name) {
    const int level = QualityLevelFor(name);
    // Tested before either write, so an unknown name changes neither the preset nor the profile.
    if (level < 0) return false;
    QualitySettings::SetQualityLevel(level);
    ProfileStore::SetString(keys::kQuality, name);
    return true;
}

void QualityManager::Awake() {
    Application::SetScreenSleepTimeout(true);
    // Loading another scene would otherwise destroy this object.
    DontDestroyOnLoad(gameObject());
}

void QualityManager::Start() {
    Quality = StoredQuality();
    // A value the game never wrote leaves the configured preset as it is.
    if (const int level = QualityLevelFor(Quality); level >= 0) QualitySettings::SetQualityLevel(level);
}

void QualityManager::SetHighQuality() { ApplyQuality("High"); }
void QualityManager::SetMediumQuality() { ApplyQuality("Medium"); }
void QualityManager::SetLowQuality() { ApplyQuality("Low"); }

GameObject* EnsureQualityManager() {
    // The lookup by name keeps a second manager from being made when the settings panel is built
    // again.
    if (GameObject* existing = Engine::Current().FindRoot(QualityManager::kObjectName)) return existing;
    GameObject* go = GameObject::Create(QualityManager::kObjectName);
    go->AddComponent<QualityManager>();
    return go;
}

SL_REGISTER(QualityManager)
void QualityManager::Reflect(ClassInfo<QualityManager>& c) {
    c.Name("QualityManager")
        .Field("Quality", &QualityManager::Quality)
        .Message("SetHighQuality", &QualityManager::SetHighQuality)
        .Message("SetMediumQuality", &QualityManager::SetMediumQuality)
        .Message("SetLowQuality", &QualityManager::SetLowQuality);
}

}  // namespace sl
