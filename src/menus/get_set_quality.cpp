/*
 * Keeps the visible mark, this component's Quality string and the copy on the persistent
 * QualityManager in step when the player picks a quality. Checking the name, setting the preset
 * and storing the choice are left to ApplyQuality.
 */
#include "menus/get_set_quality.h"

#include "fx/clip_control.h"
#include "menus/quality_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace sl {

void GetSetQuality::Start() {
    if (GameObject* manager = Engine::Current().FindRoot(QualityManager::kObjectName))
        qualityManager = Ref<QualityManager>(manager->GetComponent<QualityManager>());
    Quality = StoredQuality();
    // Mark 0 is the fallback: a stored name other than "High" or "Medium" lights it.
    fx::ShowOnlyMark(Selections, Quality == "High" ? 2 : Quality == "Medium" ? 1 : 0);
}

void GetSetQuality::ChangeQuality(int level, const std::string& Setting) {
    fx::ShowOnlyMark(Selections, level);
    // ApplyQuality returns false for an unknown name, and both Quality copies then keep their old
    // value.
    if (ApplyQuality(Setting)) {
        Quality = Setting;
        if (qualityManager) qualityManager->Quality = Setting;
    }
}

SL_REGISTER(GetSetQuality)
void GetSetQuality::Reflect(ClassInfo<GetSetQuality>& c) {
    using T = GetSetQuality;
    c.Name("GetSetQuality")
        .Field("Selections", &T::Selections)
        .Field("Quality", &T::Quality)
        .Field("qualityManager", &T::qualityManager);
}

}  // namespace sl
